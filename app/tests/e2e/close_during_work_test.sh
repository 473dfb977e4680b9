#!/usr/bin/env bash
# Closing the tool while it works, ten times: five times during a search and five times during a
# removal on the fixture machine (in a new prefix, planted anew, for each further removal), the close button then
# "Yes". Every time the tool must end by itself, with exit code 0, within a bounded wait; a tool still
# running then is killed and counts as a hang.
# Usage: close_during_work_test.sh <tool exe> <helper exe> <build folder>
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
e2e_init close_during_work "$@"
e2e_read_layout
e2e_start_host

# A search of the planted machine alone ends before a close can reach it on a fast machine: a large
# tree of files in the target's program folder keeps each search running for a few seconds.
target=$(find "$E2E_PREFIX/drive_c/Program Files" -maxdepth 3 -type d -name 'Velk PDF 7' | head -n 1)
[ -n "$target" ] || e2e_abort "the planted program folder of Velk PDF 7 is missing"
mkdir -p "$target/bulk"
# 400 folders of 100 files: one mkdir and one touch (relative names keep the argument list short).
(cd "$target/bulk" && mkdir d{1..400} && touch d{1..400}/f{1..100}.dat) ||
  e2e_abort "could not make the large file tree"

read -r list_l list_t list_r list_b <<<"$(e2e_element main .remove-list)"
# True while the results list shows nothing: a search has not ended, a removal not yet reported.
list_empty() {
  local mean
  mean=$(e2e_region_mean "$list_l" "$list_t" "$list_r" "$list_b")
  [ -n "$mean" ] && awk "BEGIN{exit !($mean >= 0.999)}"
}

during_search=0
during_removal=0
removed=0
for i in $(seq 10); do
  if (( i <= 5 )); then kind=search; else kind=removal; fi
  if [ "$kind" = removal ] && (( removed )); then
    # A removal leaves what it could not delete (the link in the trap among it): a fresh machine.
    e2e_stop_host
    e2e_drop_prefix
    e2e_make_prefix
    e2e_start_host
  fi

  round_start=$SECONDS
  e2e_start_tool
  e2e_wait_main_window 90
  e2e_log "round $i: window up after $((SECONDS - round_start)) s"
  e2e_choose_product 2
  e2e_click_element main main "#find-reference"
  if [ "$kind" = removal ]; then
    e2e_wait_results 300 filled || { e2e_diagnose "close-during-work-$i"; e2e_abort "round $i: the search showed nothing"; }
    e2e_click_element main main "#remove-all"
    sleep 0.3
    removed=1
  fi
  running=no
  list_empty && running=yes
  e2e_click_element main main .close-btn
  if ! e2e_wait_popup 30 open; then
    e2e_diagnose "close-during-work-$i"
    e2e_fail "round $i ($kind): the close button opened no confirmation"
    e2e_wait_tool_exit 0
    continue
  fi
  e2e_click_element popup exit "#yes"
  start=$SECONDS
  if e2e_wait_tool_exit 240 "close-during-work-$i"; then
    if [ "$E2E_TOOL_RC" = 0 ]; then
      e2e_log "round $i: closed during a $kind (still running when closed: $running), ended in $((SECONDS - start)) s"
    else
      e2e_fail "round $i: closed during a $kind, the tool ended with $E2E_TOOL_RC"
      e2e_tool_log
    fi
  else
    e2e_fail "round $i: closed during a $kind, the tool hung (killed after 240 s)"
  fi
  if [ "$running" = yes ]; then
    if [ "$kind" = search ]; then during_search=$((during_search + 1)); else during_removal=$((during_removal + 1)); fi
  fi
done

e2e_log "closed while the work still ran: $during_search of 5 searches, $during_removal of 5 removals"
(( during_search > 0 )) || e2e_fail "no search was still running when the tool was closed: the rounds tested nothing"
(( during_removal > 0 )) || e2e_fail "no removal was still running when the tool was closed: the rounds tested nothing"
e2e_stop_host
e2e_finish
