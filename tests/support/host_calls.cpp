/*
 * Appends each call reaching the callback to one vector shared by the whole process, and answers
 * automation queries with filtered copies of it. Records stay until a caller clears the vector
 * through the returned reference.
 */
#include "support/host_calls.h"

namespace korven::testhost {

std::vector<HostCall>& hostCalls() {
    static std::vector<HostCall> calls;
    return calls;
}

intptr_t KORVEN_VST_CALL recordingHostCallback(vst::AEffect*, int32_t opcode, int32_t index, intptr_t value,
                                               void*, float opt) {
    // The effect pointer is dropped, so calls from several instances land in one sequence.
    hostCalls().push_back({opcode, index, value, opt});
    return 0;
}

std::vector<HostCall> automations() {
    std::vector<HostCall> out;
    for (const HostCall& call : hostCalls())
        if (call.opcode == vst::audioMasterAutomate) out.push_back(call);
    return out;
}

std::vector<int> automatedIndices() {
    std::vector<int> indices;
    for (const HostCall& call : automations()) indices.push_back(call.index);
    return indices;
}

}  // namespace korven::testhost
