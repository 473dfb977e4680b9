#!/usr/bin/env bash
# Configures and builds both targets: build/x86_64 (the test build, run under Wine) and build/i686
# (the shipped 32-bit tool). Usage: scripts/build.sh [x86_64|i686|all]
# VELK_BUILD_DIR: another build folder (default build/); VELK_TARGETS: build only these targets;
# VELK_BUILD_TESTS=OFF: the tool alone, without the test programs, their data and the benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
which=${1:-all}
jobs=${VELK_JOBS:-$(nproc)}

build_one() {
  local arch=$1 tests=$2
  local dir="${VELK_BUILD_DIR:-$root/build}/$arch"
  # Always configure: the last build in this folder may have been made with other options.
  cmake --no-warn-unused-cli -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DVELK_RUN_TESTS="$tests" -DVELK_BUILD_TESTS="${VELK_BUILD_TESTS:-ON}" >/dev/null
  local targets=()
  for t in ${VELK_TARGETS:-}; do targets+=(--target "$t"); done
  cmake --build "$dir" -j "$jobs" "${targets[@]}"
}

case "$which" in
  x86_64) build_one x86_64 ON ;;
  i686) build_one i686 OFF ;;
  all) build_one x86_64 ON; build_one i686 OFF ;;
  *) echo "usage: $0 [x86_64|i686|all]" >&2; exit 2 ;;
esac
