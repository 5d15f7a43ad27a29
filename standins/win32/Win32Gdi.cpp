// Win32Gdi: native windows with classes and message dispatch, GDI over per-window surfaces, and
// WGL over hidden GLFW windows.
#include "standins/win32/Win32Gdi.h"

#include <GLFW/glfw3.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/TextEncoding.h"
#include "standins/win32/Win32GdiStandIn.h"

namespace {

// Handles: the serial in the high bits, the kind in the low four.
enum Tag : std::uintptr_t { kWindowTag = 0x4, kWindowDcTag = 0x6, kObjectTag = 0x8, kContextTag = 0xA };
// Width in pixels of the WS_EX_CLIENTEDGE border on each side.
constexpr int kEdge = 2;

// record.lpszClassName points into name, so name must not change after registration. Windows keep
// a raw pointer to the class, which therefore has to outlive them.
struct Class {
    std::u16string name;
    WNDCLASSW record;
};

// Drawing state embedded in each window and each memory context. A window's colour, mode and
// selections thus persist from one GetDC to the next.
struct Dc {
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ brush = nullptr;
    COLORREF text = 0;
    int bkMode = OPAQUE;
};

// Held by unique_ptr, so its address survives growth of g_windows, but not Forget. Since a window
// procedure may destroy its own window, code that sends a message has to look the handle up again
// before further use.
struct Window {
    std::uintptr_t serial;
    const Class* cls;
    HWND parent;
    DWORD style, exStyle;
    int x, y, w, h;  // the outer rectangle in the parent's client coordinates
    std::u16string text;
    // One slot for each 8 bytes of cbWndExtra; NativeLongPtr turns byte offsets into slots.
    std::vector<LONG_PTR> extra;
    LONG_PTR userData = 0;
    bool invalid = false;
    // Set once by DestroyWindow and never cleared; it stops a second destruction from inside the
    // first.
    bool destroying = false;
    int pixelFormat = 0;
    HGLRC context = nullptr;  // last made current on it
    // sw by sh pixels, top row first, each 0x00RRGGBB.
    std::vector<std::uint32_t> surface;
    int sw = 0, sh = 0;
    Dc dc;
    win32_standin::NativeState state{};
    // Child windows: the dialog item id (the menu argument), enabled state and the font; the
    // system controls' state (check state; a combo box's rows and selection).
    int id = 0;
    bool enabled = true;
    WPARAM font = 0;
    WPARAM check = 0;
    std::vector<std::u16string> items;
    int cursel = -1;
};

enum Kind { kMemoryDc, kBitmap, kBrush };
// Memory contexts, bitmaps and brushes share one handle tag and one table; kind tells them apart
// and decides which of the fields below have meaning.
struct Object {
    std::uintptr_t serial;
    Kind kind;
    Dc dc;                            // kMemoryDc
    BITMAPINFOHEADER header{};        // kBitmap
    std::vector<unsigned char> bits;  // kBitmap
    int stride = 0;
    COLORREF colour = 0;  // kBrush
    // A stock object survives DeleteObject and is left out of LiveGdiObjects.
    bool stock = false;
};

// The GL context belongs to a hidden GLFW window. The native window is kept as a handle rather
// than a pointer, because it may be destroyed before the context is.
struct Context {
    std::uintptr_t serial;
    GLFWwindow* glfw;
    HWND window;
};

std::vector<std::unique_ptr<Class>> g_classes;
// Classes every process has ("STATIC", "BUTTON", "COMBOBOX" and the host's), kept across resets.
std::vector<std::unique_ptr<Class>> g_system_classes;
std::vector<std::unique_ptr<Window>> g_windows;
std::vector<std::unique_ptr<Object>> g_objects;
std::vector<std::unique_ptr<Context>> g_contexts;
// One counter serves windows, objects and contexts and is not reset, so a stale handle does not
// come to name something newer. Starting at 1 keeps handles non-null.
std::uintptr_t g_serial = 1;
HWND g_capture = nullptr, g_focus = nullptr;
bool g_swapped = false;
win32_standin::WglFailure g_failure = win32_standin::kWglNone;
std::vector<win32_standin::WindowPosCall> g_pos_calls;
std::vector<win32_standin::DrawnText> g_texts;
HGDIOBJ g_black = nullptr;
// Counts windows as they are built, including those whose creation is then refused by their
// procedure.
int g_created = 0;

std::uintptr_t Bits(const void* h) { return reinterpret_cast<std::uintptr_t>(h); }

template <typename T>
T Handle(std::uintptr_t serial, Tag tag)
{
    // Serial 5 gives 0x54 as a window and 0x56 as that window's device context.
    return reinterpret_cast<T>((serial << 4) | tag);
}

// Folds a to z only; other letters compare exactly.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

bool SameName(const std::u16string& a, const WCHAR* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    // Both names must end together, so "BUTTON" does not match "BUTTONS".
    return i == a.size() && b[i] == 0;
}

// A negative count reads up to the terminator; otherwise exactly count units are taken, zeros
// included. Null gives an empty string.
std::u16string Text(const WCHAR* t, int count = -1)
{
    std::u16string s;
    if (!t) return s;
    for (int i = 0; count < 0 ? t[i] != 0 : i < count; ++i) s += t[i];
    return s;
}

std::string Utf8(const std::u16string& units)
{
    std::string utf8;
    Utf16UnitsToUtf8(units.data(), units.size(), [&](char c) { utf8 += c; });
    return utf8;
}

// Checks the tag before the serial, so a device context or object handle is never taken for a
// window. Null means unknown or already destroyed.
Window* FindWindow(HWND h)
{
    if ((Bits(h) & 0xF) != kWindowTag) return nullptr;
    for (auto& w : g_windows)
        if (w->serial == Bits(h) >> 4) return w.get();
    return nullptr;
}

HWND HandleOf(const Window& w) { return Handle<HWND>(w.serial, kWindowTag); }

Object* FindObject(const void* h, Kind kind)
{
    if ((Bits(h) & 0xF) != kObjectTag) return nullptr;
    // Serials are unique, so a match of the wrong kind ends the search with null.
    for (auto& o : g_objects)
        if (o->serial == Bits(h) >> 4) return o->kind == kind ? o.get() : nullptr;
    return nullptr;
}

// The window of a window context; null for memory contexts.
Window* WindowOfDc(HDC dc)
{
    if ((Bits(dc) & 0xF) != kWindowDcTag) return nullptr;
    // The context handle is the window handle with another tag, 0x56 for 0x54. It needs no table
    // of its own and stops resolving once the window is gone.
    return FindWindow(reinterpret_cast<HWND>((Bits(dc) & ~std::uintptr_t(0xF)) | kWindowTag));
}

// Serves the calls that accept either a window context or a memory context.
Dc* DcOf(HDC dc)
{
    if (Window* w = WindowOfDc(dc)) return &w->dc;
    if (Object* o = FindObject(dc, kMemoryDc)) return &o->dc;
    return nullptr;
}

Context* FindContext(HGLRC h)
{
    if ((Bits(h) & 0xF) != kContextTag) return nullptr;
    for (auto& c : g_contexts)
        if (c->serial == Bits(h) >> 4) return c.get();
    return nullptr;
}

int Edge(const Window& w) { return (w.exStyle & WS_EX_CLIENTEDGE) ? kEdge : 0; }
// A width of 100 with a client edge leaves 96; a width of 3 gives 0 rather than a negative size.
int ClientW(const Window& w) { return w.w - 2 * Edge(w) > 0 ? w.w - 2 * Edge(w) : 0; }
int ClientH(const Window& w) { return w.h - 2 * Edge(w) > 0 ? w.h - 2 * Edge(w) : 0; }

// The outer rectangle's screen origin.
POINT ScreenOrigin(const Window& w)
{
    POINT p{w.x, w.y};
    POINT parent{0, 0};
    // NativeClientOrigin calls back into this function for the parent, so the walk climbs to the
    // top-level window. A child at (10, 10) in an edged parent at (100, 50) lands at (112, 62).
    if (w.parent && win32_standin::NativeClientOrigin(w.parent, parent)) {
        p.x += parent.x;
        p.y += parent.y;
    }
    return p;
}

// The surface follows the client size, keeping what fits.
void FitSurface(Window& w)
{
    const int cw = ClientW(w), ch = ClientH(w);
    if (cw == w.sw && ch == w.sh) return;
    // Pixels that appear when the window grows start at 0, which is black.
    std::vector<std::uint32_t> s(std::size_t(cw) * std::size_t(ch), 0);
    for (int y = 0; y < ch && y < w.sh; ++y)
        for (int x = 0; x < cw && x < w.sw; ++x) s[std::size_t(y) * cw + x] = w.surface[std::size_t(y) * w.sw + x];
    w.surface.swap(s);
    w.sw = cw;
    w.sh = ch;
}

// The procedure may destroy w before this returns, so callers must not touch w afterwards without
// finding it again. A class without a procedure gets the default handling.
LRESULT Send(Window& w, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND h = HandleOf(w);
    return w.cls->record.lpfnWndProc ? w.cls->record.lpfnWndProc(h, message, wParam, lParam)
                                     : DefWindowProcW(h, message, wParam, lParam);
}

void SendSize(Window& w)
{
    // The surface is fitted first so that a WM_SIZE handler that paints already has the new size
    // to draw on.
    FitSurface(w);
    Send(w, WM_SIZE, 0, MAKELPARAM(ClientW(w), ClientH(w)));
}

// Sends the client area's corner in parent coordinates: x 10 with a client edge is sent as 12.
void SendMove(Window& w)
{
    Window* again = FindWindow(HandleOf(w));
    if (again) Send(w, WM_MOVE, 0, MAKELPARAM(w.x + Edge(w), w.y + Edge(w)));
}

// The last step of destruction. Capture and focus are dropped with the window, so neither keeps
// naming a dead handle.
void Forget(std::uintptr_t serial)
{
    for (std::size_t i = 0; i < g_windows.size(); ++i) {
        if (g_windows[i]->serial != serial) continue;
        const HWND h = HandleOf(*g_windows[i]);
        if (g_capture == h) g_capture = nullptr;
        if (g_focus == h) g_focus = nullptr;
        g_windows.erase(g_windows.begin() + std::ptrdiff_t(i));
        return;
    }
}

// Clips to the surface. FillRect and BitBlt rely on this and pass coordinates unchecked.
void Plot(Window& w, int x, int y, std::uint32_t rgb)
{
    if (x >= 0 && y >= 0 && x < w.sw && y < w.sh) w.surface[std::size_t(y) * w.sw + x] = rgb;
}

// COLORREF keeps red in the low byte and the surface keeps it in the high one, so 0x0000FF becomes
// 0xFF0000.
std::uint32_t Rgb(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

}  // namespace

// ---- classes and windows ----------------------------------------------------------------------

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    if (instance) return nullptr;
    // The handle is the system cursor's name itself: the same name always gives an equal handle,
    // and nothing has to be freed.
    return reinterpret_cast<HCURSOR>(const_cast<WCHAR*>(name));
}

namespace {
HCURSOR g_cursor = nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR before = g_cursor;
    g_cursor = cursor;
    return before;
}

namespace {

// The shared tail of the three built-in control procedures. It keeps the font so that WM_GETFONT
// can return it; text measuring and drawing here do not consult it.
LRESULT CommonControlMessage(Window& w, HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_SETFONT:
            w.font = wParam;
            return 0;
        case WM_GETFONT:
            return LRESULT(w.font);
        default:
            return DefWindowProcW(h, message, wParam, lParam);
    }
}

LRESULT StaticProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FindWindow(h);
    return w ? CommonControlMessage(*w, h, message, wParam, lParam) : 0;
}

LRESULT ButtonProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FindWindow(h);
    if (!w) return 0;
    if (message == BM_SETCHECK) {
        // Stored as given, so BM_GETCHECK returns the same value that was set.
        w->check = wParam;
        return 0;
    }
    if (message == BM_GETCHECK) return LRESULT(w->check);
    return CommonControlMessage(*w, h, message, wParam, lParam);
}

LRESULT ComboProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FindWindow(h);
    if (!w) return 0;
    switch (message) {
        case CB_RESETCONTENT:
            w->items.clear();
            w->cursel = -1;
            return CB_OKAY;
        case CB_ADDSTRING:
            w->items.push_back(Text(reinterpret_cast<LPCWSTR>(lParam)));
            // Rows keep the order they were added in, so the new row's index is the old count.
            return LRESULT(w->items.size() - 1);
        case CB_GETCOUNT:
            return LRESULT(w->items.size());
        case CB_SETCURSEL: {
            // Read as signed, so the usual -1 clears the selection. An index past the last row
            // does the same, and both return CB_ERR.
            const std::intptr_t i = std::intptr_t(wParam);
            w->cursel = i >= 0 && i < std::intptr_t(w->items.size()) ? int(i) : -1;
            return w->cursel >= 0 ? w->cursel : CB_ERR;
        }
        case CB_GETCURSEL:
            return w->cursel;
        default:
            return CommonControlMessage(*w, h, message, wParam, lParam);
    }
}

// Looks among the system classes already added, then adds a built-in one the first time its name
// is asked for. Null when the name is neither.
const Class* SystemClass(LPCWSTR name)
{
    if (!name) return nullptr;
    for (auto& c : g_system_classes)
        if (SameName(c->name, name)) return c.get();
    struct Builtin {
        const char16_t* name;
        WNDPROC proc;
    };
    static const Builtin builtins[] = {{u"STATIC", StaticProc}, {u"BUTTON", ButtonProc}, {u"COMBOBOX", ComboProc}};
    for (const Builtin& b : builtins) {
        if (!SameName(b.name, name)) continue;
        WNDCLASSW record{};
        record.lpfnWndProc = b.proc;
        record.lpszClassName = b.name;
        win32_standin::AddSystemClass(record);
        // The class was just added, so this call finds it in the first loop and goes no deeper.
        return SystemClass(name);
    }
    return nullptr;
}

}  // namespace

ATOM RegisterClassW(const WNDCLASSW* wndClass)
{
    if (!wndClass || !wndClass->lpszClassName || wndClass->cbWndExtra < 0 || wndClass->cbWndExtra > 40 ||
        wndClass->cbClsExtra < 0 || wndClass->cbClsExtra > 40)
        return 0;
    // Only application classes are compared, so one may carry a system class's name;
    // CreateWindowExW then finds it before the system one.
    for (auto& c : g_classes)
        if (SameName(c->name, wndClass->lpszClassName)) return 0;
    auto c = std::make_unique<Class>();
    c->name = Text(wndClass->lpszClassName);
    c->record = *wndClass;
    // The copied record still points at the caller's buffer; pointing it at the class's own name
    // lets the caller free that buffer.
    c->record.lpszClassName = c->name.c_str();
    c->record.lpszMenuName = nullptr;
    g_classes.push_back(std::move(c));
    // The first class registered gets 0xC001, so a successful result is never 0.
    return ATOM(0xC000 + g_classes.size());
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    if (!className) return FALSE;
    for (std::size_t i = 0; i < g_classes.size(); ++i) {
        if (!SameName(g_classes[i]->name, className)) continue;
        // A class with live windows has to stay, since each of them reads its procedure through
        // the cls pointer.
        for (auto& w : g_windows)
            if (w->cls == g_classes[i].get()) return FALSE;
        g_classes.erase(g_classes.begin() + std::ptrdiff_t(i));
        return TRUE;
    }
    return FALSE;
}

// Answers for application classes only; system classes are reported as unknown. The name pointer
// in the result belongs to the class and dies with it.
BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* wndClass)
{
    if (!className || !wndClass) return FALSE;
    for (auto& c : g_classes) {
        if (!SameName(c->name, className)) continue;
        *wndClass = c->record;
        return TRUE;
    }
    return FALSE;
}

// Builds the window and then sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE in that order. The
// procedure can refuse the first two or destroy the window during any of them, so the handle is
// looked up again between steps. Returns null unless the window is still alive at the end.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    const Class* cls = nullptr;
    for (auto& c : g_classes)
        if (className && SameName(c->name, className)) cls = c.get();
    // Application classes win over system classes of the same name.
    if (!cls) cls = SystemClass(className);
    if (!cls || (parent && !FindWindow(parent))) return nullptr;
    // Creation fails outright while FailActivation is in force, before a serial is used or the
    // window counted.
    if (!win32_standin::ActivationActive()) return nullptr;
    auto w = std::make_unique<Window>();
    w->serial = g_serial++;
    w->cls = cls;
    w->parent = parent;
    w->style = style;
    w->exStyle = exStyle;
    w->x = x;
    w->y = y;
    w->w = width > 0 ? width : 0;
    w->h = height > 0 ? height : 0;
    w->text = Text(windowName);
    // For a child window the menu argument carries the item id that NativeChild searches for; for
    // other windows the id stays 0.
    if (style & WS_CHILD) w->id = int(reinterpret_cast<std::uintptr_t>(menu));
    ++g_created;
    // Rounds up to whole slots: 4 bytes take one slot, 9 take two.
    w->extra.assign(std::size_t(cls->record.cbWndExtra + 7) / 8, 0);
    // Moving the unique_ptr into g_windows does not move the window, so this reference stays good
    // for as long as the window lives.
    Window& window = *w;
    g_windows.push_back(std::move(w));
    FitSurface(window);
    const HWND h = HandleOf(window);
    // The structure lists height before width and y before x. The sizes are the clamped ones,
    // while the position is passed as given.
    CREATESTRUCTW create{param, instance, menu,        parent,     window.h,  window.w,
                         y,     x,        LONG(style), windowName, className, exStyle};
    const std::uintptr_t serial = window.serial;
    // Zero means refused. The window then gets WM_NCDESTROY alone, without WM_DESTROY, because
    // WM_CREATE never reached it.
    if (!Send(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        if (Window* again = FindWindow(h)) Send(*again, WM_NCDESTROY, 0, 0);
        Forget(serial);
        return nullptr;
    }
    if (!FindWindow(h)) return nullptr;
    // From here on the window counts as created, so a refusal goes through DestroyWindow, which
    // also takes any children made by the handler.
    if (Send(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!FindWindow(h)) return nullptr;
    SendSize(window);
    if (FindWindow(h)) SendMove(window);
    // The WM_SIZE or WM_MOVE handler may have destroyed the window; a dead handle must not be
    // returned.
    return FindWindow(h) && FindWindow(h)->serial == serial ? h : nullptr;
}

BOOL DestroyWindow(HWND h)
{
    Window* w = FindWindow(h);
    if (!w || w->destroying) return FALSE;
    // Set before any message goes out, so a procedure that calls DestroyWindow on the same window
    // gets FALSE instead of recursing.
    w->destroying = true;
    // Children go before their parent. One call can remove several windows, so the index is
    // checked against the current size on every pass.
    for (std::size_t i = g_windows.size(); i-- > 0;)
        if (i < g_windows.size() && g_windows[i]->parent == h) DestroyWindow(HandleOf(*g_windows[i]));
    const std::uintptr_t serial = w->serial;
    // Looked up again before each message, since the handlers run arbitrary code. GL contexts made
    // for the window are not deleted here; wglDeleteContext does that.
    if ((w = FindWindow(h))) Send(*w, WM_DESTROY, 0, 0);
    if ((w = FindWindow(h))) Send(*w, WM_NCDESTROY, 0, 0);
    Forget(serial);
    return TRUE;
}

BOOL IsWindow(HWND window) { return FindWindow(window) ? TRUE : FALSE; }

BOOL ActivateActCtx(HANDLE, ULONG_PTR* cookie)
{
    if (!win32_standin::ActivationActive()) return FALSE;
    // There is one fixed cookie, the only value DeactivateActCtx accepts.
    if (cookie) *cookie = 1;
    return TRUE;
}

BOOL DeactivateActCtx(DWORD, ULONG_PTR cookie) { return cookie == 1 ? TRUE : FALSE; }

BOOL EnableWindow(HWND h, BOOL enable)
{
    Window* w = FindWindow(h);
    if (!w) return FALSE;
    // The return value is the earlier state, TRUE when the window was disabled; it does not report
    // success.
    const BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    w->enabled = enable != FALSE;
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND h)
{
    const Window* w = FindWindow(h);
    return w && w->enabled ? TRUE : FALSE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR, int count, SIZE* size)
{
    if (!DcOf(dc) || !size || count < 0) return FALSE;
    // Fixed metrics that do not depend on the text or font: 10 units measure 60 by 13.
    size->cx = 6 * count;
    size->cy = 13;
    return TRUE;
}

LRESULT DefWindowProcW(HWND h, UINT message, WPARAM, LPARAM lParam)
{
    Window* w = FindWindow(h);
    if (!w) return 0;
    switch (message) {
        case WM_NCCREATE:
            // CreateWindowExW takes 0 as a refusal, so a procedure that passes this message on
            // needs TRUE back.
            return TRUE;
        case WM_SETTEXT:
            // This is where the text really changes; a procedure that handles WM_SETTEXT without
            // passing it on keeps the old text.
            w->text = Text(reinterpret_cast<LPCWSTR>(lParam));
            return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (BeginPaint(h, &paint)) EndPaint(h, &paint);
            return 0;
        }
        case WM_MOUSEACTIVATE:
            return MA_ACTIVATE;
        default:
            return 0;
    }
}

BOOL SetWindowPos(HWND h, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    // Recorded before the lookup, so calls on unknown windows are listed too. insertAfter goes no
    // further than this record.
    g_pos_calls.push_back(win32_standin::WindowPosCall{h, insertAfter, x, y, cx, cy, flags});
    Window* w = FindWindow(h);
    if (!w) return FALSE;
    // Only a real change sends a message: setting the same position or size again is recorded but
    // stays silent.
    const bool move = !(flags & SWP_NOMOVE) && (x != w->x || y != w->y);
    const int nw = cx > 0 ? cx : 0, nh = cy > 0 ? cy : 0;
    const bool size = !(flags & SWP_NOSIZE) && (nw != w->w || nh != w->h);
    if (move) {
        w->x = x;
        w->y = y;
    }
    if (size) {
        w->w = nw;
        w->h = nh;
    }
    // Position and size are both stored by now, so the WM_SIZE handler sees the final rectangle.
    // It may destroy the window, hence the new lookup before WM_MOVE.
    if (size) SendSize(*w);
    if (move && (w = FindWindow(h))) SendMove(*w);
    return TRUE;
}

BOOL GetWindowRect(HWND h, LPRECT rect)
{
    const Window* w = FindWindow(h);
    if (!w || !rect) return FALSE;
    const POINT o = ScreenOrigin(*w);
    *rect = RECT{o.x, o.y, o.x + w->w, o.y + w->h};
    return TRUE;
}

int GetWindowTextW(HWND h, LPWSTR text, int size)
{
    const Window* w = FindWindow(h);
    if (!w || !text || size <= 0) return 0;
    // Leaves room for the terminator: size 4 copies "Hel" of "Hello" and returns 3.
    const int n = int(w->text.size()) < size - 1 ? int(w->text.size()) : size - 1;
    for (int i = 0; i < n; ++i) text[i] = w->text[std::size_t(i)];
    text[n] = 0;
    return n;
}

int GetWindowTextLengthW(HWND h)
{
    const Window* w = FindWindow(h);
    return w ? int(w->text.size()) : 0;
}

// Marks the whole window whatever the rectangle, and only counts the request. No message is sent
// until UpdateWindow.
BOOL InvalidateRect(HWND h, const RECT*, BOOL erase)
{
    Window* w = FindWindow(h);
    if (!w) return FALSE;
    w->invalid = true;
    ++w->state.invalidations;
    if (erase) ++w->state.erases;
    return TRUE;
}

BOOL UpdateWindow(HWND h)
{
    Window* w = FindWindow(h);
    if (!w) return FALSE;
    // Runs the paint handler before returning. The flag is cleared by NativeBeginPaint, so a
    // handler that never begins painting is called again on the next update.
    if (w->invalid) Send(*w, WM_PAINT, 0, 0);
    return TRUE;
}

HWND SetCapture(HWND window)
{
    const HWND previous = g_capture;
    // An unknown or null window leaves the current capture in place; SetFocus, by contrast, clears
    // the focus in that case.
    if (FindWindow(window)) g_capture = window;
    return previous;
}

BOOL ReleaseCapture()
{
    g_capture = nullptr;
    return TRUE;
}

HWND GetCapture() { return g_capture; }

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
    Window* w = FindWindow(track->hwndTrack);
    if (!w) return FALSE;
    // The request is only counted; no leave message follows from it.
    if (track->dwFlags & TME_LEAVE) ++w->state.leaveTracks;
    return TRUE;
}

HWND SetFocus(HWND window)
{
    const HWND previous = g_focus;
    g_focus = FindWindow(window) ? window : nullptr;
    return previous;
}

HWND GetFocus() { return g_focus; }

int GetSystemMetrics(int index) { return index == SM_SWAPBUTTON && g_swapped ? 1 : 0; }

// ---- GDI ------------------------------------------------------------------------------------

HDC GetDC(HWND h)
{
    const Window* w = FindWindow(h);
    // Nothing is allocated: repeated calls return the same handle, and ReleaseDC has nothing to
    // free.
    return w ? Handle<HDC>(w->serial, kWindowDcTag) : nullptr;
}

// The first test matters, as otherwise two failed lookups would compare equal as null.
int ReleaseDC(HWND h, HDC dc) { return FindWindow(h) && WindowOfDc(dc) == FindWindow(h) ? 1 : 0; }

// Starts with no bitmap or brush selected, so the first SelectObject on it returns null.
HDC CreateCompatibleDC(HDC)
{
    auto o = std::make_unique<Object>();
    o->serial = g_serial++;
    o->kind = kMemoryDc;
    const HDC h = Handle<HDC>(o->serial, kObjectTag);
    g_objects.push_back(std::move(o));
    return h;
}

BOOL DeleteDC(HDC dc)
{
    Object* o = FindObject(dc, kMemoryDc);
    if (!o) return FALSE;
    for (std::size_t i = 0; i < g_objects.size(); ++i)
        if (g_objects[i].get() == o) {
            g_objects.erase(g_objects.begin() + std::ptrdiff_t(i));
            break;
        }
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    Dc* d = DcOf(dc);
    if (!d) return nullptr;
    // The object's kind picks the slot. A memory context or an unknown handle has none, and the
    // selection stays as it was.
    HGDIOBJ* slot = FindObject(object, kBitmap) ? &d->bitmap : FindObject(object, kBrush) ? &d->brush : nullptr;
    if (!slot) return nullptr;
    const HGDIOBJ previous = *slot;
    *slot = object;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object)
{
    for (std::size_t i = 0; i < g_objects.size(); ++i) {
        // Memory contexts are left to DeleteDC. A deleted bitmap may still be named by a context
        // that selected it; its handle then finds nothing and BitBlt returns FALSE.
        if (Handle<HGDIOBJ>(g_objects[i]->serial, kObjectTag) != object || g_objects[i]->kind == kMemoryDc) continue;
        if (!g_objects[i]->stock) g_objects.erase(g_objects.begin() + std::ptrdiff_t(i));
        return TRUE;
    }
    return FALSE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD)
{
    // Cleared first, so the caller sees null on each failing path below.
    if (bits) *bits = nullptr;
    if (!info || !bits || usage != DIB_RGB_COLORS) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 24 || h.biCompression != BI_RGB || h.biPlanes != 1 ||
        h.biWidth <= 0 || h.biWidth > 65536 || h.biHeight == 0 || h.biHeight > 65536 || h.biHeight < -65536)
        return nullptr;
    auto o = std::make_unique<Object>();
    o->serial = g_serial++;
    o->kind = kBitmap;
    o->header = h;
    // Rows are padded to 4 bytes: 5 pixels take 15 bytes and a stride of 16. At the largest
    // accepted width the product still fits an int.
    o->stride = (h.biWidth * 3 + 3) & ~3;
    // The sign of the height gives only the row order, so the size uses its absolute value. The
    // caller's pointer into this buffer stays valid until the bitmap is deleted, because the
    // buffer is not resized.
    o->bits.assign(std::size_t(o->stride) * std::size_t(h.biHeight < 0 ? -h.biHeight : h.biHeight), 0);
    *bits = o->bits.data();
    const HBITMAP b = Handle<HBITMAP>(o->serial, kObjectTag);
    g_objects.push_back(std::move(o));
    return b;
}

BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop)
{
    Window* w = WindowOfDc(dst);
    const Object* from = FindObject(src, kMemoryDc);
    const Object* b = from ? FindObject(from->dc.bitmap, kBitmap) : nullptr;
    // Copies only from a bitmap in a memory context to a window, and only with SRCCOPY.
    if (!w || !b || rop != SRCCOPY) return FALSE;
    const int bw = b->header.biWidth, bh = b->header.biHeight < 0 ? -b->header.biHeight : b->header.biHeight;
    for (int j = 0; j < cy; ++j) {
        const int sy = y1 + j;
        // Source pixels outside the bitmap are skipped, which leaves the window's pixels there
        // unchanged.
        if (sy < 0 || sy >= bh) continue;
        // A positive height stores the bottom row first: with 10 rows, the top line is row 9.
        const int row = b->header.biHeight > 0 ? bh - 1 - sy : sy;
        for (int i = 0; i < cx; ++i) {
            const int sx = x1 + i;
            if (sx < 0 || sx >= bw) continue;
            const unsigned char* p = &b->bits[std::size_t(row) * b->stride + std::size_t(sx) * 3];
            // The bytes lie blue, green, red; red goes to the high end to match the surface.
            Plot(*w, x + i, y + j, (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0]);
        }
    }
    return TRUE;
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    auto o = std::make_unique<Object>();
    o->serial = g_serial++;
    o->kind = kBrush;
    o->colour = colour;
    const HBRUSH b = Handle<HBRUSH>(o->serial, kObjectTag);
    g_objects.push_back(std::move(o));
    return b;
}

HGDIOBJ GetStockObject(int index)
{
    if (index != BLACK_BRUSH) return nullptr;
    // Made on first use and kept from then on. The stock mark keeps DeleteObject from erasing it,
    // so the cached handle stays valid.
    if (!g_black) {
        g_black = CreateSolidBrush(RGB(0, 0, 0));
        FindObject(g_black, kBrush)->stock = true;
    }
    return g_black;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    Window* w = WindowOfDc(dc);
    const Object* b = FindObject(brush, kBrush);
    if (!w || !rect || !b) return 0;
    // The right and bottom edges are excluded: 0 to 10 fills ten pixels.
    for (int y = rect->top; y < rect->bottom; ++y)
        for (int x = rect->left; x < rect->right; ++x) Plot(*w, x, y, Rgb(b->colour));
    return 1;
}

COLORREF SetTextColor(HDC dc, COLORREF colour)
{
    Dc* d = DcOf(dc);
    // All bits set cannot be mistaken for a colour, which uses only the low 24 bits.
    if (!d) return 0xFFFFFFFFu;
    const COLORREF previous = d->text;
    d->text = colour;
    return previous;
}

int SetBkMode(HDC dc, int mode)
{
    Dc* d = DcOf(dc);
    if (!d) return 0;
    const int previous = d->bkMode;
    d->bkMode = mode;
    return previous;
}

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    Dc* d = DcOf(dc);
    if (!d || !text || !rect) return 0;
    std::string utf8;
    const std::u16string units = Text(text, count);
    Utf16UnitsToUtf8(units.data(), units.size(), [&](char c) { utf8 += c; });
    const Window* w = WindowOfDc(dc);
    // Text is recorded, not drawn, so the surface does not change. The colour and mode are those
    // set at the time of the call, and the window is null for a memory context.
    g_texts.push_back(win32_standin::DrawnText{w ? HandleOf(*w) : nullptr, utf8, *rect, format, d->text, d->bkMode});
    return 12;
}

// ---- WGL ------------------------------------------------------------------------------------

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* format)
{
    if (g_failure == win32_standin::kWglChoose || !WindowOfDc(dc) || !format || format->nSize != 40 ||
        !(format->dwFlags & PFD_SUPPORT_OPENGL) || !(format->dwFlags & PFD_DRAW_TO_WINDOW))
        return 0;
    // The only format there is; SetPixelFormat accepts no other number.
    return 1;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*)
{
    Window* w = WindowOfDc(dc);
    // A window's format can be set once; any later call fails, even with the same number.
    if (g_failure == win32_standin::kWglSet || !w || format != 1 || w->pixelFormat != 0) return FALSE;
    w->pixelFormat = format;
    return TRUE;
}

// Needs a pixel format on the window first. The context lives in a new invisible GLFW window, and
// the caller's current context is put back before returning, whether or not creation worked.
HGLRC wglCreateContext(HDC dc)
{
    Window* w = WindowOfDc(dc);
    if (g_failure == win32_standin::kWglCreate || !w || w->pixelFormat == 0) return nullptr;
    GLFWwindow* const current = glfwGetCurrentContext();
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    // GLFW rejects a size of 0, so an empty client area asks for 1 by 1.
    GLFWwindow* glfw = glfwCreateWindow(ClientW(*w) > 0 ? ClientW(*w) : 1, ClientH(*w) > 0 ? ClientH(*w) : 1,
                                        "kaldo wgl", nullptr, nullptr);
    // Window hints are global to GLFW, so they are reset lest they shape the next window made
    // elsewhere.
    glfwDefaultWindowHints();
    if (glfwGetCurrentContext() != current) glfwMakeContextCurrent(current);
    if (!glfw) return nullptr;
    auto c = std::make_unique<Context>(Context{g_serial++, glfw, HandleOf(*w)});
    const HGLRC h = Handle<HGLRC>(c->serial, kContextTag);
    g_contexts.push_back(std::move(c));
    w->state.hasContext = true;
    return h;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    // A null context releases the current one, whatever dc is.
    if (!context) {
        glfwMakeContextCurrent(nullptr);
        return TRUE;
    }
    Context* c = FindContext(context);
    Window* w = WindowOfDc(dc);
    if (g_failure == win32_standin::kWglMakeCurrent || !c || !w) return FALSE;
    glfwMakeContextCurrent(c->glfw);
    // Remembered on the window because SwapBuffers is given only a device context.
    w->context = context;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context)
{
    for (std::size_t i = 0; i < g_contexts.size(); ++i) {
        Context& c = *g_contexts[i];
        if (Handle<HGLRC>(c.serial, kContextTag) != context) continue;
        // Released before its GLFW window is destroyed, so no dead context stays current.
        if (glfwGetCurrentContext() == c.glfw) glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(c.glfw);
        // The native window may already be gone; if it is not, it must stop naming this context.
        if (Window* w = FindWindow(c.window)) {
            w->state.hasContext = false;
            if (w->context == context) w->context = nullptr;
        }
        g_contexts.erase(g_contexts.begin() + std::ptrdiff_t(i));
        return TRUE;
    }
    return FALSE;
}

BOOL SwapBuffers(HDC dc)
{
    Window* w = WindowOfDc(dc);
    // Uses the context last made current on this window, even when another one is current now.
    Context* c = w ? FindContext(w->context) : nullptr;
    if (!c) return FALSE;
    glfwSwapBuffers(c->glfw);
    ++w->state.swaps;
    return TRUE;
}

// ---- the state ------------------------------------------------------------------------------

namespace win32_standin {

void SetSwapButtons(bool swapped) { g_swapped = swapped; }
void FailWgl(WglFailure step) { g_failure = step; }
const std::vector<WindowPosCall>& WindowPosCalls() { return g_pos_calls; }
const std::vector<DrawnText>& DrawnTexts() { return g_texts; }

bool NativeStateOf(HWND h, NativeState& out)
{
    const Window* w = FindWindow(h);
    if (!w) return false;
    out = w->state;
    return true;
}

// The pointer belongs to the window and holds until its client size changes or it is destroyed.
const std::uint32_t* NativeSurface(HWND h, int& width, int& height)
{
    const Window* w = FindWindow(h);
    if (!w) return nullptr;
    width = w->sw;
    height = w->sh;
    return w->surface.data();
}

// The bits are lent, not copied, and last until the bitmap is deleted. The header's height sign
// tells the row order.
bool DibOf(HBITMAP bitmap, BITMAPINFOHEADER& header, const unsigned char*& bits, int& stride)
{
    const Object* o = FindObject(bitmap, kBitmap);
    if (!o) return false;
    header = o->header;
    bits = o->bits.data();
    stride = o->stride;
    return true;
}

int LiveGdiObjects()
{
    int n = 0;
    for (auto& o : g_objects) n += o->stock ? 0 : 1;
    return n;
}

int LiveGlContexts() { return int(g_contexts.size()); }
int NativeWindowCount() { return int(g_windows.size()); }

HCURSOR CurrentCursor() { return g_cursor; }

// Clears switches and recorded calls only. Windows, classes, objects, contexts, the creation count
// and the activation switch keep their state.
void ResetGdi()
{
    g_cursor = nullptr;
    g_swapped = false;
    g_failure = kWglNone;
    g_pos_calls.clear();
    g_texts.clear();
}

bool NativeClientRect(HWND h, RECT& rect)
{
    const Window* w = FindWindow(h);
    if (!w) return false;
    rect = RECT{0, 0, ClientW(*w), ClientH(*w)};
    return true;
}

bool NativeClientOrigin(HWND h, POINT& origin)
{
    const Window* w = FindWindow(h);
    if (!w) return false;
    const POINT o = ScreenOrigin(*w);
    origin = POINT{o.x + Edge(*w), o.y + Edge(*w)};
    return true;
}

bool NativeLongPtr(HWND h, int index, LONG_PTR* set, LONG_PTR& value)
{
    Window* w = FindWindow(h);
    if (!w) return false;
    // Offsets count bytes: 0 is the first slot, 8 the second, and 4 matches none.
    LONG_PTR* slot = index == GWLP_USERDATA ? &w->userData
                     : index >= 0 && index % 8 == 0 && std::size_t(index / 8) < w->extra.size()
                         ? &w->extra[std::size_t(index / 8)]
                         : nullptr;
    // Read before the write, so value is the old content. An offset without a slot gives 0 and
    // still returns true, as the return tells only whether the window exists.
    value = slot ? *slot : 0;
    if (slot && set) *slot = *set;
    return true;
}

// The return tells whether h is a native window; result is what its procedure answered.
// SetWindowTextW uses the difference to fall through to the scripted dialog.
bool NativeSetText(HWND h, LPCWSTR text, BOOL& result)
{
    Window* w = FindWindow(h);
    if (!w) return false;
    result = Send(*w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
    return true;
}

// Copies the record and name as RegisterClassW does. A name already present is refused, so the
// first one added stays.
bool AddSystemClass(const WNDCLASSW& record)
{
    if (!record.lpszClassName || record.cbWndExtra < 0 || record.cbWndExtra > 40) return false;
    for (auto& c : g_system_classes)
        if (SameName(c->name, record.lpszClassName)) return false;
    auto c = std::make_unique<Class>();
    c->name = Text(record.lpszClassName);
    c->record = record;
    c->record.lpszClassName = c->name.c_str();
    c->record.lpszMenuName = nullptr;
    g_system_classes.push_back(std::move(c));
    return true;
}

HWND NativeChild(HWND parent, int id)
{
    if (!FindWindow(parent)) return nullptr;
    // Looks at direct children only, in order of creation, so the earliest wins when ids repeat.
    for (auto& w : g_windows)
        if (w->parent == parent && (w->style & WS_CHILD) && w->id == id) return HandleOf(*w);
    return nullptr;
}

int CreatedWindowCount() { return g_created; }

bool ComboItems(HWND h, std::vector<std::string>& items, int& selected)
{
    const Window* w = FindWindow(h);
    if (!w) return false;
    items.clear();
    // A window that is not a combo box has no rows, so it gives an empty list and -1.
    for (const std::u16string& t : w->items) items.push_back(Utf8(t));
    selected = w->cursel;
    return true;
}

bool ChildState(HWND h, ChildInfo& out)
{
    const Window* w = FindWindow(h);
    if (!w) return false;
    out = ChildInfo{w->id, w->x, w->y, w->w, w->h, w->style, w->exStyle, w->enabled, w->font, Utf8(w->text)};
    return true;
}

// Read through ActivationActive by both CreateWindowExW and ActivateActCtx.
bool g_activation_fails = false;
void FailActivation(bool fails) { g_activation_fails = fails; }
bool ActivationActive() { return !g_activation_fails; }

// The message reaches the window's own procedure before this returns; false means there was no
// such window and result is unchanged.
bool NativeSend(HWND h, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    Window* w = FindWindow(h);
    if (!w) return false;
    result = Send(*w, message, wParam, lParam);
    return true;
}

HDC NativeBeginPaint(HWND h, PAINTSTRUCT* paint)
{
    Window* w = FindWindow(h);
    if (!w || !paint) return nullptr;
    std::memset(paint, 0, sizeof *paint);
    // Makes the window valid again, so UpdateWindow stays quiet until the next InvalidateRect.
    w->invalid = false;
    ++w->state.paints;
    paint->hdc = Handle<HDC>(w->serial, kWindowDcTag);
    // Always the whole client area, since no smaller invalid rectangle is tracked.
    paint->rcPaint = RECT{0, 0, ClientW(*w), ClientH(*w)};
    return paint->hdc;
}

bool NativeEndPaint(HWND h) { return FindWindow(h) != nullptr; }

}  // namespace win32_standin
