#!/usr/bin/env bash
# Shows the window without a desktop: starts it under Xvfb with openbox over a
# fixture catalogue with real theme icons, walks it through its pages and
# sheets, and writes PNG files in the light and a dark palette, and in
# Plasma's Breeze Dark colours read from a kdeglobals file, in German (*-light-de)
# and mirrored as for a right-to-left language (*-light-rtl); then
# wayland-main-window.png: the real program as a native window in a headless
# Wayland session (sway, shot with grim).
# Usage: scripts/screenshots.sh [OUTPUT_DIR]   (default: build-tests/screenshots)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-tests/screenshots}"
bash "$root/scripts/install-deps.sh" sway libwayland-dev wayland-protocols grim
BUILD_TYPE=Debug bash "$root/scripts/build.sh" "$root/build-tests" -DVANTORELLE_BUILD_TESTS=ON >/dev/null
tour="$root/build-tests/tests/ui/vantorelle_screenshots"
mkdir -p "$out"

# run_tour PALETTE [LANG [TOUR_ARGUMENTS...]]
run_tour() {
  local palette="$1" language="${2:-C.UTF-8}"
  shift $(($# < 2 ? $# : 2))
  local home desktop=()
  home="$(mktemp -d)"
  # A user of their own: fresh settings and state, the fixture applications only.
  # The system's MIME database only, so that files are known by their type.
  mkdir -p "$home/data" "$home/bin" "$home/system/applications" "$home/config"
  ln -s /usr/share/mime "$home/system/mime"
  cp -r "$root/tests/ui/fixtures/applications" "$home/data/"
  # Plasma's dark colours, as Qt reads them from kdeglobals in a Plasma session.
  if [ "$palette" = "--plasma" ]; then
    cp "$root/tests/ui/fixtures/plasma-dark/kdeglobals" "$home/config/"
    desktop=(XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5)
  fi
  # The calculator stays open for a while, so that its launch can be seen.
  printf '#!/bin/sh\nsleep 4\n' > "$home/bin/tour-calculator"
  chmod +x "$home/bin/tour-calculator"
  env -i PATH="$home/bin:$PATH" HOME="$home" LANG="$language" \
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state" \
    XDG_DATA_HOME="$home/data" XDG_DATA_DIRS="$home/system" XDG_RUNTIME_DIR="$home" \
    QT_QPA_PLATFORM=xcb "${desktop[@]}" \
    xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
      XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_HOME= openbox >/dev/null 2>&1 &
      sleep 1
      "$0" "$@"' "$tour" "$out" $palette "$@"
  rm -rf "$home"
}

# The program itself with two sets, in headless sway (as nobody where this runs
# as root: sway refuses root), shot with grim from the compositor's output.
wayland_shot() {
  local home sway_pid program="$root/build-tests/src/shell/vantorelle"
  home="$(mktemp -d)"
  chmod 711 "$home"
  mkdir -p "$home/data" "$home/run" "$home/sway"
  chmod 700 "$home/run" "$home/sway"
  cp -r "$root/tests/ui/fixtures/applications" "$home/data/"
  printf 'output HEADLESS-1 resolution 1280x800\nxwayland disable\n' >"$home/sway/config"
  chmod 644 "$home/sway/config"
  local as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody: "$home/sway"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  env -i PATH="$PATH" HOME="$home/sway" XDG_RUNTIME_DIR="$home/sway" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway -c "$home/sway/config" \
    >"$home/sway.log" 2>&1 &
  sway_pid=$!
  local user=(env -i PATH="$PATH" HOME="$home" LANG=C.UTF-8 XDG_SESSION_TYPE=wayland
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state"
    XDG_DATA_HOME="$home/data" XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_RUNTIME_DIR="$home/run")
  for _ in $(seq 100); do
    [ -S "$home/sway/wayland-1" ] && break
    sleep 0.1
  done
  local display="$home/sway/wayland-1"
  "${user[@]}" "$program" create Writing org.example.Notes org.example.Dictionary org.example.Mail >/dev/null
  "${user[@]}" "$program" create Listening org.example.Music org.example.Files >/dev/null
  # No session bus: the instance socket in its runtime folder serves.
  "${user[@]}" WAYLAND_DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-bus" \
    "$program" >"$home/program.log" 2>&1 &
  local program_pid=$!
  for _ in $(seq 150); do
    SWAYSOCK="$(ls "$home"/sway/sway-ipc.*.sock 2>/dev/null)" swaymsg -t get_tree 2>/dev/null |
      grep -q '"app_id": "com.trovendale.Vantorelle"' && break
    sleep 0.2
  done
  sleep 1 # its first frames
  WAYLAND_DISPLAY="$display" grim -o HEADLESS-1 "$out/wayland-main-window.png" ||
    echo "no Wayland shot; sway said: $(tail -3 "$home/sway.log")" >&2
  kill "$program_pid" "$sway_pid" 2>/dev/null || true
  wait "$program_pid" "$sway_pid" 2>/dev/null || true
  rm -rf "$home"
}

run_tour ""
run_tour "--dark"
run_tour "--plasma"
# In German (LANG alone, as a login sets it), and mirrored as for a
# right-to-left language.
run_tour "" de_DE.UTF-8 --tag de
run_tour "" C.UTF-8 -reverse --tag rtl
wayland_shot
ls "$out"/*.png
