#!/usr/bin/env bash
# Prints each room's includes (the rooms its files include) and fails when an
# include runs up or sideways out of the rooms: a path with "..", one that
# names no room, a room that includes itself by another way round (a cycle
# between rooms), or a room that includes what its CMake target does not link.
# A room is a top-level folder with a CMakeLists.txt that builds a library or a
# program and that the top CMakeLists.txt adds; tests/, bench/ and fuzz/ use
# the rooms and are checked for the first two rules only. A C++ file in any
# other folder is in no room, and fails too. Both "room/file.h" and
# <room/file.h> are read.
# Usage: scripts/check-includes.sh
set -euo pipefail
cd "$(dirname "$0")/.."

consumers="tests bench fuzz"
rooms=()
for folder in */; do
  folder=${folder%/}
  [ -f "$folder/CMakeLists.txt" ] || continue
  case " $consumers " in *" $folder "*) continue ;; esac
  grep -qE '^[[:space:]]*add_(library|executable)\(' "$folder/CMakeLists.txt" || continue
  rooms+=("$folder")
done
is_room() {
  local name
  for name in "${rooms[@]}"; do [ "$name" = "$1" ] && return 0; done
  return 1
}

failed=0
fail() {
  echo "check-includes: $*" >&2
  failed=1
}

for room in "${rooms[@]}"; do
  grep -qE "^[[:space:]]*add_subdirectory\\([[:space:]]*$room[[:space:]]*\\)" CMakeLists.txt ||
    fail "$room/ builds a target, but the top CMakeLists.txt does not add it (add_subdirectory($room))"
done

# The C++ files of the tree: as git sees them in a checkout, else every file
# outside the build directories (an unpacked source package).
cxx='\.(h|hh|hpp|hxx|ipp|inc|c|cc|cpp|cxx)$'
# The tree is a checkout of its own only when git's top level is this
# directory (a copy inside another checkout's ignored build directory is not).
# What a Debian build leaves (obj-*/, debian/tarvek/) is no source either way.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  mapfile -t sources < <(git ls-files --cached --others --exclude-standard | grep -vE '^(obj-[^/]*|debian/tarvek)/' |
    grep -E "$cxx" || true)
else
  mapfile -t sources < <(find . -path './build*' -prune -o -path './obj-*' -prune -o -path './debian/tarvek' -prune \
    -o -type f -print | sed 's|^\./||' | grep -E "$cxx" || true)
fi
[ ${#sources[@]} -gt 0 ] || {
  echo "check-includes: found no C++ files to check" >&2
  exit 1
}
for file in "${sources[@]}"; do
  folder=${file%%/*}
  if [[ $file != */* ]] || { ! is_room "$folder" && [[ " $consumers " != *" $folder "* ]]; }; then
    fail "$file is in no room (a room is a folder with a CMakeLists.txt target that the top CMakeLists.txt adds)"
  fi
done

# Every include of every source file that names a file of the tree, quoted or
# in angle brackets with a room or a user of the rooms first: "file<TAB>path".
includes() {
  local file folder path
  for file in "${sources[@]}"; do
    folder=${file%%/*}
    is_room "$folder" || [[ " $consumers " == *" $folder "* ]] || continue
    [ -f "$file" ] || continue
    sed -n -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' \
      -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/<\1/p' "$file" | while read -r path; do
      if [[ $path == '<'* ]]; then
        path=${path#<}
        [[ $path == */* ]] || continue
        is_room "${path%%/*}" || [[ " $consumers " == *" ${path%%/*} "* ]] || continue
      fi
      printf '%s\t%s\n' "$file" "$path"
    done
  done
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS=$'\t' read -r file path; do
  room=${file%%/*}
  target=${path%%/*}
  if [[ $path == *..* ]]; then
    fail "$file includes \"$path\", which runs up"
  elif [[ $path != */* ]] || { ! is_room "$target" && [[ " $consumers " != *" $target "* ]]; }; then
    fail "$file includes \"$path\", which names no room (write \"room/file.h\")"
  elif [ ! -f "$path" ]; then
    fail "$file includes \"$path\", which is no file"
  elif is_room "$room" && ! is_room "$target"; then
    fail "$file includes \"$path\" from $target/"
  elif is_room "$room" && [ "$target" != "$room" ]; then
    printf '%s %s %s\n' "$room" "$target" "$file" >>"$edges"
  fi
done < <(includes)

# One line for each pair of rooms, with the first file that makes it.
sort -k1,1 -k2,2 -k3,3 -o "$edges" "$edges"
awk '!seen[$1 " " $2]++' "$edges" >"$edges.pairs"
mv "$edges.pairs" "$edges"
for room in "${rooms[@]}"; do
  used=$(awk -v r="$room" '$1 == r { print $2 }' "$edges" | paste -sd, - | sed 's/,/, /g')
  printf '%-10s -> %s\n' "$room" "${used:-(nothing)}"
done

# A cycle between rooms: tsort finds the rooms on it; the includes between
# them are named, each with a file that makes it.
if ! cycle=$( (cut -d' ' -f1,2 "$edges"; for room in "${rooms[@]}"; do echo "$room $room"; done) | tsort 2>&1 >/dev/null) ||
  [ -n "$cycle" ]; then
  looped=" $(sed -n 's/^tsort: \([^:]*\)$/\1/p' <<<"$cycle" | tr '\n' ' ') "
  fail "the rooms include each other round a loop:"
  while read -r room target file; do
    [[ $looped == *" $room "* && $looped == *" $target "* ]] && echo "  $room includes $target ($file)" >&2
  done <"$edges"
fi

# A room that includes another links it: every library the room's targets
# link, directly or through what they link, is a room of the graph above.
# (CMake names a room's library tarvek_<room>; the data room's is tarvek_qth.)
library_of() {
  sed -n 's/^[[:space:]]*add_library(\([A-Za-z0-9_]*\).*/\1/p' "$1/CMakeLists.txt" | head -n 1
}
declare -A room_of_library=()
for room in "${rooms[@]}"; do
  library=$(library_of "$room")
  [ -n "$library" ] && room_of_library[$library]=$room
done
links_of() {
  # The libraries named in the room's target_link_libraries calls, comments left out.
  sed 's/#.*//' "$1/CMakeLists.txt" | tr '\n' ' ' | grep -oE 'target_link_libraries\([^)]*\)' | tr ' ()' '\n\n\n' |
    grep -E '^tarvek_' | sort -u || true
}
declare -A linked=()
for room in "${rooms[@]}"; do
  list=""
  for library in $(links_of "$room"); do
    [ -n "${room_of_library[$library]:-}" ] && list+=" ${room_of_library[$library]}"
  done
  linked[$room]=$list
done
reaches() {
  # Whether room $1 links room $2, directly or through another room.
  local from=$1 to=$2 seen=" $1 " queue=($1) next room
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}
    queue=("${queue[@]:1}")
    for room in ${linked[$next]}; do
      [ "$room" = "$to" ] && return 0
      [[ $seen == *" $room "* ]] && continue
      seen+="$room "
      queue+=("$room")
    done
  done
  return 1
}
while read -r room target file; do
  reaches "$room" "$target" || fail "$file includes $target/, but the CMake targets of $room/ do not link it"
done <"$edges"

[ "$failed" -eq 0 ] || exit 1
echo "check-includes: ${#rooms[@]} rooms, no include runs up, no loop, every room links what it includes"
