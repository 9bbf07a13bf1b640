/*
 * Runs the shipped VST 2.4 effect through its dispatcher and processReplacing to give LV2 tests a
 * result to compare with. The constructor opens and configures one effect, which later calls
 * share; nothing here resets it between renders, so their order matters.
 */
#include "lv2/vst_reference.h"

#include <algorithm>

#include "support/loaded_plugin.h"

namespace korven::lv2test {

using testhost::dispatch;

VstReference::VstReference(double rate) : effect_(testhost::shippedPlugin().create()) {
    if (effect_ == nullptr) return;
    dispatch(effect_, vst::effOpen);
    dispatch(effect_, vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
    // Block sizes given to render should not exceed this announced maximum, since render does not
    // clamp them to it.
    dispatch(effect_, vst::effSetBlockSize, 0, 4096);
    dispatch(effect_, vst::effMainsChanged, 0, 1);
}

VstReference::~VstReference() {
    if (effect_ != nullptr) dispatch(effect_, vst::effClose);
}

void VstReference::setProgram(int program) { dispatch(effect_, vst::effSetProgram, 0, program); }

std::string VstReference::chunk() {
    void* data = nullptr;
    // The effect hands out a pointer to its own data, so the bytes are copied by length into the
    // returned string.
    const intptr_t size = dispatch(effect_, vst::effGetChunk, 0, 0, &data);
    return size > 0 && data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

float VstReference::parameter(int index) { return effect_->getParameter(effect_, index); }

Channels VstReference::render(const Channels& in, const std::vector<int>& blockSizes) {
    const size_t frames = in[0].size();
    Channels out(2, std::vector<float>(frames, 0.0f));
    std::vector<float> block[4];
    size_t done = 0;
    for (size_t b = 0; done < frames; ++b) {
        // Sizes repeat in a cycle and the last block is cut to fit: 1000 frames with {256, 512}
        // run as 256, 512, 232. The list must be non-empty with positive sizes, or the loop cannot
        // advance.
        const size_t n = std::min(frames - done, static_cast<size_t>(blockSizes[b % blockSizes.size()]));
        for (auto& channel : block) channel.assign(n, 0.0f);
        std::copy_n(in[0].begin() + static_cast<long>(done), n, block[0].begin());
        std::copy_n(in[1].begin() + static_cast<long>(done), n, block[1].begin());
        float* inputs[2] = {block[0].data(), block[1].data()};
        float* outputs[2] = {block[2].data(), block[3].data()};
        effect_->processReplacing(effect_, inputs, outputs, static_cast<int32_t>(n));
        std::copy_n(block[2].begin(), n, out[0].begin() + static_cast<long>(done));
        std::copy_n(block[3].begin(), n, out[1].begin() + static_cast<long>(done));
        done += n;
    }
    return out;
}

}  // namespace korven::lv2test
