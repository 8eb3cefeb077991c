#!/usr/bin/env bash
# korvex-host -a beside cksum -a (coreutils 9.1), and check lists that mix
# algorithms beside cksum -c: the same files, lists and options give the same
# standard output, messages and status once each of cksum's algorithms
# stands for one of the plug-ins (SHA256 for GOST-2012-256, SHA512 for
# GOST-2012-512, SM3 for GOST) and each digest for the plug-in's digest of
# the same bytes.
# Usage: host_like_cksum_test.sh KORVEX_HOST; exits 77 (skipped) where cksum
# is another version, whose wording and edge cases may differ.
set -u
source "$(dirname "$(realpath "$0")")/../support/cli_expect.sh"
host=$(realpath "$1")
in_work_folder
export LC_ALL=C

skip_unless_coreutils_9_1 cksum

printf abc > abc
printf 'message digest' > md
printf abc > 'back\slash'
printf abc > $'new\nline'
mkdir dir
files=(abc md)
# Each pair: cksum's algorithm, and the plug-in that stands for it.
pairs=(sha256:GOST-2012-256 sha512:GOST-2012-512 sm3:GOST)
zeros=0000000000000000000000000000000000000000000000000000000000000000

# to_gost: a sed script that turns cksum's tags and digests into the plug-ins'.
to_gost=
for pair in "${pairs[@]}"; do
  ours=${pair#*:} theirs=${pair%%:*}
  to_gost+="s/${theirs^^}\\( \\?\\)(/$ours\\1(/g;"
  for f in "${files[@]}"; do
    to_gost+="s/$(cksum -a "$theirs" --untagged "$f" | cut -d' ' -f1)/$("$host" -a "$ours" --untagged "$f" | cut -d' ' -f1)/g;"
  done
done
# Each tool names an algorithm in its warning about a line (cksum the last
# one it recognised), so only the rest of the warning is compared.
same_warnings='s/improperly formatted [^ ]* checksum line/improperly formatted checksum line/'

# list TEMPLATE: cksum's list, with {1}, {2} and {3} for the tags of the
# pairs' algorithms, {1:FILE} for the first one's digest of FILE, and so on.
list() {
  local text=$1 i theirs f
  for i in 1 2 3; do
    theirs=${pairs[i - 1]%%:*}
    text=${text//\{$i\}/${theirs^^}}
    for f in "${files[@]}"; do text=${text//\{$i:$f\}/$(cksum -a "$theirs" --untagged "$f" | cut -d' ' -f1)}; done
  done
  printf '%b' "${text//\{zeros\}/$zeros}"
}

# side_by_side NAME LIST_TEMPLATE ARGS...: ARGS, with LIST for the list's
# file and ALG1, ALG2, ALG3 for the pairs' algorithms.
side_by_side() {
  local name=$1 template=$2 i
  shift 2
  local theirs=("$@") ours=("$@")
  for i in 1 2 3; do
    theirs=("${theirs[@]/#ALG$i/${pairs[i - 1]%%:*}}")
    ours=("${ours[@]/#ALG$i/${pairs[i - 1]#*:}}")
  done
  list "$template" > cksum.list
  sed "$to_gost" cksum.list > gost.list
  cksum "${theirs[@]/#LIST/cksum.list}" > tool.out 2> tool.err; local cksum_status=$?
  "$host" "${ours[@]/#LIST/gost.list}" > ours.out 2> ours.err; local gost_status=$?
  sed -i "$same_warnings" ours.err
  alike "$name" cksum "$gost_status" "$cksum_status" "$to_gost" \
    "s/^cksum:/korvex-host:/; s/cksum\.list/gost.list/g; $same_warnings"
}

while IFS='|' read -r name template args; do
  read -ra argv <<<"$args"
  side_by_side "$name" "$template" "${argv[@]}"
done <<'CASES'
tagged by default|| -a ALG1 abc md
untagged|| -a ALG1 --untagged abc md
the longer digest|| -a ALG2 abc md
NUL-ended, tagged|| -a ALG3 -z abc md
NUL-ended, untagged|| -a ALG3 --untagged -z abc
untagged, then tagged: the last holds|| --untagged --tag -a ALG1 abc
escaped names|| -a ALG1 back\slash abc
escaped names, untagged|| -a ALG1 --untagged back\slash abc
the reasons for files not hashed|| -a ALG2 abc missing dir abc/x
a mixed list|{1} (abc) = {1:abc}\n{2} (md) = {2:md}\n{3} (abc) = {3:abc}\n{1}(md)={1:md}\n| -c LIST
a wrong digest among them|{1} (abc) = {1:abc}\n{2} (md) = {2:abc}\n{3} (abc) = {zeros}\n| -c LIST
an unknown tag|FOO (abc) = {1:abc}\n{1} (abc) = {1:abc}\n| -c LIST
an unknown tag, warned of|FOO (abc) = {1:abc}\n{1} (abc) = {1:abc}\n| -c -w LIST
an unknown tag under --strict|FOO (abc) = {1:abc}\n{2} (md) = {2:md}\n| -c --strict LIST
an unknown tag, quiet|FOO (abc) = {1:abc}\n{2} (md) = {2:abc}\n| -c --quiet LIST
an unknown tag, status|FOO (abc) = {1:abc}\n{3} (md) = {3:md}\n| -c --status LIST
only unknown tags|FOO (abc) = {1:abc}\nBAR (abc) = {1:abc}\n| -c -w LIST
a digest of another algorithm's length|{2} (abc) = {1:abc}\n{1} (abc) = {1:abc}\n| -c -w LIST
a tag in lower case is none|sha256 (abc) = {1:abc}\n{3} (abc) = {3:abc}\n| -c -w LIST
missing files ignored|{1} (missing) = {1:abc}\n{2} (md) = {2:md}\n| -c --ignore-missing LIST
missing files ignored, and none matched|{1} (missing) = {1:abc}\n{2} (md) = {2:abc}\n| -c --ignore-missing LIST
a NUL ends a digest|{1} (abc) = {1:abc}\0zz\n{3} (md) = {3:md}\0\n| -c LIST
escaped names in a mixed list|\\{1} (new\\nline) = {1:abc}\n\\{3} (back\\\\slash) = {3:abc}\n| -c LIST
CASES

# An unknown --algorithm: the same first line, then the names there are,
# then where help is; a usage error here.
cksum -a foo abc > /dev/null 2> cksum.err
"$host" -a foo abc > /dev/null 2> gost.err; status=$?
if [[ $status == 2 && $(sed 's/^cksum:/korvex-host:/; 1!d' cksum.err) == "$(head -1 gost.err)" &&
  $(sed 's/cksum/korvex-host/g; $!d' cksum.err) == "$(tail -1 gost.err)" && $(sed -n 2p gost.err) == "Valid arguments are:" ]]; then
  pass
else
  fail "an unknown --algorithm: unlike cksum (status $status)"; cat cksum.err gost.err
fi

# Usage errors of --algorithm: the same words, with the program's own name;
# cksum's status is 1, korvex-host's 2 for every usage error.
while IFS='|' read -r name args; do
  read -ra argv <<<"$args"
  cksum "${argv[@]}" > /dev/null 2> cksum.err
  "$host" "${argv[@]}" > /dev/null 2> gost.err; status=$?
  if [[ $status == 2 ]] && cmp -s <(sed 's/cksum/korvex-host/g' cksum.err) gost.err; then pass; else
    fail "usage: $name: unlike cksum (status $status)"; diff <(sed 's/cksum/korvex-host/g' cksum.err) gost.err
  fi
done <<'CASES'
-a without a value|abc -a
--algorithm without a value|abc --algorithm
an abbreviation without a value, named in full|abc --algo
an abbreviation given a value, named in full|--untag=1 abc
CASES

finish
