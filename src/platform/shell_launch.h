// Starting other programs for the user: the file manager or browser for a folder or page,
// and a helper script. Nothing is passed through a shell: each argument stays one argument.
#pragma once

#include <string>

namespace korven::platform {

// Opens a folder, file or URL with the desktop's handler (ShellExecuteA "open" in a
// normal window; xdg-open on Linux). False for an empty target or when it could not be
// started.
bool openWithShell(const std::string& target);

// Starts `python "<script>"` without a console and with a hidden window (Windows;
// python3 on Linux, its output to /dev/null). Nobody waits for it.
bool startPythonScript(const std::string& script);

}  // namespace korven::platform
