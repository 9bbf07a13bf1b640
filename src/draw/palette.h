// The editor's named colours, its text formats and font shorthand.
#pragma once

#include "draw/canvas.h"

namespace korven::draw::palette {

// Values read 0xAARRGGBB. These entries are opaque apart from InsetBorder, whose alpha 0xA5 (165
// of 255, about 65 percent) lets what lies beneath show through, so its visible tone depends on
// what was painted before it.
constexpr Argb Cyan = 0xFF6EC4E8;
constexpr Argb CyanLight = 0xFFA2E0F8;
constexpr Argb Amber = 0xFFE2BC7A;
constexpr Argb AmberLight = 0xFFF6DAA2;
constexpr Argb TextBright = 0xFFE4ECF8;
constexpr Argb TextValue = 0xFFE0EAF6;
constexpr Argb TextTitle = 0xFFCEDAEA;
constexpr Argb TextLabel = 0xFF8C9CB4;
constexpr Argb TextKnobCaption = 0xFF8898B0;
constexpr Argb TextDim = 0xFF5C6C84;
constexpr Argb InsetFill = 0xFF06090F;
constexpr Argb InsetBorder = 0xA51C2738;
constexpr Argb TrackFill = 0xFF121824;

}  // namespace korven::draw::palette

namespace korven::draw {

// The first alignment is horizontal, the second vertical: left, centre and right differ only in
// the first.
inline constexpr TextFormat FormatCenter{Align::Center, Align::Center, false, false};
inline constexpr TextFormat FormatLeft{Align::Near, Align::Center, false, false};
inline constexpr TextFormat FormatRight{Align::Far, Align::Center, false, false};
// Aligned like FormatCenter, but with both flags on.
inline constexpr TextFormat FormatButton{Align::Center, Align::Center, true, true};

inline Font boldFont(float size) { return Font{"Segoe UI", size, true}; }
inline Font regularFont(float size) { return Font{"Segoe UI", size, false}; }

}  // namespace korven::draw
