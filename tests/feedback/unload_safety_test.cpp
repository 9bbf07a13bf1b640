// Host level: a report's submission keeps the plug-in's code alive. The probe build of
// the plug-in starts a post against a relay that holds its answer back; the instance is
// closed and the library unloaded at once; the post still arrives whole, the worker ends,
// and (Windows) the DLL goes away only after the worker has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "support/loaded_plugin.h"
#include "loopback_listener.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace korven::feedbacktest {
namespace {

using namespace std::chrono_literals;
using ProbeSubmit = int (*)(const char* relayUrl, const char* reportId);

int threadCount() {
#if defined(_WIN32)
    return 0;  // not needed: the DLL's own presence tells
#else
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
#endif
}

#if defined(_WIN32)
bool probeLoaded() { return GetModuleHandleA(KORVEN_PROBE_NAME) != nullptr; }
#endif
// Linux: the .so stays mapped for the rest of the process (-z nodelete), so only the
// worker thread itself can be watched.

// Waits for the worker to be gone: the DLL unloaded (Windows), the thread count back.
bool workerEnded([[maybe_unused]] int threadsBefore) {
    for (int i = 0; i < 1500; ++i) {
#if defined(_WIN32)
        if (!probeLoaded()) return true;
#else
        if (threadCount() <= threadsBefore) return true;
#endif
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

void closeAndUnloadWhilePosting(bool answerLate) {
    LoopbackListener relay;
    ASSERT_TRUE(relay.listening());
    // A first thread makes a sanitizer's run time start its own helper threads now, so
    // they are part of the count the worker's end is measured against.
    std::thread([] {}).join();
    const int threadsBefore = threadCount();
#if defined(_WIN32)
    ASSERT_FALSE(probeLoaded());
#endif

    auto library = std::make_unique<testhost::LoadedPlugin>(KORVEN_PROBE_PATH);
    ASSERT_TRUE(library->loaded());
    auto submit = reinterpret_cast<ProbeSubmit>(reinterpret_cast<void*>(library->symbol("korvenFeedbackProbeSubmit")));
    ASSERT_NE(submit, nullptr);
    vst::AEffect* effect = library->create();
    ASSERT_NE(effect, nullptr);

    ASSERT_EQ(submit((relay.baseUrl() + "/somewhere?x=1").c_str(), "unload_probe"), 1);
    testhost::dispatch(effect, vst::effClose);
    library.reset();  // the host lets the library go while the post is under way
#if defined(_WIN32)
    EXPECT_TRUE(probeLoaded()) << "the worker's own reference keeps the DLL";
#endif

    RawRequest request;
    ASSERT_TRUE(relay.acceptRequest(request, 20000)) << "the worker never posted";
    EXPECT_EQ(request.requestLine, "POST /v1/feedback HTTP/1.1");
    EXPECT_NE(request.body.find("\"id\":\"unload_probe\""), std::string::npos);
    if (answerLate) {
        std::this_thread::sleep_for(300ms);
        relay.answer();
    }  // else never: the worker's receive time-out ends the post
    EXPECT_TRUE(workerEnded(threadsBefore)) << "the worker is still there";
#if defined(_WIN32)
    EXPECT_FALSE(probeLoaded()) << "the DLL stayed after its worker ended";
#endif

    // The process is well: the library loads and runs again.
    testhost::LoadedPlugin again(KORVEN_PROBE_PATH);
    ASSERT_TRUE(again.loaded());
    vst::AEffect* second = again.create();
    ASSERT_NE(second, nullptr);
    testhost::dispatch(second, vst::effClose);
}

TEST(FeedbackUnload, RelayAnswersAfterTheLibraryWasReleased) { closeAndUnloadWhilePosting(true); }

TEST(FeedbackUnload, RelayNeverAnswers) { closeAndUnloadWhilePosting(false); }

}  // namespace
}  // namespace korven::feedbacktest
