#!/usr/bin/env bash
# korvex-host --progress: one line on standard error when it is a terminal (a
# pseudo-terminal from script), updated, cut to the terminal's width, and
# cleared at the end and on an interrupt, that never mixes with what else
# reaches the screen, a pipe's reader's included; anywhere else, and without
# the option, not a byte of the output changes.
# Usage: host_progress_test.sh KORVEX_HOST [RUNNER...], RUNNER being the
# Windows build's Wine; exits 77 (skipped) without script, or without a
# runner that runs.
set -u
source "$(dirname "$(realpath "$0")")/../support/cli_expect.sh"
host=(${2+"${@:2}"} "$(realpath "$1")")
skip_without script bsdutils
(($# < 2)) || skip_without_runner "$2"
under_wine=$((${#host[@]} > 1))
in_work_folder 'kill $(jobs -p) 2>/dev/null'
printf abc > abc
printf 'This is message, length=32 bytes' > m32
head -c 100000 /dev/zero > zeros
"${host[@]}" abc m32 > list

# in_terminal OUTPUT ARGS...: runs the host with ARGS in a pseudo-terminal
# of $columns columns (80 unless set), which gets what it writes to standard
# error, and standard output too unless OUTPUT sends it elsewhere ("> FILE",
# "| COMMAND"); what reached the terminal goes to typescript.
in_terminal() {
  local output=$1
  shift
  script -qec "stty cols ${columns:-80}; $(printf '%q ' "${host[@]}" "$@") $output" /dev/null < /dev/null > typescript
}
# The terminal's bytes as text: Wine's console draws a blank as a cursor
# move, a blanked line as an erase from its start, and wraps each character
# in escapes that hide the cursor.
as_text() {
  sed -e 's/\x1b\[1C/ /g' -e "s/\r\x1b\[K/\r$(printf '%*s' 200 '')\r/g" -e 's/\x1b\[[?0-9;]*[A-Za-z]//g' typescript
}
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

# Each redraw as the terminal shows it, a line each: what it writes over
# what the one before left.
redraws() {
  as_text | awk -v RS='\r' '{ shown = $0 substr(shown, length($0) + 1); line = shown; sub(/ +$/, "", line); print line }'
}

# The first finished file shows the line at once; later ones keep to its
# pace, each leaving no tail of a longer one before it. On a narrow
# terminal it is cut short of the last column, since a line that wraps
# leaves a row at each redraw: a line of no bytes, whose text is always of
# one width, is as wide as the terminal. Standard input, from the file
# INPUT, counts its bytes as it is read.
printf '%s  missing\n' "$(cat list | head -c 64)" > missing.list
while IFS='|' read -r name columns want args input; do
  read -ra argv <<<"$args"
  "${host[@]}" "${argv[@]}" < "${input:-/dev/null}" > plain.out 2>/dev/null
  in_terminal "< ${input:-/dev/null} > progress.out" --progress "${argv[@]}"
  if ! as_text | tr '\r' '\n' | grep -qE "^$want"; then
    fail "$name: no progress line \"$want\" on the terminal"; as_text | cat -A | head -5
  elif redraws | grep -vxE "($want.*)?" | grep -q .; then
    fail "$name: a redraw shows more than the line"; redraws | cat -A | head -5
  elif as_text | tr '\r' '\n' | grep -qE "^.{$columns}"; then
    fail "$name: the line is not cut to $columns columns"; as_text | cat -A | head -5
  elif [[ -n $(screen | tr -d '\n') ]]; then
    fail "$name: the progress line is not cleared at the end"; screen | cat -A | head -5
  elif ! cmp -s plain.out progress.out; then
    fail "$name: standard output changed"
  else
    pass
  fi
done <<'CASES'
files|80|[0-9]/3 files, [0-9.]+ [kM]?B, [0-9.]+ [kMGTP]?B/s|abc m32 zeros
each file once, through two plug-ins|80|[0-9]/2 files, [0-9]+ B, [0-9.]+ [kMGTP]?B/s|-a gost -a gost-2012-512 abc m32
a check list, known as it is read|80|1/1 files, 3 B, [0-9.]+ [kMGTP]?B/s|-j 1 -c list
a check with threads|80|[0-9]+/[0-9]+ files, [0-9]+ B, [0-9.]+ [kMGTP]?B/s|-j 4 -c list
a terminal of 20 columns|20|[0-9]/3 files, [0-9.]+ [kM]?B|abc m32 zeros
a line exactly as wide as the terminal|21|1/1 files, 0 B, 0 B/|-c --status --ignore-missing missing.list
standard input|80|[01]/1 files, [0-9.]+ kB, [0-9.]+ [kMGTP]?B/s|-|zeros
CASES
unset columns
# Before standard input is done, its bytes read so far show: here while its
# writer waits.
mkfifo slow.fifo
{ head -c 50000 zeros; sleep 1; head -c 50000 zeros; } > slow.fifo &
in_terminal "< slow.fifo > progress.out" --progress -
as_text | tr '\r' '\n' | grep -qE '^0/1 files, [0-9.]+ kB' && pass ||
  { fail "standard input's bytes do not show as it is read"; as_text | cat -A | head -5; }

# Shared with standard output and the messages, or with the reader of a pipe
# (READER|ARGS) that prints there and goes away, the screen ends as it would
# without the line.
many=$(printf 'zeros %.0s' $(seq 300))
while IFS='|' read -r reader args; do
  read -ra argv <<<"$args"
  # Wine's console draws on the terminal after the program's writes have
  # returned, so a reader outside Wine may print before what came first.
  if ((under_wine)) && [[ -n $reader ]]; then
    echo "skip: ${args:0:20}... | $reader: under Wine, the console and the reader are not in order"
    continue
  fi
  in_terminal "${reader:+| $reader}" "${argv[@]}"
  screen > plain.screen
  in_terminal "${reader:+| $reader}" --progress "${argv[@]}"
  screen > progress.screen
  if [[ -s plain.screen ]] && cmp -s plain.screen progress.screen; then pass; else
    fail "${args:0:40} ${reader:+| $reader}: the screen differs with the progress line"; diff plain.screen progress.screen | head -8
  fi
done <<CASES
|abc missing m32 zeros
|-c list
|-j 4 -a gost -a gost-2012-256 abc missing m32
head -1|$many
head -1|-j 4 $many
CASES

# An interrupt while a file is hashed blanks the line, and the program ends
# as the signal ends it: the screen and the status are those of a run
# without the line (the shell may report the signal). The sparse file takes
# far longer to hash than the test waits; the signals are set to their
# defaults, which a background job's shell may have set to be ignored.
# Under Wine a signal ends the program without a console event: there the
# interrupt is Ctrl-C typed on the terminal, which the console echoes on the
# line, and Windows has no SIGTERM.
truncate -s 64G sparse
# interrupted SIGNAL ARGS...: the host with ARGS in a pseudo-terminal,
# interrupted once it hashes the sparse file (and, with --progress, once its
# line shows); the screen to interrupted.screen, the status to
# interrupted.status.
interrupted() {
  for _ in 1 2 3; do
    interrupted_once "$@"
    # Wine's own end after the console's event is at times a crash (139) or
    # wineserver's kill (137), with the line or without it: run it again.
    ((under_wine)) && [[ $(cat interrupted.status) == 13[79] ]] || break
  done
}
interrupted_once() {
  local signal=$1 command
  shift
  rm -f pid status go
  command="env --default-signal=$signal sh -c 'echo \$\$ > pid; exec \"\$@\"' _ $(printf '%q ' "${host[@]}" "$@")"
  { until [[ -e go ]]; do sleep 0.1; done; ((under_wine)) && printf '\003'; sleep 1; } |
    script -qec "$command abc sparse > progress.out; echo \$? > status" /dev/null > typescript &
  for _ in $(seq 100); do
    [[ -s pid ]] && { [[ ${1-} != --progress ]] || as_text | grep -q '1/2 files'; } && break
    sleep 0.1
  done
  # Wine's console, without a line to wait for, is ready once it has started.
  ((under_wine)) && [[ ${1-} != --progress ]] && sleep 3
  sleep 0.2
  ((under_wine)) || kill -s "$signal" "$(cat pid)"
  touch go
  wait $!
  screen > interrupted.screen
  echo "$(cat status)" > interrupted.status
}
signals=(INT TERM)
((under_wine)) && signals=(INT) && echo "skip: SIGTERM under Wine, where Windows has no such signal"
for signal in "${signals[@]}"; do
  interrupted "$signal"
  mv interrupted.screen plain.screen
  mv interrupted.status plain.status
  interrupted "$signal" --progress
  if ! as_text | grep -q '1/2 files'; then
    fail "SIG$signal: no progress line before it"; as_text | cat -A | head -5
  elif grep -q 'files, ' interrupted.screen || { ((!under_wine)) && ! cmp -s plain.screen interrupted.screen; }; then
    fail "SIG$signal: the progress line is left on the screen"; diff plain.screen interrupted.screen | cat -A | head -5
  elif ! cmp -s plain.status interrupted.status || { ((!under_wine)) && [[ $(cat plain.status) != $((128 + $(kill -l "$signal"))) ]]; }; then
    fail "SIG$signal: status $(cat interrupted.status), without the line $(cat plain.status)"
  else
    pass
  fi
done

# An interrupt that the program was started to ignore stays ignored while
# the line shows: the program hashes on, and ends only on the next signal.
if ((under_wine)); then
  echo "skip: a SIGINT ignored from the start, under Wine, where the interrupt is Ctrl-C on the console"
else
  rm -f pid status go
  command="env --ignore-signal=INT --default-signal=TERM sh -c 'echo \$\$ > pid; exec \"\$@\"' _ $(printf '%q ' "${host[@]}")"
  { until [[ -e go ]]; do sleep 0.1; done; sleep 1; } |
    script -qec "$command --progress abc sparse > progress.out; echo \$? > status" /dev/null > typescript &
  for _ in $(seq 100); do
    [[ -s pid ]] && as_text | grep -q '1/2 files' && break
    sleep 0.1
  done
  kill -s INT "$(cat pid)"
  sleep 0.5
  if kill -0 "$(cat pid)" 2>/dev/null; then
    kill -s TERM "$(cat pid)"
    touch go
    wait $!
    [[ $(cat status) == 143 ]] && pass || fail "a SIGINT ignored from the start: status $(cat status) after SIGTERM"
  else
    touch go
    wait $!
    fail "a SIGINT ignored from the start ended the program: status $(cat status)"
  fi
fi

in_terminal "> plain.out" abc m32
[[ -s typescript ]] && fail "without --progress, something reached the terminal: $(cat -A typescript)" || pass

finish
