/*
 * Builds and tears down one effect instance and connects the editor's actions to the parts that
 * carry them out. The constructor fills the host's record, parameter store, program bank and
 * engine in that order of need; the destructor cuts the record off before anything is released.
 * Between the two, most methods forward to the parameter, preset, vault, shield, update or
 * feedback code, or send the host a callback.
 */
#include "plugin/plugin_instance.h"

#include <mutex>

#include "common/identity.h"
#include "dsp/engine.h"
#include "editor/editor_api.h"
#include "feedback/diagnostic_report.h"
#include "feedback/live_report_environment.h"
#include "plugin/editor_report_surface.h"
#include "plugin/effect_records.h"
#include "plugin/entry_functions.h"
#include "plugin/host_update_ui.h"
#include "plugin/model/parameters.h"
#include "plugin/model/presets.h"
#include "plugin/model/state_chunk.h"
#include "shield/crash_vault.h"
#include "shield/host_shield.h"
#include "update/install_identity.h"
#include "update/update_badge.h"

namespace korven {

PluginInstance::PluginInstance(vst::HostCallback callback, editor::EditorWindows* windows,
                               KorvenUpdateShield::UpdateUi* updateUi)
    : PluginModel(callback, *allocateEffectRecord()), windows_(windows), updateUi_(updateUi) {
    // Engine, meter feed, editor, shield and sleep state start from their member
    // initialisers: trackers and filter state cleared, pass-through sections, no window,
    // not tripped, asleep.
    effect.magic = vst::kEffectMagic;
    effect.dispatcher = entry::dispatcher;
    effect.process = entry::processReplacing;
    effect.setParameter = entry::setParameter;
    effect.getParameter = entry::getParameter;
    // Provisional: replaced by the real bank size once the factory presets are built.
    effect.numPrograms = 30;
    effect.numParams = kNumParams;
    effect.numInputs = 2;
    effect.numOutputs = 2;
    effect.flags = vst::effFlagsHasEditor | vst::effFlagsCanReplacing | vst::effFlagsProgramChunks;
    // The entry functions find the instance through this pointer, and do nothing for a record
    // where it is null.
    effect.object = this;
    effect.uniqueID = vst::fourCharCode(kUniqueId[0], kUniqueId[1], kUniqueId[2], kUniqueId[3]);
    effect.version = kVendorVersion;
    effect.processReplacing = entry::processReplacing;

    // Written straight to the store, without setParameter's filter design. It has to come before
    // setSampleRate below, which is handed these values.
    for (int i = 0; i < kNumParams; ++i) params[i].store(kParamDefaults[i], std::memory_order_relaxed);

    KorvenUpdateShield::FillInstallIdentity(updateClient);
    updateClient.autoCheck = true;

    feedback.productName = kProductName;
    feedback.productVersion = kProductVersion;
    // Only notes whether a saved session larger than 16 bytes exists and clears away files left by
    // dead writers. Loading it waits for recoverFromVault.
    probeSession(*this);
    buildFactoryPresets(*this);
    effect.numPrograms = programCount();
    dsp::setSampleRate(engine, params, 44100.0f);
}

PluginInstance::~PluginInstance() {
    // Cleared first, so that a host call arriving from here on finds no instance behind the
    // record.
    effect.object = nullptr;
    effect.user = nullptr;
    editor::releaseEditorGraphics(*this, windows_);
    // Last, because effect is a reference into this record, which is not part of the instance.
    retireEffectRecord(&effect);
}

void PluginInstance::setParameterAsGesture(int index, float value) { setParameterAutomated(*this, index, value); }

bool PluginInstance::setTypedValue(int index, float realValue) { return applyTypedValue(*this, index, realValue); }

void PluginInstance::beginGesture(int index) { beginParameterEdit(*this, index); }

void PluginInstance::endGesture(int index) { endParameterEdit(*this, index); }

void PluginInstance::selectProgram(int index) { setProgram(*this, index); }

void PluginInstance::reportAllParameters() {
    // Sends the values already in the store and changes none of them.
    for (int i = 0; i < kNumParams; ++i) callHost(vst::audioMasterAutomate, i, 0, param(i));
}

void PluginInstance::updateHostDisplay() { callHost(vst::audioMasterUpdateDisplay, 0, 0, 0.0f); }

void PluginInstance::requestHostResize(int width, int height) {
    // The callback has no fields for a size: the width travels as the index and the height as the
    // value.
    callHost(vst::audioMasterSizeWindow, width, height, 0.0f);
}

void PluginInstance::saveToVault() { saveSession(*this); }

void PluginInstance::recoverFromVault(platform::NativeWindow window) { recoverSession(*this, window); }

void PluginInstance::resetEngine() { shield::resetShield(*this); }

bool PluginInstance::updateAvailable() const {
    return updateClient.currentState() == KorvenUpdateShield::UpdateAvailable;
}

void PluginInstance::paintUpdateBadge(editor::Canvas& c, editor::RectF rect, bool hovered) {
    KorvenUpdateShield::DrawUpdateBadge(c, rect, updateClient, hovered);
}

void PluginInstance::paintUpdateBanner(editor::Canvas& c, bool hovered) {
    std::string latest;
    {
        // The text is copied under the lock and drawn after its release, so painting does not hold
        // up other users of the update status.
        std::lock_guard<std::mutex> guard(updateClient.lock);
        latest = updateClient.status.latestVersion;
    }
    KorvenUpdateShield::DrawUpdateBanner(c, latest, hovered);
}

void PluginInstance::updateClicked(editor::EditorHost& host) {
    HostUpdateUi hostUi(host);
    // hostUi serves when no update UI was supplied. It has no panel, and asks its question through
    // the host's message box.
    KorvenUpdateShield::UpdateUi& ui = updateUi_ != nullptr ? *updateUi_ : hostUi;
    // A modal panel's loop lets the host close this instance meanwhile: afterwards only
    // the shared guard says whether it is still there. The badge shows the check's result
    // from here on, whether or not the panel has answered yet.
    const auto guard = updateClient.lifeGuard;
    KorvenUpdateShield::OpenUpdateControl(updateClient, host.window(), ui);
    // No member may be used from here on: the guard was copied before the call because
    // updateClient may be gone with the instance. The mutex is held while alive is read and the
    // repaint requested.
    std::lock_guard<std::mutex> hold(guard->mutex);
    if (guard->alive) host.invalidate();
}

void PluginInstance::feedbackClicked(editor::EditorHost& host) {
    EditorReportSurface surface(host, editor);
    // The state text is built before the capture starts, so it describes the plugin as it was at
    // the click, whatever changes while a question is open.
    feedback::captureDiagnosticReport(surface, feedback, buildStateJson(*this), feedback::liveReportEnvironment());
}

void PluginInstance::repaintEditor() { platform::invalidateWindow(editor.editorWindow); }

}  // namespace korven
