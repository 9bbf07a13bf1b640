#!/usr/bin/env bash
# The shipped .so is never unmapped once loaded (-z nodelete): a report's worker thread
# may still be running the plug-in's code after the host has let the library go.
set -euo pipefail
binary="$1"
readelf -d "$binary" | grep -E 'FLAGS_1' | grep -qw NODELETE || { echo "FAIL: $binary lacks NODELETE" >&2; exit 1; }
echo "ok: $binary is NODELETE"
