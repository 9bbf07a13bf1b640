// The host's block loop: reads the input in host-sized blocks, runs each block through
// the main instance and any stem instances, and writes their outputs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace korven::render {

class AudioReader;
class AudioWriter;
class Effect;

struct RenderTarget {
    Effect* effect;
    AudioWriter* writer;
};

struct RenderJob {
    AudioReader* reader = nullptr;
    int blockSize = 512;
    RenderTarget main{};
    std::vector<RenderTarget> stems;  // fed the same blocks as main
    // After each block: its first frame, its length, and the input and main output as
    // interleaved frames with the input's channel count.
    std::function<void(int64_t firstFrame, int frames, const float* input, const float* output)> observe;
    std::function<void(int64_t framesDone)> progress;
    std::function<bool()> cancelled;
};

struct RenderResult {
    int64_t frames = 0;
    int64_t blocks = 0;
    int lastBlockFrames = 0;
};

// Throws ToolError on read or write failures and when cancelled.
RenderResult render(const RenderJob& job);

}  // namespace korven::render
