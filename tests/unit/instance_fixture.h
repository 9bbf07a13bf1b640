// A fresh plug-in instance with the host callback that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "format/vst2/vst2_effect.h"
#include "instance/plugin_instance.h"
#include "support/host_calls.h"

namespace korven::testing {

using testhost::automations;
using testhost::hostCalls;

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        hostCalls().clear();
        fx = std::make_unique<vst2::Vst2Effect>(testhost::recordingHostCallback);
        inst = &fx->instance;
    }
    void TearDown() override {
        fx.reset();
        inst = nullptr;
    }
    float param(int index) const { return inst->param(index); }

    std::unique_ptr<vst2::Vst2Effect> fx;
    PluginInstance* inst = nullptr;
};

}  // namespace korven::testing
