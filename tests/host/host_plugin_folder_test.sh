#!/usr/bin/env bash
# korvex-host and what its plug-in folder holds: a row a folder, made of the
# family's plug-ins and one stand-in (StandInPlugin.cpp, built for the row),
# and what a run must do with it. Names that two plug-ins give, members that
# are missing or broken, files that must not be loaded, answers that are no
# digest and names that no line can carry; and --plugin's file.
# Usage: host_plugin_folder_test.sh KORVEX_HOST [RUNNER] -- COMPILER [FLAG]...
# The family's plug-ins are those beside KORVEX_HOST; with RUNNER, the
# Windows build's Wine, KORVEX_HOST is korvex-host.exe, and the stand-ins are
# DLLs that COMPILER builds; exits 77 (skipped) where RUNNER cannot run.
set -u
source "$(dirname "$(realpath "$0")")/../support/cli_expect.sh"
host=$(realpath "$1")
built=$(dirname "$host")
runner=()
ext=.so
if [[ $2 != -- ]]; then
  skip_without_runner "$2"
  runner=("$2")
  ext=.dll
  shift
fi
shift 2
stand_in_compiler=("$@")
in_work_folder

# The row's folder, where the host and its plug-ins are copied: a copy, since
# the host finds its folder from its own path. The folder above holds none.
dir=$work/rows/row
# Without plug-ins beside it, the host looks where an install puts them: the
# folder above on Windows, and on other systems a folder that is not there.
if ((${#runner[@]})); then
  shown="Z:${dir//\//\\}\\"
  alone_abc="no usable plug-in GOST: no Korvex_GOST$ext in .*"
  alone_list="no usable plug-in in .*"
  device=NUL
else
  shown=$dir/
  alone_abc="cannot read the plug-in folder .*: No such file or directory; name a plug-in with --plugin"
  alone_list=$alone_abc
  device=/dev/null
fi

printf abc > abc
abc=$(known GOST abc) abc256=$(known GOST-2012-256 abc) abc512=$(known GOST-2012-512 abc)
{ tagged GOST abc "$abc"; tagged GOST-2012-256 abc "$abc256"; tagged GOST-2012-512 abc "$abc512"; } > sums
untagged "$abc" abc > untagged.list
tagged GOST-2012-256 abc "$abc256" > tagged256.list
tagged UPPER abc ABCD > upper.list
tagged SHORT abc "$abc" > short.list
tagged MINE abc "$abc" > mine.list
cat sums mine.list > mixed.list
stand_in_digest=0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef
longest_digest=$(printf "$stand_in_digest%.0s" {1..64})
untagged "$stand_in_digest" abc > plug.list
members=$(family_list @ "$ext" | joined)
without() { family_list @ "$ext" | grep -v "/$1$ext\$" | joined; }

# row WHAT FILES NAME LENGTH ANSWER LOADED ARGS STATUS STDOUT STDERR: the family
# (none when FILES is "FILE alone"; less MEMBER for "FILE without MEMBER"; with
# MEMBER no library for "FILE broken MEMBER") and the stand-in FILE (none for
# "-"; without its extension for "FILE bare") with Init's NAME and LENGTH;
# GetHash writes ANSWER ("-": a digest of that length; "none": no GetHash;
# "unterminated": a digest, and Init's NAME without its zero byte); "absent"
# removes FILE instead, and "fifo" makes it a FIFO. LOADED: whether the
# stand-in must be loaded ("-": either).
# The run's STDOUT (with \n) and STDERR pattern show the folder as "@/".
row() {
  local what=$1 files=$2 name=$3 length=$4 answer=$5 loaded=$6 args=$7 status=$8 want_out=$9 want_err=${10}
  local file mode member
  read -r file mode member <<<"$files"
  rm -rf rows loaded-*
  mkdir -p "$dir"
  cp "$host" "$dir/"
  if [[ $mode != alone ]]; then
    while IFS='|' read -r each _; do cp "$built/$each$ext" "$dir/"; done < <(family)
  fi
  case $mode in
    without) rm "$dir/$member$ext" ;;
    broken) printf 'no library' > "$dir/$member$ext" ;;
  esac
  if [[ $answer == absent ]]; then
    rm -f "$dir/$file$ext"
  elif [[ $answer == fifo ]]; then
    mkfifo "$dir/$file$ext"
  elif [[ $file != - ]]; then
    local definitions=("STAND_IN_NAME=\"$name\"" "STAND_IN_LENGTH=$length")
    case $answer in
      -) ;;
      none) definitions+=(STAND_IN_WITHOUT_GETHASH) ;;
      unterminated) definitions+=(STAND_IN_UNTERMINATED) ;;
      *) definitions+=("STAND_IN_ANSWER=\"$answer\"") ;;
    esac
    stand_in "$dir/$file$ext" "${definitions[@]}" || { fail "$what: the stand-in does not build"; return; }
    # Built under its extension, since MinGW would add ".exe" to a name without one.
    [[ $mode == bare ]] && mv "$dir/$file$ext" "$dir/$file"
  fi
  local argv out err got
  read -ra argv <<<"$args"
  # A host that opens a FIFO waits for a writer: cut off, it fails the row.
  out=$(timeout 60 "${runner[@]}" "$dir/$(basename "$host")" "${argv[@]}" 2> .err)
  got=$?
  err=$(< .err)
  out=${out//$'\r'/} err=${err//$'\r'/}
  out=${out//"$shown"/@/} err=${err//"$shown"/@/}
  want_out=$(printf '%b' "$want_out") want_err=$(printf '%b' "$want_err")
  local marked=no
  [[ -e "loaded-$name" ]] && marked=yes
  if [[ $got != "$status" || $out != "$want_out" || ! $err =~ $want_err || ($loaded != - && $loaded != "$marked") ]]; then
    fail "$what"
    echo "  status $got (want $status), loaded: $marked (want $loaded)"
    echo "  stdout: $(printf %q "$out")"
    echo "  want:   $(printf %q "$want_out")"
    echo "  stderr: $(printf %q "$err") (want /$want_err/)"
  else
    pass
  fi
}

# Windows finds a file in any case, and its host reads the folder in UTF-16:
# a name that the ANSI code page cannot write is left out with that reason,
# never taken for the name that the code page's best fit gives.
if ((${#runner[@]})); then
  cannot_write="the ANSI code page cannot write this name, in which plug-ins take it"
  while IFS='|' read -r what files name length answer loaded args status want_out want_err; do
    row "$what" "$files" "$name" "$length" "$answer" "$loaded" "$args" "$status" "$want_out" "$want_err"
  done <<ROWS
a plug-in file named in another case|korvex_mine|MINE|64|-|yes|-a mine abc|0|MINE (abc) = $stand_in_digest|^\$
a member's file named in another case is that member|korvex_gost without Korvex_GOST|GOST|64|-|yes|abc|0|$stand_in_digest  abc|^\$
a name that the best fit makes a member's is no second member|Korvex_ĠOST|GOST-G|64|-|no|--list|0|$members|^korvex-host: cannot load plug-in @/Korvex_ĠOST$ext: $cannot_write\$
a name that the code page lacks is left out for that reason|Korvex_ж|ZHE|64|-|no|--list|0|$members|^korvex-host: cannot load plug-in @/Korvex_ж$ext: $cannot_write\$
ROWS
fi

fam=rows/row
uncarriable='gives a name that no checksum line can carry'
unterminated='wrote no zero byte in the 256 bytes given for its name'
while IFS='|' read -r what files name length answer loaded args status want_out want_err; do
  row "$what" "$files" "$name" "$length" "$answer" "$loaded" "$args" "$status" "$want_out" "$want_err"
done <<ROWS
the family alone|-|||-|-|-a gost -a gost-2012-256 -a gost-2012-512 abc|0|$(joined < sums)|^\$
a backup that gives GOST: no run uses it, nor GOST|Korvex_GOST-old|GOST|64|-|yes|abc|2||^korvex-host: plug-ins @/Korvex_GOST-old$ext and @/Korvex_GOST$ext both give the name GOST: neither is used\$
a backup of another length: a check fails at once|Korvex_GOST-old|GOST|32|-|yes|--status -c sums|2||^korvex-host: plug-ins @/Korvex_GOST-old$ext and @/Korvex_GOST$ext both give the name GOST: neither is used\$
a backup that gives GOST, with no Korvex_GOST: no run uses it|Korvex_GOST-old without Korvex_GOST|GOST|64|-|yes|abc|2||^korvex-host: plug-in @/Korvex_GOST-old$ext gives the name GOST of the family's Korvex_GOST$ext, which is not usable here: no Korvex_GOST$ext in @/\$
a backup that gives GOST, with no Korvex_GOST: a run of another name goes on|Korvex_GOST-old without Korvex_GOST|GOST|64|-|-|-a gost-2012-256 abc|0|$(tagged GOST-2012-256 abc "$abc256")|^\$
a backup that gives GOST, with a Korvex_GOST that does not load: a check fails at once|Korvex_GOST-old broken Korvex_GOST|gost|64|-|yes|-c sums|2||^korvex-host: plug-in @/Korvex_GOST-old$ext gives the name gost of the family's Korvex_GOST$ext, which is not usable here: cannot load plug-in @/Korvex_GOST$ext: 
a name in another case clashes|Korvex_Mine|gost-2012-256|64|-|yes|-a GOST-2012-256 abc|2||^korvex-host: plug-ins @/Korvex_GOST2012_256$ext and @/Korvex_Mine$ext both give the name gost-2012-256: neither is used\$
the list shows both, and says that they clash|Korvex_GOST-old|GOST|64|-|yes|--list|2|$(list_line GOST 64 "@/Korvex_GOST-old$ext")\n$members|^korvex-host: plug-ins @/Korvex_GOST-old$ext and @/Korvex_GOST$ext both give the name GOST: neither is used\$
the list of a name that does not clash still lists, and says that others do|Korvex_GOST-old|GOST|64|-|yes|--list -a gost-2012-256|2|$(list_line GOST 64 "@/Korvex_GOST-old$ext")\n$members|^korvex-host: plug-ins @/Korvex_GOST-old$ext and @/Korvex_GOST$ext both give the name GOST: neither is used\$
a missing member fails its lines|Korvex_GOST2012_512|||absent|-|-c sums|1|abc: OK\nabc: OK\nabc: FAILED|^korvex-host: abc: no usable plug-in GOST-2012-512: no Korvex_GOST2012_512$ext in @/\nkorvex-host: WARNING: 1 listed file could not be checked by its plug-in\$
a missing member fails its lines under --status|Korvex_GOST2012_512|||absent|-|-c --status sums|1||^korvex-host: abc: no usable plug-in GOST-2012-512: no Korvex_GOST2012_512$ext in @/\$
a member without GetHash fails its lines|Korvex_GOST2012_512|GOST-2012-512|128|none|yes|-c sums|1|abc: OK\nabc: OK\nabc: FAILED|^korvex-host: abc: no usable plug-in GOST-2012-512: cannot load plug-in @/Korvex_GOST2012_512$ext: missing export GetHash\n
a missing member, asked for|Korvex_GOST2012_512|||absent|-|-a gost-2012-512 abc|2||^korvex-host: no usable plug-in GOST-2012-512: no Korvex_GOST2012_512$ext in @/\$
a library not named as a plug-in is never loaded|A|GOST-2012-256|64|-|no|--list|0|$members|^\$
nor is it in a check|A|GOST-2012-256|64|-|no|-c sums|0|abc: OK\nabc: OK\nabc: OK|^\$
a file named only as the prefix is never loaded|Korvex_|GOST-2012-256|64|-|no|--list|0|$members|^\$
a member that a run does not need is not loaded|Korvex_GOST|GOST|64|-|no|-a gost-2012-256 abc|0|$(tagged GOST-2012-256 abc "$abc256")|^\$
a plug-in of the user's own that is left out: a check of its lines says why|Korvex_Mine|MINE|64|none|yes|-c mine.list|1||^korvex-host: cannot load plug-in @/Korvex_Mine$ext: missing export GetHash\nkorvex-host: mine.list: no properly formatted checksum lines found\$
a plug-in of the user's own that is left out: a check under --status says nothing of it|Korvex_Mine|MINE|64|none|yes|--status -c mixed.list|0||^\$
a plug-in of the user's own is|Korvex_Mine|MINE|64|-|yes|-a mine abc|0|$(tagged MINE abc "$stand_in_digest")|^\$
a member's file that gives another's name is left out|Korvex_GOST2012_256|GOST-2012-512|128|-|yes|--list|0|$(without Korvex_GOST2012_256)|^korvex-host: plug-in @/Korvex_GOST2012_256$ext gives GOST-2012-512 128, where the family's Korvex_GOST2012_256 gives GOST-2012-256 64\$
a member's file that gives its name in another case is left out|Korvex_GOST2012_256|gost-2012-256|64|-|yes|--list|0|$(without Korvex_GOST2012_256)|^korvex-host: plug-in @/Korvex_GOST2012_256$ext gives gost-2012-256 64, where the family's Korvex_GOST2012_256 gives GOST-2012-256 64\$
a member's file that gives its name with another length is left out|Korvex_GOST2012_256|GOST-2012-256|128|-|yes|--list|0|$(without Korvex_GOST2012_256)|^korvex-host: plug-in @/Korvex_GOST2012_256$ext gives GOST-2012-256 128, where the family's Korvex_GOST2012_256 gives GOST-2012-256 64\$
and is not loaded for the name that it gives|Korvex_GOST2012_256|GOST-2012-512|128|-|no|-a gost-2012-512 abc|0|$(tagged GOST-2012-512 abc "$abc512")|^\$
no GOST: a check of other lines passes|Korvex_GOST|||absent|-|-c tagged256.list|0|abc: OK|^\$
no GOST: --info of a check says so|Korvex_GOST|||absent|-|--info -c tagged256.list|2|abc: OK|^korvex-host: no usable plug-in GOST: no Korvex_GOST$ext in @/\$
no GOST: an untagged line fails|Korvex_GOST|||absent|-|-c untagged.list|1|abc: FAILED|^korvex-host: abc: no usable plug-in GOST: no Korvex_GOST$ext in @/\n
a GOST without GetHash gives the reason|Korvex_GOST|GOST|64|none|yes|abc|2||^korvex-host: no usable plug-in GOST: cannot load plug-in @/Korvex_GOST$ext: missing export GetHash\$
the host alone says where it looked|- alone|||-|-|abc|2||^korvex-host: $alone_abc\$
the host alone: its list fails|- alone|||-|-|--list|2||^korvex-host: $alone_list\$
the host alone: a check with --plugin still has its untagged lines|Plug alone|PLUG|64|-|yes|--plugin $fam/Plug$ext -c plug.list|0|abc: OK|^\$
the host alone: the list with --plugin fails|Plug alone|PLUG|64|-|-|--plugin $fam/Plug$ext --list|2||^korvex-host: $alone_list\$
a folder of no usable plug-in: its list fails|Korvex_GOST alone|GOST|64|none|yes|--list|2||^korvex-host: cannot load plug-in @/Korvex_GOST$ext: missing export GetHash\nkorvex-host: no usable plug-in in @/ [(]files named Korvex_[*]$ext[)]\$
an answer shorter than it said|Korvex_Short|SHORT|64|abc|yes|-a short abc|1||^korvex-host: abc: plug-in @/Korvex_Short$ext gave 3 characters, where its digest has 64\$
an answer shorter than it said, in a check|Korvex_Short|SHORT|64|abc|yes|-c short.list|1|abc: FAILED|^korvex-host: abc: plug-in @/Korvex_Short$ext gave 3 characters, where its digest has 64\nkorvex-host: WARNING: 1 listed file could not be checked by its plug-in\$
an answer past MaxLen|Korvex_Long|LONG|4|0123456789abcdef0123456789abcdef|yes|-a long abc|1||^korvex-host: abc: plug-in @/Korvex_Long$ext wrote past the 5 bytes given for its digest\$
an answer that is not hex|Korvex_Zed|ZED|4|zzzz|yes|-a zed abc|1||^korvex-host: abc: plug-in @/Korvex_Zed$ext gave a digest that is not hex\$
an answer in upper case|Korvex_Upper|UPPER|4|ABCD|yes|-a upper abc|0|UPPER (abc) = abcd|^\$
an answer in upper case checks|Korvex_Upper|UPPER|4|ABCD|yes|-c upper.list|0|abc: OK|^\$
the largest digest length, 4096, is taken|Korvex_Any|ANY|4096|-|yes|--plugin $fam/Korvex_Any$ext abc|0|$(untagged "$longest_digest" abc)|^\$
a plug-in named without an extension is that file|Plug bare|PLUG|64|-|yes|--plugin $fam/Plug abc|0|$(untagged "$stand_in_digest" abc)|^\$
and never the one with the extension|Plug|PLUG|64|-|no|--plugin $fam/Plug abc|2||^korvex-host: cannot load plug-in $fam/Plug: 
a FIFO by its path is refused unopened|Korvex_Any|ANY|64|fifo|-|--plugin $fam/Korvex_Any$ext abc|2||^korvex-host: cannot load plug-in $fam/Korvex_Any$ext: not a regular file\$
a folder by its path is refused|-|||-|-|--plugin $fam abc|2||^korvex-host: cannot load plug-in $fam: Is a directory\$
a device by its path is refused unopened|-|||-|-|--plugin $device abc|2||^korvex-host: cannot load plug-in $device: not a regular file\$
a digest length of 0|Korvex_Any|ANY|0|-|yes|--plugin $fam/Korvex_Any$ext abc|2||^korvex-host: plug-in $fam/Korvex_Any$ext reports an unusable digest length 0\$
a digest length of -1|Korvex_Any|ANY|-1|-|yes|--plugin $fam/Korvex_Any$ext abc|2||^korvex-host: plug-in $fam/Korvex_Any$ext reports an unusable digest length -1\$
a digest length of 4097|Korvex_Any|ANY|4097|-|yes|--plugin $fam/Korvex_Any$ext abc|2||^korvex-host: plug-in $fam/Korvex_Any$ext reports an unusable digest length 4097\$
an empty name|Korvex_Odd||64|-|-|--list|0|$members|^korvex-host: plug-in @/Korvex_Odd$ext $uncarriable: ''\$
a name with a blank|Korvex_Odd|A B|64|-|yes|--list|0|$members|^korvex-host: plug-in @/Korvex_Odd$ext $uncarriable: 'A B'\$
a name with a parenthesis|Korvex_Odd|A(B|64|-|yes|--list|0|$members|^korvex-host: plug-in @/Korvex_Odd$ext $uncarriable: 'A[(]B'\$
a name with a line end|Korvex_Odd|A\nB|64|-|-|--list|0|$members|^korvex-host: plug-in @/Korvex_Odd$ext $uncarriable: 'A'.*'B'\$
a name that starts a comment|Korvex_Odd|#A|64|-|yes|--list|0|$members|^korvex-host: plug-in @/Korvex_Odd$ext $uncarriable: '#A'\$
a name that starts with a backslash|Korvex_Odd|\134A|64|-|-|--list|0|$members|^korvex-host: plug-in @/Korvex_Odd$ext $uncarriable: '[\]A'\$
a name with a DEL|Korvex_Odd|A\177B|64|-|-|--list|0|$members|^korvex-host: plug-in @/Korvex_Odd$ext $uncarriable: 'A'.*'B'\$
an Init that writes no name|Korvex_Odd||64|unterminated|-|--list|0|$members|^korvex-host: plug-in @/Korvex_Odd$ext $unterminated\$
nor is it taken by its path|Korvex_Odd||64|unterminated|-|--plugin $fam/Korvex_Odd$ext abc|2||^korvex-host: plug-in $fam/Korvex_Odd$ext $unterminated\$
a name without its zero byte|Korvex_Odd|MINE|64|unterminated|yes|--list|0|$members|^korvex-host: plug-in @/Korvex_Odd$ext $unterminated\$
a name with no such fault is listed|Korvex_Odd|A-B|64|-|yes|--list|0|$members\\n$(list_line A-B 64 "@/Korvex_Odd$ext")|^\$
ROWS

finish
