// What the shield's host-level tests share: a per-test user folder, the fault-log reader,
// the fault-injection test build, a record of it per test, its test commands, and a second process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shield/fault_injection.h"
#include "support/loaded_plugin.h"
#include "support/temp_files.h"

namespace korven::shieldtest {

using shield::FaultKind;
using shield::FaultSite;

// A fresh, empty per-user folder for this test, made the process's own (APPDATA on
// Windows, XDG_CONFIG_HOME on Linux) until the object goes away.
class TempUserFolder {
public:
    TempUserFolder();
    ~TempUserFolder();
    TempUserFolder(const TempUserFolder&) = delete;
    TempUserFolder& operator=(const TempUserFolder&) = delete;

    const std::string& path() const { return folder_.path(); }
    std::string logPath() const;
    std::string olderLogPath() const;  // where a full log moves aside
    std::string vaultPath() const;

private:
    testhost::TempFolder folder_{"korven_shield"};
};

// A file the build put beside the test program (Windows), or an absolute path as it is.
std::string besideTestProgram(const std::string& name);

std::string readBytes(const std::string& path);  // empty when missing
bool fileExists(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
std::vector<std::string> filesIn(const std::string& directory);

struct LogEntry {
    std::string component;
    std::string exception;
    uint64_t threadId = 0;
};

// Every entry of the log. Adds a test failure (and stops) at the first line that is not
// part of a well-formed entry.
std::vector<LogEntry> readLog(const std::string& path);

uint64_t testThreadId();

// The fault-injection build of the plug-in, loaded once.
testhost::LoadedPlugin& faultPlugin();

// A record of the fault-injection build for each test, closed after it.
class FaultRecordTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    vst::AEffect* effect = nullptr;
};

intptr_t command(vst::AEffect* e, intptr_t which, void* ptr = nullptr);
void arm(FaultSite site, FaultKind kind, int32_t shots = 1);
void disarmAll();

// Runs the helper program with the given user folder and arguments; its exit code.
int runHelper(const std::string& userFolder, const std::vector<std::string>& arguments);

}  // namespace korven::shieldtest
