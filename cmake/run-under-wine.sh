#!/bin/sh
# run-under-wine.sh <wine> <program.exe> [arguments]: how ctest runs a test of the Windows build.
# The program's output goes through a file, not ctest's pipe: Wine starts its desktop and its
# services from the first program that needs them, and they keep that program's standard output
# and error open for as long as they run; ctest, which waits until nobody holds the pipe, would
# wait for them too, up to the test's time-out.
output=$(mktemp) || exit 1
"$@" >"$output" 2>&1
status=$?
cat "$output"
rm -f "$output"
exit "$status"
