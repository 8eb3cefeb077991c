#!/usr/bin/env bash
# korvex-host side by side with sha256sum (coreutils 9.1), wherever the two
# meet: the same files, lists and options give the same standard output and
# status once each digest stands for the other tool's digest of the same
# bytes; usage errors give the same messages.
# Usage: host_like_sha256sum_test.sh KORVEX_HOST; exits 77 (skipped) where
# sha256sum is another version, whose wording and edge cases may differ.
set -u
source "$(dirname "$(realpath "$0")")/../support/cli_expect.sh"
host=$(realpath "$1")
in_work_folder

skip_unless_coreutils_9_1 sha256sum

cr=$'\r'
printf abc > abc
printf 'message digest' > md
printf abc > 'back\slash'
printf abc > $'new\nline'
printf 'message digest' > "cr$cr"
printf 'message digest' > ' lead'
files=(abc md 'back\slash' $'new\nline' "cr$cr" ' lead')
mkdir dir
zeros=0000000000000000000000000000000000000000000000000000000000000000
# sed script turning each file's SHA-256 digest into its GOST one.
to_gost=
for f in abc md; do to_gost+="s/$(sha256sum "$f" | cut -c1-64)/$("$host" "$f" | cut -c1-64)/g;"; done

# list TEMPLATE: the list for sha256sum, with {NAME} for the digest of file
# NAME, {zeros} for a digest of no file and {TAG} for SHA256.
list() {
  local text=${1//\{zeros\}/$zeros} f
  for f in abc md; do text=${text//\{$f\}/$(sha256sum "$f" | cut -c1-64)}; done
  printf '%b' "${text//\{TAG\}/SHA256}"
}

# side_by_side NAME LIST_TEMPLATE ARGS...: ARGS, with LIST for the list's file.
side_by_side() {
  local name=$1 template=$2
  shift 2
  list "$template" > sha.list
  sed "$to_gost; s/SHA256/GOST/g" sha.list > gost.list
  sha256sum "${@/#LIST/sha.list}" > tool.out 2> tool.err; local sha_status=$?
  "$host" "${@/#LIST/gost.list}" > ours.out 2> ours.err; local gost_status=$?
  alike "$name" sha256sum "$gost_status" "$sha_status" "$to_gost; s/SHA256/GOST/g" \
    "${messages:+s/sha256sum/korvex-host/g; s/SHA256/GOST/g; s/sha\.list/gost.list/g}"
}

# side_by_side_table: a table of NAME|LIST_TEMPLATE|ARGS on standard input.
side_by_side_table() {
  local name template args argv
  while IFS='|' read -r name template args; do
    read -ra argv <<<"$args"
    side_by_side "$name" "$template" "${argv[@]}"
  done
}

side_by_side_table <<'CASES'
one blank after the digest|{abc} abc\n|-c LIST
one tab after the digest|{abc}\tabc\n|-c LIST
a tab, then the binary mark|{abc}\t*abc\n|-c LIST
one blank first: later two blanks start the name|{abc} abc\n{abc}  abc\n|-c LIST
two blanks first: one blank is no line|{abc}  abc\n{abc} abc\n|-c LIST
a blank and a tab: the tab starts the name|{abc} \tabc\n|-c LIST
a NUL ends the name|{abc}  abc\0xyz\n{zeros}  md\0\n|-c LIST
a backslash name, listed escaped|\\{abc}  back\\\\slash\n|-c LIST
a newline name, escaped in the verdict|\\{abc}  new\\nline\n|-c LIST
a CR name, listed escaped|\\{md}  cr\\r\n|-c LIST
a name with a leading blank|{md}   lead\n|-c LIST
tagged lines|{TAG} (abc) = {abc}\n{TAG}(md)={md}\n\\{TAG} (new\\nline) = {abc}\n{TAG} (back\\slash) = {abc}\n|-c LIST
a tagged line of another algorithm|MD5 (abc) = {abc}\n{abc}  abc\n|-c LIST
quiet|{abc}  abc\n{abc}  md\nbad\n|-c --quiet LIST
status|{abc}  abc\n{abc}  md\n|-c --status LIST
status, all well|{abc}  abc\n|-c --status LIST
status, then warn: the last holds|{abc}  abc\nbad\n{abc}  md\n|-c --status -w LIST
warn, then quiet|{abc}  abc\nbad\n|-c -w --quiet LIST
missing files ignored|{abc}  abc\n{abc}  missing\n|-c --ignore-missing LIST
only missing files|{abc}  missing\n|-c --ignore-missing LIST
missing files not ignored|{abc}  missing\n|-c LIST
strict|{abc}  abc\nbad\n|-c --strict LIST
comments and a Windows line end|# {abc}  md\n{abc}  abc\r\n|-c LIST
CASES

# Where standard error must say the same as well: the reasons for files that
# cannot be read, quoted names, and the warnings.
messages=1 side_by_side_table <<'CASES'
only missing files are ignored|{abc}  abc\n{abc}  abc/x\n{abc}  abc/\n{abc}  dir\n{abc}  missing\n|-c --ignore-missing LIST
ignored, quiet|{abc}  abc/x\n{abc}  missing\n|-c --ignore-missing --quiet LIST
ignored, status|{abc}  abc/x\n{abc}  missing\n|-c --ignore-missing --status LIST
nothing verified|{abc}  missing\n|-c --ignore-missing LIST
nothing verified, quiet|{abc}  missing\n|-c --ignore-missing --quiet LIST
nothing verified, status|{abc}  missing\n|-c --ignore-missing --status LIST
files read, none matched|{zeros}  abc\n{abc}  missing\n|-c --ignore-missing LIST
files read, none matched, quiet|{zeros}  abc\n|-c --ignore-missing --quiet LIST
files read, none matched, status|{zeros}  abc\n|-c --ignore-missing --status LIST
reasons of unreadable files|{abc}  missing\n{abc}  dir\n{abc}  abc/x\n|-c LIST
reasons with quoted names|{abc}  it's\n{abc}  a b\n{abc}  a:b\n\\{abc}  a\\nb\n|-c LIST
names quoted only where a shell would need it|{abc}  #x\n{abc}  a#b\n{abc}  ~x\n{abc}  a~b\n{abc}  {\n{abc}  }\n{abc}  {a\n{abc}  =x\n|-c LIST
reasons under --status|{abc}  missing\n{abc}  abc\n|-c --status LIST
a NUL line is a line, under --strict|\0\n{abc}  abc\n|-c --strict LIST
a NUL line is warned of|\0#x\n{abc}  abc\n|-c -w LIST
a NUL ends a tagged name|{TAG} (abc\0zz) = {abc}\n|-c LIST
a NUL ends a tagged digest|{TAG} (abc) = {abc}\0zz\n{TAG} (md) = {md}\0\n|-c LIST
an escaped name may hold no NUL|\\{abc}  abc\0b\n|-c LIST
a CR before a NUL stays in the name|{abc}  abc\r\0\n|-c LIST
a tagged line with an empty name|{TAG} () = {abc}\n|-c LIST
improperly formatted lines warned of|bad\n{abc}  abc\n|-c -w LIST
a folder as the list|{abc}  abc\n|-c dir
CASES

for args in "abc md" "--tag abc md" "-z abc md" "--tag -z abc md" "-b abc md" "-t abc md" "-bt abc" "-tb abc" \
  "-b -z abc" "-b --tag abc" "--binary --text abc" "-t --tag abc" "--tag -t -b abc"; do
  read -ra argv <<<"$args"
  side_by_side "hash mode: $args" "" "${argv[@]}"
done
side_by_side "hash mode: escaped names" "" "${files[@]}"
side_by_side "hash mode: --tag, escaped names" "" --tag "${files[@]}"
side_by_side "hash mode: -z, names as they are" "" -z "${files[@]}"
side_by_side "hash mode: -b, escaped names" "" -b "${files[@]}"
messages=1 side_by_side "hash mode: the reasons" "" abc missing dir abc/x "it's" '' '#x' 'a#b' '~x' 'a~b' '{' '}' '{a' '=x'

# Standard input, with no file or as "-", from a pipe and from a file.
for args in "" "-" "--tag" "-z -" "-b -" "abc - md" "--tag - abc"; do
  read -ra argv <<<"$args"
  for input in pipe file; do
    if [[ $input == pipe ]]; then
      cat md | sha256sum "${argv[@]}" > tool.out 2> tool.err; sha_status=$?
      cat md | "$host" "${argv[@]}" > ours.out 2> ours.err; gost_status=$?
    else
      sha256sum "${argv[@]}" < md > tool.out 2> tool.err; sha_status=$?
      "$host" "${argv[@]}" < md > ours.out 2> ours.err; gost_status=$?
    fi
    alike "standard input from a $input: ${args:-no file}" sha256sum "$gost_status" "$sha_status" "$to_gost; s/SHA256/GOST/g" \
      "s/sha256sum/korvex-host/g"
  done
done

# With no list, -c reads standard input.
if [[ $(sha256sum abc | sha256sum -c 2>&1; echo $?) == "$("$host" abc | "$host" -c 2>&1; echo $?)" ]]; then pass; else
  fail "-c with no list does not read standard input as sha256sum's does"
fi

# A file that cannot be opened for reading: as nobody when root, whom file
# modes do not stop.
printf abc > locked
chmod 000 locked
as_user=() user_host=$host
if [[ $(id -u) == 0 ]]; then
  chmod 755 "$work"
  mkdir bin
  cp "$host" "$(dirname "$host")"/Korvex_GOST.* bin/
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups) user_host=$work/bin/$(basename "$host")
fi
if "${as_user[@]}" "$user_host" --info > /dev/null 2>&1; then
  list "{abc}  locked\n{abc}  abc\n" > sha.list
  sed "$to_gost" sha.list > gost.list
  for args in "locked abc" "-c sha.list"; do
    read -ra argv <<<"$args"
    "${as_user[@]}" sha256sum "${argv[@]}" > sha.out 2> sha.err; sha_status=$?
    "${as_user[@]}" "$user_host" "${argv[@]/sha.list/gost.list}" > gost.out 2> gost.err; gost_status=$?
    if [[ $sha_status == "$gost_status" ]] && cmp -s <(sed "$to_gost" sha.out) gost.out &&
      cmp -s <(sed "s/sha256sum/korvex-host/g" sha.err) gost.err; then
      pass
    else
      fail "a file that cannot be opened, $args: unlike sha256sum"; cat sha.err gost.err
    fi
  done
else
  echo "skip: unreadable files ($(id -un) cannot run the host as an unprivileged user from $work)"
fi

# Usage errors: the same words, with the program's own name.
while IFS='|' read -r name args; do
  read -ra argv <<<"$args"
  sha256sum "${argv[@]}" > /dev/null 2> sha.err; sha_status=$?
  "$host" "${argv[@]}" > /dev/null 2> gost.err; gost_status=$?
  if [[ $sha_status == 1 && $gost_status == 2 ]] && cmp -s <(sed 's/sha256sum/korvex-host/g' sha.err) gost.err; then
    pass
  else
    fail "usage: $name: unlike sha256sum (status $gost_status)"; diff <(sed 's/sha256sum/korvex-host/g' sha.err) gost.err
  fi
done <<'CASES'
--warn without --check|-w abc
--strict without --check|--strict abc
--quiet without --check|--quiet abc
--status without --check|--status abc
--ignore-missing without --check|--ignore-missing abc
--status, then --warn, without --check|--status -w abc
--tag with --check|-c --tag abc
--zero with --check|-c -z abc
an unknown long option|--frobnicate abc
an unknown long option with a value|--frobnicate=1 abc
an ambiguous option|--st abc
a value for an option that takes none|--check=1 abc
an abbreviation given a value, named in full|--stat=1 abc
an unknown short option|-x abc
--binary with --check|-c -b abc
--text with --check|-c --text abc
--text after --tag|--tag --text abc
--text after --tag and --binary|--tag -b -t abc
--text after --tag, before what needs --check|--tag -t --status abc
an ambiguous --t|--t abc
CASES
side_by_side "a list that does not open" "" -c missing.list

finish
