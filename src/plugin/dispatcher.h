// The host dispatcher: every opcode that is not audio or a single parameter value.
#pragma once

#include "plugin/plugin_instance.h"

namespace korven {

intptr_t dispatch(PluginInstance& inst, vst::AEffect* effect, int32_t opcode, int32_t index,
                  intptr_t value, void* ptr, float opt);

}  // namespace korven
