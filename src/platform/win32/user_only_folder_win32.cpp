#include "platform/win32/user_only_folder.h"

#include <aclapi.h>

namespace korven::platform {

UserOnlySecurity::UserOnlySecurity() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user_.resize(size);
    const bool known = size > 0 && GetTokenInformation(token, TokenUser, user_.data(), size, &size);
    CloseHandle(token);
    if (!known) {
        user_.clear();
        return;
    }
    EXPLICIT_ACCESSA access{};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    access.Trustee.ptstrName = static_cast<LPSTR>(user());
    if (SetEntriesInAclA(1, &access, nullptr, &acl_) != ERROR_SUCCESS) {
        acl_ = nullptr;
        return;
    }
    // Protected: the entries a parent hands down do not apply.
    valid_ = InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
             SetSecurityDescriptorDacl(&descriptor_, TRUE, acl_, FALSE) &&
             SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
}

UserOnlySecurity::~UserOnlySecurity() {
    if (acl_ != nullptr) LocalFree(acl_);
}

bool makeUserOnlyFolder(const std::string& folder) {
    UserOnlySecurity security;
    if (!security.valid()) return false;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, security.descriptor(), FALSE};
    if (CreateDirectoryA(folder.c_str(), &attributes)) return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    const DWORD found = GetFileAttributesA(folder.c_str());
    return found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (found & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
           SetNamedSecurityInfoA(const_cast<char*>(folder.c_str()), SE_FILE_OBJECT,
                                 DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                 security.dacl(), nullptr) == ERROR_SUCCESS;
}

}  // namespace korven::platform
