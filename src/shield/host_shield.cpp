/*
 * Supplies what the guarded entries need around a fault: the component name that runGuarded passes
 * on for the log, a dry copy of the audio block, and the way out of the tripped state. The
 * functions keep no state of their own; the trip lives in the ShieldedPlugin instance.
 */
#include "shield/host_shield.h"

#include <cstring>

#include "shield/shielded_plugin.h"

namespace korven::shield {

const char* componentName(Component component) {
    switch (component) {
        case Component::Dispatcher: return "Dispatcher";
        case Component::ProcessReplacing: return "ProcessReplacing";
        case Component::SetParameter: return "SetParameter";
        case Component::GetParameter: return "GetParameter";
        case Component::WndProc: return "WndProc";
        case Component::Instantiate: return "Instantiate";
        case Component::ConnectPort: return "ConnectPort";
        case Component::Activate: return "Activate";
        case Component::Run: return "Run";
        case Component::Deactivate: return "Deactivate";
        case Component::Cleanup: return "Cleanup";
        case Component::StateSave: return "StateSave";
        case Component::StateRestore: return "StateRestore";
        case Component::UiInstantiate: return "UiInstantiate";
        case Component::UiPortEvent: return "UiPortEvent";
        case Component::UiIdle: return "UiIdle";
        case Component::UiResize: return "UiResize";
        case Component::UiCleanup: return "UiCleanup";
    }
    // Reached just for a value outside the enumeration, since every enumerator returns above.
    return "Unknown";
}

void passThroughAudio(float** inputs, float** outputs, int32_t numInputs, int32_t numOutputs,
                      int32_t sampleFrames) {
    if (outputs == nullptr || numOutputs <= 0 || sampleFrames <= 0) return;
    float* outL = outputs[0];
    // With a single output, outR aliases outL, and the comparisons below then skip the second
    // write.
    float* outR = (numOutputs >= 2 && outputs[1] != nullptr) ? outputs[1] : outL;
    const size_t bytes = static_cast<size_t>(sampleFrames) * sizeof(float);
    if (inputs != nullptr && numInputs > 0 && inputs[0] != nullptr) {
        float* inL = inputs[0];
        // A mono input feeds both sides: one input and two outputs give two copies of inputs[0].
        float* inR = (numInputs >= 2 && inputs[1] != nullptr) ? inputs[1] : inL;
        // In-place processing, where input and output are the same buffer, needs no copy; memmove
        // also allows partly overlapping ones.
        if (outL != nullptr && outL != inL) std::memmove(outL, inL, bytes);
        if (outR != nullptr && inR != nullptr && outR != inR && outR != outL) std::memmove(outR, inR, bytes);
        return;
    }
    // Without a usable first input the block becomes silence instead of keeping whatever the
    // buffers held.
    if (outL != nullptr) std::memset(outL, 0, bytes);
    if (outR != nullptr && outR != outL) std::memset(outR, 0, bytes);
}

void resetShield(ShieldedPlugin& plugin) {
    // Cleared before the repaint is requested, so drawing that asks tripped() sees the new state.
    plugin.clearTrip();
    plugin.repaintEditor();
}

}  // namespace korven::shield
