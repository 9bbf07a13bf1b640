// The dashboard script is started as `python "<script>"`, nothing passed through a shell:
// a stand-in python first on PATH records how it was started.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

std::string fakePythonDir() {
    std::string dir = KORVEN_FAKE_PYTHON_DIR;
#if defined(_WIN32)
    for (char& c : dir) c = c == '/' ? '\\' : c;
#endif
    return dir;
}

std::string fakePython() {
#if defined(_WIN32)
    return fakePythonDir() + "\\python.exe";
#else
    return fakePythonDir() + "/python3";
#endif
}

TEST(PythonLaunch, ScriptIsOneArgumentAndTheWindowHidden) {
    TempFolder folder;
    const std::string record = folder.join({"started.txt"});
    setVariable("KORVEN_FAKE_PYTHON_OUT", record);
    const std::string script = folder.join({"dev dir & co", "scripts", "feedback_dashboard.py"});
    ASSERT_TRUE(platform::startPythonScript(fakePython(), script));
    for (int i = 0; i < 500 && !fileExists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string seen = readBytes(record);
#if defined(_WIN32)
    EXPECT_EQ(seen, "arg " + script + "\nshow set 0\nconsole none\n");  // SW_HIDE, no console
#else
    EXPECT_EQ(seen, "arg " + script + "\n");
#endif
}

// A program of the interpreter's name first on PATH (and in the current folder) is what
// another user could plant: a bare or relative name is refused and nothing starts.
TEST(PythonLaunch, AnInterpreterNotGivenByItsFullPathIsNeverStarted) {
    TempFolder folder;
    const std::string record = folder.join({"started.txt"});
    const std::string oldPath = variable("PATH");
#if defined(_WIN32)
    const char listSeparator = ';';
#else
    const char listSeparator = ':';
#endif
    setVariable("PATH", fakePythonDir() + listSeparator + oldPath);
    setVariable("KORVEN_FAKE_PYTHON_OUT", record);
    const std::string script = folder.join({"feedback_dashboard.py"});
    const std::filesystem::path oldCurrent = std::filesystem::current_path();
    std::filesystem::current_path(fakePythonDir());
    for (const std::string name : {"python", "python3", "python.exe", "./python3", "fake_python_bin/python3", ""}) {
        EXPECT_FALSE(platform::startPythonScript(name, script)) << name;
    }
    std::filesystem::current_path(oldCurrent);
    setVariable("PATH", oldPath);
    // A started stand-in writes its record at once; give one a generous moment to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fileExists(record));
}

}  // namespace
}  // namespace korven::feedbacktest
