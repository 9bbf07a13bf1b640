// The Linux editor windows: an X11 window per open editor, created inside the window id
// the host passes to open the editor and driven by its idle calls.
#include "native/x11/editor_window_linux.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "editor/compact_size.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "native/x11/x11_editor_host.h"
#include "native/x11/x11_editor_window.h"
#include "shield/host_shield.h"

namespace korven::platform {
namespace {

X11EditorWindow* windowOf(editor::EditorPort& plugin) {
    return static_cast<X11EditorWindow*>(static_cast<RepaintMark*>(plugin.editorState().editorWindow));
}

// A host may close an editor from another thread than the one that idles it: the
// windows' calls take turns, so a window is never destroyed under an idle call and its
// connection is never used by two threads at once. An idle call that finds the windows
// busy is skipped; opening and closing wait for their turn however long the call in
// flight takes (a slow host callback, a stalled X server), because the instance may be
// freed right after a close returns. Each turn runs under the shield's guard, so a fault
// inside it cannot jump past the end of the turn and leave the others waiting.
class LinuxEditorWindows : public editor::EditorWindows {
public:
    bool create(editor::EditorPort& plugin, NativeWindow parent) override {
        bool made = false;
        if (!takeTurn(true)) return false;
        shield::guarded(shield::Component::WndProc, [&] {
            editor::EditorState& ed = plugin.editorState();
            if (ed.editorWindow != nullptr) return;
            // The host passes its X11 window id in the pointer.
            const auto parentId = static_cast<X11EditorWindow::Window>(reinterpret_cast<uintptr_t>(parent));
            X11EditorWindow* window = X11EditorWindow::open(plugin, parentId, ed.size.width,
                                                            ed.size.height);
            if (window == nullptr) return;
            ed.editorWindow = handleOf(*window);
            made = true;
        });
        endTurn();
        return made;
    }
    void destroy(editor::EditorPort& plugin) override {
        if (!takeTurn(true)) {
            // Closed from inside this thread's own idle call (a host callback): the idle
            // call destroys the window when it ends.
            std::lock_guard<std::mutex> guard(lock_);
            closing_ = &plugin;
            return;
        }
        shield::guarded(shield::Component::WndProc, [&] { destroyInTurn(plugin); });
        endTurn();
    }
    // Cairo needs no start-up or shutdown; the surfaces are gone with the window.
    void shutdownGraphics(editor::EditorPort& plugin) override { editor::releaseEditorSurfaces(plugin.editorState()); }
    void idle(editor::EditorPort& plugin) override {
        if (!takeTurn(false)) return;
        shield::guarded(shield::Component::WndProc, [&] {
            X11EditorWindow* window = windowOf(plugin);
            if (window != nullptr && !window->idle()) destroyInTurn(plugin);  // the parent took it down
        });
        editor::EditorPort* closing = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock_);
            closing = closing_;
            closing_ = nullptr;
        }
        if (closing != nullptr) shield::guarded(shield::Component::WndProc, [&] { destroyInTurn(*closing); });
        endTurn();
    }

    unsigned long windowId(editor::EditorPort& plugin) {
        unsigned long id = 0;
        if (!takeTurn(true)) return 0;
        shield::guarded(shield::Component::WndProc, [&] {
            if (X11EditorWindow* window = windowOf(plugin)) id = window->window();
        });
        endTurn();
        return id;
    }
    bool setCompact(editor::EditorPort& plugin, bool compact) {
        bool done = false;
        if (!takeTurn(true)) return false;
        shield::guarded(shield::Component::WndProc, [&] {
            X11EditorWindow* window = windowOf(plugin);
            if (window == nullptr) return;
            X11EditorHost host(*window);
            editor::setCompactSize(plugin, &host, compact);
            done = true;
        });
        endTurn();
        return done;
    }

private:
    // wait: for opening and closing; an idle call only takes a free turn. False when the
    // turn is not taken: busy for an idle call, or held by this very thread further up.
    bool takeTurn(bool wait) {
        std::unique_lock<std::mutex> guard(lock_);
        const std::thread::id self = std::this_thread::get_id();
        if (busy_ && (!wait || holder_ == self)) return false;
        freed_.wait(guard, [&] { return !busy_; });
        busy_ = true;
        holder_ = self;
        return true;
    }
    void endTurn() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            busy_ = false;
            holder_ = {};
        }
        freed_.notify_all();
    }

    void destroyInTurn(editor::EditorPort& plugin) {
        X11EditorWindow* window = windowOf(plugin);
        if (window == nullptr) return;
        editor::EditorView(plugin).windowDestroyed(handleOf(*window));
        delete window;
        plugin.editorState().editorWindow = nullptr;
    }

    std::mutex lock_;  // guards the fields below only, never held through a turn
    std::condition_variable freed_;
    bool busy_ = false;
    std::thread::id holder_;
    editor::EditorPort* closing_ = nullptr;  // closed during its own idle call
};

}  // namespace

namespace {

LinuxEditorWindows& linuxEditorWindows() {
    // Never destroyed: a host may close an instance while the library's statics go.
    static LinuxEditorWindows& windows = *new LinuxEditorWindows;
    return windows;
}

}  // namespace

editor::EditorWindows& nativeEditorWindows() { return linuxEditorWindows(); }

unsigned long openEditorWindowId(editor::EditorPort& plugin) { return linuxEditorWindows().windowId(plugin); }

bool setEditorCompact(editor::EditorPort& plugin, bool compact) { return linuxEditorWindows().setCompact(plugin, compact); }

}  // namespace korven::platform
