// Frames redrawn only where they changed match the same frames drawn whole, on Cairo.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frame_sequence.h"
#include "native/x11/cairo_surfaces.h"

namespace korven {
namespace {

// The view's surfaces, counting what it copies.
class CountingSurfaces : public platform::CairoViewSurfaces {
public:
    // Counts the call, then lets the base class do the copy, so the view paints as it would with
    // uncounted surfaces.
    void copyLayer(const draw::Layer& from, draw::Layer& to) override {
        ++wholeCopies;
        CairoViewSurfaces::copyLayer(from, to);
    }
    void copyLayerArea(const draw::Layer& from, draw::Layer& to, editor::Rect area) override {
        ++areaCopies;
        CairoViewSurfaces::copyLayerArea(from, to, area);
    }
    // Both counts run on until the test zeroes them after each paint.
    int wholeCopies = 0;
    int areaCopies = 0;
};

// The old way: a fresh static layer copied into a fresh frame, every widget drawn on it.
std::vector<uint32_t> drawnWhole(PluginInstance& inst, int w, int h) {
    // Plain surfaces of its own, so these copies never reach the test's counts and nothing the
    // view has drawn is reused.
    platform::CairoViewSurfaces surfaces;
    std::unique_ptr<draw::Layer> staticLayer = surfaces.createLayer(w, h);
    editor::drawStaticLayer(*surfaces.canvasOn(*staticLayer));
    std::unique_ptr<draw::Layer> frame = surfaces.createLayer(w, h);
    surfaces.copyLayer(*staticLayer, *frame);
    editor::drawFrame(*surfaces.canvasOn(*frame), inst);
    std::vector<uint32_t> pixels;
    frame->readPixels(pixels);
    return pixels;
}

TEST(FrameEqualityCairo, PartialRedrawsMatchWholeFramesThroughASequence) {
    auto inst = std::make_unique<PluginInstance>(nullptr);
    CountingSurfaces surfaces;
    int frames = 0, partial = 0, untouched = 0;
    testing::playFrameSequence(*inst, surfaces, [&](const std::string& step, int w, int h) {
        ++frames;
        // One whole copy is enough to keep a frame out of this count, even when areas were copied
        // too.
        if (surfaces.areaCopies > 0 && surfaces.wholeCopies == 0) ++partial;
        if (surfaces.areaCopies == 0 && surfaces.wholeCopies == 0) ++untouched;
        // The name must match the step in playFrameSequence letter for letter; otherwise this
        // check is skipped without a failure.
        if (step == "rest, painted again") {
            EXPECT_EQ(surfaces.areaCopies + surfaces.wholeCopies, 0) << "an unchanged frame keeps its pixels";
        }
        surfaces.areaCopies = surfaces.wholeCopies = 0;
        std::vector<uint32_t> shown;
        ASSERT_TRUE(inst->editor.frameBuffer->readPixels(shown));
        const testing::FrameDifference d = testing::compareFrames(shown, drawnWhole(*inst, w, h), w);
        if (std::getenv("KORVEN_SHOW_DIFFERENCES")) std::printf("%-50s %d %ld\n", step.c_str(), d.largest, d.pixels);
        // Each channel may be off by 2 of 255: 200 against 202 passes, 200 against 203 fails.
        EXPECT_LE(d.largest, 2) << step << ": " << d.pixels << " pixels differ, the most at (" << d.x << ", " << d.y << ")";
    });
    // The sequence paints 51 frames plus up to 40 while coming to rest; with exactly 51, the next
    // check needs 26 partial ones, as 51 / 2 gives 25.
    EXPECT_GE(frames, 50);
    EXPECT_GT(partial, frames / 2) << "most frames are redrawn in part";
    EXPECT_GT(untouched, 0);
}

}  // namespace
}  // namespace korven
