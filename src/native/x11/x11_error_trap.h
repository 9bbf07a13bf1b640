// Xlib's default error handler ends the process; a host must never die of an error on
// our connection (a parent window destroyed under us, a focus refused). While a trap
// lives, errors on our display are counted and dropped; those of any other display go
// to the handler that was there before. Errors arrive only while our connection is
// read, so the trap syncs before it puts the old handler back.
#pragma once

struct _XDisplay;

namespace korven::platform {

class X11ErrorTrap {
public:
    explicit X11ErrorTrap(_XDisplay* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Errors so far, after a sync that brings in every error of the calls made until now.
    int errors();

private:
    _XDisplay* display_;
    X11ErrorTrap* outer_;
    int errors_ = 0;

    friend struct X11ErrorTrapChain;
};

}  // namespace korven::platform
