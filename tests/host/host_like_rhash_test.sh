#!/usr/bin/env bash
# korvex-host with all four plug-ins at once beside rhash --bsd with its four
# GOST hashes: for each file a tagged line for each, in the same order, once
# rhash's tags stand for the plug-ins' names, and one reason a file that
# cannot be read, with the same status.
# Usage: host_like_rhash_test.sh KORVEX_HOST; exits 77 (skipped) without rhash.
set -u
source "$(dirname "$(realpath "$0")")/../support/cli_expect.sh"
host=$(realpath "$1")
skip_without rhash rhash
in_work_folder

printf abc > abc
printf abc > 'a b'
head -c 100000 /dev/urandom > random
head -c $((1 << 20)) /dev/urandom > megabyte
to_ours='s/^GOST94-CRYPTOPRO (/GOST-CryptoPro (/; s/^GOST94 (/GOST (/; s/^GOST12-\(256\|512\) (/GOST-2012-\1 (/'
while IFS='|' read -r jobs names; do
  read -ra files <<<"$names"
  files=("${files[@]//@/ }") # @ stands for a blank inside a name
  rhash --bsd --gost94 --gost94-cryptopro --gost12-256 --gost12-512 "${files[@]}" > tool.out 2> tool.err
  rhash_status=$?
  "$host" -j "$jobs" -a gost -a gost-cryptopro -a gost-2012-256 -a gost-2012-512 "${files[@]}" > ours.out 2> ours.err
  alike "-j $jobs $names" rhash "$?" "$rhash_status" "$to_ours" 's/^RHash:/korvex-host:/'
done <<'CASES'
1|abc a@b random megabyte
1|abc missing random
4|megabyte random missing abc
CASES
finish
