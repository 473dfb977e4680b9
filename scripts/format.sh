#!/usr/bin/env bash
# Formats the project's C++ sources with its .clang-format (clang-format 14, from Debian's package, which
# this installs when it is missing). Usage: scripts/format.sh [folder or file...]; every tracked source
# when none is given.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq clang-format >/dev/null
fi
git ls-files -z -- "${@:-.}" | grep -zE '\.(h|cpp)$' | xargs -0 -r clang-format -i --style=file
