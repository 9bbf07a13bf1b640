#!/usr/bin/env bash
# The LV2 bundle in Ardour 7 without a display: ardour7-lua on the Dummy backend adds the
# plug-in by its URI to a track playing a test WAV and sets Trans +40 %, Period 25 ms,
# Speed Fast and OutGain -3 dB; the saved session is rendered by ardour7-export, reloaded
# in a fresh ardour7-lua (values checked, saved again) and rendered again. Both renders must
# be equal, and equal to korven-render's with the same values. Exits 77 (skipped) without
# Ardour's tools.
# Usage: ardour_lv2_session.sh <LV2 bundle folder> <korven-render> <VST plug-in .so>
set -uo pipefail
bundle="$1" render="$2" vst="$3"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in ardour7-lua ardour7-new_session ardour7-export python3; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
work="$(mktemp -d)"
trap '[ -n "${KORVEN_KEEP_WORK:-}" ] && echo "work folder kept: $work" || rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Ardour's settings and the only LV2 folder it reads, inside the work folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export LV2_PATH="$work/lv2"
mkdir -p "$LV2_PATH" "$XDG_CONFIG_HOME/ardour7"
cp -r "$bundle" "$LV2_PATH/"
helper() { python3 "$here/ardour_lv2_session.py" "$@"; }
lua() {  # <name> <script>: run in a fresh ardour7-lua, its output in $work/<name>.log
    printf '%s\n' "$2" >"$work/$1.lua"
    timeout 60 ardour7-lua "$work/$1.lua" >"$work/$1.log" 2>&1
}

timeout 30 ardour7-new_session -s 44100 "$work/sess" test >"$work/new.log" 2>&1 || fail "no session"
audio="$(ls -d "$work/sess/interchange"/*/audiofiles)" || fail "the session has no audio folder"
helper signal "$work/in.wav" "$audio/drums-left.wav" "$audio/drums-right.wav" || fail "no test signal"
frames=$((44100 * 2))

uri="https://korvenaudio.example/lv2/KorvenTransientShaper"
start='AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:start(false)
local s = load_session("'"$work/sess"'", "test")
assert(s, "the session did not load")'
# The parameters by index, as Ardour numbers the plug-in's control inputs (its ports 0..17).
values='local want = { [0] = 40, [1] = 0, [2] = 25, [4] = -3 }
local function plugin_of(s)
  local t = s:route_by_name("Drums")
  local p = t:nth_plugin(0)
  assert(not p:isnil(), "no plug-in on the track")
  return p
end'

lua setup "$start
local t = s:new_audio_track(2, 2, nil, 1, \"Drums\", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
s:save_state(\"\", false, false, false, false, false)
close_session()
print(\"track made\")" && grep -q "track made" "$work/setup.log" || { tail -n 20 "$work/setup.log"; fail "no track"; }
helper region "$work/sess/test.ardour" $frames || fail "the region was not written into the session"

lua plugin "$start
$values
local t = s:route_by_name(\"Drums\")
for r in t:to_track():playlist():region_list():iter() do print(\"region frames\", r:length():samples()) end
local p = ARDOUR.LuaAPI.new_plugin_with_time_domain(s, \"$uri\", ARDOUR.PluginType.LV2, Temporal.TimeDomain.AudioTime, \"\")
assert(not p:isnil(), \"plug-in not found by its URI\")
t:add_processor_by_index(p, 0, nil, true)
for i, v in pairs(want) do ARDOUR.LuaAPI.set_processor_param(p, i, v) end
print(\"plugin name\", p:name(), \"latency\", p:signal_latency())
s:save_state(\"\", false, false, false, false, false)
close_session()" || { tail -n 20 "$work/plugin.log"; fail "the plug-in was not added"; }
grep -Eq "^region frames[[:space:]]+$frames$" "$work/plugin.log" || { grep "region" "$work/plugin.log"; fail "the track has no region of the test signal"; }
grep "plugin name" "$work/plugin.log" | sed 's/^/ardour: /'

export_session() {  # <output>
    timeout 60 ardour7-export -b float -o "$1" "$work/sess" test >"$work/export.log" 2>&1 && [ -s "$1" ] ||
        { tail -n 20 "$work/export.log"; fail "ardour7-export wrote no $1"; }
}
export_session "$work/first.wav"

# A fresh Ardour: the values are back, and saved again as they came.
lua reload "$start
$values
local p = plugin_of(s)
for i, v in pairs(want) do
  local got = ARDOUR.LuaAPI.get_processor_param(p, i)
  print(string.format(\"param %d want %g got %g %s\", i, v, got, math.abs(got - v) < 1e-4 and \"ok\" or \"WRONG\"))
end
s:save_state(\"\", false, false, false, false, false)
close_session()" || { tail -n 20 "$work/reload.log"; fail "the session did not reload"; }
grep "^param" "$work/reload.log" | sed 's/^/ardour: /'
[ "$(grep -c '^param .* ok$' "$work/reload.log")" = 4 ] || fail "the values did not come back after the reload"
export_session "$work/second.wav"

# The dummy backend and a 32-bit float export add no dither, so one session renders the
# same samples twice.
helper compare "$work/first.wav" "$work/second.wav" 0 || fail "the second export differs from the first"
echo "ok: the reloaded session renders the same samples"
"$render" --plugin "$vst" "$work/in.wav" "$work/reference.wav" --set Trans=+40% --set Speed=Fast \
    --set Period=25ms --set OutGain=-3dB >"$work/render.log" 2>&1 || { cat "$work/render.log"; fail "korven-render"; }
helper compare "$work/first.wav" "$work/reference.wav" 1e-6 || fail "Ardour's render differs from korven-render's"
echo "ok: Ardour's render of the LV2 plug-in equals korven-render's with the same values"
