// processBlock at 44.1 kHz, stereo, 512-frame blocks: the defaults, the heaviest path
// and the engine asleep on silence. Reports nanoseconds per frame and the multiple of
// real time one core reaches. For steady figures on a shared machine, pin a core and
// repeat: taskset -c 3 korven_engine_bench --benchmark_repetitions=7.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "dsp/engine.h"
#include "model/parameters.h"

namespace {

constexpr int kBlock = 512;
constexpr float kRate = 44100.0f;
constexpr size_t kLoopFrames = 44100 * 2;  // two seconds of material, cycled

struct Material {
    std::vector<float> left;
    std::vector<float> right;
};

// Kick and snare hits with decaying noise, a bass sine and a little hiss: a drum bus.
Material drumBus() {
    Material m{std::vector<float>(kLoopFrames), std::vector<float>(kLoopFrames)};
    uint32_t seed = 12345u;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
    };
    const double twoPi = 6.283185307179586;
    for (size_t i = 0; i < kLoopFrames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double beat = std::fmod(t, 0.5);        // 120 bpm
        const double offBeat = std::fmod(t + 0.25, 0.5);
        const double kick = 0.7 * std::exp(-beat * 25.0) * std::sin(twoPi * (50.0 + 90.0 * std::exp(-beat * 40.0)) * beat);
        const double snare = 0.5 * std::exp(-offBeat * 35.0) * noise();
        const double bass = 0.2 * std::sin(twoPi * 55.0 * t);
        const double hiss = 0.01 * noise();
        m.left[i] = static_cast<float>(kick + snare + bass + hiss);
        m.right[i] = static_cast<float>(kick + 0.8 * snare + bass - hiss);
    }
    return m;
}

struct Engine {
    korven::dsp::EngineState state;
    korven::dsp::ParamArray params;

    explicit Engine(const std::vector<std::pair<int, float>>& settings) {
        for (int i = 0; i < korven::kNumParams; ++i) params[i].store(korven::kParamDefaults[i]);
        for (const auto& [index, value] : settings) {
            params[index].store(value);
            if (index == korven::kFocus) korven::dsp::designFocusFilter(state, value);
        }
        korven::dsp::setSampleRate(state, params, kRate);
    }
};

void runEngine(benchmark::State& bench, Engine& engine, const Material& in) {
    std::vector<float> outL(kBlock), outR(kBlock);
    float* outputs[2] = {outL.data(), outR.data()};
    size_t position = 0;
    for (auto _ : bench) {
        float* inputs[2] = {const_cast<float*>(in.left.data() + position), const_cast<float*>(in.right.data() + position)};
        korven::dsp::processBlock(engine.state, engine.params, false, inputs, outputs, kBlock);
        benchmark::DoNotOptimize(outL.data());
        benchmark::DoNotOptimize(outR.data());
        benchmark::ClobberMemory();
        position += kBlock;
        if (position + kBlock > in.left.size()) position = 0;
    }
    const double frames = static_cast<double>(bench.iterations()) * kBlock;
    // Shown with SI prefixes: "14.4ns" per stereo frame.
    bench.counters["time_per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bench.counters["x_realtime"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
}

void BM_Defaults(benchmark::State& bench) {
    static const Material in = drumBus();
    Engine engine({});
    runEngine(bench, engine, in);
}

void BM_Heaviest(benchmark::State& bench) {
    static const Material in = drumBus();
    using namespace korven;
    Engine engine({{kMode, 1.0f},            // "Stereo"
                   {kFocus, 2.0f / 3.0f},    // "SnrMid"
                   {kTrans, 0.85f},
                   {kSustain, 0.3f},
                   {kDrive, 0.5f},
                   {kChar, 2.0f / 3.0f},     // "Tube"
                   {kWidth, 0.75f},          // 150 %
                   {kDryWet, 0.7f},
                   {kAutoLink, 1.0f}});
    runEngine(bench, engine, in);
}

// Main mode with transient and sustain both moving and listening to the sustain path:
// the most base-10 powers per frame.
void BM_MainShapingSustainListen(benchmark::State& bench) {
    static const Material in = drumBus();
    using namespace korven;
    Engine engine({{kFocus, 1.0f / 3.0f}, {kTrans, 0.85f}, {kSustain, 0.3f}, {kListen, 1.0f}, {kDrive, 0.5f}});
    runEngine(bench, engine, in);
}

void BM_AsleepOnSilence(benchmark::State& bench) {
    static const Material silence{std::vector<float>(kLoopFrames, 0.0f), std::vector<float>(kLoopFrames, 0.0f)};
    Engine engine({});
    runEngine(bench, engine, silence);
    if (!engine.state.sleep.asleep.load()) bench.SkipWithError("engine did not sleep");
}

}  // namespace

BENCHMARK(BM_Defaults);
BENCHMARK(BM_Heaviest);
BENCHMARK(BM_MainShapingSustainListen);
BENCHMARK(BM_AsleepOnSilence);
BENCHMARK_MAIN();
