#!/usr/bin/env bash
# The version in the places the build does not write it itself: the top entry
# of debian/changelog and the header line of every manual page name the
# version of project(VERSION ...); and where the build writes it: README.DOC's
# title, underlined to its length, and every program's --version.
# Usage: version_places_test.sh VERSION SOURCE-DIR README.DOC PROGRAM...
set -euo pipefail
version=$1
source=$2
readme=$3
shift 3
failed=0
fail() {
  echo "version: $*" >&2
  failed=1
}

top=$(sed -n '1s/^tarvek (\([^)]*\)).*/\1/p' "$source/debian/changelog")
[ "$top" = "$version" ] || fail "debian/changelog's top entry is version '$top', the project's is $version"

pages=("$source"/man/*.1)
[ -f "${pages[0]}" ] || fail "no manual page in $source/man"
for page in "${pages[@]}"; do
  # .TH NAME SECTION DATE "TARVEK 1.0" "TARVEK manual"
  named=$(sed -n 's/^\.TH [^"]*"TARVEK \([^"]*\)".*/\1/p' "$page")
  [ "$named" = "$version" ] || fail "${page#"$source"/}'s .TH line names version '$named', the project's is $version"
done

title=$(sed -n 1p "$readme")
underline=$(sed -n 2p "$readme")
[ "$title" = "TARVEK Version $version" ] || fail "README.DOC's title is '$title', not 'TARVEK Version $version'"
[ "$underline" = "$(printf '%*s' "${#title}" '' | tr ' ' '=')" ] ||
  fail "README.DOC's title is ${#title} characters, its underline '$underline'"

for program in "$@"; do
  name=$(basename "$program")
  said=$(TARVEK_UNITS= "$program" --version 2>&1) || fail "$name --version ended with status $?"
  [ "$said" = "$name (TARVEK) $version" ] || fail "$name --version says '$said', not '$name (TARVEK) $version'"
done

[ "$failed" -eq 0 ] || exit 1
echo "version: $version in debian/changelog, ${#pages[@]} manual pages, README.DOC and the --version of $# programs"
