#!/usr/bin/env bash
# Shows the window without a desktop: starts it under Xvfb with openbox over a
# fixture catalogue with real theme icons, walks it through its pages and
# sheets, and writes PNG files in the light and a dark palette.
# Usage: scripts/screenshots.sh [OUTPUT_DIR]   (default: build-tests/screenshots)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-tests/screenshots}"
bash "$root/scripts/install-deps.sh"
BUILD_TYPE=Debug bash "$root/scripts/build.sh" "$root/build-tests" -DVANTORELLE_BUILD_TESTS=ON >/dev/null
tour="$root/build-tests/tests/ui/vantorelle_screenshots"
mkdir -p "$out"

run_tour() {
  local palette="$1"
  local home
  home="$(mktemp -d)"
  # A user of their own: fresh settings and state, the fixture applications only.
  # The system's MIME database only, so that files are known by their type.
  mkdir -p "$home/data" "$home/bin" "$home/system/applications"
  ln -s /usr/share/mime "$home/system/mime"
  cp -r "$root/tests/ui/fixtures/applications" "$home/data/"
  # The calculator stays open for a while, so that its launch can be seen.
  printf '#!/bin/sh\nsleep 4\n' > "$home/bin/tour-calculator"
  chmod +x "$home/bin/tour-calculator"
  env -i PATH="$home/bin:$PATH" HOME="$home" LANG=C.UTF-8 \
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state" \
    XDG_DATA_HOME="$home/data" XDG_DATA_DIRS="$home/system" XDG_RUNTIME_DIR="$home" \
    QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
      XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_HOME= openbox >/dev/null 2>&1 &
      sleep 1
      "$0" "$@"' "$tour" "$out" $palette
  rm -rf "$home"
}

run_tour ""
run_tour "--dark"
ls "$out"/*.png
