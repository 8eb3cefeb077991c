#!/usr/bin/env bash
# korvex-host under memcheck, hashing good files and bad ones: no memory
# errors and no leaks, in the host or in the plug-in it loads.
# Usage: valgrind_host_test.sh KORVEX_HOST
set -u
source "$(dirname "$(realpath "$0")")/../support/cli_expect.sh"
host=$(realpath "$1")
in_work_folder
printf abc > abc
head -c 100000 /dev/urandom > random
: > empty
mkdir dir
mkfifo fifo
"$host" abc random > list

memcheck() { valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
  --log-file="$work/valgrind.log" "$@"; }

status=0
memcheck "$host" -j 2 abc random > /dev/null || { echo "FAIL: good files"; cat valgrind.log; status=1; }
memcheck "$host" -c list > /dev/null || { echo "FAIL: check list"; cat valgrind.log; status=1; }
# The host itself exits 1 here, so memcheck's verdict is read from its log.
memcheck "$host" empty missing dir fifo abc > /dev/null 2>&1
if ! grep -q 'ERROR SUMMARY: 0 errors' valgrind.log; then echo "FAIL: bad files"; cat valgrind.log; status=1; fi
[[ $status == 0 ]] && echo "memcheck: no errors, no leaks"
exit $status
