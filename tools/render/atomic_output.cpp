/*
 * Writes a file under a temporary name and puts it in place with a rename as the last step.
 * Building an AtomicFile only chooses the name; the caller then writes to temporary() and calls
 * commit(). If an error leaves the scope before that, the destructor deletes the temporary and the
 * old target stays.
 */
#include "atomic_output.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "errors.h"

namespace korven::render {
namespace {

std::string temporaryNameFor(const std::string& target) {
    static std::atomic<int> counter{0};
    const std::filesystem::path path(target);
    // Hidden, in the same folder (so the rename stays on one file system), unique per process.
    const std::string name = "." + path.filename().string() + ".korven-tmp-" + std::to_string(getpid()) + "-" +
                             std::to_string(counter++);
    return (path.parent_path() / name).string();
}

}  // namespace

// target_ must stay declared before temporary_, whose name is built from it.
AtomicFile::AtomicFile(std::string target) : target_(std::move(target)), temporary_(temporaryNameFor(target_)) {}

AtomicFile::~AtomicFile() {
    if (!committed_) std::remove(temporary_.c_str());
}

void AtomicFile::commit() {
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw ToolError("cannot write '" + target_ + "': " + std::strerror(errno));
    }
    committed_ = true;
}

void writeBytes(const std::string& path, const std::string& shownName, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) throw ToolError("cannot write '" + shownName + "': " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int savedErrno = errno;
    // A buffered write may fail only in fclose, so its result counts as well. It can also change
    // errno, hence the copy saved for a failed fwrite.
    if (std::fclose(f) != 0 || !written) {
        throw ToolError("cannot write '" + shownName + "': " + std::strerror(written ? errno : savedErrno));
    }
}

void writeFileAtomically(const std::string& path, const std::string& bytes) {
    AtomicFile file(path);
    writeBytes(file.temporary(), path, bytes);
    file.commit();
}

}  // namespace korven::render
