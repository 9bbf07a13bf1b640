// A test with the shipped .so's editor open in the test host's parent window, on a
// per-user folder of its own; the instance is closed afterwards. Include it where the
// program names its binary (KORVEN_PLUGIN_PATH).
#pragma once

#include <gtest/gtest.h>

#include "support/loaded_plugin.h"
#include "x11_test_host.h"

namespace korven::x11test {

class X11EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testhost::shippedPlugin().loaded());
        ASSERT_TRUE(host.connected()) << "no X display";
        effect = testhost::shippedPlugin().create();
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(testhost::dispatch(effect, vst::effEditOpen, 0, 0, host.parentHandle()), 1);
        idle();
        editor = host.editor();
        ASSERT_NE(editor, 0u);
    }
    void TearDown() override {
        if (effect) testhost::dispatch(effect, vst::effClose);
    }

    void idle(int ms = 40) { host.idle(effect, ms); }

    PrivateUserFolder folder;  // before the instance: it looks for its vault when made
    X11TestHost host;
    vst::AEffect* effect = nullptr;
    Window editor = 0;
};

}  // namespace korven::x11test
