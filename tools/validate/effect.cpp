/*
 * Wraps one plug-in instance: the constructor creates it through the module's entry point,
 * prepare() makes it ready, and close() or the destructor ends it. Calls go straight to the
 * instance's function pointers, so dispatch() and process() need one that was created and not yet
 * closed.
 */
#include "effect.h"

namespace korven::validate {

intptr_t KORVEN_VST_CALL hostCallback(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    constexpr int32_t audioMasterVersion = 1;
    return opcode == audioMasterVersion ? 2400 : 0;
}

Effect::Effect(const PluginModule& module) : effect_(module.entry() ? module.entry()(hostCallback) : nullptr) {}

Effect::~Effect() { close(); }

void Effect::close() {
    if (effect_) effect_->dispatcher(effect_, vst::effClose, 0, 0, nullptr, 0.0f);
    // Cleared so that a later close, such as the destructor's, does nothing.
    effect_ = nullptr;
}

intptr_t Effect::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) const {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

// Rate and block size are set after opening and before resume(), so processing starts with them
// known.
void Effect::prepare(float sampleRate, int32_t blockSize) const {
    dispatch(vst::effOpen);
    dispatch(vst::effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(vst::effSetBlockSize, 0, blockSize);
    resume();
}

void Effect::process(float** inputs, float** outputs, int32_t frames) const {
    effect_->processReplacing(effect_, inputs, outputs, frames);
}

std::string Effect::stateText() const {
    void* data = nullptr;
    const intptr_t size = dispatch(vst::effGetChunk, 0, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    // Copied, so the result does not depend on how long the plug-in keeps its text.
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace korven::validate
