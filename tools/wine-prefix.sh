#!/usr/bin/env bash
# Prepares the Wine prefix of the Windows build, $WINEPREFIX: created once, then Chinese text in
# a CJK font and a Wine desktop of 1024 x 768 that draws the frames (the end-to-end harness and
# the network benchmark click at places on it). Used by tools/windows-test.sh and bench/network.
set -euo pipefail
reg=$(mktemp)
trap 'rm -f "$reg"' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Tahoma"="WenQuanYi Micro Hei"
"MS Shell Dlg"="WenQuanYi Micro Hei"
"MS Shell Dlg 2"="WenQuanYi Micro Hei"
"Microsoft Sans Serif"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"
"Segoe UI"="WenQuanYi Micro Hei"

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"
REG
wine regedit "$reg"
wineserver -w
