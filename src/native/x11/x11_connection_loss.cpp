#include "native/x11/x11_connection_loss.h"
#include "native/x11/x11_features.h"

#include <algorithm>
#include <mutex>
#include <vector>

#if !KORVEN_HAVE_IO_ERROR_EXIT_HANDLER
#include <csetjmp>
#endif

#include <X11/Xlib.h>

namespace korven::platform {
namespace {

// Never destroyed: a host may unload us while another thread still reads them.
std::mutex& watchLock() {
    static std::mutex& lock = *new std::mutex;
    return lock;
}
std::vector<X11ConnectionWatch*>& watches() {
    static std::vector<X11ConnectionWatch*>& live = *new std::vector<X11ConnectionWatch*>;
    return live;
}
// The handler before ours (the host's, or Xlib's own), for every display not watched.
std::atomic<XIOErrorHandler> gPreviousHandler{nullptr};

#if !KORVEN_HAVE_IO_ERROR_EXIT_HANDLER
// Where a watched call on this thread goes back to when its connection breaks.
struct JumpPoint {
    _XDisplay* display;
    std::jmp_buf* jump;
};
thread_local JumpPoint tJumpPoint{nullptr, nullptr};
#endif

}  // namespace

struct X11ConnectionLoss {
    static X11ConnectionWatch* find(Display* display) {
        std::lock_guard<std::mutex> guard(watchLock());
        for (X11ConnectionWatch* watch : watches())
            if (watch->display_ == display) return watch;
        return nullptr;
    }
    static int ioError(Display* display) {
        if (X11ConnectionWatch* watch = find(display)) {
            watch->lost_.store(true, std::memory_order_release);
#if !KORVEN_HAVE_IO_ERROR_EXIT_HANDLER
            if (tJumpPoint.display == display && tJumpPoint.jump != nullptr) std::longjmp(*tJumpPoint.jump, 1);
#endif
            return 0;
        }
        const XIOErrorHandler previous = gPreviousHandler.load();
        return previous != nullptr ? previous(display) : 0;
    }
    static void install() {
        const XIOErrorHandler previous = XSetIOErrorHandler(&ioError);
        if (previous != &ioError) gPreviousHandler.store(previous);
    }
#if KORVEN_HAVE_IO_ERROR_EXIT_HANDLER
    static void exitHandler(Display*, void*) {}  // lost_ is set: the editor closes at its next idle call
#endif
};

X11ConnectionWatch::X11ConnectionWatch(_XDisplay* display) : display_(display) {
    {
        std::lock_guard<std::mutex> guard(watchLock());
        watches().push_back(this);
    }
    X11ConnectionLoss::install();
#if KORVEN_HAVE_IO_ERROR_EXIT_HANDLER
    XSetIOErrorExitHandler(display, &X11ConnectionLoss::exitHandler, nullptr);
#endif
}

X11ConnectionWatch::~X11ConnectionWatch() {
    std::lock_guard<std::mutex> guard(watchLock());
    auto& live = watches();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool X11ConnectionWatch::run(void (*body)(void*), void* context) {
    if (lost()) return false;
    X11ConnectionLoss::install();
#if KORVEN_HAVE_IO_ERROR_EXIT_HANDLER
    body(context);
#else
    std::jmp_buf jump;
    const JumpPoint outer = tJumpPoint;
    if (setjmp(jump) == 0) {
        tJumpPoint = {display_, &jump};
        body(context);
    }
    tJumpPoint = outer;
#endif
    return !lost();
}

}  // namespace korven::platform
