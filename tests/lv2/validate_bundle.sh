#!/usr/bin/env bash
# Runs LV2's own validator (lv2_validate: sord_validate over the installed LV2 schemas) on
# all the bundle's files at once, so that what one file names from another is checked too.
# Anything it prints beyond its clean summary fails, and so does a missing file.
#
#   validate_bundle.sh BUNDLE              validate the bundle
#   validate_bundle.sh --self-test BUNDLE  show that a copy with each kind of fault fails
set -uo pipefail

# Debian 12's lv2_validate (lv2-dev 1.18.4) still names core.lv2/lv2core.doap.ttl, which
# that package no longer ships (its content went to lv2core.meta.ttl): sord_validate says
# it skips it. That line is the only one let through, and only while the file is missing.
stale_schema=/usr/lib/lv2/core.lv2/lv2core.doap.ttl

validate() {
  local bundle="$1" name output status=0
  for name in manifest.ttl KorvenTransientShaper.ttl KorvenTransientShaper_ui.ttl presets.ttl; do
    [ -f "$bundle/$name" ] || { echo "missing: $bundle/$name"; status=1; }
  done
  [ $status -eq 0 ] || return 1
  output=$(cd "$bundle" && lv2_validate ./*.ttl 2>&1) || status=1
  local unexpected
  unexpected=$(printf '%s\n' "$output" | grep -v -E '^Found 0 errors among [0-9]+ files \(checked [0-9]+ restrictions\)$' |
    { if [ -e "$stale_schema" ]; then cat; else grep -v -x -F "Skipping file $stale_schema"; fi; } | grep -v '^$')
  printf '%s\n' "$output" | grep -q -E '^Found 0 errors ' || status=1
  if [ -n "$unexpected" ]; then
    printf '%s\n' "$unexpected"
    status=1
  fi
  return $status
}

if [ "${1-}" != "--self-test" ]; then
  [ $# -eq 1 ] || { echo "usage: $0 [--self-test] BUNDLE" >&2; exit 2; }
  validate "$1" && echo "lv2_validate: $(ls "$1"/*.ttl | wc -l) files, no errors, no warnings"
  exit
fi

[ $# -eq 2 ] || { echo "usage: $0 [--self-test] BUNDLE" >&2; exit 2; }
bundle="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
validate "$bundle" >/dev/null || { echo "the bundle itself does not validate"; exit 1; }

# Each fault: a file and a sed expression that breaks it in one place.
faults=(
  "KorvenTransientShaper.ttl|0,/lv2:index 0 ;/s//lv2:index \"zero\" ;/|an index that is not a number"
  "KorvenTransientShaper.ttl|0,/units:unit units:ms/s//units:unit units:millisecond/|a unit LV2 does not define"
  "KorvenTransientShaper.ttl|0,/lv2:symbol \"dry_wet\"/s//lv2:symbol \"dry\/wet\"/|a symbol with a slash"
  "KorvenTransientShaper.ttl|0,/^    \] \.$/s//    ]/|a statement left open"
  "presets.ttl|0,/pset:value /s//pset:valu /|a property no vocabulary defines"
  "KorvenTransientShaper_ui.ttl|s/a ui:X11UI ;/a ui:X11UI ; ui:binary \"x.so\" ;/|a literal where a file belongs"
)
status=0
for fault in "${faults[@]}"; do
  IFS='|' read -r file expression what <<<"$fault"
  rm -rf "$scratch/copy" && cp -r "$bundle" "$scratch/copy"
  sed -i "$expression" "$scratch/copy/$file"
  if cmp -s "$bundle/$file" "$scratch/copy/$file"; then
    echo "FAULT NOT MADE: $what ($file)"; status=1
  elif validate "$scratch/copy" >/dev/null; then
    echo "NOT CAUGHT: $what ($file)"; status=1
  else
    echo "caught: $what"
  fi
done
rm -rf "$scratch/copy" && cp -r "$bundle" "$scratch/copy" && rm "$scratch/copy/presets.ttl"
if validate "$scratch/copy" >/dev/null; then echo "NOT CAUGHT: a missing file"; status=1; else echo "caught: a missing file"; fi
exit $status
