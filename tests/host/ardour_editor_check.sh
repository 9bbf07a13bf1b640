#!/usr/bin/env bash
# The editor inside a real Ardour 7 (Dummy backend) under Xvfb, driven as a user would:
# real X input through XTEST (xdotool) and Lua typed into Ardour's scripting window.
# With the transport stopped, Ardour's Lua sets OUT GAIN: the editor shows it without the
# pointer going near it. With the transport rolling, a drag on PERIOD is recorded by its
# lane in Touch mode.
# Usage: ardour_editor_check.sh <KorvenTransientShaper.so>. Exits 77 (skipped) where Ardour,
# Xvfb, openbox, xdotool or xwd are missing.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/ardour_gui_session.sh"
binary="$(realpath "$1")"
period_lane='p:to_automatable():automation_control(Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, 2), false)'
ardour_require xwd python3
ardour_work_folder
ardour_install_effect "$binary"
ardour_new_session "$period_lane:set_automation_state(ARDOUR.AutoState.Touch) print('session ready')" '^session ready'

# The main and the scripting window open where the input below expects them.
ardour_settings 1260 700
cat >"$XDG_CONFIG_HOME/ardour7/instant.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<instant>
  <Main x="285" y="231" w="1348" h="713"/>
</instant>
EOF

ardour_start
ardour_wait_windows main '^test - Ardour$' "Ardour's window did not open"
sleep 2
# The effect's window: the mixer ("Mix"), then a double-click on the effect's entry in
# the track's strip.
read -r mx my <<<"$(origin "$main")"
xdotool mousemove $((mx + 1325)) $((my + 52)) click 1
sleep 1.5
xdotool mousemove $((mx + 335)) $((my + 187)) click --repeat 2 --delay 80 1
editor=$(wait_window '^Korven Transient Shaper v3\.0\.0$' 40)
[ -n "$editor" ] || fail "the effect's editor did not open in Ardour"
# Nothing may cover the editor: its pictures are read from the screen.
plugin_window=$(wait_window '^Drums: KorvenTransientShaper' 20)
[ -n "$plugin_window" ] || fail "no window holds the editor"
xdotool windowmove "$plugin_window" 0 420
xdotool mousemove 1500 100
sleep 1
read -r ex ey <<<"$(origin "$editor")"
read -r lx ly <<<"$(origin "$lua")"
[ "$ex" -lt 100 ] && [ "$ey" -ge 420 ] && [ "$lx" -ge $((ex + 1140)) ] ||
    fail "the windows are not where the input expects them (editor at $ex,$ey, scripting window at $lx,$ly)"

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

# A drag on PERIOD while rolling, its lane in Touch mode, read back through Lua: the drag
# raises PERIOD from 0.30 by 60 base units (0.375) and the lane holds only 0.30 unless it
# recorded.
run_lua 'Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)'
sleep 1.5
xdotool mousemove $((ex + 226)) $((ey + 296)) sleep 0.2 mousedown 1
for _ in $(seq 12); do xdotool sleep 0.08 mousemove_relative -- 0 -5; done
xdotool sleep 0.3 mouseup 1
sleep 1
run_lua "local p = Session:route_by_name('Drums'):nth_plugin(0) local f = io.open('$work/lane.txt', 'w') for e in $period_lane:alist():events():iter() do f:write(e.value, ' ') end f:close()"
for _ in $(seq 20); do [ -s "$work/lane.txt" ] && break; sleep 0.25; done
highest=$(tr ' ' '\n' <"$work/lane.txt" 2>/dev/null | sort -g | tail -n 1)
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.6 else 1)" "${highest:-0}" ||
    fail "the Touch lane did not record the drag (highest value ${highest:-none})"
echo "ok: a drag in the editor is recorded by a Touch lane (up to $highest)"
