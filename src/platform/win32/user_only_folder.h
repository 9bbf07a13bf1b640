// A folder only the running user can enter: created with a protected DACL that has a
// single entry, for the user (no inherited entries for Users or Everyone).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace korven::platform {

// The security descriptor of such a folder; valid() is false when it could not be made.
class UserOnlySecurity {
public:
    UserOnlySecurity();
    ~UserOnlySecurity();
    UserOnlySecurity(const UserOnlySecurity&) = delete;
    UserOnlySecurity& operator=(const UserOnlySecurity&) = delete;

    bool valid() const { return valid_; }
    PSECURITY_DESCRIPTOR descriptor() { return &descriptor_; }
    PACL dacl() const { return acl_; }
    PSID user() { return user_.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid; }

private:
    std::vector<unsigned char> user_;
    PACL acl_ = nullptr;
    SECURITY_DESCRIPTOR descriptor_{};
    bool valid_ = false;
};

// Creates the folder with that descriptor, or gives an existing folder (not a reparse
// point) that DACL again. False on any failure.
bool makeUserOnlyFolder(const std::string& folder);

}  // namespace korven::platform
