// The VST 2.4 build of the same plug-in, loaded through its entry point, as the reference
// an LV2 render must match: one effect at a rate, set by program or chunk, rendered in the
// same host-sized blocks.
#pragma once

#include <string>
#include <vector>

#include "lv2/lv2_host.h"
#include "format/vst2/vst_abi.h"

namespace korven::lv2test {

class VstReference {
public:
    explicit VstReference(double rate);
    ~VstReference();
    VstReference(const VstReference&) = delete;
    VstReference& operator=(const VstReference&) = delete;

    void setProgram(int program);
    std::string chunk();  // the state text
    float parameter(int index);
    Channels render(const Channels& in, const std::vector<int>& blockSizes);

private:
    vst::AEffect* effect_ = nullptr;
};

}  // namespace korven::lv2test
