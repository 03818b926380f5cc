#!/usr/bin/env bash
# trvbeam's bash completion, loaded as bash-completion loads it: the options,
# the formats after --format, nothing for a place or a position.
set -euo pipefail
source "$1"
complete_words() {  # the words typed so far; prints what is offered
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _trvbeam
  echo "${COMPREPLY[*]:-}"
}
fail=0
check() {  # expected, then the words
  local expected=$1
  shift
  local got
  got=$(complete_words "$@")
  if [ "$got" != "$expected" ]; then
    echo "after '$*': offered '$got', expected '$expected'"
    fail=1
  fi
}
check "--format" trvbeam --fo
check "--turn --turn-long" trvbeam --tu
check "text csv json" trvbeam --format ""
check "csv" trvbeam --format c
check "" trvbeam --station ""
check "" trvbeam W6
check "--spots" trvbeam --sp
check "20m 2m" trvbeam --spots --band 2
check "" trvbeam --spots --cluster ""
# --format=csv as bash splits it at the "=".
check "text csv json" trvbeam --format =
check "csv" trvbeam --format = c
# After -- every word is a WHAT.
check "" trvbeam -- --
[ "$(complete -p trvbeam)" = "complete -F _trvbeam trvbeam" ] || { echo "not registered for trvbeam"; fail=1; }
exit $fail
