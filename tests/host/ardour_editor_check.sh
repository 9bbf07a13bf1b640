#!/usr/bin/env bash
# The editor inside a real Ardour 7 (Dummy backend) under Xvfb, driven as a user would:
# real X input through XTEST (xdotool) and Lua typed into Ardour's scripting window.
# With the transport stopped, Ardour's Lua sets OUT GAIN: the editor shows it without the
# pointer going near it.
# Usage: ardour_editor_check.sh <KorvenTransientShaper.so>. Exits 77 (skipped) where Ardour,
# Xvfb, openbox, xdotool or xwd are missing.
set -uo pipefail
binary="$(realpath "$1")"
for tool in ardour ardour7-lua ardour7-new_session Xvfb openbox xdotool xwd python3; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
scanner=$(ls /usr/lib/ardour*/ardour-vst-scanner 2>/dev/null | head -n 1)
[ -n "$scanner" ] || { echo "skipped: no ardour-vst-scanner"; exit 77; }

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    [ -n "${KORVEN_KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/ardour.log" ] && tail -n 20 "$work/ardour.log"
    # The screen as it was, for a look (kept with KORVEN_KEEP_WORK=1).
    [ -n "${DISPLAY:-}" ] && xwd -root -silent >"$work/failure.xwd" 2>/dev/null
    exit 1
}

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export LXVST_PATH="$work/vst"
mkdir -p "$LXVST_PATH" "$XDG_CONFIG_HOME/ardour7"
cp "$binary" "$LXVST_PATH/KorvenTransientShaper.so"
# Ardour reads only its scan cache, and only if it is newer than the binary; the cache's
# time is kept in whole seconds.
touch -d "@$(($(date +%s) - 60))" "$LXVST_PATH/KorvenTransientShaper.so"
LD_LIBRARY_PATH="$(dirname "$scanner")" timeout 120 "$scanner" -f "$LXVST_PATH/KorvenTransientShaper.so" \
    >"$work/scan.log" 2>&1 || fail "the scanner failed"

# A session with one track and the effect on it.
timeout 60 ardour7-new_session -s 44100 "$work/sess" test >"$work/new.log" 2>&1 || fail "no session"
cat >"$work/setup.lua" <<EOF
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:start(false)
local s = load_session("$work/sess", "test")
local t = s:new_audio_track(2, 2, nil, 1, "Drums", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
local p = ARDOUR.LuaAPI.new_plugin(s, "KorvenTransientShaper", ARDOUR.PluginType.LXVST, "")
assert(not p:isnil(), "effect not found")
t:add_processor_by_index(p, 0, nil, true)
print("session ready")
s:save_state("", false, false, false, false, false)
close_session()
EOF
timeout 120 ardour7-lua "$work/setup.lua" >"$work/setup.log" 2>&1
grep -q '^session ready' "$work/setup.log" || { tail -n 20 "$work/setup.log"; fail "the session setup failed"; }

# Ardour's own settings: no first-run dialog, the Dummy backend started at once, the
# main and the scripting window open where the input below expects them.
touch "$XDG_CONFIG_HOME/ardour7/.a7"
cat >"$XDG_CONFIG_HOME/ardour7/instant.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<instant>
  <Main x="285" y="231" w="1348" h="713"/>
</instant>
EOF
cat >"$XDG_CONFIG_HOME/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <Extra>
    <UI>
      <Window name="luawindow" visible="1" x-off="1260" y-off="700" x-size="640" y-size="480"/>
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

# Xvfb picks a free display and names it on a pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 display <"$work/display" || fail "Xvfb did not start"
export DISPLAY=":$display"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
ardour "$work/sess/test.ardour" >"$work/ardour.log" 2>&1 &
pids+=($!)

window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
# Client origin of a window, "x y".
origin() { xdotool getwindowgeometry "$1" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }'; }

echo "Ardour starts on display :$display (work folder $work)"
main="" lua=""
for _ in $(seq 180); do
    main=$(window '^test - Ardour$')
    lua=$(window ' - Lua - Ardour$')
    [ -n "$main" ] && [ -n "$lua" ] && break
    sleep 0.5
done
[ -n "$main" ] || fail "Ardour's window did not open"
[ -n "$lua" ] || fail "Ardour's scripting window did not open"
sleep 2
# The effect's window: the mixer ("Mix"), then a double-click on the effect's entry in
# the track's strip.
read -r mx my <<<"$(origin "$main")"
xdotool mousemove $((mx + 1325)) $((my + 52)) click 1
sleep 1.5
xdotool mousemove $((mx + 335)) $((my + 187)) click --repeat 2 --delay 80 1
editor=""
for _ in $(seq 40); do
    editor=$(window '^Korven Transient Shaper v3\.0\.0$')
    [ -n "$editor" ] && break
    sleep 0.25
done
[ -n "$editor" ] || fail "the effect's editor did not open in Ardour"
# Nothing may cover the editor: its pictures are read from the screen.
plugin_window=""
for _ in $(seq 20); do
    plugin_window=$(window '^Drums: KorvenTransientShaper')
    [ -n "$plugin_window" ] && break
    sleep 0.25
done
[ -n "$plugin_window" ] || fail "no window holds the editor"
xdotool windowmove "$plugin_window" 0 420
xdotool mousemove 1500 100
sleep 1
read -r ex ey <<<"$(origin "$editor")"
read -r lx ly <<<"$(origin "$lua")"
[ "$ex" -lt 100 ] && [ "$ey" -ge 420 ] && [ "$lx" -ge $((ex + 1140)) ] ||
    fail "the windows are not where the input expects them (editor at $ex,$ey, scripting window at $lx,$ly)"

# Replaces the scripting window's text with $1 and runs it, the pointer kept there.
run_lua() {
    read -r lx ly <<<"$(origin "$lua")"
    xdotool mousemove $((lx + 200)) $((ly + 150)) click 1
    xdotool key ctrl+a
    xdotool type --delay 2 "$1"
    xdotool mousemove $((lx + 18)) $((ly + 327)) click 1
}
picture() { xwd -id "$editor" -silent >"$1"; }
differs() { ! cmp -s "$1" "$2"; }

# A change from the host at rest is painted.
sleep 2
picture "$work/rest1.xwd"
sleep 1
picture "$work/rest2.xwd"
differs "$work/rest1.xwd" "$work/rest2.xwd" && fail "the editor is not at rest with the transport stopped"
run_lua 'ARDOUR.LuaAPI.set_processor_param(Session:route_by_name("Drums"):nth_plugin(0), 4, 0.9)'
shown=""
for _ in $(seq 20); do
    sleep 0.1
    picture "$work/after.xwd"
    differs "$work/rest2.xwd" "$work/after.xwd" && { shown=yes; break; }
done
[ -n "$shown" ] || fail "OUT GAIN set by Ardour's Lua was not painted (the editor stayed as it was)"
echo "ok: a value Ardour sets at rest is painted"
