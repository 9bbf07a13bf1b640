// The fault log as the loaded build writes it: one writer at a time, a writer that
// faults gives the log back, and the file grows until its bound, then moves aside whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "shield/fault_log.h"
#include "shield_support.h"

namespace korven::shieldtest {
namespace {

class ShieldLog : public FaultRecordTest {
protected:
    void TearDown() override {
        disarmAll();
        FaultRecordTest::TearDown();
    }
    TempUserFolder folder;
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

// A fault storm cannot fill the disk: a log that the next entry would take past the bound
// becomes the one older file (replacing an earlier one), and the entry starts a new log,
// so the tail a report reads is always the newest.
TEST_F(ShieldLog, AFullLogMovesAsideToOneOlderFile) {
    arm(FaultSite::GetParameter, FaultKind::AccessViolation);
    effect->getParameter(effect, 0);
    const std::string entry = readBytes(folder.logPath());
    ASSERT_EQ(readLog(folder.logPath()).size(), 1u);
    const uint64_t fits = shield::kShieldLogLimitBytes / entry.size();
    std::string full;
    for (uint64_t i = 0; i + 1 < fits; ++i) full += entry;  // one more entry still fits
    writeBytes(folder.logPath(), full);
    writeBytes(folder.olderLogPath(), "an older log from long ago\n");

    arm(FaultSite::GetParameter, FaultKind::AccessViolation);
    effect->getParameter(effect, 0);
    const std::string grown = readBytes(folder.logPath());
    ASSERT_EQ(grown.size(), full.size() + entry.size());
    EXPECT_LE(grown.size(), shield::kShieldLogLimitBytes);

    arm(FaultSite::SetParameter, FaultKind::IntDivideByZero);
    effect->setParameter(effect, 0, 0.25f);
    const std::string older = readBytes(folder.olderLogPath());
    EXPECT_TRUE(older == grown) << "older file: " << older.size() << " bytes, full log was " << grown.size();
    const std::vector<LogEntry> log = readLog(folder.logPath());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].component, "SetParameter");
    // Nothing else piles up: the log, the one older file and the writers' lock file.
    std::vector<std::string> files = filesIn(folder.path() + "/KorvenAudio/CrashReports");
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{"host_shield_log.lock", "host_shield_log.old.txt", "host_shield_log.txt"}));
}

// Several host processes faulting at once while the log reaches its bound: the log is
// moved aside once, by one of them, and every entry lands whole in the new log or the
// older file. The numbers keep all of it within those two files: the log starts half
// the new entries below the bound, and the other half fits a new log with room to spare.
TEST_F(ShieldLog, ProcessesFaultingAtTheBoundTogetherLoseNoEntry) {
    constexpr int kProcesses = 8;
    constexpr int kFaultsEach = 2000;
    arm(FaultSite::GetParameter, FaultKind::AccessViolation);
    effect->getParameter(effect, 0);
    const std::string entry = readBytes(folder.logPath());
    ASSERT_EQ(readLog(folder.logPath()).size(), 1u);
    const uint64_t fits = shield::kShieldLogLimitBytes / entry.size();
    const uint64_t half = kProcesses * kFaultsEach / 2;
    ASSERT_LT(half + 100, fits) << "the second half would fill a new log";
    const uint64_t before = fits - half;
    std::string start;
    for (uint64_t i = 0; i < before; ++i) start += entry;
    writeBytes(folder.logPath(), start);

    std::vector<std::thread> hosts;
    std::atomic<int> failed{0};
    for (int p = 0; p < kProcesses; ++p) {
        hosts.emplace_back([&] {
            if (runHelper(folder.path(), {"faults", std::to_string(kFaultsEach)}) != 0) ++failed;
        });
    }
    for (std::thread& host : hosts) host.join();
    ASSERT_EQ(failed.load(), 0);

    const std::string older = readBytes(folder.olderLogPath());
    EXPECT_EQ(older.compare(0, start.size(), start), 0) << "the log from before is no longer the older file";
    EXPECT_LE(older.size(), shield::kShieldLogLimitBytes);
    EXPECT_LE(readBytes(folder.logPath()).size(), shield::kShieldLogLimitBytes);
    std::map<uint64_t, int> perThread;
    for (const std::string& path : {folder.olderLogPath(), folder.logPath()}) {
        for (const LogEntry& e : readLog(path)) ++perThread[e.threadId];
    }
    EXPECT_EQ(perThread[testThreadId()], static_cast<int>(before));
    perThread.erase(testThreadId());
    EXPECT_EQ(perThread.size(), static_cast<size_t>(kProcesses));
    for (const auto& [thread, count] : perThread) EXPECT_EQ(count, kFaultsEach) << "thread " << thread;
}

}  // namespace
}  // namespace korven::shieldtest
