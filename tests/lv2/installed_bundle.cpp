#include "installed_bundle.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace korven::lv2test {
namespace fs = std::filesystem;

namespace {
constexpr const char* kBundleName = KORVEN_PRODUCT_NAME ".lv2";
}

// A host takes every entry of an LV2_PATH folder for a bundle, so nothing else goes there.
InstalledBundle::InstalledBundle() : folder_("korven_lv2"), lv2Path_(folder_.file("lv2")) {
    fs::create_directory(lv2Path_);
    fs::copy(KORVEN_LV2_BUNDLE_DIR, fs::path(lv2Path_) / kBundleName, fs::copy_options::recursive);
    fs::create_directory_symlink("/usr/lib/lv2/core.lv2", fs::path(lv2Path_) / "core.lv2");
}

std::string InstalledBundle::bundleFile(const std::string& name) const {
    return (fs::path(lv2Path_) / kBundleName / name).string();
}

ToolRun InstalledBundle::run(const std::string& program, const std::vector<std::string>& args) const {
    const std::string outPath = folder_.file("tool.out"), errPath = folder_.file("tool.err");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        setenv("LV2_PATH", lv2Path_.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = testhost::readBytes(outPath);
    run.err = testhost::readBytes(errPath);
    testhost::removePath(outPath);
    testhost::removePath(errPath);
    return run;
}

}  // namespace korven::lv2test
