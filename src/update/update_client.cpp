#include "update/update_client.h"

#include "platform/settings.h"

namespace KorvenUpdateShield {

KorvenUpdateClient::KorvenUpdateClient()
    : autoCheck(korven::platform::ReadSettingInt("Updates", "AutoCheck", 1) != 0) {}

KorvenUpdateClient::~KorvenUpdateClient() {
    // A check still holding the guard must see the client gone before anything else goes.
    std::lock_guard<std::mutex> guard(lifeGuard->mutex);
    lifeGuard->alive = false;
}

}  // namespace KorvenUpdateShield
