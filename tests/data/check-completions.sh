#!/usr/bin/env bash
# Runs the bash and zsh completions against the built program over sets of a
# user of their own, as the shells call them, and compares what they offer.
# Usage: check-completions.sh PROGRAM COMPLETIONS_DIR
set -euo pipefail
program=$1
completions=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
export XDG_DATA_HOME=$home/data XDG_DATA_DIRS=$home/none
mkdir -p "$home/bin" "$home/data/applications"
ln -s "$program" "$home/bin/vantorelle"
export PATH="$home/bin:$PATH"
printf '[Desktop Entry]\nType=Application\nName=Editor\nExec=sh\n' \
  >"$home/data/applications/org.example.Editor.desktop"
for name in "Work Apps" "Writing" "It's odd"; do
  vantorelle create "$name" org.example.Editor >/dev/null
done

failures=0
expect() {
  local shell=$1 got=$2 want=$3
  shift 3
  if [[ $got != "$want" ]]; then
    printf '%s, "%s": got [%s], want [%s]\n' "$shell" "$*" "$got" "$want" >&2
    failures=$((failures + 1))
  fi
}

# bash: as readline calls the function, with the words so far.
source "$completions/vantorelle.bash"
bash_offers() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _vantorelle vantorelle "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" || true
  local IFS='|'
  echo "${COMPREPLY[*]}"
}
expect bash "$(bash_offers vantorelle la)" "launch" vantorelle la
expect bash "$(bash_offers vantorelle --verbose d)" "duplicate|delete" vantorelle --verbose d
expect bash "$(bash_offers vantorelle launch W)" 'Work\ Apps|Writing' vantorelle launch W
expect bash "$(bash_offers vantorelle launch 'Work\ ')" 'Work\ Apps' vantorelle launch 'Work\ '
expect bash "$(bash_offers vantorelle delete I)" "It\\'s\\ odd" vantorelle delete I
expect bash "$(bash_offers vantorelle add Writing org)" "org.example.Editor" vantorelle add Writing org
expect bash "$(bash_offers vantorelle order Writing m)" "mostRecent|manual" vantorelle order Writing m
expect bash "$(bash_offers vantorelle create New "")" "org.example.Editor" vantorelle create New
expect bash "$(bash_offers vantorelle create "")" "" vantorelle create

# zsh: the completion function over stand-ins for the completion system's
# own helpers, which print what would be offered.
if command -v zsh >/dev/null; then
  zsh_offers() {
    zsh -f -c '
      compadd() { [[ $1 == -a ]] && print -l -- "${(@P)2}" || { [[ $1 == -- ]] && shift; print -l -- "$@" } }
      _wanted() { shift 3; "$@" }
      _call_program() { shift; eval "$@" }
      _files() { print FILES }
      source "$1" >/dev/null
      shift
      words=("$@"); CURRENT=$#words; PREFIX=$words[-1]
      _vantorelle' zsh "$completions/_vantorelle" "$@" | paste -sd'|'
  }
  expect zsh "$(zsh_offers vantorelle "")" "$(vantorelle --help |
    sed -n 's/^  vantorelle \([a-z][a-z]*\).*/\1/p' | paste -sd'|')" vantorelle
  expect zsh "$(zsh_offers vantorelle launch "")" "Work Apps|Writing|It's odd" vantorelle launch
  expect zsh "$(zsh_offers vantorelle --verbose add Writing "")" "org.example.Editor" \
    vantorelle --verbose add Writing
  expect zsh "$(zsh_offers vantorelle configure W org.example.Editor --files "")" "FILES" \
    vantorelle configure W org.example.Editor --files
fi
((failures == 0)) && echo "completions: all offers as expected"
exit $((failures > 0))
