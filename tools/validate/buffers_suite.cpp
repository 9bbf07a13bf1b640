// Buffer layouts hosts use: outputs on the inputs (in place), one buffer for both
// inputs, and blocks far larger than the size the host announced. Each must sound
// exactly as separate buffers in announced blocks do.
#include <string>

#include "audio.h"
#include "suites.h"

namespace korven::validate {
namespace {

// A fresh instance for each call keeps tails and parameter changes of one run out of the next.
// announced is what the plug-in is told; block is what it then really gets, and the two may
// differ.
Stereo renderWith(const PluginModule& module, int program, const Stereo& input, int32_t announced, size_t block,
                  Buffers buffers) {
    Effect effect(module);
    effect.prepare(44100.0f, announced);
    effect.setProgram(program);
    return render(effect, input, block, buffers);
}

void layouts(Suite& suite, const PluginModule& module) {
    const Stereo input = continuousSignal(8192, 44100.0f, 31);
    // Shared input feeds the left channel to both inputs, so its reference needs equal channels in
    // two separate buffers. Comparing with the stereo input would show a difference in the signal,
    // not in the layout.
    Stereo mono = input;
    mono.right = mono.left;
    int inPlace = 0, shared = 0;
    for (int program = 0; program < 30; ++program) {
        const Stereo separate = renderWith(module, program, input, 256, 256, Buffers::Separate);
        const Stereo overwritten = renderWith(module, program, input, 256, 256, Buffers::InPlace);
        // firstDifference() returns the frame count when there is none, so this equality means
        // bit-identical; maxDifference() only serves the message.
        if (suite.check(firstDifference(separate, overwritten) == separate.frames(),
                        "program " + std::to_string(program) + ": in-place output differs by " +
                            std::to_string(maxDifference(separate, overwritten))))
            ++inPlace;
        const Stereo copies = renderWith(module, program, mono, 256, 256, Buffers::Separate);
        const Stereo oneBuffer = renderWith(module, program, mono, 256, 256, Buffers::SharedInput);
        if (suite.check(firstDifference(copies, oneBuffer) == copies.frames(),
                        "program " + std::to_string(program) + ": one shared input buffer differs by " +
                            std::to_string(maxDifference(copies, oneBuffer))))
            ++shared;
    }
    suite.figure("in place: " + std::to_string(inPlace) + " of 30 programs bit-identical to separate buffers");
    suite.figure("shared input: " + std::to_string(shared) + " of 30 programs bit-identical to two copies");
}

void oversize(Suite& suite, const PluginModule& module) {
    // 69632 frames divide into 17 blocks of 4096, or one of 65536 and a rest of 4096, so the
    // larger size also covers a short last block after an oversized one.
    const Stereo input = continuousSignal(65536 + 4096, 44100.0f, 41);
    int identical = 0, cases = 0;
    for (int program : {0, 8, 12, 20, 23}) {
        const Stereo announcedBlocks = renderWith(module, program, input, 64, 64, Buffers::Separate);
        for (size_t block : {4096u, 65536u}) {
            // The announced size must not affect the sound, even when it is zero or negative; the
            // reference is the run with 64-frame blocks announced as 64.
            for (int32_t announced : {64, 0, -1}) {
                ++cases;
                const Stereo big = renderWith(module, program, input, announced, block, Buffers::Separate);
                const SampleCensus c = census(big);
                // The census is needed too: identical NaNs or subnormals in both runs would pass
                // the bit comparison.
                if (suite.check(c.clean() && firstDifference(big, announcedBlocks) == big.frames(),
                                "program " + std::to_string(program) + ": " + std::to_string(block) +
                                    "-frame blocks after announcing " + std::to_string(announced) + " differ by " +
                                    std::to_string(maxDifference(big, announcedBlocks)) + " (" +
                                    std::to_string(c.nan + c.inf + c.subnormal) + " bad samples)"))
                    ++identical;
            }
        }
    }
    suite.figure("blocks larger than announced (4096 and 65536 frames after 64, 0 and -1): " +
                 std::to_string(identical) + " of " + std::to_string(cases) + " bit-identical to 64-frame blocks");
}

}  // namespace

void buffersSuite(Suite& suite, const PluginModule& module) {
    layouts(suite, module);
    oversize(suite, module);
}

}  // namespace korven::validate
