# bash completion for trvbeam(1), TARVEK's answers on the command line.
_trvbeam() {
  local current previous
  COMPREPLY=()
  current="${COMP_WORDS[COMP_CWORD]}"
  previous="${COMP_WORDS[COMP_CWORD-1]}"
  # bash splits --format=csv at the "=" (COMP_WORDBREAKS): the option is
  # the word before it.
  if [[ "$current" == "=" ]]; then
    current=""
  elif [[ "$previous" == "=" && $COMP_CWORD -ge 2 ]]; then
    previous="${COMP_WORDS[COMP_CWORD-2]}"
  fi
  case "$previous" in
    --format)
      COMPREPLY=($(compgen -W "text csv json" -- "$current"))
      return 0
      ;;
    --band)
      COMPREPLY=($(compgen -W "160m 80m 60m 40m 30m 20m 17m 15m 12m 10m 6m 4m 2m 70cm other" -- "$current"))
      return 0
      ;;
    --station | --date | --turn | --turn-long | --cluster | --in | --filter | --count)
      # A position, a locator, a day, a place, a node, a sector, words or a number: nothing to offer.
      return 0
      ;;
  esac
  # After -- every word is a WHAT.
  local word
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    [[ "$word" == "--" ]] && return 0
  done
  if [[ "$current" == -* ]]; then
    COMPREPLY=($(compgen -W "--station --format --km --miles --sun --date --local --turn --turn-long --spots --cluster --in --band --filter --count --help --version --" \
      -- "$current"))
  fi
  return 0
}
complete -F _trvbeam trvbeam
