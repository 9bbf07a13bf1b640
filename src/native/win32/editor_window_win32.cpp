// The editor's child window: class, styles, dark host frame, rounded region, the 25 ms
// timer, the surfaces it paints on and the message table. Painting, input and teardown
// are the portable view's; this file only makes surfaces and translates messages.
#include "native/win32/editor_window_win32.h"

#include <windows.h>
#include <windowsx.h>
#include <gdiplus.h>

#include <string>

#include "common/identity.h"
#include "editor/editor_host.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/editor_windows.h"
#include "platform/clipboard.h"
#include "platform/confirmation_box.h"
#include "native/win32/gdi_surfaces.h"
#include "shield/fault_injection.h"
#include "shield/host_shield.h"

namespace korven::platform {
namespace {

constexpr wchar_t kClassName[] = KORVEN_EDITOR_CLASS_NAME;
constexpr UINT_PTR kTimerId = 1;

// Finds the module that holds this function's address, which is the plugin library and not the
// host's executable. The reference count is left alone, so the handle needs no FreeLibrary.
HMODULE ownModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ownModule), &module);
    return module;
}

void applyWindowRegion(HWND window, int width, int height) {
    // The system owns the region once it is set, so it is not deleted here. The extra 1 makes up
    // for the right and bottom edges that the region leaves out; 12 is the width and height of the
    // corner ellipse, a radius of 6.
    SetWindowRgn(window, CreateRoundRectRgn(0, 0, width + 1, height + 1, 12, 12), TRUE);
}

void colourHostFrame(HWND parent) {
    const HWND root = GetAncestor(parent, GA_ROOT);
    HWND frame = parent;
    for (;;) {
        const HWND up = GetParent(frame);
        if (up == nullptr || up == root) break;
        frame = up;
    }
    // Loaded at run time, so where the library or the function is absent the frame simply keeps
    // its look and the editor still opens.
    HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
    if (dwm == nullptr) return;
    using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    auto set = reinterpret_cast<SetAttribute>(reinterpret_cast<void*>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
    if (set != nullptr) {
        const BOOL on = TRUE;
        const COLORREF caption = RGB(7, 10, 15), border = RGB(22, 27, 34), text = RGB(120, 130, 140);
        set(frame, 20, &on, sizeof on);
        set(frame, 19, &on, sizeof on);
        set(frame, 35, &caption, sizeof caption);
        set(frame, 34, &border, sizeof border);
        set(frame, 36, &text, sizeof text);
    }
    // Gives back the reference taken by LoadLibraryW above; set must not be called after this.
    FreeLibrary(dwm);
}

void paintEditor(editor::EditorView& view, HWND window, HDC paintDC, RECT invalid) {
    RECT client{};
    GetClientRect(window, &client);
    PaintSurfaces surfaces(paintDC);
    // The view gets the whole client size for its scaling and the invalid rectangle separately.
    // The surfaces wrap paintDC and last only for this call.
    view.paint(surfaces, client.right - client.left, client.bottom - client.top,
               {invalid.left, invalid.top, invalid.right, invalid.bottom});
}

// Shown on the screen: visible with every ancestor, and neither it nor the window that
// owns its top-level minimised. Nothing is drawn otherwise; Windows invalidates the
// window when it shows again, which paints it once.
bool onScreen(HWND window) {
    if (!IsWindowVisible(window)) return false;
    const HWND root = GetAncestor(window, GA_ROOT);
    const HWND rootOwner = GetAncestor(window, GA_ROOTOWNER);
    return !(root != nullptr && IsIconic(root)) && !(rootOwner != nullptr && IsIconic(rootOwner));
}

// Gives the portable view its window services. It holds nothing but the handle, so handleMessage
// can make a new one for each message.
class Win32EditorHost : public editor::EditorHost {
public:
    explicit Win32EditorHost(HWND window) : window_(window) {}
    NativeWindow window() const override { return window_; }
    void invalidate() override {
        // The handle may outlive its window, hence the IsWindow test. The whole client area is
        // marked, without an erase.
        if (IsWindow(window_) && onScreen(window_)) InvalidateRect(window_, nullptr, FALSE);
    }
    void setCapture() override { SetCapture(window_); }
    void releaseCapture() override { ReleaseCapture(); }
    void setFocus() override { SetFocus(window_); }
    // The high bit tells whether the key is down; the low bit is only its toggle state.
    bool shiftDown() const override { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
    // Shows the items at a client position and blocks until the menu closes. Returns the chosen
    // item's id, or 0 when the menu is dismissed or cannot be made, so an item with id 0 could not
    // be told from a dismissal.
    int popupMenu(const std::vector<editor::MenuItem>& items, int clientX, int clientY) override {
        HMENU menu = CreatePopupMenu();
        if (menu == nullptr) return 0;
        for (const editor::MenuItem& item : items) {
            // Names are widened byte by byte, as every text the editor shows.
            std::wstring text;
            for (const char c : item.text) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
            // The menu keeps its own copy of the text, so the string may go at the end of each
            // round.
            AppendMenuW(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED), static_cast<UINT_PTR>(item.id),
                        text.c_str());
        }
        POINT at{clientX, clientY};
        // TrackPopupMenu takes screen coordinates, while the view works in client coordinates.
        ClientToScreen(window_, &at);
        // TPM_RETURNCMD makes the call return the id instead of posting a command. The menu runs
        // its own message loop, so timer ticks and paints can enter handleMessage again while this
        // call waits.
        const int chosen = static_cast<int>(
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, window_, nullptr));
        DestroyMenu(menu);
        return chosen;
    }
    int messageBox(const std::string& text, const std::string& caption, editor::MessageBoxKind kind) override {
        // Confirmations go through askYesNo, and its answer is mapped to the editor's own
        // constants; 0 means that the question could not be put, which is neither yes nor no.
        if (kind == editor::MessageBoxKind::Confirmation) {
            switch (askYesNo(ownerOrActiveWindow(window_), text, caption)) {
                case YesNoAnswer::Yes: return editor::kAnswerYes;
                case YesNoAnswer::No: return editor::kAnswerNo;
                case YesNoAnswer::NotAvailable: return 0;
            }
        }
        UINT flags = MB_OK | MB_ICONINFORMATION;
        if (kind == editor::MessageBoxKind::Warning) flags = MB_OK | MB_ICONWARNING;
        if (kind == editor::MessageBoxKind::Error) flags = MB_OK | MB_ICONERROR;
        if (kind == editor::MessageBoxKind::YesNoCancel) flags = MB_YESNOCANCEL | MB_ICONQUESTION;
        // The result is the Windows button id, or 0 when the box could not be shown.
        return MessageBoxA(window_, text.c_str(), caption.c_str(), flags);
    }
    // CF_TEXT; Windows offers it as Unicode text too.
    bool setClipboardText(const std::string& text) override { return copyTextToClipboard(window_, text); }
    void resizeWindow(int width, int height) override {
        if (!IsWindow(window_)) return;
        // SWP_NOMOVE makes the call ignore the two zeros, so the position stays as it is.
        SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
        // A window region does not follow the window's size; without a new one, a larger editor
        // would stay cut to its old outline.
        applyWindowRegion(window_, width, height);
    }
    // Hides the top-level window only when it fits closely around the editor, less than 140 pixels
    // larger each way. A 900 by 600 editor in a 916 by 639 window hides that window; in a 1920 by
    // 1080 one the difference is 1020 by 480, so only the editor's parent is hidden and the rest
    // of the host stays visible.
    void hidePluginWindow() override {
        if (!IsWindow(window_)) return;
        const HWND root = GetAncestor(window_, GA_ROOT);
        RECT editorRect{}, rootRect{};
        GetWindowRect(window_, &editorRect);
        if (root && IsWindow(root) && GetWindowRect(root, &rootRect) &&
            (rootRect.right - rootRect.left) - (editorRect.right - editorRect.left) < 140 &&
            (rootRect.bottom - rootRect.top) - (editorRect.bottom - editorRect.top) < 140) {
            ShowWindow(root, SW_HIDE);
            return;
        }
        const HWND parent = GetParent(window_);
        // Without a live parent the editor window itself is hidden.
        ShowWindow(parent && IsWindow(parent) ? parent : window_, SW_HIDE);
    }
    uint64_t tickCount() const override { return GetTickCount64(); }

private:
    HWND window_;
};

// Carries the window procedure's arguments through the guard's single context pointer, and the
// result back.
struct Message {
    editor::EditorPort* plugin;
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

// Runs inside the guard set up by editorWindowProc. The view and the host are made afresh for each
// message, so whatever must last between messages has to live behind the plugin pointer.
void handleMessage(void* context) {
    shield::injectFault(shield::FaultSite::WndProc);
    Message& m = *static_cast<Message*>(context);
    editor::EditorView view(*m.plugin);
    Win32EditorHost host(m.window);
    // These macros keep the sign, which a drag needs: with the mouse captured, a point left of or
    // above the window is negative. For messages without a mouse position the two numbers mean
    // nothing and are not used.
    const int x = GET_X_LPARAM(m.lParam);
    const int y = GET_Y_LPARAM(m.lParam);
    // Zero tells Windows that the message was handled; cases that need another answer set it
    // themselves.
    m.result = 0;
    switch (m.message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // BeginPaint and EndPaint run even when nothing is drawn, because they validate the
            // area; otherwise Windows would keep sending WM_PAINT.
            HDC dc = BeginPaint(m.window, &ps);
            if (dc && onScreen(m.window)) paintEditor(view, m.window, dc, ps.rcPaint);
            EndPaint(m.window, &ps);
            return;
        }
        // Claims that the background is erased, so no blank fill flickers before the view's own
        // frame.
        case WM_ERASEBKGND: m.result = 1; return;
        // The caller supplies the device context and wants the whole client area, so there is no
        // BeginPaint and no test for being on the screen.
        case WM_PRINTCLIENT: {
            HDC dc = reinterpret_cast<HDC>(m.wParam);
            if (dc) {
                RECT client{};
                GetClientRect(m.window, &client);
                paintEditor(view, m.window, dc, client);
            }
            return;
        }
        case WM_TIMER: view.tick(host); return;
        case WM_MOUSEMOVE: view.mouseMove(host, x, y); return;
        case WM_LBUTTONDOWN: view.leftButtonDown(host, x, y); return;
        case WM_LBUTTONUP: view.leftButtonUp(host); return;
        case WM_LBUTTONDBLCLK: view.leftDoubleClick(host, x, y); return;
        case WM_RBUTTONDOWN: view.rightButtonDown(host, x, y); return;
        case WM_MOUSEWHEEL: {
            POINT p{x, y};
            // Wheel messages carry screen coordinates, unlike the other mouse messages here.
            ScreenToClient(m.window, &p);
            if (!view.mouseWheel(host, p.x, p.y, GET_WHEEL_DELTA_WPARAM(m.wParam))) {
                // The default procedure passes an unused wheel turn on to the parent, so the host
                // can scroll.
                m.result = DefWindowProcW(m.window, m.message, m.wParam, m.lParam);
            }
            return;
        }
        case WM_KEYDOWN:
            if (!view.keyDown(host, static_cast<int>(m.wParam))) {
                m.result = DefWindowProcW(m.window, m.message, m.wParam, m.lParam);
            }
            return;
        // Also reached when the host destroys the parent window without calling
        // destroyEditorWindow first.
        case WM_DESTROY:
            KillTimer(m.window, kTimerId);
            view.windowDestroyed(m.window);
            return;
        // This is the last message a window gets; from here on the handle no longer leads to the
        // instance.
        case WM_NCDESTROY: SetWindowLongPtrW(m.window, GWLP_USERDATA, 0); return;
        default: m.result = DefWindowProcW(m.window, m.message, m.wParam, m.lParam); return;
    }
}

LRESULT CALLBACK editorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The instance pointer arrives with this message. The few messages sent before it find no
    // pointer and go to the default procedure, as do those after the pointer is cleared.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* plugin = reinterpret_cast<editor::EditorPort*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (plugin == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    Message m{plugin, window, message, wParam, lParam, 0};
    // When the guard reports failure, m.result may be half made, so it is dropped and the default
    // procedure answers; for WM_PAINT that also validates the window.
    if (!shield::runGuarded(shield::Component::WndProc, handleMessage, &m)) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return m.result;
}

// Returns false when this instance's editor is already open or the window cannot be made. GDI+ has
// to be started before the window exists, as its first paint needs it.
bool createEditorWindow(editor::EditorPort& plugin, NativeWindow parentWindow) {
    editor::EditorState& ed = plugin.editorState();
    if (ed.editorWindow != nullptr) return false;
    // Started once for each instance and kept while the editor closes and reopens;
    // shutdownEditorGraphics ends it with the stored token.
    if (!ed.gdiplusStarted) {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        ed.gdiplusToken = static_cast<uintptr_t>(token);
        ed.gdiplusStarted = true;
    }
    const HMODULE module = ownModule();
    WNDCLASSW wc{};
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK. The redraw styles invalidate the
    // whole window on a size change, which a scaled view needs.
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = editorWindowProc;
    wc.hInstance = module;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);  // fails harmlessly when already registered

    const int width = ed.size.width;
    const int height = ed.size.height;
    const HWND parent = static_cast<HWND>(parentWindow);
    // The last argument comes back in WM_NCCREATE. Messages are handled before this call returns,
    // at a time when ed.editorWindow is still null.
    HWND window = CreateWindowExW(0, kClassName, KORVEN_EDITOR_TITLE,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height, parent, nullptr,
                                  module, &plugin);
    // Stored before the test, so a failed creation leaves null here and a later attempt is not
    // refused.
    ed.editorWindow = window;
    if (window == nullptr) return false;
    if (parent != nullptr) colourHostFrame(parent);
    applyWindowRegion(window, width, height);
    SetTimer(window, kTimerId, 25, nullptr);
    return true;
}

// On the window's own thread, DestroyWindow sends WM_DESTROY before it returns, so the view's
// teardown has run by the time editorWindow is cleared. With no window open, only the class is
// unregistered.
void destroyEditorWindow(editor::EditorPort& plugin) {
    const HWND window = static_cast<HWND>(plugin.editorState().editorWindow);
    if (window != nullptr) {
        KillTimer(window, kTimerId);
        // Only the window's own thread can destroy it. A host that closes the instance
        // from another thread leaves the window alive: cut it loose from the instance,
        // so its later messages go to the default procedure instead of freed memory.
        if (!DestroyWindow(window) && IsWindow(window)) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    plugin.editorState().editorWindow = nullptr;
    // Fails while another instance's editor is open; otherwise no class outlives its
    // window procedure when the host unloads the library.
    UnregisterClassW(kClassName, ownModule());
}

void shutdownEditorGraphics(editor::EditorPort& plugin) {
    editor::EditorState& ed = plugin.editorState();
    if (!ed.gdiplusStarted) return;
    // GDI+ objects must be deleted while their session is running, so the surfaces go before the
    // shutdown.
    editor::releaseEditorSurfaces(ed);
    Gdiplus::GdiplusShutdown(static_cast<ULONG_PTR>(ed.gdiplusToken));
    // With the token and flag reset, a second shutdown does nothing and a later editor starts GDI+
    // again.
    ed.gdiplusToken = 0;
    ed.gdiplusStarted = false;
}

// Has no data of its own; each call works on the state of the plugin passed in, so all instances
// can share one object.
class Win32EditorWindows : public editor::EditorWindows {
public:
    bool create(editor::EditorPort& plugin, NativeWindow parent) override { return createEditorWindow(plugin, parent); }
    void destroy(editor::EditorPort& plugin) override { destroyEditorWindow(plugin); }
    void shutdownGraphics(editor::EditorPort& plugin) override { shutdownEditorGraphics(plugin); }
    void idle(editor::EditorPort&) override {}  // the window's own 25 ms timer ticks
};

}  // namespace

editor::EditorWindows& nativeEditorWindows() {
    // Never destroyed: a host may close an instance while the library's statics go.
    static Win32EditorWindows& windows = *new Win32EditorWindows;
    return windows;
}

}  // namespace korven::platform
