// Times the editor's frames through the GDI+ canvas, as the Win32 window paints them
// (back buffers, GDI+ canvases, BitBlt), and prints the medians: a benchmark figure for
// running under Wine, where GDI+ is far slower than on Windows. No window is needed: the
// paint goes to a memory device context.
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "busy_frame.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/frame.h"
#include "native/win32/gdi_surfaces.h"
#include "instance/plugin_instance.h"
#include "support/fake_editor_host.h"

namespace {

using korven::PluginInstance;
using Clock = std::chrono::steady_clock;

// Sorts its own copy, so the caller's order stays as it was. An even count gives the upper of the
// two middle values: for 1, 2, 3, 4 the index is 4 / 2 = 2, which is 3. No samples give 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Each step does its own timing and returns milliseconds, so it can prepare a frame off the clock.
// A negative result is left out of the median, though the step still uses up one of the frames.
template <typename Step>
double medianMs(int frames, Step step) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const double ms = step();
        if (ms >= 0) times.push_back(ms);
    }
    return median(times);
}

template <typename Paint>
double timed(Paint paint) {
    const auto start = Clock::now();
    paint();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void timeSize(HDC dc, int w, int h, int frames) {
    korven::platform::PaintSurfaces surfaces(dc);
    const korven::editor::Rect all{0, 0, w, h};

    // The static layer gets a quarter of the frames but at least three: 40 gives 10, 8 gives 3.
    const double staticMs = medianMs(std::max(3, frames / 4), [&] {
        // The layer is created and destroyed inside the timed call, so both costs count along with
        // the drawing.
        return timed([&] {
            std::unique_ptr<korven::draw::Layer> layer = surfaces.createLayer(w, h);
            korven::editor::drawStaticLayer(*surfaces.canvasOn(*layer));
        });
    });

    double restMs = 0, busyMs = 0;
    {
        auto inst = std::make_unique<PluginInstance>(nullptr);
        korven::editor::EditorView view(*inst);
        // An untimed first paint keeps whatever only a first paint has to set up out of the
        // samples.
        view.paint(surfaces, w, h, all);
        restMs = medianMs(frames, [&] { return timed([&] { view.paint(surfaces, w, h, all); }); });
        // Released while the instance, the surfaces and GDI+ are all still alive.
        korven::editor::releaseEditorSurfaces(inst->editor);
    }
    {
        auto inst = std::make_unique<PluginInstance>(nullptr);
        korven::editor::EditorView view(*inst);
        korven::testhost::FakeEditorHost host;
        korven::testing::makeBusy(*inst);
        view.paint(surfaces, w, h, all);
        int n = 0;
        // Feeding audio and ticking happen before the clock starts, so only the paint is measured;
        // n moves the fed audio on by one step per frame.
        busyMs = medianMs(frames, [&] {
            korven::testing::feedBusyAudio(*inst, n++);
            view.tick(host);
            return timed([&] { view.paint(surfaces, w, h, all); });
        });
        korven::editor::releaseEditorSurfaces(inst->editor);
    }
    std::printf("GDI+ static layer %dx%d: %8.2f ms\n", w, h, staticMs);
    std::printf("GDI+ frame at rest %dx%d: %7.2f ms\n", w, h, restMs);
    std::printf("GDI+ busy frame %dx%d: %9.2f ms   (median of %d frames)\n", w, h, busyMs, frames);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1, so at least one frame is timed.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // GDI+ must be running before any of its objects exist and until the last is gone; timeSize
    // keeps its surfaces local, so they are destroyed before the shutdown below.
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
        std::printf("GDI+ did not start\n");
        return 1;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    timeSize(dc, 1140, 700, frames);
    timeSize(dc, 912, 560, frames);
    DeleteDC(dc);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
