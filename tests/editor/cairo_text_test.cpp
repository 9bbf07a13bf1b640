// The Cairo canvas lays text out as GDI+ does in a formatting rectangle: it breaks at
// line ends and, too wide, at spaces (a word too long for a line is broken), nothing shows outside the
// rectangle, a rectangle without a size bounds nothing, and a line asked not to wrap
// stays one line. A sign the stand-in family lacks still draws.
#include <gtest/gtest.h>

#include <cairo/cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "draw/palette.h"
#include "native/x11/cairo_canvas.h"

namespace {

using korven::draw::Brush;
using korven::draw::Font;
using korven::draw::RectF;
using korven::draw::TextFormat;

constexpr int kSize = 400;

struct Ink {
    std::vector<uint8_t> alpha;  // per pixel
    bool at(int x, int y) const { return alpha[static_cast<size_t>(y) * kSize + x] > 0; }
    // Rows with ink, grouped into bands separated by empty rows.
    int bands() const {
        int count = 0;
        bool previous = false;
        for (int y = 0; y < kSize; ++y) {
            bool row = false;
            for (int x = 0; x < kSize && !row; ++x) row = at(x, y);
            if (row && !previous) ++count;
            previous = row;
        }
        return count;
    }
    bool anyOutside(RectF r) const {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (at(x, y) && (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h)) return true;
        return false;
    }
};

Ink draw(const std::u16string& text, RectF layout, const TextFormat* format, float size = 16.0f) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    {
        korven::platform::CairoCanvas canvas(surface, 1.0, 1.0);
        canvas.drawText(text, Font{"Segoe UI", size, false}, layout, format, Brush::solid(0xFFFFFFFF));
    }
    cairo_surface_flush(surface);
    Ink ink;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ink.alpha.push_back(reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x] >> 24);
    cairo_surface_destroy(surface);
    return ink;
}

TEST(CairoText, WrapsClipsAndKeepsOneLineWhenAsked) {
    const std::u16string words = u"Your installed binary matches the latest release manifest.";
    const RectF box{20, 20, 150, 120};
    struct Case {
        const char* what;
        std::u16string text;
        const TextFormat* format;
        int bands;
    };
    const Case cases[] = {
        {"words wrap at spaces", words, &korven::draw::FormatLeft, 3},
        {"a long word is broken", std::u16string(40, u'W'), &korven::draw::FormatLeft, 4},
        {"no wrap: one line", words, &korven::draw::FormatButton, 1},
        {"fits: one line", u"Short", &korven::draw::FormatCenter, 1},
        {"line ends break", u"One\r\nTwo\nThree", &korven::draw::FormatCenter, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ink ink = draw(c.text, box, c.format);
        EXPECT_GE(ink.bands(), c.bands);
        if (c.bands == 1) {
            EXPECT_EQ(ink.bands(), 1);
        }
        EXPECT_FALSE(ink.anyOutside(box));
    }
    // Taller than its rectangle: cut at the rectangle, not drawn below it.
    const RectF shallow{20, 20, 150, 30};
    EXPECT_FALSE(draw(words, shallow, &korven::draw::FormatLeft).anyOutside(shallow));
}

TEST(CairoText, ARectangleWithoutSizeBoundsNothing) {
    const Ink ink = draw(u"Korven Transient Shaper", {20, 20, 0, 0}, nullptr);
    EXPECT_EQ(ink.bands(), 1);
    bool farRight = false;
    for (int y = 0; y < kSize; ++y) farRight = farRight || ink.at(150, y) || ink.at(170, y);
    EXPECT_TRUE(farRight) << "one line, as long as it is";
}

// The close box's sign: drawn by the canvas as the system's own sans-serif family draws
// it, whatever stand-in the canvas uses for the named family.
TEST(CairoText, ASignTheStandInLacksDrawsAsTheSystemFamilyDrawsIt) {
    const RectF box{100, 100, 80, 80};
    const Ink ours = draw(u"\u2715", box, &korven::draw::FormatCenter, 40.0f);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    {
        korven::platform::CairoCanvas canvas(surface, 1.0, 1.0);
        canvas.drawText(u"\u2715", Font{"sans-serif", 40.0f, false}, box, &korven::draw::FormatCenter,
                        Brush::solid(0xFFFFFFFF));
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int differing = 0, inked = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const uint8_t a = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x] >> 24;
            differing += a != ours.alpha[static_cast<size_t>(y) * kSize + x];
            inked += a > 0;
        }
    cairo_surface_destroy(surface);
    EXPECT_GT(inked, 50);
    EXPECT_EQ(differing, 0);
}

}  // namespace
