/*
 * Runs a tool inside a throwaway folder and gives tests simple file access there. Each run gets a
 * home folder below its working folder, which the folder listing then hides, so tests see only the
 * files they or the tool made.
 */
#include "tool_runner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace korven::rendertest {

RunResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& workDir) {
    const std::string home = workDir + "/.home";
    // Harmless when it exists, so several runs in one folder share the same home.
    std::filesystem::create_directories(home);
    return testhost::runProgram(program, args, {{"HOME", home}, {"XDG_CONFIG_HOME", home}}, workDir, workDir);
}

ScratchFolder::ScratchFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/korven-render-test-XXXXXX";
    // mkdtemp replaces the six X characters in place, hence the writable string.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error_code form reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> ScratchFolder::names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        const std::string name = entry.path().filename().string();
        if (name != ".home") names.push_back(name);
    }
    // Directory iteration has no fixed order, so sorting makes comparisons repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as empty text.
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace korven::rendertest
