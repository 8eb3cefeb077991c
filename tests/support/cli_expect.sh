# Sourced by the shell tests of korvex-host: counting cases, and one case run
# and judged. Carriage returns are dropped from what a program prints, since
# the Windows build ends its lines with them and names never hold a raw one.

# family: the family's table, a row a line (FILE|NAME|LENGTH|ENGINE|SET|DESCRIPTION).
family() { cmake -P "$(dirname "${BASH_SOURCE[0]}")/../../cmake/Plugins.cmake"; }

# known INIT_NAME TEXT: the digest of TEXT through that plug-in, from
# known_digests.txt, which keeps it by the row's algorithm (ENGINE/SET).
known() {
  local algorithm
  algorithm=$(family | awk -F'|' -v name="$1" '$2 == name { print $4 "/" $5 }')
  awk -F ' *[|] *' -v algorithm="$algorithm" -v text="\"$2\"" '$1 == algorithm && $2 == text { print $3 }' \
    "$(dirname "${BASH_SOURCE[0]}")/known_digests.txt"
}

# The output formats, each written here once, for the tests to expect.
# list_line NAME LENGTH FILE: a line of --list.
list_line() { printf '%s %s %s\n' "$1" "$2" "$3"; }
# info_lines FILE NAME LENGTH: what --info prints of a plug-in.
info_lines() { printf '%s\n%s %s\n' "$1" "$2" "$3"; }
# tagged NAME FILE DIGEST: a tagged line, as cksum -a prints it.
tagged() { printf '%s (%s) = %s\n' "$1" "$2" "$3"; }
# untagged DIGEST FILE: an untagged line, as sha256sum prints it.
untagged() { printf '%s  %s\n' "$1" "$2"; }

# family_list FOLDER EXTENSION [SEPARATOR]: what --list prints for the
# family's plug-ins in FOLDER, in the order of their file names; SEPARATOR
# joins the folder and a file ("/", or "\\" for a Windows path).
family_list() {
  local file name length
  family | awk -F'|' -v ext="$2" '{ print $1 ext "|" $2 "|" $3 }' | LC_ALL=C sort -t'|' -k1,1 |
    while IFS='|' read -r file name length; do list_line "$name" "$length" "$1${3-/}$file"; done
}
# family_info FOLDER EXTENSION INIT_NAME: what --info prints of that member in FOLDER.
family_info() {
  local file length
  IFS='|' read -r file _ length _ < <(family | awk -F'|' -v name="$3" '$2 == name')
  info_lines "$1/$file$2" "$3" "$length"
}
# joined: the lines of standard input as one, each end as \n, for a row of cases.
joined() { awk 'NR > 1 { printf "\\n" } { printf "%s", $0 }'; }
# windows_path PATH: PATH as Wine shows a Windows program, on drive Z:.
windows_path() { printf 'Z:%s\n' "${1//\//\\}"; }

# make_socket PATH: a Unix socket file at PATH, by tests/support/make_socket,
# which the test's KORVEX_MAKE_SOCKET names.
make_socket() { "${KORVEX_MAKE_SOCKET:?no make_socket: run the test through CTest}" "$1"; }

# stand_in FILE [DEFINITION...]: the tests' one stand-in plug-in,
# StandInPlugin.cpp, built as FILE with each DEFINITION (-D) by the command
# in the array stand_in_compiler.
stand_in() {
  local file=$1
  shift
  "${stand_in_compiler[@]}" "${@/#/-D}" -o "$file" "$(dirname "${BASH_SOURCE[0]}")/../host/StandInPlugin.cpp"
}

# in_work_folder [CLEAN_UP]: makes the run's own folder, $work, and goes
# into it; at exit the folder is removed, after CLEAN_UP (a command, such as
# killing the background jobs) where one is given.
in_work_folder() {
  work=$(mktemp -d)
  trap "${1:+$1; }rm -rf \"\$work\"" EXIT
  cd "$work"
}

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

# skip_without COMMAND PACKAGE: where COMMAND is missing, the test is skipped.
skip_without() {
  command -v "$1" >/dev/null && return
  echo "skip: $1 is missing (apt-get install $2)"
  exit 77
}

# skip_without_runner RUNNER: where the runner of a build's programs cannot
# run them (scripts/wine64 without a 64-bit Wine), the test is skipped.
skip_without_runner() {
  "$1" --version >/dev/null && return
  echo "skip: $1 cannot run this build's programs here"
  exit 77
}

# skip_unless_coreutils_9_1 COMMAND: where COMMAND is another version,
# whose wording and edge cases may differ, the test is skipped.
skip_unless_coreutils_9_1() {
  [[ $("$1" --version | head -1) == *" 9.1" ]] && return
  echo "skip: $1 here is not coreutils 9.1: $("$1" --version | head -1)"
  exit 77
}

# alike NAME TOOL STATUS TOOL_STATUS OUT_SED [ERR_SED]: our run (ours.out,
# ours.err) beside another tool's (tool.out, tool.err): the same status, and
# the same output once the tool's goes through OUT_SED; with ERR_SED the
# same messages too, once the tool's go through it.
alike() {
  local name=$1 tool=$2 status=$3 tool_status=$4 out_sed=$5 err_sed=${6-}
  if [[ $status != "$tool_status" ]] || ! cmp -s <(sed "$out_sed" tool.out) ours.out; then
    fail "$name: unlike $tool (status $status, $tool $tool_status)"
    diff <(sed "$out_sed" tool.out | cat -A) <(cat -A ours.out) | head -8
  elif [[ -n $err_sed ]] && ! cmp -s <(sed "$err_sed" tool.err) ours.err; then
    fail "$name: messages unlike $tool's"
    diff <(sed "$err_sed" tool.err) ours.err | head -8
  else
    pass
  fi
}

# Closes the run: the counts, and the status.
finish() {
  echo "$passes passed, $failures failed"
  ((failures == 0))
}
