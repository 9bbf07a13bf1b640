// posix_spawn with an argument vector, never a shell. The updater starts from the very
// descriptor its signature was checked on (/proc/self/fd/N), so a file swapped in under
// the same name meanwhile is not what runs.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/process_spawn.h"
#include "platform/program_launch.h"

namespace korven::platform {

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
    return spawnProcess(viaDescriptor.c_str(), false, arguments, false);
}

void openWebPage(const std::string& url, NativeWindow) { spawnProcess("xdg-open", true, {"xdg-open", url}, true); }

}  // namespace korven::platform
