#include "other_users.h"

#if defined(_WIN32)
#include <windows.h>
#include <aclapi.h>

namespace korven::feedbacktest {

bool grantEveryoneWrite(const std::string& path) {
    PSID everyone = nullptr;
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone)) return false;
    PACL oldDacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    bool done = false;
    if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &oldDacl,
                              nullptr, &descriptor) == ERROR_SUCCESS) {
        EXPLICIT_ACCESSA access{};
        access.grfAccessPermissions = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_GENERIC_READ;
        access.grfAccessMode = GRANT_ACCESS;
        access.grfInheritance = NO_INHERITANCE;
        access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
        access.Trustee.ptstrName = static_cast<LPSTR>(everyone);
        PACL newDacl = nullptr;
        if (SetEntriesInAclA(1, &access, oldDacl, &newDacl) == ERROR_SUCCESS) {
            done = SetNamedSecurityInfoA(const_cast<char*>(path.c_str()), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                         nullptr, nullptr, newDacl, nullptr) == ERROR_SUCCESS;
            LocalFree(newDacl);
        }
        LocalFree(descriptor);
    }
    FreeSid(everyone);
    return done;
}

}  // namespace korven::feedbacktest

#else
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace korven::feedbacktest {
namespace {

constexpr char kName[] = "korvenother";

}  // namespace

SecondUser::SecondUser() {
    if (geteuid() != 0) {
        whyNot_ = "needs root to make a second user (useradd) and to hand it a folder (chown)";
        return;
    }
    if (getpwnam(kName) == nullptr) {
        std::system("useradd --system --no-create-home --shell /usr/sbin/nologin korvenother >/dev/null 2>&1");
    }
    const passwd* entry = getpwnam(kName);
    if (entry == nullptr || entry->pw_uid == 0) {
        whyNot_ = "useradd could not make the user korvenother";
        return;
    }
    uid_ = entry->pw_uid;
    gid_ = entry->pw_gid;
    available_ = true;
}

}  // namespace korven::feedbacktest
#endif
