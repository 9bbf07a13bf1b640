// The one recorder of calls a plug-in makes to its host, for instances made in-process
// and for those made by a loaded binary alike.
#pragma once

#include <cstdint>
#include <vector>

#include "format/vst2/vst_abi.h"

namespace korven::testhost {

struct HostCall {
    int32_t opcode;
    int32_t index;
    intptr_t value;
    float opt;
};

// Every call so far; one global record (the callback has no context).
std::vector<HostCall>& hostCalls();
intptr_t KORVEN_VST_CALL recordingHostCallback(vst::AEffect* effect, int32_t opcode, int32_t index,
                                               intptr_t value, void* ptr, float opt);

// The audioMasterAutomate calls among them, in order (index, value in opt).
std::vector<HostCall> automations();
// Just their parameter indices, in order.
std::vector<int> automatedIndices();

}  // namespace korven::testhost
