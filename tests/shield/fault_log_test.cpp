// The fault log as the loaded build writes it: one writer at a time, a writer that
// faults gives the log back, and the file only ever grows.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "shield_support.h"

namespace korven::shieldtest {
namespace {

class ShieldLog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(faultPlugin().loaded());
        effect = faultPlugin().create();
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override {
        disarmAll();
        testhost::dispatch(effect, vst::effClose);
    }
    TempUserFolder folder;
    vst::AEffect* effect = nullptr;
};

TEST_F(ShieldLog, TwoThreadsFaultingAtOnceWriteOneEntry) {
    // The first writer holds the log until told to go on; the second fault meets it taken.
    arm(FaultSite::LogWriter, FaultKind::HoldWriter);
    arm(FaultSite::GetParameter, FaultKind::AccessViolation);
    std::atomic<float> firstResult{-1.0f};
    std::thread first([&] { firstResult = effect->getParameter(effect, 0); });
    while (command(effect, shield::kFaultTestWriterHolding) == 0) std::this_thread::yield();

    arm(FaultSite::SetParameter, FaultKind::IntDivideByZero);
    effect->setParameter(effect, 0, 0.75f);  // returns although the log is taken
    EXPECT_EQ(command(effect, shield::kFaultTestLogBusy), 1);

    command(effect, shield::kFaultTestReleaseWriter);
    first.join();
    EXPECT_EQ(firstResult.load(), 0.0f);
    EXPECT_EQ(effect->getParameter(effect, 0), 0.5f);
    const std::vector<LogEntry> log = readLog(folder.logPath());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].component, "GetParameter");
    EXPECT_EQ(command(effect, shield::kFaultTestLogBusy), 0);
}

TEST_F(ShieldLog, AWriterThatFaultsReleasesTheLog) {
    arm(FaultSite::LogWriter, FaultKind::AccessViolation);
    arm(FaultSite::GetParameter, FaultKind::AccessViolation, 2);
    EXPECT_EQ(effect->getParameter(effect, 0), 0.0f);  // the fault is still handled
    EXPECT_EQ(command(effect, shield::kFaultTestLogBusy), 0);
    EXPECT_TRUE(readLog(folder.logPath()).empty());

    EXPECT_EQ(effect->getParameter(effect, 0), 0.0f);
    const std::vector<LogEntry> log = readLog(folder.logPath());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].component, "GetParameter");
}

TEST_F(ShieldLog, KeepsGrowingAcrossRuns) {
    ASSERT_EQ(runHelper(folder.path(), {"fault"}), 0);
    const std::string afterFirst = readBytes(folder.logPath());
    ASSERT_EQ(readLog(folder.logPath()).size(), 1u);
    ASSERT_EQ(runHelper(folder.path(), {"fault"}), 0);
    arm(FaultSite::Dispatcher, FaultKind::AccessViolation);
    testhost::dispatch(effect, vst::effGetVendorVersion);

    const std::string now = readBytes(folder.logPath());
    EXPECT_EQ(now.compare(0, afterFirst.size(), afterFirst), 0);
    const std::vector<LogEntry> log = readLog(folder.logPath());
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].component, "GetParameter");
    EXPECT_EQ(log[1].component, "GetParameter");
    EXPECT_EQ(log[2].component, "Dispatcher");
    EXPECT_EQ(log[2].threadId, testThreadId());
}

}  // namespace
}  // namespace korven::shieldtest
