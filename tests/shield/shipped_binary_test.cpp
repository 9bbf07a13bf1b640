// The shipped binary carries no fault-injection hook; the test build does (so this check
// can fail).
#include <gtest/gtest.h>

#include "shield_support.h"

namespace korven::shieldtest {
namespace {

// Searches the raw bytes of both files. The size checks come first because a missing file reads as
// empty, and an empty shipped binary would pass the search for an absent marker.
TEST(ShippedBinary, HasNoFaultInjectionHook) {
    const std::string marker = "KORVEN-FAULT-INJECTION-HOOK";
    const std::string testBuild = readBytes(besideTestProgram(KORVEN_FAULT_PLUGIN_PATH));
    const std::string shipped = readBytes(besideTestProgram(KORVEN_PLUGIN_PATH));
    ASSERT_GT(testBuild.size(), 10000u) << KORVEN_FAULT_PLUGIN_PATH;
    ASSERT_GT(shipped.size(), 10000u) << KORVEN_PLUGIN_PATH;
    EXPECT_NE(testBuild.find(marker), std::string::npos);
    EXPECT_EQ(shipped.find(marker), std::string::npos);
}

// Sends the same command to both builds. The test build answers with a pointer to its marker text,
// carried in the integer result; the shipped one must answer 0, so its result is never used as a
// pointer.
TEST(ShippedBinary, AnswersNoFaultTestCommand) {
    testhost::LoadedPlugin shipped(KORVEN_PLUGIN_PATH);
    ASSERT_TRUE(shipped.loaded());
    vst::AEffect* e = shipped.create();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(command(e, shield::kFaultTestMarker), 0);
    vst::AEffect* test = faultPlugin().create();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(command(test, shield::kFaultTestMarker))),
              "KORVEN-FAULT-INJECTION-HOOK");
    testhost::dispatch(test, vst::effClose);
    testhost::dispatch(e, vst::effClose);
}

}  // namespace
}  // namespace korven::shieldtest
