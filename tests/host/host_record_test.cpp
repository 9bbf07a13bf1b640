// The record and the entry functions as a host sees them through the exported entry point.
#include <gtest/gtest.h>

#include <cstring>

#include "support/loaded_plugin.h"

namespace korven::testhost {
namespace {

TEST(HostRecord, BothEntryNamesCreateTheSameKindOfRecord) {
    ASSERT_TRUE(shippedPlugin().loaded()) << KORVEN_PLUGIN_PATH;
    // The whole check runs once per entry name, and the record made by the first name is closed
    // before the second name is looked up. Both must therefore meet identical expectations.
    for (const char* name : {"VSTPluginMain", "main"}) {
        EntryPoint entry = shippedPlugin().symbol(name);
        ASSERT_NE(entry, nullptr) << name;
        vst::AEffect* e = entry(recordingHostCallback);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->magic, vst::kEffectMagic);
        EXPECT_EQ(e->numPrograms, 30);
        EXPECT_EQ(e->numParams, 17);
        EXPECT_EQ(e->numInputs, 2);
        EXPECT_EQ(e->numOutputs, 2);
        EXPECT_EQ(e->flags, 0x31);
        EXPECT_EQ(e->uniqueID, 0x4B525654);
        EXPECT_EQ(e->version, 3000);
        EXPECT_EQ(e->initialDelay, 0);
        EXPECT_EQ(e->ioRatio, 0.0f);
        EXPECT_EQ(e->user, nullptr);
        EXPECT_NE(e->object, nullptr);
        // The two single-precision slots must hold the same function, while the double-precision
        // slot stays null, so a host that calls either float slot reaches the same code.
        EXPECT_EQ(e->process, e->processReplacing);
        EXPECT_EQ(e->processDoubleReplacing, nullptr);
        EXPECT_EQ(dispatch(e, vst::effClose), 1);
    }
}

}  // namespace
}  // namespace korven::testhost
