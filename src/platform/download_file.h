// A file being downloaded: written under a temporary name beside its final one (created
// only where nothing has that name, never through a link), and put in place in one step
// once it is whole. A download that is not committed is removed, so the file of an
// earlier download stays as it was and no partial file is ever left.
#pragma once

#include <cstddef>
#include <string>

#include "platform/files.h"

namespace korven::platform {

class DownloadFile {
public:
    explicit DownloadFile(std::string finalPath) : finalPath_(std::move(finalPath)) {}
    ~DownloadFile();  // removes the temporary file unless committed
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // Creates the temporary file in the final path's folder; false when it cannot.
    bool create();
    // All bytes, or false.
    bool write(const char* data, size_t size);
    // Closes the temporary file and renames it to the final path (replacing what is
    // there, a link included, without following it); false leaves the final path as it was.
    bool commit();

private:
    void discard();

    std::string finalPath_;
    std::string tempPath_;
    ExclusiveFile file_;
    bool committed_ = false;
};

}  // namespace korven::platform
