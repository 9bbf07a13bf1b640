// Starting other programs for the user: the file manager or browser for a folder or page,
// and a helper script. Nothing is passed through a shell: each argument stays one argument.
#pragma once

#include <string>

namespace korven::platform {

// Opens a folder, file or URL with the desktop's handler (ShellExecuteA "open" in a
// normal window; xdg-open on Linux). False for an empty target or when it could not be
// started.
bool openWithShell(const std::string& target);

// Starts the interpreter at its absolute path with the script as its one argument,
// without a console and with a hidden window (Windows; on Linux its output goes to
// /dev/null). The interpreter is never looked up on PATH or in the current folder, where
// another user could put a program of that name: a relative one is refused. Nobody waits
// for it.
bool startPythonScript(const std::string& interpreter, const std::string& script);

// "/..." on Linux; "X:\..." or "\server\..." on Windows.
bool isAbsoluteProgramPath(const std::string& path);

}  // namespace korven::platform
