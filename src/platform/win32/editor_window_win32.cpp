// The editor's child window: class, styles, dark host frame, rounded region, the 25 ms
// timer, the two off-screen layers and the message table. Painting and input are
// portable; this file only translates messages.
#include <windows.h>
#include <windowsx.h>
#include <gdiplus.h>

#include <string>

#include "editor/editor_host.h"
#include "editor/editor_timer.h"
#include "editor/frame.h"
#include "editor/interaction.h"
#include "platform/editor_window.h"
#include "platform/win32/gdiplus_canvas.h"
#include "plugin/plugin_instance.h"
#include "shield/fault_injection.h"
#include "shield/host_shield.h"

namespace korven::platform {
namespace {

// Registration, creation and unregistration must all use this same name together with the module
// from ownModule().
constexpr wchar_t kClassName[] = L"KorvenTransientShaperV30Editor";
constexpr UINT_PTR kTimerId = 1;

// A memory device context with a 32-bit top-down DIB section selected into it.
class BackBuffer : public editor::Layer {
public:
    // Either handle may stay null when GDI runs out of resources; the destructor therefore tests
    // each one separately.
    BackBuffer(HDC paintDC, int width, int height) : width_(width), height_(height) {
        memoryDC = CreateCompatibleDC(paintDC);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // The negative height puts row 0 at the top, so y in the buffer equals y in the client
        // area.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap = CreateDIBSection(paintDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (memoryDC && bitmap) previousBitmap = SelectObject(memoryDC, bitmap);
    }
    ~BackBuffer() override {
        // GDI does not delete a bitmap that is still selected into a context, so the original one
        // goes back in first.
        if (memoryDC != nullptr && previousBitmap) SelectObject(memoryDC, previousBitmap);
        // The bitmap may exist even when the context could not be made.
        if (bitmap) DeleteObject(bitmap);
        if (memoryDC != nullptr) DeleteDC(memoryDC);
    }
    int width() const override { return width_; }
    int height() const override { return height_; }

    HDC memoryDC = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;

private:
    int width_, height_;
};

// Finds the module from the address of this very function, which gives the plug-in's library and
// not the host's program. The reference count is left unchanged, so callers must not free the
// handle.
HMODULE ownModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ownModule), &module);
    return module;
}

// CreateRoundRectRgn stops short of its right and bottom coordinates, so the extra 1 keeps the
// last column and row visible. The ellipse of 12 by 12 gives corners of radius 6. After
// SetWindowRgn succeeds the system owns the region, so it is not deleted here.
void applyWindowRegion(HWND window, int width, int height) {
    SetWindowRgn(window, CreateRoundRectRgn(0, 0, width + 1, height + 1, 12, 12), TRUE);
}

void colourHostFrame(HWND parent) {
    const HWND root = GetAncestor(parent, GA_ROOT);
    HWND frame = parent;
    for (;;) {
        // With root > A > B and B as parent, the walk moves from B to A and stops there, because
        // the next step up is the root.
        const HWND up = GetParent(frame);
        if (up == nullptr || up == root) break;
        frame = up;
    }
    // Looked up at run time, so the plug-in still loads where the library or the function is
    // absent; the frame then keeps its colours. The results of the attribute calls are ignored, so
    // one that the system does not support changes nothing else.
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
    // Must follow the last call through set, which points into this library.
    FreeLibrary(dwm);
}

// The cast holds only for layers made by createBackBuffer; an empty holder gives null.
BackBuffer* layer(std::unique_ptr<editor::Layer>& holder) { return static_cast<BackBuffer*>(holder.get()); }

void createBackBuffer(std::unique_ptr<editor::Layer>& holder, HDC paintDC, int width, int height) {
    // Frees the old bitmap before the new one is allocated, so two full-size buffers never exist
    // for one holder at the same time.
    holder.reset();
    holder = std::make_unique<BackBuffer>(paintDC, width, height);
}

// Composes the whole frame off screen and then copies the needed part to paintDC in one blit, so
// no half-drawn state shows. Both WM_PAINT and WM_PRINTCLIENT end here, which is why the target
// context is a parameter.
void paintEditor(PluginInstance& inst, HWND window, HDC paintDC, RECT invalid) {
    RECT client{};
    GetClientRect(window, &client);
    const int cx = client.right - client.left;
    const int cy = client.bottom - client.top;
    // A window shrunk to nothing has no pixels to paint, and a bitmap of size 0 could not be made.
    if (cx < 1 || cy < 1) return;
    editor::EditorState& ed = inst.editor;
    if (!ed.frameBuffer || ed.frameBuffer->width() != cx || ed.frameBuffer->height() != cy) {
        createBackBuffer(ed.frameBuffer, paintDC, cx, cy);
    }
    // The static layer is drawn only when it is created, at first paint or after a size change.
    // Anything that varies between frames belongs in drawFrame, or it would stay frozen until the
    // next resize.
    if (!ed.staticLayer || ed.staticLayer->width() != cx || ed.staticLayer->height() != cy) {
        createBackBuffer(ed.staticLayer, paintDC, cx, cy);
        GdiplusCanvas canvas(layer(ed.staticLayer)->memoryDC, cx, cy);
        editor::drawStaticLayer(canvas);
    }
    // Overwrites the whole previous frame, so drawFrame starts from a fresh background and needs
    // no erasing.
    BitBlt(layer(ed.frameBuffer)->memoryDC, 0, 0, cx, cy, layer(ed.staticLayer)->memoryDC, 0, 0, SRCCOPY);
    {
        // The inner block ends the canvas before the plain GDI copy below reads from the same
        // context.
        GdiplusCanvas canvas(layer(ed.frameBuffer)->memoryDC, cx, cy);
        editor::drawFrame(canvas, inst);
    }
    const editor::Rect copy =
        editor::frameCopyRect({invalid.left, invalid.top, invalid.right, invalid.bottom}, cx, cy);
    BitBlt(paintDC, copy.left, copy.top, copy.width(), copy.height(), layer(ed.frameBuffer)->memoryDC, copy.left,
           copy.top, SRCCOPY);
}

// Gives the portable editor code its window operations. handleMessage makes a new one for each
// message, so it holds nothing but the handle; state that must last belongs in inst.editor.
class Win32EditorHost : public editor::EditorHost {
public:
    explicit Win32EditorHost(HWND window) : window_(window) {}
    NativeWindow window() const override { return window_; }
    void invalidate() override {
        // FALSE asks for no background erase, since painting covers the area anyway. This only
        // queues a repaint; WM_PAINT follows later.
        if (IsWindow(window_)) InvalidateRect(window_, nullptr, FALSE);
    }
    void setCapture() override { SetCapture(window_); }
    void releaseCapture() override { ReleaseCapture(); }
    void setFocus() override { SetFocus(window_); }
    // The high bit means "held down"; the low bit is only the toggle state and must be masked out.
    bool shiftDown() const override { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
    // Blocks in the menu's own loop and returns the chosen item's id. Since 0 also stands for a
    // dismissed menu or a failure, no selectable item may use id 0.
    int popupMenu(const std::vector<editor::MenuItem>& items, int clientX, int clientY) override {
        HMENU menu = CreatePopupMenu();
        if (menu == nullptr) return 0;
        for (const editor::MenuItem& item : items) {
            // Names are widened byte by byte, as every text the editor shows.
            std::wstring text;
            // Without the unsigned step a signed char 0xE9 would widen to 0xFFE9 instead of
            // 0x00E9.
            for (const char c : item.text) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
            AppendMenuW(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED), static_cast<UINT_PTR>(item.id),
                        text.c_str());
        }
        POINT at{clientX, clientY};
        // TrackPopupMenu expects screen coordinates.
        ClientToScreen(window_, &at);
        const int chosen = static_cast<int>(
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, window_, nullptr));
        DestroyMenu(menu);
        return chosen;
    }
    int messageBox(const std::string& text, const std::string& caption, editor::MessageBoxKind kind) override {
        // Each matching kind replaces the complete flag set; a kind not named below keeps the
        // information box with OK.
        UINT flags = MB_OK | MB_ICONINFORMATION;
        if (kind == editor::MessageBoxKind::Warning) flags = MB_OK | MB_ICONWARNING;
        if (kind == editor::MessageBoxKind::Error) flags = MB_OK | MB_ICONERROR;
        if (kind == editor::MessageBoxKind::YesNoCancel) flags = MB_YESNOCANCEL | MB_ICONQUESTION;
        return MessageBoxA(window_, text.c_str(), caption.c_str(), flags);
    }
    void resizeWindow(int width, int height) override {
        if (!IsWindow(window_)) return;
        SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
        // A window region does not follow the window's size: after growing from 800 to 1000
        // pixels, the old region would still clip everything beyond 800.
        applyWindowRegion(window_, width, height);
    }
    // Hides the top-level window only if it is less than 140 pixels larger than the editor in both
    // directions, and so looks like a frame around this one editor. For an 800 x 500 editor, a
    // root of 816 x 539 differs by 16 and 39 and is hidden. A root of 1920 x 1080 differs by 1120
    // and stays, as it is more likely the host's main window; then only the direct parent is
    // hidden.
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
        ShowWindow(parent && IsWindow(parent) ? parent : window_, SW_HIDE);
    }
    uint64_t tickCount() const override { return GetTickCount64(); }

private:
    HWND window_;
};

// Packs the window procedure's arguments into one object, because runGuarded passes its routine a
// single pointer. The answer travels back in result.
struct Message {
    PluginInstance* inst;
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

void handleMessage(void* context) {
    shield::injectFault(shield::FaultSite::WndProc);
    Message& m = *static_cast<Message*>(context);
    PluginInstance& inst = *m.inst;
    Win32EditorHost host(m.window);
    // Decoded for every message but meaningful only for mouse messages. The macros keep the sign,
    // so a captured drag past the left edge gives a negative x and not one near 65535.
    const int x = GET_X_LPARAM(m.lParam);
    const int y = GET_Y_LPARAM(m.lParam);
    // Zero is the usual "handled" answer; the cases below change it where Windows expects
    // something else.
    m.result = 0;
    switch (m.message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(m.window, &ps);
            if (dc) paintEditor(inst, m.window, dc, ps.rcPaint);
            // BeginPaint and EndPaint must be paired even without a context.
            EndPaint(m.window, &ps);
            return;
        }
        // Claims the background is already erased, which avoids a flash before the finished frame
        // is copied.
        case WM_ERASEBKGND: m.result = 1; return;
        case WM_PRINTCLIENT: {
            // The caller supplies the context and there is no update region, so the whole client
            // area is painted.
            HDC dc = reinterpret_cast<HDC>(m.wParam);
            if (dc) {
                RECT client{};
                GetClientRect(m.window, &client);
                paintEditor(inst, m.window, dc, client);
            }
            return;
        }
        case WM_TIMER: editor::onEditorTimer(inst, host); return;
        case WM_MOUSEMOVE: editor::onMouseMove(inst, host, x, y); return;
        case WM_LBUTTONDOWN: editor::onLeftButtonDown(inst, host, x, y); return;
        case WM_LBUTTONUP: editor::onLeftButtonUp(inst, host); return;
        case WM_LBUTTONDBLCLK: editor::onLeftDoubleClick(inst, host, x, y); return;
        case WM_RBUTTONDOWN: editor::onRightButtonDown(inst, host, x, y); return;
        case WM_MOUSEWHEEL: {
            POINT p{x, y};
            // Unlike the button and move messages, the wheel message carries screen coordinates.
            ScreenToClient(m.window, &p);
            if (!editor::onMouseWheel(inst, host, p.x, p.y, GET_WHEEL_DELTA_WPARAM(m.wParam))) {
                // The default procedure passes an unused wheel turn on to the parent, so the host
                // can still scroll.
                m.result = DefWindowProcW(m.window, m.message, m.wParam, m.lParam);
            }
            return;
        }
        case WM_KEYDOWN:
            if (!editor::onKeyDown(inst, host, static_cast<int>(m.wParam))) {
                // Keys the editor does not use get the default handling.
                m.result = DefWindowProcW(m.window, m.message, m.wParam, m.lParam);
            }
            return;
        // Also reached when the host destroys the parent window without calling
        // destroyEditorWindow, so the timer and the drawing buffers are released here. The handle
        // is cleared only if it still names this window.
        case WM_DESTROY:
            KillTimer(m.window, kTimerId);
            inst.editor.knobFaceCache.clear();
            inst.editor.frameBuffer.reset();
            inst.editor.staticLayer.reset();
            if (inst.editor.editorWindow == m.window) inst.editor.editorWindow = nullptr;
            return;
        // The last message a window gets; clearing the pointer ends the link to the instance, and
        // anything later falls to the default procedure.
        case WM_NCDESTROY: SetWindowLongPtrW(m.window, GWLP_USERDATA, 0); return;
        default: m.result = DefWindowProcW(m.window, m.message, m.wParam, m.lParam); return;
    }
}

LRESULT CALLBACK editorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The instance pointer arrives as the last argument of CreateWindowExW and is kept in the
        // window's user data, where each later message finds it. Messages before WM_NCCREATE find
        // null there and get the default handling.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* inst = reinterpret_cast<PluginInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (inst == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    Message m{inst, window, message, wParam, lParam, 0};
    // When the guard reports failure, whatever handleMessage left in result is dropped and the
    // default procedure answers.
    if (!shield::runGuarded(shield::Component::WndProc, handleMessage, &m)) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return m.result;
}

}  // namespace

// Opens the one editor window an instance may have; a second call while it is open returns false.
// The size comes from ed.editorRect, which must be set beforehand.
bool createEditorWindow(PluginInstance& inst, NativeWindow parentWindow) {
    editor::EditorState& ed = inst.editor;
    if (ed.editorWindow != nullptr) return false;
    // Started once per instance and kept across closing and reopening the window, until
    // shutdownEditorGraphics.
    if (!ed.gdiplusStarted) {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        ed.gdiplusToken = static_cast<uintptr_t>(token);
        ed.gdiplusStarted = true;
    }
    const HMODULE module = ownModule();
    WNDCLASSW wc{};
    // CS_DBLCLKS is required for WM_LBUTTONDBLCLK to arrive at all; the two redraw styles repaint
    // the entire client area whenever its size changes.
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = editorWindowProc;
    wc.hInstance = module;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);  // fails harmlessly when already registered

    const int width = ed.editorRect.right - ed.editorRect.left;
    const int height = ed.editorRect.bottom - ed.editorRect.top;
    const HWND parent = static_cast<HWND>(parentWindow);
    // Passes &inst to WM_NCCREATE, so the instance must keep its address for as long as the window
    // refers to it. The first messages run inside this call, while ed.editorWindow is still null.
    HWND window = CreateWindowExW(0, kClassName, L"Korven Transient Shaper v3.0.0",
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height, parent, nullptr,
                                  module, &inst);
    ed.editorWindow = window;
    if (window == nullptr) return false;
    if (parent != nullptr) colourHostFrame(parent);
    applyWindowRegion(window, width, height);
    // Asks for a WM_TIMER every 25 ms, at most about 40 a second, each leading to onEditorTimer.
    SetTimer(window, kTimerId, 25, nullptr);
    return true;
}

// On the window's own thread DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns, so
// the buffers are gone by then.
void destroyEditorWindow(PluginInstance& inst) {
    const HWND window = static_cast<HWND>(inst.editor.editorWindow);
    if (window != nullptr) {
        KillTimer(window, kTimerId);
        // Only the window's own thread can destroy it. A host that closes the instance
        // from another thread leaves the window alive: cut it loose from the instance,
        // so its later messages go to the default procedure instead of freed memory.
        if (!DestroyWindow(window) && IsWindow(window)) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    // Needed for the other-thread case, where WM_DESTROY has not run to clear it.
    inst.editor.editorWindow = nullptr;
    // Fails while another instance's editor is open; otherwise no class outlives its
    // window procedure when the host unloads the library.
    UnregisterClassW(kClassName, ownModule());
}

// Call after destroyEditorWindow, since a later paint would use GDI+ again. A repeated call
// returns at the flag.
void shutdownEditorGraphics(PluginInstance& inst) {
    editor::EditorState& ed = inst.editor;
    if (!ed.gdiplusStarted) return;
    // The cache and layers go before GdiplusShutdown, because GDI+ objects must not outlive it.
    ed.knobFaceCache.clear();
    ed.frameBuffer.reset();
    ed.staticLayer.reset();
    Gdiplus::GdiplusShutdown(static_cast<ULONG_PTR>(ed.gdiplusToken));
    ed.gdiplusToken = 0;
    ed.gdiplusStarted = false;
}

}  // namespace korven::platform
