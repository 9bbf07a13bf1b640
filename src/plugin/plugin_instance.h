// One effect instance: the record the host holds, the parameter store, the program bank,
// the engine state and the editor, shield and vault state around them.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dsp/engine_state.h"
#include "editor/editor_state.h"
#include "plugin/parameter_ids.h"
#include "update/update_client.h"
#include "vst/vst_abi.h"

namespace korven {

struct Preset {
    std::string name;
    float values[kNumParams];
};

struct FeedbackState {
    std::string productName;
    std::string productVersion;
};

struct PluginInstance {
    vst::HostCallback hostCallback = nullptr;
    vst::AEffect& effect;  // zero-filled at allocation, retired (not freed) at close
    std::atomic<float> params[kNumParams];
    std::vector<Preset> presets;  // names guarded by bankMutex; the audio thread never reads them
    std::atomic<int32_t> currentProgram{0};
    // The last state text effGetChunk handed each host thread: a host may read it until that
    // same thread asks again, while another thread saves too. Guarded by bankMutex.
    std::map<std::thread::id, std::string> chunkText;
    // Serialises the dispatcher's program names and chunk texts between host threads and the
    // editor; never taken on the audio path.
    mutable std::mutex bankMutex;
    int32_t blockSize = 512;

    dsp::EngineState engine;
    editor::EditorState editor;
    KorvenUpdateShield::KorvenUpdateClient updateClient;
    FeedbackState feedback;

    std::atomic<bool> shieldTripped{false};
    bool vaultAvailable = false;

    explicit PluginInstance(vst::HostCallback callback);
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    int programCount() const { return static_cast<int>(presets.size()); }
    float param(int index) const { return params[index].load(std::memory_order_relaxed); }

    // Sends one host callback if the host gave us a callback; the answer is ignored.
    void callHost(int32_t opcode, int32_t index, intptr_t value, float opt) const;
};

// The instance behind a record, or null for a closed or foreign record.
inline PluginInstance* instanceOf(vst::AEffect* effect) {
    return effect ? static_cast<PluginInstance*>(effect->object) : nullptr;
}

constexpr const char* kProductName = "KorvenTransientShaper";
constexpr const char* kProductVersion = "3.0.0";
constexpr const char* kVendorName = "Korven Audio LLC";
constexpr int32_t kVendorVersion = 3000;

}  // namespace korven
