// One plug-in instance, whatever the format: the parameter store, the program bank, the
// engine state (the model, PluginModel) and the editor, update, feedback, shield and
// vault state around them. It composes the layers below: the editor and the shield see
// it only through EditorPort and ShieldedPlugin; a format's adapter owns it and is its
// HostPort.
#pragma once

#include <atomic>
#include <string>

#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "feedback/feedback_state.h"
#include "model/plugin_model.h"
#include "shield/shielded_plugin.h"
#include "update/update_client.h"
#include "update/update_control.h"

namespace korven {

namespace editor {
class EditorWindows;
}

using feedback::FeedbackState;

// Fields after the model's say which thread may touch them, as PluginModel's do.
struct PluginInstance : PluginModel, editor::EditorPort, shield::ShieldedPlugin {
    editor::EditorState editor;  // UI
    // UI; a check's worker thread takes its lock and consults its life guard.
    KorvenUpdateShield::KorvenUpdateClient updateClient;
    FeedbackState feedback;  // UI: set at construction, read by the report

    std::atomic<bool> shieldTripped{false};  // set on the audio thread, cleared on the UI thread
    std::atomic<uint32_t> audioBlocks{0};    // audio: counts every block asked for
    bool vaultAvailable = false;             // UI: read through vaultHoldsState

    // windows: the target's native editor windows, or null where there are none (the
    // unit tests); the editor then cannot open. updateUi: the target's update panel and
    // its fall-back box, or null where there are none; the editor's host then asks.
    // host: the format adapter's port, or null where no host listens.
    explicit PluginInstance(HostPort* host = nullptr, editor::EditorWindows* windows = nullptr,
                            KorvenUpdateShield::UpdateUi* updateUi = nullptr);
    ~PluginInstance() override;
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    editor::EditorWindows* editorWindows() const { return windows_; }

    // EditorPort.
    editor::EditorState& editorState() override { return editor; }
    const editor::EditorState& editorState() const override { return editor; }
    const PluginModel& model() const override { return *this; }
    float takeTransientHit() override { return engine.meters.transientHit.exchange(0.0f); }
    uint32_t audioBlockCount() const override { return audioBlocks.load(std::memory_order_relaxed); }
    void setParameterAsGesture(int index, float value) override;
    bool setTypedValue(int index, float realValue) override;
    void beginGesture(int index) override;
    void endGesture(int index) override;
    void selectProgram(int index) override;
    void reportAllParameters() override;
    void updateHostDisplay() override;
    void requestHostResize(int width, int height) override;
    bool vaultHoldsState() const override;
    void editCommitted() override;
    void recoverFromVault(platform::NativeWindow window) override;
    bool tripped() const override { return shieldTripped.load(std::memory_order_relaxed); }
    void resetEngine() override;
    editor::UpdateBadge updateBadge() override;
    // The update action: a check, the panel and its answer, then a repaint.
    void updateClicked(editor::EditorHost& host) override;
    // The diagnostic report, made inside the click (the box is modal to the editor).
    void feedbackClicked(editor::EditorHost& host) override;

    // ShieldedPlugin (vaultHoldsState and tripped above serve both).
    void trip() override { shieldTripped.store(true, std::memory_order_relaxed); }
    void clearTrip() override { shieldTripped.store(false, std::memory_order_relaxed); }
    PluginModel& vaultModel() override { return *this; }
    void setVaultHoldsState(bool holds) override {
        vaultProbed_ = true;
        vaultAvailable = holds;
    }
    void repaintEditor() override;

private:
    // The vault file and the install identity (module path, settings) are read when first
    // needed, not at construction: a host's scan, a test or a tool that makes an instance
    // touches no file.
    void probeVaultOnce() const;
    void readInstallIdentityOnce();
    mutable bool vaultProbed_ = false;  // UI
    bool identityRead_ = false;         // UI

    editor::EditorWindows* windows_;          // any: set once
    KorvenUpdateShield::UpdateUi* updateUi_;  // any: set once
};

}  // namespace korven
