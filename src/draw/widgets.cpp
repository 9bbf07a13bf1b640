/*
 * Turns byte strings into UTF-16 and paints the editor's fixed decorations and controls through
 * whatever Canvas it is given. Nothing is remembered between calls: hover, active and dimmed
 * states arrive as arguments, and positions are in base units. Larger pieces are built from
 * smaller ones, with panels and buttons going through roundedRect and the text helpers. Shapes are
 * issued back to front, so reordering calls changes the picture.
 */
#include "draw/widgets.h"

#include <algorithm>

#include "common/base_size.h"
#include "draw/palette.h"

namespace korven::draw {

// Maps each byte to the code unit of the same value, so 0xE9 becomes U+00E9; multi-byte UTF-8
// would come out as one character per byte. Reading through unsigned char keeps bytes from 0x80 up
// from sign-extending to 0xFFxx.
std::u16string widen(const std::string& text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (unsigned char byte : text) wide.push_back(static_cast<char16_t>(byte));
    return wide;
}

std::u16string widen(const char* text) { return widen(std::string(text ? text : "")); }

// Never fails: a byte that starts no valid sequence yields U+FFFD and decoding resumes at the very
// next byte, so C3 41 gives U+FFFD and then "A".
std::u16string widenUtf8(const std::string& text) {
    std::u16string wide;
    wide.reserve(text.size());
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        // Counts the continuation bytes the lead announces; -1 marks a stray continuation byte or
        // a lead from 0xF8 up.
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xE0) == 0xC0 ? 1
                          : (lead & 0xF0) == 0xE0 ? 2
                          : (lead & 0xF8) == 0xF0 ? 3
                                                  : -1;
        char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        // Rejects a sequence cut off by the end of the text before any byte past it is read.
        bool whole = extra >= 0 && i + extra < text.size();
        for (int k = 1; whole && k <= extra; ++k) {
            // E2 82 AC runs 0x2, 0x82, 0x20AC, six payload bits joining per step.
            whole = (byte(i + k) & 0xC0) == 0x80;
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are broken too.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // whole must be tested first, because extra may be -1 and would index before the table.
        if (whole && (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) whole = false;
        if (!whole) {
            wide.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction: the upper bits 0x3D give D83D, the
            // lower ten bits 0x200 give DE00.
            wide.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            wide.push_back(static_cast<char16_t>(code));
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return wide;
}

Path roundedRectPath(float x, float y, float w, float h, float r) {
    Path path;
    // The corner diameter is capped by the shorter side, so r = 8 on a 40 by 10 box gives d = 10
    // and fully round ends. A zero or negative radius falls through to the plain rectangle.
    const float d = std::min({2.0f * r, w, h});
    if (d <= 0.5f) {
        path.addRect({x, y, w, h});
        return path;
    }
    // The arcs go round from the left edge via top, right and bottom, each ending on the side
    // where the next begins; closing the figure supplies the left side.
    path.addArc({x, y, d, d}, 180.0f, 90.0f);
    path.addArc({x + w - d, y, d, d}, 270.0f, 90.0f);
    path.addArc({x + w - d, y + h - d, d, d}, 0.0f, 90.0f);
    path.addArc({x, y + h - d, d, d}, 90.0f, 90.0f);
    path.closeFigure();
    return path;
}

void roundedRect(Canvas& c, float x, float y, float w, float h, float r, const Brush* brush, const Pen* pen) {
    const Path path = roundedRectPath(x, y, w, h, r);
    // The outline goes on after the fill, which would otherwise cover its inner half.
    if (brush) c.fillPath(path, *brush);
    if (pen) c.strokePath(path, *pen);
}

void drawTextAt(Canvas& c, const std::u16string& text, const Font& font, float x, float y, Argb colour) {
    c.drawText(text, font, {x, y, 0.0f, 0.0f}, nullptr, Brush::solid(colour));
}

void drawTextIn(Canvas& c, const std::u16string& text, const Font& font, RectF rect, const TextFormat& format,
                Argb colour) {
    c.drawText(text, font, rect, &format, Brush::solid(colour));
}

void drawScrew(Canvas& c, float x, float y) {
    const float radius = 3.8f;
    const RectF disc{x - radius, y - radius, 2 * radius, 2 * radius};
    c.fillEllipse(disc, Brush::solid(0xFF10151E));
    c.strokeEllipse(disc, Pen::solid(0x9B38465A, 1.0f));
    c.drawLine({x - 2, y - 2}, {x + 2, y + 2}, Pen::solid(0x8C4E5C70, 1.0f));
}

void drawBackground(Canvas& c) {
    c.fillRect({0, 0, kBaseWidth, kBaseHeight}, Brush::linear({0, 0}, {0, kBaseHeight}, 0xFF070A11, 0xFF04060B));
    Path glow;
    const RectF glowBox{171, -105, 798, 385};
    glow.addEllipse(glowBox);
    c.fillPath(glow, Brush::pathGradient(glowBox, 0x1248A8DA, 0x00000000));
    // The opaque header band comes after the glow and hides the part of it above y = 50.
    c.fillRect({0, 0, kBaseWidth, 50}, Brush::linear({0, 0}, {0, 50}, 0xFF0D121C, 0xFF080B12));
    c.drawLine({0, 50}, {kBaseWidth, 50}, Pen::solid(0x962A3A52, 1.0f));
    // The literals here and in the screw positions fit a 1140 by 700 base and do not follow
    // kBaseWidth or kBaseHeight.
    c.strokeRect({0.5f, 0.5f, 1139, 699}, Pen::solid(0x732A384C, 1.0f));
    drawScrew(c, 9, 691);
    drawScrew(c, 1131, 691);
}

// s sizes only the two large words; the bars, the small captions and the vertical offsets stay
// fixed.
void drawLogo(Canvas& c, float x, float y, float s) {
    const Font font = boldFont(s);
    c.fillRect({x, y, 3.5f, 27}, Brush::solid(0xFF70C6EA));
    c.fillRect({x + 5.5f, y, 2.5f, 27}, Brush::solid(0xFFD69860));
    const std::u16string korven = u"KORVEN";
    const std::u16string transient = u"TRANSIENT";
    c.drawText(korven, font, {x + 13, y - 3.5f, 0, 0}, nullptr,
               Brush::linear({x + 12, y - 3}, {x + 112, y + 20}, 0xFFF0F8FF, 0xFF88D0EE));
    // The second word and everything right of it are placed from measured widths: with x = 20 and
    // w1 = 80, x2 is 109.
    const float w1 = c.measureText(korven, font).w;
    const float w2 = c.measureText(transient, font).w;
    const float x2 = x + 13 + w1 - 4;
    c.drawText(transient, font, {x2, y - 3.5f, 0, 0}, nullptr,
               Brush::linear({x2, y - 3}, {x2 + w2 + 4, y + 20}, 0xFFEEC484, 0xFFC48452));
    c.fillEllipse({x2 + w2 + 6, y + 5, 4.2f, 4.2f}, Brush::solid(0xFFD69860));
    drawTextAt(c, u"MONOLITH SHAPER", boldFont(8), x2 + w2 + 14, y + 2, 0xFF8AA0BA);
    drawTextAt(c, u"DIFFERENTIAL TRANSIENT & M/S SCULPTOR", regularFont(8.3f), x + 13, y + 17.5f, 0xFF72849C);
}

void drawSectionPanel(Canvas& c, float x, float y, float w, float h, const std::u16string& title, bool amberAccent,
                      float r) {
    const Brush body = Brush::linear({x, y}, {x, y + h}, 0xFF0D111A, 0xFF090C13);
    const Pen border = Pen::solid(0xB4222E42, 1.0f);
    roundedRect(c, x, y, w, h, r, &body, &border);
    // The highlight is inset by r at both ends so that it stays on the straight part of the top
    // edge.
    c.drawLine({x + r, y + 1}, {x + w - r, y + 1}, Pen::solid(0x1EB4D6F6, 1.0f));
    if (!title.empty()) {
        c.fillRect({x + 11, y + 10.5f, 3, 11.5f}, Brush::solid(amberAccent ? palette::Amber : palette::Cyan));
        drawTextAt(c, title, boldFont(10), x + 19, y + 9.5f, palette::TextTitle);
    }
}

void drawButton(Canvas& c, float x, float y, float w, float h, const std::u16string& text, bool active, bool amber,
                bool hovered, float fontSize, float r) {
    Argb fill, border, textColour;
    float width;
    // Active wins over hovered: an active button looks the same under the pointer.
    if (active) {
        const Argb accent = amber ? palette::Amber : palette::Cyan;
        fill = withAlpha(accent, 0x2A);
        border = withAlpha(accent, 0xDC);
        width = 1.25f;
        textColour = amber ? palette::AmberLight : palette::CyanLight;
    } else {
        fill = hovered ? 0xFF151D2B : 0xFF0E131D;
        border = hovered ? 0xAF567698 : 0xAF2A384E;
        width = 1.0f;
        textColour = hovered ? palette::TextBright : palette::TextLabel;
    }
    const Brush brush = Brush::solid(fill);
    const Pen pen = Pen::solid(border, width);
    roundedRect(c, x, y, w, h, r, &brush, &pen);
    if (!text.empty()) {
        // Only active buttons use bold, so a label's width can change with its state.
        drawTextIn(c, text, Font{"Segoe UI", fontSize, active}, {x + 2, y, w - 4, h}, FormatButton, textColour);
    }
}

void drawStatusDot(Canvas& c, float x, Argb colour, bool dimmed, bool hovered) {
    const float d = 5.5f;
    // The centre height is fixed at the middle of the 50-unit header; only x varies.
    const float y = 25.0f;
    if (hovered) {
        // The halo, radius 8.5, is painted first so the dot lies on top of it.
        const float halo = d + 3;
        c.fillEllipse({x - halo, y - halo, 2 * halo, 2 * halo}, Brush::solid(withAlpha(colour, 0x3C)));
    }
    c.fillEllipse({x - d, y - d, 2 * d, 2 * d}, Brush::solid(dimmed ? withAlpha(colour, 0x64) : colour));
    // The ring's radius is 5, so its 0.7-wide stroke reaches 5.35 and stays within the dot's 5.5.
    c.strokeEllipse({x - d + 0.5f, y - d + 0.5f, 2 * d - 1, 2 * d - 1}, Pen::solid(0x6EFFFFFF, 0.7f));
}

}  // namespace korven::draw
