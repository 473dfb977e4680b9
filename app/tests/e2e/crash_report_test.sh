#!/usr/bin/env bash
# The end-to-end library fails a test in which a Windows program crashed, whatever exit code the program
# left. The program started as the tool is one whose thread crashes while it ends with the code it is
# given (tests/support/crash_at_exit.cpp): with 3, then with 0, the code a crash can leave under Wine; then
# as the helper, with 0. The library's end of the test (e2e_finish) must fail it and name both outputs.
# Usage: crash_report_test.sh <crash_at_exit.exe> <build folder>
set -uo pipefail
. "$(dirname "$0")/e2e_lib.sh"
program=$1
e2e_init crash_report "$program" "$program" "$2"

for code in 3 0; do
  e2e_start_tool "$code"
  e2e_wait_tool_exit 90 || e2e_abort "the program did not end within 90 s of its start with $code"
  [ "$E2E_TOOL_RC" = "$code" ] || { e2e_tool_log; e2e_abort "the program given $code ended with $E2E_TOOL_RC"; }
  e2e_log "the program given $code ended with $E2E_TOOL_RC"
done
e2e_helper 0 >/dev/null || e2e_abort "the program run as the helper with 0 ended with $?"

verdict=$( (e2e_finish) 2>&1 )
rc=$?
echo "--- e2e_finish said (exit code $rc):"
echo "$verdict"
echo "---"
(( rc == 1 )) || e2e_abort "e2e_finish ended with $rc after the crashes, not 1"
for log in tool.log helper.log; do
  grep -qF "FAIL: a program crashed; from its output $log:" <<<"$verdict" ||
    e2e_abort "e2e_finish did not report the crash in $log"
done
echo "all checks passed"
