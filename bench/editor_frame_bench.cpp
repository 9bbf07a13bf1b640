// The editor's frame cost, measured through the portable view as a window drives it:
// the static layer, a paint at rest and a busy paint (meters, scope traces, ripples, a
// typed value), at full and compact size, on the Cairo canvas; and the same paints
// through the recording canvas, counting the drawing calls each frame makes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "busy_frame.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/frame.h"
#include "native/x11/cairo_surfaces.h"
#include "instance/plugin_instance.h"
#include "support/fake_editor_host.h"
#include "unit/recording_canvas.h"

namespace korven {

using namespace korven::draw;
namespace {

// Recording surfaces: every canvas records into one list, layers keep no pixels, and a
// part of a layer can be copied, as on the real backends.
class RecordingSurfaces : public editor::ViewSurfaces {
public:
    class NoPixels : public draw::Layer {
    public:
        NoPixels(int w, int h) : w_(w), h_(h) {}
        int width() const override { return w_; }
        int height() const override { return h_; }
        bool readPixels(std::vector<uint32_t>&) const override { return false; }

    private:
        int w_, h_;
    };
    std::unique_ptr<draw::Layer> createLayer(int w, int h) override { return std::make_unique<NoPixels>(w, h); }
    std::unique_ptr<draw::Canvas> canvasOn(draw::Layer&) override {
        return std::make_unique<editor::RecordingCanvas>(&ops);
    }
    void copyLayer(const draw::Layer&, draw::Layer&) override { ++copies; }
    bool copiesLayerAreas() const override { return true; }
    void copyLayerArea(const draw::Layer&, draw::Layer&, editor::Rect) override { ++copies; }
    void present(const draw::Layer&, editor::Rect) override {}
    std::vector<editor::DrawOp> ops;
    int copies = 0;
};

struct Editor {
    std::unique_ptr<PluginInstance> inst = std::make_unique<PluginInstance>(nullptr);
    editor::EditorView view{*inst};
    testhost::FakeEditorHost host;
    int frame = 0;

    void paint(editor::ViewSurfaces& surfaces, int w, int h) { view.paint(surfaces, w, h, {0, 0, w, h}); }
    // One busy tick: audio published, the timer animates, then the window paints.
    void busyTick() {
        testing::feedBusyAudio(*inst, frame++);
        view.tick(host);
    }
};

// The measured calls are kept out of line and counted, so that an instruction count can
// be taken of them alone: valgrind --tool=callgrind --toggle-collect='*measured*' with
// KORVEN_COUNT_MEASURED set prints how many there were, for a per-frame figure.
struct MeasuredCount {
    long calls = 0;
    ~MeasuredCount() {
        if (std::getenv("KORVEN_COUNT_MEASURED")) std::fprintf(stderr, "measured calls: %ld\n", calls);
    }
} measured;

[[gnu::noinline]] void measuredPaint(Editor& ed, editor::ViewSurfaces& surfaces, int w, int h) {
    ++measured.calls;
    ed.paint(surfaces, w, h);
}

[[gnu::noinline]] void measuredStaticLayer(editor::ViewSurfaces& surfaces, int w, int h) {
    ++measured.calls;
    std::unique_ptr<draw::Layer> layer = surfaces.createLayer(w, h);
    editor::drawStaticLayer(*surfaces.canvasOn(*layer));
}

void setSizeLabel(benchmark::State& state) {
    state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)));
}

void BM_StaticLayerCairo(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    platform::CairoViewSurfaces surfaces;
    for (auto _ : state) measuredStaticLayer(surfaces, w, h);
    setSizeLabel(state);
}

void BM_RestFrameCairo(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Editor ed;
    platform::CairoViewSurfaces surfaces;
    ed.paint(surfaces, w, h);
    for (auto _ : state) measuredPaint(ed, surfaces, w, h);
    setSizeLabel(state);
}

void BM_BusyFrameCairo(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Editor ed;
    testing::makeBusy(*ed.inst);
    platform::CairoViewSurfaces surfaces;
    ed.paint(surfaces, w, h);
    for (auto _ : state) {
        state.PauseTiming();
        ed.busyTick();
        state.ResumeTiming();
        measuredPaint(ed, surfaces, w, h);
    }
    setSizeLabel(state);
}

// Drawing calls a frame issues, through the recording canvas.
void countCalls(benchmark::State& state, bool busy) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Editor ed;
    if (busy) testing::makeBusy(*ed.inst);
    RecordingSurfaces surfaces;
    ed.paint(surfaces, w, h);
    double calls = 0, copies = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (busy) ed.busyTick();
        surfaces.ops.clear();
        surfaces.copies = 0;
        state.ResumeTiming();
        ed.paint(surfaces, w, h);
        calls += static_cast<double>(surfaces.ops.size());
        copies += surfaces.copies;
        frames += 1;
    }
    state.counters["calls_per_frame"] = calls / frames;
    state.counters["copies_per_frame"] = copies / frames;
    setSizeLabel(state);
}

void BM_StaticLayerRecording(benchmark::State& state) {
    RecordingSurfaces surfaces;
    double calls = 0, frames = 0;
    for (auto _ : state) {
        surfaces.ops.clear();
        std::unique_ptr<draw::Layer> layer = surfaces.createLayer(static_cast<int>(state.range(0)),
                                                                    static_cast<int>(state.range(1)));
        editor::drawStaticLayer(*surfaces.canvasOn(*layer));
        calls += static_cast<double>(surfaces.ops.size());
        frames += 1;
    }
    state.counters["calls_per_frame"] = calls / frames;
    setSizeLabel(state);
}
void BM_RestFrameRecording(benchmark::State& state) { countCalls(state, false); }
void BM_BusyFrameRecording(benchmark::State& state) { countCalls(state, true); }

#define SIZES Args({1140, 700})->Args({912, 560})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_StaticLayerCairo)->SIZES;
BENCHMARK(BM_RestFrameCairo)->SIZES;
BENCHMARK(BM_BusyFrameCairo)->SIZES;
BENCHMARK(BM_StaticLayerRecording)->SIZES;
BENCHMARK(BM_RestFrameRecording)->SIZES;
BENCHMARK(BM_BusyFrameRecording)->SIZES;

}  // namespace
}  // namespace korven

BENCHMARK_MAIN();
