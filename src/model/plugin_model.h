// The model fields of an instance (the first field groups of PluginModel): the port to
// the host, the parameter store, the program bank and the engine state those values
// drive. Everything in model/ works on this alone; the editor, the shield and the
// instance build on it, and each plug-in format's adapter drives it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "common/parameter_ids.h"
#include "dsp/engine_state.h"
#include "model/host_port.h"

namespace korven {

struct Preset {
    std::string name;
    float values[kNumParams];
};

struct PluginModel {
    // Each field says which thread may touch it: audio (the host's audio thread), UI (the
    // host's user-interface thread, which also runs the editor) or any.
    HostPort* host = nullptr;  // any: set once; null where no host listens (tests, tools)
    std::atomic<float> params[kNumParams];  // any: written whole, read without locks
    // UI and other host threads, not audio: names guarded by bankMutex.
    std::vector<Preset> presets;
    std::atomic<int32_t> currentProgram{0};  // any
    // UI and other host threads, never audio: serialises the host's program names and
    // state loads between host threads and the editor.
    mutable std::mutex bankMutex;

    // audio: the engine's own state; UI: sample rate, reset and the focus design it makes;
    // any: the meter feed and sleep flags it publishes.
    dsp::EngineState engine;

    explicit PluginModel(HostPort* port = nullptr) : host(port) {}
    PluginModel(const PluginModel&) = delete;
    PluginModel& operator=(const PluginModel&) = delete;

    int programCount() const { return static_cast<int>(presets.size()); }
    float param(int index) const { return params[index].load(std::memory_order_relaxed); }
};

}  // namespace korven
