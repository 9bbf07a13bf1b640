#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/linux/process_spawn.h"

extern char** environ;

namespace korven::platform {

namespace {

std::vector<char*> argumentVector(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

void reapInBackground(pid_t child) {
    try {
        std::thread([child] {
            int ignored = 0;
            waitpid(child, &ignored, 0);
        }).detach();
    } catch (...) {
        // Without a reaper the child is collected when the host exits.
    }
}

}  // namespace

bool spawnProcess(const char* program, bool searchPath, const std::vector<std::string>& arguments, bool quiet) {
    if (arguments.empty()) return false;
    std::vector<char*> argv = argumentVector(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        for (int fd = 0; fd <= 2; ++fd) {
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
        }
    }
    pid_t child = 0;
    const int status = searchPath ? posix_spawnp(&child, program, &actions, nullptr, argv.data(), environ)
                                  : posix_spawn(&child, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) return false;
    reapInBackground(child);
    return true;
}

bool spawnFromDescriptor(int fd, const std::vector<std::string>& arguments) {
    if (fd < 0 || arguments.empty()) return false;
    std::vector<char*> argv = argumentVector(arguments);
    char** environment = environ;
    // vfork: the parent waits until the child has exec'd or given up, and the child,
    // sharing its memory, leaves the exec's error behind in `failure`.
    volatile int failure = 0;
    const pid_t child = vfork();
    if (child < 0) return false;
    if (child == 0) {
        fexecve(fd, argv.data(), environment);
        failure = errno == 0 ? -1 : errno;
        _exit(127);
    }
    if (failure != 0) {
        int ignored = 0;
        waitpid(child, &ignored, 0);
        return false;
    }
    reapInBackground(child);
    return true;
}

}  // namespace korven::platform
