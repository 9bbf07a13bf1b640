#!/usr/bin/env bash
# Maps the Windows UI font families onto Liberation Sans in a test Wine prefix, so that
# GDI+ finds a sans-serif family and the editor's text renders.
set -euo pipefail
prefix="$1"
here="$(cd "$(dirname "$0")/../.." && pwd)"
for family in "Segoe UI" "Arial" "Microsoft Sans Serif" "Tahoma"; do
  "$here/scripts/wine-run" "$prefix" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
    /v "$family" /d "Liberation Sans" /f >/dev/null 2>&1
done
