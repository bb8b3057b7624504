#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one of them.
# Usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   TARGET: store, cache, desktop-entry, link or ini.
# The committed seeds (fuzz/corpus/TARGET) are only read; what the run learns
# goes to $FUZZ_CORPUS (default build-fuzz/corpus/TARGET), kept between runs;
# $FUZZ_BUILD_DIR chooses another build folder.
# A crash, a hang (10 s on one input) or a sanitizer report fails the run and
# leaves the input in build-fuzz/artifacts/TARGET/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
targets=(store cache desktop-entry link ini)
if [ $# -lt 2 ] || [[ ! " ${targets[*]} " =~ " $1 " ]] || [[ ! "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 {store|cache|desktop-entry|link|ini} SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target="$1"
seconds="$2"
shift 2

# clang and its runtime (libFuzzer, the sanitizers), only for fuzzing.
bash "$root/scripts/install-deps.sh" clang libclang-rt-dev

build_dir="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
mkdir -p "$build_dir"
# One build at a time in a folder, so that several targets can be started together.
(
  flock 9
  CXX=clang++ cmake -S "$root/fuzz" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build_dir" --target "fuzz-$target" --parallel "$(nproc)" >/dev/null
) 9>"$build_dir/.build-lock"

case "$target" in
  link) max_len=1024 ;;
  *) max_len=8192 ;;
esac
corpus="${FUZZ_CORPUS:-$build_dir/corpus/$target}"
artifacts="$build_dir/artifacts/$target"
mkdir -p "$corpus" "$artifacts"

# Qt is built without frame pointers, so the fast unwinder records a new (and
# meaningless) stack for almost every allocation inside Qt, and the store of
# those stacks grows by a gigabyte an hour; no allocation stacks are kept.
# Run a found input again without ASAN_OPTIONS for them.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:malloc_context_size=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build_dir/fuzz-$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" \
  "$corpus" "$root/fuzz/corpus/$target"
