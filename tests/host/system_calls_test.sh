#!/usr/bin/env bash
# What korvex-host costs in system calls, counted by strace: a small file
# takes five (stat, open, fstat, read, close: one open, which measures and
# reads it), and a check list in a regular file, which never keeps the
# program waiting, is answered in a few writes, not one a line.
# Usage: system_calls_test.sh KORVEX_HOST; exits 77 (skipped) without strace.
set -u
source "$(dirname "$(realpath "$0")")/../support/cli_expect.sh"
host=$(realpath "$1")
if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
  echo "skip: strace is missing or cannot trace here"
  exit 77
fi
in_work_folder
for i in 1 2 3; do head -c 100 /dev/zero | tr '\0' "$i" > "f$i"; done

# calls COMMAND...: the count of system calls that the command makes.
calls() { strace -f -qq -o trace "$@" >/dev/null 2>&1; wc -l < trace; }
# Two files more, so that start-up and exit cancel out.
extra=$(($(calls "$host" f1 f2 f3) - $(calls "$host" f1)))
if ((extra <= 2 * 5)); then pass; else
  fail "two small files more cost $extra system calls, more than 10"
  grep -n 'f[23]' trace | head -30
fi

"$host" f1 f2 f3 > one.list
for _ in $(seq 1 100); do cat one.list; done > list
for jobs in 1 4; do
  strace -f -qq -e trace=write,writev -o trace "$host" -j "$jobs" -c list > verdicts
  writes=$(grep -c '^[0-9]* *write[v]*(1,' trace)
  if [[ $(grep -c ': OK$' verdicts) == 300 ]] && ((writes <= 3)); then pass; else
    fail "-j $jobs: 300 verdicts from a list file in $writes writes"
  fi
done
# A list many reads long: output is still written a buffer at a time, not
# once a read of the list as well.
for _ in $(seq 1 67); do cat list; done > long.list
for jobs in 1 4; do
  strace -f -qq --seccomp-bpf -e trace=write,writev -o trace "$host" -j "$jobs" -c long.list > verdicts
  writes=$(grep -c '^[0-9]* *write[v]*(1,' trace)
  buffers=$((($(stat -c %s verdicts) + $(stat -c %o verdicts) - 1) / $(stat -c %o verdicts)))
  if [[ $(grep -c ': OK$' verdicts) == 20100 ]] && ((writes <= buffers + 2)); then pass; else
    fail "-j $jobs: 20,100 verdicts from a list file in $writes writes, where $buffers buffers hold them"
  fi
done

# No write to standard output ends inside a line, and none holds more than a
# pipe takes whole (4096 bytes) but a longer line, written alone: runs that
# share a pipe never cut each other's lines. The line end is a newline, or a
# NUL with -z; the long line is a verdict on a name of 5,000 bytes.
mkdir t
for i in $(seq 1 500); do printf "$i" > "t/$i"; done
"$host" t/* > t.list
long=$(printf 'x%.0s' $(seq 1 5000)) zeros=$(printf '0%.0s' $(seq 1 64))
{ cat t.list; echo "$zeros  $long"; cat t.list; } > long.list
# cut_writes END: the count of writes to standard output in the trace, and of
# those that end inside a line (END is its end in hex), hold several lines in
# more than 4096 bytes, or were taken in part.
cut_writes() {
  awk -v end="$1" '/^[0-9]+ +write\(1, "/ {
    writes++
    start = index($0, "\"") + 1
    stop = match($0, /", [0-9]+\) += [-0-9]+$/)
    body = substr($0, start, stop - start)
    split(substr($0, stop + 3), n, /[^-0-9]+/)
    ends = gsub("\\\\x" end, "&", body)
    if (substr(body, length(body) - 3) != "\\x" end || (n[1] > 4096 && ends > 1) || n[1] != n[2]) cut++
  }
  END { print writes + 0, cut + 0 }' trace
}
while IFS='|' read -r name end args; do
  read -ra argv <<<"$args"
  [[ ${argv[-1]} == FILES ]] && argv=("${argv[@]:0:${#argv[@]}-1}" t/*)
  strace -f -qq -e trace=write,writev -xx -s 10000 -o trace "$host" "${argv[@]}" 2>/dev/null | cat > /dev/null
  read -r writes cut < <(cut_writes "$end")
  if ((writes > 1 && cut == 0)); then pass; else
    fail "$name to a pipe: $cut of $writes writes end inside a line, or hold more than a pipe takes whole"
  fi
done <<'CASES'
hash mode|0a|FILES
hash mode, -j 4|0a|-j 4 FILES
hash mode, -z|00|-z FILES
check mode|0a|-c t.list
check mode, -j 4|0a|-j 4 -c t.list
check mode, a line longer than a pipe's whole write|0a|-c long.list
CASES

# -j 4 hashes on more than one thread: the files are opened by several.
for i in $(seq 1 64); do head -c $((512 << 10)) /dev/zero > "big$i"; done
strace -f -qq -e trace=openat -o trace "$host" -j 4 big* > /dev/null
openers=$(grep '"big[0-9]*"' trace | awk '{ print $1 }' | sort -u | wc -l)
((openers > 1)) && pass || fail "-j 4 over 64 files opened them on $openers thread"
finish
