#!/usr/bin/env bash
# The DLL exports exactly Init and GetHash, undecorated, and imports nothing
# beyond KERNEL32.dll and the C runtime.
set -u
dump=$(i686-w64-mingw32-objdump -p "$1") || exit 1
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -nE 's/^\s*\[ *[0-9]+\] (\S+)$/\1/p' | sort | tr '\n' ' ')
imports=$(grep -oE 'DLL Name: .*' <<<"$dump" | cut -c11- | sort | tr '\n' ' ')
status=0
if [[ $exports != "GetHash Init " ]]; then echo "FAIL: exports are '$exports'"; status=1; fi
if [[ $imports != "KERNEL32.dll msvcrt.dll " && $imports != "KERNEL32.dll " ]]; then
  echo "FAIL: imports are '$imports'"; status=1
fi
echo "exports: $exports"
echo "imports: $imports"
exit $status
