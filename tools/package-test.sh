#!/usr/bin/env bash
# The Linux package as a student gets it. Builds the release preset and its .deb (cpack), checks it
# as a distribution would (lintian without an error or a warning, the AppStream metainfo, the
# manual page without a warning from man), installs the .deb with apt on this machine, checks what
# it installed (the executable, the desktop entry, the icons, the manual page, the metainfo, the
# copyright and the changelog; nothing of the sample server), starts the INSTALLED
# /usr/bin/chengxi-grades under
# Xvfb against the sample server with the end-to-end harness (log in, tick rows, ask for the
# evaluation, save the report and compare it byte for byte), then removes and purges the package
# and checks that none of its files is left. Needs root or sudo for apt; exits non-zero on any
# failure. Screenshots land in build/release/tests/e2e/screenshots/.
#
# The program's server address is fixed when it is built (SERVER_BASE). The release preset keeps
# the default, the sample server's http://127.0.0.1:8936/, so the package under test talks to the
# sample server the harness starts on that port; a package built for another address cannot be
# checked this way and is refused.
set -euo pipefail
cd "$(dirname "$0")/.."

package=chengxi-grades
metainfo_id=invalid.chengxi_grades.chengxi_grades
build=build/release

bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
cpack --preset release

fail() {
  echo "package-test: $*" >&2
  exit 1
}
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

version=$(cache CMAKE_PROJECT_VERSION)
arch=$(dpkg --print-architecture)
deb="$build/${package}_${version}_${arch}.deb"
[ -f "$deb" ] || fail "cpack made no $deb"
server=$(cache SERVER_BASE)
[[ "$server" =~ ^http://127\.0\.0\.1:([0-9]+)/$ ]] ||
  fail "the package is built for $server; the check needs the sample server's loopback address"
port=${BASH_REMATCH[1]}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
status() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true; }
installed() { [ "$(status)" = "install ok installed" ]; }
# Anything dpkg still has of the package (installed, or its configuration left by a remove).
known() { [ -n "$(status)" ] && [[ "$(status)" != *" not-installed" ]]; }
purge() { $sudo apt-get purge -y -qq "$package" </dev/null >/dev/null; }
# A package left by an earlier run that stopped half-way goes first; this run's goes at the end,
# whatever happens.
if known; then purge; fi
contents=$(mktemp -d)
trap 'rm -rf "$contents"; if known; then purge || true; fi' EXIT

echo "package-test: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends Installed-Size
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# As a distribution checks it, on the package's own files (a system that leaves out manual pages
# or documents when it installs a package would hide them).
lintian --fail-on error,warning --display-info "$deb" || fail "lintian rejects the package"
dpkg-deb -x "$deb" "$contents"
metainfo="$contents/usr/share/metainfo/$metainfo_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "the AppStream metainfo is not valid"
# The tree: the metainfo's launchable is the desktop entry the package installs.
appstreamcli validate-tree --no-net "$contents" >/dev/null || fail "the metainfo does not fit the package"
# man exits 0 even when it warns: any word from it is a failure. Once as lintian reads the page,
# once as a terminal would.
manual="$contents/usr/share/man/man1/$package.1.gz"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
warnings+=$(man --warnings -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about the manual page: $warnings"

$sudo apt-get install -y -qq "./$deb" </dev/null
installed || fail "apt did not install $package"

# What it installed: exactly the program, its desktop entry, its icons and its documents.
mapfile -t files < <(dpkg -L "$package" | while read -r f; do [ -d "$f" ] || echo "$f"; done)
expected=(/usr/bin/chengxi-grades /usr/share/applications/chengxi-grades.desktop
  /usr/share/icons/hicolor/scalable/apps/chengxi-grades.svg
  /usr/share/man/man1/chengxi-grades.1.gz "/usr/share/metainfo/$metainfo_id.metainfo.xml"
  /usr/share/doc/chengxi-grades/copyright /usr/share/doc/chengxi-grades/changelog.gz)
for size in 16 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/chengxi-grades.png")
done
diff <(printf '%s\n' "${files[@]}" | sort) <(printf '%s\n' "${expected[@]}" | sort) ||
  fail "the package holds other files than the program, its desktop entry, icons and documents"
[ "$(command -v chengxi-grades)" = /usr/bin/chengxi-grades ] || fail "chengxi-grades is not on the PATH"
desktop-file-validate /usr/share/applications/chengxi-grades.desktop ||
  fail "the desktop entry is not valid"
grep -qx 'Name=澄溪学院成绩计算器' /usr/share/applications/chengxi-grades.desktop ||
  fail "the desktop entry has not the program's name"

# The installed program, driven as a student drives it, against the sample server.
CX_E2E_PROGRAM_UNDER_TEST=/usr/bin/chengxi-grades CX_E2E_PROGRAM_PORT="$port" \
  "$build/tests/e2e/e2e_tests" \
  --gtest_filter='E2e/Students.*:EndToEnd.WrongPasswordIsReportedAndTheRightOneThenLogsIn:EndToEnd.EscInTheLoginWindowEndsTheProgramWithCodeZero' ||
  fail "the installed program failed the end-to-end cases"

# Removed (and purged, were anything of it left): none of its files, and dpkg has forgotten it.
$sudo apt-get remove -y -qq "$package" </dev/null >/dev/null
for f in "${files[@]}"; do
  [ ! -e "$f" ] || fail "$f is still there after apt-get remove"
done
if known; then purge; fi
! known || fail "dpkg still has $package after the purge: $(status)"
echo "package-test: $package $version installed, ran the end-to-end cases, removed cleanly"
