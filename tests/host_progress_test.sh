#!/usr/bin/env bash
# korvex-host --progress: one line on standard error when it is a terminal (a
# pseudo-terminal from script), updated and cleared at the end, that never
# mixes with what else reaches the screen; anywhere else, and without the
# option, not a byte of the output changes.
# Usage: host_progress_test.sh KORVEX_HOST [RUNNER...], RUNNER being the
# Windows build's Wine; exits 77 (skipped) without script, or without a
# runner that runs.
set -u
source "$(dirname "$(realpath "$0")")/cli_expect.sh"
host=(${2+"${@:2}"} "$(realpath "$1")")
skip_without script bsdutils
(($# < 2)) || skip_without_runner "$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf abc > abc
printf 'This is message, length=32 bytes' > m32
head -c 100000 /dev/zero > zeros
"${host[@]}" abc m32 > list

# in_terminal OUTPUT ARGS...: runs the host with ARGS in a pseudo-terminal,
# which gets what it writes to standard error, and standard output too unless
# OUTPUT names a file for it; what reached the terminal goes to typescript.
in_terminal() {
  local output=$1 command
  shift
  command=$(printf '%q ' "${host[@]}" "$@")
  [[ -n $output ]] && command+=" > $(printf %q "$output")"
  script -qec "$command" /dev/null < /dev/null > typescript
}
# The terminal's bytes as text: Wine's console draws a blank as a cursor
# move, and wraps each character in escapes that hide the cursor.
as_text() { sed -e 's/\x1b\[1C/ /g' -e 's/\x1b\[[?0-9;]*[A-Za-z]//g' typescript; }
# What the screen shows at the end, without the blank lines below the last
# text: each carriage return goes back to the start of the line, and what
# follows writes over it.
screen() {
  as_text | awk '{
    n = split($0, parts, "\r"); shown = ""
    for (i = 1; i <= n; i++) shown = parts[i] substr(shown, length(parts[i]) + 1)
    sub(/ +$/, "", shown); lines[NR] = shown; if (shown != "") last = NR
  } END { for (i = 1; i <= last; i++) print lines[i] }'
}

# Where standard error is no terminal, the option changes nothing.
"${host[@]}" abc missing m32 > plain.out 2> plain.err
"${host[@]}" --progress abc missing m32 > progress.out 2> progress.err
cmp -s plain.out progress.out && cmp -s plain.err progress.err && pass || fail "--progress without a terminal changed the output"

# The first finished file shows the line at once; later ones keep to its pace.
while IFS='|' read -r name want args; do
  read -ra argv <<<"$args"
  "${host[@]}" "${argv[@]}" > plain.out 2>/dev/null
  in_terminal progress.out --progress "${argv[@]}"
  if ! as_text | tr '\r' '\n' | grep -qE "^$want, [0-9.]+ [kMGTP]?B/s"; then
    fail "$name: no progress line \"$want\" on the terminal"; as_text | cat -A | head -5
  elif [[ -n $(screen | tr -d '\n') ]]; then
    fail "$name: the progress line is not cleared at the end"; screen | cat -A | head -5
  elif ! cmp -s plain.out progress.out; then
    fail "$name: standard output changed"
  else
    pass
  fi
done <<'CASES'
files|1/3 files, 3 B|abc m32 zeros
each file once, through two plug-ins|1/2 files, 3 B|-a gost -a gost-2012-512 abc m32
a check list, known as it is read|1/1 files, 3 B|-j 1 -c list
a check with threads|[0-9]+/[0-9]+ files, [0-9]+ B|-j 4 -c list
CASES

# Shared with standard output and the messages, the screen ends as it would
# without the line.
for args in "abc missing m32 zeros" "-c list" "-j 4 -a gost -a gost-2012-256 abc missing m32"; do
  read -ra argv <<<"$args"
  in_terminal "" "${argv[@]}"
  screen > plain.screen
  in_terminal "" --progress "${argv[@]}"
  screen > progress.screen
  if [[ -s plain.screen ]] && cmp -s plain.screen progress.screen; then pass; else
    fail "$args: the screen differs with the progress line"; diff plain.screen progress.screen | head -8
  fi
done

in_terminal plain.out abc m32
[[ -s typescript ]] && fail "without --progress, something reached the terminal: $(cat -A typescript)" || pass

finish
