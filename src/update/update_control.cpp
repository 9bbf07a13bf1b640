/*
 * Runs the click action: a check on the calling thread, a snapshot of its result, then the panel
 * or the message box, whose answer starts the updater or opens the portal. The answer may arrive
 * after the client is gone, so the callback holds copies and the shared guard instead of the
 * client. Windows and outside effects come in through UpdateUi and UpdateActions.
 */
#include "update/update_control.h"

#include "platform/program_launch.h"
#include "update/build_settings.h"
#include "update/update_check.h"
#include "update/update_panel.h"
#include "update/updater_launch.h"

namespace KorvenUpdateShield {

UpdateActions UpdateActions::standard() {
    UpdateActions a;
    a.runCheck = RunUpdateCheck;
    a.launchUpdater = LaunchUpdater;
    a.openPortal = [](korven::platform::NativeWindow owner) {
        korven::platform::openWebPage(settings::kReleasePortalUrl, owner);
    };
    return a;
}

std::string fallbackBoxText(const std::string& productName, const std::string& installedVersion) {
    return "KORVEN AUDIO SUITE // UPDATE CONTROL\n\n" + productName + " v" + installedVersion +
           "\n\n[YES] Launch KorvenUpdater (All 15 Plugins)\n[NO] Open Release Portal\n[CANCEL] Close";
}

void OpenUpdateControl(KorvenUpdateClient& client, korven::platform::NativeWindow editorWindow, UpdateUi& ui,
                       const UpdateActions& actions) {
    const korven::platform::NativeWindow owner = ui.owner(editorWindow);
    // Sharing ownership keeps the guard's mutex and flag valid after the client is destroyed.
    const std::shared_ptr<KorvenUpdateClient::LifeGuard> guard = client.lifeGuard;
    bool alive = false;
    {
        std::lock_guard<std::mutex> hold(guard->mutex);
        alive = guard->alive;
    }
    if (alive) {
        std::string productName;
        uint32_t installedBuild = 0;
        {
            std::lock_guard<std::mutex> hold(client.lock);
            productName = client.status.productName;
            installedBuild = client.status.installedBuild;
        }
        // Called with no lock held: publishing takes the guard's mutex and client.lock itself, and
        // std::mutex cannot be locked twice by one thread.
        actions.runCheck(&client, guard, productName, installedBuild);
    }
    UpdateStatus status;
    {
        std::lock_guard<std::mutex> hold(client.lock);
        // Copied after the check, so the panel shows what it has just found.
        status = client.status;
    }
    const UpdateState state = client.currentState();

    // From here on the client may be destroyed by the host (a modal panel's loop runs
    // every message of the thread; a modeless one answers after the click returned): the
    // answer uses only copies and the shared guard.
    UpdateAnswer act = [guard, owner, installPath = status.installPath, actions](int answer) {
        {
            // The mutex is released before the action runs, so a slow launch does not hold up the
            // client's destructor.
            std::lock_guard<std::mutex> hold(guard->mutex);
            if (!guard->alive) return;
        }
        // Other answers, such as 2 for closed or 0 for no box, do nothing.
        if (answer == kAnswerUpdater) {
            actions.launchUpdater(installPath, owner);
        } else if (answer == kAnswerPortal) {
            actions.openPortal(owner);
        }
    };
    // The panel gets a copy of act, so the original is still there for the message box when this
    // returns false.
    if (!ui.showPanel(owner, status, state, act)) {
        ui.askYesNoCancel(owner, fallbackBoxText(status.productName, status.installedVersion), kFallbackCaption,
                          std::move(act));
    }
}

}  // namespace KorvenUpdateShield
