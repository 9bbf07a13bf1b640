// The Linux editor's life as hosts put it through: hundreds of open / idle / close
// cycles and many editors open at once leave no window behind and no X resource held
// (counted by the server itself through the XRes extension).
#include <gtest/gtest.h>

#include "instance/plugin_instance.h"  // before Xlib, whose macros clash with the editor's names
#include "format/vst2/vst2_effect.h"
#include "support/loaded_plugin.h"
#include "x11_test_host.h"

#include <vector>

namespace {

using korven::testhost::dispatch;
using korven::x11test::X11TestHost;

class X11LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(korven::testhost::shippedPlugin().loaded());
        ASSERT_TRUE(host.connected()) << "no X display";
        ASSERT_TRUE(host.serverUse(baseClients, baseResources)) << "no XRes extension";
    }
    void expectBackToBase(const char* when) {
        XSync(host.display(), False);
        EXPECT_EQ(host.childCount(), 0) << when;
        int clients = 0;
        long resources = 0;
        ASSERT_TRUE(host.serverUse(clients, resources));
        EXPECT_EQ(clients, baseClients) << when << ": a connection was left open";
        EXPECT_EQ(resources, baseResources) << when;
    }

    korven::x11test::PrivateUserFolder folder;
    X11TestHost host;
    int baseClients = 0;
    long baseResources = 0;
};

TEST_F(X11LifecycleTest, TwoHundredOpenIdleCloseCycles) {
    vst::AEffect* effect = korven::testhost::shippedPlugin().create();
    ASSERT_NE(effect, nullptr);
    for (int cycle = 0; cycle < 200; ++cycle) {
        ASSERT_EQ(dispatch(effect, vst::effEditOpen, 0, 0, host.parentHandle()), 1) << cycle;
        // Every tenth cycle lives long enough to tick and paint a frame or two.
        host.idle(effect, cycle % 10 == 0 ? 30 : 0);
        ASSERT_EQ(host.childCount(), 1) << cycle;
        dispatch(effect, vst::effEditClose);
        XSync(host.display(), False);
        ASSERT_EQ(host.childCount(), 0) << cycle;
    }
    expectBackToBase("after 200 cycles");
    dispatch(effect, vst::effClose);
}

TEST_F(X11LifecycleTest, SixteenEditorsOpenAtOnce) {
    std::vector<vst::AEffect*> effects;
    for (int i = 0; i < 16; ++i) {
        effects.push_back(korven::testhost::shippedPlugin().create());
        ASSERT_NE(effects.back(), nullptr);
        ASSERT_EQ(dispatch(effects.back(), vst::effEditOpen, 0, 0, host.parentHandle()), 1) << i;
    }
    host.idle(effects, 200);
    EXPECT_EQ(host.childCount(), 16);
    for (vst::AEffect* e : effects) {
        const auto& ed = korven::vst2::effectOf(e)->instance.editor;
        EXPECT_NE(ed.frameBuffer, nullptr) << "every editor painted";
    }
    // Half close their editors, half are closed with the editor open.
    for (size_t i = 0; i < effects.size(); ++i) {
        if (i % 2 == 0) dispatch(effects[i], vst::effEditClose);
        dispatch(effects[i], vst::effClose);
    }
    expectBackToBase("after 16 editors");
}

}  // namespace
