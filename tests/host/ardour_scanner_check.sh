#!/usr/bin/env bash
# Debian's Ardour scanner loads the .so as Ardour would and must find the effect with
# its editor. Exits 77 (skipped) where Ardour is not installed.
set -uo pipefail
binary="$1"
scanner=$(ls /usr/lib/ardour*/ardour-vst-scanner 2>/dev/null | head -n 1)
[ -n "$scanner" ] || { echo "no ardour-vst-scanner installed"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$binary" "$work/"
out=$(HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
      LD_LIBRARY_PATH="$(dirname "$scanner")" timeout 120 "$scanner" -f -v "$work/$(basename "$binary")" 2>&1)
status=$?
echo "$out"
[ $status -eq 0 ] || { echo "FAIL: the scanner exited with $status"; exit 1; }
echo "$out" | grep -q 'name="KorvenTransientShaper"' || { echo "FAIL: the effect was not found"; exit 1; }
echo "$out" | grep -q 'has_editor="1"' || { echo "FAIL: no editor reported"; exit 1; }
echo "$out" | grep -q 'n_inputs="2" n_outputs="2"' || { echo "FAIL: not two in, two out"; exit 1; }
echo "ok: the Ardour scanner finds the effect and its editor"
