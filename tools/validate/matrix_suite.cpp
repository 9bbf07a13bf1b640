// Every factory program at every common sample rate and at block sizes from 1 to 4096
// frames: the output has no NaN, infinity or subnormal, and how the host splits the
// signal into blocks does not change a single bit of it.
#include <cstdio>
#include <string>
#include <vector>

#include "audio.h"
#include "suites.h"

namespace korven::validate {
namespace {

constexpr float kRates[] = {22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f};
constexpr size_t kReferenceBlock = 512;
constexpr size_t kContinuousBlocks[] = {1, 7, 64, 333, 1000, 4096};
constexpr size_t kContinuousFrames = 8192;

// The sleep gate acts at block ends, so only block sizes that divide both the burst grid
// and the silence the gate waits for (25,600 frames) can fall asleep on the same frame;
// those must then agree bit for bit.
constexpr size_t kGappedBlocks[] = {16, 32, 64, 256, 1024};
constexpr int kGappedPrograms[] = {0, 1, 8, 15, 23};
constexpr size_t kBurstFrames = 8192;
// Silences shorter than the gate's wait must never reset the detector, longer ones must
// reset it at the same frame whatever the block size.
const std::vector<size_t> kGapFrames = {8192, 32768, 2048, 32768};

std::string where(float rate, int program, size_t block) {
    char text[96];
    std::snprintf(text, sizeof text, "%.0f Hz, program %d, block %zu", rate, program, block);
    return text;
}

Stereo renderProgram(const PluginModule& module, float rate, int program, const Stereo& input, size_t block) {
    Effect effect(module);
    effect.prepare(rate, static_cast<int32_t>(block));
    effect.setProgram(program);
    return render(effect, input, block);
}

struct Tally {
    size_t renders = 0, frames = 0, splits = 0, identicalSplits = 0;
    SampleCensus samples;
};

void compareSplits(Suite& suite, const PluginModule& module, const char* kind, float rate, int program,
                   const Stereo& input, const Stereo& reference, size_t block, Tally& tally) {
    const Stereo out = renderProgram(module, rate, program, input, block);
    ++tally.renders;
    tally.frames += out.frames();
    const SampleCensus c = census(out);
    tally.samples.add(c);
    suite.check(c.clean(), std::string(kind) + " " + where(rate, program, block) + ": " + std::to_string(c.nan) +
                               " NaN, " + std::to_string(c.inf) + " Inf, " + std::to_string(c.subnormal) +
                               " subnormal samples");
    ++tally.splits;
    const size_t at = firstDifference(out, reference);
    if (suite.check(at == out.frames(), std::string(kind) + " " + where(rate, program, block) +
                                            ": differs from 512-frame blocks from frame " + std::to_string(at) +
                                            ", by up to " + std::to_string(maxDifference(out, reference))))
        ++tally.identicalSplits;
}

void summary(Suite& suite, const char* kind, const Tally& t) {
    suite.figure(std::string(kind) + ": " + std::to_string(t.renders) + " renders, " + std::to_string(t.frames) +
                 " frames; " + std::to_string(t.samples.nan) + " NaN, " + std::to_string(t.samples.inf) + " Inf, " +
                 std::to_string(t.samples.subnormal) + " subnormal; " + std::to_string(t.identicalSplits) + " of " +
                 std::to_string(t.splits) + " block splits bit-identical");
}

void continuous(Suite& suite, const PluginModule& module) {
    Tally tally;
    for (float rate : kRates) {
        const Stereo input = continuousSignal(kContinuousFrames, rate, 3);
        for (int program = 0; program < 30; ++program) {
            const Stereo reference = renderProgram(module, rate, program, input, kReferenceBlock);
            tally.samples.add(census(reference));
            ++tally.renders;
            tally.frames += reference.frames();
            for (size_t block : kContinuousBlocks)
                compareSplits(suite, module, "continuous", rate, program, input, reference, block, tally);
        }
    }
    summary(suite, "continuous", tally);
}

void gapped(Suite& suite, const PluginModule& module) {
    Tally tally;
    for (float rate : kRates) {
        const Stereo input = gappedSignal(kBurstFrames, kGapFrames, rate, 5);
        for (int program : kGappedPrograms) {
            const Stereo reference = renderProgram(module, rate, program, input, kReferenceBlock);
            ++tally.renders;
            tally.frames += reference.frames();
            for (size_t block : kGappedBlocks)
                compareSplits(suite, module, "gapped", rate, program, input, reference, block, tally);
        }
    }
    summary(suite, "gapped (silences of 8192, 32768, 2048 and 32768 frames)", tally);
}

// Finite input gives finite output, however loud; and a block of non-finite input does
// not poison the blocks after it.
void hostileLevels(Suite& suite, const PluginModule& module) {
    const Stereo extreme = extremeSignal(4096, 11);
    Stereo poison(256);
    for (size_t i = 0; i < poison.frames(); ++i) {
        const float kinds[] = {__builtin_nanf(""), __builtin_inff(), -__builtin_inff(), 0.5f};
        poison.left[i] = kinds[i % 4];
        poison.right[i] = kinds[(i + 1) % 4];
    }
    const Stereo after = continuousSignal(2048, 44100.0f, 13);
    SampleCensus loud, recovered;
    int loudClean = 0, recoveredClean = 0;
    for (int program = 0; program < 30; ++program) {
        Effect effect(module);
        effect.prepare(44100.0f, 256);
        effect.setProgram(program);
        const SampleCensus c = census(render(effect, extreme, 256));
        loud.nan += c.nan;
        loud.inf += c.inf;
        if (suite.check(c.nan == 0 && c.inf == 0, "program " + std::to_string(program) + ": +-1e20 .. +-FLT_MAX in gives " +
                                                      std::to_string(c.nan) + " NaN and " + std::to_string(c.inf) +
                                                      " Inf out"))
            ++loudClean;
        render(effect, poison, 256);
        const SampleCensus r = census(render(effect, after, 256));
        recovered.add(r);
        if (suite.check(r.clean(), "program " + std::to_string(program) + ": output after a NaN/Inf block has " +
                                       std::to_string(r.nan + r.inf + r.subnormal) + " bad samples"))
            ++recoveredClean;
    }
    suite.figure("extreme finite levels: " + std::to_string(loudClean) + " of 30 programs finite (" +
                 std::to_string(loud.nan) + " NaN, " + std::to_string(loud.inf) + " Inf)");
    suite.figure("after a NaN/Inf block: " + std::to_string(recoveredClean) + " of 30 programs clean");
}

}  // namespace

void matrixSuite(Suite& suite, const PluginModule& module) {
    continuous(suite, module);
    gapped(suite, module);
    hostileLevels(suite, module);
}

}  // namespace korven::validate
