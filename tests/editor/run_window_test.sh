#!/usr/bin/env bash
# Runs the editor's window test under Wine on a private Xvfb display, with a Wine prefix
# of its own whose desktop is started on that display. Everything it starts is stopped
# before it returns, so the test runner never waits on left-over Wine processes.
# Usage: run_window_test.sh <prefix> <test.exe> [args...]
set -uo pipefail
prefix="$1"; shift
here="$(cd "$(dirname "$0")/../.." && pwd)"
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver="$(command -v wineserver)"

# Xvfb picks a free display itself and tells us its number.
number_file="$(mktemp)"
setsid Xvfb -displayfd 9 -screen 0 1600x1000x24 -nolisten tcp 9>"$number_file" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do [ -s "$number_file" ] && break; sleep 0.05; done
display=":$(tr -d '[:space:]' <"$number_file")"
rm -f "$number_file"
[ "$display" != ":" ] || { echo "Xvfb did not start" >&2; kill "$xvfb_pid" 2>/dev/null; exit 1; }

export DISPLAY="$display" WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/system.reg" ]; then
  setsid "$here/scripts/wine-loader" wineboot -i </dev/null >/dev/null 2>&1
  "$wineserver" -w
fi
"$here/tests/editor/wine_fonts.sh" "$prefix"
"$here/scripts/wine-loader" "$@"
status=$?
"$wineserver" -k 2>/dev/null
"$wineserver" -w 2>/dev/null
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
