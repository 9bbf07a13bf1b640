// The update panel as a Win32 pop-up: a borderless rounded topmost window of class
// "KorvenUpdatePanelModalCls" with its own message loop; the picture and the answers
// come from update/update_panel.
#include <windows.h>
#include <gdiplus.h>

#include <cmath>
#include <memory>

#include "native/win32/update_panel_win32.h"
#include "native/win32/gdiplus_canvas.h"
#include "update/panel_placement.h"
#include "update/update_panel.h"

namespace korven::platform {
namespace {

using namespace KorvenUpdateShield;

constexpr wchar_t kPanelClass[] = L"KorvenUpdatePanelModalCls";

// The address of this very function picks the module the code was linked into, which in a plug-in
// is the DLL and not the host's executable. The reference count stays untouched, so there is
// nothing to free. The host's own module is only the fall-back.
HMODULE ownModule() {
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&ownModule), &module)) {
        return module;
    }
    return GetModuleHandleW(nullptr);
}

// Both ends count as valid. A DPI query that fails with 0 lands outside the range, which is how
// dpiFor knows to try its next source.
bool inDpiRange(UINT dpi) { return dpi >= 72 && dpi <= 480; }

// GetDpiForWindow, then GetDpiForSystem (both looked up at run time), then the device
// context's pixels per inch; 96 when none answers in 72..480.
int dpiFor(HWND owner) {
    // Looked up by name because a direct import would keep the whole module from loading on a
    // Windows whose user32 lacks these functions.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    using DpiForWindow = UINT(WINAPI*)(HWND);
    using DpiForSystem = UINT(WINAPI*)();
    if (owner != nullptr && IsWindow(owner) && user32 != nullptr) {
        if (auto f = reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")))) {
            const UINT dpi = f(owner);
            if (inDpiRange(dpi)) return static_cast<int>(dpi);
        }
    }
    if (user32 != nullptr) {
        if (auto f = reinterpret_cast<DpiForSystem>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForSystem")))) {
            const UINT dpi = f();
            if (inDpiRange(dpi)) return static_cast<int>(dpi);
        }
    }
    HWND dcWindow = owner != nullptr && IsWindow(owner) ? owner : nullptr;
    HDC dc = GetDC(dcWindow);
    if (dc == nullptr) return 96;
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(dcWindow, dc);
    return inDpiRange(static_cast<UINT>(dpi)) ? dpi : 96;
}

// The usable part of a monitor, without the taskbar: the window's monitor, or the one under the
// cursor when there is no valid window. If the monitor cannot be queried, the primary screen's
// full size stands in, and 1920 x 1080 if even that reads as zero, so callers never get an empty
// rectangle.
RECT findWorkArea(HWND window) {
    HMONITOR monitor = nullptr;
    if (window != nullptr && IsWindow(window)) {
        monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    } else {
        POINT cursor{};
        GetCursorPos(&cursor);
        monitor = MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY);
    }
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor != nullptr && GetMonitorInfoW(monitor, &info)) return info.rcWork;
    int w = GetSystemMetrics(SM_CXSCREEN);
    int h = GetSystemMetrics(SM_CYSCREEN);
    return RECT{0, 0, w > 0 ? w : 1920, h > 0 ? h : 1080};
}

float computeScale(HWND owner) {
    const RECT work = findWorkArea(owner);
    return computePanelScale(work.right - work.left, work.bottom - work.top, dpiFor(owner));
}

// Draws the whole panel into a memory bitmap and copies it over in one step, so no half-drawn
// state reaches the screen.
void paint(HWND window, HDC target, const UpdatePanelState& panel) {
    RECT client{};
    GetClientRect(window, &client);
    const int w = std::max<int>(1, client.right - client.left);
    const int h = std::max<int>(1, client.bottom - client.top);
    HDC memory = CreateCompatibleDC(target);
    // Made compatible with target, not with memory: a fresh memory DC holds a monochrome bitmap,
    // and one modelled on it would lose all colour.
    HBITMAP bitmap = CreateCompatibleBitmap(target, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    {
        // The canvas maps the editor's 1140 x 700 base onto the size it is given; sized
        // so, it maps design units by `scale` on both axes.
        GdiplusCanvas canvas(memory, static_cast<int>(std::lround(1140.0 * panel.scale)),
                             static_cast<int>(std::lround(700.0 * panel.scale)));
        paintUpdatePanel(canvas, panel);
    }
    BitBlt(target, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected, so the old one goes back in first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// Ends the modal loop: done is set before the window goes, and the loop in ShowUpdatePanel tests
// it after each dispatched message. The result is not set here, so it must be in the panel
// beforehand, as WM_CLOSE does.
void answer(HWND window, UpdatePanelState& panel) {
    panel.done = true;
    DestroyWindow(window);
}

LRESULT CALLBACK UpdatePanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // The state pointer handed to CreateWindowExW is stored in the window for all later
        // messages. Those that arrive before this one find null and get the default handling. The
        // window only borrows the state; ShowUpdatePanel owns it and outlives the window.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        // The default handling stores the title, which window lists and screen readers read.
        return DefWindowProcW(window, message, wParam, lParam);
    }
    auto* panel = reinterpret_cast<UpdatePanelState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (panel == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_ERASEBKGND:
            // Claims the background as erased, since paint covers the entire client area; erasing
            // first would flicker.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            paint(window, dc, *panel);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_CLOSE:
            panel->result = kAnswerClosed;
            answer(window, *panel);
            return 0;
        case WM_KEYDOWN: {
            const PanelKey key = wParam == VK_ESCAPE ? PanelKey::Escape
                                 : wParam == VK_RETURN ? PanelKey::Return
                                                       : PanelKey::Other;
            if (panelKeyDown(*panel, key)) {
                answer(window, *panel);
                return 0;
            }
            break;
        }
        case WM_MOUSEMOVE: {
            const int x = toDesignUnit(static_cast<uint32_t>(LOWORD(lParam)), panel->scale);
            const int y = toDesignUnit(static_cast<uint32_t>(HIWORD(lParam)), panel->scale);
            if (panelMouseMove(*panel, x, y)) InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        case WM_LBUTTONDOWN: {
            const int x = toDesignUnit(static_cast<uint32_t>(LOWORD(lParam)), panel->scale);
            const int y = toDesignUnit(static_cast<uint32_t>(HIWORD(lParam)), panel->scale);
            const PressOutcome outcome = panelMousePress(*panel, x, y);
            if (outcome == PressOutcome::Answered) {
                answer(window, *panel);
            } else if (outcome == PressOutcome::StartDrag) {
                // Lets Windows move the borderless window as if its title bar had been pressed.
                // The capture has to be released first, and SendMessageW comes back only when the
                // drag is over.
                ReleaseCapture();
                SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
            }
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class Win32UpdateUi : public UpdateUi {
public:
    // May still return null when no window has the foreground; ShowUpdatePanel then centres on the
    // work area of the cursor's monitor.
    NativeWindow owner(NativeWindow editorWindow) override {
        if (editorWindow != nullptr) return editorWindow;
        HWND active = GetActiveWindow();
        return active != nullptr ? active : GetForegroundWindow();
    }

    // Both run their modal loops here, so they answer before they return.
    bool showPanel(NativeWindow owner, const UpdateStatus& status, UpdateState state, UpdateAnswer done) override {
        const int answer = ShowUpdatePanel(owner, status, state);
        // A negative value means no window came up. The callback is then left uncalled and false
        // tells the caller that the question is still unanswered.
        if (answer < 0) return false;
        done(answer);
        return true;
    }

    void askYesNoCancel(NativeWindow owner, const std::string& text, const std::string& caption,
                        UpdateAnswer done) override {
        // MessageBoxA answers IDYES, IDNO or IDCANCEL, that is 6, 7 or 2, the same numbers the
        // panel returns, so one callback serves both.
        done(MessageBoxA(static_cast<HWND>(owner), text.c_str(), caption.c_str(),
                         MB_YESNOCANCEL | MB_ICONINFORMATION | MB_TOPMOST));
    }
};

}  // namespace

UpdateUi& nativeUpdateUi() {
    static Win32UpdateUi ui;
    return ui;
}

int ShowUpdatePanel(NativeWindow ownerWindow, const UpdateStatus& status, UpdateState state) {
    HWND owner = static_cast<HWND>(ownerWindow);
    auto panel = std::make_unique<UpdatePanelState>();
    panel->status = status;
    panel->state = state;
    panel->scale = computeScale(owner);

    // The panel paints with GDI+ of its own, whether or not an editor has it started.
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR gdiplus = 0;
    // Done before the window exists, because creating and showing it already leads to painting.
    // Each successful start is paired with one shutdown, on the failure path too, and only after
    // the window is gone.
    const bool started = Gdiplus::GdiplusStartup(&gdiplus, &input, nullptr) == Gdiplus::Ok;

    HINSTANCE instance = ownModule();
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = UpdatePanelWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kPanelClass;
    RegisterClassW(&wc);  // a repeated registration fails harmlessly

    const bool owned = owner != nullptr && IsWindow(owner);
    const RECT work = findWorkArea(owned ? owner : nullptr);
    // Without a valid owner the work area is its own reference, so the panel lands in the middle
    // of the monitor.
    RECT ref = work;
    if (owned) GetWindowRect(owner, &ref);
    const int width = panelPixelWidth(panel->scale);
    const int height = panelPixelHeight(panel->scale);
    // Centred on the owner, inside the work area of the owner's monitor.
    const KorvenUpdateShield::PanelOrigin at =
        KorvenUpdateShield::placePanel({ref.left, ref.top, ref.right - ref.left, ref.bottom - ref.top},
                                       {work.left, work.top, work.right - work.left, work.bottom - work.top}, width,
                                       height);
    const int left = at.left, top = at.top;
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPanelClass, L"Korven Audio Suite Update Control",
                                  WS_POPUP | WS_VISIBLE, left, top, width, height, owner, nullptr, instance,
                                  panel.get());
    if (window == nullptr) {
        if (started) Gdiplus::GdiplusShutdown(gdiplus);
        return -1;
    }
    const int corner = static_cast<int>(panel->scale * 12.0f);
    // The region's right and bottom edges are exclusive, hence the + 1. Scale 1.5 gives a corner
    // ellipse 18 pixels across, a radius of 9. Windows owns the region after this call, so it is
    // not deleted here.
    SetWindowRgn(window, CreateRoundRectRgn(0, 0, width + 1, height + 1, corner, corner), TRUE);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    MSG msg;
    bool quit = false;
    // IsWindow covers a window destroyed without an answer, for example along with its owner;
    // waiting on done alone could then block for good.
    while (!panel->done && IsWindow(window)) {
        // No window filter: messages for the thread's other windows are dispatched too, so the
        // editor keeps painting while the panel is open.
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            quit = got == 0;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (IsWindow(window)) DestroyWindow(window);
    // The quit message ended our loop; the host's own loop must see it too.
    if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
    const int result = panel->result;
    if (started) Gdiplus::GdiplusShutdown(gdiplus);
    return result;
}

}  // namespace korven::platform
