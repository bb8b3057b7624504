#!/bin/sh
# Fails when a shipped translation lacks a text of the sources: lupdate brings
# copies of the .ts files up to date with the sources (as
# scripts/update-translations.sh does), and no message of a shipped language
# may then be unfinished. vantorelle_en carries only the English plural forms:
# of it, only the plural messages must be finished.
# Usage: check-translations.sh LUPDATE SOURCE_DIR LANGUAGE...
set -eu
lupdate="$1"
root="$2"
shift 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/translations"
for language in en "$@"; do
  cp "$root/translations/vantorelle_$language.ts" "$work/translations/"
done
cd "$root"
"$lupdate" -silent -no-obsolete -locations none src -ts "$work"/translations/*.ts

# Prints the source of each unfinished message (of the plural ones only with -v plural=1).
unfinished() {
  awk -v plural="${2:-0}" '
    /<message/ { inMessage = 1; numerus = /numerus="yes"/; source = ""; open = 0 }
    inMessage && /<source>/ { source = $0; sub(/.*<source>/, "", source); sub(/<\/source>.*/, "", source) }
    inMessage && /type="unfinished"/ { open = 1 }
    /<\/message>/ { if (open && (!plural || numerus)) print "  " source; inMessage = 0 }
  ' "$1"
}

status=0
for file in "$work"/translations/*.ts; do
  name="$(basename "$file")"
  if [ "$name" = vantorelle_en.ts ]; then
    missing="$(unfinished "$file" 1)"
  else
    missing="$(unfinished "$file")"
  fi
  if [ -n "$missing" ]; then
    echo "translations/$name: unfinished after lupdate (run scripts/update-translations.sh, then translate):"
    echo "$missing"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "every shipped language is complete: en (plurals) $*"
exit "$status"
