#include "instance/plugin_instance.h"

#include <mutex>

#include "common/identity.h"
#include "dsp/engine.h"
#include "editor/editor_api.h"
#include "feedback/diagnostic_report.h"
#include "feedback/live_report_environment.h"
#include "instance/editor_report_surface.h"
#include "instance/host_update_ui.h"
#include "model/parameters.h"
#include "model/presets.h"
#include "model/state_chunk.h"
#include "shield/crash_vault.h"
#include "shield/host_shield.h"
#include "update/install_identity.h"

namespace korven {

PluginInstance::PluginInstance(HostPort* host, editor::EditorWindows* windows, KorvenUpdateShield::UpdateUi* updateUi)
    : PluginModel(host), windows_(windows), updateUi_(updateUi) {
    // Engine, meter feed, editor, shield and sleep state start from their member
    // initialisers: trackers and filter state cleared, pass-through sections, no window,
    // not tripped, asleep.
    for (int i = 0; i < kNumParams; ++i) params[i].store(kParamDefaults[i], std::memory_order_relaxed);

    updateClient.autoCheck = true;

    feedback.productName = kProductName;
    feedback.productVersion = kProductVersion;
    if (host != nullptr) feedback.hostName = host->hostName();
    buildFactoryPresets(*this);
    dsp::setSampleRate(engine, params, 44100.0f);
}

PluginInstance::~PluginInstance() { editor::releaseEditorGraphics(*this, windows_); }

void PluginInstance::setParameterAsGesture(int index, float value) { setParameterAutomated(*this, index, value); }

bool PluginInstance::setTypedValue(int index, float realValue) { return applyTypedValue(*this, index, realValue); }

void PluginInstance::beginGesture(int index) { beginParameterEdit(*this, index); }

void PluginInstance::endGesture(int index) { endParameterEdit(*this, index); }

void PluginInstance::selectProgram(int index) { setProgram(*this, index); }

void PluginInstance::reportAllParameters() {
    if (host == nullptr) return;
    for (int i = 0; i < kNumParams; ++i) host->parameterEdited(i, param(i));
}

void PluginInstance::updateHostDisplay() {
    if (host != nullptr) host->parametersReloaded();
}

void PluginInstance::requestHostResize(int width, int height) {
    if (host != nullptr) host->resizeRequested(width, height);
}

void PluginInstance::probeVaultOnce() const {
    // probeSession sets the flag through setVaultHoldsState; the object itself is not const.
    if (!vaultProbed_) probeSession(const_cast<PluginInstance&>(*this));
}

bool PluginInstance::vaultHoldsState() const {
    probeVaultOnce();
    return vaultAvailable;
}

void PluginInstance::readInstallIdentityOnce() {
    if (identityRead_) return;
    identityRead_ = true;
    KorvenUpdateShield::FillInstallIdentity(updateClient);
}

void PluginInstance::editCommitted() {
    probeVaultOnce();  // clears what an interrupted save left, before this save
    saveSession(*this);
}

void PluginInstance::recoverFromVault(platform::NativeWindow window) { recoverSession(*this, window); }

void PluginInstance::resetEngine() { shield::resetShield(*this); }

editor::UpdateBadge PluginInstance::updateBadge() {
    readInstallIdentityOnce();
    using Kind = editor::UpdateBadge::Kind;
    editor::UpdateBadge badge;
    switch (updateClient.currentState()) {
        case KorvenUpdateShield::UpToDate: badge.kind = Kind::kUpToDate; break;
        case KorvenUpdateShield::UpdateAvailable: badge.kind = Kind::kAvailable; break;
        case KorvenUpdateShield::CheckFailed: badge.kind = Kind::kCheckFailed; break;
        default: badge.kind = Kind::kNotChecked; break;
    }
    std::lock_guard<std::mutex> guard(updateClient.lock);
    badge.installedVersion = updateClient.status.installedVersion;
    badge.latestVersion = updateClient.status.latestVersion;
    return badge;
}

void PluginInstance::updateClicked(editor::EditorHost& host) {
    readInstallIdentityOnce();
    HostUpdateUi hostUi(host);
    KorvenUpdateShield::UpdateUi& ui = updateUi_ != nullptr ? *updateUi_ : hostUi;
    // A modal panel's loop lets the host close this instance meanwhile: afterwards only
    // the shared guard says whether it is still there. The badge shows the check's result
    // from here on, whether or not the panel has answered yet.
    const auto guard = updateClient.lifeGuard;
    KorvenUpdateShield::OpenUpdateControl(updateClient, host.window(), ui);
    std::lock_guard<std::mutex> hold(guard->mutex);
    if (guard->alive) host.invalidate();
}

void PluginInstance::feedbackClicked(editor::EditorHost& host) {
    EditorReportSurface surface(host, editor);
    feedback::captureDiagnosticReport(surface, feedback, buildStateJson(*this), feedback::liveReportEnvironment());
}

void PluginInstance::repaintEditor() { platform::invalidateWindow(editor.editorWindow); }

}  // namespace korven
