// Starting the verified updater from its sealed memory file with an argument vector (no
// shell), and opening web pages with xdg-open.
#include "platform/linux/process_spawn.h"
#include "platform/program_launch.h"

namespace korven::platform {

bool startVerifiedProgram(const VerifiedProgram& program, const std::string&,
                          const std::vector<std::string>& arguments, NativeWindow) {
    if (!program.valid() || arguments.empty()) return false;
    return spawnFromDescriptor(static_cast<int>(program.handle()), arguments);
}

void openWebPage(const std::string& url, NativeWindow) { spawnProcess("xdg-open", true, {"xdg-open", url}, true); }

}  // namespace korven::platform
