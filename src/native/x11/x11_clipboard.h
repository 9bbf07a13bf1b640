// The editor's clipboard on X11: the CLIPBOARD selection owned by the editor's window,
// answering TARGETS, UTF8_STRING and STRING for as long as the editor lives. X11 keeps
// no copy of its own: when the editor closes, the text is handed to a clipboard manager
// where one runs, or it is gone.
#pragma once

#include <string>

struct _XDisplay;
union _XEvent;

namespace korven::platform {

class X11Clipboard {
public:
    using Window = unsigned long;
    X11Clipboard(_XDisplay* display, Window owner) : display_(display), owner_(owner) {}

    // Takes the selection with text (bytes widened one to one, as the editor's texts are)
    // at the server time of the user's gesture; false when the server did not give it.
    bool own(const std::string& text, unsigned long time);
    bool owns() const { return owned_; }
    // A selection event of the owner window (a request, or the selection taken by
    // another client); false for any other event.
    bool handle(_XEvent& event);
    // Asks a running clipboard manager to copy the text, answering its requests, for at
    // most timeoutMs. True when it confirmed; false when none runs or it did not answer.
    bool handOver(int timeoutMs);

private:
    void answer(_XEvent& request);

    _XDisplay* display_;
    Window owner_;
    std::string text_;
    unsigned long time_ = 0;
    bool owned_ = false;
};

}  // namespace korven::platform
