#include "platform/linux/process_spawn.h"
#include "platform/shell_launch.h"

namespace korven::platform {

// The program found on PATH with exactly these arguments, its standard streams on /dev/null.
bool openWithShell(const std::string& target) {
    return !target.empty() && spawnProcess("xdg-open", true, {"xdg-open", target}, true);
}

bool startPythonScript(const std::string& script) { return spawnProcess("python3", true, {"python3", script}, true); }

}  // namespace korven::platform
