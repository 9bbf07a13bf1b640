#include "instance/audio_block.h"

#include "dsp/engine.h"
#include "shield/fault_injection.h"

namespace korven {

void runAudioBlock(PluginInstance& inst, shield::Component component, float** inputs, float** outputs,
                   int32_t frames, bool hostBypass) {
    // The editor watches this count to see the audio stop; only this thread writes it.
    inst.audioBlocks.store(inst.audioBlocks.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    const bool tripped = inst.shieldTripped.load(std::memory_order_relaxed);
    const bool clean = shield::guarded(component, [&] {
        // A tripped engine does no processing, so an injected engine fault stays quiet then.
        if (!tripped) shield::injectFault(shield::FaultSite::ProcessReplacing);
        // The engine's dry copy for a tripped block is the one Bypass On makes.
        dsp::processBlock(inst.engine, inst.params, tripped || hostBypass, inputs, outputs, frames);
    });
    if (!clean) {
        inst.trip();
        shield::passThroughAudio(inputs, outputs, kAudioChannels, kAudioChannels, frames);
    }
}

}  // namespace korven
