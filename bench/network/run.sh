#!/usr/bin/env bash
# Builds and runs the network benchmark:
#   bash bench/network/run.sh [--repetitions N] [--rtts 0,20,40,100] [--windows]
# With --windows it also cross-builds the Windows program and runs it under Wine through a
# proxy on its server address (port 8936, which must be free).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
args=()
windows=0
for a in "$@"; do
  if [ "$a" = --windows ]; then windows=1; else args+=("$a"); fi
done
cmake --preset default >/dev/null
cmake --build --preset default --target network_bench
if [ "$windows" -eq 1 ]; then
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target chengxi-grades
  export WINEPREFIX="$root/build/windows/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  bash tools/wine-prefix.sh
  args+=(--windows "$root/build/windows/app/chengxi-grades.exe")
fi
exec build/default/bench/network/network_bench "${args[@]}"
