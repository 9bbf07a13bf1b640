// The update client each instance owns: install identity, the latest release seen and
// the outcome of the last check. The check itself lives elsewhere; this is its data.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "common/identity.h"

namespace KorvenUpdateShield {

enum UpdateState : int32_t {
    Idle = 0,
    UpToDate = 1,
    UpdateAvailable = 2,
    CheckFailed = 3,
};

struct UpdateStatus {
    std::string productName;
    std::string installedVersion;
    uint32_t installedBuild = 0;
    std::string latestVersion;
    uint32_t latestBuild = 0;
    std::string releaseUrl;
    std::string releaseNotes;
    std::string installPath;
};

class KorvenUpdateClient {
public:
    // Lifetime token a running check consults before it starts and before it publishes.
    struct LifeGuard {
        std::mutex mutex;
        bool alive = true;
    };

    std::atomic<int32_t> state{Idle};
    UpdateStatus status;  // guarded by lock
    bool autoCheck = true;
    std::mutex lock;
    std::shared_ptr<LifeGuard> lifeGuard = std::make_shared<LifeGuard>();

    // autoCheck from [Updates] AutoCheck (default on); nothing consults it yet.
    KorvenUpdateClient();
    ~KorvenUpdateClient();
    KorvenUpdateClient(const KorvenUpdateClient&) = delete;
    KorvenUpdateClient& operator=(const KorvenUpdateClient&) = delete;

    UpdateState currentState() const { return static_cast<UpdateState>(state.load()); }
};

constexpr const char* kInstalledVersion = korven::kProductVersion;
constexpr uint32_t kInstalledBuild = korven::kBuildNumber;

}  // namespace KorvenUpdateShield
