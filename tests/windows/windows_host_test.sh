#!/usr/bin/env bash
# korvex-host.exe under Wine: it prints what the native korvex-host prints for
# the same files, once the CR of Windows line ends is removed, and fails as
# the native one does where Windows has the same case: usage errors, write
# errors, lists that cannot be read, many threads, loader errors. Plug-ins
# chosen by name, their list and check lists that mix algorithms give what
# they give natively, and so does the install's layout, the release's, where
# the program in a folder of its own finds the DLLs in the folder above. A
# program whose path the ANSI code page cannot write says so.
# Usage: windows_host_test.sh KORVEX_HOST_EXE NATIVE_KORVEX_HOST CMAKE BUILD_DIR WINE -- COMPILER [FLAG]...,
# WINE being the build's runner (wine, or scripts/wine64 for the 64-bit build),
# COMPILER the one that builds the stand-in plug-ins (StandInPlugin.cpp).
set -u
source "$(dirname "$(realpath "$0")")/../support/cli_expect.sh"
exe=$(realpath "$1")
native=$(realpath "$2")
cmake=$3
build=$(realpath "$4")
wine=$5
shift 6
stand_in_compiler=("$@")
skip_without_runner "$wine"
in_work_folder
windows=("$wine" "$exe")

abc=$(known GOST abc)
printf abc > abc
printf 'This is message, length=32 bytes' > m32
head -c 4097 /dev/urandom > random
head -c 100000 /dev/urandom > large
: > empty
mkdir dir
printf 'not a library' > bad.dll
files=(abc m32 random large empty missing)
for i in $(seq 1 40); do head -c $((i * 997)) /dev/urandom > "f$i"; done

"$native" "${files[@]}" > native.out 2> native.err
native_status=$?
"${windows[@]}" "${files[@]}" > windows.out 2> windows.err
windows_status=$?
"$native" abc m32 random > list

grep -q $'\r$' windows.out && pass || fail "the Windows host does not end lines with CRLF"
diff <(tr -d '\r' < windows.out) native.out && pass || fail "digests differ"
diff <(tr -d '\r' < windows.err) native.err && pass || fail "messages differ"
[[ $native_status == "$windows_status" ]] && pass || fail "status $windows_status, native $native_status"
expect "the native host's list" 0 $'abc: OK\nm32: OK\nrandom: OK' '^$' -- "${windows[@]}" -c list
expect "-j 1024" 0 "$("$native" f*)" '^$' -- "${windows[@]}" -j 1024 f*
# Enough slow work that a thousand threads run at once: in a 32-bit address
# space they must fit, or be done without.
head -c $((1 << 20)) /dev/urandom > megabyte
yes "$("$native" megabyte)" | head -n 3000 > many.list
expect "-j 1024 busy" 0 "$(yes 'megabyte: OK' | head -n 3000)" '^$' -- "${windows[@]}" -j 1024 -c many.list

try_help="Try 'korvex-host --help' for more information."
expect "usage: no jobs" 2 "" "^korvex-host: invalid number of jobs: '0' \(1 to 1024\)
$try_help\$" -- "${windows[@]}" -j 0 abc
expect "usage: unknown option" 2 "" "^korvex-host: unrecognized option '--frobnicate'
$try_help\$" -- "${windows[@]}" --frobnicate abc
for args in "abc m32" "-c list" "--info"; do
  expect "$args to a full disk" 1 "" '^korvex-host: write error: No space left on device$' \
    -- bash -c '"$@" > /dev/full' _ "${windows[@]}" $args
  expect "$args to a closed output" 1 "" '^korvex-host: write error: Bad file descriptor$' \
    -- bash -c '"$@" >&-' _ "${windows[@]}" $args
done
expect "a reader that goes away" 0 "$(untagged "$abc" abc)" '^$' -- bash -c '"$@" abc f* | head -1' _ "${windows[@]}"
# Runs that share a pipe, as xargs -P gives them, never cut each other's lines.
mkdir shared
for i in $(seq 1 500); do printf "$i" > "shared/$i"; done
"$native" shared/* > shared.list
cut=$(find shared shared shared -type f | xargs -n 500 -P 2 "${windows[@]}" | grep -cvE $'^[0-9a-f]{64}  shared/[0-9]+\r$')
((cut == 0)) && pass || fail "two runs on one pipe: $cut lines cut"
cut=$(yes shared.list | head -n 4 | xargs -n 1 -P 2 "${windows[@]}" -c | grep -cvE $'^shared/[0-9]+: OK\r$')
((cut == 0)) && pass || fail "two checks on one pipe: $cut verdicts cut"
# -j N keeps N files in work whatever their sizes: each call of this
# stand-in waits for 8 to be in progress at once, and tells how many were.
stand_in meeting.dll STAND_IN_MEET=8 || fail "the meeting stand-in does not build"
rm -f most-at-once
"${windows[@]}" --plugin meeting.dll -j 8 f1 f2 f3 f4 f5 f6 f7 f8 > /dev/null
most=$(tr -d '\r' < most-at-once 2>/dev/null)
[[ $most == 8 ]] && pass || fail "-j 8: at most $most of 8 files in work at once"
expect "a folder as the list" 1 "" '^korvex-host: dir: read error$' -- "${windows[@]}" -c dir
expect "a closed standard input as the list" 1 "" "^korvex-host: 'standard input': read error" \
  -- bash -c '"$@" <&-' _ "${windows[@]}" -c -
expect "a list that does not open gives the reason" 1 "" '^korvex-host: missing.list: No such file or directory$' \
  -- "${windows[@]}" -c missing.list
# Read in text mode, a Ctrl-Z byte would end the list there and pass it.
expect "a Ctrl-Z in a list on standard input ends nothing" 1 "abc: OK
m32: FAILED" '' -- bash -c 'printf "# \x1a\n%s  abc\n%s  m32\n" "$1" "$1" | "${@:2}" -c -' _ "$abc" "${windows[@]}"
expect "options as coreutils reads them" 0 "$(tagged GOST abc "$abc")" '^$' -- "${windows[@]}" --tag abc
expect "a loader error names the file, with no raw insert" 2 "" '^korvex-host: cannot load plug-in bad.dll: [^%]*bad.dll[^%]*$' \
  -- "${windows[@]}" --plugin bad.dll abc
# LoadLibrary would take bare.dll for it, and behind \\?\ a final dot stays in the name.
cp "$build/Korvex_GOST.dll" bare
cp "$build/Korvex_GOST.dll" bare.dll
expect "an unparsed name without an extension is refused with the reason" 2 "" \
  '^korvex-host: cannot load plug-in [\][\][?][\]Z:.*[\]bare: LoadLibrary would add [.]dll to this name, which has no extension$' \
  -- "${windows[@]}" --plugin "\\\\?\\Z:${PWD//\//\\}\\bare" abc

# Standard input, as natively, from a copy in Windows' temporary folder
# that is removed. A row's COMMAND runs in bash, HOST standing for either
# host. The folder is the prefix's, which other tests' copies may pass
# through: only one that stays is left.
wine_temp=$("$wine" winepath -u "$("$wine" cmd /c echo %TEMP% | tr -d '\r')")
copies_stay() {
  local _
  for _ in $(seq 50); do
    ls -A "$wine_temp" | grep -q korvex-host || return 1
    sleep 0.1
  done
}
while IFS=';' read -r name command; do
  bash -c "${command//HOST/\"\$@\"}" _ "$native" > native.out 2> native.err
  native_status=$?
  bash -c "${command//HOST/\"\$@\"}" _ "${windows[@]}" > windows.out 2> windows.err
  windows_status=$?
  if [[ $windows_status != "$native_status" ]] || ! diff <(tr -d '\r' < windows.out) native.out ||
    ! diff <(tr -d '\r' < windows.err) native.err; then
    fail "standard input: $name: status $windows_status, native $native_status"
  elif copies_stay; then
    fail "standard input: $name: the copy is left in $wine_temp"
  else
    pass
  fi
done <<'CASES'
a pipe, no file;printf abc | HOST
a redirected file;HOST - < m32
among files;cat m32 | HOST abc - m32
tagged, through two plug-ins, with threads;cat large | HOST -j 4 -a gost -a gost-2012-256 - abc
empty;HOST < empty
several;printf abc | HOST - abc -
several, with threads;printf abc | HOST -j 4 - abc -
CASES
echo "skip: standard input into a full or unwritable temporary folder under Wine, which takes that folder from the prefix's registry, not from TMPDIR"
echo "skip: an interrupt while standard input is copied, under Wine, where Ctrl-C on the console ends the console's read or reaches only the writer of a pipe, and a signal ends the program without a console event"
# Wine gives a closed standard input a handle whose reads fail as no file's do.
expect "standard input: closed" 1 "$abc  abc" '^korvex-host: -: (Bad file descriptor|Invalid argument)$' \
  -- bash -c '"$@" - abc <&-' _ "${windows[@]}"

# writer_waits FIFO: a writer of "kept" waits on FIFO, its process in $writer.
writer_waits() {
  echo kept > "$1" &
  writer=$!
}
# writer_kept NAME FIFO: the writer still waits, and its data is the reader's.
writer_kept() {
  if kill -0 "$writer" 2>/dev/null; then
    [[ $(cat "$2") == kept ]] && pass || fail "$1: the FIFO's data was taken"
  else
    fail "$1: the FIFO's writer was let go"
  fi
  wait "$writer"
}

# A device or a FIFO is refused unopened, as the plug-in refuses it, and is
# not a missing file: its line fails even with --ignore-missing, as
# /dev/null's does natively. A writer waiting on the FIFO keeps its data.
mkfifo fifo
writer_waits fifo
fifo_name="Z:$(pwd -P | tr / '\\')\\fifo"
for name in NUL CON 'nul.txt' '\\.\pipe\korvex-none' "$fifo_name"; do printf '%s  %s\n' "$abc" "$name"; done > devices.list
expect "devices in a list are not missing" 1 "NUL: FAILED open or read
CON: FAILED open or read
nul.txt: FAILED open or read
\\\\.\\pipe\\korvex-none: FAILED open or read
$fifo_name: FAILED open or read" "^korvex-host: NUL: not a regular file
korvex-host: CON: not a regular file
korvex-host: nul.txt: not a regular file
korvex-host: '.*pipe.korvex-none': not a regular file
korvex-host: 'Z:.*fifo': not a regular file
korvex-host: WARNING: 5 listed files could not be read
korvex-host: devices.list: no file was verified\$" -- "${windows[@]}" -c --ignore-missing devices.list
writer_kept "a FIFO in a list" fifo
# Over MAX_PATH the path takes the wide API, whose attribute query refuses
# the FIFO before the open just the same.
long_folder=$(printf 'd%.0s' $(seq 1 250))
mkdir "$long_folder"
mkfifo "$long_folder/fifo"
writer_waits "$long_folder/fifo"
long_fifo="Z:$(pwd -P | tr / '\\')\\$long_folder\\fifo"
expect "a FIFO over MAX_PATH" 1 "" "^korvex-host: 'Z:.*fifo': not a regular file\$" -- "${windows[@]}" "$long_fifo"
writer_kept "a FIFO over MAX_PATH" "$long_folder/fifo"
# Nor is it missing in a list: the reason is asked through the wide API too.
writer_waits "$long_folder/fifo"
printf '%s  %s\n' "$abc" "$long_fifo" > long-fifo.list
expect "a FIFO over MAX_PATH in a list" 1 "$long_fifo: FAILED open or read" "^korvex-host: 'Z:.*fifo': not a regular file
korvex-host: WARNING: 1 listed file could not be read
korvex-host: long-fifo.list: no file was verified\$" -- "${windows[@]}" -c --ignore-missing long-fifo.list
writer_kept "a FIFO over MAX_PATH in a list" "$long_folder/fifo"

# A file as a folder on the way is not missing, even with --ignore-missing:
# "Not a directory" as natively, though the C runtime says ENOENT. Natively
# a backslash is part of a name, so that row is Windows' own.
printf '%s  %s\n' "$abc" abc "$abc" abc/x "$abc" abc/ "$abc" missing > through-file.list
"$native" -c --ignore-missing through-file.list > through.out 2> through.err
expect "a file on the way, as natively" 1 "$(cat through.out)" "^$(cat through.err)\$" \
  -- "${windows[@]}" -c --ignore-missing through-file.list
# Over MAX_PATH the same, through the wide API; a file in a missing folder
# there is missing, as it is short.
long_file_folder=$long_folder/$(printf 'e%.0s' $(seq 1 150))
mkdir "$long_file_folder"
printf abc > "$long_file_folder/abc"
for name in abc abc/x abc/ missing/x; do printf '%s  %s\n' "$abc" "$long_file_folder/$name"; done > long-through-file.list
"$native" -c --ignore-missing long-through-file.list > long-through.out 2> long-through.err
expect "a file on the way over MAX_PATH, as natively" 1 "$(cat long-through.out)" "^$(cat long-through.err)\$" \
  -- "${windows[@]}" -c --ignore-missing long-through-file.list
expect "a folder over MAX_PATH" 1 "" "^korvex-host: $long_file_folder: Is a directory\$" \
  -- "${windows[@]}" "$long_file_folder"
# A //?/ spelling over MAX_PATH, which Windows makes \\?\, is not prefixed
# once more.
forward_long="//?/Z:$(pwd -P)/$long_file_folder/abc"
printf '%s  %s\n' "$abc" "$forward_long" > forward.list
expect "a //?/ spelling over MAX_PATH" 0 "$forward_long: OK" '^$' -- "${windows[@]}" -c forward.list
printf '%s  %s\n' "$abc" abc "$abc" 'abc\x' > backslash.list
expect "a file on the way, before a backslash" 1 'abc: OK
abc\x: FAILED open or read' "^korvex-host: 'abc.x': Not a directory
korvex-host: WARNING: 1 listed file could not be read\$" -- "${windows[@]}" -c --ignore-missing backslash.list
expect "a list on the way through a file" 1 "" '^korvex-host: abc/x: Not a directory$' -- "${windows[@]}" -c abc/x

# Plug-ins by name, as natively: whole lines, the files as Windows names them.
expect "the list" 0 "$(family_list "$(windows_path "$(dirname "$exe")")" .dll '\')" '^$' -- "${windows[@]}" --list
several=(-a gost-2012-512 -a gost-cryptopro -a GOST)
expect "several plug-ins" 1 "$("$native" "${several[@]}" abc missing m32 2>/dev/null)" \
  '^korvex-host: missing: No such file or directory$' -- "${windows[@]}" -j 4 "${several[@]}" abc missing m32
{
  "$native" "${several[@]}" abc m32
  "$native" -a gost-2012-256 --untagged m32
  "$native" abc | sed 's/^./0/'
  tagged SHA256 abc "$abc"
} > tags.list
"$native" -c -w -a gost-2012-256 tags.list > tags.out 2> tags.err
expect "a list that mixes algorithms" 1 "$(cat tags.out)" "^$(sed 's/[][().*]/\\&/g' tags.err)\$" \
  -- "${windows[@]}" -c -w -a gost-2012-256 tags.list

# A program whose path the ANSI code page cannot write (Cyrillic in 1252):
# the ANSI call would give '?' for it, a folder that is never found. The host
# says why it has no folder; a plug-in by path still works.
cyrillic=$work/Папка
mkdir "$cyrillic"
cp "$exe" "$build"/Korvex_*.dll "$cyrillic/"
cp "$build/Korvex_GOST.dll" plain.dll
no_folder="^korvex-host: cannot find the plug-in folder: the program's path has characters that the code page [0-9]+ lacks; name a plug-in with --plugin\$"
expect "a path that the code page cannot write: the list" 2 "" "$no_folder" -- "$wine" "$cyrillic/korvex-host.exe" --list
expect "a path that the code page cannot write: hashing" 2 "" "$no_folder" -- "$wine" "$cyrillic/korvex-host.exe" abc
expect "a path that the code page cannot write: a plug-in by path" 0 "$(untagged "$abc" abc)" '^$' \
  -- "$wine" "$cyrillic/korvex-host.exe" --plugin plain.dll abc

# Names that the ANSI code page (1252 here) cannot write exactly are read
# in UTF-16 and refused, each named as given, never bent by the code page's
# best fit into another file's name (\u0120 and the full-width G into G,
# which exists) or given as '?'. One that it writes, as \u00e9, still hashes.
# The host reads a list itself, whatever its name; a plug-in so named is not
# loaded, and an algorithm so named is none of the plug-ins'.
printf abc > G.txt
printf abc > é.txt
cannot_write="the ANSI code page cannot write this name, in which plug-ins take it"
expect "names that the code page cannot write" 1 "$abc  G.txt" "^korvex-host: Ġ.txt: $cannot_write
korvex-host: Ｇ.txt: $cannot_write
korvex-host: ж.txt: $cannot_write\$" -- "${windows[@]}" Ġ.txt Ｇ.txt ж.txt G.txt
expect "a name that the code page writes" 0 "$abc" '^$' -- bash -c '"$@" é.txt | cut -c1-64' _ "${windows[@]}"
printf '%s  G.txt\n' "$abc" > ж.list
expect "a list that the code page cannot name" 0 "G.txt: OK" '^$' -- "${windows[@]}" -c ж.list
cp "$build/Korvex_GOST.dll" Korvex_ж.dll
expect "a plug-in that the code page cannot name" 2 "" "^korvex-host: cannot load plug-in Korvex_ж.dll: $cannot_write\$" \
  -- "${windows[@]}" --plugin Korvex_ж.dll G.txt
expect "an algorithm that the code page cannot name" 2 "" "^korvex-host: invalid argument 'ĠOST' for '--algorithm'" \
  -- "${windows[@]}" -a ĠOST G.txt

# The release's layout, from the install.
"$cmake" --install "$build" --prefix "$work/release" > install.log 2>&1 || { fail "install"; cat install.log; }
installed=("$wine" "$work/release/korvex-host/korvex-host.exe")
dlls=$(cd "$work/release" && ls ./*.dll | wc -l)
[[ $dlls == $(family | wc -l) && -f release/korvex-host/korvex-host.exe ]] && pass || fail "the install holds $dlls DLLs"
expect "installed: the DLLs above, by name" 0 "$(family_list "$(windows_path "$work/release")" .dll '\')" '^$' \
  -- "${installed[@]}" --list
"${installed[@]}" --list | tr -d '\r' | grep -qv '\\release\\Korvex_[A-Za-z0-9_]*\.dll$' && fail "installed: plug-ins from elsewhere" || pass
expect "installed: the default plug-in" 0 "$(untagged "$abc" abc)" '^$' -- "${installed[@]}" abc
head -n 6 tags.list > several.list
expect "installed: a list of several algorithms" 0 "$(yes 'abc: OK' | head -n 3)
$(yes 'm32: OK' | head -n 3)" '^$' -- "${installed[@]}" -c several.list

cat native.out
finish
