// The state texts effGetChunk hands out, one per host thread, in the loaded build: a
// thread's text stays readable until that thread asks again, and goes when the thread
// ends, so a host that saves from a new thread each time (Windows seldom gives a thread
// id twice) does not pile them up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "shield_support.h"

namespace korven::shieldtest {
namespace {

intptr_t textsKept(vst::AEffect* e) { return command(e, shield::kFaultTestChunkTexts); }

bool askForChunk(vst::AEffect* e) {
    void* data = nullptr;
    const intptr_t size = testhost::dispatch(e, vst::effGetChunk, 0, 0, &data);
    return size > 13 && data != nullptr && std::memcmp(data, "KORVENTSI_V1:", 13) == 0;
}

using ChunkTexts = FaultRecordTest;

TEST_F(ChunkTexts, OneTextPerLiveThreadAndNoneAfterTheyEnd) {
    constexpr int kThreads = 10000;
    constexpr int kAtOnce = 16;
    std::atomic<int> bad{0};
    for (int round = 0; round < kThreads / kAtOnce; ++round) {
        std::atomic<int> asked{0};
        std::atomic<bool> go{false};
        const bool hold = round == 0;  // the first round waits until its texts are counted
        std::vector<std::thread> threads;
        for (int t = 0; t < kAtOnce; ++t) {
            threads.emplace_back([&] {
                if (!askForChunk(effect)) ++bad;
                ++asked;
                while (hold && !go.load()) std::this_thread::yield();
            });
        }
        if (hold) {
            while (asked.load() < kAtOnce) std::this_thread::yield();
            EXPECT_EQ(textsKept(effect), kAtOnce);
            go.store(true);
        }
        for (std::thread& thread : threads) thread.join();
        if (HasFailure()) break;
    }
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(textsKept(effect), 0);

    ASSERT_TRUE(askForChunk(effect));  // this thread's own text stays until it asks again
    ASSERT_TRUE(askForChunk(effect));
    EXPECT_EQ(textsKept(effect), 1);
}

// A thread that asked two instances and outlives one of them: its end drops its text
// from the one still open and touches nothing of the one closed.
TEST_F(ChunkTexts, AThreadOutlivingAnInstanceItAskedEndsCleanly) {
    vst::AEffect* closing = faultPlugin().create();
    ASSERT_NE(closing, nullptr);
    std::atomic<int> step{0};
    std::atomic<bool> ok{true};
    std::thread host([&] {
        ok = askForChunk(effect) && askForChunk(closing);
        step = 1;
        while (step.load() != 2) std::this_thread::yield();
    });
    while (step.load() != 1) std::this_thread::yield();
    EXPECT_EQ(textsKept(closing), 1);
    testhost::dispatch(closing, vst::effClose);
    step = 2;
    host.join();
    EXPECT_TRUE(ok.load());
    EXPECT_EQ(textsKept(effect), 0);
}

}  // namespace
}  // namespace korven::shieldtest
