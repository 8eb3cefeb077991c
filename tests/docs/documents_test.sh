#!/usr/bin/env bash
# The documents' lists that are written by hand, against what they list.
#   documents_test.sh family    the README's table of plug-ins against cmake/Plugins.cmake
#   documents_test.sh packages  docs/testing.md's packages against scripts/install-packages
set -uo pipefail
source "$(dirname "$0")/../support/cli_expect.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# same NAME WANT GOT: the two lists alike, or their difference shown.
same() {
  if [[ $2 == "$3" ]]; then pass; else fail "$1"; diff <(echo "$2") <(echo "$3") | head -20; fi
}

case $1 in
family)
  # A row a plug-in, in the table's order: file, Init name, digest of abc.
  want=$(family | while IFS='|' read -r file name _; do echo "$file $name $(known "$name" abc)"; done)
  got=$(sed -n 's/^| `\(Korvex_[^`]*\)` | `\([^`]*\)` | .* | `\([0-9a-f]*\)` |$/\1 \2 \3/p' "$root/README.md")
  same "README.md's table of plug-ins (want the family's table, got the README's)" "$want" "$got"
  ;;
packages)
  words() { tr -s ' \n' '\n\n' | sed '/^$/d' | LC_ALL=C sort; }
  want=$(sed -n '/^packages=(/,/)$/p' "$root/scripts/install-packages" | sed 's/^packages=(//; s/)$//' | words)
  got=$(sed -n '/^## The packages/,/^## /p' "$root/docs/testing.md" | sed -n 's/^    //p' | words)
  same "docs/testing.md's packages (want scripts/install-packages', got the document's)" "$want" "$got"
  ;;
*)
  echo "usage: documents_test.sh family|packages" >&2
  exit 2
  ;;
esac
finish
