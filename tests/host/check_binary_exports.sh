#!/usr/bin/env bash
# The shipped binary exports exactly the two entry names hosts look for, and the DLL
# imports nothing but Windows system libraries (the C++ run time is linked in).
set -euo pipefail
binary="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

case "$binary" in
  *.so)
    exports=$(nm -D --defined-only "$binary" | awk '{print $3}' | LC_ALL=C sort | tr '\n' ' ')
    [ "$exports" = "VSTPluginMain main " ] || fail "exports are '$exports'"
    ;;
  *.dll)
    dump=$(x86_64-w64-mingw32-objdump -p "$binary")
    exports=$(echo "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^\t\[/ {print $NF}' | LC_ALL=C sort | tr '\n' ' ')
    [ "$exports" = "VSTPluginMain main " ] || fail "exports are '$exports'"
    allowed='^(KERNEL32|USER32|GDI32|gdiplus|WINHTTP|SHELL32|ole32|ADVAPI32|WINTRUST|CRYPT32|msimg32|msvcrt|api-ms-win-[a-z0-9-]+)\.dll$'
    while read -r dll; do
      echo "$dll" | grep -qiE "$allowed" || fail "imports $dll"
    done < <(echo "$dump" | awk '/DLL Name:/ {print $3}')
    ;;
  *) fail "unknown binary type: $binary" ;;
esac
echo "ok: $binary exports VSTPluginMain and main only"
