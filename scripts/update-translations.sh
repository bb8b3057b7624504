#!/usr/bin/env bash
# Brings the window's translations up to date with the sources: new and changed
# texts of tr() go into every translations/vantorelle_LANG.ts as unfinished
# messages, texts no longer in the sources are dropped. Translate the unfinished
# ones afterwards (linguist, or any editor: remove type="unfinished" once the
# <translation> is written); the build's check fails while one is left.
# Usage: scripts/update-translations.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
lupdate="$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)"
cd "$root"
"$lupdate" -no-obsolete -locations none src -ts translations/vantorelle_*.ts
