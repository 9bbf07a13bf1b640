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
source "$(dirname "${BASH_SOURCE[0]}")/ardour_gui_session.sh"
binary="$(realpath "$1")"
ardour_require
ardour_work_folder
ardour_install_effect "$binary"
ardour_new_session 'print("ids", t:to_stateful():id():to_s(), p:to_stateful():id():to_s())' '^ids'
read -r _ route processor <<<"$session_report"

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

ardour_settings 0 0
ardour_start
# A session saved by the command-line tool names another device: Ardour asks once.
answer_device_dialog() {
    local dialog
    dialog=$(window '^$')
    [ -n "$dialog" ] && xdotool windowactivate --sync "$dialog" key Return 2>/dev/null
}
ardour_wait_windows editor '^Korven Transient Shaper v3\.0\.0$' "the effect's editor did not open in Ardour" \
    answer_device_dialog
xdotool windowmove --sync "$lua" 0 0
sleep 2

# Writes the value of a Lua expression to a file and prints it.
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
