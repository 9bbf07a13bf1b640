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

display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
setsid Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done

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
