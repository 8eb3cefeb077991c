#!/usr/bin/env bash
# The DLL exports exactly Init and GetHash, undecorated; imports exactly what
# hashing files needs, each of it in the KERNEL32 and msvcrt of the oldest
# Windows that it runs on: XP SP3 for the 32-bit DLL (PE32), XP x64 SP2 (and
# Server 2003 SP1, the same system) for the 64-bit one (PE32+); asks for no
# later system in its header; says what a security scanner checks; and stays small.
# A C++ runtime feature pulled back in (exceptions, threads) shows here first.
# Given a program (.exe), only that each of its imports is there.
# Usage: dll_exports_test.sh OBJDUMP DLL
set -u
export LC_ALL=C
objdump=$1
dll=$2
dump=$("$objdump" -p "$dll") || exit 1
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -nE 's/^\s*\[ *[0-9]+\] (\S+)$/\1/p' | sort | tr '\n' ' ')
# "DLL: function" for each import.
imports=$(awk '/DLL Name:/ { dll = $3 } dll && /^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[A-Za-z_][[:alnum:]_]*$/ { print dll ": " $3 }' <<<"$dump" | sort -u)
# The oldest Windows of the file's width: XP SP3, and for PE32+ XP x64 SP2, which has more.
lists=("$(dirname "$0")/windows_xp_sp3_imports.txt")
grep -q '^Magic.*(PE32+)' <<<"$dump" && lists+=("$(dirname "$0")/windows_xp_x64_imports.txt")
not_on_xp=$(comm -23 <(echo "$imports") <(cat "${lists[@]}" | grep -v '^#' | sort))
status=0
if [[ -n $not_on_xp ]]; then echo "FAIL: imports that the oldest Windows it runs on lacks:"; echo "$not_on_xp"; status=1; fi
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
# Address space randomisation (above 4 GiB too, for a 64-bit DLL), no-execute
# data, and no exception handlers; the system version that its header asks for.
flags=$(sed -n '/^DllCharacteristics/,/^SizeOf/p' <<<"$dump" | grep -oE 'HIGH_ENTROPY_VA|DYNAMIC_BASE|NX_COMPAT|NO_SEH' | sort | tr '\n' ' ')
subsystem=$(awk '/^MajorSubsystemVersion/ { major = $2 } /^MinorSubsystemVersion/ { print major "." $2 }' <<<"$dump")
if grep -q '^Magic.*(PE32+)' <<<"$dump"; then
  expected_flags="DYNAMIC_BASE HIGH_ENTROPY_VA NO_SEH NX_COMPAT " oldest=5.2 oldest_name="XP x64"
else
  expected_flags="DYNAMIC_BASE NO_SEH NX_COMPAT " oldest=5.1 oldest_name="XP"
fi
size=$(stat -c %s "$dll")
if [[ $exports != "GetHash Init " ]]; then echo "FAIL: exports are '$exports'"; status=1; fi
if [[ $imports != "$expected_imports" ]]; then
  echo "FAIL: imports differ from the list:"; diff <(echo "$expected_imports") <(echo "$imports"); status=1
fi
if [[ $flags != "$expected_flags" ]]; then echo "FAIL: DLL characteristics are '$flags'"; status=1; fi
if awk -v v="$subsystem" -v o="$oldest" 'BEGIN { exit !(v + 0 > o + 0) }'; then
  echo "FAIL: the header asks for Windows $subsystem, later than $oldest_name ($oldest)"; status=1
fi
if ((size > 150 * 1024)); then echo "FAIL: $size bytes, more than 150 KiB"; status=1; fi
echo "exports: $exports"
echo "imports: $(tr '\n' ' ' <<<"$imports")"
echo "characteristics: $flags"
echo "subsystem version: $subsystem"
echo "size: $size bytes"
exit $status
