// What a demanding host does to the shipped binary: several threads in the dispatcher at
// once, a name buffer that ends at an unreadable page, suspend and resume between renders,
// and the questions a VST 2.4 host asks before it lists programs and automation.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/loaded_plugin.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace korven::testhost {
namespace {

class HostRobustness : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shippedPlugin().loaded()) << KORVEN_PLUGIN_PATH;
        hostCalls().clear();
        e = shippedPlugin().create();
        ASSERT_NE(e, nullptr);
    }
    void TearDown() override {
        if (e && e->object) dispatch(e, vst::effClose);
    }
    vst::AEffect* e = nullptr;
};

// Two pages, the second one unreadable: bytes placed at the end of the first are the last
// the process may read there.
class GuardedBuffer {
public:
    GuardedBuffer() {
#if defined(_WIN32)
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<char*>(VirtualAlloc(nullptr, 2 * page_, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old);
#else
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* map = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = map == MAP_FAILED ? nullptr : static_cast<char*>(map);
        if (base_) mprotect(base_ + page_, page_, PROT_NONE);
#endif
    }
    ~GuardedBuffer() {
#if defined(_WIN32)
        if (base_) VirtualFree(base_, 0, MEM_RELEASE);
#else
        if (base_) munmap(base_, 2 * page_);
#endif
    }
    bool ok() const { return base_ != nullptr; }
    // Copies bytes so that they end exactly at the unreadable page.
    char* placeAtEnd(const char* bytes, size_t size) {
        char* at = base_ + page_ - size;
        std::memcpy(at, bytes, size);
        return at;
    }

private:
    char* base_ = nullptr;
    size_t page_ = 0;
};

TEST_F(HostRobustness, ProgramNameWithoutNulIsReadOnlyToTheEndOfItsBuffer) {
    GuardedBuffer guarded;
    ASSERT_TRUE(guarded.ok());
    const char name[24] = {'N', 'o', 'T', 'e', 'r', 'm', 'i', 'n', 'a', 't', 'e', 'd', 'N', 'a', 'm', 'e',
                           'O', 'f', '2', '4', 'B', 'y', 't', 'e'};
    char* at = guarded.placeAtEnd(name, sizeof name);
    EXPECT_EQ(dispatch(e, vst::effSetProgramName, 0, 0, at), 1);
    char shown[64] = {};
    dispatch(e, vst::effGetProgramName, 0, 0, shown);
    EXPECT_EQ(std::string(shown), std::string(name, 23));  // the host's own buffer holds 23 and a NUL
}

// Two save threads and a UI thread at once, the way hosts save projects and draw. Each
// chunk a thread gets must stay whole and unchanged until that thread asks again.
TEST_F(HostRobustness, ConcurrentChunksAndProgramNamesStayWhole) {
    constexpr int kRounds = 3000;
    std::atomic<int> broken{0};
    auto saver = [&] {
        for (int round = 0; round < kRounds; ++round) {
            void* data = nullptr;
            const intptr_t size = dispatch(e, vst::effGetChunk, 0, 0, &data);
            if (data == nullptr || size < 100) {
                ++broken;
                continue;
            }
            const std::string copy(static_cast<const char*>(data), static_cast<size_t>(size));
            std::this_thread::yield();
            const bool whole = copy.rfind("KORVENTSI_V1:", 0) == 0 && copy.back() == ',' &&
                               std::memcmp(data, copy.data(), copy.size()) == 0 &&
                               static_cast<const char*>(data)[size] == '\0';
            if (!whole) ++broken;
        }
    };
    const std::string names[] = {"A", std::string(40, 'L'), "Medium name", std::string(23, 'M')};
    auto namer = [&] {
        for (int round = 0; round < kRounds; ++round) {
            dispatch(e, vst::effSetProgram, 0, round % 2 ? 5 : 15);  // chunk lengths differ
            dispatch(e, vst::effSetProgramName, 0, 0, const_cast<char*>(names[round % 4].c_str()));
        }
    };
    auto painter = [&] {
        for (int round = 0; round < 2 * kRounds; ++round) {
            char shown[32];
            dispatch(e, vst::effGetProgramNameIndexed, round % 2 ? 5 : 15, 0, shown);
            const std::string text(shown);
            bool known = text == "Hi-Hat Tick Boost" || text == "Funky Slap Bass Pop";
            for (const std::string& n : names) known = known || text == n.substr(0, 23);
            if (!known) ++broken;
        }
    };
    std::vector<std::thread> threads;
    threads.emplace_back(saver);
    threads.emplace_back(saver);
    threads.emplace_back(namer);
    threads.emplace_back(painter);
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(broken.load(), 0);
}

// Renders a drum pattern in 256-frame blocks; the first block's output and the whole.
std::vector<float> render(vst::AEffect* e) {
    std::vector<float> in(8192), out(8192), left(256), right(256);
    uint32_t seed = 7;
    for (size_t i = 0; i < in.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        in[i] = noise * 0.5f * std::exp(-static_cast<float>(i % 2048) / 300.0f);
    }
    for (size_t start = 0; start < in.size(); start += 256) {
        std::memcpy(left.data(), in.data() + start, 256 * sizeof(float));
        std::memcpy(right.data(), in.data() + start, 256 * sizeof(float));
        float* ins[2] = {left.data(), right.data()};
        float* outs[2] = {left.data(), right.data()};
        e->processReplacing(e, ins, outs, 256);
        std::memcpy(out.data() + start, left.data(), 256 * sizeof(float));
    }
    return out;
}

TEST_F(HostRobustness, ResumeStartsTheEngineAfresh) {
    dispatch(e, vst::effSetProgram, 0, 1);  // "Kick Punch Sub"
    dispatch(e, vst::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(e, vst::effSetBlockSize, 0, 256);
    EXPECT_EQ(dispatch(e, vst::effMainsChanged, 0, 1), 0);
    const std::vector<float> first = render(e);
    EXPECT_EQ(dispatch(e, vst::effMainsChanged, 0, 0), 0);
    EXPECT_EQ(dispatch(e, vst::effMainsChanged, 0, 1), 0);
    const std::vector<float> second = render(e);
    EXPECT_TRUE(first == second) << "a bounce after an export must sound like the export";
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(HostRobustness, AnswersAsAVst24PluginWithAutomatableParameters) {
    EXPECT_EQ(dispatch(e, vst::effGetVstVersion), 2400);
    for (int32_t index = -2; index <= 18; ++index) {
        EXPECT_EQ(dispatch(e, vst::effCanBeAutomated, index), index >= 0 && index < 17 ? 1 : 0) << index;
    }
    EXPECT_EQ(dispatch(e, vst::effCanBeAutomated, 1000), 0);
}

}  // namespace
}  // namespace korven::testhost
