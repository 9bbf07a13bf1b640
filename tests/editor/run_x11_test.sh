#!/usr/bin/env bash
# Runs a Linux editor test program on a private Xvfb display (no window manager, as
# under many hosts' plug-in frames). Xvfb picks a free display itself, so that several
# test runs can share the machine; -noreset keeps it up between the
# clients of one program. Usage: run_x11_test.sh <test program> [args...]
set -uo pipefail
number_file="$(mktemp)"
setsid Xvfb -displayfd 9 -screen 0 1600x1000x24 -nolisten tcp -noreset 9>"$number_file" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do [ -s "$number_file" ] && break; sleep 0.05; done
display=":$(tr -d '[:space:]' <"$number_file")"
rm -f "$number_file"
[ "$display" != ":" ] || { echo "Xvfb did not start" >&2; kill "$xvfb_pid" 2>/dev/null; exit 1; }
DISPLAY="$display" "$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
