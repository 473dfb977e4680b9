#!/usr/bin/env bash
# The built tool on the fixture machine whose Main module cannot be uninstalled: REMOVE ALL shows the
# installer-error pop-up over the main window, and its CLOSE ends the tool with exit code 0. Saves
# screenshots/main-installer-error.png under the build folder.
# Usage: installer_failure_test.sh <tool exe> <helper exe> <build folder>
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_init installer_failure "$@"
e2e_read_layout
e2e_start_host failing

e2e_start_tool
e2e_wait_main_window 90
e2e_choose_product 2
e2e_click_element main main "#find-reference"
e2e_wait_results 300 filled || { e2e_diagnose installer-failure-search; e2e_abort "no search results within 300 s"; }
e2e_click_element main main "#remove-all"
start=$SECONDS
e2e_wait_popup 300 open || { e2e_diagnose installer-failure-removal; e2e_abort "no installer-error pop-up within 300 s"; }
e2e_log "installer-error pop-up after $((SECONDS - start)) s"
sleep 1
e2e_screenshot main-installer-error

e2e_click_element popup error "#close"
if e2e_wait_tool_exit 60 installer-failure-close; then
  [ "$E2E_TOOL_RC" = 0 ] || { e2e_fail "the tool ended with $E2E_TOOL_RC after the pop-up's CLOSE"; e2e_tool_log; }
else
  e2e_fail "the tool did not end within 60 s of the pop-up's CLOSE"
fi
e2e_stop_host
e2e_finish
