// Runs a program under test as a user would and hands back what it printed (Linux).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korven::testhost {

struct ProgramRun {
    int exitCode = -1;  // 128 + the signal when a signal ended it
    std::string out;
    std::string err;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts program (looked up on PATH when it names no folder) with args and the variables
// of env added to this process's, in workDir when one is given; its output goes to files
// in scratchDir, read back and removed once it has ended. Waits for it.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, const Environment& env,
                      const std::string& scratchDir, const std::string& workDir = "");

}  // namespace korven::testhost
