// The model fields of an instance (the first field groups of PluginModel): the host's
// callback and record, the parameter store, the program bank, the state text last handed
// out, and the engine state those values drive. Everything in plugin/model works on this
// alone; the editor, the shield and the instance build on it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "common/parameter_ids.h"
#include "dsp/engine_state.h"
#include "plugin/model/thread_texts.h"
#include "vst/vst_abi.h"

namespace korven {

struct Preset {
    std::string name;
    float values[kNumParams];
};

struct PluginModel {
    // Each field says which thread may touch it: audio (the host's audio thread), UI (the
    // host's user-interface thread, which also runs the editor) or any.
    vst::HostCallback hostCallback = nullptr;  // any: set once
    vst::AEffect& effect;  // any: zero-filled at allocation, retired (not freed) at close
    std::atomic<float> params[kNumParams];  // any: written whole, read without locks
    // UI and other host threads, not audio: names guarded by bankMutex.
    std::vector<Preset> presets;
    std::atomic<int32_t> currentProgram{0};  // any
    // UI and other host threads: the last state text effGetChunk handed each live host
    // thread (a lock of its own).
    ThreadTexts chunkTexts;
    // UI and other host threads, never audio: serialises the dispatcher's program names and
    // chunk loads between host threads and the editor.
    mutable std::mutex bankMutex;
    int32_t blockSize = 512;  // UI: stored, read by nothing

    // audio: the engine's own state; UI: sample rate, reset and the focus design it makes;
    // any: the meter feed and sleep flags it publishes.
    dsp::EngineState engine;

    explicit PluginModel(vst::HostCallback callback, vst::AEffect& record)
        : hostCallback(callback), effect(record) {}
    PluginModel(const PluginModel&) = delete;
    PluginModel& operator=(const PluginModel&) = delete;

    int programCount() const { return static_cast<int>(presets.size()); }
    float param(int index) const { return params[index].load(std::memory_order_relaxed); }

    // Sends one host callback if the host gave us a callback; the answer is ignored.
    void callHost(int32_t opcode, int32_t index, intptr_t value, float opt) const {
        if (hostCallback == nullptr) return;
        hostCallback(&effect, opcode, index, value, nullptr, opt);
    }
};

}  // namespace korven
