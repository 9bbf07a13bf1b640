// The panel's picture through Cairo, as the Linux window will paint it: pixels checked
// and screenshots saved at 96 and 144 dpi for the three situations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/x11/update_panel_render.h"

namespace {

using namespace KorvenUpdateShield;

// Fixes the installed side at 3.0.0 (20261121), so cases differ only in state, latest release,
// notes and scale. The hovered area keeps its default, which is why the buttons are expected in
// their unhovered colours.
UpdatePanelState panelFor(UpdateState state, const std::string& latest, uint32_t build, const std::string& notes,
                          float scale) {
    UpdatePanelState p;
    p.state = state;
    p.scale = scale;
    p.status.productName = "KorvenTransientShaper";
    p.status.installedVersion = "3.0.0";
    p.status.installedBuild = 20261121;
    p.status.latestVersion = latest;
    p.status.latestBuild = build;
    p.status.releaseNotes = notes;
    return p;
}

TEST(UpdatePanelRender, ThreeSituationsAtTwoScales) {
    struct Case {
        const char* name;
        UpdateState state;
        std::string latest;
        uint32_t build;
        std::string notes;
        uint32_t statusColour;
    };
    const Case cases[] = {
        {"available", UpdateAvailable, "3.1.0", 20270101, "Faster transient detector and a new Tape curve.", 0xeab308},
        {"uptodate", UpToDate, "3.0.0", 20261121, "", 0x2db987},
        {"failed", CheckFailed, "", 0, "", 0x2db987},
    };
    // 96 dpi on a screen below 1600 wide, and 144 dpi.
    for (const auto& [dpi, scale] : {std::pair{96, computePanelScale(1280, 1000, 96)},
                                     std::pair{144, computePanelScale(1280, 1000, 144)}}) {
        for (const Case& c : cases) {
            const UpdatePanelState panel = panelFor(c.state, c.latest, c.build, c.notes, scale);
            int w = 0, h = 0;
            std::vector<uint32_t> px;
            const std::string png = std::string("update_panel_") + c.name + "_" + std::to_string(dpi) + "dpi.png";
            // Asserted, not just expected, because the checks below index into px, which would
            // have no usable content after a failed render.
            ASSERT_TRUE(korven::platform::renderUpdatePanelImage(panel, w, h, px, png));
            EXPECT_EQ(w, dpi == 96 ? 500 : 750);
            EXPECT_EQ(h, dpi == 96 ? 326 : 489);
            // Turns a point in design units into an index in the row-major pixel array. Each axis
            // is truncated on its own before the row is multiplied by w: at 1.5, (23, 22) becomes
            // column 34, row 33, so index 33 * 750 + 34 = 24784.
            auto at = [&](float x, float y) {
                return px[static_cast<size_t>(y * scale) * w + static_cast<size_t>(x * scale)];
            };
            EXPECT_EQ(at(10, 200), 0x080a0fu) << c.name;
            EXPECT_EQ(at(250, 40), 0x10141bu) << c.name;
            // The status dot is the one sampled colour that depends on the state, and a failed
            // check expects the same green as an up-to-date result.
            EXPECT_EQ(at(23, 22), c.statusColour) << c.name;
            EXPECT_EQ(at(25, 300), 0x102c24u) << c.name;
            EXPECT_EQ(at(250, 300), 0x12171fu) << c.name;
            EXPECT_EQ(at(25, 250), 0x06080cu) << c.name;
        }
    }
}

}  // namespace
