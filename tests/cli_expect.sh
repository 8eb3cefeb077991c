# Sourced by the shell tests of korvex-host: counting cases, and one case run
# and judged. Carriage returns are dropped from what a program prints, since
# the Windows build ends its lines with them and names never hold a raw one.

# known NAME: a published digest, from known_digests.txt.
known() { awk -v name="$1" '$1 == name { print $2 }' "$(dirname "${BASH_SOURCE[0]}")/known_digests.txt"; }

failures=0
passes=0
pass() { passes=$((passes + 1)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect NAME WANT_STATUS WANT_STDOUT WANT_STDERR_PATTERN -- COMMAND...
expect() {
  local name=$1 want_status=$2 want_out=$3 want_err=$4
  shift 5
  local out err status
  out=$("$@" 2>"$work/.err"); status=$?
  err=$(cat "$work/.err")
  out=${out//$'\r'/} err=${err//$'\r'/}
  if [[ $status != "$want_status" || $out != "$want_out" || ! $err =~ $want_err ]]; then
    fail "$name"
    echo "  status $status (want $want_status)"
    echo "  stdout: $(printf %q "$out")"
    echo "  want:   $(printf %q "$want_out")"
    echo "  stderr: $(printf %q "$err") (want /$want_err/)"
  else
    pass
  fi
}

# Closes the run: the counts, and the status.
finish() {
  echo "$passes passed, $failures failed"
  ((failures == 0))
}
