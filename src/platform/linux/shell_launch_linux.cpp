#include "platform/linux/process_spawn.h"
#include "platform/shell_launch.h"

namespace korven::platform {

// The program found on PATH with exactly these arguments, its standard streams on /dev/null.
bool openWithShell(const std::string& target) {
    return !target.empty() && spawnProcess("xdg-open", true, {"xdg-open", target}, true);
}

bool isAbsoluteProgramPath(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool startPythonScript(const std::string& interpreter, const std::string& script) {
    if (!isAbsoluteProgramPath(interpreter)) return false;
    return spawnProcess(interpreter.c_str(), false, {interpreter, script}, true);
}

}  // namespace korven::platform
