#!/usr/bin/env bash
# korvex-host end to end: layout, check mode, threads, exit statuses, write
# errors, usage errors, plug-in errors, memory over a long check list, and
# verdicts that appear as the lines of a list arrive.
# Usage: host_cli_test.sh KORVEX_HOST VERSION -- COMPILER [FLAG]...
# COMPILER builds the stand-in plug-ins (StandInPlugin.cpp).
# KORVEX_SANITIZED=1 leaves out the cases that a sanitizer's runtime upsets
# (its own threads, its memory quarantine, its need of /proc).
set -u
source "$(dirname "$(realpath "$0")")/../support/cli_expect.sh"
host=$(realpath "$1")
version=$2
shift 3
stand_in_compiler=("$@")
in_work_folder 'kill $(jobs -p) 2>/dev/null'
incomplete_plugin=$work/incomplete.so
stand_in "$incomplete_plugin" STAND_IN_WITHOUT_GETHASH || fail "the stand-in does not build"

abc=$(known GOST abc)
m32=$(known GOST "This is message, length=32 bytes")
zeros=0000000000000000000000000000000000000000000000000000000000000000
cr=$'\r'
printf abc > abc
printf 'This is message, length=32 bytes' > m32
printf abc > -
printf abc > 'back\slash'
printf abc > $'new\nline'
printf abc > a
printf 'This is message, length=32 bytes' > "a$cr"
: > empty
mkdir dir
mkfifo fifo
make_socket socket

expect "layout" 0 "$(untagged "$abc" abc; untagged "$m32" m32)" '^$' -- "$host" abc m32

# Standard input, with no file or as "-", not the file of that name: hashed
# from a private copy in the temporary folder, named "-", and the copy
# removed, whatever becomes of it. Each "-" reads what is left. A row's
# COMMAND runs in bash, HOST standing for the host.
mkdir input-tmp
m32_256=$("$host" -a gost-2012-256 --untagged m32 | cut -c1-64)
while IFS=';' read -r name status want_out want_err command; do
  expect "standard input: $name" "$status" "$(printf '%b' "$want_out")" "$want_err" \
    -- env TMPDIR="$work/input-tmp" bash -c "${command//HOST/\"\$0\"}" "$host"
  [[ -z $(ls -A input-tmp) ]] || { fail "standard input: $name: the copy is left"; rm -f input-tmp/*; }
done <<CASES
a pipe, no file;0;$(untagged "$abc" -);^\$;printf abc | HOST
a redirected file, not the file named -;0;$(untagged "$m32" -);^\$;HOST - < m32
among files;0;$(untagged "$abc" abc)\\n$(untagged "$m32" -)\\n$(untagged "$m32" m32);^\$;cat m32 | HOST abc - m32
tagged;0;$(tagged GOST - "$abc");^\$;HOST --tag < abc
through two plug-ins, with threads;0;$(tagged GOST - "$m32")\\n$(tagged GOST-2012-256 - "$m32_256")\\n$(tagged GOST abc "$abc")\\n$(tagged GOST-2012-256 abc "$(known GOST-2012-256 abc)");^\$;cat m32 | HOST -j 4 -a gost -a gost-2012-256 - abc
empty, refused as an empty file is;1;;^korvex-host: -: empty file, which the plug-in refuses by design\$;HOST < empty
several: the second gets what is left;1;$(untagged "$abc" -)\\n$(untagged "$abc" abc);^korvex-host: -: empty file, which the plug-in refuses by design\$;printf abc | HOST - abc -
several, with threads;1;$(untagged "$abc" -)\\n$(untagged "$abc" abc);^korvex-host: -: empty file, which the plug-in refuses by design\$;printf abc | HOST -j 4 - abc -
closed;1;$(untagged "$abc" abc);^korvex-host: -: Bad file descriptor\$;HOST - abc <&-
a folder;1;;^korvex-host: -: Is a directory\$;HOST < dir
a missing temporary folder, no other line lost;1;$(untagged "$abc" abc)\\n$(untagged "$m32" m32);^korvex-host: -: cannot copy into the temporary folder missing-tmp: No such file or directory\$;printf abc | TMPDIR=missing-tmp HOST abc - m32
a file as the temporary folder;1;$(untagged "$abc" abc);^korvex-host: -: cannot copy into the temporary folder abc: Not a directory\$;printf abc | TMPDIR=abc HOST abc -
CASES
# A folder that cannot be written, and one that is full: a read-only mount
# and a small one, where root may mount them in a namespace of its own.
head -c 100000 /dev/zero > large-input
mkdir limited-tmp
while IFS=';' read -r name options reason; do
  command=(sh -c 'TMPDIR=limited-tmp "$0" abc - m32 < large-input; status=$?; ls -A limited-tmp; exit $status' "$host")
  if [[ $options == unwritable && $(id -u) != 0 ]]; then
    chmod 555 limited-tmp
  elif unshare --mount --propagation private true 2>/dev/null; then
    command=(unshare --mount --propagation private sh -c 'mount -t tmpfs -o "$0" tmpfs limited-tmp && exec "$@"' \
      "${options/unwritable/ro}" "${command[@]}")
  else
    echo "skip: standard input into $name (root, and no mount namespace to make one in)"
    continue
  fi
  expect "standard input into $name, no other line lost" 1 "$(untagged "$abc" abc; untagged "$m32" m32)" "^korvex-host: -: cannot copy into the temporary folder limited-tmp: $reason\$" -- "${command[@]}"
  chmod 755 limited-tmp
done <<'CASES'
an unwritable temporary folder;unwritable;(Permission denied|Read-only file system)
a full temporary folder;size=16k;No space left on device
CASES
# An interrupt while the copy waits for more input removes it; the program
# ends as the signal ends it. The copy is the user's alone.
for signal in INT TERM HUP; do
  rm -f input.fifo
  mkfifo input.fifo
  env --default-signal="$signal" TMPDIR="$work/input-tmp" "$host" abc - < input.fifo > /dev/null 2>&1 &
  copier=$!
  exec 3> input.fifo
  printf abc >&3
  for _ in $(seq 100); do [[ -n $(ls -A input-tmp) ]] && break; sleep 0.1; done
  mode=$(stat -c %a input-tmp/* 2>/dev/null)
  kill -s "$signal" "$copier"
  { wait "$copier"; } 2>/dev/null
  status=$?
  exec 3>&-
  if [[ $mode != 600 ]]; then
    fail "SIG$signal while standard input is copied: the copy's mode is '$mode', not 600"
  elif [[ -n $(ls -A input-tmp) ]]; then
    fail "SIG$signal while standard input is copied: the copy is left"; rm -f input-tmp/*
  elif [[ $status != $((128 + $(kill -l "$signal"))) ]]; then
    fail "SIG$signal while standard input is copied: status $status"
  else
    pass
  fi
done
# One that the program was started to ignore, as nohup has SIGHUP, stays
# ignored: the copy goes on, and is hashed once its writer is done.
rm -f input.fifo
mkfifo input.fifo
env --ignore-signal=HUP TMPDIR="$work/input-tmp" "$host" abc - < input.fifo > ignored.out 2>&1 &
copier=$!
exec 3> input.fifo
printf abc >&3
for _ in $(seq 100); do [[ -n $(ls -A input-tmp) ]] && break; sleep 0.1; done
kill -s HUP "$copier"
sleep 0.2
# Where the signal did end it, the write finds no reader.
(trap '' PIPE; printf ' more' >&3) 2>/dev/null
exec 3>&-
{ wait "$copier"; } 2>/dev/null
status=$?
printf 'abc more' > abc-more
if [[ $status != 0 || $(cat ignored.out) != "$(untagged "$abc" abc; untagged "$("$host" abc-more | cut -c1-64)" -)" || -n $(ls -A input-tmp) ]]; then
  fail "SIGHUP ignored from the start, while standard input is copied: status $status"; cat ignored.out
else
  pass
fi
# Kept apart from coreutils on purpose: "-" in a list is the file of that
# name, since the plug-in reads files by path only; and each list's first
# line decides its own layout (one blank or two), where sha256sum decides
# once for the whole run.
printf '%s  -\n' "$abc" > dash.list
expect "dash in a list is the file of that name" 0 "-: OK" '^$' -- "$host" -c dash.list
printf '%s abc\n' "$abc" > one-blank.list
printf '%s  abc\n%s abc\n' "$abc" "$abc" > two-blanks.list
expect "each list decides its own layout" 0 "abc: OK
abc: OK" 'two-blanks.list: 2: improperly formatted GOST checksum line' -- "$host" -c -w one-blank.list two-blanks.list
expect "escaped names" 0 "$(untagged "\\$abc" 'back\\slash'; untagged "\\$abc" 'new\nline'; untagged "\\$m32" 'a\r')" '^$' -- "$host" 'back\slash' $'new\nline' "a$cr"
expect "unhashable files, each with its reason" 1 "$(untagged "$abc" abc)" \
  '^korvex-host: empty: empty file, which the plug-in refuses by design
korvex-host: missing: No such file or directory
korvex-host: dir: Is a directory
korvex-host: fifo: not a regular file
korvex-host: abc/x: Not a directory$' -- "$host" empty missing abc dir fifo abc/x
expect "a socket is not hashed" 1 "" '^korvex-host: socket: not a regular file$' -- "$host" socket
expect "size 0, yet content" 1 "" '^korvex-host: /proc/self/status: size 0 though it has content, which the plug-in refuses by design$' \
  -- "$host" /proc/self/status
# A file that nothing on the system side keeps from being hashed, and that
# the plug-in refuses all the same (this one refuses every file).
stand_in "$work/refusing.so" 'STAND_IN_ANSWER=""' || fail "the refusing stand-in does not build"
expect "a readable file that the plug-in refuses" 1 "" '^korvex-host: abc: cannot hash$' \
  -- "$host" --plugin "$work/refusing.so" abc

names=()
for i in $(seq 1 40); do head -c $((i * 997)) /dev/zero | tr '\0' "$(printf "\\$(printf %o $((65 + i % 26)))")" > "f$i"; names+=("f$i"); done
names+=(empty)
"$host" -j 1 "${names[@]}" > j1.out 2> j1.err
[[ $(wc -l < j1.out) == 40 ]] || fail "-j 1 gave $(wc -l < j1.out) lines"
# same_as REFERENCE NAME COMMAND...: the command prints REFERENCE.out and
# REFERENCE.err, and exits with the status in REFERENCE.status if there is one.
same_as() {
  local reference=$1 name=$2 status=0
  shift 2
  "$@" > jn.out 2> jn.err || status=$?
  if cmp -s "$reference.out" jn.out && cmp -s "$reference.err" jn.err &&
    [[ ! -e $reference.status || $status == "$(< "$reference.status")" ]]; then
    pass
  else
    fail "$name differs from $reference"; diff "$reference.out" jn.out | head -5; head -5 jn.err
  fi
}
same_as_j1() { same_as j1 "$@"; }
same_as_j1 "-j 4" "$host" -j 4 "${names[@]}"
same_as_j1 "-j 1024" "$host" -j 1024 "${names[@]}"
# -j N keeps N files in work whatever their sizes: each call of this
# stand-in waits for 8 to be in progress at once, and tells how many were.
stand_in "$work/meeting.so" STAND_IN_MEET=8 || fail "the meeting stand-in does not build"
stand_in_digest=$(printf '0123456789abcdef%.0s' 1 2 3 4)
for i in 1 2 3 4 5 6 7 8; do echo "$stand_in_digest  f$i"; done > meeting.list
for args in "f1 f2 f3 f4 f5 f6 f7 f8" "-c meeting.list"; do
  read -ra argv <<<"$args"
  rm -f most-at-once
  "$host" --plugin "$work/meeting.so" -j 8 "${argv[@]}" > /dev/null
  [[ $(cat most-at-once 2>/dev/null) == 8 ]] && pass ||
    fail "-j 8, $args: at most $(cat most-at-once 2>/dev/null) of 8 files in work at once"
done
# Each worker holds a file open: no more start than the descriptor limit allows.
head -c $((1 << 20)) /dev/zero > megabyte
yes "$("$host" megabyte)" | head -n 2000 > busy.list
expect "-j 1024 under a limit of 64 descriptors" 0 "$(yes 'megabyte: OK' | head -n 2000)" '^$' \
  -- bash -c 'ulimit -n 64 && exec "$0" -j 1024 -c busy.list' "$host"

# Threads that cannot be started are done without. A limit on processes binds
# only a user who is not root, and counts all of that user's threads.
if [[ ${KORVEX_SANITIZED:-0} == 1 ]]; then
  echo "skip: thread limits (a sanitizer's runtime starts threads of its own)"
else
  limited_host=$host
  if [[ $(id -u) == 0 ]]; then
    # nobody may not reach the build folder (a clone in a private folder):
    # it runs a copy of the host and its plug-in from the scratch folder.
    chmod 755 "$work"
    mkdir "$work/bin"
    cp "$host" "$(dirname "$host")"/Korvex_GOST.* "$work/bin/"
    limited_host=$work/bin/$(basename "$host")
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    running=$(ps -L -u nobody --no-headers 2>/dev/null | wc -l)
  else
    as_user=()
    running=$(ps -L -u "$(id -u)" --no-headers | wc -l)
  fi
  if ! "${as_user[@]}" "$limited_host" --info > /dev/null 2>&1; then
    echo "skip: thread limits ($(id -un) cannot run the host as an unprivileged user from $work)"
  else
    for extra in 0 3; do
      same_as_j1 "-j 64 with room for $extra more threads" \
        "${as_user[@]}" prlimit --nproc=$((running + extra)) -- "$limited_host" -j 64 "${names[@]}"
    done
  fi
fi

# A line that only reports is done as soon as it is read; with workers
# hashing the lines around it, verdicts and warnings still come as with -j 1.
for i in $(seq 1 8); do echo "small $i" > "small$i"; done
"$host" small? > small.sums
awk 'NR == FNR { sums[FNR] = $0; next }
     END { for (i = 0; i < 20000; i++) print (i * 37 % 101 < 50 ? "bad line " i : sums[i % 8 + 1]) }' \
  small.sums small.sums > interleaved.list
"$host" -c -w interleaved.list > interleaved.out 2> interleaved.err
echo $? > interleaved.status
for jobs in 2 4 16; do
  for run in 1 2 3; do same_as interleaved "-c -w -j $jobs, run $run" "$host" -c -w -j "$jobs" interleaved.list; done
done

"$host" abc m32 'back\slash' $'new\nline' a "a$cr" > good.list
# Verdicts escape only a name with a newline, as sha256sum -c does (the CR
# itself is dropped from what is compared).
expect "check good list, escaped names round trip" 0 "abc: OK
m32: OK
back\\slash: OK
\\new\\nline: OK
a: OK
a: OK" '^$' -- "$host" -c good.list
{ echo "\\$m32  a\\r"; echo "  $abc  abc"; printf '\t%s  %s\r\n' "$abc" a; } > coreutils.list
expect "coreutils lines: an escaped CR, leading blanks, a Windows line end" 0 "a: OK
abc: OK
a: OK" '^$' -- "$host" -c coreutils.list
{
  untagged "$abc" abc
  untagged "$zeros" m32
  untagged "$abc" missing
  echo "not a checksum line"
  echo ""
  echo "${abc^^} *m32"
} > mixed.list
expect "check mixed list" 1 "abc: OK
m32: FAILED
missing: FAILED open or read
m32: FAILED" 'korvex-host: missing: No such file or directory
korvex-host: WARNING: 1 line is improperly formatted
korvex-host: WARNING: 1 listed file could not be read
korvex-host: WARNING: 2 computed checksums did NOT match' -- "$host" --check mixed.list
{ echo "$abc  abc"; echo "junk"; echo "${abc}x  abc"; } > badformat.list
expect "bad lines alone pass" 0 "abc: OK" 'WARNING: 2 lines are improperly formatted' -- "$host" -c badformat.list
expect "bad lines fail under --strict" 1 "abc: OK" 'WARNING: 2 lines are improperly formatted' -- "$host" -c --strict badformat.list
expect "--warn names each bad line" 0 "abc: OK" 'badformat.list: 2: improperly formatted.*badformat.list: 3: improperly formatted' \
  -- "$host" -c -w badformat.list
expect "clustered short options" 0 "abc: OK" 'badformat.list: 2: improperly formatted' -- "$host" -cwj2 badformat.list
expect "list from standard input" 0 "abc: OK" '^$' -- bash -c "echo '$abc  abc' | '$host' -c -"
expect "no proper line" 1 "" 'no properly formatted checksum lines found' -- "$host" -c empty
expect "unreadable list" 1 "" '^korvex-host: missing.list: No such file or directory$' -- "$host" -c missing.list
expect "a folder as the list" 1 "" '^korvex-host: dir: read error$' -- "$host" -c dir
expect "a closed standard input as the list" 1 "" "^korvex-host: 'standard input': read error
korvex-host: standard input: Bad file descriptor\$" -- bash -c '"$0" -c - <&-' "$host"

# Each usage error: one line saying what is wrong, one saying where help is.
try_help="Try 'korvex-host --help' for more information."
while IFS='|' read -r name reason args; do
  read -ra argv <<<"$args"
  argv=("${argv[@]//@/ }") # @ stands for a blank inside an argument
  expect "usage: $name" 2 "" "^korvex-host: $reason
$try_help\$" -- "$host" "${argv[@]}"
done <<'CASES'
unknown long option|unrecognized option '--frobnicate'|--frobnicate abc
unknown short option|invalid option -- 'x'|-x abc
no jobs|invalid number of jobs: '0' \(1 to 1024\)|-j 0 abc
jobs not a number|invalid number of jobs: 'abc' \(1 to 1024\)|-j abc abc
too many jobs|invalid number of jobs: '1025' \(1 to 1024\)|-j1025 abc
jobs with a sign|invalid number of jobs: '\+5' \(1 to 1024\)|-j +5 abc
jobs with a blank|invalid number of jobs: ' 5' \(1 to 1024\)|-j @5 abc
jobs missing|option requires an argument -- 'j'|abc -j
empty plug-in path|the plug-in path is empty|--plugin= abc
plug-in path missing|option '--plugin' requires an argument|abc --plugin
algorithm missing|option requires an argument -- 'a'|abc -a
a plug-in both by path and by name|the --plugin and --algorithm options cannot be used together|--plugin x.so -a gost abc
untagged lines of two plug-ins|the --untagged option takes one --algorithm at most|--untagged -a gost -a gost-2012-256 abc
two algorithms for a check's untagged lines|only one --algorithm may be given when verifying checksums|-c -a gost -a gost-2012-256 list
--untagged with --check|the --untagged option is meaningless when verifying checksums|-c --untagged list
--list with a file|extra operand 'abc'|--list abc
--list with --check|the --list option is meaningless when verifying checksums|--list -c
CASES
# The help names every option that the program takes.
"$host" --help > help.out 2>&1
if [[ $(head -1 help.out) == "Usage: korvex-host [OPTION]... [FILE]..." ]] &&
  for option in -a, --algorithm --plugin -c, --check -j --tag --untagged -z, --zero --progress --ignore-missing \
    --quiet --status --strict -w, --warn --list --info --help --version; do grep -q -- "^ *\(-., \)\?$option" help.out || exit 1; done; then
  pass
else
  fail "--help does not list every option"; cat help.out
fi
expect "version" 0 "korvex-host (Korvex GOST plug-ins) $version" '^$' -- "$host" --version
expect "info" 0 "$(family_info "$(dirname "$host")" .so GOST)" '^$' -- "$host" --info
cryptopro=$(dirname "$host")/Korvex_GOST_CryptoPro.so
expect "info on the CryptoPro plug-in" 0 "$(family_info "$(dirname "$host")" .so GOST-CryptoPro)" '^$' \
  -- "$host" --plugin "$cryptopro" --info
expect "the CryptoPro plug-in" 0 "$(untagged "$(known GOST-CryptoPro abc)" abc)" '^$' \
  -- "$host" --plugin "$cryptopro" abc
for bits in 256 512; do
  plugin=$(dirname "$host")/Korvex_GOST2012_$bits.so
  digest=$(known GOST-2012-$bits abc)
  expect "a tagged line of GOST-2012-$bits" 0 "$(tagged "GOST-2012-$bits" abc "$digest")" '^$' -- "$host" --plugin "$plugin" --tag abc
  { untagged "$digest" abc; tagged "GOST-2012-$bits" abc "$digest"; } > "list$bits"
  expect "a check with GOST-2012-$bits" 0 "abc: OK
abc: OK" '^$' -- "$host" --plugin "$plugin" -c "list$bits"
done
# Plug-ins chosen from the plug-in folder by the names that their Init gives,
# in any case, in tagged lines as cksum -a prints them.
build_dir=$(dirname "$host")
cryptopro_abc=$(known GOST-CryptoPro abc) abc256=$(known GOST-2012-256 abc) abc512=$(known GOST-2012-512 abc)
while IFS='|' read -r name want args; do
  read -ra argv <<<"$args"
  expect "-a: $name" 0 "$(printf '%b' "$want")" '^$' -- "$host" "${argv[@]}"
done <<CASES
the test set's, in lower case|$(tagged GOST abc "$abc")|-a gost abc
CryptoPro, in mixed case|$(tagged GOST-CryptoPro abc "$cryptopro_abc")|--algorithm Gost-CryptoPro abc
256 bits, the value joined|$(tagged GOST-2012-256 abc "$abc256")|--algorithm=gost-2012-256 abc
512 bits, clustered|$(tagged GOST-2012-512 abc "$abc512")|-ba GOST-2012-512 abc
untagged|$(untagged "$abc256" abc)|-a gost-2012-256 --untagged abc
untagged, then tagged: the last holds|$(tagged GOST-2012-256 abc "$abc256")|-a gost-2012-256 --untagged --tag abc
several: a line each, in the order given|$(tagged GOST-2012-512 abc "$abc512")\n$(tagged GOST abc "$abc")\n$(tagged GOST-2012-512 a "$abc512")\n$(tagged GOST a "$abc")|-a gost-2012-512 -a gost abc a
several, with threads|$(tagged GOST-2012-512 abc "$abc512")\n$(tagged GOST abc "$abc")\n$(tagged GOST-2012-512 a "$abc512")\n$(tagged GOST a "$abc")|-j 4 -a gost-2012-512 -a gost abc a
the chosen one's info|$(family_info "$build_dir" .so GOST-2012-256 | joined)|--info -a GOST-2012-256
CASES
expect "several plug-ins: one reason a file" 1 "$(tagged GOST abc "$abc"; tagged GOST-2012-256 abc "$abc256")" '^korvex-host: missing: No such file or directory$' \
  -- "$host" -a gost -a gost-2012-256 missing abc
expect "an algorithm that no plug-in gives" 2 "" "^korvex-host: invalid argument 'sha256' for '--algorithm'
Valid arguments are:
$(family | cut -d'|' -f2 | LC_ALL=C sort | sed "s/.*/  - '&'/")
$try_help\$" -- "$host" -a gost -a sha256 abc
expect "list" 0 "$(family_list "$build_dir" .so)" '^$' -- "$host" --list
expect "list and info" 0 "$(family_list "$build_dir" .so; family_info "$build_dir" .so GOST)" '^$' -- "$host" --list --info
expect "list with an algorithm that no plug-in gives" 2 "" "^korvex-host: invalid argument 'nosuch' for '--algorithm'" \
  -- "$host" --list -a nosuch

# Away from the build folder, the plug-ins are those of the installed folder
# beside the program's own: there, a library named as a plug-in that is none
# is left out, one not named so is not looked at, and the default need not be.
mkdir -p elsewhere/bin elsewhere/lib/korvex-gost
cp "$host" elsewhere/bin/
cp "$build_dir/Korvex_GOST2012_256.so" elsewhere/lib/korvex-gost/
cp "$incomplete_plugin" elsewhere/lib/korvex-gost/Korvex_incomplete.so
printf 'not a library' > elsewhere/lib/korvex-gost/Korvex_text.so
printf 'not a library' > elsewhere/lib/korvex-gost/text.so
elsewhere=$work/elsewhere/lib/korvex-gost
expect "an installed folder's list" 0 "$(list_line GOST-2012-256 64 "$elsewhere/Korvex_GOST2012_256.so")" \
  "^korvex-host: cannot load plug-in $elsewhere/Korvex_incomplete.so: missing export GetHash
korvex-host: cannot load plug-in $elsewhere/Korvex_text.so: .*\$" -- elsewhere/bin/korvex-host --list
expect "a plug-in chosen there" 0 "$(tagged GOST-2012-256 abc "$abc256")" '^$' -- elsewhere/bin/korvex-host -a gost-2012-256 abc
expect "no default there, and why the others could not be it" 2 "" \
  "^korvex-host: cannot load plug-in $elsewhere/Korvex_incomplete.so: missing export GetHash
korvex-host: cannot load plug-in $elsewhere/Korvex_text.so: .*
korvex-host: no usable plug-in GOST: no Korvex_GOST.so in $elsewhere/\$" -- elsewhere/bin/korvex-host abc

# A check list that mixes algorithms: each tagged line with the plug-in that
# its tag names exactly, the untagged ones with the chosen plug-in or GOST.
# An unknown tag makes a line improperly formatted, as cksum -c has it.
{
  tagged GOST abc "$abc"
  tagged GOST-CryptoPro abc "$cryptopro_abc"
  tagged GOST-2012-256 abc "$abc256"
  tagged GOST-2012-512 abc "$abc512"
  untagged "$abc" abc
  tagged GOST-2012-256 m32 "$abc256"
  tagged GOST-2012-512 abc "$abc256"
  tagged SHA256 abc "$abc"
  tagged gost-2012-256 abc "$abc256"
} > tags.list
five_ok=$(yes 'abc: OK' | head -n 5)
expect "mixed tags" 1 "$five_ok
m32: FAILED" "^korvex-host: tags.list: 7: improperly formatted GOST-2012-512 checksum line
korvex-host: tags.list: 8: improperly formatted GOST checksum line
korvex-host: tags.list: 9: improperly formatted GOST checksum line
korvex-host: WARNING: 3 lines are improperly formatted
korvex-host: WARNING: 1 computed checksum did NOT match\$" -- "$host" -c -w tags.list
head -n 5 tags.list > good-tags.list
tail -n 2 tags.list >> good-tags.list
expect "unknown tags alone pass" 0 "$five_ok" '^korvex-host: WARNING: 2 lines are improperly formatted$' \
  -- "$host" -c good-tags.list
expect "unknown tags fail under --strict" 1 "" '^korvex-host: WARNING: 2 lines are improperly formatted$' \
  -- "$host" -c --strict --quiet good-tags.list
expect "mixed tags under --status" 1 "" '^$' -- "$host" -c --status tags.list
{ untagged "$abc256" abc; tagged GOST abc "$abc"; } > untagged256.list
expect "untagged lines by -a, tagged ones by their tag" 0 "abc: OK
abc: OK" '^$' -- "$host" -a gost-2012-256 -c untagged256.list
{ untagged "$cryptopro_abc" abc; tagged GOST abc "$abc"; } > untagged-cryptopro.list
expect "untagged lines by --plugin, tagged ones by their tag" 0 "abc: OK
abc: OK" '^$' -- "$host" --plugin "$cryptopro" -c untagged-cryptopro.list
"$host" -a gost-2012-512 -a gost-cryptopro abc m32 > made.list
expect "what several plug-ins print checks" 0 "$(yes 'abc: OK' | head -n 2)
$(yes 'm32: OK' | head -n 2)" '^$' -- "$host" -j 4 -c made.list
expect "missing plug-in" 2 "" 'cannot load plug-in nowhere.so: .*nowhere.so' -- "$host" --plugin nowhere.so abc
expect "broken plug-in" 2 "" 'cannot load plug-in abc: ' -- "$host" --plugin abc abc
expect "plug-in lacking an export" 2 "" 'cannot load plug-in .*: missing export GetHash' \
  -- "$host" --plugin "$incomplete_plugin" abc

# Output that cannot be written fails, with the reason, in every mode; a
# reader that goes away ends the program quietly.
while IFS='|' read -r name args; do
  expect "$name to a full disk" 1 "" '^korvex-host: write error: No space left on device$' \
    -- bash -c '"$0" '"$args"' > /dev/full' "$host"
  expect "$name to a closed output" 1 "" '^korvex-host: write error: Bad file descriptor$' \
    -- bash -c '"$0" '"$args"' >&-' "$host"
done <<'CASES'
hash mode|abc m32
check mode|-c good.list
--info|--info
--list|--list
--help|--help
CASES
expect "a reader that goes away" 0 "$(untagged "$abc" abc)" '^$' -- bash -c '"$0" abc "$@" | head -1' "$host" "${names[@]:0:40}"
# Runs that share a pipe, as xargs -P gives them, never cut each other's
# lines (the writes themselves: system_calls_test.sh).
mkdir shared
for i in $(seq 1 500); do printf "$i" > "shared/$i"; done
"$host" shared/* > shared.list
cut=$(find shared shared shared -type f | xargs -n 500 -P 2 "$host" | grep -cvE '^[0-9a-f]{64}  shared/[0-9]+$')
((cut == 0)) && pass || fail "two runs on one pipe: $cut lines cut"
cut=$(yes shared.list | head -n 6 | xargs -n 1 -P 2 "$host" -c | grep -cvE '^shared/[0-9]+: OK$')
((cut == 0)) && pass || fail "two checks on one pipe: $cut verdicts cut"

# Without /proc the program cannot tell where it is: it must not fall back on
# a plug-in in the current folder, which would run that folder's code.
mkdir untrusted
stand_in untrusted/Korvex_GOST.so 'STAND_IN_NAME="GOST"' || fail "the stand-in does not build"
printf abc > untrusted/abc
if [[ ${KORVEX_SANITIZED:-0} == 1 ]]; then
  echo "skip: no /proc (a sanitizer's runtime needs it)"
elif unshare --mount --propagation private true 2>/dev/null; then
  expect "no /proc: no default plug-in" 2 "" \
    '^korvex-host: cannot find the plug-in folder: cannot read /proc/self/exe: .*; name a plug-in with --plugin$' \
    -- unshare --mount --propagation private sh -c 'umount -l /proc && cd untrusted && exec "$0" abc' "$host"
  [[ -e untrusted/loaded-GOST ]] && fail "a plug-in was loaded from the current folder"
  expect "no /proc: --plugin still works" 0 "$(untagged "$abc" abc)" '^$' \
    -- unshare --mount --propagation private sh -c 'umount -l /proc && cd untrusted && exec "$0" --plugin "$1" abc' \
    "$host" "$(dirname "$host")/Korvex_GOST.so"
else
  echo "skip: no /proc (cannot make a mount namespace here)"
fi

# Check lists are streamed: a long one takes no more memory than a short one.
peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
if [[ ${KORVEX_SANITIZED:-0} == 1 ]]; then
  echo "skip: memory over a long list (a sanitizer's quarantine keeps what is freed)"
else
  for n in 10 1000000; do yes "$(untagged "$abc" abc)" | head -n $n > "list$n"; done
  # With threads, where memory could pile up in the queue between them.
  short=$(peak_kib "$host" -j 8 -c list10)
  long=$(peak_kib "$host" -j 8 -c list1000000)
  echo "peak resident size with -j 8: $short KiB for 10 lines, $long KiB for 1,000,000 lines"
  if [[ $short =~ ^[0-9]+$ && $long =~ ^[0-9]+$ ]] && ((long <= short + 4096)); then
    pass
  else
    fail "a long check list takes more memory"
  fi
fi

# Verdicts appear as the lines of a list arrive: each line is written only
# once the verdict of the one before it is in the output file.
live_list() {
  local jobs=$1 line
  rm -f live.out in.fifo
  mkfifo in.fifo
  "$host" -j "$jobs" -c - < in.fifo > live.out 2>&1 &
  local checker=$!
  exec 3> in.fifo
  for line in 1 2 3; do
    "$host" "$host" | sed "s|  .*|  $host|" >&3
    for _ in $(seq 1 100); do
      (($(grep -c ': OK$' live.out) == line)) && break
      sleep 0.1
    done
    if (($(grep -c ': OK$' live.out) != line)); then
      fail "-j $jobs: the verdict of line $line is not out while the list waits"
      exec 3>&-
      wait $checker
      return
    fi
  done
  exec 3>&-
  wait $checker && pass || fail "-j $jobs: status $?"
}
live_list 1
live_list 4

finish
