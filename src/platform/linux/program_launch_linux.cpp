// posix_spawn with an argument vector, never a shell. The updater starts from the very
// descriptor its signature was checked on (/proc/self/fd/N), so a file swapped in under
// the same name meanwhile is not what runs.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/program_launch.h"

extern char** environ;

namespace korven::platform {
namespace {

bool spawn(const char* program, bool searchPath, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = searchPath ? posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ)
                              : posix_spawn(&pid, program, nullptr, nullptr, argv.data(), environ);
    if (rc != 0) return false;
    // Reap the child whenever it ends, so the host keeps no zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

bool startVerifiedProgram(const VerifiedProgram& program, const std::string&,
                          const std::vector<std::string>& arguments, NativeWindow) {
    if (!program.valid() || arguments.empty()) return false;
    const int fd = static_cast<int>(program.handle());
    struct stat info;
    // A downloaded copy arrives without its execute bit; only the owner can add it.
    if (fstat(fd, &info) == 0 && (info.st_mode & S_IXUSR) == 0 && info.st_uid == geteuid()) {
        fchmod(fd, info.st_mode | S_IXUSR);
    }
    const std::string viaDescriptor = "/proc/self/fd/" + std::to_string(fd);
    return spawn(viaDescriptor.c_str(), false, arguments);
}

void openWebPage(const std::string& url, NativeWindow) { spawn("xdg-open", true, {"xdg-open", url}); }

}  // namespace korven::platform
