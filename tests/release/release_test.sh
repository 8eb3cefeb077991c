#!/usr/bin/env bash
# The release packages, built by scripts/release from a clean tree (skipped
# otherwise, saying so): for both widths, the listing, each file's width,
# each DLL's digest of abc in its INSTALL.txt and that text's lines on which
# package goes with which host, against the family's table.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ -n $(git status --porcelain 2>/dev/null) ]]; then
  echo "skip: the tree has uncommitted changes, and a release is built only from a clean one"
  exit 77
fi
scripts/release
# Each package holds the family's DLLs of its width, as its table gives them,
# and INSTALL.txt each one's digest of abc and which package is for which host.
declare -A format=([win32]=pei-i386 [win64]=pei-x86-64)
for width in win32 win64; do
  bits=${width#win}
  zip=$(ls dist/Korvex_GOST-*-$width.zip)
  listing=$(cmake -E tar tf "$zip" | sed 's|^[^/]*/||' | LC_ALL=C sort | tr '\n' ' ')
  want=$( (cmake -P cmake/Plugins.cmake | cut -d'|' -f1 | sed 's/$/.dll/'
    printf '%s\n' INSTALL.txt LICENSE.txt SHA256SUMS korvex-host/korvex-host.exe) | LC_ALL=C sort | tr '\n' ' ')
  [[ $listing == "$want" ]] || { echo "release: $zip holds: $listing" >&2; exit 1; }
  install=$(mktemp -d)
  (cd "$install" && cmake -E tar xf "$OLDPWD/$zip")
  # The DLLs and the program all of the width, PE32 or PE32+.
  formats=$(x86_64-w64-mingw32-objdump -f "$install"/*/*.dll "$install"/*/korvex-host/korvex-host.exe |
    sed -n 's/.*file format //p' | sort -u)
  [[ $formats == "${format[$width]}" ]] ||
    { echo "release: $zip holds files of format $formats" >&2; rm -rf "$install"; exit 1; }
  # Read once: "tr | grep -q" fails under pipefail whenever grep, done at
  # its match, ends before tr has written all.
  text=$(tr -d '\r' < "$install"/*/INSTALL.txt)
  grep -q "^These are the $bits-bit plug-ins, for a $bits-bit Korvex" <<<"$text" &&
    grep -q "win32.zip   for a 32-bit Korvex" <<<"$text" &&
    grep -q "win64.zip   for a 64-bit Korvex" <<<"$text" ||
    { echo "release: $zip's INSTALL.txt does not say which host it is for" >&2; rm -rf "$install"; exit 1; }
  while IFS='|' read -r file init _; do
    digest=$(source tests/support/cli_expect.sh && known "$init" abc)
    [[ ${text//[$'\n ']/} == *"$init${digest:0:64}"* ]] ||
      { echo "release: $zip's INSTALL.txt lacks the digest of abc of $file" >&2; rm -rf "$install"; exit 1; }
  done < <(cmake -P cmake/Plugins.cmake)
  rm -rf "$install"
done
