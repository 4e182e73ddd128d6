#!/usr/bin/env bash
# The Windows build: installs what is missing, cross-builds chengxi-grades.exe and the test suites
# with mingw-w64, checks the executable as a student gets it (its resources, no debug
# information, no DLL of its own) and runs the suites under Wine in a virtual display. Then the
# end-to-end harness of the Linux build drives the Windows build's program under Wine (the Wine/
# cases of tests/e2e): log in against the sample server, save the report and compare it byte for
# byte with the one the Linux build's cases compare with, at 96 and at 144 DPI and over https, and
# run the layout suite at 120, 144 and 192 DPI. Exits non-zero on any failure. Screenshots land in
# build/windows/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/setup.sh
# Both builds' end-to-end programs talk to the sample server on the same loopback port.
cmake --preset default >/dev/null
port=$(sed -n 's/^CX_E2E_PORT:STRING=//p' build/default/CMakeCache.txt)
https_port=$(sed -n 's/^CX_E2E_HTTPS_PORT:STRING=//p' build/default/CMakeCache.txt)
cmake --build --preset default --target e2e_tests
cmake --preset windows -DCX_E2E_PORT="$port" -DCX_E2E_HTTPS_PORT="$https_port" >/dev/null
cmake --build --preset windows

exe="$root/build/windows/app/chengxi-grades.exe"
fail() {
  echo "windows-test: $*" >&2
  exit 1
}

# --- The executable ---------------------------------------------------------------------------
# Resource types: 3 icon, 14 icon group, 16 version, 24 manifest. objdump indents each level of
# the resource directory by two more spaces; the types are its first level (after the offset,
# three spaces), so that a name or a language with the same number cannot stand in for a type.
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
for type in 0x000003 0x00000e 0x000010 0x000018; do
  grep -qE "^[0-9a-f]+ {3}Entry: ID: $type," <<<"$headers" ||
    fail "chengxi-grades.exe lacks resource type $type"
done
if x86_64-w64-mingw32-objdump -h "$exe" | grep -q "\.debug_"; then
  fail "chengxi-grades.exe carries debug information"
fi
# Only DLLs that every Windows has.
grep "DLL Name:" <<<"$headers" | awk '{print tolower($3)}' |
  grep -vxE "kernel32.dll|user32.dll|gdi32.dll|comctl32.dll|comdlg32.dll|msvcrt.dll" &&
  fail "chengxi-grades.exe needs a DLL Windows lacks"
echo "windows-test: chengxi-grades.exe, $(stat -c %s "$exe") bytes, carries its resources"

# --- The suites -------------------------------------------------------------------------------
export WINEPREFIX="$root/build/windows/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A virtual display on a free number.
Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"

bash tools/wine-prefix.sh
# One wineserver for the whole run: a test that starts while an idle one shuts down would lose
# its connection to it. Wine's own services start here, once, rather than inside the first test.
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1

ctest --preset windows -j2

# --- End to end -------------------------------------------------------------------------------
# Each case has a display of its own and ends every Wine process of the prefix when it is done.
CX_E2E_WINDOWS_BUILD="$root/build/windows" CX_E2E_OUTPUT="$root/build/windows" \
  build/default/tests/e2e/e2e_tests --gtest_filter='Wine*' | tee "$work/e2e.log" ||
  fail "the Windows build failed its end-to-end cases"
grep -q '^\[  PASSED  \] [1-9]' "$work/e2e.log" && ! grep -q '^\[  SKIPPED \]' "$work/e2e.log" ||
  fail "the end-to-end cases of the Windows build did not all run"
echo "windows-test: suites and end-to-end cases passed"
