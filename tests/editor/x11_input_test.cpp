// X11 input as the portable handlers get it: key symbols named as Windows names the key,
// and double-clicks told from two clicks the way Windows tells them.
#include <gtest/gtest.h>

#include "editor/value_entry.h"
#include "native/x11/x11_input.h"

#include <X11/keysym.h>

namespace korven::platform {
namespace {

using namespace editor::winkey;

TEST(X11Keys, MapToTheValueEntrysWindowsKeys) {
    struct Case {
        unsigned long keysym;
        int windowsKey;
    };
    // Zero stands for a key the entry has no use for. Shift is already worked into the symbol, so
    // XK_exclam must not count as the digit 1, and XK_KP_Home is what keypad 7 sends with Num Lock
    // off.
    const Case cases[] = {
        {XK_0, '0'},           {XK_7, '7'},           {XK_9, '9'},
        {XK_KP_0, kNumpad0},   {XK_KP_9, kNumpad9},   {XK_period, kOemPeriod},
        {XK_KP_Decimal, kDecimal}, {XK_minus, kOemMinus}, {XK_KP_Subtract, kSubtract},
        {XK_equal, kOemPlus},  {XK_plus, kOemPlus},   {XK_KP_Add, kAdd},
        {XK_Return, kReturn},  {XK_KP_Enter, kReturn}, {XK_Escape, kEscape},
        {XK_BackSpace, kBack}, {XK_Delete, 0x2E},     {XK_KP_Delete, 0x2E},
        {XK_a, 0},             {XK_space, 0},         {XK_exclam, 0}, {XK_KP_Home, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(windowsKeyFor(c.keysym), c.windowsKey) << std::hex << c.keysym;
}

TEST(X11Keys, ReachTheValueEntryAsTheWindowsKeysDo) {
    editor::ValueEntry entry;
    entry.target = 4;
    // Three keys give four characters: the entry puts the 0 in front of a point typed straight
    // after the sign.
    for (unsigned long key : {XK_minus, XK_period, XK_KP_5})
        EXPECT_EQ(editor::valueEntryKey(entry, windowsKeyFor(key), 1000), editor::kKeyEdited);
    EXPECT_EQ(entry.text, "-0.5");
    EXPECT_EQ(editor::valueEntryKey(entry, windowsKeyFor(XK_BackSpace), 1000), editor::kKeyEdited);
    EXPECT_EQ(entry.text, "-0.");
    // Delete's key code 0x2E is also the character code of '.', so a key code taken for a
    // character would add a point here.
    EXPECT_EQ(editor::valueEntryKey(entry, windowsKeyFor(XK_Delete), 1000), editor::kKeyNotUsed);
    EXPECT_EQ(editor::valueEntryKey(entry, windowsKeyFor(XK_KP_Enter), 1000), editor::kKeyCommit);
    EXPECT_EQ(editor::valueEntryKey(entry, windowsKeyFor(XK_Escape), 1000), editor::kKeyCancelled);
}

TEST(X11DoubleClick, SecondPressCloseInTimeAndPlace) {
    struct Case {
        int dx, dy;
        uint32_t afterMs;
        bool isDouble;
    };
    // Both limits are inclusive: 2 pixels on either axis and 500 ms still pair, 3 pixels or 501 ms
    // do not.
    const Case cases[] = {
        {0, 0, 100, true},  {2, -2, 500, true},   {3, 0, 100, false},
        {0, -3, 100, false}, {0, 0, 501, false},
    };
    for (const Case& c : cases) {
        // A fresh detector for each case, or the last case's press could pair with this one's
        // first.
        DoubleClickDetector detector;
        EXPECT_FALSE(detector.press(100, 200, 7000));
        EXPECT_EQ(detector.press(100 + c.dx, 200 + c.dy, 7000 + c.afterMs), c.isDouble)
            << c.dx << "," << c.dy << " after " << c.afterMs;
    }
}

TEST(X11DoubleClick, ThirdPressOtherButtonsAndClockWrap) {
    DoubleClickDetector detector;
    EXPECT_FALSE(detector.press(5, 5, 1000));
    EXPECT_TRUE(detector.press(5, 5, 1100));
    // Only 100 ms after the last press, yet single: a completed double click leaves no press to
    // pair with.
    EXPECT_FALSE(detector.press(5, 5, 1200)) << "a third press starts over";
    EXPECT_TRUE(detector.press(5, 5, 1300));

    EXPECT_FALSE(detector.press(5, 5, 2000));
    detector.otherButton();
    EXPECT_FALSE(detector.press(5, 5, 2100)) << "another button between the presses";

    EXPECT_FALSE(detector.press(5, 5, 0xFFFFFF00u));
    // Unsigned 32-bit subtraction gives 0x50 - 0xFFFFFF00 = 0x150, or 336 ms, within the limit.
    EXPECT_TRUE(detector.press(5, 5, 0x00000050u)) << "server time wrapped between the presses";
}

}  // namespace
}  // namespace korven::platform
