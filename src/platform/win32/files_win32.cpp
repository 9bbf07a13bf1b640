#include <windows.h>

#include "platform/files.h"
#include "platform/user_folders.h"

namespace korven::platform {

size_t userDataRoot(PathChar* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return 0;
    buffer[0] = L'\0';
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", buffer, static_cast<DWORD>(capacity));
    // The call returns the length without the NUL when the value fits, otherwise the size needed
    // with it. With capacity 10, nine characters return 9 and are accepted; ten return 11 and are
    // refused.
    if (length == 0 || length >= capacity) {
        buffer[0] = L'\0';
        return 0;
    }
    return length;
}

bool createDirectory(const PathChar* path) {
    if (CreateDirectoryW(path, nullptr)) return true;
    return GetLastError() == ERROR_ALREADY_EXISTS;
}

// Makes no system call: a root that is not empty counts as success, which matches the empty string
// userDataRoot leaves when it fails.
bool createUserDataRoot(PathChar* root) { return root != nullptr && root[0] != L'\0'; }

bool appendToFile(const PathChar* path, const char* bytes, size_t size) {
    // Append access alone makes the system place the bytes at the current end of the file, even
    // when another process has written since the open.
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
    return ok && written == size;
}

const char* textLineEnd() { return "\r\n"; }

bool fileSize(const PathChar* path, uint64_t& size) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return false;
    size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

bool readWholeFile(const PathChar* path, std::string& content) {
    // Shared for delete too, so a reader never blocks another instance's save.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // Cleared only after the open succeeded, so a missing file leaves the caller's content
    // untouched.
    content.clear();
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) content.append(chunk, got);
    CloseHandle(file);
    return true;
}

bool writeNewFile(const PathChar* path, const std::string& content) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    const BOOL closed = CloseHandle(file);
    return ok && closed && written == content.size();
}

NewFileResult writeNewFileDurably(const PathChar* path, const std::string& content) {
    // CREATE_NEW never opens an existing file, so NameTaken means that file was not changed.
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFileResult::NameTaken
                                                                           : NewFileResult::Failed;
    }
    DWORD written = 0;
    const BOOL ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                    written == content.size() && FlushFileBuffers(file);
    // The close comes first in the condition so that it also runs after a failed write; the
    // unshared handle would otherwise block the delete. What is deleted is the partial file this
    // call created.
    if (CloseHandle(file) && ok) return NewFileResult::Written;
    DeleteFileW(path);
    return NewFileResult::Failed;
}

bool replaceFileWith(const PathChar* from, const PathChar* to) {
    return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool removeFile(const PathChar* path) { return DeleteFileW(path) != 0; }

std::vector<std::string> plainFileNamesIn(const PathChar* folder) {
    std::vector<std::string> names;
    std::wstring pattern(folder);
    pattern += L"\\*";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
        std::string name;
        bool ascii = true;
        for (const wchar_t* c = found.cFileName; *c != L'\0'; ++c) {
            ascii = ascii && *c < 0x80;
            name.push_back(static_cast<char>(*c));
        }
        if (ascii) names.push_back(std::move(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

uint32_t currentProcessId() { return GetCurrentProcessId(); }

bool processIsRunning(uint32_t id) {
    if (id == 0) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;  // another user's
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

namespace {

// The handle's file is a plain file on a disk: no reparse point, no folder, no device.
bool isPlainFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info)) return false;
    return (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

}  // namespace

ExclusiveFile::~ExclusiveFile() { close(); }

CreateResult ExclusiveFile::create(const std::string& path) {
    close();
    failed_ = false;
    // CREATE_NEW fails on any existing name; FILE_FLAG_OPEN_REPARSE_POINT acts on the
    // name itself, never on what a reparse point there leads to.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CreateResult::NameTaken
                                                                           : CreateResult::Failed;
    }
    if (!isPlainFile(file)) {
        CloseHandle(file);
        return CreateResult::Failed;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
    return CreateResult::Created;
}

bool ExclusiveFile::write(const void* bytes, size_t size) {
    if (handle_ == -1 || failed_) return false;
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(handle_), at, chunk, &written, nullptr) || written == 0) {
            failed_ = true;
            return false;
        }
        at += written;
        size -= written;
    }
    return true;
}

bool ExclusiveFile::flush() {
    if (handle_ == -1 || failed_) return false;
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(handle_))) failed_ = true;
    return !failed_;
}

bool ExclusiveFile::close() {
    if (handle_ == -1) return false;
    const bool closed = CloseHandle(reinterpret_cast<HANDLE>(handle_)) != 0;
    handle_ = -1;
    return closed && !failed_;
}

bool appendToPlainFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = isPlainFile(file) &&
                    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    return CloseHandle(file) && ok;
}

bool rewritePlainFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Cut only once it is known to be a plain file.
    const bool ok = isPlainFile(file) && SetEndOfFile(file) &&
                    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    return CloseHandle(file) && ok;
}

bool readPlainFile(const std::string& path, size_t maxBytes, std::string& content) {
    content.clear();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool ok = isPlainFile(file) && GetFileSizeEx(file, &size) && static_cast<uint64_t>(size.QuadPart) <= maxBytes;
    char chunk[4096];
    DWORD got = 0;
    while (ok && ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        content.append(chunk, got);
        if (content.size() > maxBytes) ok = false;
    }
    CloseHandle(file);
    if (!ok) content.clear();
    return ok;
}

}  // namespace korven::platform
