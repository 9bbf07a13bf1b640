#!/usr/bin/env bash
# The editor inside a real Ardour 7 (Dummy backend) under Xvfb and a window manager,
# driven as a user would, with real X input through XTEST (xdotool): the host's
# shortcuts go on working after a click in the editor.
#  1. A click in the editor, then Space: the transport rolls.
#  2. A click on the PERIOD knob, 40 typed, Enter: PERIOD is 40 ms, and Space rolls again.
# Ardour's state is read through Lua typed into its scripting window.
# Usage: ardour_focus_check.sh <KorvenTransientShaper.so>. Exits 77 (skipped) where Ardour,
# Xvfb, openbox or xdotool are missing.
set -uo pipefail
binary="$(realpath "$1")"
for tool in ardour ardour7-lua ardour7-new_session Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
scanner=$(ls /usr/lib/ardour*/ardour-vst-scanner 2>/dev/null | head -n 1)
[ -n "$scanner" ] || { echo "skipped: no ardour-vst-scanner"; exit 77; }

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    [ -n "${KORVEN_KEEP_WORK:-}" ] && echo "work folder kept: $work" || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/ardour.log" ] && tail -n 20 "$work/ardour.log"; exit 1; }

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export LXVST_PATH="$work/vst"
mkdir -p "$LXVST_PATH" "$XDG_CONFIG_HOME/ardour7"
cp "$binary" "$LXVST_PATH/KorvenTransientShaper.so"
# Ardour trusts its scan cache only when it is newer than the binary, in whole seconds.
touch -d "@$(($(date +%s) - 60))" "$LXVST_PATH/KorvenTransientShaper.so"
LD_LIBRARY_PATH="$(dirname "$scanner")" timeout 120 "$scanner" -f "$LXVST_PATH/KorvenTransientShaper.so" \
    >"$work/scan.log" 2>&1 || fail "the scanner failed"

timeout 60 ardour7-new_session -s 44100 "$work/sess" test >"$work/new.log" 2>&1 || fail "no session"
cat >"$work/setup.lua" <<EOF
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:start(false)
local s = load_session("$work/sess", "test")
local t = s:new_audio_track(2, 2, nil, 1, "Drums", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local p = ARDOUR.LuaAPI.new_plugin(s, "KorvenTransientShaper", ARDOUR.PluginType.LXVST, "")
assert(not p:isnil(), "effect not found")
t:add_processor_by_index(p, 0, nil, true)
print("ids", t:to_stateful():id():to_s(), p:to_stateful():id():to_s())
s:save_state("", false, false, false, false, false)
close_session()
EOF
timeout 120 ardour7-lua "$work/setup.lua" >"$work/setup.log" 2>&1
ids=$(grep '^ids' "$work/setup.log") || { tail -n 20 "$work/setup.log"; fail "the session setup failed"; }
read -r _ route processor <<<"$ids"

# The effect's window opens with the session, at a known place: its window state is the
# session's own.
python3 - "$work/sess/test.ardour" "P-$route-$processor" <<'EOF' || fail "the session file could not be changed"
import sys, xml.etree.ElementTree as ET
tree = ET.parse(sys.argv[1])
root = tree.getroot()
extra = root.find("Extra")
if extra is None:
    extra = ET.SubElement(root, "Extra")
ui = extra.find("UI")
if ui is None:
    ui = ET.SubElement(extra, "UI")
ET.SubElement(ui, "Window", {"name": sys.argv[2], "visible": "1", "x-off": "700", "y-off": "400",
                             "x-size": "1140", "y-size": "740", "custom-ui": "1"})
tree.write(sys.argv[1], encoding="UTF-8", xml_declaration=True)
EOF

# No first-run dialog, the Dummy backend started at once, the scripting window open at a
# known place.
touch "$XDG_CONFIG_HOME/ardour7/.a7"
cat >"$XDG_CONFIG_HOME/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <Extra>
    <UI>
      <Window name="luawindow" visible="1" x-off="0" y-off="0" x-size="640" y-size="480"/>
    </UI>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device="" sample-rate="44100" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF

# A display of our own: Xvfb picks a free number.
number_file="$work/display"
Xvfb -displayfd 9 -screen 0 1920x1200x24 -nolisten tcp 9>"$number_file" </dev/null >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.05; done
[ -s "$number_file" ] || fail "Xvfb did not start"
export DISPLAY=":$(tr -d '[:space:]' <"$number_file")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
ardour "$work/sess/test.ardour" >"$work/ardour.log" 2>&1 &
pids+=($!)

window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
origin() { xdotool getwindowgeometry "$1" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }'; }

editor="" lua=""
for _ in $(seq 180); do
    editor=$(window '^Korven Transient Shaper v3\.0\.0$')
    lua=$(window ' - Lua - Ardour$')
    [ -n "$editor" ] && [ -n "$lua" ] && break
    # A session saved by the command-line tool names another device: Ardour asks once.
    dialog=$(window '^$')
    [ -n "$dialog" ] && xdotool windowactivate --sync "$dialog" key Return 2>/dev/null
    sleep 0.5
done
[ -n "$editor" ] || fail "the effect's editor did not open in Ardour"
[ -n "$lua" ] || fail "Ardour's scripting window did not open"
xdotool windowmove --sync "$lua" 0 0
sleep 2

# Runs Lua in the scripting window; ask writes the value of an expression to a file.
run_lua() {
    read -r lx ly <<<"$(origin "$lua")"
    xdotool mousemove $((lx + 200)) $((ly + 150)) click 1
    xdotool key ctrl+a
    xdotool type --delay 2 "$1"
    xdotool mousemove $((lx + 18)) $((ly + 327)) click 1
}
ask() {
    rm -f "$work/answer"
    run_lua "local f = io.open('$work/answer', 'w') f:write(tostring($1)) f:close()"
    for _ in $(seq 50); do [ -s "$work/answer" ] && break; sleep 0.1; done
    cat "$work/answer" 2>/dev/null
}
stop() { run_lua 'Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)'; sleep 1; }
# Clicks at client pixels of the editor.
click_editor() {
    read -r ex ey <<<"$(origin "$editor")"
    xdotool mousemove $(($ex + $1)) $(($ey + $2)) sleep 0.2 click 1
    sleep 0.5
}
rolls_with_space() {
    xdotool key space
    sleep 1.5
    [ "$(ask 'Session:transport_rolling()')" = "true" ]
}

[ "$(ask 'Session:transport_rolling()')" = "false" ] || fail "Ardour could not be asked, or rolls already"

# 1. A click in the editor (on the scope), then Space.
click_editor 570 500
rolls_with_space || fail "Space did not roll the transport after a click in the editor"
echo "ok: after a click in the editor Space rolls Ardour's transport"
stop

# 2. A value typed into the editor, then Space (before anything else takes the focus).
click_editor 226 296
for _ in $(seq 100); do [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$editor" ] && break; sleep 0.1; done
[ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$editor" ] || fail "a click on PERIOD did not give the editor the keyboard"
xdotool type --delay 50 "40"
xdotool key Return
sleep 0.5
rolls_with_space || fail "Space did not roll the transport after a value was typed"
echo "ok: after typing a value Space rolls the transport"
period=$(ask 'ARDOUR.LuaAPI.get_processor_param(Session:route_by_name("Drums"):nth_plugin(0), 2)')
python3 -c "import sys; sys.exit(0 if abs(float(sys.argv[1]) - 35 / 115) < 1e-3 else 1)" "${period:-x}" 2>/dev/null ||
    fail "PERIOD typed as 40 reads $period in Ardour"
echo "ok: 40 typed after a click on PERIOD sets it ($period)"
stop
