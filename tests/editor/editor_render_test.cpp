// The same frames as the window test, rendered off-screen with Cairo: the layout must
// show at the same places. PNGs are written beside the build for a look.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "busy_frame.h"
#include "layout_checks.h"
#include "native/x11/editor_render.h"
#include "model/parameters.h"
#include "instance/plugin_instance.h"

namespace korven {
namespace {

using Render = testing::Picture;
using testing::expectLayout;
using testing::Rgb;

Render render(PluginInstance& inst, int w, int h, const std::string& png) {
    Render out{w, h, {}};
    EXPECT_TRUE(platform::renderEditorImage(inst, w, h, out.pixels, png));
    EXPECT_EQ(out.pixels.size(), static_cast<size_t>(w) * h);
    return out;
}

class EditorRender : public ::testing::Test {
protected:
    std::unique_ptr<PluginInstance> inst = std::make_unique<PluginInstance>(nullptr);
};

TEST_F(EditorRender, FullSizeDefaultsAndTransAtOne) {
    const Render rest = render(*inst, 1140, 700, "editor_cairo_defaults.png");
    expectLayout(rest);
    EXPECT_LT(rest.at(636, 204).r, 80);
    setParameter(*inst, kTrans, 1.0f);
    const Render full = render(*inst, 1140, 700, "editor_cairo_full.png");
    expectLayout(full);
    const Rgb arc = full.at(636, 204);
    EXPECT_GT(arc.r, 180);
    EXPECT_GT(arc.r, arc.b + 60);
}

TEST_F(EditorRender, CompactSizeIsTheSamePicture) {
    setParameter(*inst, kTrans, 1.0f);
    const Render pic = render(*inst, 912, 560, "editor_cairo_compact.png");
    expectLayout(pic);
    EXPECT_GT(pic.at(636, 204).r, 180);
}

TEST_F(EditorRender, TrippedOverlay) {
    inst->shieldTripped = true;
    const Render pic = render(*inst, 1140, 700, "editor_cairo_tripped.png");
    const Rgb box = pic.at(380, 384);
    EXPECT_GT(box.r, box.b + 5);
    expectLayout(pic);
}

TEST_F(EditorRender, BusyFrameShowsMetersTracesAndTypedValue) {
    testing::makeBusy(*inst);
    const Render pic = render(*inst, 1140, 700, "editor_cairo_busy.png");
    expectLayout(pic);
    const Rgb in = pic.at(950, 611), out = pic.at(1000, 631);  // IN bar (cyan), OUT bar (amber)
    EXPECT_GT(in.b, in.r + 60);
    EXPECT_GT(out.r, out.b + 60);
    const Rgb gain = pic.at(200, 592);  // amber gain bar right of the centre tick
    EXPECT_GT(gain.r, gain.b + 60);
    int amber = 0;  // the delta trace's spikes reach 0.9 of full scale
    for (double y = 380; y < 400; y += 0.5)
        for (double x = 340; x < 800; x += 1)
            if (pic.at(x, y).r > 150 && pic.at(x, y).b < 140) ++amber;
    EXPECT_GT(amber, 20);
}

TEST_F(EditorRender, TinyAndEmptyClientAreas) {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(platform::renderEditorImage(*inst, 1, 1, pixels));
    EXPECT_EQ(pixels.size(), 1u);
    EXPECT_FALSE(platform::renderEditorImage(*inst, 0, 700, pixels));
    EXPECT_TRUE(pixels.empty());
}

}  // namespace
}  // namespace korven
