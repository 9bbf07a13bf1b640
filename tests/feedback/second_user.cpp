/*
 * Looks up a second Unix user, making it first if needed, so that tests can hand it a folder. The
 * constructor does it all: it either fills in the ids and sets available_, or leaves a reason in
 * whyNot_.
 */
#include "second_user.h"

#if !defined(_WIN32)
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
