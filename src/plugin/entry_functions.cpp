// The four entry functions of the effect record. Every body runs under the host
// shield; nothing thrown or faulted crosses back to the host. The injectFault hooks exist
// only in the fault-injection test build.
#include "dsp/engine.h"
#include "plugin/dispatcher.h"
#include "plugin/entry_functions.h"
#include "plugin/model/parameters.h"
#include "plugin/plugin_instance.h"
#include "shield/fault_injection.h"
#include "shield/host_shield.h"

namespace korven::entry {

using shield::Component;

// effClose deletes the instance inside the guarded call, so nothing after it may use inst. A
// closed record has no instance and answers 0.
intptr_t KORVEN_VST_CALL dispatcher(vst::AEffect* effect, int32_t opcode, int32_t index,
                                    intptr_t value, void* ptr, float opt) {
#if defined(KORVEN_FAULT_INJECTION)
    intptr_t testResult = 0;
    if (opcode == vst::effVendorSpecific &&
        shield::faultTestCommand(instanceOf(effect), index, value, ptr, testResult)) {
        return testResult;
    }
#endif
    intptr_t result = 0;
    const bool clean = shield::guarded(Component::Dispatcher, [&] {
        shield::injectFault(shield::FaultSite::Dispatcher);
        PluginInstance* inst = instanceOf(effect);
        if (inst != nullptr) result = dispatch(*inst, effect, opcode, index, value, ptr, opt);
    });
    // A caught fault answers 0 whatever result holds.
    return clean ? result : 0;
}

void KORVEN_VST_CALL processReplacing(vst::AEffect* effect, float** inputs, float** outputs,
                                      int32_t sampleFrames) {
    PluginInstance* inst = instanceOf(effect);
    if (inst == nullptr || outputs == nullptr || outputs[0] == nullptr || sampleFrames <= 0) return;
    // The editor watches this count to see the audio stop; only this thread writes it.
    inst->audioBlocks.store(inst->audioBlocks.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    const bool tripped = inst->shieldTripped.load(std::memory_order_relaxed);
    const bool clean = shield::guarded(Component::ProcessReplacing, [&] {
        // A tripped engine does no processing, so an injected engine fault stays quiet then.
        if (!tripped) shield::injectFault(shield::FaultSite::ProcessReplacing);
        dsp::processBlock(inst->engine, inst->params, tripped, inputs, outputs, sampleFrames);
    });
    if (!clean) {
        inst->trip();
        shield::passThroughAudio(inputs, outputs, effect->numInputs, effect->numOutputs, sampleFrames);
    }
}

void KORVEN_VST_CALL setParameter(vst::AEffect* effect, int32_t index, float value) {
    // The outcome is dropped because the host expects no answer; after a fault the value may not
    // have been stored.
    shield::guarded(Component::SetParameter, [&] {
        shield::injectFault(shield::FaultSite::SetParameter);
        PluginInstance* inst = instanceOf(effect);
        // The qualified name selects the parameter store's function, not this entry function. It
        // ignores a bad index and clamps the value.
        if (inst != nullptr) korven::setParameter(*inst, index, value);
    });
}

float KORVEN_VST_CALL getParameter(vst::AEffect* effect, int32_t index) {
    float result = 0.0f;
    const bool clean = shield::guarded(Component::GetParameter, [&] {
        shield::injectFault(shield::FaultSite::GetParameter);
        PluginInstance* inst = instanceOf(effect);
        // param() reads the array unchecked, so the index is tested first; a bad one answers 0.
        if (inst != nullptr && index >= 0 && index < kNumParams) result = inst->param(index);
    });
    return clean ? result : 0.0f;
}

}  // namespace korven::entry

