// The four entry functions of the effect record. Every body runs under the host
// shield; nothing thrown or faulted crosses back to the host. The injectFault hooks exist
// only in the fault-injection test build.
#include "format/vst2/entry_functions.h"

#include "format/vst2/dispatcher.h"
#include "format/vst2/vst2_effect.h"
#include "instance/audio_block.h"
#include "model/parameters.h"
#include "shield/fault_injection.h"
#include "shield/host_shield.h"

namespace korven::vst2::entry {

using shield::Component;

namespace {

#if defined(KORVEN_FAULT_INJECTION)
// The test build's commands arrive as effVendorSpecific; the shield answers all but the
// one about this format's own state texts.
bool faultTestCommand(vst::AEffect* effect, int32_t index, intptr_t value, void* ptr, intptr_t& result) {
    Vst2Effect* fx = effectOf(effect);
    if (index == shield::kFaultTestIndex && value == shield::kFaultTestChunkTexts) {
        result = fx ? static_cast<intptr_t>(fx->chunkTexts.count()) : 0;
        return true;
    }
    return shield::faultTestCommand(fx ? &fx->instance : nullptr, index, value, ptr, result);
}
#endif

}  // namespace

intptr_t KORVEN_VST_CALL dispatcher(vst::AEffect* effect, int32_t opcode, int32_t index,
                                    intptr_t value, void* ptr, float opt) {
#if defined(KORVEN_FAULT_INJECTION)
    intptr_t testResult = 0;
    if (opcode == vst::effVendorSpecific && faultTestCommand(effect, index, value, ptr, testResult)) {
        return testResult;
    }
#endif
    intptr_t result = 0;
    const bool clean = shield::guarded(Component::Dispatcher, [&] {
        shield::injectFault(shield::FaultSite::Dispatcher);
        Vst2Effect* fx = effectOf(effect);
        if (fx != nullptr) result = dispatch(*fx, opcode, index, value, ptr, opt);
    });
    return clean ? result : 0;
}

void KORVEN_VST_CALL processReplacing(vst::AEffect* effect, float** inputs, float** outputs,
                                      int32_t sampleFrames) {
    Vst2Effect* fx = effectOf(effect);
    if (fx == nullptr || outputs == nullptr || outputs[0] == nullptr || sampleFrames <= 0) return;
    runAudioBlock(fx->instance, Component::ProcessReplacing, inputs, outputs, sampleFrames);
}

void KORVEN_VST_CALL setParameter(vst::AEffect* effect, int32_t index, float value) {
    shield::guarded(Component::SetParameter, [&] {
        shield::injectFault(shield::FaultSite::SetParameter);
        Vst2Effect* fx = effectOf(effect);
        if (fx != nullptr) korven::setParameter(fx->instance, index, value);
    });
}

float KORVEN_VST_CALL getParameter(vst::AEffect* effect, int32_t index) {
    float result = 0.0f;
    const bool clean = shield::guarded(Component::GetParameter, [&] {
        shield::injectFault(shield::FaultSite::GetParameter);
        Vst2Effect* fx = effectOf(effect);
        if (fx != nullptr && index >= 0 && index < kNumParams) result = fx->instance.param(index);
    });
    return clean ? result : 0.0f;
}

}  // namespace korven::vst2::entry
