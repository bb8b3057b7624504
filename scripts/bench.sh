#!/usr/bin/env bash
# Installs what Vantorelle needs, builds the benchmarks in Release and runs them: the catalogue
# scan, the main-thread stall during a set launch, and the window against a bare Qt window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
BUILD_TYPE=Release bash "$root/scripts/build.sh" "$root/build-bench" \
  -DVANTORELLE_BUILD_BENCHMARKS=ON -DVANTORELLE_BUILD_TESTS=OFF
cmake --build "$root/build-bench" --target run_catalog_benchmark
cmake --build "$root/build-bench" --target run_launch_stall_benchmark
cmake --build "$root/build-bench" --target run_window_benchmark
