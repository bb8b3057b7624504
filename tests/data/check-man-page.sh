#!/bin/sh
# The man page reads without a warning from man and names every subcommand
# that the program's --help names. Usage: check-man-page.sh PAGE.gz PROGRAM
set -eu
page=$(LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -E UTF-8 -l "$1" 2>&1)
case $page in *warning*) printf '%s\n' "$page" >&2; exit 1 ;; esac
for subcommand in $("$2" --help | sed -n 's/^  vantorelle \([a-z][a-z]*\).*/\1/p'); do
  printf '%s\n' "$page" | grep -q "vantorelle $subcommand" || {
    echo "the man page does not name \"$subcommand\"" >&2
    exit 1
  }
done
