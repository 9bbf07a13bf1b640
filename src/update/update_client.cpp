#include "update/update_client.h"

namespace KorvenUpdateShield {

KorvenUpdateClient::~KorvenUpdateClient() {
    // A check still holding the guard must see the client gone before anything else goes.
    std::lock_guard<std::mutex> guard(lifeGuard->mutex);
    lifeGuard->alive = false;
}

void fillInstallIdentity(KorvenUpdateClient& client) {
    std::lock_guard<std::mutex> guard(client.lock);
    client.status.productName = korven::kProductName;
    client.status.installedVersion = kInstalledVersion;
    client.status.installedBuild = kInstalledBuild;
}

}  // namespace KorvenUpdateShield
