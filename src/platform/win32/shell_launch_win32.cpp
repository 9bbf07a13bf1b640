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

bool isAbsoluteProgramPath(const std::string& path) {
    if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) return true;
    return path.size() >= 3 && path[0] == '\\' && path[1] == '\\';
}

bool startPythonScript(const std::string& interpreter, const std::string& script) {
    if (!isAbsoluteProgramPath(interpreter) || interpreter.find('"') != std::string::npos) return false;
    // The program is named outright, so CreateProcessA searches no folder for it; the
    // command line only gives the interpreter its arguments.
    std::string commandLine = "\"" + interpreter + "\" \"" + script + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(interpreter.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace korven::platform
