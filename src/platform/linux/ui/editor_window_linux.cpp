// The Linux editor windows: an X11 window per open editor, created inside the window id
// the host passes to effEditOpen and driven by its effEditIdle calls.
#include "platform/linux/ui/editor_window_linux.h"

#include <cstdint>
#include <chrono>
#include <mutex>
#include <thread>

#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "platform/linux/ui/x11_editor_window.h"

namespace korven::platform {
namespace {

X11EditorWindow* windowOf(editor::EditorPort& plugin) {
    return static_cast<X11EditorWindow*>(static_cast<RepaintMark*>(plugin.editorState().editorWindow));
}

// A host may close an editor from another thread than the one that idles it: the
// windows' calls take turns, so a window is never destroyed under an idle call and its
// connection is never used by two threads at once. A fault the shield catches jumps
// past any unlock, so nothing here waits for ever: an idle call that finds the windows
// busy is skipped, opening and closing wait two seconds at most.
class LinuxEditorWindows : public editor::EditorWindows {
public:
    bool create(editor::EditorPort& plugin, NativeWindow parent) override {
        Turn turn(lock_, kWait);
        editor::EditorState& ed = plugin.editorState();
        if (ed.editorWindow != nullptr) return false;
        // The host passes its X11 window id in the pointer.
        const auto parentId = static_cast<X11EditorWindow::Window>(reinterpret_cast<uintptr_t>(parent));
        X11EditorWindow* window = X11EditorWindow::open(plugin, parentId, ed.editorRect.right - ed.editorRect.left,
                                                        ed.editorRect.bottom - ed.editorRect.top);
        if (window == nullptr) return false;
        ed.editorWindow = handleOf(*window);
        return true;
    }
    void destroy(editor::EditorPort& plugin) override {
        Turn turn(lock_, kWait);
        destroyLocked(plugin);
    }
    // Cairo needs no start-up or shutdown; the surfaces are gone with the window.
    void shutdownGraphics(editor::EditorPort& plugin) override { editor::releaseEditorSurfaces(plugin.editorState()); }
    void idle(editor::EditorPort& plugin) override {
        Turn turn(lock_, std::chrono::milliseconds(0));
        if (!turn.taken) return;
        X11EditorWindow* window = windowOf(plugin);
        if (window != nullptr && !window->idle()) destroyLocked(plugin);  // the parent took it down
    }

private:
    static constexpr std::chrono::milliseconds kWait{2000};
    // Tried in steps rather than with a timed lock: the sanitizers see every step.
    struct Turn {
        Turn(std::mutex& lock, std::chrono::milliseconds wait) : lock_(lock), taken(lock.try_lock()) {
            const auto end = std::chrono::steady_clock::now() + wait;
            while (!taken && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                taken = lock_.try_lock();
            }
        }
        ~Turn() {
            if (taken) lock_.unlock();
        }
        std::mutex& lock_;
        bool taken;
    };

    void destroyLocked(editor::EditorPort& plugin) {
        X11EditorWindow* window = windowOf(plugin);
        if (window == nullptr) return;
        editor::EditorView(plugin).windowDestroyed(handleOf(*window));
        delete window;
        plugin.editorState().editorWindow = nullptr;
    }

    std::mutex lock_;
};

}  // namespace

editor::EditorWindows& nativeEditorWindows() {
    // Never destroyed: a host may close an instance while the library's statics go.
    static LinuxEditorWindows& windows = *new LinuxEditorWindows;
    return windows;
}

}  // namespace korven::platform
