#!/usr/bin/env bash
# Builds both targets and says where the programs are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh" all
echo "Built: $root/build/i686 (the shipped 32-bit tool) and $root/build/x86_64 (the test build)"
