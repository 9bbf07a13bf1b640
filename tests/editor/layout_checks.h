// The layout checks every picture of the editor must pass, at any size and on either
// target: the background's gradient, a panel border, the lit segment and its caption.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "picture.h"

namespace korven::testing {

inline void expectLayout(const Picture& pic) {
    ASSERT_EQ(pic.pixels.size(), static_cast<size_t>(pic.width) * pic.height);
    ASSERT_GT(pic.width, 0);
    // Background gradient, left of panel 1: darker at the bottom than at the top.
    const Rgb top = pic.at(6, 120), bottom = pic.at(6, 660);
    EXPECT_NEAR(top.b, 0x11 - 6 * 120 / 700, 3);
    EXPECT_NEAR(bottom.b, 0x11 - 6 * 660 / 700, 3);
    EXPECT_GT(top.b, bottom.b);
    EXPECT_LT(top.r, 16);
    // Panel 1's left border stands out from the background and the panel body.
    int border = 0;
    const int row = 400 * pic.height / 700;
    for (int x = static_cast<int>(14.5 * pic.width / 1140); x <= static_cast<int>(17.5 * pic.width / 1140); ++x)
        border = std::max(border, static_cast<int>(pic.pixels[static_cast<size_t>(row) * pic.width + x] & 0xFF));
    EXPECT_GT(border, pic.at(11, 400).b + 12);
    EXPECT_GT(border, pic.at(24, 400).b + 12);
    // "MED" lit in cyan, "FAST" and "SLOW" unlit.
    const Rgb med = pic.at(124, 122), fast = pic.at(38, 122), slow = pic.at(210, 122);
    EXPECT_GT(med.b, fast.b + 15);
    EXPECT_GT(med.g, fast.g + 15);
    EXPECT_NEAR(fast.b, slow.b, 3);
    // The "MED" caption rendered: bright text pixels in the middle of the segment.
    int bright = 0;
    for (double x = 140; x < 180; x += 0.5)
        for (double y = 126; y < 138; y += 0.5)
            if (pic.at(x, y).b > 0x90) ++bright;
    EXPECT_GT(bright, 10);
}

}  // namespace korven::testing
