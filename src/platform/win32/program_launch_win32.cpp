#include <windows.h>
#include <shellapi.h>

#include "platform/program_launch.h"

namespace korven::platform {

bool startVerifiedProgram(const VerifiedProgram& program, const std::string& parameterText,
                          const std::vector<std::string>&, NativeWindow owner) {
    if (!program.valid() || program.runPath().empty()) return false;
    HWND parent = static_cast<HWND>(owner);
    const char* parameters = parameterText.empty() ? nullptr : parameterText.c_str();
    // The verified copy stays open (read sharing only) while it starts.
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(parent, "runas", program.runPath().c_str(), parameters, nullptr, SW_SHOWNORMAL));
    if (result > 32) return true;
    // Elevation refused or failed: once more without it; that outcome is not examined.
    result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(parent, "open", program.runPath().c_str(), parameters, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

void openWebPage(const std::string& url, NativeWindow owner) {
    ShellExecuteA(static_cast<HWND>(owner), "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace korven::platform
