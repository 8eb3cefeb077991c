#!/usr/bin/env bash
# korvex-host end to end: layout, check mode, threads, exit statuses, plug-in errors.
# Usage: host_cli_test.sh KORVEX_HOST PLUGIN_WITHOUT_GETHASH
set -u
host=$(realpath "$1")
incomplete_plugin=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

failures=0
passes=0
# expect NAME WANT_STATUS WANT_STDOUT WANT_STDERR_PATTERN -- COMMAND...
expect() {
  local name=$1 want_status=$2 want_out=$3 want_err=$4
  shift 5
  local out err status
  out=$("$@" 2>"$work/.err"); status=$?
  err=$(cat "$work/.err")
  if [[ $status != "$want_status" || $out != "$want_out" || ! $err =~ $want_err ]]; then
    echo "FAIL: $name"
    echo "  status $status (want $want_status)"
    echo "  stdout: $(printf %q "$out")"
    echo "  want:   $(printf %q "$want_out")"
    echo "  stderr: $(printf %q "$err") (want /$want_err/)"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}

abc=f3134348c44fb1b2a277729e2285ebb5cb5e0f29c975bc753b70497c06a4d51d
m32=b1c466d37519b82e8319819ff32595e047a28cb6f83eff1c6916a815a637fffa
zeros=0000000000000000000000000000000000000000000000000000000000000000
printf abc > abc
printf 'This is message, length=32 bytes' > m32
printf abc > -
printf abc > 'back\slash'
printf abc > "$(printf 'new\nline')"
: > empty
mkdir dir

expect "layout" 0 "$abc  abc
$m32  m32" '^$' -- "$host" abc m32
expect "dash is a file name" 0 "$abc  -" '^$' -- "$host" -
expect "escaped names" 0 "\\$abc  back\\\\slash
\\$abc  new\\nline" '^$' -- "$host" 'back\slash' "$(printf 'new\nline')"
expect "unhashable files" 1 "$abc  abc" \
  '^korvex-host: empty: cannot hash
korvex-host: missing: cannot hash
korvex-host: dir: cannot hash$' -- "$host" empty missing abc dir

names=()
for i in $(seq 1 40); do head -c $((i * 997)) /dev/zero | tr '\0' "$(printf "\\$(printf %o $((65 + i % 26)))")" > "f$i"; names+=("f$i"); done
names+=(empty)
"$host" -j 1 "${names[@]}" > j1.out 2> j1.err
"$host" -j 4 "${names[@]}" > j4.out 2> j4.err
if cmp -s j1.out j4.out && cmp -s j1.err j4.err && [[ $(wc -l < j1.out) == 40 ]]; then passes=$((passes + 1)); else echo "FAIL: -j 4 differs from -j 1"; failures=$((failures + 1)); fi

"$host" abc m32 'back\slash' "$(printf 'new\nline')" > good.list
expect "check good list, escaped names round trip" 0 "abc: OK
m32: OK
\\back\\\\slash: OK
\\new\\nline: OK" '^$' -- "$host" -c good.list
{
  echo "$abc  abc"
  echo "$zeros  m32"
  echo "$abc  missing"
  echo "not a checksum line"
  echo ""
  echo "${abc^^} *m32"
} > mixed.list
expect "check mixed list" 1 "abc: OK
m32: FAILED
missing: FAILED open or read
m32: FAILED" 'korvex-host: missing: cannot hash
korvex-host: WARNING: 1 line is improperly formatted
korvex-host: WARNING: 1 listed file could not be read
korvex-host: WARNING: 2 computed checksums did NOT match' -- "$host" --check mixed.list
{ echo "$abc  abc"; echo "junk"; echo "${abc}x  abc"; } > badformat.list
expect "bad lines alone pass" 0 "abc: OK" 'WARNING: 2 lines are improperly formatted' -- "$host" -c badformat.list
expect "bad lines fail under --strict" 1 "abc: OK" 'WARNING: 2 lines are improperly formatted' -- "$host" -c --strict badformat.list
expect "--warn names each bad line" 0 "abc: OK" 'badformat.list: 2: improperly formatted.*badformat.list: 3: improperly formatted' \
  -- "$host" -c -w badformat.list
expect "list from standard input" 0 "abc: OK" '^$' -- bash -c "echo '$abc  abc' | '$host' -c -"
expect "no proper line" 1 "" 'no properly formatted checksum lines found' -- "$host" -c empty
expect "unreadable list" 1 "" 'missing.list: cannot read' -- "$host" -c missing.list

expect "no file" 2 "" 'Usage: korvex-host' -- "$host"
expect "unknown option" 2 "" 'Usage: korvex-host' -- "$host" --frobnicate abc
expect "bad job count" 2 "" 'Usage: korvex-host' -- "$host" -j 0 abc
expect "help" 0 "$("$host" --help)" '^$' -- "$host" --help
expect "info" 0 "$(dirname "$host")/Korvex_GOST.so
GOST 64" '^$' -- "$host" --info
expect "missing plug-in" 2 "" 'cannot load plug-in nowhere.so: .*nowhere.so' -- "$host" --plugin nowhere.so abc
expect "broken plug-in" 2 "" 'cannot load plug-in abc: ' -- "$host" --plugin abc abc
expect "plug-in lacking an export" 2 "" 'cannot load plug-in .*: missing export GetHash' \
  -- "$host" --plugin "$incomplete_plugin" abc

echo "$passes passed, $failures failed"
((failures == 0))
