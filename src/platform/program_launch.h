// Starting the verified updater and opening web pages.
#pragma once

#include <string>
#include <vector>

#include "platform/code_signature.h"
#include "platform/native_window.h"

namespace korven::platform {

// Windows: ShellExecuteA of the held copy with "runas" (asks for elevation), then "open"
// when that is refused or fails, with `parameterText` as the parameters. Linux: fexecve
// of the sealed memory file with `arguments` as its argument vector (no shell, no
// elevation).
// True when a start was accepted.
bool startVerifiedProgram(const VerifiedProgram& program, const std::string& parameterText,
                          const std::vector<std::string>& arguments, NativeWindow owner);

// ShellExecuteA "open" (Windows); xdg-open with the URL as its one argument (Linux).
void openWebPage(const std::string& url, NativeWindow owner);

}  // namespace korven::platform
