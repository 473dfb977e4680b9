#!/usr/bin/env bash
# The built tool on the fixture machine, driven with the pointer: choose "Velk PDF 7", FIND REFERENCES,
# REMOVE ALL; then the target is gone and the sibling, the decoys and the precious file are untouched.
# Saves screenshots/main-after-search.png and screenshots/main-after-removal.png under the build folder.
# Usage: fixture_removal_test.sh <tool exe> <helper exe> <build folder>
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_init fixture_removal "$@"
e2e_read_layout

e2e_start_host
e2e_probe planted >/dev/null || { e2e_probe planted; e2e_abort "the planted machine is not as the host wrote it down"; }

e2e_start_tool
e2e_wait_main_window 90
e2e_choose_product 2
e2e_click_element main main "#find-reference"
start=$SECONDS
e2e_wait_results 300 filled || { e2e_diagnose fixture-search; e2e_abort "no search results within 300 s"; }
e2e_log "search results shown after $((SECONDS - start)) s"
sleep 1
e2e_screenshot main-after-search

e2e_click_element main main "#remove-all"
e2e_wait_results 30 empty || { e2e_diagnose fixture-remove-click; e2e_abort "REMOVE ALL did not empty the results list"; }
start=$SECONDS
# The locked file stays behind: the removal ends with the list of what could not be deleted.
e2e_wait_results 300 filled || { e2e_diagnose fixture-removal; e2e_abort "the removal showed no result within 300 s"; }
e2e_log "removal finished after $((SECONDS - start)) s"
sleep 1
e2e_screenshot main-after-removal

# Close through the confirmation: the tool ends with 0 (any removal work is over by then).
e2e_click_element main main .close-btn
e2e_wait_popup 15 open || e2e_abort "the close button opened no confirmation"
e2e_click_element popup exit "#yes"
if e2e_wait_tool_exit 60 fixture-close; then
  [ "$E2E_TOOL_RC" = 0 ] || { e2e_fail "the tool ended with $E2E_TOOL_RC after \"Yes\""; e2e_tool_log; }
else
  e2e_fail "the tool did not end within 60 s of \"Yes\""
fi

# The host still holds the locked file and runs the sibling's process: the machine as a removal leaves it.
e2e_probe removed || e2e_fail "the machine after the removal is not as expected (above)"
e2e_stop_host
e2e_finish
