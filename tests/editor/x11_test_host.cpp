// gtest and the instance first: Xlib's macros would clash with their names.
#include <gtest/gtest.h>

#include "format/vst2/vst2_effect.h"
#include "instance/plugin_instance.h"
#include "x11_test_host.h"

#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

#include "png_writer.h"
#include "support/loaded_plugin.h"

namespace korven::x11test {
namespace {

constexpr int kCorner = 7;  // pixels of each corner the rounded shape may leave to the parent

// A window without a WM_CLASS property counts as no match. XGetClassHint allocates both strings,
// so both are freed here, though only the class part, not the instance name, is compared.
bool hasClass(Display* display, Window window, const char* className) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return false;
    const bool ours = hint.res_class != nullptr && std::strcmp(hint.res_class, className) == 0;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return ours;
}

// The direct children only, bottom of the stack first. With no children Xlib hands back a null
// list and a count of 0, which gives an empty vector, the same as a failed query.
std::vector<Window> childrenOf(Display* display, Window window) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> out;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return out;
    out.assign(children, children + count);
    if (children) XFree(children);
    return out;
}

}  // namespace

// When no X server answers, display_ stays null and parent_ stays 0. The other methods use
// display_ unchecked, so a test must ask connected() before calling them.
X11TestHost::X11TestHost() : display_(XOpenDisplay(nullptr)) {
    if (display_ != nullptr) parent_ = makeParent();
}

X11TestHost::~X11TestHost() {
    if (display_ == nullptr) return;
    if (parent_ != 0) XDestroyWindow(display_, parent_);
    XCloseDisplay(display_);
}

Window X11TestHost::makeParent() {
    XSetWindowAttributes a{};
    a.background_pixel = BlackPixel(display_, DefaultScreen(display_));
    // StructureNotifyMask brings the MapNotify awaited below. The button and key masks let the
    // parent receive input that reaches it, which drain() then records.
    a.event_mask = StructureNotifyMask | ButtonPressMask | KeyPressMask | KeyReleaseMask;
    const Window w = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 1140, 700, 0, CopyFromParent,
                                   InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
    XStoreName(display_, w, "Linux editor test host");
    XMapWindow(display_, w);
    for (;;) {  // mapped before any editor opens inside
        XEvent e;
        // XNextEvent flushes the requests above and blocks. Events that arrive ahead of the
        // MapNotify are dropped.
        XNextEvent(display_, &e);
        if (e.type == MapNotify && e.xmap.window == w) break;
    }
    return w;
}

// Windows inside the old parent are destroyed with it, and a handle taken earlier from parent() or
// parentHandle() is stale afterwards. Presses and keys already recorded are kept.
Window X11TestHost::remakeParent() {
    XDestroyWindow(display_, parent_);
    XSync(display_, False);
    parent_ = makeParent();
    return parent_;
}

// Empties this connection's queue without blocking. Presses and keys of the current parent are
// recorded in order of arrival, and every other event is discarded.
void X11TestHost::drain() {
    while (XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type == ButtonPress && e.xbutton.window == parent_) presses_.push_back(e.xbutton.button);
        if ((e.type == KeyPress || e.type == KeyRelease) && e.xkey.window == parent_) {
            // Index 0 is the key's unshifted symbol, so Shift+A is recorded as "press a". A key
            // without a named symbol becomes "?".
            const char* name = XKeysymToString(XLookupKeysym(&e.xkey, 0));
            keys_.push_back(std::string(e.type == KeyPress ? "press " : "release ") + (name ? name : "?"));
        }
    }
}

void X11TestHost::idle(const std::vector<vst::AEffect*>& effects, int ms) {
    // Input faked just before has been processed by the server once this returns, so the first
    // effEditIdle can already find it.
    XSync(display_, False);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The test sits at the end, so even ms = 0 gives each effect one idle call and drains once.
    do {
        for (vst::AEffect* e : effects) korven::testhost::dispatch(e, vst::effEditIdle);
        drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < end);
}

int X11TestHost::childCount() const { return static_cast<int>(childrenOf(display_, parent_).size()); }

Window X11TestHost::editor() const {
    for (Window w : childrenOf(display_, parent_))
        if (hasClass(display_, w, "KorvenTransientShaperV30Editor")) return w;
    return 0;
}

Window X11TestHost::topLevel(const char* className) const {
    // Only direct children of the root are looked at, so a window that a window manager has put
    // inside a frame of its own is not found. The IsViewable check passes over windows that exist
    // but are hidden.
    for (Window w : childrenOf(display_, DefaultRootWindow(display_))) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable && hasClass(display_, w, className))
            return w;
    }
    return 0;
}

// width and height are left untouched when the query fails.
bool X11TestHost::geometry(Window window, int& width, int& height) const {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, window, &a)) return false;
    width = a.width;
    height = a.height;
    return true;
}

void X11TestHost::moveTo(Window window, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTEST moves the pointer in root coordinates. For a window whose corner is at (100, 50),
    // client pixel (10, 20) becomes (110, 70).
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    XFlush(display_);
}

// The event goes to wherever the pointer is, so moveTo() comes first. Press and release are
// separate calls so that a test can drag between them.
void X11TestHost::button(int number, bool down) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(number), down ? True : False, CurrentTime);
    XFlush(display_);
}

void X11TestHost::click(Window window, int x, int y, int number) {
    moveTo(window, x, y);
    button(number, true);
    button(number, false);
}

// The keysym only selects a physical key. For a shifted symbol the caller must hold Shift with a
// key() call of its own. Unlike a button, the key goes by the input focus, not to a window named
// here.
void X11TestHost::key(unsigned long keysym, bool down) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XFlush(display_);
}

void X11TestHost::tap(unsigned long keysym) {
    key(keysym, true);
    key(keysym, false);
}

Picture X11TestHost::capture(vst::AEffect* effect, Window window) {
    // Width and height 0 mean up to the window's edges. The clear wipes the picture, so the editor
    // needs the idle time below to paint again before read().
    XClearArea(display_, window, 0, 0, 0, 0, True);  // an exposure of the whole window
    idle(effect, 60);
    return read(window);
}

// The pixels come from the root window at this window's place, so whatever covers it on screen is
// in the picture too. An unreadable geometry gives an empty Picture.
Picture X11TestHost::read(Window window) {
    int width = 0, height = 0;
    if (!geometry(window, width, height)) return {};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return readScreen(x, y, width, height);
}

Picture X11TestHost::readScreen(int x, int y, int width, int height) {
    XSync(display_, False);
    Picture pic;
    pic.width = width;
    pic.height = height;
    // The rectangle must lie wholly on the screen, or the server rejects the request. If no image
    // comes back, the size is set but pixels stays empty.
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(pic.width),
                              static_cast<unsigned>(pic.height), AllPlanes, ZPixmap);
    if (image == nullptr) return pic;
    pic.pixels.resize(static_cast<size_t>(pic.width) * pic.height);
    // Stored row by row: in a picture 1140 wide, pixel (3, 2) is at 2 * 1140 + 3 = 2283. The mask
    // keeps the 24 colour bits, so unused high bits cannot upset a comparison.
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            pic.pixels[static_cast<size_t>(y) * pic.width + x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return pic;
}

// Hands over the presses since the last call and forgets them, so calling it once before an action
// clears the record.
std::vector<unsigned int> X11TestHost::parentPresses() {
    drain();
    std::vector<unsigned int> out;
    out.swap(presses_);
    return out;
}

void X11TestHost::closeAsWindowManager(Window window) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    // With NoEventMask the server delivers the message to the client that created the window,
    // whatever events that client selected.
    XSendEvent(display_, window, False, NoEventMask, &close);
    XFlush(display_);
}

std::vector<std::string> X11TestHost::parentKeys() {
    drain();
    std::vector<std::string> out;
    out.swap(keys_);
    return out;
}

// The count includes this host's own connection, so compare two readings rather than expecting a
// fixed number.
bool X11TestHost::serverUse(int& clients, long& resources) const {
    int eventBase = 0, errorBase = 0;
    if (!XResQueryExtension(display_, &eventBase, &errorBase)) return false;
    XResClient* list = nullptr;
    if (XResQueryClients(display_, &clients, &list) == 0) return false;
    resources = 0;
    for (int i = 0; i < clients; ++i) {
        int types = 0;
        XResType* counts = nullptr;
        // A client whose query fails adds nothing to resources but still counts in clients.
        if (XResQueryClientResources(display_, list[i].resource_base, &types, &counts) != 0) {
            for (int t = 0; t < types; ++t) resources += counts[t].count;
            XFree(counts);
        }
    }
    XFree(list);
    return true;
}

// Asks the owner to put the converted data into a property on parent_, then polls for its reply.
// whileWaiting must not call idle(): its drain() would take the SelectionNotify off the same queue
// and the reply would be lost.
std::string X11TestHost::readClipboard(const char* targetName, const std::function<void()>& whileWaiting) {
    Display* d = display_;
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False), target = XInternAtom(d, targetName, False);
    const Atom property = XInternAtom(d, "KORVEN_TEST_READ", False);
    XConvertSelection(d, clipboard, target, property, parent_, CurrentTime);
    XSync(d, False);
    // 200 rounds with 2 ms of sleep allow about 400 ms, plus the time spent in whileWaiting.
    for (int round = 0; round < 200; ++round) {
        whileWaiting();
        XEvent e;
        // Takes only this event type off the queue, leaving presses and keys for drain().
        if (!XCheckTypedWindowEvent(d, parent_, SelectionNotify, &e)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if (e.xselection.property == None) return "<refused>";
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        // The length is in units of four bytes, so up to 65536 * 4 = 262144 bytes are read. True
        // deletes the property once it has been read to its end.
        XGetWindowProperty(d, parent_, property, 0, 1 << 16, True, AnyPropertyType, &type, &format, &items,
                           &left, &data);
        std::string out;
        if (format == 8) out.assign(reinterpret_cast<char*>(data), items);
        if (format == 32) {  // atoms, named
            // Xlib returns format 32 items as longs, even where a long has 64 bits, which is why
            // the data can be read as Atoms.
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < items; ++i) {
                char* name = XGetAtomName(d, atoms[i]);
                out += std::string(name) + " ";
                XFree(name);
            }
        }
        if (data) XFree(data);
        return out;
    }
    return "<no answer>";
}

PrivateUserFolder::PrivateUserFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep test processes running side by side out of each other's
    // folder. remove_all then clears leftovers under the same name.
    root_ = std::filesystem::temp_directory_path() /
            ("korven_x11_" + std::to_string(getpid()) + "_" + (test ? test->name() : "test"));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
}

PrivateUserFolder::~PrivateUserFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path PrivateUserFolder::vaultFile() const {
    return root_ / "KorvenAudio" / "CrashVault" / "KorvenTransientShaper_session.chnk";
}

// A missing file reads as an empty string, the same as an empty one.
std::string PrivateUserFolder::vaultText() const {
    std::ifstream in(vaultFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// -1 means that no comparison was possible: no frame buffer, unreadable pixels or different sizes.
// A test should therefore expect exactly 0, not merely a small number.
int framePixelsDiffering(vst::AEffect* effect, const Picture& shown) {
    auto& ed = korven::vst2::effectOf(effect)->instance.editor;
    std::vector<uint32_t> frame;
    if (!ed.frameBuffer || !ed.frameBuffer->readPixels(frame)) return -1;
    if (ed.frameBuffer->width() != shown.width || ed.frameBuffer->height() != shown.height) return -1;
    int differing = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            // Both x and y must be near an edge. At width 1140 that is x 0 to 6 or 1133 to 1139,
            // so four squares of 7 x 7 pixels are skipped while the rest of each edge is still
            // compared.
            const bool corner = (x < kCorner || x >= shown.width - kCorner) && (y < kCorner || y >= shown.height - kCorner);
            const size_t i = static_cast<size_t>(y) * shown.width + x;
            if (!corner && (frame[i] & 0xFFFFFF) != shown.pixels[i]) ++differing;
        }
    }
    return differing;
}

}  // namespace korven::x11test
