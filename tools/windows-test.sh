#!/usr/bin/env bash
# The Windows build: installs what is missing, cross-builds chengxi-grades.exe and the test suites
# with mingw-w64, runs the suites under Wine in a virtual display, then runs the real program
# under Wine against the sample server, logs in, saves the report and compares it byte for byte
# with the report the Linux build saves for the same student, and logs in over https too. Exits
# non-zero on any failure.
# Screenshots of both windows land in build/windows/screenshots/. Then the executable is checked
# as a student gets it (its resources, no debug information, no DLL of its own), and the layout
# suite runs again with Wine's DPI at 120, 144 and 192, with screenshots at 144 DPI.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows
# The sample server and the Linux program, for the end-to-end comparison; the sample server and
# the certificate maker for the https suite.
cmake --preset default >/dev/null
cmake --build --preset default --target chengxi-sample-server chengxi-grades make_test_certificates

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

export WINEPREFIX="$root/build/windows/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
pids=()
# Wine's DPI, 96 unless a run below sets another.
set_dpi() {
  wineserver -k 2>/dev/null || true
  if [ "$1" = 96 ]; then
    wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
  else
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
  fi
  wineserver -w
}
trust="$root/build/windows/tests/web/wininet_trust_test_ca.exe"
https_ca=""  # the https login's throw-away CA, while the prefix trusts it
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -z "$https_ca" ] || wine "$trust" forget "$https_ca" >/dev/null 2>&1 || true
  set_dpi 96 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A virtual display on a free number.
Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"

bash tools/wine-prefix.sh
# One wineserver for the whole run: a test that starts while an idle one shuts down would lose
# its connection to it. Wine's own services start here too, outside the pipes ctest reads (a
# service holding them open would keep ctest waiting).
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1

ctest --preset windows -j2

# --- End to end -------------------------------------------------------------------------------
# Both programs are built for the default server address, http://127.0.0.1:8936/.
shots="$root/build/windows/screenshots"
mkdir -p "$shots"
"$root/build/default/tools/sample-server/chengxi-sample-server" --port 8936 >"$work/server.log" 2>&1 &
pids+=($!)
sleep 1
grep -q "serving http://127.0.0.1:8936/" "$work/server.log" || {
  echo "windows-test: the sample server cannot listen on 127.0.0.1:8936" >&2
  exit 1
}

# Waits until the file exists (at most 20 s).
wait_for() {
  for _ in $(seq 200); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}

# Waits for the Windows program's end (at most 20 s) and fails unless it ended with exit code 0.
# A program that lives on (a click that missed its place leaves a window open) is ended, so that
# the run fails instead of hanging.
expect_end() {
  local code=0
  for _ in $(seq 200); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program" 2>/dev/null; then
    wineserver -k || true
    fail "the Windows program $1 did not end"
  fi
  wait "$program" || code=$?
  [ "$code" -eq 0 ] || fail "the Windows program $1 ended with exit code $code"
}

# Windows: the login window is centred on the 1024 x 768 desktop at (343, 273), the grade
# window at (269, 207).
wine "$root/build/windows/app/chengxi-grades.exe" &
program=$!
sleep 4
import -window root "$shots/login.png"
xdotool mousemove 520 350 click 1
xdotool type --delay 30 2020110101
xdotool key Tab
xdotool type --delay 30 123456
xdotool key Return
sleep 4
import -window root "$shots/grade.png"
xdotool mousemove 611 442 click 1
sleep 3
import -window root "$shots/save-dialog.png"
xdotool key ctrl+a
xdotool type --delay 20 "Z:${work//\//\\}\\windows-report"
xdotool key Return
wait_for "$work/windows-report.html" || fail "the Windows program saved no report"
sleep 1
import -window root "$shots/saved-message.png"
xdotool key Return
sleep 0.5
xdotool mousemove 500 215 click 1
xdotool key Escape
expect_end "after the report"
wineserver -k || true

# Linux: the same student through the Qt build.
"$root/build/default/app/chengxi-grades" &
program=$!
sleep 2
xdotool windowfocus --sync "$(xdotool search --name '澄溪学院成绩计算器' | head -1)"
xdotool type --delay 20 2020110101
xdotool key Tab
xdotool type --delay 20 123456
xdotool key Return
sleep 3
xdotool mousemove 609 421 click 1
sleep 2
xdotool key ctrl+a
xdotool type --delay 10 "$work/linux-report.html"
xdotool key Return
wait_for "$work/linux-report.html" || fail "the Linux program saved no report"
kill "$program" 2>/dev/null || true

cmp "$work/windows-report.html" "$work/linux-report.html" ||
  fail "the Windows and Linux reports differ"

# --- https ------------------------------------------------------------------------------------
# The same login over https: the program (with the server address on its command line, as the
# WinINet wait suite starts it) against the sample server with a certificate for localhost from a
# throw-away CA, which the prefix trusts for this run only.
"$root/build/default/tests/web/make_test_certificates" "$work/https"
"$root/build/default/tools/sample-server/chengxi-sample-server" --port 8943 --log-requests \
  --tls "$work/https/good.pem" "$work/https/server.key" >"$work/https-server.log" 2>&1 &
pids+=($!)
https_ca=$(winepath -w "$work/https/ca.der")
wine "$trust" trust "$https_ca"
wine "$root/build/windows/tests/windows/wininet_wait_program.exe" https://localhost:8943/ &
program=$!
sleep 4
xdotool mousemove 520 350 click 1
xdotool type --delay 30 2020110101
xdotool key Tab
xdotool type --delay 30 123456
xdotool key Return
sleep 4
import -window root "$shots/grade-https.png"
grep -q "request /gradeLnAllAction.do" "$work/https-server.log" ||
  fail "the Windows program did not reach the grade page over https"
xdotool key Escape
expect_end "over https"
wine "$trust" forget "$https_ca"
https_ca=""
wineserver -k || true

# --- The layout at 120, 144 and 192 DPI -------------------------------------------------------
# Wine gives every window the DPI of LogPixels. The layout suite checks each control at its
# scaled place with its captions whole; at 144 DPI the program itself is photographed.
for dpi in 120 144 192; do
  set_dpi "$dpi"
  wine "$root/build/windows/tests/ui/ui_win32_tests.exe" --gtest_filter='Win32Dpi.*' \
    >"$work/dpi.log" 2>&1 || { cat "$work/dpi.log"; fail "the layout at $dpi DPI"; }
  grep -q "login window created at $dpi DPI" "$work/dpi.log" || fail "Wine ignored LogPixels $dpi"
done
set_dpi 144
# At 144 DPI the login window is centred with its number box under (520, 334).
wine "$exe" &
program=$!
sleep 4
import -window root "$shots/login-144dpi.png"
xdotool mousemove 520 334 click 1
xdotool type --delay 30 2020110101
xdotool key Tab
xdotool type --delay 30 123456
xdotool key Return
sleep 4
import -window root "$shots/grade-144dpi.png"
xdotool key Escape
expect_end "at 144 DPI"
set_dpi 96
echo "windows-test: suites passed; the Windows report equals the Linux one ($(wc -c <"$work/windows-report.html") bytes)"
