/*
 * Joins the record a host holds to the plug-in instance behind it. The constructor fills the
 * record with the entry functions and a pointer back to the effect, by which those functions find
 * the instance. In the other direction, the instance reports edits, gestures, reloads and resizes
 * through the HostPort methods, and each becomes one host callback.
 */
#include "format/vst2/vst2_effect.h"

#include "common/identity.h"
#include "format/vst2/effect_records.h"
#include "format/vst2/entry_functions.h"
#include "instance/audio_block.h"

namespace korven::vst2 {

// Members are built in declaration order, so the instance receives this while chunkTexts and
// editorRect do not exist yet; its constructor must not use them.
Vst2Effect::Vst2Effect(vst::HostCallback callback, editor::EditorWindows* windows,
                       KorvenUpdateShield::UpdateUi* updateUi)
    : hostCallback(callback), effect(*allocateEffectRecord()), instance(this, windows, updateUi) {
    effect.magic = vst::kEffectMagic;
    effect.dispatcher = entry::dispatcher;
    effect.process = entry::processReplacing;
    effect.setParameter = entry::setParameter;
    effect.getParameter = entry::getParameter;
    effect.numPrograms = instance.programCount();
    effect.numParams = kNumParams;
    effect.numInputs = kAudioChannels;
    effect.numOutputs = kAudioChannels;
    effect.flags = vst::effFlagsHasEditor | vst::effFlagsCanReplacing | vst::effFlagsProgramChunks;
    effect.object = this;
    effect.uniqueID = vst::fourCharCode(kUniqueId[0], kUniqueId[1], kUniqueId[2], kUniqueId[3]);
    effect.version = kVendorVersion;
    effect.processReplacing = entry::processReplacing;
    // Comes after the instance is built, since the editor's size is read from it.
    setEditorRect(instance.editor.size.width, instance.editor.size.height);
}

Vst2Effect::~Vst2Effect() {
    // A host that calls through the record from now on finds no object and gets 0.
    effect.object = nullptr;
    effect.user = nullptr;
    // This body runs before the members are destroyed, so the record is already detached when the
    // instance goes.
    retireEffectRecord(&effect);
}

void Vst2Effect::callHost(int32_t opcode, int32_t index, intptr_t value, float opt) const {
    if (hostCallback == nullptr) return;
    hostCallback(&effect, opcode, index, value, nullptr, opt);
}

void Vst2Effect::parameterEdited(int index, float value) { callHost(vst::audioMasterAutomate, index, 0, value); }

void Vst2Effect::gestureBegan(int index) { callHost(vst::audioMasterBeginEdit, index, 0, 0.0f); }

void Vst2Effect::gestureEnded(int index) { callHost(vst::audioMasterEndEdit, index, 0, 0.0f); }

void Vst2Effect::parametersReloaded() { callHost(vst::audioMasterUpdateDisplay, 0, 0, 0.0f); }

void Vst2Effect::setEditorRect(int width, int height) {
    // ERect runs top, left, bottom, right, so height comes first: 800 by 600 gives {0, 0, 600,
    // 800}. Both sizes must fit in int16_t.
    editorRect = {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
}

void Vst2Effect::resizeRequested(int width, int height) {
    setEditorRect(width, height);
    // The width travels as index and the height as value.
    callHost(vst::audioMasterSizeWindow, width, height, 0.0f);
}

}  // namespace korven::vst2
