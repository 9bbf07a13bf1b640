// Dispatcher answers that need the instance's insides to check: program names taken from
// a host buffer, and chunks that look like our text but are not.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "editor/frame.h"
#include "instance_fixture.h"
#include "format/vst2/dispatcher.h"
#include "model/parameters.h"
#include "model/state_chunk.h"

namespace korven::testing {
namespace {

class DispatcherTest : public InstanceTest {
protected:
    intptr_t dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr) {
        return vst2::dispatch(*fx, opcode, index, value, ptr, 0.0f);
    }
};

TEST_F(DispatcherTest, ProgramNameIsReadOnlyFromTheNameBuffer) {
    struct Case { std::string buffer; std::string name; };
    const Case cases[] = {
        {"My Kick\0unused", "My Kick"},
        {std::string("ABCDEFGHIJKLMNOPQRSTUVWX") + "past the buffer", "ABCDEFGHIJKLMNOPQRSTUVWX"},  // no NUL in 24
        {std::string("ABCDEFGHIJKLMNOPQRSTUVW\0past", 28), "ABCDEFGHIJKLMNOPQRSTUVW"},
        {std::string("\0past", 5), ""},
    };
    for (const Case& c : cases) {
        std::string buffer = c.buffer;
        EXPECT_EQ(dispatch(vst::effSetProgramName, 0, 0, buffer.data()), 1);
        EXPECT_EQ(inst->presets[0].name, c.name) << c.buffer;
    }
}

// The editor paints the program name while a host thread renames the program and two
// others save: every name painted is one that was set, and every chunk stays whole.
TEST_F(DispatcherTest, PaintingTheNameWhileTheHostRenamesAndSaves) {
    constexpr int kRounds = 4000;
    const std::string names[] = {"A", std::string(24, 'L'), "Medium name"};
    std::atomic<int> broken{0};
    std::thread renamer([&] {
        for (int round = 0; round < kRounds; ++round) {
            std::string name = names[round % 3];
            dispatch(vst::effSetProgramName, 0, 0, name.data());
        }
    });
    auto saver = [&] {
        for (int round = 0; round < kRounds; ++round) {
            void* data = nullptr;
            const intptr_t size = dispatch(vst::effGetChunk, 0, 0, &data);
            const std::string copy(static_cast<const char*>(data), static_cast<size_t>(size));
            if (copy != buildStateChunk(*inst) || std::memcmp(data, copy.data(), copy.size()) != 0) ++broken;
        }
    };
    std::thread save1(saver), save2(saver);
    for (int round = 0; round < kRounds; ++round) {
        const std::u16string shown = editor::presetButtonText(*inst);
        bool known = shown == u"Default Neutral  v";
        for (const std::string& n : names) known = known || shown == std::u16string(n.begin(), n.end()) + u"  v";
        if (!known) ++broken;
    }
    renamer.join();
    save1.join();
    save2.join();
    EXPECT_EQ(broken.load(), 0);
}

TEST_F(DispatcherTest, ForeignVersionOfOurTextIsRefused) {
    setParameter(*inst, kTrans, 0.25f);
    const std::string saved = buildStateChunk(*inst);
    std::string foreign = saved;
    foreign[11] = '2';  // "KORVENTSI_V2:"
    ASSERT_GE(foreign.size(), kRawStateBytes);
    const std::string cases[] = {foreign, "KORVENTSI_" + std::string(80, '7'), "KORVENTSI_V1" + std::string(70, ',')};
    for (std::string chunk : cases) {
        EXPECT_EQ(dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data()), 0) << chunk;
        EXPECT_EQ(buildStateChunk(*inst), saved) << chunk;
    }
    // Other data of raw size still reads as floats.
    std::string raw(kRawStateBytes, '\0');
    EXPECT_EQ(dispatch(vst::effSetChunk, 0, static_cast<intptr_t>(raw.size()), raw.data()), 1);
    EXPECT_EQ(param(kTrans), 0.0f);
}

}  // namespace
}  // namespace korven::testing
