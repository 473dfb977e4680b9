#!/usr/bin/env bash
# Builds the tool (without the tests) and starts it under 64-bit Wine, in the project's own sandboxed
# prefix (build/run/). With a usable X display the window opens there; without one the tool runs under
# Xvfb, a screenshot of its window is saved to build/screenshots/tool.png and the tool is closed again.
#
# The shipped program is the 32-bit build/i686/app/"Velk PDF Removal Tool.exe", for Windows; these Linux
# machines run only 64-bit Windows programs, so the run uses the x86_64 build of the same code. The
# 32-bit build is made once the tool's window is up.
set -euo pipefail
started=$SECONDS
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/wine-env.sh"

"$root/scripts/setup-deps.sh"

run_home="$root/build/run/home"
prefix="$root/build/run/prefix"
mkdir -p "$run_home"
# The first run boots the prefix while the tool builds.
prefix_pid=""
if [ ! -f "$prefix/system.reg" ]; then
  echo "Making the Wine prefix in $prefix (beside the build) ..."
  (HOME="$run_home" velk_make_prefix "$prefix") &
  prefix_pid=$!
fi

VELK_BUILD_TESTS=OFF "$root/scripts/build.sh" x86_64
if [ -n "$prefix_pid" ] && ! wait "$prefix_pid"; then
  echo "Making the Wine prefix failed" >&2
  exit 1
fi

export HOME="$run_home"
velk_wine_exports "$prefix"
mkdir -p "$prefix/drive_c/velk-tool"
cp -f "$root/build/x86_64/app/Velk PDF Removal Tool.exe" "$prefix/drive_c/velk-tool/"

VELK_XVFB_PID=""
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Starting the tool on $DISPLAY"
else
  velk_start_xvfb
  trap '"$VELK_WINESERVER" -k >/dev/null 2>&1; kill "$VELK_XVFB_PID" 2>/dev/null' EXIT
  echo "No display: running the tool under Xvfb ($DISPLAY)"
fi
(cd "$prefix/drive_c/velk-tool" && exec "$VELK_WINE64" 'C:\velk-tool\Velk PDF Removal Tool.exe') &
tool=$!

# The window counts as shown once its page is painted: the page's blue border in its top left pixel.
window=""
painted=""
deadline=$((SECONDS + 60))
while (( SECONDS < deadline )); do
  kill -0 "$tool" 2>/dev/null || break
  [ -n "$window" ] || window=$(xdotool search --onlyvisible --name '^Velk PDF$' 2>/dev/null | head -n 1 || true)
  if [ -n "$window" ]; then
    pixel=$(import -display "$DISPLAY" -window "$window" -crop 1x1+0+0 +repage -depth 8 txt:- 2>/dev/null |
            grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 || true)
    if [ "${pixel^^}" = "#0072C6" ]; then
      painted=yes
      break
    fi
  fi
  sleep 0.2
done
if [ -z "$painted" ]; then
  echo "The tool's window did not appear within 60 s" >&2
  exit 1
fi
echo "The tool's window is up, $((SECONDS - started)) s after scripts/run.sh started"
if [ -n "$VELK_XVFB_PID" ]; then
  mkdir -p "$root/build/screenshots"
  shot="$root/build/screenshots/tool.png"
  import -display "$DISPLAY" -window "$window" "$shot"
  echo "Screenshot of the tool's window: $shot"
fi

status=0
echo "Building the shipped 32-bit tool ..."
if VELK_BUILD_TESTS=OFF "$root/scripts/build.sh" i686; then
  echo "Shipped tool (32-bit, for Windows): $root/build/i686/app/Velk PDF Removal Tool.exe"
else
  echo "The 32-bit build failed" >&2
  status=1
fi
if [ -z "$VELK_XVFB_PID" ]; then
  wait "$tool" || status=$?
fi
exit $status
