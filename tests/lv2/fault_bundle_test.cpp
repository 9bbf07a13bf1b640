// The fault-injection bundle (same URI, its own folder): a fault armed in the engine's
// block is caught under Run, the block passes through dry, the instance trips and stays
// dry, and the fault log names Run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "format/lv2/lv2_fault_test.h"
#include "lv2/bundles.h"
#include "shield/fault_injection.h"
#include "support/temp_files.h"

namespace korven::lv2test {
namespace {

TEST(FaultBundle, FaultInRunPassesThroughDryAndTrips) {
    testhost::TempFolder home("korven_lv2_fault");
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    ASSERT_NE(faultBundle().plugin(), nullptr);
    Lv2Instance lv2(faultBundle(), 44100.0);
    ASSERT_TRUE(lv2.valid());
    const auto* entry = static_cast<const lv2::FaultTestEntry*>(
        lilv_instance_get_extension_data(lv2.lilv(), lv2::kFaultTestUri));
    ASSERT_NE(entry, nullptr);
    void* handle = lilv_instance_get_handle(lv2.lilv());
    auto command = [&](intptr_t which, void* ptr = nullptr) {
        return entry->command(handle, shield::kFaultTestIndex, which, ptr);
    };

    lv2.port(kTrans) = 80.0f;
    const Channels in = testSignal(44100.0, 0.2);
    EXPECT_GT(maxDifference(lv2.render(in, {512}), in), 1e-3);  // shaping before the fault
    EXPECT_EQ(command(shield::kFaultTestShieldTripped), 0);

    int32_t arm[3] = {static_cast<int32_t>(shield::FaultSite::ProcessReplacing),
                      static_cast<int32_t>(shield::FaultKind::AccessViolation), 1};
    ASSERT_EQ(command(shield::kFaultTestArm, arm), 1);
    EXPECT_EQ(maxDifference(lv2.render(in, {512}), in), 0.0);  // the faulted block, then tripped blocks: dry
    EXPECT_EQ(command(shield::kFaultTestShieldTripped), 1);

    const std::string log = testhost::readBytes(home.join({"KorvenAudio", "CrashReports", "host_shield_log.txt"}));
    EXPECT_NE(log.find("Run"), std::string::npos) << log;
    EXPECT_EQ(log.find("ProcessReplacing"), std::string::npos) << log;
    unsetenv("XDG_CONFIG_HOME");
}

TEST(FaultBundle, ShippedBundleOffersNoTestEntry) {
    Lv2Instance lv2(builtBundle(), 44100.0);
    ASSERT_TRUE(lv2.valid());
    EXPECT_EQ(lilv_instance_get_extension_data(lv2.lilv(), lv2::kFaultTestUri), nullptr);
}

}  // namespace
}  // namespace korven::lv2test
