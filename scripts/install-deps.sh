#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Vantorelle.
# Idempotent: refreshes the package lists only when something is missing.
# Usage: scripts/install-deps.sh [EXTRA_PACKAGE...]   (what one script needs besides)
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-wayland
  qcoro-qt6-dev
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  libglib2.0-dev libglib2.0-bin shared-mime-info desktop-file-utils
  libbenchmark-dev
  libxcb1-dev libxcb-ewmh-dev libxcb-randr0-dev
  xvfb xauth dbus dbus-x11 openbox
  appstream man-db zsh
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
