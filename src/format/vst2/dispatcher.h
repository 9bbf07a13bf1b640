// The host dispatcher: every opcode that is not audio or a single parameter value.
#pragma once

#include "format/vst2/vst2_effect.h"

namespace korven::vst2 {

intptr_t dispatch(Vst2Effect& fx, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

}  // namespace korven::vst2
