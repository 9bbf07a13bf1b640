// The click action behind the update badge and banner: a fresh check, then the panel (or
// a message box when the panel cannot be made), then the user's answer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/native_window.h"
#include "update/update_client.h"

namespace KorvenUpdateShield {

// The answer of the panel or of its fall-back box: 6, 7 or 2 (0: no box could be shown).
using UpdateAnswer = std::function<void(int answer)>;

// What the action asks of the windows around it; the native window layer provides it.
// Where the window system has a modal loop that also runs the host's events (Win32),
// the answer comes before showPanel or askYesNoCancel returns; where it has none (X11),
// from a later event on the editor's thread, or never when the editor closes first.
class UpdateUi {
public:
    virtual ~UpdateUi() = default;
    // The editor's window; else the thread's active window; else the foreground window.
    virtual korven::platform::NativeWindow owner(korven::platform::NativeWindow editorWindow) = 0;
    // Opens the panel; false when its window cannot be created (done is then never called).
    virtual bool showPanel(korven::platform::NativeWindow owner, const UpdateStatus& status, UpdateState state,
                           UpdateAnswer done) = 0;
    // A topmost information box with Yes, No and Cancel.
    virtual void askYesNoCancel(korven::platform::NativeWindow owner, const std::string& text,
                                const std::string& caption, UpdateAnswer done) = 0;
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

// On the editor's thread: the check, then the panel. Its answer is acted on whenever it
// comes, with values copied before the panel opened; when the client was torn down
// meanwhile, nothing more happens.
void OpenUpdateControl(KorvenUpdateClient& client, korven::platform::NativeWindow editorWindow, UpdateUi& ui,
                       const UpdateActions& actions = UpdateActions::standard());

}  // namespace KorvenUpdateShield
