// Frames redrawn only where they changed match the same frames drawn whole, on GDI+
// (run under Wine; memory device contexts, no window needed).
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frame_sequence.h"
#include "native/win32/gdi_surfaces.h"

namespace korven {
namespace {

// Tells whole-layer copies from area copies, so the test can tell a partial redraw from a full
// one; the inherited constructor takes the device context.
class CountingSurfaces : public platform::PaintSurfaces {
public:
    using PaintSurfaces::PaintSurfaces;
    void copyLayer(const draw::Layer& from, draw::Layer& to) override {
        ++wholeCopies;
        PaintSurfaces::copyLayer(from, to);
    }
    void copyLayerArea(const draw::Layer& from, draw::Layer& to, editor::Rect area) override {
        ++areaCopies;
        PaintSurfaces::copyLayerArea(from, to, area);
    }
    int wholeCopies = 0;
    int areaCopies = 0;
};

// Builds the reference picture from the instance's current state. It has to run before the next
// step changes that state, which is why the test calls it inside the per-paint callback.
std::vector<uint32_t> drawnWhole(HDC dc, PluginInstance& inst, int w, int h) {
    platform::PaintSurfaces surfaces(dc);
    std::unique_ptr<draw::Layer> staticLayer = surfaces.createLayer(w, h);
    editor::drawStaticLayer(*surfaces.canvasOn(*staticLayer));
    std::unique_ptr<draw::Layer> frame = surfaces.createLayer(w, h);
    surfaces.copyLayer(*staticLayer, *frame);
    editor::drawFrame(*surfaces.canvasOn(*frame), inst);
    std::vector<uint32_t> pixels;
    frame->readPixels(pixels);
    return pixels;
}

TEST(FrameEqualityGdiplus, PartialRedrawsMatchWholeFramesThroughASequence) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // GDI+ has to be running before any of its objects is made, and must stay so until the last
    // one is gone.
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    // Null asks for a memory context that matches the screen; it has to outlive the surfaces built
    // on it.
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    {
        // The instance and the surfaces live in an inner block so that both are destroyed before
        // the context is deleted and GDI+ shut down below.
        auto inst = std::make_unique<PluginInstance>(nullptr);
        CountingSurfaces surfaces(dc);
        int frames = 0, partial = 0;
        testing::playFrameSequence(*inst, surfaces, [&](const std::string& step, int w, int h) {
            ++frames;
            if (surfaces.areaCopies > 0 && surfaces.wholeCopies == 0) ++partial;
            if (step == "rest, painted again") {
                EXPECT_EQ(surfaces.areaCopies + surfaces.wholeCopies, 0) << "an unchanged frame keeps its pixels";
            }
            surfaces.areaCopies = surfaces.wholeCopies = 0;
            std::vector<uint32_t> shown;
            // A failed ASSERT leaves just this callback: the sequence goes on to its next step,
            // with the counts already zeroed above.
            ASSERT_TRUE(inst->editor.frameBuffer->readPixels(shown));
            const testing::FrameDifference d = testing::compareFrames(shown, drawnWhole(dc, *inst, w, h), w);
            if (std::getenv("KORVEN_SHOW_DIFFERENCES")) std::printf("%-50s %d %ld\n", step.c_str(), d.largest, d.pixels);
            EXPECT_LE(d.largest, 2) << step << ": " << d.pixels << " pixels differ, the most at (" << d.x << ", " << d.y
                                    << ")";
        });
        EXPECT_GE(frames, 50);
        EXPECT_GT(partial, frames / 2) << "most frames are redrawn in part";
        editor::releaseEditorSurfaces(inst->editor);  // GDI+ bitmaps go before GDI+ does
    }
    DeleteDC(dc);
    Gdiplus::GdiplusShutdown(token);
}

}  // namespace
}  // namespace korven
