#!/usr/bin/env bash
# The manual pages render without a warning, both through groff with all its
# warnings on and as `man -l` shows them, and each names its program first, as
# whatis and apropos read it; `cmake --install` puts them, compressed, under
# share/man/man1.
# Usage: man_pages_test.sh CMAKE BUILD_DIR PAGE.1 ...
set -euo pipefail
export LC_ALL=C.UTF-8 MANWIDTH=80
cmake=$1
build=$2
shift 2

for tool in groff man gzip; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is needed for the manual pages (scripts/setup-packages.sh installs groff-base and man-db)"
    exit 1
  fi
done

prefix=$(mktemp -d /tmp/tarvek-man-pages-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

failures=0
problem() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
for page in "$@"; do
  name=$(basename "$page" .1)
  warnings=$(groff -ww -b -z -man -Tutf8 "$page" 2>&1)
  [ -z "$warnings" ] || problem "groff -ww warns about $page:"$'\n'"$warnings"
  warnings=$(man --warnings=w -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || problem "man -l warns about $page:"$'\n'"$warnings"
  # The line after NAME: "name - what it does".
  whatis=$(man -l "$page" 2>/dev/null | sed -n '/^NAME$/{n;p;q}' | sed 's/^ *//')
  [[ $whatis == "$name - "* ]] || problem "the NAME line of $page is \"$whatis\", not \"$name - ...\""

  installed=$prefix/share/man/man1/$name.1.gz
  if [ ! -f "$installed" ]; then
    problem "cmake --install put no share/man/man1/$name.1.gz"
  elif ! gzip -dc "$installed" | cmp -s - "$page"; then
    problem "the installed $installed is not $page"
  fi
done
[ "$failures" -eq 0 ] && echo "$# manual pages render without a warning and are installed under share/man/man1"
exit $((failures > 0))
