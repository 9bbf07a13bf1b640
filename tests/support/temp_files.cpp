/*
 * Gives each object a folder whose name joins a prefix, the process id and a running count, so
 * that programs run side by side and several folders in one test stay apart; the destructor
 * deletes it. The free functions take any path, and a missing one reads as empty, absent or
 * without entries instead of throwing.
 */
#include "support/temp_files.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace korven::testhost {
namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix) {
    // Atomic, so folders made on different threads get different numbers.
    static std::atomic<int> counter{0};
#if defined(_WIN32)
    const unsigned long pid = GetCurrentProcessId();
#else
    const unsigned long pid = static_cast<unsigned long>(getpid());
#endif
    const fs::path dir = fs::temp_directory_path() / (prefix + "_" + std::to_string(pid) + "_" + std::to_string(counter++));
    // Process ids are reused, so a run that ended early may have left this very name behind with
    // files in it.
    fs::remove_all(dir);
    fs::create_directories(dir);
    path_ = dir.string();
}

TempFolder::~TempFolder() { removePath(path_); }

std::string TempFolder::file(const std::string& name) const { return (fs::path(path_) / name).string(); }

std::string TempFolder::join(const std::vector<std::string>& parts) const {
    fs::path p(path_);
    for (const auto& part : parts) p /= part;
    return p.string();
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators keep white space and NUL bytes, which formatted reads would skip or
    // split on.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool fileExists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

void removePath(const std::string& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // On an error the iterator equals the end, so the loop does not run. The order of entries is
    // unspecified, hence the sort.
    for (const auto& entry : fs::directory_iterator(directory, error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace korven::testhost
