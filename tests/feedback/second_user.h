// A second Unix user on this machine, to own what another user could plant. Made with
// useradd when the tests run as root and it does not exist yet; elsewhere the tests that
// need it are skipped with the reason.
#pragma once

#include <string>

#if !defined(_WIN32)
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
