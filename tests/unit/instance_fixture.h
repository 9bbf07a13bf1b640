// A fresh plug-in instance with a host callback that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugin/plugin_instance.h"

namespace korven::testing {

struct AutomateCall {
    int32_t index;
    float value;
};

inline std::vector<AutomateCall>& automateCalls() {
    static std::vector<AutomateCall> calls;
    return calls;
}

inline intptr_t KORVEN_VST_CALL recordAutomation(vst::AEffect*, int32_t opcode, int32_t index, intptr_t,
                                                 void*, float opt) {
    if (opcode == vst::audioMasterAutomate) automateCalls().push_back({index, opt});
    return 0;
}

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        automateCalls().clear();
        inst = std::make_unique<PluginInstance>(recordAutomation);
    }
    void TearDown() override {
        if (inst) inst.reset();
    }
    float param(int index) const { return inst->param(index); }

    std::unique_ptr<PluginInstance> inst;
};

}  // namespace korven::testing
