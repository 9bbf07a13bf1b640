// The dashboard script is started as `python "<script>"`, nothing passed through a shell:
// a stand-in python first on PATH records how it was started.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/shell_launch.h"
#include "temp_folder.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace korven::feedbacktest {
namespace {

void setVariable(const char* name, const std::string& value) {
#if defined(_WIN32)
    // SetEnvironmentVariableA changes the environment block a child process inherits, while
    // _putenv_s updates the C runtime's copy that getenv reads.
    SetEnvironmentVariableA(name, value.c_str());
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    // getenv returns null for an unset variable, and a std::string cannot be built from null.
    return value ? value : "";
}

TEST(PythonLaunch, ScriptIsOneArgumentAndTheWindowHidden) {
    TempFolder folder;
    const std::string record = folder.join({"started.txt"});
    const std::string oldPath = variable("PATH");
#if defined(_WIN32)
    const char listSeparator = ';';
#else
    const char listSeparator = ':';
#endif
    std::string fakeDir = KORVEN_FAKE_PYTHON_DIR;
#if defined(_WIN32)
    for (char& c : fakeDir) c = c == '/' ? '\\' : c;
#endif
    setVariable("PATH", fakeDir + listSeparator + oldPath);
    setVariable("KORVEN_FAKE_PYTHON_OUT", record);
    // The spaces and the ampersand would be split or acted on by a shell, so a single "arg" line
    // proves the path arrived whole.
    const std::string script = folder.join({"dev dir & co", "scripts", "feedback_dashboard.py"});
    const bool started = platform::startPythonScript(script);
    // PATH is put back before the assertion, because a failed ASSERT_TRUE leaves the test at once.
    setVariable("PATH", oldPath);
    ASSERT_TRUE(started);
    for (int i = 0; i < 500 && !fileExists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string seen = readBytes(record);
#if defined(_WIN32)
    EXPECT_EQ(seen, "arg " + script + "\nshow set 0\nconsole none\n");  // SW_HIDE, no console
#else
    EXPECT_EQ(seen, "arg " + script + "\n");
#endif
}

}  // namespace
}  // namespace korven::feedbacktest
