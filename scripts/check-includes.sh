#!/usr/bin/env bash
# Prints each room's includes (the rooms its files include) and fails when an
# include runs up or sideways out of the rooms: a path with "..", one that
# names no room, a room that includes itself by another way round (a cycle
# between rooms), or a room that includes what its CMake target does not link.
# A room is a top-level folder with a CMakeLists.txt that builds a library or a
# program; tests/, bench/ and fuzz/ use the rooms and are checked for the first
# two rules only.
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

# Every quoted include of every source file: "file<TAB>path".
includes() {
  git ls-files --cached --others --exclude-standard -- "$@" | grep -E '\.(h|cpp)$' | while read -r file; do
    [ -f "$file" ] || continue
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | while read -r path; do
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
    printf '%s %s\n' "$room" "$target" >>"$edges"
  fi
done < <(includes "${rooms[@]}" $consumers)

sort -u -o "$edges" "$edges"
for room in "${rooms[@]}"; do
  used=$(awk -v r="$room" '$1 == r { print $2 }' "$edges" | paste -sd, - | sed 's/,/, /g')
  printf '%-10s -> %s\n' "$room" "${used:-(nothing)}"
done

# A cycle between rooms: tsort names the rooms on it.
if ! cycle=$( (cat "$edges"; for room in "${rooms[@]}"; do echo "$room $room"; done) | tsort 2>&1 >/dev/null); then
  fail "the rooms include each other round a loop: $cycle"
elif [ -n "$cycle" ]; then
  fail "the rooms include each other round a loop: $cycle"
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
  # The libraries named in the room's target_link_libraries calls.
  tr '\n' ' ' <"$1/CMakeLists.txt" | grep -oE 'target_link_libraries\([^)]*\)' | tr ' ()' '\n\n\n' |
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
while read -r room target; do
  reaches "$room" "$target" || fail "$room includes $target but its CMake target does not link it"
done <"$edges"

[ "$failed" -eq 0 ] || exit 1
echo "check-includes: ${#rooms[@]} rooms, no include runs up, no loop"
