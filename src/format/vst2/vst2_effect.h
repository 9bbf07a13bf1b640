// One VST 2.4 effect: the record the host holds, the host's callback, and the instance
// behind them, which tells its host what happened through this object (its HostPort).
#pragma once

#include "format/vst2/thread_texts.h"
#include "format/vst2/vst_abi.h"
#include "instance/plugin_instance.h"

namespace korven::vst2 {

// The name reports give a VST 2.4 host (its own name is not asked for).
inline constexpr char kHostName[] = "VST2 Host";

class Vst2Effect final : public HostPort {
public:
    // windows, updateUi: the target's native windows, or null (see PluginInstance).
    explicit Vst2Effect(vst::HostCallback callback, editor::EditorWindows* windows = nullptr,
                        KorvenUpdateShield::UpdateUi* updateUi = nullptr);
    ~Vst2Effect() override;
    Vst2Effect(const Vst2Effect&) = delete;
    Vst2Effect& operator=(const Vst2Effect&) = delete;

    // Each field says which thread may touch it, as PluginModel's do.
    const vst::HostCallback hostCallback;  // any: set once
    vst::AEffect& effect;                  // any: zero-filled at allocation, retired (not freed) at close
    PluginInstance instance;
    // UI and other host threads: the last state text effGetChunk handed each live host
    // thread (a lock of its own).
    ThreadTexts chunkTexts;
    // UI: what effEditGetRect hands out, the editor's size; a host may keep the pointer,
    // so a resize changes it in place before the host is asked.
    vst::ERect editorRect{};
    int32_t blockSize = 512;  // UI: stored, read by nothing

    // HostPort.
    void parameterEdited(int index, float value) override;
    void gestureBegan(int index) override;
    void gestureEnded(int index) override;
    void parametersReloaded() override;
    void resizeRequested(int width, int height) override;
    const char* hostName() const override { return kHostName; }

private:
    void setEditorRect(int width, int height);
    // Sends one host callback if the host gave us a callback; the answer is ignored.
    void callHost(int32_t opcode, int32_t index, intptr_t value, float opt) const;
};

// The effect behind a record, or null for a closed or foreign record.
inline Vst2Effect* effectOf(vst::AEffect* effect) {
    return effect ? static_cast<Vst2Effect*>(effect->object) : nullptr;
}

}  // namespace korven::vst2
