/*
 * Draws the typed text in a small box centred on its knob, and nothing while no parameter is aimed
 * or no text is pending.
 */
#include "editor/value_entry_box.h"

#include "draw/palette.h"
#include "draw/widgets.h"

namespace korven::editor {

using namespace draw;

float valueEntryBoxTop(float cy, float r) {
    // The 21-high box ends 9 above the knob. For r = 30, cy = 100 gives a top of 40; cy = 50 would
    // give -10, so the box goes below, at 102.
    const float above = cy - r - 30;
    return above < 4 ? cy + r + 22 : above;
}

void drawValueEntryBox(Canvas& c, float cx, float cy, float r, const ValueEntry& entry) {
    if (entry.target < 0 || entry.text.empty()) return;
    const std::u16string text = u"KEY: " + widen(entry.text) + u"_";
    const float y = valueEntryBoxTop(cy, r);
    const Brush fill = Brush::solid(0xF2080D16);
    const Pen pen = Pen::solid(palette::AmberLight, 1.35f);
    roundedRect(c, cx - 44, y, 88, 21, 4.5f, &fill, &pen);
    drawTextIn(c, text, boldFont(10), {cx - 44, y, 88, 21}, FormatCenter, palette::AmberLight);
}

}  // namespace korven::editor
