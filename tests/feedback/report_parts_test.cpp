// The report's building blocks: the escaping rule, the fault-log tail, the BMP picture
// from a real frame (a GDI device context on Windows, 0xAARRGGBB pixels as Cairo keeps
// them), the clipboard and the program launch with an argument vector.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "feedback/bitmap_file.h"
#include "feedback/json_escape.h"
#include "feedback/shield_log_tail.h"
#include "platform/clipboard.h"
#include "platform/confirmation_box.h"
#include "platform/shell_launch.h"
#include "temp_folder.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korven::feedbacktest {
namespace {

using feedback::jsonEscape;

TEST(JsonEscape, EachByteClass) {
    // The strings carry their own length so that a row can hold a NUL: the 13 counts "nul", the
    // zero byte, "bell", 0x07, "esc" and 0x1b. That literal is split before "esc" because the e
    // would otherwise be read as a further hex digit of \x07.
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain text 0-9 ~", "plain text 0-9 ~"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"C:\\dir\\", "C:\\\\dir\\\\"},
        {"a\r\nb\n", "a\\nb\\n"},
        {"tab\there", "tab  here"},
        {std::string("nul\0bell\x07" "esc\x1b", 13), "nulbellesc"},
        {"caf\xc3\xa9 \x7f\x80\xff!", "caf !"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonEscape(c.in), c.out) << c.in;
}

class ShieldLogTail : public ::testing::Test {
protected:
    std::string logPath() const { return folder.join({"KorvenAudio", "CrashReports", "host_shield_log.txt"}); }
    void writeLog(const std::string& bytes) {
        std::filesystem::create_directories(folder.join({"KorvenAudio", "CrashReports"}));
        writeBytes(logPath(), bytes);
    }
    TempFolder folder;
};

TEST_F(ShieldLogTail, CutsToTheLastBytesExactlyAsStored) {
    std::string log;
    // Numbered entries make a tail taken from the wrong offset differ from the expected one, and
    // the \r\n endings show that line ends are not converted.
    for (int i = 0; log.size() < 3000; ++i) log += "entry " + std::to_string(i) + "\r\n";
    // The sizes sit on both sides of the 1200-byte limit: 1199 and 1200 come back whole, while
    // 1201 loses just its first byte (size - kept = 1).
    for (const size_t size : {size_t{1}, size_t{1199}, size_t{1200}, size_t{1201}, log.size()}) {
        writeLog(log.substr(0, size));
        const size_t kept = size < 1200 ? size : 1200;
        EXPECT_EQ(feedback::readShieldLogTail(folder.path()), log.substr(size - kept, kept)) << size;
    }
}

TEST_F(ShieldLogTail, MissingEmptyAndUnknown) {
    // A missing log and an empty one read the same; only an empty folder path gives the shorter
    // "None".
    EXPECT_EQ(feedback::readShieldLogTail(folder.path()), "None (Zero Faults)");
    writeLog("");
    EXPECT_EQ(feedback::readShieldLogTail(folder.path()), "None (Zero Faults)");
    EXPECT_EQ(feedback::readShieldLogTail(""), "None");
}

TEST(BitmapFile, ArgbFrameBecomesBottomUpRows) {
    // Three rows of two pixels, top row first as the frame buffer holds them.
    const uint32_t pixels[] = {0xff102030, 0xff405060, 0x80708090, 0xffa0b0c0, 0x00d0e0f0, 0xff010203};
    const feedback::BottomUpBgrImage image = feedback::bottomUpBgrFromArgb(pixels, 2, 3);
    // Two pixels take 6 bytes, and BMP rows are padded to a multiple of four, hence 8.
    ASSERT_EQ(image.stride(), 8u);
    // The last source row, 0x00d0e0f0 and 0xff010203, comes first as f0 e0 d0 and 03 02 01. The
    // alpha byte is dropped without scaling the colour, as the 0x80 and 0x00 pixels show.
    const std::vector<uint8_t> expected = {
        0xf0, 0xe0, 0xd0, 0x03, 0x02, 0x01, 0, 0,  // bottom row first
        0x90, 0x80, 0x70, 0xc0, 0xb0, 0xa0, 0, 0,
        0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0, 0,
    };
    EXPECT_EQ(image.rows, expected);
}

TEST(BitmapFile, RefusesAnEmptyPictureOrAnUnwritablePath) {
    TempFolder folder;
    EXPECT_FALSE(feedback::saveBitmapFile(feedback::BottomUpBgrImage{}, folder.join({"empty.bmp"})));
    EXPECT_FALSE(fileExists(folder.join({"empty.bmp"})));
    const uint32_t pixel = 0xffffffff;
    // The folder "no" was not created, so the file cannot be opened.
    EXPECT_FALSE(feedback::saveBitmapFile(feedback::bottomUpBgrFromArgb(&pixel, 1, 1), folder.join({"no", "such.bmp"})));
}

#if defined(_WIN32)
TEST(Clipboard, HoldsExactlyTheBytesGiven) {
    const std::string text = "line one\nline `two`\n";
    ASSERT_TRUE(platform::copyTextToClipboard(nullptr, text));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    // The handle stays the clipboard's property, so it is locked and unlocked but not freed, and
    // the text is copied out before CloseClipboard.
    std::string back = data ? static_cast<const char*>(GlobalLock(data)) : "";
    if (data) GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(back, text);
}
#else
TEST(Clipboard, SaysNotAvailableWithoutAnEditorWindow) {
    EXPECT_FALSE(platform::copyTextToClipboard(nullptr, "x"));
    EXPECT_EQ(platform::askYesNo(nullptr, "text", "caption"), platform::YesNoAnswer::NotAvailable);
}

TEST(ShellLaunch, OpenerGetsTheTargetAsOneArgument) {
    // A stand-in xdg-open first on PATH that records its arguments, one per line.
    TempFolder folder;
    const std::string record = folder.join({"args.txt"});
    const std::string opener = folder.join({"xdg-open"});
    // "$@" keeps the arguments apart, so a target split at its spaces would leave several lines in
    // the record.
    writeBytes(opener, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record + "'; done\n");
    chmod(opener.c_str(), 0755);
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (folder.path() + ":" + oldPath).c_str(), 1);
    const std::string target = folder.path() + "/My Reports; rm -rf $HOME `x`";
    const bool started = platform::openWithShell(target);
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);
    // The opener runs as its own process and may write after openWithShell has returned, so the
    // record is polled for up to about 2 seconds (200 times 10 ms).
    for (int i = 0; i < 200 && readBytes(record).empty(); ++i) usleep(10000);
    EXPECT_EQ(readBytes(record), target + "\n");
}

TEST(ShellLaunch, MissingProgramIsAFailure) {
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    // EXPECT rather than ASSERT, so that a failure still reaches the line restoring PATH.
    EXPECT_FALSE(platform::openWithShell("/tmp"));
    EXPECT_FALSE(platform::startPythonScript("/nonexistent/python3", "/tmp/none.py"));
    setenv("PATH", oldPath.c_str(), 1);
}
#endif

}  // namespace
}  // namespace korven::feedbacktest
