/*
 * Sets up what the shield tests run against: a per-user folder for the process, readers for the
 * log and vault files below it, commands to the fault-injection plug-in, and a helper process. The
 * plug-in is loaded on first use and shared by the whole test program. FaultRecordTest creates a
 * record from it for each test, while arm and disarmAll go through one separate, long-lived
 * record. The folder variable belongs to the process, so only one TempUserFolder should be alive
 * at a time. runHelper also passes the folder as an argument, because the helper sets the variable
 * for itself.
 */
#include "shield_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#if defined(_WIN32)
#include <windows.h>
#else
#include <spawn.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves this declaration to the program. runHelper passes it on, so the helper starts with
// this process's environment.
extern char** environ;
#endif

namespace korven::shieldtest {
namespace fs = std::filesystem;

namespace {

// readLog compares raw bytes, so the expected line end depends on the platform.
std::string lineEnd() {
#if defined(_WIN32)
    return "\r\n";
#else
    return "\n";
#endif
}

// An empty value removes the variable; it is not left set to an empty string.
void setUserFolderVariable(const std::string& value) {
#if defined(_WIN32)
    const std::wstring wide(value.begin(), value.end());
    SetEnvironmentVariableW(L"APPDATA", value.empty() ? nullptr : wide.c_str());
#else
    if (value.empty()) {
        unsetenv("XDG_CONFIG_HOME");
    } else {
        setenv("XDG_CONFIG_HOME", value.c_str(), 1);
    }
#endif
}

}  // namespace

// folder_ is built before this body runs, so path() already names the new folder.
TempUserFolder::TempUserFolder() { setUserFolderVariable(path()); }

// Runs before folder_ is destroyed, so the variable stops naming the folder first. It is removed,
// not put back to an earlier value.
TempUserFolder::~TempUserFolder() { setUserFolderVariable(""); }

std::string TempUserFolder::logPath() const {
    return (fs::path(path()) / "KorvenAudio" / "CrashReports" / "host_shield_log.txt").string();
}

std::string TempUserFolder::olderLogPath() const {
    return (fs::path(path()) / "KorvenAudio" / "CrashReports" / "host_shield_log.old.txt").string();
}

std::string TempUserFolder::vaultPath() const {
    return (fs::path(path()) / "KorvenAudio" / "CrashVault" / "KorvenTransientShaper_session.chnk").string();
}

// On Windows the name is joined to the folder of the running executable; an absolute name replaces
// that folder in the join. Elsewhere the name comes back unchanged.
std::string besideTestProgram(const std::string& name) {
#if defined(_WIN32)
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return (fs::path(self).parent_path() / name).string();
#else
    return name;
#endif
}

std::string readBytes(const std::string& path) {
    // Binary mode keeps CR LF pairs as they are, which readLog's line-end check depends on.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) { return fs::exists(path); }

void writeBytes(const std::string& path, const std::string& bytes) {
    // Lets a test plant a vault file before anything has made the folders; existing folders are no
    // error.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ignored;
    // With the error code a missing folder gives an empty list instead of an exception. The names
    // come in no defined order.
    for (const auto& item : fs::directory_iterator(directory, ignored)) names.push_back(item.path().filename().string());
    return names;
}

// First cuts the bytes into lines, then checks them in blocks of eight, the last line of each
// being blank. A failure returns an empty list, never the entries read so far. A missing or empty
// log gives an empty list without a failure.
std::vector<LogEntry> readLog(const std::string& path) {
    const std::string bytes = readBytes(path);
    std::vector<std::string> lines;
    const std::string end = lineEnd();
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t next = bytes.find(end, at);
        if (next == std::string::npos) {
            ADD_FAILURE() << "log ends without a line end: " << bytes.substr(at);
            return {};
        }
        const std::string line = bytes.substr(at, next - at);
        // Catches mixed line ends: a lone LF on Windows, or the CR of a CR LF pair on Linux.
        if (line.find_first_of("\r\n") != std::string::npos) {
            ADD_FAILURE() << "stray line-end byte in: " << line;
            return {};
        }
        lines.push_back(line);
        at = next + end.size();
    }
    // Sixteen lines make two entries; seventeen fail here. This also keeps lines[i + 7] below in
    // range.
    if (lines.size() % 8 != 0) {
        ADD_FAILURE() << "log has " << lines.size() << " lines, not a multiple of 8";
        return {};
    }
    static const std::regex header(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\] \[KORVEN HOST SHIELD ACTIVE\])");
    static const std::regex address(R"(  Address:   0x[0-9A-F]{16})");
    static const std::regex thread(R"(  Thread ID: (\d+) \(0x([0-9A-F]+)\))");
    std::vector<LogEntry> entries;
    for (size_t i = 0; i < lines.size(); i += 8) {
        std::smatch match;
        LogEntry entry;
        const bool ok = std::regex_match(lines[i], header) && lines[i + 1] == "  Plugin:    KorvenTransientShaper" &&
                        lines[i + 2].rfind("  Component: ", 0) == 0 && lines[i + 3].rfind("  Exception: ", 0) == 0 &&
                        std::regex_match(lines[i + 4], address) && std::regex_match(lines[i + 5], match, thread) &&
                        lines[i + 6] == "  Action:    DAW SHIELDED. Auto-bypassed cleanly without host crash." &&
                        lines[i + 7].empty();
        if (!ok) {
            std::string text;
            for (size_t j = i; j < i + 8; ++j) text += lines[j] + "|\n";
            ADD_FAILURE() << "malformed entry:\n" << text;
            return {};
        }
        // The log writes the id twice, as in "4660 (0x1234)"; both forms must give the same
        // number.
        const uint64_t decimal = std::stoull(match[1].str());
        const uint64_t hex = std::stoull(match[2].str(), nullptr, 16);
        if (decimal != hex) {
            ADD_FAILURE() << "thread id differs: " << lines[i + 5];
            return {};
        }
        // Both labels, with their indent and trailing space, are 13 characters long.
        entry.component = lines[i + 2].substr(13);
        entry.exception = lines[i + 3].substr(13);
        entry.threadId = decimal;
        entries.push_back(entry);
    }
    return entries;
}

// Gives the calling thread's id as the system knows it, so call it on the thread in question.
uint64_t testThreadId() {
#if defined(_WIN32)
    return GetCurrentThreadId();
#else
    return static_cast<uint64_t>(syscall(SYS_gettid));
#endif
}

testhost::LoadedPlugin& faultPlugin() {
    static testhost::LoadedPlugin plugin(KORVEN_FAULT_PLUGIN_PATH);
    return plugin;
}

void FaultRecordTest::SetUp() {
    ASSERT_TRUE(faultPlugin().loaded());
    effect = faultPlugin().create();
    ASSERT_NE(effect, nullptr);
}

void FaultRecordTest::TearDown() {
    // TearDown also runs after a failed SetUp, when there may be no record to close.
    if (effect != nullptr) testhost::dispatch(effect, vst::effClose);
}

intptr_t command(vst::AEffect* e, intptr_t which, void* ptr) {
    return e->dispatcher(e, vst::effVendorSpecific, shield::kFaultTestIndex, which, ptr, 0.0f);
}

namespace {
// Global commands still go through a record; this one is never closed.
vst::AEffect* commandRecord() {
    // Created at the first command, so arming works in a test that has opened no record of its
    // own.
    static vst::AEffect* record = faultPlugin().create();
    return record;
}
}  // namespace

// The ASSERT leaves only this function: the calling test goes on, with the failure recorded.
void arm(FaultSite site, FaultKind kind, int32_t shots) {
    int32_t args[3] = {static_cast<int32_t>(site), static_cast<int32_t>(kind), shots};
    ASSERT_EQ(command(commandRecord(), shield::kFaultTestArm, args), 1);
}

void disarmAll() { command(commandRecord(), shield::kFaultTestDisarm); }

// Returns -1 when the helper could not be started. On Linux a helper killed by a signal gives 128
// plus the signal number, for example 139 for signal 11.
int runHelper(const std::string& userFolder, const std::vector<std::string>& arguments) {
    // This order puts the first of the caller's arguments in the helper's argv[3], where it reads
    // the mode.
    std::vector<std::string> all = {KORVEN_SHIELD_HELPER_PATH, KORVEN_FAULT_PLUGIN_PATH, userFolder};
    all.insert(all.end(), arguments.begin(), arguments.end());
#if defined(_WIN32)
    // The helper sits beside this program; Wine resolves relative names against the
    // working folder, so name it in full.
    const fs::path program = besideTestProgram(KORVEN_SHIELD_HELPER_PATH);
    std::wstring line = L"\"" + program.wstring() + L"\"";
    for (size_t i = 1; i < all.size(); ++i) line += L" \"" + std::wstring(all[i].begin(), all[i].end()) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to the command line, so it gets the string's own buffer.
    if (!CreateProcessW(program.wstring().c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return -1;
    }
    // There is no time limit: a helper that hangs also hangs the test.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
#else
    std::vector<char*> argv;
    // These pointers refer into the strings of all, which must stay unchanged until the spawn.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
}

}  // namespace korven::shieldtest
