// One plug-in instance driven through its effect record only, as a host drives it.
#pragma once

#include <cstdint>
#include <string>

#include "host_module.h"
#include "format/vst2/vst_abi.h"

namespace korven::validate {

// The host callback: answers the version query as a VST 2.4 host does, nothing else.
intptr_t KORVEN_VST_CALL hostCallback(vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                      void* ptr, float opt);

class Effect {
public:
    explicit Effect(const PluginModule& module);
    ~Effect();  // effClose
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    vst::AEffect* record() const { return effect_; }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f) const;

    // effOpen, sample rate, block size and a resume: ready to process.
    void prepare(float sampleRate, int32_t blockSize) const;
    void suspend() const { dispatch(vst::effMainsChanged, 0, 0); }
    void resume() const { dispatch(vst::effMainsChanged, 0, 1); }
    void setProgram(int program) const { dispatch(vst::effSetProgram, 0, program); }
    void process(float** inputs, float** outputs, int32_t frames) const;

    // effGetChunk's text, copied.
    std::string stateText() const;
    void close();

private:
    vst::AEffect* effect_ = nullptr;
};

}  // namespace korven::validate
