/*
 * Pulls blocks from the reader until it returns zero frames and pushes each through the main
 * target, then the stems. For each target the interleaved input is split into planar buffers,
 * processed, interleaved again and written. The loop then hands the block to the optional observer
 * and progress callbacks.
 */
#include "render_loop.h"

#include <vector>

#include "audio_file.h"
#include "errors.h"
#include "plugin_host.h"

namespace korven::render {
namespace {

// Planar stereo buffers for one instance. A mono file goes to both plug-in inputs and
// comes back from the left output.
struct InstanceBuffers {
    explicit InstanceBuffers(int blockSize)
        : inL(blockSize), inR(blockSize), outL(blockSize), outR(blockSize),
          interleaved(2 * static_cast<size_t>(blockSize)) {}
    std::vector<float> inL, inR, outL, outR, interleaved;
};

// Every instance gets its own copy of the block, so none can see what another did to it.
const float* runInstance(const RenderTarget& target, InstanceBuffers& b, const float* input, int channels, int frames) {
    for (int i = 0; i < frames; ++i) {
        b.inL[i] = input[i * channels];
        // With one channel the offset is 0, so both inputs get the same sample; with two it is 1,
        // the right sample.
        b.inR[i] = input[i * channels + channels - 1];
    }
    float* inputs[2] = {b.inL.data(), b.inR.data()};
    float* outputs[2] = {b.outL.data(), b.outR.data()};
    target.effect->process(inputs, outputs, frames);
    for (int i = 0; i < frames; ++i) {
        b.interleaved[i * channels] = b.outL[i];
        if (channels == 2) b.interleaved[i * 2 + 1] = b.outR[i];
    }
    target.writer->write(b.interleaved.data(), frames);
    // Valid until the next run with the same buffers. Main and stems have separate ones, so the
    // main output is still intact when observe sees it after the stems.
    return b.interleaved.data();
}

}  // namespace

RenderResult render(const RenderJob& job) {
    const int channels = job.reader->info().channels;
    const int blockSize = job.blockSize;
    std::vector<float> input(static_cast<size_t>(blockSize) * channels);
    InstanceBuffers mainBuffers(blockSize);
    std::vector<InstanceBuffers> stemBuffers(job.stems.size(), InstanceBuffers(blockSize));

    RenderResult result;
    for (;;) {
        if (job.cancelled && job.cancelled()) throw ToolError("interrupted; no output written");
        const int frames = job.reader->read(input.data(), blockSize);
        if (frames == 0) break;
        const float* output = runInstance(job.main, mainBuffers, input.data(), channels, frames);
        for (size_t s = 0; s < job.stems.size(); ++s) {
            runInstance(job.stems[s], stemBuffers[s], input.data(), channels, frames);
        }
        // The count is raised after this call, so observe gets the block's first frame: 0, then
        // 512 with full blocks of 512, while progress gets 512, then 1024.
        if (job.observe) job.observe(result.frames, frames, input.data(), output);
        result.frames += frames;
        ++result.blocks;
        result.lastBlockFrames = frames;
        if (job.progress) job.progress(result.frames);
    }
    return result;
}

}  // namespace korven::render
