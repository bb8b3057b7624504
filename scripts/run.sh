#!/usr/bin/env bash
# Installs what Vantorelle needs, builds it and starts it with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build" -DVANTORELLE_BUILD_TESTS=OFF
exec "$root/build/src/shell/vantorelle" "$@"
