#!/bin/sh
# Writes the gzip-compressed man page from the program's --help.
# Usage: make-man-page.sh PROGRAM VERSION DATE OUTPUT.gz
set -eu
# In no user's language: the page is the same wherever it is built.
export LC_ALL=C
help=$("$1" --help)
printf '%s\n' "$help" |
  awk -v version="$2" -v date="$3" -f "$(dirname "$0")/help-to-man.awk" |
  gzip -9n > "$4.tmp"
mv "$4.tmp" "$4"
