// The few file operations the shield needs. The ones marked heap-free are used by the
// fault-log writer, which may run inside fault handling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/user_folders.h"

namespace korven::platform {

// Creates one directory level; an existing directory is no error. Heap-free.
bool createDirectory(const PathChar* path);

// Appends the bytes as they stand (no line-end translation), creating the file if
// needed. Heap-free.
bool appendToFile(const PathChar* path, const char* bytes, size_t size);

// The line end of the target's text files ("\r\n" on Windows).
const char* textLineEnd();

bool fileSize(const PathChar* path, uint64_t& size);
bool readWholeFile(const PathChar* path, std::string& content);

// Creates or truncates the file and writes all bytes; false if it cannot be created or
// a write fails.
bool writeNewFile(const PathChar* path, const std::string& content);

// Replaces `to` by `from` in one step (same folder), so readers see the old file or the
// new one, never a part.
bool replaceFileWith(const PathChar* from, const PathChar* to);
bool removeFile(const PathChar* path);

uint32_t currentProcessId();

}  // namespace korven::platform
