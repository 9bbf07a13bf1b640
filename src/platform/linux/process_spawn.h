// Starting a program on Linux: posix_spawn with an argument vector, never a shell, and a
// detached thread that reaps the child, so the host keeps no zombie.
#pragma once

#include <string>
#include <vector>

namespace korven::platform {

// program is a path, or a name looked up on PATH when searchPath; arguments start with
// argv[0]. quiet puts the child's standard streams on /dev/null. False when it did not start.
bool spawnProcess(const char* program, bool searchPath, const std::vector<std::string>& arguments, bool quiet);

// Starts the program held by the descriptor itself (fexecve), so no name on disk is
// looked up again. False when it did not start.
bool spawnFromDescriptor(int fd, const std::vector<std::string>& arguments);

}  // namespace korven::platform
