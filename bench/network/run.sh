#!/usr/bin/env bash
# Builds and runs the network benchmark:
#   bash bench/network/run.sh [--repetitions N] [--rtts 0,20,40,100] [--windows]
# With --windows it also cross-builds the Windows program for the server address of a second
# proxy (http://127.0.0.1:18938/, in build/windows-bench) and runs it under Wine through it.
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
  cmake --preset windows -B build/windows-bench -DSERVER_BASE=http://127.0.0.1:18938/ >/dev/null
  cmake --build build/windows-bench --target chengxi-grades
  export WINEPREFIX="$root/build/windows/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  bash tools/wine-prefix.sh
  args+=(--windows "$root/build/windows-bench/app/chengxi-grades.exe" --windows-port 18938)
fi
exec build/default/bench/network/network_bench "${args[@]}"
