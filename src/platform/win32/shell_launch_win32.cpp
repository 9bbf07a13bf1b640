/*
 * Opens a target with its registered program, or runs a Python script in a hidden window; neither
 * waits for the outcome.
 */
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/shell_launch.h"

namespace korven::platform {

bool openWithShell(const std::string& target) {
    if (target.empty()) return false;
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecute returns a value above 32 on success and an error code otherwise.
    return result > 32;
}

bool startPythonScript(const std::string& script) {
    std::string commandLine = "python \"" + script + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    // Closing the handles does not stop the script; it only gives up our references to it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace korven::platform
