#!/usr/bin/env bash
# Installs what Vantorelle needs, builds it with warnings as errors and runs every test.
# With --sanitize, the build and the tests run under AddressSanitizer and UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The compositors and window managers of the placing tests (sway, KWin, i3), and the
# protocols of their fixture window.
bash "$root/scripts/install-deps.sh" sway libwayland-dev wayland-protocols kwin-wayland i3-wm

build_dir="$root/build-tests"
options=(-DVANTORELLE_WERROR=ON -DVANTORELLE_BUILD_TESTS=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir="$root/build-sanitize"
  options+=(-DVANTORELLE_SANITIZE=ON)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
fi

BUILD_TYPE=Debug bash "$root/scripts/build.sh" "$build_dir" "${options[@]}"
ctest --test-dir "$build_dir" --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600
