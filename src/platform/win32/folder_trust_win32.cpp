#include <windows.h>
#include <aclapi.h>

#include <string>
#include <vector>

#include "platform/folder_trust.h"

namespace korven::platform {
namespace {

constexpr size_t kLongestPath = 32767;

// Rights that let a holder change what the folder holds or who may: add or remove
// entries, write, delete, or rewrite its security.
constexpr ACCESS_MASK kChangingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD | FILE_WRITE_EA |
                                        DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL |
                                        MAXIMUM_ALLOWED;

// The SID of the user this process runs as, copied out of its token.
bool currentUserSid(std::vector<BYTE>& sid) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size == 0 ? 1 : size);
    const bool ok = size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    CloseHandle(token);
    if (!ok) return false;
    const PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    if (!IsValidSid(user)) return false;
    sid.assign(static_cast<BYTE*>(user), static_cast<BYTE*>(user) + GetLengthSid(user));
    return true;
}

bool isOwnSide(PSID sid, PSID user) {
    return EqualSid(sid, user) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid) ||
           IsWellKnownSid(sid, WinLocalSystemSid);
}

// No component of the path, from its drive or share down, is a reparse point (a
// junction or a link can send the path anywhere), and the last one is a folder.
bool noReparsePointOnTheWay(const std::string& path) {
    size_t at = path.find_first_of("\\/", path.rfind(':') == std::string::npos ? 0 : path.find(':') + 1);
    for (;;) {
        const size_t next = at == std::string::npos ? std::string::npos : path.find_first_of("\\/", at + 1);
        const std::string soFar = next == std::string::npos ? path : path.substr(0, next);
        if (!soFar.empty() && soFar.back() != ':' && soFar.back() != '\\' && soFar.back() != '/') {
            const DWORD attributes = GetFileAttributesA(soFar.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES) return false;
            if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return false;
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
        }
        if (next == std::string::npos) return true;
        at = next;
    }
}

// "X:\..." or "\\server\share\...": a relative or drive-relative path names a folder
// that depends on the process's current folder.
bool isAbsolute(const std::string& path) {
    if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) return true;
    return path.size() >= 3 && path[0] == '\\' && path[1] == '\\';
}

bool hasDotComponent(const std::string& path) {
    size_t at = 0;
    while (at <= path.size()) {
        size_t end = path.find_first_of("\\/", at);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(at, end - at);
        if (name == "." || name == "..") return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

// The rule: no reparse point on the path; the folder's owner is the user, the
// Administrators group or SYSTEM; its DACL exists and allows no right that changes the
// folder (write, append, delete, write-DAC, write-owner) to any SID but the user's,
// Administrators, SYSTEM and CREATOR OWNER (which stands for whoever creates an entry,
// here the user). Entries meant only for children count too: others could change the
// files created in the folder.
bool isPrivateFolder(const std::string& path) {
    if (path.empty() || path.size() > kLongestPath || !isAbsolute(path) || hasDotComponent(path)) return false;
    if (path.find('\0') != std::string::npos) return false;
    if (!noReparsePointOnTheWay(path)) return false;

    std::vector<BYTE> userSid;
    if (!currentUserSid(userSid)) return false;
    const PSID user = userSid.data();

    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    bool trusted = owner != nullptr && IsValidSid(owner) && isOwnSide(owner, user) && dacl != nullptr;
    for (DWORD i = 0; trusted && i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry)) {
            trusted = false;
            break;
        }
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceType == ACCESS_DENIED_ACE_TYPE || header->AceType == ACCESS_DENIED_OBJECT_ACE_TYPE) continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            trusted = false;  // a kind of grant this check does not read
            break;
        }
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if ((allowed->Mask & kChangingRights) == 0) continue;
        if (!isOwnSide(sid, user) && !IsWellKnownSid(sid, WinCreatorOwnerSid)) trusted = false;
    }
    LocalFree(descriptor);
    return trusted;
}

}  // namespace korven::platform
