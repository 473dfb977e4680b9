#!/usr/bin/env bash
# scripts/wine-run.sh, which runs every test program, fails a program that crashes whatever exit code the
# process left. A thread of the program crashes while the program ends with the code it is given
# (tests/support/crash_at_exit.cpp): with 3, the runner keeps 3; with 0, the code a crash can leave under
# Wine, it ends with 1. Either way it says that the program crashed and with which exit code the process
# really ended.
# Usage: runner_crash_test.sh <crash_at_exit.exe>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
[ -f "$program" ] || { echo "no program $program" >&2; exit 2; }
name=$(basename "$program")

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# <the program's exit code>:<the runner's exit code>
for case in 3:3 0:1; do
  code=${case%%:*}
  want=${case#*:}
  output=$("$here/../scripts/wine-run.sh" "$program" "$code" 2>&1)
  rc=$?
  echo "--- $name $code: the runner ended with $rc"
  if ! grep -q '^wine: Unhandled ' <<<"$output"; then
    fail "$name $code did not crash as Wine reports a crash (no \"wine: Unhandled\" line)"
  elif ! grep -qF "wine-run.sh: $name crashed (exit code $code): the test fails" <<<"$output"; then
    fail "the runner did not report the crash of a process that ended with $code"
  elif [ "$rc" != "$want" ]; then
    fail "the runner ended with $rc after a crash with exit code $code, not $want"
  else
    continue
  fi
  echo "$output" >&2
done

(( failures == 0 )) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all checks passed"
