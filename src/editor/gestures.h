// The user's gestures on parameters, as the host hears them: a begin before the first
// value of a gesture and an end after its last, so that touch automation records what the
// user did. At most one gesture is open at a time; a new one ends the one before.
#pragma once

#include <cstdint>

namespace korven::editor {

class EditorPort;

// Wheel notches closer together than this are one gesture; the first tick after the
// pause ends it.
constexpr uint64_t kWheelBurstPauseMs = 250;

// A change made in one go (a click, a reset, a typed value): begin, the value, end.
void editParameterOnce(EditorPort& plugin, int index, float value);
// A typed value in the parameter's real unit, the same way; false for choices and
// switches, which store nothing.
bool typeParameterOnce(EditorPort& plugin, int index, float realValue);
// Opens a drag on index, unless that drag is open already.
void beginDrag(EditorPort& plugin, int index);
// One wheel notch: continues the burst on the same parameter or starts one.
void wheelNotch(EditorPort& plugin, int index, float value, uint64_t now);
// Every tick: ends a wheel burst whose last notch is kWheelBurstPauseMs old.
void endPausedWheelBurst(EditorPort& plugin, uint64_t now);
// Ends the open gesture, if any (button up, window closed).
void endGesture(EditorPort& plugin);

}  // namespace korven::editor
