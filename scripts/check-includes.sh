#!/usr/bin/env bash
# Prints the rooms' include graph layer by layer and fails when an include
# runs up or sideways out of the rooms: a path with "..", one that names no
# room, an include of a room in a higher layer, a room that includes itself by
# another way round (a loop between rooms), or a room that includes what its
# CMake target does not link.
#
# The code stands in src/<layer>/<room>/. The layers are those src/CMakeLists.txt
# adds, lowest first; a room is a folder of a layer with a CMakeLists.txt that
# builds a library or a program and that its layer's CMakeLists.txt adds. An
# include names the layer and the room from src/ ("model/geo/sun_times.h");
# tests/, bench/ and fuzz/ use the rooms, include their own files from the top
# ("tests/support/temp_directory.h") and are checked for the first two rules
# only. A C++ file anywhere else is in no room, and fails too. Both
# "layer/room/file.h" and <layer/room/file.h> are read; a header the build
# makes from file.h.in in its room (model/version/version.h) is a file too.
# Usage: scripts/check-includes.sh
set -euo pipefail
cd "$(dirname "$0")/.."

consumers="tests bench fuzz"
failed=0
fail() {
  echo "check-includes: $*" >&2
  failed=1
}
# The folders a CMakeLists.txt adds, in its order, comments left out.
added_by() {
  sed 's/#.*//' "$1" | sed -n 's/^[[:space:]]*add_subdirectory([[:space:]]*\([A-Za-z0-9_]*\)[[:space:]]*).*/\1/p'
}

mapfile -t layers < <(added_by src/CMakeLists.txt)
[ ${#layers[@]} -gt 0 ] || {
  echo "check-includes: src/CMakeLists.txt adds no layer" >&2
  exit 1
}
grep -qE '^[[:space:]]*add_subdirectory\([[:space:]]*src[[:space:]]*\)' CMakeLists.txt ||
  fail "the top CMakeLists.txt does not add src/ (add_subdirectory(src))"
for folder in src/*/; do
  folder=${folder%/}
  [[ " ${layers[*]} " == *" ${folder#src/} "* ]] || fail "$folder/ is no layer: src/CMakeLists.txt does not add it"
done

declare -A level_of=()
rooms=()
level=0
for layer in "${layers[@]}"; do
  level=$((level + 1))
  added=" $(added_by "src/$layer/CMakeLists.txt" 2>/dev/null | tr '\n' ' ') "
  for folder in "src/$layer"/*/; do
    folder=${folder%/}
    [ -f "$folder/CMakeLists.txt" ] || continue
    grep -qE '^[[:space:]]*add_(library|executable)\(' "$folder/CMakeLists.txt" || continue
    room=${folder#src/}
    [[ $added == *" ${room#*/} "* ]] ||
      fail "$room/ builds a target, but src/$layer/CMakeLists.txt does not add it (add_subdirectory(${room#*/}))"
    rooms+=("$room")
    level_of[$room]=$level
  done
done
is_room() { [ -n "${level_of[$1]:-}" ]; }
is_consumer() { [[ " $consumers " == *" $1 "* ]]; }
# The room of a path under src/ ("model/geo/sun_times.h": model/geo).
room_of() {
  local path=$1
  [[ $path == */*/* ]] || return 0
  echo "${path%%/*}/$(cut -d/ -f2 <<<"$path")"
}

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
# The room of a source file ("src/model/geo/x.cpp": model/geo), or its consumer folder.
owner_of() {
  local file=$1
  if [[ $file == src/* ]]; then
    room_of "${file#src/}"
  elif [[ $file == */* ]] && is_consumer "${file%%/*}"; then
    echo "${file%%/*}"
  fi
}
declare -A owner=()
for file in "${sources[@]}"; do
  who=$(owner_of "$file")
  if [ -n "$who" ] && { is_room "$who" || is_consumer "$who"; }; then
    owner[$file]=$who
  else
    fail "$file is in no room (a room is a folder src/LAYER/ROOM/ with a CMakeLists.txt target that its layer adds)"
  fi
done

# Every include of every source file that names a file of the tree, quoted or
# in angle brackets with a layer or a user of the rooms first: "file<TAB>path".
includes() {
  local file path
  for file in "${sources[@]}"; do
    [ -n "${owner[$file]:-}" ] || continue
    [ -f "$file" ] || continue
    sed -n -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' \
      -e 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/<\1/p' "$file" | while read -r path; do
      if [[ $path == '<'* ]]; then
        path=${path#<}
        [[ $path == */* ]] || continue
        [[ " ${layers[*]} " == *" ${path%%/*} "* ]] || is_consumer "${path%%/*}" || continue
      fi
      printf '%s\t%s\n' "$file" "$path"
    done
  done
}

edges=$(mktemp)
trap 'rm -f "$edges" "$edges.pairs"' EXIT
while IFS=$'\t' read -r file path; do
  from=${owner[$file]}
  if [[ $path == *..* ]]; then
    fail "$file includes \"$path\", which runs up"
    continue
  fi
  if is_consumer "${path%%/*}"; then
    if is_room "$from"; then
      fail "$file includes \"$path\" from ${path%%/*}/"
    elif [ ! -f "$path" ]; then
      fail "$file includes \"$path\", which is no file"
    fi
    continue
  fi
  target=$(room_of "$path")
  if [ -z "$target" ] || ! is_room "$target"; then
    fail "$file includes \"$path\", which names no room (write \"layer/room/file.h\")"
  elif [ ! -f "src/$path" ] && [ ! -f "src/$path.in" ]; then
    fail "$file includes \"$path\", which is no file"
  elif is_room "$from" && [ "$target" != "$from" ]; then
    if [ "${level_of[$target]}" -gt "${level_of[$from]}" ]; then
      fail "$file includes \"$path\": ${from%%/*} is a lower layer than ${target%%/*}"
    fi
    printf '%s %s %s\n' "$from" "$target" "$file" >>"$edges"
  fi
done < <(includes)

# One line for each pair of rooms, with the first file that makes it; the
# graph printed layer by layer.
sort -k1,1 -k2,2 -k3,3 -o "$edges" "$edges"
awk '!seen[$1 " " $2]++' "$edges" >"$edges.pairs"
mv "$edges.pairs" "$edges"
for ((index = ${#layers[@]} - 1; index >= 0; index--)); do
  layer=${layers[$index]}
  echo "$layer/"
  for room in "${rooms[@]}"; do
    [ "${room%%/*}" = "$layer" ] || continue
    used=$(awk -v r="$room" '$1 == r { print $2 }' "$edges" | paste -sd, - | sed 's/,/, /g')
    printf '  %-22s -> %s\n' "${room#*/}" "${used:-(nothing)}"
  done
done

# A loop between rooms: tsort finds the rooms on it; the includes between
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
library_of() {
  sed -n 's/^[[:space:]]*add_library(\([A-Za-z0-9_]*\).*/\1/p' "src/$1/CMakeLists.txt" | head -n 1
}
declare -A room_of_library=()
for room in "${rooms[@]}"; do
  library=$(library_of "$room")
  [ -n "$library" ] && room_of_library[$library]=$room
done
links_of() {
  # The libraries named in the room's target_link_libraries calls, comments left out.
  sed 's/#.*//' "src/$1/CMakeLists.txt" | tr '\n' ' ' | grep -oE 'target_link_libraries\([^)]*\)' | tr ' ()' '\n\n\n' |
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
echo "check-includes: ${#rooms[@]} rooms in ${#layers[@]} layers, no include runs up or against the layers, no loop," \
  "every room links what it includes"
