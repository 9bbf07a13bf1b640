// The four functions the host calls through the effect record.
#pragma once

#include "format/vst2/vst_abi.h"

namespace korven::vst2::entry {

intptr_t KORVEN_VST_CALL dispatcher(vst::AEffect* effect, int32_t opcode, int32_t index,
                                    intptr_t value, void* ptr, float opt);
void KORVEN_VST_CALL processReplacing(vst::AEffect* effect, float** inputs, float** outputs,
                                      int32_t sampleFrames);
void KORVEN_VST_CALL setParameter(vst::AEffect* effect, int32_t index, float value);
float KORVEN_VST_CALL getParameter(vst::AEffect* effect, int32_t index);

}  // namespace korven::vst2::entry
