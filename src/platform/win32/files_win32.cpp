#include <windows.h>

#include "platform/files.h"
#include "platform/user_folders.h"

namespace korven::platform {

size_t userDataRoot(PathChar* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return 0;
    buffer[0] = L'\0';
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", buffer, static_cast<DWORD>(capacity));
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

bool createUserDataRoot(PathChar* root) { return root != nullptr && root[0] != L'\0'; }

bool appendToFile(const PathChar* path, const char* bytes, size_t size) {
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

}  // namespace korven::platform
