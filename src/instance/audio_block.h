// One block of audio, whatever the format: counted for the editor, processed under the
// shield, and passed through dry after a fault, which trips the instance.
#pragma once

#include <cstdint>

#include "instance/plugin_instance.h"
#include "shield/host_shield.h"

namespace korven {

constexpr int32_t kAudioChannels = 2;

// inputs and outputs: kAudioChannels channel pointers each; the caller has checked them
// and that frames is positive. hostBypass: the host's own bypass, heard exactly as Bypass
// On (the stored Bypass is left as it is). The audio thread's only.
void runAudioBlock(PluginInstance& inst, shield::Component component, float** inputs, float** outputs,
                   int32_t frames, bool hostBypass = false);

}  // namespace korven
