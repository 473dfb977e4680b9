#!/usr/bin/env bash
# CTest's cross-compiling emulator: runs one Windows test program under 64-bit Wine in the run's sandbox
# (set up by scripts/test.sh: VELK_SCRATCH, WINEPREFIX, DISPLAY).
#
# The program is copied into C:\velk-tests of the prefix and started from there. A test marked
# FRESH_PREFIX (VELK_FRESH_PREFIX=1) gets its own copy of the template prefix, with its own wineserver,
# thrown away afterwards. VELK_WINEDEBUG (a test's environment: HEAP_CHECKS in
# cmake/VelkTesting.cmake) sets Wine's debug channels for the program, none by default.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"

exe="$1"; shift
if [ -z "${VELK_SCRATCH:-}" ] || [ -z "${VELK_TEMPLATE_PREFIX:-}" ]; then
  echo "wine-run.sh: run the tests through scripts/test.sh (no sandbox prefix set up)" >&2
  exit 2
fi

name=$(basename "$exe")
prefix="$VELK_TEMPLATE_PREFIX"
fresh=""
if [ "${VELK_FRESH_PREFIX:-0}" = 1 ]; then
  fresh=$(mktemp -d "$VELK_SCRATCH/prefix-${name%.exe}.XXXX")
  velk_copy_prefix "$VELK_TEMPLATE_PREFIX" "$fresh"
  prefix="$fresh"
fi
velk_wine_exports "$prefix"
export WINEDEBUG="${VELK_WINEDEBUG:--all}"

dir="$prefix/drive_c/velk-tests"
mkdir -p "$dir"
cp -f "$exe" "$dir/$name"
export VELK_TEST_DATA='C:\velk-tests\data'

# The program writes to a file that is followed onto stdout until the program ends. A Wine program that
# it starts and that lives on after it (the desktop program, started by the first test that opens a
# window) inherits the file, not CTest's pipe, so CTest does not wait for it: each test is charged its
# own time only.
output=$(mktemp "$VELK_SCRATCH/output-${name%.exe}.XXXX")
cd "$dir"
"$VELK_WINE64" "C:\\velk-tests\\$name" "$@" </dev/null >"$output" 2>&1 &
program=$!
tail -s 0.1 --pid="$program" -n +1 -f "$output" &
follower=$!
wait "$program"
rc=$?
wait "$follower"
# A crash fails the test whatever exit code the process left (velk_crash_lines): a crashed program can
# end with 0. (The sandbox's prefix has the crash dialog off: Wine's line for the exception and the
# backtrace are in the output above.)
if velk_crash_lines "$output" >/dev/null; then
  echo "wine-run.sh: $name crashed (exit code $rc): the test fails"
  [ "$rc" = 0 ] && rc=1
fi
rm -f "$output"

if [ -n "$fresh" ]; then
  "$VELK_WINESERVER" -k >/dev/null 2>&1
  "$VELK_WINESERVER" -w >/dev/null 2>&1
  rm -rf "$fresh"
fi
exit $rc
