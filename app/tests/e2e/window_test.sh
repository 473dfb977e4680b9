#!/usr/bin/env bash
# The built tool under Wine, driven from outside: its window appears with the title "Velk PDF" at the
# page's size; the close button then "No" (or the confirmation's own close button) keeps it, Alt+F4
# keeps it, the close button then "Yes" ends the tool with exit code 0.
# Usage: window_test.sh <tool exe> <helper exe> <build folder>
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_init window "$@"
e2e_read_layout

e2e_start_tool
e2e_wait_main_window 90

# Title and size, as X sees them.
name=$(xdotool getwindowname "$E2E_MAIN_XID")
[ "$name" = "Velk PDF" ] || e2e_fail "window title is \"$name\""
geometry=$(xdotool getwindowgeometry "$E2E_MAIN_XID" | sed -n 's/^ *Geometry: //p')
[ "$geometry" = "882x581" ] || e2e_fail "window size is $geometry, the page's is 882x581"
read -r _ _ w h <<<"$E2E_MAIN"
[ "$w $h" = "882 581" ] || e2e_fail "window rectangle is ${w}x${h}"
read -r _ pw ph <<<"$(grep '^main size ' "$E2E_LAYOUT" | cut -d' ' -f2-)"
[ "$pw $ph" = "882 581" ] || e2e_fail "the page lays out at ${pw}x${ph}"

# Close, then "No": the pop-up goes, the tool stays.
e2e_click_element main main .close-btn
e2e_wait_popup 15 open || e2e_abort "the close button opened no confirmation"
e2e_screenshot main-exit-confirmation
e2e_click_element popup exit "#no"
e2e_wait_popup 15 closed || e2e_fail "\"No\" did not close the confirmation"
sleep 1
e2e_tool_running || e2e_abort "\"No\" ended the tool"
e2e_read_windows
[ -n "$E2E_MAIN" ] || e2e_fail "\"No\" took the main window away"

# Close, then the confirmation's own close button: the same.
e2e_click_element main main .close-btn
e2e_wait_popup 15 open || e2e_abort "the close button opened no confirmation"
e2e_click_element popup exit .close-btn
e2e_wait_popup 15 closed || e2e_fail "the confirmation's close button did not close it"
sleep 1
e2e_tool_running || e2e_abort "the confirmation's close button ended the tool"

# Alt+F4 on the main window (the keyboard follows the pointer on this display): nothing happens.
read -r l t r b <<<"$(e2e_element main div.top-text)"
read -r ox oy _ _ <<<"$E2E_MAIN"
xdotool mousemove --sync $((ox + (l + r) / 2)) $((oy + (t + b) / 2))
sleep 0.3
xdotool key alt+F4
sleep 1.5
e2e_tool_running || e2e_abort "Alt+F4 ended the tool"
e2e_read_windows
[ -n "$E2E_MAIN" ] || e2e_fail "Alt+F4 took the main window away"
[ -z "$E2E_POPUP" ] || e2e_fail "Alt+F4 opened a pop-up"
# The same keys do reach the tool: on the confirmation they close it (without an answer).
e2e_click_element main main .close-btn
e2e_wait_popup 15 open || e2e_abort "the close button opened no confirmation the second time"
read -r px py pw ph <<<"$E2E_POPUP"
xdotool mousemove --sync $((px + pw / 2)) $((py + 10))
sleep 0.3
xdotool key alt+F4
if e2e_wait_popup 10 closed; then
  e2e_log "Alt+F4 reached the tool: it closed the confirmation and left the main window"
else
  e2e_fail "Alt+F4 did not reach the tool (the confirmation stayed), so the check above proves nothing"
  e2e_click_element popup exit "#no"
  e2e_wait_popup 15 closed
fi
sleep 1
e2e_tool_running || e2e_abort "Alt+F4 on the confirmation ended the tool"

# Close, then "Yes": the tool ends with 0.
e2e_click_element main main .close-btn
e2e_wait_popup 15 open || e2e_abort "the close button opened no confirmation the third time"
e2e_click_element popup exit "#yes"
e2e_wait_popup 15 closed || e2e_fail "\"Yes\" did not close the confirmation"
if e2e_wait_tool_exit 30 window-test-yes; then
  [ "$E2E_TOOL_RC" = 0 ] || { e2e_fail "the tool ended with $E2E_TOOL_RC after \"Yes\""; e2e_tool_log; }
else
  e2e_fail "the tool did not end within 30 s of \"Yes\""
fi
e2e_finish
