// The update panel's portable part: hit areas, mouse and keys, the scale's examples and
// the draw list for each state.
#include <gtest/gtest.h>

#include <string>

#include "unit/recording_canvas.h"
#include "update/panel_placement.h"
#include "update/update_panel.h"

namespace {

using namespace KorvenUpdateShield;
using korven::editor::DrawOp;
using korven::editor::RecordingCanvas;

// Each area is probed at its outermost pixels and one pixel beyond. The primary button spans x 20
// to 232 and the portal button starts at 244, so 233 and 243 are the two ends of the gap and must
// both give NoArea.
TEST(UpdatePanelHits, AreasWithBothBoundsIncluded) {
    struct Case {
        int x, y;
        PanelArea area;
    };
    const Case cases[] = {
        {462, 10, CloseBox},     {490, 34, CloseBox},       {461, 20, NoArea},        {476, 35, NoArea},
        {20, 270, PrimaryButton}, {232, 306, PrimaryButton}, {233, 280, NoArea},       {243, 280, NoArea},
        {244, 270, PortalButton}, {380, 306, PortalButton},  {381, 290, NoArea},       {391, 290, NoArea},
        {392, 270, CloseButton},  {480, 306, CloseButton},   {481, 290, NoArea},       {100, 269, NoArea},
        {100, 307, NoArea},       {0, 0, NoArea},            {250, 150, NoArea},
    };
    for (const Case& c : cases) EXPECT_EQ(panelHitArea(c.x, c.y), c.area) << c.x << "," << c.y;
}

// The close box lies inside the strip that drags the panel and must be tested first: (470, 20)
// answers 2, while (491, 20), one unit past the box, starts a drag. The strip ends at y = 43; at
// 44 a press does nothing.
TEST(UpdatePanelHits, PressesAnswerDragOrDoNothing) {
    struct Case {
        int x, y;
        PressOutcome outcome;
        int result;
    };
    const Case cases[] = {
        {470, 20, PressOutcome::Answered, 2},  {100, 290, PressOutcome::Answered, 6},
        {300, 290, PressOutcome::Answered, 7}, {430, 290, PressOutcome::Answered, 2},
        {200, 43, PressOutcome::StartDrag, 2}, {455, 5, PressOutcome::StartDrag, 2},
        {491, 20, PressOutcome::StartDrag, 2}, {200, 44, PressOutcome::Nothing, 2},
        {238, 290, PressOutcome::Nothing, 2},  {386, 290, PressOutcome::Nothing, 2},
    };
    for (const Case& c : cases) {
        UpdatePanelState panel;
        EXPECT_EQ(panelMousePress(panel, c.x, c.y), c.outcome) << c.x << "," << c.y;
        // The result is 2 even when nothing was answered, so a panel that goes away without a
        // choice counts as cancelled. The primary button gives 6 and the portal button 7.
        EXPECT_EQ(panel.result, c.result) << c.x << "," << c.y;
        // Since 2 is both the resting result and the answer of the close controls, done is what
        // tells a real answer from an untouched panel.
        EXPECT_EQ(panel.done, c.outcome == PressOutcome::Answered) << c.x << "," << c.y;
    }
}

// panelKeyDown returns true when the key answers the panel: Return gives the primary button's 6
// and Escape gives 2. panelMouseMove returns true only when the hovered area changes, not on every
// move.
TEST(UpdatePanelHits, KeysAndHover) {
    UpdatePanelState panel;
    EXPECT_FALSE(panelKeyDown(panel, PanelKey::Other));
    EXPECT_FALSE(panel.done);
    EXPECT_TRUE(panelKeyDown(panel, PanelKey::Return));  // with nothing hovered
    EXPECT_EQ(panel.result, 6);
    EXPECT_TRUE(panel.done);
    UpdatePanelState other;
    EXPECT_TRUE(panelKeyDown(other, PanelKey::Escape));
    EXPECT_EQ(other.result, 2);

    UpdatePanelState hover;
    // The point is in the header, but the drag strip is no hover area, so the index stays at
    // NoArea and no change is reported.
    EXPECT_FALSE(panelMouseMove(hover, 5, 5));  // still none
    EXPECT_TRUE(panelMouseMove(hover, 300, 280));
    EXPECT_EQ(hover.hoverIndex, PortalButton);
    // Both points lie inside the portal button (x 244 to 380, y 270 to 306), so the second move
    // changes nothing.
    EXPECT_FALSE(panelMouseMove(hover, 310, 290));
    EXPECT_TRUE(panelMouseMove(hover, 250, 150));
    EXPECT_EQ(hover.hoverIndex, NoArea);
}

TEST(UpdatePanelHits, PointerCoordinatesInDesignUnits) {
    EXPECT_EQ(toDesignUnit(575, 1.15f), 500);
    EXPECT_EQ(toDesignUnit(100, 1.5f), 66);
    EXPECT_EQ(toDesignUnit(0xffffu, 1.0f), 65535);  // unsigned, never negative
    EXPECT_EQ(toDesignUnit(0x12345u, 1.0f), 0x2345);  // only the low 16 bits
}

// The scale follows dpi / 96 with limits at both ends. 288 dpi would ask for 3 but gives 2.25, and
// a 100 x 100 screen still gives 1. On 1024 x 600 at 240 dpi the height decides: 2.5 shrinks to
// 540 / 326 = 1.6564417, where 540 is 90% of 600. A 1920 wide screen at 96 dpi gets 1.15 where a
// 1280 wide one gets 1.
TEST(UpdatePanelScale, Examples) {
    struct Case {
        int w, h, dpi;
        float scale;
        int width, height;
    };
    const Case cases[] = {
        {1920, 1040, 96, 1.15f, 575, 375}, {1280, 720, 144, 1.5f, 750, 489}, {1366, 728, 120, 1.25f, 625, 408},
        {3840, 2100, 288, 2.25f, 1125, 734}, {1280, 1024, 96, 1.0f, 500, 326}, {100, 100, 96, 1.0f, 500, 326},
        {1024, 600, 240, 1.6564417f, 828, 540},
    };
    for (const Case& c : cases) {
        const float scale = computePanelScale(c.w, c.h, c.dpi);
        EXPECT_NEAR(scale, c.scale, 1e-5) << c.w << "x" << c.h << "@" << c.dpi;
        // Pixel sizes are rounded to the nearest whole number, not truncated: 326 * 1.25 = 407.5
        // must give 408, and 326 * 1.15 = 374.9 must give 375.
        EXPECT_EQ(panelPixelWidth(scale), c.width) << c.w << "x" << c.h << "@" << c.dpi;
        EXPECT_EQ(panelPixelHeight(scale), c.height) << c.w << "x" << c.h << "@" << c.dpi;
    }
}

// The installed version and build are the same for each case, because the texts expected for
// missing release data are built from them.
UpdatePanelState panelFor(UpdateState state, const std::string& latest, uint32_t build, const std::string& notes) {
    UpdatePanelState p;
    p.state = state;
    p.status.productName = "KorvenTransientShaper";
    p.status.installedVersion = "3.0.0";
    p.status.installedBuild = 20261121;
    p.status.latestVersion = latest;
    p.status.latestBuild = build;
    p.status.releaseNotes = notes;
    return p;
}

// Keeps the text operations in the order they were painted. The tests address them by position, so
// a text added or moved in paintUpdatePanel shifts the indices they use.
std::vector<DrawOp> textsOf(const UpdatePanelState& panel) {
    RecordingCanvas canvas;
    paintUpdatePanel(canvas, panel);
    std::vector<DrawOp> texts;
    for (const DrawOp& op : canvas.ops) {
        if (op.kind == DrawOp::Text) texts.push_back(op);
    }
    return texts;
}

// Checks how missing data is filled in, field by field: an empty latest version falls back to the
// installed one, a build of 0 to the installed build, and empty notes to the built-in sentence. So
// "4.0.0" with build 0 reads v4.0.0  (20261121), a new version beside the installed build number.
TEST(UpdatePanelPicture, TextsAndColoursByState) {
    struct Case {
        UpdatePanelState panel;
        std::u16string status, manifest, notesStart, primary;
        uint32_t colour;
    };
    const std::u16string builtIn = u"Your installed binary matches the latest release manifest.";
    const Case cases[] = {
        {panelFor(UpdateAvailable, "3.1.0", 20270101, "Faster."), u"KorvenTransientShaper  \u2022  New Update Ready",
         u"v3.1.0  (20270101)", u"Faster.", u"SYNC & UPDATE ALL 15", 0xffeab308},
        {panelFor(UpToDate, "3.0.0", 20261121, ""), u"KorvenTransientShaper  \u2022  Up to Date",
         u"v3.0.0  (20261121)", builtIn, u"VERIFY ALL 15 PLUGINS", 0xff2db987},
        // After a failed check with nothing ever applied: the installed values repeat.
        {panelFor(CheckFailed, "", 0, ""), u"KorvenTransientShaper  \u2022  Up to Date", u"v3.0.0  (20261121)", builtIn,
         u"VERIFY ALL 15 PLUGINS", 0xff2db987},
        // Built-in notes whatever the state.
        {panelFor(UpdateAvailable, "4.0.0", 0, ""), u"KorvenTransientShaper  \u2022  New Update Ready",
         u"v4.0.0  (20261121)", builtIn, u"SYNC & UPDATE ALL 15", 0xffeab308},
    };
    for (const Case& c : cases) {
        const auto texts = textsOf(c.panel);
        // Must stop the test on a mismatch, since the lines below read indices 0 to 10 without
        // further checks.
        ASSERT_EQ(texts.size(), 11u);
        EXPECT_EQ(texts[0].text, u"KORVEN AUDIO SUITE // UPDATE CONTROL");
        EXPECT_EQ(texts[1].text, u"\u2715");
        EXPECT_EQ(texts[2].text, c.status);
        EXPECT_EQ(texts[2].brush.c1, c.colour);
        EXPECT_EQ(texts[3].text, u"INSTALLED BUILD");
        EXPECT_EQ(texts[4].text, u"v3.0.0  (20261121)");
        EXPECT_EQ(texts[4].font.family, std::string("Consolas"));
        EXPECT_EQ(texts[5].text, u"LIVE MANIFEST");
        EXPECT_EQ(texts[6].text, c.manifest);
        // The manifest line shares the status line's colour, so both change together with the
        // state.
        EXPECT_EQ(texts[6].brush.c1, c.colour);
        // Compares only as many characters as the expected start has, which leaves room for text
        // after the notes.
        EXPECT_EQ(texts[7].text.substr(0, c.notesStart.size()), c.notesStart);
        // Notes can be longer than one line, so this text has to be drawn with wrapping on.
        EXPECT_FALSE(texts[7].format.noWrap);
        EXPECT_EQ(texts[8].text, c.primary);
        EXPECT_EQ(texts[9].text, u"RELEASE PORTAL");
        EXPECT_EQ(texts[10].text, u"CLOSE");
    }
}

// Positions and sizes are in design units. The background has to be the very first operation,
// since it covers the whole 500 x 326 area and would hide anything painted before it.
TEST(UpdatePanelPicture, GeometryAndHoverColours) {
    UpdatePanelState panel = panelFor(UpdateAvailable, "3.1.0", 1, "");
    RecordingCanvas plain;
    paintUpdatePanel(plain, panel);
    ASSERT_GE(plain.ops.size(), 3u);
    EXPECT_EQ(plain.ops[0].kind, DrawOp::FillRect);
    EXPECT_EQ(plain.ops[0].rect.w, 500.0f);
    EXPECT_EQ(plain.ops[0].rect.h, 326.0f);
    EXPECT_EQ(plain.ops[0].brush.c1, 0xff080a0fu);
    EXPECT_EQ(plain.ops[1].pen.width, 1.5f);

    // Returns the colour of the first filled rectangle whose corner is exactly at (x, y);
    // comparing floats for equality works because the corners are whole numbers. With no match it
    // returns 0, which cannot equal the opaque colours expected below. The suffix in 0u gives both
    // returns the same type, as the lambda's deduced return type requires.
    auto fillAt = [](const std::vector<DrawOp>& ops, float x, float y) {
        for (const DrawOp& op : ops) {
            if (op.kind == DrawOp::FillRect && op.rect.x == x && op.rect.y == y) return op.brush.c1;
        }
        return 0u;
    };
    EXPECT_EQ(fillAt(plain.ops, 20, 270), 0xff102c24u);
    // The close box is painted from (464, 11), slightly inside its clickable area, which starts at
    // (462, 10).
    EXPECT_EQ(fillAt(plain.ops, 464, 11), 0xff161b24u);
    struct Hover {
        PanelArea area;
        float x, y;
        uint32_t fill;
    };
    for (const Hover& h : {Hover{PrimaryButton, 20, 270, 0xff163e34}, Hover{PortalButton, 244, 270, 0xff1c2430},
                           Hover{CloseButton, 392, 270, 0xff1c2430}, Hover{CloseBox, 464, 11, 0xff3c191e}}) {
        panel.hoverIndex = h.area;
        // A new canvas for each area: fillAt takes the first match, so operations kept from an
        // earlier pass would hide the hovered colour.
        RecordingCanvas hovered;
        paintUpdatePanel(hovered, panel);
        EXPECT_EQ(fillAt(hovered.ops, h.x, h.y), h.fill) << h.area;
    }
}

}  // namespace

namespace {

using KorvenUpdateShield::PanelRect;
using KorvenUpdateShield::placePanel;

// A PanelRect is left, top, width, height. The panel is centred on the owner and then pushed
// inside the work area: for the first case 1350 + (1140 - 1125) / 2 = 1357 and 700 + (700 - 734) /
// 2 = 683. Past the right and bottom edges the limits are 3840 - 1125 = 2715 and 2100 - 734 =
// 1366.
TEST(UpdatePanelPlacement, CentredOnTheEditorAndKeptInsideTheWorkArea) {
    // The panel of a 3840 x 2100 work area at 288 dpi.
    const float scale = computePanelScale(3840, 2100, 288);
    const int width = panelPixelWidth(scale), height = panelPixelHeight(scale);
    // The expected positions below are worked out from 1125 x 734, so they mean nothing if the
    // size differs.
    ASSERT_EQ(width, 1125);
    ASSERT_EQ(height, 734);
    struct Case {
        const char* what;
        PanelRect owner, work;
        int left, top;
    };
    const Case cases[] = {
        {"centred on an editor in the middle", {1350, 700, 1140, 700}, {0, 0, 3840, 2100}, 1357, 683},
        {"an editor at the top: not above the screen", {1350, 0, 1140, 700}, {0, 0, 3840, 2100}, 1357, 0},
        {"below a panel bar at the top", {1350, 0, 1140, 700}, {0, 40, 3840, 2060}, 1357, 40},
        {"an editor past the right and bottom edges", {3500, 1900, 1140, 700}, {0, 0, 3840, 2100}, 2715, 1366},
        {"an editor partly left of a second monitor", {3740, 100, 1140, 700}, {3840, 0, 3840, 2100}, 3840, 83},
        {"a work area smaller than the panel", {0, 0, 1140, 700}, {10, 20, 1000, 600}, 10, 20},
    };
    // The last case fixes which edge wins when the panel does not fit. Keeping the right edge
    // inside would need a left of 10 + 1000 - 1125 = -115, but the left and top limits take
    // precedence, giving (10, 20) and a header that can still be reached.
    for (const Case& c : cases) {
        const auto at = placePanel(c.owner, c.work, width, height);
        EXPECT_EQ(at.left, c.left) << c.what;
        EXPECT_EQ(at.top, c.top) << c.what;
    }
}

}  // namespace
