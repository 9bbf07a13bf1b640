// A parameter's value as its control port carries it, and back: continuous values in
// their real unit, choices as their index, switches as 0 or 1.
#pragma once

namespace korven::lv2 {

// What the port shows for stored value v: the real value, or the choice v selects.
float portValueOf(int index, float stored);

// The stored value a finite port value x asks for: the typed entry's inverse of a real
// value (clamped to 0..1), or the value the editor's selector stores for the nearest
// choice (clamped to the choices there are).
float storedOfPortValue(int index, float x);

}  // namespace korven::lv2
