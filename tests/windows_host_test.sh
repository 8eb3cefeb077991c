#!/usr/bin/env bash
# korvex-host.exe under Wine prints what the native korvex-host prints for the
# same files, once the CR of Windows line ends is removed.
# Usage: windows_host_test.sh KORVEX_HOST_EXE NATIVE_KORVEX_HOST
set -u
exe=$(realpath "$1")
native=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf abc > abc
printf 'This is message, length=32 bytes' > m32
head -c 4097 /dev/urandom > random
head -c 100000 /dev/urandom > large
: > empty
files=(abc m32 random large empty missing)

"$native" "${files[@]}" > native.out 2> native.err
native_status=$?
wine "$exe" "${files[@]}" > windows.out 2> windows.err
windows_status=$?
"$native" abc m32 random > list
wine "$exe" -c list > windows-check.out 2>&1
check_status=$?

status=0
if ! grep -q $'\r$' windows.out; then echo "FAIL: the Windows host does not end lines with CRLF"; status=1; fi
if ! diff <(tr -d '\r' < windows.out) native.out; then echo "FAIL: digests differ"; status=1; fi
if ! diff <(tr -d '\r' < windows.err) native.err; then echo "FAIL: messages differ"; status=1; fi
if [[ $native_status != "$windows_status" ]]; then echo "FAIL: status $windows_status, native $native_status"; status=1; fi
if [[ $check_status != 0 || $(tr -d '\r' < windows-check.out) != $'abc: OK\nm32: OK\nrandom: OK' ]]; then
  echo "FAIL: the Windows host does not accept the native host's list"; cat windows-check.out; status=1
fi
cat native.out
exit $status
