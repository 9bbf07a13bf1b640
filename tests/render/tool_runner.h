// Runs the command-line tools under test as a user would, capturing what they print.
#pragma once

#include <string>
#include <vector>

#include "support/program_run.h"

namespace korven::rendertest {

using RunResult = testhost::ProgramRun;

// Starts program with args in workDir, with HOME and XDG_CONFIG_HOME pointing into
// workDir so that nothing reaches the real user folders; waits for it.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& workDir);

// A fresh folder under the test temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Names in the folder (not recursive), sorted.
    std::vector<std::string> names() const;

private:
    std::string path_;
};

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

}  // namespace korven::rendertest
