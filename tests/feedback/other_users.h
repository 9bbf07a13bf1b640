// What other users of the machine can do to a folder, for real. Linux: a second Unix
// user to own what another user could plant, made with useradd when the tests run as
// root and it does not exist yet (elsewhere the tests that need it are skipped with the
// reason). Windows: a folder whose DACL lets everyone add to it.
#pragma once

#include <string>

#if defined(_WIN32)
namespace korven::feedbacktest {

// Adds an entry granting Everyone the right to add files and folders, as a folder made
// at a drive's root inherits. False when the DACL could not be changed.
bool grantEveryoneWrite(const std::string& path);

}  // namespace korven::feedbacktest
#else
#include <sys/types.h>

namespace korven::feedbacktest {

class SecondUser {
public:
    SecondUser();
    bool available() const { return available_; }
    const std::string& whyNot() const { return whyNot_; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }

private:
    bool available_ = false;
    std::string whyNot_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

}  // namespace korven::feedbacktest
#endif
