// Mouse and keyboard handling of the editor, free of any window system: the window
// procedure hands in positions in client pixels and acts on the answers.
#pragma once

#include "editor/layout.h"

namespace korven::editor {

class EditorHost;
class EditorPort;
struct EditorState;

// Client pixels to base units: divided by uiScale (1.0 when it is 0.01 or less) and
// truncated towards zero.
Point toBasePoint(const EditorState& state, int clientX, int clientY);

// The first knob (0..7, in index order) whose hit rectangle holds p, else -1.
int hitTestKnob(Point p);

// The header dot under p: 0 green, 1 amber, 2 red, -1 none.
int hitTestDot(Point p);

// The handlers. Positions are client pixels; the wheel's screen position must be turned
// into client pixels by the caller. Shift is read from the host at the time of the call.
void onMouseMove(EditorPort& plugin, EditorHost& host, int clientX, int clientY);
void onLeftButtonDown(EditorPort& plugin, EditorHost& host, int clientX, int clientY);
void onLeftButtonUp(EditorPort& plugin, EditorHost& host);
void onLeftDoubleClick(EditorPort& plugin, EditorHost& host, int clientX, int clientY);
void onRightButtonDown(EditorPort& plugin, EditorHost& host, int clientX, int clientY);

// False when no knob is under the point: the message belongs to DefWindowProcW, so the
// host may scroll. `wheelDelta` is the signed high word of wParam.
bool onMouseWheel(EditorPort& plugin, EditorHost& host, int clientX, int clientY, int wheelDelta);

// A Windows virtual key for the value entry. False when the key was not used: pass it on
// to DefWindowProcW.
bool onKeyDown(EditorPort& plugin, EditorHost& host, int virtualKey);

}  // namespace korven::editor
