#!/usr/bin/env bash
# The DLL exports exactly Init and GetHash, undecorated; imports exactly what
# hashing files needs, each of it on Windows XP SP3 and later; says what a
# security scanner checks; and stays small.
# A C++ runtime feature pulled back in (exceptions, threads) shows here first.
# Given a program (.exe), only that each of its imports is on XP SP3.
set -u
export LC_ALL=C
dll=$1
dump=$(i686-w64-mingw32-objdump -p "$dll") || exit 1
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -nE 's/^\s*\[ *[0-9]+\] (\S+)$/\1/p' | sort | tr '\n' ' ')
# "DLL: function" for each import.
imports=$(awk '/DLL Name:/ { dll = $3 } dll && /^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[A-Za-z_][[:alnum:]_]*$/ { print dll ": " $3 }' <<<"$dump" | sort -u)
not_on_xp=$(comm -23 <(echo "$imports") <(grep -v '^#' "$(dirname "$0")/windows_xp_sp3_imports.txt" | sort))
status=0
if [[ -n $not_on_xp ]]; then echo "FAIL: imports that Windows XP SP3 lacks:"; echo "$not_on_xp"; status=1; fi
if [[ $dll == *.exe ]]; then
  echo "imports: $(wc -l <<<"$imports") functions"
  exit $status
fi
expected_imports="KERNEL32.dll: AreFileApisANSI
KERNEL32.dll: CloseHandle
KERNEL32.dll: CreateFileA
KERNEL32.dll: CreateFileW
KERNEL32.dll: GetFileAttributesA
KERNEL32.dll: GetFileAttributesW
KERNEL32.dll: GetFileInformationByHandle
KERNEL32.dll: GetFileType
KERNEL32.dll: GetFullPathNameA
KERNEL32.dll: GetFullPathNameW
KERNEL32.dll: GetLastError
KERNEL32.dll: MultiByteToWideChar
KERNEL32.dll: ReadFile
msvcrt.dll: free
msvcrt.dll: malloc
msvcrt.dll: memset
msvcrt.dll: wcsncmp"
# Address space randomisation, no-execute data, and no exception handlers.
flags=$(sed -n '/^DllCharacteristics/,/^SizeOf/p' <<<"$dump" | grep -oE 'DYNAMIC_BASE|NX_COMPAT|NO_SEH' | sort | tr '\n' ' ')
size=$(stat -c %s "$dll")
if [[ $exports != "GetHash Init " ]]; then echo "FAIL: exports are '$exports'"; status=1; fi
if [[ $imports != "$expected_imports" ]]; then
  echo "FAIL: imports differ from the list:"; diff <(echo "$expected_imports") <(echo "$imports"); status=1
fi
if [[ $flags != "DYNAMIC_BASE NO_SEH NX_COMPAT " ]]; then echo "FAIL: DLL characteristics are '$flags'"; status=1; fi
if ((size > 150 * 1024)); then echo "FAIL: $size bytes, more than 150 KiB"; status=1; fi
echo "exports: $exports"
echo "imports: $(tr '\n' ' ' <<<"$imports")"
echo "characteristics: $flags"
echo "size: $size bytes"
exit $status
