#!/usr/bin/env bash
# cmake --install into a temporary prefix under DESTDIR: the program, the
# family's plug-ins in a folder of their own, the man page, the README and the
# LICENSE; the installed program, moved elsewhere with its prefix, finds its
# plug-ins by itself; the man page renders cleanly and names every option
# that --help names.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR; exits 77 (skipped)
# without groff, which renders the man page.
set -u
source "$(dirname "$(realpath "$0")")/../support/cli_expect.sh"
skip_without groff groff-base
cmake=$1
build=$(realpath "$2")
source_dir=$(realpath "$3")
in_work_folder

DESTDIR=$work/stage "$cmake" --install "$build" --prefix /opt/korvex > install.log 2>&1 || { fail "install"; cat install.log; }
expected=$( (printf '%s\n' bin/korvex-host share/doc/korvex-gost/LICENSE share/doc/korvex-gost/README.md \
  share/man/man1/korvex-host.1
  family | cut -d'|' -f1 | sed 's|^|lib/korvex-gost/|; s|$|.so|') | LC_ALL=C sort)
installed=$(cd stage/opt/korvex && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[[ $installed == "$expected" ]] && pass || fail "the install holds: $installed"
for doc in README.md LICENSE; do
  cmp -s "$source_dir/$doc" "stage/opt/korvex/share/doc/korvex-gost/$doc" && pass || fail "$doc differs"
done

# Wherever the prefix is, without any setting.
mv stage/opt/korvex moved
host=$work/moved/bin/korvex-host
plugins=$work/moved/lib/korvex-gost
printf abc > abc
abc=$(known GOST abc) abc512=$(known GOST-2012-512 abc)
expect "installed: the default plug-in" 0 "$(untagged "$abc" abc)" '^$' -- "$host" abc
expect "installed: a plug-in by name" 0 "$(tagged GOST-2012-512 abc "$abc512")" '^$' -- "$host" -a gost-2012-512 abc
expect "installed: the list" 0 "$(family_list "$plugins" .so)" '^$' -- "$host" --list
"$host" -a gost-cryptopro -a gost-2012-256 abc > tags.list
"$host" abc >> tags.list
expect "installed: a list of several algorithms" 0 "$(yes 'abc: OK' | head -n 3)" '^$' -- "$host" -c tags.list

man_page=$work/moved/share/man/man1/korvex-host.1
groff -man -Tutf8 -ww -z "$man_page" > groff.err 2>&1
[[ ! -s groff.err ]] && pass || { fail "the man page does not render cleanly"; cat groff.err; }
# Wide and unhyphenated, so that each option stays whole.
groff -man -Tascii -rLL=200n -rHY=0 -P-cbou "$man_page" > man.txt 2>/dev/null
missing=()
for option in $("$host" --help | grep -oE '^ +(-[a-z], )?--?[a-z-]+' | tr -d ','); do
  grep -qF -- "$option" man.txt || missing+=("$option")
done
for heading in "LIST FORMATS" "EXIT STATUS" "EXAMPLES"; do grep -q "^$heading" man.txt || missing+=("$heading"); done
((${#missing[@]} == 0)) && pass || fail "the man page lacks: ${missing[*]}"

finish
