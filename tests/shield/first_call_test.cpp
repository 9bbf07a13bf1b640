// (Linux) A host thread whose first call into the plug-in comes with almost no stack left:
// the guard must be able to catch the overflow before anything else needs stack, and no
// symbol may still need binding on the way in.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>

#include "shield_support.h"

namespace korven::shieldtest {
namespace {

// DF_BIND_NOW or DF_1_NOW in the dynamic section of a 64-bit ELF file.
bool bindsEveryoneAtLoad(const std::string& image) {
    if (image.size() < sizeof(Elf64_Ehdr)) return false;
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        const size_t at = header.e_phoff + static_cast<size_t>(i) * header.e_phentsize;
        if (at + sizeof segment > image.size()) return false;
        std::memcpy(&segment, image.data() + at, sizeof segment);
        if (segment.p_type != PT_DYNAMIC) continue;
        for (size_t d = segment.p_offset; d + sizeof(Elf64_Dyn) <= segment.p_offset + segment.p_filesz &&
                                          d + sizeof(Elf64_Dyn) <= image.size();
             d += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, image.data() + d, sizeof entry);
            if (entry.d_tag == DT_FLAGS && (entry.d_un.d_val & DF_BIND_NOW) != 0) return true;
            if (entry.d_tag == DT_FLAGS_1 && (entry.d_un.d_val & DF_1_NOW) != 0) return true;
        }
    }
    return false;
}

TEST(FirstCall, BothBinariesBindEverySymbolAtLoad) {
    for (const char* path : {KORVEN_PLUGIN_PATH, KORVEN_FAULT_PLUGIN_PATH}) {
        const std::string image = readBytes(path);
        ASSERT_GT(image.size(), 10000u) << path;
        EXPECT_TRUE(bindsEveryoneAtLoad(image)) << path;
    }
}

// The helper's thread enters with the given stack left and its body overflows; the
// call must come back with the fault result, logged, and the thread go on.
TEST(FirstCall, AnOverflowWithAboutOneKilobyteLeftIsCaughtOnAThreadsFirstCall) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's instrumented frames and run time need more than the kilobyte this test leaves";
#endif
    struct Case {
        const char* bytesLeft;
        const char* when;  // the first call of the process, or other threads came before
    };
    for (const Case c : {Case{"1024", "first"}, Case{"768", "later"}}) {
        TempUserFolder folder;
        EXPECT_EQ(runHelper(folder.path(), {"low-stack", c.bytesLeft, c.when}), 0) << c.bytesLeft << " " << c.when;
        const std::vector<LogEntry> log = readLog(folder.logPath());
        ASSERT_EQ(log.size(), 1u) << c.bytesLeft << " " << c.when;
        EXPECT_EQ(log[0].component, "GetParameter");
        EXPECT_EQ(log[0].exception, "0xC00000FD (STACK_OVERFLOW)");
    }
}

}  // namespace
}  // namespace korven::shieldtest
