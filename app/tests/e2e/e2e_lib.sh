# Sourced by the end-to-end test scripts: a copy of the run's template prefix and a display of the test's
# own, the tool started from inside the prefix, pointer and keyboard input with xdotool, bounded waits.
#
#   e2e_init <name> <tool exe> <helper exe> <build folder>
#
# Everything the test makes lives in $E2E_WORK (under the run's $VELK_SCRATCH) and is removed at exit,
# with the prefix's wineserver, the tool, the helper processes and the display ended. Every wait is
# bounded; a timeout is a failure. Besides its own limit, every wait ends at the test's deadline,
# VELK_E2E_DEADLINE seconds after e2e_init (set below the test's CTest timeout, so that the test ends by
# itself, cleans up and says what it was waiting for).

e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$e2e_here/../../../scripts/wine-env.sh"

E2E_TOOL_PID=""
E2E_HOST_PID=""
E2E_XVFB_PID=""
E2E_FAILURES=0

e2e_log() { echo "[$(date +%H:%M:%S)] $*"; }
e2e_fail() { echo "FAIL: $*" >&2; E2E_FAILURES=$((E2E_FAILURES + 1)); }
# Ends the test at once: the cleanup runs from the exit trap.
e2e_abort() { echo "FAIL: $*" >&2; exit 1; }

e2e_init() {
  local name="$1"
  E2E_TOOL_EXE="$2"
  E2E_HELPER_EXE="$3"
  E2E_BUILD_DIR="$4"
  if [ -z "${VELK_SCRATCH:-}" ] || [ -z "${VELK_TEMPLATE_PREFIX:-}" ]; then
    echo "run the tests through scripts/test.sh (no sandbox prefix set up)" >&2
    exit 2
  fi
  for program in xdotool Xvfb xdpyinfo import convert; do
    command -v "$program" >/dev/null || { echo "$program is missing (scripts/setup-deps.sh)" >&2; exit 2; }
  done
  E2E_DEADLINE_SECONDS=${VELK_E2E_DEADLINE:-240}
  E2E_DEADLINE=$((SECONDS + E2E_DEADLINE_SECONDS))
  E2E_WORK=$(mktemp -d "$VELK_SCRATCH/e2e-$name.XXXX")
  trap e2e_cleanup EXIT
  export VELK_TEST_DATA='C:\velk-tests\data'
  E2E_WIN_DIR='C:\velk-tests\e2e'
  E2E_PREFIX_COUNT=0
  e2e_start_display
  e2e_make_prefix
}

# ---- The deadline ----------------------------------------------------------------------------------

# e2e_limit <seconds> <what>: sets E2E_LIMIT to the seconds a wait for <what> may take: its own limit,
# or less when the test's deadline comes first. Ends the test when the deadline has passed.
e2e_limit() {
  local left=$((E2E_DEADLINE - SECONDS))
  (( left > 0 )) || e2e_abort "the test's deadline ($E2E_DEADLINE_SECONDS s) passed before waiting for $2"
  E2E_LIMIT=$(( $1 < left ? $1 : left ))
}

# e2e_deadline_check <what>: after a wait for <what> ran out, ends the test when it was the deadline that
# ended the wait; otherwise returns, and the caller reports the wait's own limit.
e2e_deadline_check() {
  (( SECONDS < E2E_DEADLINE )) ||
    e2e_abort "the test's deadline ($E2E_DEADLINE_SECONDS s) passed while waiting for $1"
}

# A new copy of the run's template prefix with the tool and the helper in C:\velk-tests\e2e.
e2e_make_prefix() {
  E2E_PREFIX_COUNT=$((E2E_PREFIX_COUNT + 1))
  E2E_PREFIX="$E2E_WORK/prefix$E2E_PREFIX_COUNT"
  velk_copy_prefix "$VELK_TEMPLATE_PREFIX" "$E2E_PREFIX"
  velk_wine_exports "$E2E_PREFIX"
  E2E_DIR="$E2E_PREFIX/drive_c/velk-tests/e2e"
  mkdir -p "$E2E_DIR"
  cp -f "$E2E_TOOL_EXE" "$E2E_DIR/Velk PDF Removal Tool.exe"
  cp -f "$E2E_HELPER_EXE" "$E2E_DIR/e2e_helper.exe"
  # One server for the whole prefix: every later start in it is quick.
  "$VELK_WINESERVER" -p
  # A crash ends the program with a backtrace in its log instead of waiting on a crash dialog.
  velk_no_crash_dialog "$E2E_PREFIX" || e2e_abort "cannot turn the crash dialog off"
  e2e_log "prefix $E2E_PREFIX, display $DISPLAY"
}

# Ends everything in the current prefix (its server with it) and deletes it.
e2e_drop_prefix() {
  [ -n "$E2E_TOOL_PID" ] && kill -9 "$E2E_TOOL_PID" 2>/dev/null && wait "$E2E_TOOL_PID" 2>/dev/null
  [ -n "$E2E_HOST_PID" ] && kill -9 "$E2E_HOST_PID" 2>/dev/null && wait "$E2E_HOST_PID" 2>/dev/null
  E2E_TOOL_PID=""
  E2E_HOST_PID=""
  if [ -n "${E2E_PREFIX:-}" ] && [ -d "$E2E_PREFIX" ]; then
    velk_wine_exports "$E2E_PREFIX"
    "$VELK_WINESERVER" -k >/dev/null 2>&1
    timeout 30 "$VELK_WINESERVER" -w >/dev/null 2>&1
    rm -rf "$E2E_PREFIX"
  fi
}

# A display of the test's own: no other test's windows, pointer or keyboard focus in the way.
e2e_start_display() {
  local n tries
  for tries in $(seq 40); do
    n=$(( 150 + (RANDOM % 400) ))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    E2E_XVFB_PID=$!
    local i
    for i in $(seq 50); do
      kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
      if [ -e "/tmp/.X11-unix/X$n" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        sleep 0.2
        if kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
          export DISPLAY=":$n"
          return 0
        fi
        break
      fi
      sleep 0.1
    done
    wait "$E2E_XVFB_PID" 2>/dev/null
    E2E_XVFB_PID=""
  done
  e2e_abort "could not start a display"
}

e2e_cleanup() {
  set +e
  if [ "${VELK_KEEP_SCRATCH:-0}" = 1 ]; then
    [ -n "$E2E_TOOL_PID" ] && kill -9 "$E2E_TOOL_PID" 2>/dev/null
    [ -n "$E2E_HOST_PID" ] && kill -9 "$E2E_HOST_PID" 2>/dev/null
    [ -n "${E2E_PREFIX:-}" ] && velk_wine_exports "$E2E_PREFIX" && "$VELK_WINESERVER" -k >/dev/null 2>&1
  else
    e2e_drop_prefix
  fi
  [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null && wait "$E2E_XVFB_PID" 2>/dev/null
  [ -n "${E2E_WORK:-}" ] && [ "${VELK_KEEP_SCRATCH:-0}" != 1 ] && rm -rf "$E2E_WORK"
}

# Runs the helper in the prefix, from inside drive_c, with its output on stdout.
e2e_helper() {
  local left=$((E2E_DEADLINE - SECONDS))
  (( left < 120 )) || left=120
  (( left > 1 )) || left=1
  (cd "$E2E_DIR" && timeout "$left" "$VELK_WINE64" "$E2E_WIN_DIR\\e2e_helper.exe" "$@" </dev/null 2>>"$E2E_WORK/helper.log")
}

# ---- The tool --------------------------------------------------------------------------------------

# e2e_start_tool [arguments]: starts the tool, its output (Wine's messages with it) going to tool.log.
e2e_start_tool() {
  (cd "$E2E_DIR" && exec "$VELK_WINE64" "$E2E_WIN_DIR\\Velk PDF Removal Tool.exe" "$@" </dev/null >>"$E2E_WORK/tool.log" 2>&1) &
  E2E_TOOL_PID=$!
}

# Waits up to $1 seconds for the tool to end; sets E2E_TOOL_RC. Returns 1 on timeout, after saving the
# screen as screenshots/$2.png (when given) and killing the tool.
e2e_wait_tool_exit() {
  e2e_limit "$1" "the tool to end"
  local limit=$E2E_LIMIT start=$SECONDS
  while kill -0 "$E2E_TOOL_PID" 2>/dev/null; do
    if (( SECONDS - start >= limit )); then
      [ -n "${2:-}" ] && e2e_diagnose "$2"
      kill -9 "$E2E_TOOL_PID" 2>/dev/null
      wait "$E2E_TOOL_PID" 2>/dev/null
      E2E_TOOL_PID=""
      E2E_TOOL_RC=""
      e2e_deadline_check "the tool to end"
      return 1
    fi
    sleep 0.2
  done
  wait "$E2E_TOOL_PID"
  E2E_TOOL_RC=$?
  E2E_TOOL_PID=""
  return 0
}

# The end of the tool's output (Wine's messages, a crash's backtrace) on stderr.
e2e_tool_log() { echo "--- tool output:" >&2; tail -n 40 "$E2E_WORK/tool.log" >&2; echo "---" >&2; }

e2e_tool_running() { [ -n "$E2E_TOOL_PID" ] && kill -0 "$E2E_TOOL_PID" 2>/dev/null; }

# ---- Where things are ------------------------------------------------------------------------------

# The pages' element rectangles (client coordinates of each view), once per test.
e2e_read_layout() {
  E2E_LAYOUT="$E2E_WORK/layout.txt"
  e2e_helper layout | tr -d '\r' >"$E2E_LAYOUT" || e2e_abort "the layout helper failed: $(cat "$E2E_WORK/helper.log")"
  grep -q missing "$E2E_LAYOUT" && e2e_abort "elements missing in the pages: $(grep missing "$E2E_LAYOUT")"
  e2e_log "layout: $(tr '\n' ';' <"$E2E_LAYOUT")"
}

# e2e_element <page> <selector>: prints "left top right bottom".
e2e_element() {
  local line
  line=$(grep -F -- "$1 $2 " "$E2E_LAYOUT" | head -n 1)
  [ -n "$line" ] || e2e_abort "no layout for $1 $2"
  echo "${line#"$1 $2 "}"
}

# The tool's visible windows: sets E2E_MAIN, E2E_POPUP, E2E_DROPDOWN to "x y w h" or empty.
e2e_read_windows() {
  local listing
  listing=$(e2e_helper windows | tr -d '\r')
  E2E_MAIN=$(echo "$listing" | sed -n 's/^main //p' | head -n 1)
  E2E_POPUP=$(echo "$listing" | sed -n 's/^popup //p' | head -n 1)
  E2E_DROPDOWN=$(echo "$listing" | sed -n 's/^dropdown //p' | head -n 1)
  E2E_OTHER=$(echo "$listing" | grep '^other ' || true)
}

# Waits up to $1 seconds for the tool's main window; checks it with xdotool too. Sets E2E_MAIN and
# E2E_MAIN_XID.
e2e_wait_main_window() {
  e2e_limit "$1" "the main window"
  local limit=$E2E_LIMIT start=$SECONDS
  E2E_MAIN_XID=""
  while (( SECONDS - start < limit )); do
    e2e_tool_running || e2e_abort "the tool ended before its window appeared (log: $(tail -n 5 "$E2E_WORK/tool.log"))"
    E2E_MAIN_XID=$(xdotool search --onlyvisible --name '^Velk PDF$' 2>/dev/null | head -n 1)
    if [ -n "$E2E_MAIN_XID" ]; then
      e2e_read_windows
      [ -n "$E2E_MAIN" ] && { sleep 0.5; return 0; }
    fi
    sleep 0.5
  done
  e2e_read_windows
  e2e_deadline_check "the main window (windows: $E2E_OTHER)"
  e2e_abort "the main window did not appear in $limit s (windows: $E2E_OTHER)"
}

# e2e_click_element <main|popup> <page> <selector>: a real click at the element's centre.
e2e_click_element() {
  local where=$1 page=$2 selector=$3 origin box
  case "$where" in
    main) origin=$E2E_MAIN ;;
    popup) origin=$E2E_POPUP ;;
  esac
  [ -n "$origin" ] || e2e_abort "no $where window to click $selector in"
  read -r ox oy _ _ <<<"$origin"
  read -r l t r b <<<"$(e2e_element "$page" "$selector")"
  e2e_click $((ox + (l + r) / 2)) $((oy + (t + b) / 2))
}

e2e_click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.15
  xdotool click 1
  sleep 0.15
}

# Waits up to $1 seconds for the exit confirmation to be open (E2E_POPUP set) or, with "closed", gone.
e2e_wait_popup() {
  local want=${2:-open}
  e2e_limit "$1" "the pop-up to be $want"
  local limit=$E2E_LIMIT start=$SECONDS
  while (( SECONDS - start < limit )); do
    e2e_read_windows
    if [ "$want" = open ] && [ -n "$E2E_POPUP" ]; then sleep 0.3; return 0; fi
    if [ "$want" = closed ] && [ -z "$E2E_POPUP" ]; then return 0; fi
    sleep 0.3
  done
  e2e_deadline_check "the pop-up to be $want"
  return 1
}

# e2e_wait_dropdown <seconds> open|closed: waits for the product list to be open (E2E_DROPDOWN set) or
# closed.
e2e_wait_dropdown() {
  e2e_limit "$1" "the product list to be $2"
  local limit=$E2E_LIMIT start=$SECONDS
  while (( SECONDS - start < limit )); do
    e2e_read_windows
    if [ "$2" = open ] && [ -n "$E2E_DROPDOWN" ]; then return 0; fi
    if [ "$2" = closed ] && [ -z "$E2E_DROPDOWN" ]; then return 0; fi
    sleep 0.2
  done
  e2e_deadline_check "the product list to be $2"
  return 1
}

# Chooses an entry of the product list with the pointer: opens the list, clicks the entry's row, waits
# for the list to close.
e2e_choose_product() {
  local index=$1 count=3 x y w h row
  e2e_click_element main main "#product"
  e2e_wait_dropdown 15 open || e2e_abort "the product list did not open in 15 s"
  read -r x y w h <<<"$E2E_DROPDOWN"
  row=$(( (h - 2) / count ))
  e2e_click $((x + w / 2)) $((y + 1 + row * index + row / 2))
  e2e_wait_dropdown 15 closed || e2e_abort "the product list stayed open for 15 s after a choice"
}

# ---- What the screen shows -------------------------------------------------------------------------

# The mean brightness (0 to 1) of a region of the main window's client area: e2e_region_mean l t r b.
e2e_region_mean() {
  local ox oy
  read -r ox oy _ _ <<<"$E2E_MAIN"
  import -display "$DISPLAY" -window root -crop "$(($3 - $1))x$(($4 - $2))+$((ox + $1))+$((oy + $2))" +repage png:- 2>/dev/null |
    convert png:- -format '%[fx:mean]' info: 2>/dev/null
}

# Waits up to $1 seconds until the results list shows something (want "filled") or nothing ("empty").
e2e_wait_results() {
  local want=$2 mean
  e2e_limit "$1" "the results list to be $want"
  local limit=$E2E_LIMIT start=$SECONDS
  read -r l t r b <<<"$(e2e_element main .remove-list)"
  while (( SECONDS - start < limit )); do
    e2e_tool_running || return 1
    mean=$(e2e_region_mean "$l" "$t" "$r" "$b")
    if [ -n "$mean" ]; then
      if [ "$want" = filled ] && awk "BEGIN{exit !($mean < 0.995)}"; then return 0; fi
      if [ "$want" = empty ] && awk "BEGIN{exit !($mean >= 0.999)}"; then return 0; fi
    fi
    sleep 0.5
  done
  e2e_deadline_check "the results list to be $want"
  return 1
}

# Saves the main window as a PNG under the build folder's screenshots/ and prints the path.
e2e_screenshot() {
  local name=$1 dir="$E2E_BUILD_DIR/screenshots" x y w h
  mkdir -p "$dir"
  read -r x y w h <<<"$E2E_MAIN"
  # The pointer off every control, so that no hover state shows.
  xdotool mousemove --sync $((x + 10)) $((y + h - 10))
  sleep 0.5
  import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$dir/$name.png" 2>/dev/null &&
    e2e_log "screenshot: $dir/$name.png"
}

# ---- The fixture machine ---------------------------------------------------------------------------

# Starts the host, which plants the machine and keeps it until e2e_stop_host; waits for readiness.
# e2e_start_host failing: the target's Main module fails to uninstall (1603).
e2e_start_host() {
  (cd "$E2E_DIR" && exec "$VELK_WINE64" "$E2E_WIN_DIR\\e2e_helper.exe" host "$E2E_WIN_DIR" "$@" </dev/null >>"$E2E_WORK/host.log" 2>&1) &
  E2E_HOST_PID=$!
  e2e_wait_host_ready
}

# Waits up to 300 s for the host's readiness.
e2e_wait_host_ready() {
  e2e_limit 300 "the fixture machine to be planted"
  local limit=$E2E_LIMIT start=$SECONDS
  while (( SECONDS - start < limit )); do
    [ -f "$E2E_DIR/failed.txt" ] && e2e_abort "the host could not plant the machine: $(cat "$E2E_DIR/failed.txt")"
    kill -0 "$E2E_HOST_PID" 2>/dev/null || e2e_abort "the host ended early: $(cat "$E2E_WORK/host.log")"
    if [ -f "$E2E_DIR/ready.txt" ]; then
      e2e_log "fixture machine planted in $((SECONDS - start)) s"
      return 0
    fi
    sleep 0.5
  done
  e2e_deadline_check "the fixture machine to be planted"
  e2e_abort "the host did not plant the machine in $limit s"
}

e2e_stop_host() {
  : >"$E2E_DIR/stop.txt"
  local start=$SECONDS
  while kill -0 "$E2E_HOST_PID" 2>/dev/null; do
    if (( SECONDS - start >= 60 )); then
      kill -9 "$E2E_HOST_PID" 2>/dev/null
      e2e_fail "the host did not stop"
      break
    fi
    sleep 0.2
  done
  wait "$E2E_HOST_PID" 2>/dev/null
  E2E_HOST_PID=""
}

# e2e_probe planted|removed: the machine as the host wrote it down; prints the mismatches.
e2e_probe() {
  local out rc
  out=$(e2e_helper probe "$E2E_WIN_DIR" "$1" | tr -d '\r')
  rc=$?
  echo "$out"
  return $rc
}

# Says what the screen and the tool show after a failure; saves the screen as <build>/screenshots/<name>.png.
e2e_diagnose() {
  local name=$1
  e2e_read_windows
  echo "windows: main=[$E2E_MAIN] popup=[$E2E_POPUP] dropdown=[$E2E_DROPDOWN] $E2E_OTHER" >&2
  echo "tool running: $(e2e_tool_running && echo yes || echo no); tool log: $(tail -n 20 "$E2E_WORK/tool.log" 2>/dev/null)" >&2
  mkdir -p "$E2E_BUILD_DIR/screenshots"
  import -display "$DISPLAY" -window root "$E2E_BUILD_DIR/screenshots/$name.png" 2>/dev/null &&
    echo "screen saved to $E2E_BUILD_DIR/screenshots/$name.png" >&2
}

# A crash of any Windows program the test ran fails it, whatever exit code the program left
# (velk_crash_lines): each program's output is a .log in $E2E_WORK (tool.log, host.log, and helper.log
# with the helper's errors, where Wine's line for a crash goes).
e2e_check_crashes() {
  local log lines
  for log in "$E2E_WORK"/*.log; do
    [ -f "$log" ] || continue
    lines=$(velk_crash_lines "$log") || continue
    e2e_fail "a program crashed; from its output $(basename "$log"):"
    echo "$lines" >&2
    echo "--- the end of $(basename "$log"):" >&2
    tail -n 40 "$log" >&2
    echo "---" >&2
  done
}

# Ends the test: the failures counted (a crash among them), or success.
e2e_finish() {
  e2e_check_crashes
  if (( E2E_FAILURES > 0 )); then
    echo "$E2E_FAILURES check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
  exit 0
}
