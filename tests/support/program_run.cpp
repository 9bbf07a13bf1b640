/*
 * Forks, sends the child's stdout and stderr to two scratch files and execs the program, while the
 * parent waits, then reads and deletes both files.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "support/temp_files.h"

namespace korven::testhost {

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, const Environment& env,
                      const std::string& scratchDir, const std::string& workDir) {
    const std::string outPath = scratchDir + "/.stdout", errPath = scratchDir + "/.stderr";
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Opened before the chdir, so a relative scratchDir still resolves against the parent's
        // folder.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the atexit handlers and stdio buffers copied from the parent; 127 also
        // reports a failed exec below.
        if (out < 0 || err < 0 || (!workDir.empty() && chdir(workDir.c_str()) != 0)) _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ProgramRun run;
    // A normal exit keeps its own code; a child ended by signal 11 gives 139.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readBytes(outPath);
    run.err = readBytes(errPath);
    removePath(outPath);
    removePath(errPath);
    return run;
}

}  // namespace korven::testhost
