// A fresh plug-in instance with the host callback that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugin/plugin_instance.h"
#include "support/host_calls.h"

namespace korven::testing {

using testhost::automations;
using testhost::hostCalls;

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        hostCalls().clear();
        inst = std::make_unique<PluginInstance>(testhost::recordingHostCallback);
    }
    void TearDown() override {
        if (inst) inst.reset();
    }
    float param(int index) const { return inst->param(index); }

    std::unique_ptr<PluginInstance> inst;
};

}  // namespace korven::testing
