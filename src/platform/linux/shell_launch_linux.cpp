#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

#include "platform/shell_launch.h"

extern char** environ;

namespace korven::platform {
namespace {

// Runs the program found on PATH with exactly these arguments, its standard streams on
// /dev/null; a detached thread reaps it so no zombie is left in the host.
bool spawnDetached(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    pid_t child = 0;
    const int status = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) return false;
    try {
        std::thread([child] {
            int ignored = 0;
            waitpid(child, &ignored, 0);
        }).detach();
    } catch (...) {
        // Without a reaper the child is collected when the host exits.
    }
    return true;
}

}  // namespace

bool openWithShell(const std::string& target) { return !target.empty() && spawnDetached({"xdg-open", target}); }

bool startPythonScript(const std::string& script) { return spawnDetached({"python3", script}); }

}  // namespace korven::platform
