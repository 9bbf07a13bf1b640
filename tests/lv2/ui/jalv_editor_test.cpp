// The plug-in's own editor in a real LV2 host: jalv.gtk3 on JACK's dummy driver, under
// openbox on the private Xvfb display run_x11_test.sh gives the program. The editor's
// window is found by its class, read back and set against the VST 2.4 editor of the same
// binary tree at the same state; a drag on a knob with XTEST reaches jalv's port (jalv's
// own preset save writes what its port holds); a preset jalv applies repaints the editor.
#include <gtest/gtest.h>
// gtest before Xlib, whose macros (None) clash with its names.
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "support/loaded_plugin.h"
#include "x11_test_host.h"

namespace korven::x11test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kEditorClass[] = "KorvenTransientShaperV30Editor";
constexpr char kPluginUri[] = "https://korvenaudio.example/lv2/KorvenTransientShaper";
constexpr int kCorner = 12;  // the rounded shape lets the parent show there

// A child process with its own environment additions; killed and reaped on destruction.
struct Child {
    pid_t pid = -1;
    Child(std::vector<std::string> argv, const std::vector<std::pair<std::string, std::string>>& env, const fs::path& out) {
        pid = fork();
        if (pid != 0) return;
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        freopen(out.c_str(), "w", stdout);
        freopen((out.string() + ".err").c_str(), "w", stderr);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    ~Child() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 50 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(100ms);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

Window findByClass(Display* d, Window w, const char* wanted) {
    XClassHint hint{};
    if (XGetClassHint(d, w, &hint)) {
        const bool match = hint.res_class != nullptr && std::strcmp(hint.res_class, wanted) == 0;
        XFree(hint.res_name);
        XFree(hint.res_class);
        if (match) return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) found = findByClass(d, children[i], wanted);
    if (children) XFree(children);
    return found;
}

// A viewable window with this title among the root's children or, where a window manager
// framed them, their children.
Window findNamedBelow(Display* d, Window parent, const char* name, int depth) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        XWindowAttributes a{};
        if (XFetchName(d, children[i], &title) && title != nullptr) {
            if (std::strcmp(title, name) == 0 && XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
                found = children[i];
            XFree(title);
        }
        if (found == 0 && depth > 0) found = findNamedBelow(d, children[i], name, depth - 1);
    }
    if (children) XFree(children);
    return found;
}

Window findTopLevelNamed(Display* d, const char* name) { return findNamedBelow(d, DefaultRootWindow(d), name, 1); }

template <class Ready>
bool waitFor(Ready ready, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return ready();
}

int pixelsDiffering(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty() || b.pixels.empty()) return -1;
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const bool corner = (x < kCorner || x >= a.width - kCorner) && (y < kCorner || y >= a.height - kCorner);
            if (!corner && a.pixel(x, y) != b.pixel(x, y)) ++differing;
        }
    return differing;
}

// The value of the port with this symbol in a preset's description, NaN when missing.
double presetPortValue(const fs::path& folder, const std::string& symbol) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() == "manifest.ttl" || entry.path().extension() != ".ttl") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::regex port("lv2:symbol \"" + symbol + "\" ;\\s*pset:value ([-0-9.eE+]+)");
        std::smatch m;
        const std::string s = text.str();
        if (std::regex_search(s, m, port)) return std::stod(m[1]);
    }
    return NAN;
}

TEST(JalvEditor, ShowsTheVstPictureTakesDragsAndRepaintsOnHostChanges) {
    X11TestHost host;
    ASSERT_TRUE(host.connected()) << "no X display";
    PrivateUserFolder folder;
    const fs::path root = folder.root();

    // The VST 2.4 editor at the default state, then out of jalv's way.
    Picture vstPicture;
    {
        ASSERT_TRUE(testhost::shippedPlugin().loaded());
        vst::AEffect* effect = testhost::shippedPlugin().create();
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(testhost::dispatch(effect, vst::effEditOpen, 0, 0, host.parentHandle()), 1);
        host.idle(effect, 300);
        vstPicture = host.capture(effect, host.editor());
        testhost::dispatch(effect, vst::effClose);
    }
    XUnmapWindow(host.display(), host.parent());
    XSync(host.display(), False);

    fs::create_directories(root / "home");
    fs::create_directories(root / "lv2");
    fs::create_directory_symlink(KORVEN_LV2_BUNDLE_DIR, root / "lv2" / fs::path(KORVEN_LV2_BUNDLE_DIR).filename());
    const std::string server = "korven-lv2-ui-" + std::to_string(getpid());
    const std::vector<std::pair<std::string, std::string>> env = {
        {"JACK_DEFAULT_SERVER", server}, {"HOME", (root / "home").string()}, {"LV2_PATH", (root / "lv2").string()},
        {"XDG_CONFIG_HOME", root.string()}, {"JACK_NO_AUDIO_RESERVATION", "1"}};
    Child jack({"jackd", "-n", server, "-d", "dummy", "-r", "48000", "-p", "256"}, env, root / "jackd.out");
    // A window manager, as a desktop has: jalv's dialogs take the keyboard only from one.
    Child windowManager({"openbox"}, env, root / "openbox.out");
    std::this_thread::sleep_for(1500ms);
    Child jalv({"jalv.gtk3", kPluginUri}, env, root / "jalv.out");

    Display* d = host.display();
    Window editor = 0;
    ASSERT_TRUE(waitFor([&] { return (editor = findByClass(d, DefaultRootWindow(d), kEditorClass)) != 0; }, 20s))
        << "jalv opened no editor window";
    Window jalvWindow = 0;
    ASSERT_TRUE(waitFor([&] { return (jalvWindow = findTopLevelNamed(d, "Korven Transient Shaper")) != 0; }, 5s));
    std::this_thread::sleep_for(1000ms);  // the editor at rest: silence, no animation

    // The same pixels as the VST 2.4 editor's at the same state.
    const Picture lv2Picture = host.read(editor);
    lv2Picture.save("lv2_jalv_editor.png");
    vstPicture.save("lv2_jalv_vst_editor.png");
    EXPECT_EQ(lv2Picture.width, 1140);
    EXPECT_EQ(lv2Picture.height, 700);
    EXPECT_EQ(pixelsDiffering(lv2Picture, vstPicture), 0);

    // A drag up on PERIOD: the editor's value, written to jalv's port.
    host.moveTo(editor, 226, 321);
    host.button(1, true);
    for (int y = 316; y >= 276; y -= 5) {
        host.moveTo(editor, 226, y);
        std::this_thread::sleep_for(30ms);
    }
    host.button(1, false);
    std::this_thread::sleep_for(500ms);
    const Picture dragged = host.read(editor);
    dragged.save("lv2_jalv_dragged.png");
    EXPECT_GT(pixelsDiffering(dragged, lv2Picture), 100);

    // jalv's Presets menu, "Save Preset...": the preset holds what jalv's ports hold.
    host.click(jalvWindow, 78, 12);
    std::this_thread::sleep_for(500ms);
    host.tap(XK_Down);
    host.tap(XK_Return);
    Window dialog = 0;
    ASSERT_TRUE(waitFor([&] { return (dialog = findTopLevelNamed(d, "Save Preset")) != 0; }, 5s));
    std::this_thread::sleep_for(500ms);
    int width = 0, height = 0;
    ASSERT_TRUE(host.geometry(dialog, width, height));
    host.click(dialog, width / 2, 26);  // the name entry: no window manager gives the dialog the keyboard
    std::this_thread::sleep_for(200ms);
    for (const char c : std::string("dragged")) host.tap(static_cast<unsigned long>(c));
    std::this_thread::sleep_for(200ms);
    host.read(dialog).save("lv2_jalv_save_preset.png");
    host.click(dialog, width - 50, height - 23);  // Save
    fs::path preset;
    ASSERT_TRUE(waitFor(
        [&] {
            // jalv's dialog saves the bundle in the folder it opens in (HOME here).
            for (const auto& entry : fs::recursive_directory_iterator(root / "home"))
                if (entry.is_directory() && entry.path().filename().string().find("dragged") != std::string::npos)
                    preset = entry.path();
            return !preset.empty() && !std::isnan(presetPortValue(preset, "period"));
        },
        5s))
        << "jalv saved no preset: " << [&] {
               std::string found;
               for (const auto& e : fs::recursive_directory_iterator(root / "home")) found += e.path().string() + " ";
               return found;
           }();
    const double period = presetPortValue(preset, "period");
    EXPECT_GT(period, 45.0) << "the default is 40 ms; the drag went up";
    EXPECT_LE(period, 120.0);

    // A change made on the host's side: jalv applies a preset of the bundle; the editor
    // shows it without any input of its own. The pointer stays off the editor, so that no
    // hover lights anything, and only PERIOD's knob and value are compared: every factory
    // program holds a period other than the dragged one.
    const auto periodArea = [&] {
        const Picture whole = host.read(editor);
        Picture part;
        part.width = 92;
        part.height = 94;
        for (int y = 250; y < 344; ++y)
            for (int x = 180; x < 272; ++x) part.pixels.push_back(whole.pixel(x, y));
        return part;
    };
    // The menu is light and the editor dark: where the menu hung, the editor shows again.
    const auto menuGone = [&] {
        const Picture whole = host.read(editor);
        const uint32_t p = whole.pixel(100, 400);
        return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
    };
    // jalv lists its presets in no fixed order, the saved "dragged" among them: a second
    // pick, one row further, is another preset if the first was that one.
    bool changed = false;
    for (int pick = 0; pick < 2 && !changed; ++pick) {
        host.click(jalvWindow, 400, 12);  // jalv has the keyboard: the editor gave it up
        std::this_thread::sleep_for(300ms);
        const Picture before = periodArea();
        host.click(jalvWindow, 78, 12);
        std::this_thread::sleep_for(500ms);
        // Past "Save Preset..." and "Delete Current Preset..." to a preset.
        for (int i = 0; i < 5 + pick; ++i) host.tap(XK_Down);
        host.tap(XK_Return);
        ASSERT_TRUE(waitFor(menuGone, 3s)) << "jalv's menu stayed open";
        changed = waitFor([&] { return pixelsDiffering(periodArea(), before) > 100; }, 3s);
    }
    const Picture after = host.read(editor);
    after.save("lv2_jalv_host_change.png");
    EXPECT_TRUE(changed) << "PERIOD did not repaint after jalv applied a preset";
}

}  // namespace
}  // namespace korven::x11test
