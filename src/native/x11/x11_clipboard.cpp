/*
 * Holds the copied text and serves it to other X11 clients on request, since the server stores
 * only who owns the selection. Taking ownership records the text and its time; selection events
 * then either end the ownership or are answered by writing a property on the asking window and
 * notifying it. The hand-over at closing runs its own event loop, because the clipboard manager
 * fetches the text through those same requests.
 */
#include "native/x11/x11_clipboard.h"

#include <chrono>
#include <thread>
#include <vector>

// Last: Xlib's macros would clash with the editor's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace korven::platform {
namespace {

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

// Each byte is taken as a Latin-1 character, so one from 0x80 up becomes two bytes: 0xE9 gives
// 0xC3 0xA9.
std::string utf8FromBytes(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out.push_back(c);
        } else {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

}  // namespace

bool X11Clipboard::own(const std::string& text, unsigned long time) {
    const Atom clipboard = atom(display_, "CLIPBOARD");
    XSetSelectionOwner(display_, clipboard, owner_, time);
    // XSetSelectionOwner reports no result, and the server ignores a time older than the last
    // ownership change, so asking who owns it now is the only check.
    owned_ = XGetSelectionOwner(display_, clipboard) == owner_;
    text_ = owned_ ? text : std::string();
    time_ = time;
    return owned_;
}

bool X11Clipboard::handle(XEvent& event) {
    if (event.type == SelectionClear && event.xselectionclear.window == owner_ &&
        event.xselectionclear.selection == atom(display_, "CLIPBOARD")) {
        owned_ = false;
        text_.clear();
        return true;
    }
    if (event.type == SelectionRequest && event.xselectionrequest.owner == owner_) {
        answer(event);
        return true;
    }
    return false;
}

void X11Clipboard::answer(XEvent& event) {
    const XSelectionRequestEvent& request = event.xselectionrequest;
    const Atom targets = atom(display_, "TARGETS"), utf8 = atom(display_, "UTF8_STRING");
    // Clients older than the current rules name no property: the target is the property.
    const Atom property = request.property != None ? request.property : request.target;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display_;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;  // refused unless answered below
    // One property change carries the whole text; a text too big for one request is
    // refused rather than sent in pieces.
    const size_t limit = static_cast<size_t>(XMaxRequestSize(display_)) * 4 - 256;
    // A request dated before the text was taken is refused: with time_ at 5000, one stamped 4900
    // gets nothing. CurrentTime carries no date and is accepted.
    const bool ours = owned_ && request.selection == atom(display_, "CLIPBOARD") &&
                      (request.time == CurrentTime || request.time >= time_);
    if (ours && request.target == targets) {
        // Format 32 makes Xlib read an array of longs, even where a long has 64 bits. Atom is an
        // unsigned long, so the array fits as it is.
        const Atom offered[] = {targets, utf8, XA_STRING};
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 3);
        reply.property = property;
    } else if (ours && (request.target == utf8 || request.target == XA_STRING)) {
        const std::string data = request.target == utf8 ? utf8FromBytes(text_) : text_;  // STRING is Latin-1
        if (data.size() < limit) {
            XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
            reply.property = property;
        }
    }
    XEvent notify{};
    notify.xselection = reply;
    // Sent last, so the property is in place when the requestor hears of it, and sent for refusals
    // too, so that it does not wait in vain.
    XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
    XFlush(display_);
}

bool X11Clipboard::handOver(int timeoutMs) {
    const Atom manager = atom(display_, "CLIPBOARD_MANAGER");
    if (!owned_ || XGetSelectionOwner(display_, manager) == None) return false;
    const Atom saveTargets = atom(display_, "SAVE_TARGETS");
    const Atom property = atom(display_, "KORVEN_CLIPBOARD_SAVED");
    XConvertSelection(display_, manager, saveTargets, property, owner_, time_);
    XFlush(display_);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        // Takes every pending event off the connection. Those that handle does not recognise are
        // dropped, so nothing else gets to see them.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == SelectionNotify && event.xselection.selection == manager &&
                event.xselection.target == saveTargets) {
                return event.xselection.property != None;
            }
            handle(event);  // the manager reads the text from us meanwhile
            if (!owned_) return true;  // it took the selection over
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace korven::platform
