// The click action behind the update badge and banner: a fresh check, then the panel (or
// a message box when the panel cannot be made), then the user's answer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/native_window.h"
#include "update/update_client.h"

namespace KorvenUpdateShield {

// What the action asks of the windows around it; the native window layer provides it.
class UpdateUi {
public:
    virtual ~UpdateUi() = default;
    // The editor's window; else the thread's active window; else the foreground window.
    virtual korven::platform::NativeWindow owner(korven::platform::NativeWindow editorWindow) = 0;
    // The modal panel's answer (6, 7 or 2); -1 when its window cannot be created.
    virtual int showPanel(korven::platform::NativeWindow owner, const UpdateStatus& status, UpdateState state) = 0;
    // A topmost information box with Yes, No and Cancel: 6, 7 or 2.
    virtual int askYesNoCancel(korven::platform::NativeWindow owner, const std::string& text,
                               const std::string& caption) = 0;
};

// The steps that reach beyond the windows; standard() gives the real ones.
struct UpdateActions {
    std::function<void(KorvenUpdateClient*, const std::shared_ptr<KorvenUpdateClient::LifeGuard>&,
                       const std::string&, uint32_t)>
        runCheck;
    std::function<void(const std::string& installPath, korven::platform::NativeWindow)> launchUpdater;
    std::function<void(korven::platform::NativeWindow)> openPortal;

    static UpdateActions standard();
};

constexpr const char* kFallbackCaption = "Korven Audio Suite - Auto-Updater";
std::string fallbackBoxText(const std::string& productName, const std::string& installedVersion);

// Runs to completion on the editor's thread. Every value it needs after the panel is
// copied before the panel opens; when the client is torn down while the panel is open,
// nothing more happens once it closes.
void OpenUpdateControl(KorvenUpdateClient& client, korven::platform::NativeWindow editorWindow, UpdateUi& ui,
                       const UpdateActions& actions = UpdateActions::standard());

}  // namespace KorvenUpdateShield
