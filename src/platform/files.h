// The few file operations the shield needs. The ones marked heap-free are used by the
// fault-log writer, which may run inside fault handling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/user_folders.h"

namespace korven::platform {

// Creates one directory level; an existing directory is no error. Heap-free.
bool createDirectory(const PathChar* path);

// Makes sure the per-user folder itself exists. Linux: a missing $XDG_CONFIG_HOME or
// ~/.config (and any missing folder above it) is created with mode 0700, as the XDG
// rules ask; Windows: the roaming folder is the system's, nothing is created. The path
// is changed during the call and given back as it was. Heap-free.
bool createUserDataRoot(PathChar* root);

// Appends the bytes as they stand (no line-end translation) in one write at the end of
// the file (O_APPEND, FILE_APPEND_DATA), creating the file if needed; a link is not
// followed (Linux). Heap-free.
bool appendToFile(const PathChar* path, const char* bytes, size_t size);

// The line end of the target's text files ("\r\n" on Windows).
const char* textLineEnd();

// Heap-free.
bool fileSize(const PathChar* path, uint64_t& size);
bool readWholeFile(const PathChar* path, std::string& content);

// Creates or truncates the file and writes all bytes; false if it cannot be created or
// a write fails.
bool writeNewFile(const PathChar* path, const std::string& content);

enum class NewFileResult { Written, NameTaken, Failed };

// Creates the file only if nothing has that name yet (never opening someone else's),
// writes all bytes and has them on the disk before it returns (Linux: flushed;
// Windows: written through). On a failure after creating it the file is removed.
// Linux: where the file system allows, the bytes go to a file without a name that gets
// its name once they are on the disk, so a writer killed meanwhile leaves nothing.
NewFileResult writeNewFileDurably(const PathChar* path, const std::string& content);

// Replaces `to` by `from` in one step (same folder), so readers see the old file or the
// new one, never a part; the change itself reaches the disk (Linux: the folder is
// flushed after the rename; Windows: written through). Heap-free.
bool replaceFileWith(const PathChar* from, const PathChar* to);
bool removeFile(const PathChar* path);

// The names of the plain files in the folder (no folders, no links), those whose names
// are ASCII; empty when it cannot be read.
std::vector<std::string> plainFileNamesIn(const PathChar* folder);

uint32_t currentProcessId();
// Whether a process of that id runs now (of any user); false for ids no process has.
bool processIsRunning(uint32_t id);

// Files the plug-in makes for itself in its own folders (reports, screenshots, their log,
// the install's random value), with narrow paths as the reporter keeps them. None of
// them goes through a link: a name that is a symbolic link (Windows: a reparse point),
// even one that points nowhere, is refused and nothing is written through it.
enum class CreateResult { Created, NameTaken, Failed };

class ExclusiveFile {
public:
    ExclusiveFile() = default;
    ~ExclusiveFile();  // closes what is still open; what was written stays
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    // Creates the file only when nothing, not even a link, has that name (Linux:
    // O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600; Windows: CREATE_NEW on the name itself,
    // FILE_FLAG_OPEN_REPARSE_POINT). NameTaken when something has.
    CreateResult create(const std::string& path);
    bool write(const void* bytes, size_t size);
    bool write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }
    // Has what was written on the disk (fsync, FlushFileBuffers).
    bool flush();
    bool isOpen() const { return handle_ != -1; }
    // True when the file was created and every write and the close itself succeeded.
    bool close();

private:
    intptr_t handle_ = -1;
    bool failed_ = false;
};

// Appends the bytes in one write to a plain file, created (0600) when missing; false,
// writing nothing, when the name is a link or anything but a plain file.
bool appendToPlainFile(const std::string& path, const std::string& bytes);

// Replaces the whole content of a plain file (created 0600 when missing); false, writing
// nothing, when the name is a link or anything but a plain file.
bool rewritePlainFile(const std::string& path, const std::string& bytes);

// The whole of a plain file of at most maxBytes, not read through a link; false when it
// is missing, a link, not a plain file or longer.
bool readPlainFile(const std::string& path, size_t maxBytes, std::string& content);

}  // namespace korven::platform
