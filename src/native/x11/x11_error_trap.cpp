#include "native/x11/x11_error_trap.h"

#include <atomic>

#include <X11/Xlib.h>

namespace korven::platform {
namespace {

// The innermost trap of this thread; the handler is process-wide, so a trap on another
// thread's display is found through its own thread's chain only.
thread_local X11ErrorTrap* tInnermost = nullptr;
// The host's handler (or Xlib's), which gets every error that is not ours.
std::atomic<XErrorHandler> gHostHandler{nullptr};

}  // namespace

struct X11ErrorTrapChain {
    static int handle(Display* display, XErrorEvent* error) {
        for (X11ErrorTrap* trap = tInnermost; trap != nullptr; trap = trap->outer_) {
            if (trap->display_ != display) continue;
            ++trap->errors_;
            return 0;
        }
        const XErrorHandler host = gHostHandler.load();
        return host != nullptr ? host(display, error) : 0;
    }
};

X11ErrorTrap::X11ErrorTrap(_XDisplay* display)
    : display_(display), outer_(tInnermost) {
    const XErrorHandler previous = XSetErrorHandler(&X11ErrorTrapChain::handle);
    if (previous != &X11ErrorTrapChain::handle) gHostHandler.store(previous);
    tInnermost = this;
}

X11ErrorTrap::~X11ErrorTrap() {
    if (display_ != nullptr) XSync(display_, False);
    tInnermost = outer_;
    if (outer_ == nullptr) XSetErrorHandler(gHostHandler.load());
}

int X11ErrorTrap::errors() {
    if (display_ != nullptr) XSync(display_, False);
    return errors_;
}



}  // namespace korven::platform
