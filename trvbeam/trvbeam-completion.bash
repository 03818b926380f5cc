# bash completion for trvbeam(1), TARVEK's answers on the command line.
_trvbeam() {
  local current previous
  COMPREPLY=()
  current="${COMP_WORDS[COMP_CWORD]}"
  previous="${COMP_WORDS[COMP_CWORD-1]}"
  case "$previous" in
    --format)
      COMPREPLY=($(compgen -W "text csv json" -- "$current"))
      return 0
      ;;
    --station | --date | --turn | --turn-long)
      # A position, a locator, a day or a place: nothing to offer.
      return 0
      ;;
  esac
  if [[ "$current" == -* ]]; then
    COMPREPLY=($(compgen -W "--station --format --km --miles --sun --date --turn --turn-long --help --version --" \
      -- "$current"))
  fi
  return 0
}
complete -F _trvbeam trvbeam
