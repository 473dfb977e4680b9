#!/usr/bin/env bash
# Builds both targets and starts the tool under 64-bit Wine, in the project's own sandboxed prefix
# (build/run/). With a usable X display the window opens there; without one the tool runs under Xvfb,
# a screenshot is saved to build/screenshots/tool.png and the tool is closed again.
#
# The shipped program is the 32-bit build/i686/app/"Velk PDF Removal Tool.exe", for Windows; these Linux
# machines run only 64-bit Windows programs, so the run uses the x86_64 build of the same code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/wine-env.sh"

"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" all

exe="$root/build/x86_64/app/Velk PDF Removal Tool.exe"
echo "Shipped tool (32-bit, for Windows): $root/build/i686/app/Velk PDF Removal Tool.exe"

export HOME="$root/build/run/home"
prefix="$root/build/run/prefix"
mkdir -p "$HOME"
if [ ! -f "$prefix/system.reg" ]; then
  echo "Making the Wine prefix in $prefix ..."
  velk_make_prefix "$prefix"
fi
velk_wine_exports "$prefix"
mkdir -p "$prefix/drive_c/velk-tool"
cp -f "$exe" "$prefix/drive_c/velk-tool/"

VELK_XVFB_PID=""
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Starting the tool on $DISPLAY"
  cd "$prefix/drive_c/velk-tool"
  "$VELK_WINE64" 'C:\velk-tool\Velk PDF Removal Tool.exe'
  exit $?
fi

velk_start_xvfb
trap '"$VELK_WINESERVER" -k >/dev/null 2>&1; kill "$VELK_XVFB_PID" 2>/dev/null' EXIT
echo "No display: running the tool under Xvfb ($DISPLAY)"
cd "$prefix/drive_c/velk-tool"
"$VELK_WINE64" 'C:\velk-tool\Velk PDF Removal Tool.exe' &
tool=$!
window=""
for _ in $(seq 60); do
  window=$(xdotool search --name '^Velk PDF$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$tool" 2>/dev/null || break
  sleep 0.5
done
mkdir -p "$root/build/screenshots"
shot="$root/build/screenshots/tool.png"
if [ -n "$window" ]; then
  sleep 1
  import -display "$DISPLAY" -window root "$shot"
  echo "The tool's window is up; screenshot saved to $shot"
else
  echo "The tool's window did not appear" >&2
  exit 1
fi
