// Xlib ends the whole process when a connection breaks (the X server went away, or a
// client killed ours): its default I/O error handler calls exit, and so does the host's
// toolkit's. The editor's own connection must never take the host down with it. A
// watched display that breaks is marked lost instead: the process-wide I/O error handler
// returns for it (every other display still goes to the handler that was there before),
// and Xlib's exit handler for it (XSetIOErrorExitHandler, libX11 1.7 and later) returns
// too. Without that function the handler jumps back to the watched call instead, as
// Xlib's manual allows for an I/O error handler that must not return.
#pragma once

#include <atomic>

struct _XDisplay;

namespace korven::platform {

class X11ConnectionWatch {
public:
    explicit X11ConnectionWatch(_XDisplay* display);
    ~X11ConnectionWatch();
    X11ConnectionWatch(const X11ConnectionWatch&) = delete;
    X11ConnectionWatch& operator=(const X11ConnectionWatch&) = delete;

    // The connection broke; no request on it reaches a server any more.
    bool lost() const { return lost_.load(std::memory_order_acquire); }

    // Runs body, which uses the display; false when the connection broke meanwhile (then
    // body may have been left part way, where Xlib has no exit handler). Puts our I/O error
    // handler back in front should the host have installed its own since.
    template <class Body>
    bool use(Body&& body) {
        return run(&call<Body>, &body);
    }

private:
    template <class Body>
    static void call(void* body) {
        (*static_cast<Body*>(body))();
    }
    bool run(void (*body)(void*), void* context);

    _XDisplay* display_;
    std::atomic<bool> lost_{false};

    friend struct X11ConnectionLoss;
};

}  // namespace korven::platform
