#!/usr/bin/env bash
# Builds the Debian package in build-package (a Release build of the program
# alone, with Debian's hardening flags, then CPack), lists its files and checks
# them: the translations, the desktop entry, the AppStream metainfo, lintian (no error).
# With --install it then installs the package with apt-get, which pulls its
# dependencies, and checks the installed program: --version, its window under
# Xvfb (shown, then closed as the window manager closes it), GIO's list of
# applications and the default handler of vantorelle:// links.
# Usage: scripts/package.sh [--install]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh" lintian appstream dpkg-dev file binutils xdg-utils wmctrl
build_dir="$root/build-package"
app_id=com.trovendale.Vantorelle

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVANTORELLE_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build_dir" --parallel "${JOBS:-$(nproc)}"
rm -f "$build_dir"/vantorelle_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb="$(ls "$build_dir"/vantorelle_*.deb)"
echo "== $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
# The libraries' packages are found by dpkg-shlibdeps, not written by hand.
dpkg-deb --field "$deb" Depends | grep -q "libqt6widgets6 (>=" || {
  echo "the package's dependencies lack the libraries the program links" >&2
  exit 1
}

contents="$(mktemp -d)"
trap 'rm -rf "$contents"' EXIT
dpkg-deb --extract "$deb" "$contents"
# The window's translations (English: its plural forms).
for language in en de fr; do
  [ -s "$contents/usr/share/vantorelle/translations/vantorelle_$language.qm" ] || {
    echo "the package lacks the translation vantorelle_$language.qm" >&2
    exit 1
  }
done
dpkg-deb --field "$deb" Recommends | grep -q "qt6-translations-l10n" || {
  echo "the package does not recommend Qt's own translations" >&2
  exit 1
}
desktop-file-validate "$contents/usr/share/applications/$app_id.desktop"
# Offline: the screenshots are links to published files, not fetched here.
appstreamcli validate --no-net "$contents/usr/share/metainfo/$app_id.metainfo.xml"
# Files configured with a path (D-Bus services) name the packaged binary.
if grep -rl /usr/local "$contents/usr/share"; then
  echo "the files above name /usr/local, where the package puts nothing" >&2
  exit 1
fi
lintian --fail-on error "$deb"
echo "== the package's files are valid"

[ "${1:-}" = "--install" ] || exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb"
vantorelle --version

# A user of their own, with the system's application folders.
home="$contents/home"
mkdir -p "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home"
unset XDG_DATA_DIRS XDG_CONFIG_DIRS

handlers="$(gio mime x-scheme-handler/vantorelle)"
echo "$handlers"
grep -q "^[[:space:]]*$app_id.desktop$" <<<"$handlers" || {
  echo "GIO does not list $app_id for vantorelle:// links" >&2
  exit 1
}
default="$(xdg-mime query default x-scheme-handler/vantorelle)"
[ "$default" = "$app_id.desktop" ] || {
  echo "xdg-mime names \"$default\" as the handler of vantorelle:// links" >&2
  exit 1
}

# The window shows, then closes when the window manager asks it to, and the
# program ends (no tray host runs here, so closing the window quits).
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" bash -euo pipefail -c '
  openbox >/dev/null 2>&1 &
  # A window mapped while openbox is still taking over the display can be left
  # unmanaged, and then no window manager lists it: start once it has.
  for _ in $(seq 100); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.2
  done
  wmctrl -m >/dev/null || { echo "openbox did not take over the display" >&2; exit 1; }
  log="$(mktemp)"
  vantorelle >"$log" 2>&1 &
  program=$!
  for _ in $(seq 100); do
    wmctrl -l -p 2>/dev/null | grep -q " $program " && break
    sleep 0.2
  done
  wmctrl -l -p | grep " $program " || {
    echo "no window appeared; the program said:" >&2
    cat "$log" >&2
    kill $program
    exit 1
  }
  wmctrl -i -c "$(wmctrl -l -p | awk -v pid=$program "\$3 == pid { print \$1; exit }")"
  for _ in $(seq 50); do
    kill -0 $program 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 $program 2>/dev/null; then
    echo "the program did not end when its window was closed" >&2
    kill $program
    exit 1
  fi
  wait $program
  echo "== the window showed and closed"'
