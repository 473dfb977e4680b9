#!/usr/bin/env bash
# Builds both targets and runs every test under 64-bit Wine and Xvfb, in a sandbox made fresh for this
# run. Usage: scripts/test.sh [ctest arguments, e.g. -R registry; -L bench -V runs the benchmarks]
# VELK_ARCHS=x86_64 skips the 32-bit build; VELK_BUILD_DIR and VELK_TARGETS as for scripts/build.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/wine-env.sh"

"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" "${VELK_ARCHS:-all}"
build_dir="${VELK_BUILD_DIR:-$root/build}/x86_64"

VELK_SCRATCH=$(mktemp -d /tmp/velk-test.XXXXXX)
export VELK_SCRATCH
export VELK_TEMPLATE_PREFIX="$VELK_SCRATCH/prefix"
export HOME="$VELK_SCRATCH/home"
mkdir -p "$HOME"
VELK_XVFB_PID=""

cleanup() {
  set +e
  velk_wine_exports "$VELK_TEMPLATE_PREFIX"
  "$VELK_WINESERVER" -k >/dev/null 2>&1
  [ -n "$VELK_XVFB_PID" ] && kill "$VELK_XVFB_PID" 2>/dev/null && wait "$VELK_XVFB_PID" 2>/dev/null
  [ "${VELK_KEEP_SCRATCH:-0}" = 1 ] || rm -rf "$VELK_SCRATCH"
}
trap cleanup EXIT

velk_start_xvfb
echo "Sandbox: $VELK_SCRATCH (display $DISPLAY)"
start=$(date +%s)
velk_make_prefix "$VELK_TEMPLATE_PREFIX"
# A test program that crashes fails at once with its backtrace. Saved to the prefix's files (the server
# ends) before any test copies them.
velk_no_crash_dialog "$VELK_TEMPLATE_PREFIX" && "$VELK_WINESERVER" -w ||
  { echo "cannot turn the crash dialog off" >&2; exit 1; }
# Test data built with the tests (MSI packages, helper programs) is part of the template.
if [ -d "$build_dir/testdata" ]; then
  cp -a "$build_dir/testdata" "$VELK_TEMPLATE_PREFIX/drive_c/velk-tests/data"
fi
# One persistent server and one boot before CTest: each test then starts in well under a second.
velk_wine_exports "$VELK_TEMPLATE_PREFIX"
"$VELK_WINESERVER" -p
"$VELK_WINE64" wineboot </dev/null >/dev/null 2>&1
echo "Wine prefix ready in $(( $(date +%s) - start )) s"

cd "$build_dir"
# Benchmarks (label "bench") print figures and take minutes. They are registered for the CTest
# configuration "bench" alone, so a plain run or a name filter leaves them out; asking for their label
# (scripts/test.sh -L bench -V) selects that configuration.
config=()
previous=""
for arg in "$@"; do
  case "$previous" in -L|--label-regex) [[ bench =~ $arg ]] && config=(-C bench) ;; esac
  previous=$arg
done
ctest --output-on-failure -j "$(nproc)" "${config[@]}" "$@"
