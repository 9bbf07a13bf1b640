/*
 * Brackets parameter changes with begin and end calls, using the single gesture record in the
 * editor state, where a negative param means none is open. One-shot edits close at once, a drag
 * stays open until endGesture, and a wheel burst until its pause has passed.
 */
#include "editor/gestures.h"

#include "editor/editor_port.h"
#include "editor/editor_state.h"

namespace korven::editor {
namespace {

void open(EditorPort& plugin, int index, bool wheel) {
    // The old gesture must end before its record is overwritten, or its index would be lost and
    // its end never sent.
    endGesture(plugin);
    EditorState::OpenGesture& g = plugin.editorState().gesture;
    g.param = index;
    g.wheel = wheel;
    plugin.beginGesture(index);
}

}  // namespace

void endGesture(EditorPort& plugin) {
    EditorState::OpenGesture& g = plugin.editorState().gesture;
    if (g.param < 0) return;
    const int index = g.param;
    // Cleared before the plugin is called, so a nested endGesture finds nothing left to end.
    g = {};
    plugin.endGesture(index);
}

void editParameterOnce(EditorPort& plugin, int index, float value) {
    open(plugin, index, false);
    plugin.setParameterAsGesture(index, value);
    endGesture(plugin);
}

bool typeParameterOnce(EditorPort& plugin, int index, float realValue) {
    // The entry is only ever aimed at knobs, whose parameters all take typed values.
    open(plugin, index, false);
    const bool stored = plugin.setTypedValue(index, realValue);
    endGesture(plugin);
    return stored;
}

void beginDrag(EditorPort& plugin, int index) {
    const EditorState::OpenGesture& g = plugin.editorState().gesture;
    // A wheel burst on the same parameter does not count as the drag: it is ended and a new
    // gesture begins.
    if (g.param == index && !g.wheel) return;
    open(plugin, index, false);
}

void wheelNotch(EditorPort& plugin, int index, float value, uint64_t now) {
    EditorState::OpenGesture& g = plugin.editorState().gesture;
    if (g.param != index || !g.wheel) open(plugin, index, true);
    g.lastNotch = now;
    plugin.setParameterAsGesture(index, value);
}

void endPausedWheelBurst(EditorPort& plugin, uint64_t now) {
    const EditorState::OpenGesture& g = plugin.editorState().gesture;
    // With the last notch at 1000, a tick at 1249 keeps the burst and one at 1250 ends it; drags
    // never time out.
    if (g.param >= 0 && g.wheel && now - g.lastNotch >= kWheelBurstPauseMs) endGesture(plugin);
}

}  // namespace korven::editor
