#!/usr/bin/env bash
# The Debian package as a user gets it: the one scripts/package.sh made (the
# test Package.BuildsTwiceByteForByte builds it), installed into this machine
# with dpkg -i; then, in an empty directory and a real 80x25 terminal (tmux),
# `trvmain` from /usr/bin says the station file does not exist, starts
# /usr/bin/trvsetup, and after the set-up lists the installed prefix list; and
# man finds the manual pages. The package is removed again however the test
# ends.
#
# Usage: installed_package_test.sh PACKAGE_DIR
# Exit status 0 passed, 1 failed, 77 skipped (not root, or a tarvek package that
# this test did not install is there already).
set -euo pipefail
export LC_ALL=C.UTF-8

skip=77
# shellcheck source=system_install.sh
source "$(dirname "$0")/system_install.sh"
for tool in dpkg dpkg-deb tmux man flock; do
  command -v "$tool" >/dev/null || fail "$tool is needed (scripts/setup-packages.sh installs it)"
done
deb=$(PackageIn "$1")
TakeTheMachine "the installed package's first run"

# What a run killed before its clean-up (a CTest time-out) left behind: its
# terminal, with the program still in it, and its scratch directory. No other
# run can be using them while this one holds the lock.
for stale in /tmp/tarvek-package-test-*/; do
  [ -d "$stale" ] || continue
  tmux -S "${stale}tmux.socket" kill-server 2>/dev/null || true
  rm -rf "$stale"
done

scratch=$(mktemp -d /tmp/tarvek-package-test-XXXXXX)
socket=$scratch/tmux.socket
work=$scratch/work
mkdir "$work"

cleanup() {
  local status=$?
  tmux -S "$socket" kill-server 2>/dev/null || true
  RemoveIfMarked || status=1
  rm -rf "$scratch"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# --- The package --------------------------------------------------------------
echo "$deb"
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')
for path in /usr/bin/trvmain /usr/bin/trvsetup /usr/bin/trvmap /usr/bin/trvbeam /usr/bin/qthpack \
  /usr/share/tarvek/QTH.DAT /usr/share/tarvek/WORLD.DAT /usr/share/tarvek/ZONES.DAT /usr/share/tarvek/README.DOC /usr/share/tarvek/CTY.DAT \
  /usr/share/tarvek/ROTATOR.CFG.example /usr/share/tarvek/CLUSTER.CFG.example \
  /usr/share/man/man1/trvmain.1.gz /usr/share/man/man1/trvsetup.1.gz /usr/share/man/man1/trvmap.1.gz \
  /usr/share/man/man1/trvbeam.1.gz /usr/share/man/man1/qthpack.1.gz \
  /usr/share/bash-completion/completions/trvbeam \
  /usr/share/doc/tarvek/copyright /usr/share/doc/tarvek/changelog.gz; do
  grep -qxF "$path" <<<"$contents" || fail "the package holds no $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libasound2* ]] || fail "the package does not depend on the ALSA library: Depends: $depends"
[[ $depends == *fonts-dejavu-core* ]] || fail "the package does not depend on the map's font: Depends: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = "cups-client, hamradio-files" ] || fail "Recommends: $recommends"

# --- Installed ----------------------------------------------------------------
InstallMarked
dpkg_with_retry -i "$deb" >/dev/null || fail "dpkg -i $deb failed"
[ "$(dpkg-query -W -f='${db:Status-Status}' tarvek)" = installed ] || fail "dpkg -i left the package not installed"

# A machine may keep manual pages out of every package (dpkg's path-exclude, as
# minimised container images do). That is the machine's choice, not the
# package's fault: the pages are then installed on purpose to check them.
if [ ! -e /usr/share/man/man1/trvmain.1.gz ]; then
  excluded_by=$(grep -sH '^path-exclude' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/* | while IFS= read -r line; do
    pattern=${line#*path-exclude}
    pattern=${pattern#[= ]}
    # shellcheck disable=SC2053 # the pattern is a glob on purpose
    if [[ /usr/share/man/man1/trvmain.1.gz == $pattern ]]; then echo "${line%%:*}: ${line#*:}"; fi
  done || true)
  [ -n "$excluded_by" ] || fail "dpkg -i installed no /usr/share/man/man1/trvmain.1.gz, and no path-exclude explains it"
  echo "NOTE: this machine's dpkg leaves out manual pages ($excluded_by);"
  echo "      the package is installed again with --path-include for them, to check the pages."
  dpkg_with_retry -i --path-include='/usr/share/man/man1/*' "$deb" >/dev/null || fail "dpkg -i --path-include failed"
fi

for program in trvmain trvsetup trvmap trvbeam qthpack; do
  owner=$(dpkg -S "/usr/bin/$program" 2>/dev/null | cut -d: -f1)
  [ "$owner" = tarvek ] || fail "/usr/bin/$program does not belong to the package (dpkg -S: \"$owner\")"
  page=$(man -w "$program" 2>&1) || fail "man -w $program finds no page: $page"
  # Another installation (under /usr/local) may come first; the package's page must be among them.
  pages=$(man -aw "$program" 2>&1 || true)
  grep -qxF "/usr/share/man/man1/$program.1.gz" <<<"$pages" ||
    fail "man -w $program finds $page, not the package's /usr/share/man/man1/$program.1.gz"
  warnings=$(MANWIDTH=80 man --warnings=w "$program" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $program warns: $warnings"
done
[ "$(/usr/bin/trvmain --version)" = "trvmain (TARVEK) 1.0" ] || fail "trvmain --version: $(/usr/bin/trvmain --version)"
for file in QTH.DAT WORLD.DAT ZONES.DAT README.DOC CTY.DAT; do
  cmp -s "/usr/share/tarvek/$file" <(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/tarvek/$file") ||
    fail "/usr/share/tarvek/$file is not the package's"
done
# trvbeam answers from the installed data in an empty directory, writing nothing there.
mkdir "$scratch/beam"
answer=$(cd "$scratch/beam" && /usr/bin/trvbeam --station EN61 W6 && ls -A) ||
  fail "the installed trvbeam does not answer: $answer"
[[ $(tr -s ' ' <<<"$answer") == "W6 United States: Los Angeles, CA "* ]] || fail "the installed trvbeam answers: $answer"
[ "$(wc -l <<<"$answer")" = 1 ] || fail "the installed trvbeam left files behind: $answer"
echo "Installed: /usr/bin/{trvmain,trvsetup,trvmap,trvbeam,qthpack}, /usr/share/tarvek/, the manual pages."

# --- The first run in an empty directory ----------------------------------------
screen() { tmux -S "$socket" capture-pane -p -t 0; }
type_text() { tmux -S "$socket" send-keys -t 0 -l "$1"; }
press() { tmux -S "$socket" send-keys -t 0 "$@"; }
wait_for() {
  local text=$1 deadline=$((SECONDS + ${2:-30}))
  while ((SECONDS < deadline)); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  echo "The screen, waiting for \"$text\":"
  screen
  return 1
}
# Waits for a question (the screen's text has no trailing blanks), then answers it.
answer() {
  wait_for "$1" || fail "no question \"$1\""
  type_text "$2"
  press Enter
}
# The program in the terminal: the one child of the terminal's shell.
program_pid() {
  local shell pid
  shell=$(tmux -S "$socket" display-message -p -t 0 '#{pane_pid}')
  for pid in /proc/[0-9]*; do
    pid=${pid#/proc/}
    [ "$(awk '{print $4}' "/proc/$pid/stat" 2>/dev/null)" = "$shell" ] && echo "$pid" && return 0
  done
  return 1
}
program_file() { readlink "/proc/$1/exe"; }

# The shell a user would have: programs found on the system's PATH, no colour
# settings carried in from the test's environment.
# The tmux server outlives this script should it be killed: it must not hold the lock.
tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
  env -u NO_COLOR -u COLORTERM PATH=/usr/bin:/bin PS1='$ ' bash --norc --noprofile -i 9>&-
wait_for '$' || fail "the shell in tmux did not start"
type_text trvmain
press Enter

wait_for "The Configuration file for TARVEK does not exist" || fail "trvmain did not say the station file is missing"
wait_for "Press any key to create the file now." || fail "trvmain did not offer to create the station file"
pid=$(program_pid) || fail "no program runs in the terminal"
[ "$(program_file "$pid")" = /usr/bin/trvmain ] || fail "the terminal runs $(program_file "$pid"), not /usr/bin/trvmain"
if [ ! -f "$work/TRVMAIN.CFG" ] || [ -s "$work/TRVMAIN.CFG" ]; then
  fail "trvmain did not create an empty TRVMAIN.CFG"
fi
type_text x

answer "Name?" "Test Op"
[ "$(program_file "$pid")" = /usr/bin/trvsetup ] || fail "the questions come from $(program_file "$pid"), not /usr/bin/trvsetup"
echo "trvmain started /usr/bin/trvsetup."
answer "Callsign?" "W9XYZ"
answer "City?" "Chicago"
answer "State?" "IL"
answer "Country?" "USA"
answer "Enter your Latitude such as:41.93. Use - if South Latitude?" "41.93"
answer "Enter your Longitude such as:87.82. Use - if East Longitude?" "87.82"
answer "Is this information correct (Y/N)?" "y"

wait_for ".....Press any key to continue....." || fail "trvsetup did not hand back to trvmain's title screen"
[ "$(program_file "$pid")" = /usr/bin/trvmain ] || fail "the title screen comes from $(program_file "$pid")"
[ "$(stat -c %s "$work/TRVMAIN.CFG")" -eq 98 ] || fail "TRVMAIN.CFG does not hold one 98-byte record"
type_text x
wait_for "Main Menu" || fail "no main menu"
press Enter
wait_for "All bearings are computed to...." || fail "no notes before the listing"
type_text x

# The first page is the first 19 records of the installed QTH.DAT, in order:
# the prefix at column 4, the place at column 15.
qth=/usr/share/tarvek/QTH.DAT
first_place=$(dd if="$qth" bs=1 skip=5 count=45 status=none | sed 's/ *$//')
wait_for "$first_place" || fail "the listing does not begin with the installed list's first place, $first_place"
wait_for ".....Press any key to continue....." || fail "the first page of the listing did not end in its prompt"
mapfile -t rows < <(screen)
for record in $(seq 0 18); do
  prefix=$(dd if="$qth" bs=1 skip=$((record * 66)) count=5 status=none)
  record_place=$(dd if="$qth" bs=1 skip=$((record * 66 + 5)) count=45 status=none)
  row=${rows[$((4 + record))]}
  if [ "${row:3:5}" != "$prefix" ] || [ "${row:14:45}" != "$record_place" ]; then
    fail "row $((5 + record)) is \"$row\", not record $((record + 1)) of $qth: \"$prefix\" \"$record_place\""
  fi
done
echo "The listing shows the installed prefix list."
left=$(ls -A "$work")
[ "$left" = TRVMAIN.CFG ] || fail "the working directory holds more than TRVMAIN.CFG: $left"

# The end: a hang-up, as when the terminal is closed.
tmux -S "$socket" kill-server
for _ in $(seq 50); do
  [ -d "/proc/$pid" ] || break
  sleep 0.1
done
[ ! -d "/proc/$pid" ] || fail "trvmain did not end when its terminal was closed"
echo "PASS"
