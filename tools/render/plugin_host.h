// Loads a VST 2.4 plug-in binary through its exported entry point and drives its
// instances through the effect record only, as a host does.
#pragma once

#include <memory>
#include <string>

#include "format/vst2/vst_abi.h"

namespace korven::render {

class Effect;

class PluginLibrary {
public:
    // Throws ToolError when the file cannot be loaded or exports no entry point.
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // A new, opened instance; throws ToolError when the plug-in refuses or is not a
    // stereo effect.
    std::unique_ptr<Effect> createEffect() const;

private:
    using EntryPoint = vst::AEffect*(KORVEN_VST_CALL*)(vst::HostCallback);
    std::string path_;
    void* handle_ = nullptr;
    EntryPoint entry_ = nullptr;
};

// One instance; closed with effClose when destroyed.
class Effect {
public:
    explicit Effect(vst::AEffect* effect);
    ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    int numParams() const { return effect_->numParams; }
    int numPrograms() const { return effect_->numPrograms; }
    int32_t uniqueId() const { return effect_->uniqueID; }
    int32_t version() const { return effect_->version; }

    std::string vendor() const;
    std::string product() const;
    intptr_t vendorVersion() const;

    std::string paramName(int index) const;
    std::string paramDisplay(int index) const;
    std::string paramLabel(int index) const;
    float param(int index) const;
    void setParam(int index, float value);

    std::string programName(int index) const;
    int program() const;
    void setProgram(int index);

    std::string stateText() const;              // through effGetChunk
    bool loadState(const std::string& bytes);   // through effSetChunk

    // Sample rate and block size, then resume and start: ready for process().
    void prepare(float sampleRate, int maxBlock);
    void process(float** inputs, float** outputs, int frames);

private:
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f) const;
    vst::AEffect* effect_;
    bool running_ = false;
};

}  // namespace korven::render
