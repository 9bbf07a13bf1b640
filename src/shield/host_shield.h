// The host shield: every host entry runs its body under a fault guard. A caught fault is
// logged and the entry returns a harmless result; a fault in the audio entry trips the
// instance into dry pass-through until resetShield.
#pragma once

#include <cstdint>
#include <utility>

namespace korven::shield {

class ShieldedPlugin;

// The guarded entries by the names the fault log gives them: VST 2.4's, the editor
// window's, and LV2's plug-in and UI entries.
enum class Component {
    Dispatcher,
    ProcessReplacing,
    SetParameter,
    GetParameter,
    WndProc,
    Instantiate,
    ConnectPort,
    Activate,
    Run,
    Deactivate,
    Cleanup,
    StateSave,
    StateRestore,
    UiInstantiate,
    UiPortEvent,
    UiIdle,
    UiResize,
    UiCleanup,
};

const char* componentName(Component component);

using GuardedBody = void (*)(void* context);

// Runs body(context) under the platform's fault guard. Returns false when a fault
// escaped the body (it has been logged by then).
bool runGuarded(Component component, GuardedBody body, void* context);

// Convenience form for a callable.
template <class Body>
bool guarded(Component component, Body&& body) {
    using BodyType = std::remove_reference_t<Body>;
    return runGuarded(
        component, [](void* context) { (*static_cast<BodyType*>(context))(); },
        const_cast<void*>(static_cast<const void*>(&body)));
}

// The dry copy used for the block in which the engine faulted.
void passThroughAudio(float** inputs, float** outputs, int32_t numInputs, int32_t numOutputs,
                      int32_t sampleFrames);

// "RESET ENGINE": clears the trip and repaints the editor.
void resetShield(ShieldedPlugin& plugin);

}  // namespace korven::shield
