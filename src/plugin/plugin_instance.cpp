#include "plugin/plugin_instance.h"

#include "dsp/engine.h"
#include "editor/editor_api.h"
#include "plugin/effect_records.h"
#include "plugin/entry_functions.h"
#include "plugin/parameters.h"
#include "plugin/presets.h"
#include "shield/crash_vault.h"
#include "update/install_identity.h"

namespace korven {

PluginInstance::PluginInstance(vst::HostCallback callback)
    : hostCallback(callback), effect(*allocateEffectRecord()) {
    // Engine, meter feed, editor, shield and sleep state start from their member
    // initialisers: trackers and filter state cleared, pass-through sections, no window,
    // not tripped, asleep.
    effect.magic = vst::kEffectMagic;
    effect.dispatcher = entry::dispatcher;
    effect.process = entry::processReplacing;
    effect.setParameter = entry::setParameter;
    effect.getParameter = entry::getParameter;
    effect.numPrograms = 30;
    effect.numParams = kNumParams;
    effect.numInputs = 2;
    effect.numOutputs = 2;
    effect.flags = vst::effFlagsHasEditor | vst::effFlagsCanReplacing | vst::effFlagsProgramChunks;
    effect.object = this;
    effect.uniqueID = vst::fourCharCode('K', 'R', 'V', 'T');
    effect.version = kVendorVersion;
    effect.processReplacing = entry::processReplacing;

    for (int i = 0; i < kNumParams; ++i) params[i].store(kParamDefaults[i], std::memory_order_relaxed);

    KorvenUpdateShield::FillInstallIdentity(updateClient);
    updateClient.autoCheck = true;

    feedback.productName = kProductName;
    feedback.productVersion = kProductVersion;
    probeSession(*this);
    buildFactoryPresets(*this);
    effect.numPrograms = programCount();
    dsp::setSampleRate(engine, params, 44100.0f);
}

PluginInstance::~PluginInstance() {
    effect.object = nullptr;
    effect.user = nullptr;
    editor::releaseEditorGraphics(*this);
    retireEffectRecord(&effect);
}

void PluginInstance::callHost(int32_t opcode, int32_t index, intptr_t value, float opt) const {
    if (hostCallback == nullptr) return;
    hostCallback(&effect, opcode, index, value, nullptr, opt);
}

}  // namespace korven
