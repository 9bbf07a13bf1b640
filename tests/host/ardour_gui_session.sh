# shellcheck shell=bash
# What the checks of the editor in Ardour 7's GUI share, sourced by them: a work folder of
# their own, the effect scanned into it, a session with one track "Drums" and the effect on
# it, Ardour's settings, Ardour started on an Xvfb display of its own under openbox, and the
# helpers that find windows and type Lua into Ardour's scripting window.

# Skips (77) unless Ardour, its tools, Xvfb, openbox, xdotool and the tools named are there.
ardour_require() {
    local tool
    for tool in ardour ardour7-lua ardour7-new_session Xvfb openbox xdotool "$@"; do
        command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
    done
    scanner=$(ls /usr/lib/ardour*/ardour-vst-scanner 2>/dev/null | head -n 1)
    [ -n "$scanner" ] || { echo "skipped: no ardour-vst-scanner"; exit 77; }
}

# A fresh work folder, home of Ardour's settings too; it goes at exit unless KORVEN_KEEP_WORK
# is set. Whatever is started into pids is ended then.
ardour_work_folder() {
    work="$(mktemp -d)"
    pids=()
    trap ardour_cleanup EXIT
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
    export LXVST_PATH="$work/vst"
    mkdir -p "$LXVST_PATH" "$XDG_CONFIG_HOME/ardour7"
}
ardour_cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    if [ -n "${KORVEN_KEEP_WORK:-}" ]; then echo "work folder kept: $work"; else rm -rf "$work"; fi
}

fail() {
    echo "FAIL: $*"
    [ -f "$work/ardour.log" ] && tail -n 20 "$work/ardour.log"
    # The screen as it was, for a look (kept with KORVEN_KEEP_WORK=1).
    [ -n "${display:-}" ] && command -v xwd >/dev/null && xwd -root -silent >"$work/failure.xwd" 2>/dev/null
    exit 1
}

# The effect $1 where Ardour looks, and in Ardour's scan cache.
ardour_install_effect() {
    cp "$1" "$LXVST_PATH/KorvenTransientShaper.so"
    # Ardour reads only its scan cache, and only if it is newer than the binary; the cache's
    # time is kept in whole seconds.
    touch -d "@$(($(date +%s) - 60))" "$LXVST_PATH/KorvenTransientShaper.so"
    LD_LIBRARY_PATH="$(dirname "$scanner")" timeout 120 "$scanner" -f "$LXVST_PATH/KorvenTransientShaper.so" \
        >"$work/scan.log" 2>&1 || fail "the scanner failed"
}

# The session "test" in $work/sess with the track "Drums" and the effect on it. $1 is Lua run
# before the save (with s the session, t the track, p the effect) that prints a line matching
# the pattern $2; that line is left in session_report.
ardour_new_session() {
    timeout 60 ardour7-new_session -s 44100 "$work/sess" test >"$work/new.log" 2>&1 || fail "no session"
    cat >"$work/setup.lua" <<EOF
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:start(false)
local s = load_session("$work/sess", "test")
local t = s:new_audio_track(2, 2, nil, 1, "Drums", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
-- In audio time, as Ardour's mixer adds it to an audio track: beat-time automation touched
-- from Ardour's plug-in window thread faults inside Ardour 7.3 (that thread has no tempo map).
local p = ARDOUR.LuaAPI.new_plugin_with_time_domain(s, "KorvenTransientShaper", ARDOUR.PluginType.LXVST, Temporal.TimeDomain.AudioTime, "")
assert(not p:isnil(), "effect not found")
t:add_processor_by_index(p, 0, nil, true)
$1
s:save_state("", false, false, false, false, false)
close_session()
EOF
    timeout 120 ardour7-lua "$work/setup.lua" >"$work/setup.log" 2>&1
    session_report=$(grep "$2" "$work/setup.log") || { tail -n 20 "$work/setup.log"; fail "the session setup failed"; }
}

# Ardour's own settings: no first-run dialog, the Dummy backend started at once, the
# scripting window open with its corner at $1,$2.
ardour_settings() {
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
      <Window name="luawindow" visible="1" x-off="$1" y-off="$2" x-size="640" y-size="480"/>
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
}

# Xvfb on a display it picks, openbox, and Ardour with the session.
ardour_start() {
    # Xvfb names the display it took on a pipe.
    mkfifo "$work/display"
    Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    read -r -t 20 display <"$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$display"
    openbox >"$work/openbox.log" 2>&1 &
    pids+=($!)
    ardour "$work/sess/test.ardour" >"$work/ardour.log" 2>&1 &
    pids+=($!)
    echo "Ardour starts on display :$display (work folder $work)"
}

window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
# The first window named like $1 within $2 looks a quarter second apart; empty if none.
wait_window() {
    local id=""
    for _ in $(seq "$2"); do
        id=$(window "$1")
        [ -n "$id" ] && break
        sleep 0.25
    done
    echo "$id"
}
# Client origin of a window, "x y".
origin() { xdotool getwindowgeometry "$1" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }'; }

# Waits for the window named like $2, its id left in the variable named $1 (fails with $3
# if it does not come), and Ardour's scripting window, its id left in lua. The command after
# them, if any, runs at each look.
ardour_wait_windows() {
    local _name=$1 _pattern=$2 _missing=$3 _found=""
    shift 3
    lua=""
    for _ in $(seq 180); do
        _found=$(window "$_pattern")
        lua=$(window ' - Lua - Ardour$')
        [ -n "$_found" ] && [ -n "$lua" ] && break
        "$@"
        sleep 0.5
    done
    printf -v "$_name" '%s' "$_found"
    [ -n "$_found" ] || fail "$_missing"
    [ -n "$lua" ] || fail "Ardour's scripting window did not open"
}

# Replaces the scripting window's text with $1 and runs it, the pointer kept there.
run_lua() {
    local lx ly
    read -r lx ly <<<"$(origin "$lua")"
    xdotool mousemove $((lx + 200)) $((ly + 150)) click 1
    xdotool key ctrl+a
    xdotool type --delay 2 "$1"
    xdotool mousemove $((lx + 18)) $((ly + 327)) click 1
}
