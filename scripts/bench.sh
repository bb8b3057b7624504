#!/usr/bin/env bash
# Installs what Vantorelle needs, builds the benchmarks in Release and runs them: the catalogue
# scan, the main-thread stall during a set launch, a one-application launch against gio launch, the window against a bare Qt window, the window
# while 1,000 entries are installed at once, and the desktop's search over 1,000 sets.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
BUILD_TYPE=Release bash "$root/scripts/build.sh" "$root/build-bench" \
  -DVANTORELLE_BUILD_BENCHMARKS=ON -DVANTORELLE_BUILD_TESTS=OFF
cmake --build "$root/build-bench" --target run_catalog_benchmark
cmake --build "$root/build-bench" --target run_launch_stall_benchmark
cmake --build "$root/build-bench" --target run_launch_benchmark
cmake --build "$root/build-bench" --target run_window_benchmark
cmake --build "$root/build-bench" --target run_window_sets_benchmark
cmake --build "$root/build-bench" --target run_catalog_burst_benchmark
cmake --build "$root/build-bench" --target run_desktop_search_benchmark
