// The native windows of the stand-in (Win32Gdi.cpp): window classes with extra bytes, windows made
// by CreateWindowExW whose messages go to their class's procedure, positions, texts, invalidation,
// capture, leave tracking and focus; GDI over per-window surfaces (device contexts, DIB sections in
// memory, BitBlt, FillRect, DrawTextW recorded); WGL over one hidden GLFW window per context.
// On Windows <windows.h> declares them.
#pragma once

#include "standins/win32/Win32Gdiplus.h"

using ATOM = WORD;
using HGDIOBJ = void*;
using HBITMAP = struct HBITMAP__*;
using HBRUSH = struct HBRUSH__*;
using HICON = struct HICON__*;
using HCURSOR = HICON;
using HMENU = struct HMENU__*;
using HGLRC = struct HGLRC__*;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// ---- classes and windows ----------------------------------------------------------------------

inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

inline LPCWSTR const IDC_ARROW = MAKEINTRESOURCEW(32512);
// A cursor handle for the system cursors (any name); null for others' modules.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
inline HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name) { return LoadCursorW(instance, name); }
// The cursor becomes current (win32_standin::CurrentCursor); the one before is answered.
HCURSOR SetCursor(HCURSOR cursor);

// ---- activation contexts: the module's context is active around its window creations ----------

using ULONG_PTR = std::uintptr_t;
// FALSE while the stand-in fails activation (win32_standin::FailActivation); then CreateWindowExW
// also makes no window.
BOOL ActivateActCtx(HANDLE context, ULONG_PTR* cookie);
BOOL DeactivateActCtx(DWORD flags, ULONG_PTR cookie);

// 0 when the name is taken, the record is null or the extra bytes are negative or above 40.
ATOM RegisterClassW(const WNDCLASSW* wndClass);
// FALSE for a class that is not registered or still has windows.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* wndClass);

inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_MOUSEHWHEEL = 0x020E;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr LRESULT MA_ACTIVATE = 1;

// WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE in this order; a WM_NCCREATE answered FALSE ends the
// window with WM_NCDESTROY, a WM_CREATE answered -1 destroys it (WM_DESTROY, WM_NCDESTROY): null. A client
// edge takes 2 pixels a side. Null for an unknown class or a parent that is not a native window.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// The children first, then WM_DESTROY and WM_NCDESTROY; the handle names nothing afterwards.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// The previous state: TRUE when the window was disabled.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// ---- the system controls: "STATIC", "BUTTON" and "COMBOBOX" exist without registration ---------

inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD SS_CENTER = 0x00000001;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x00000003;
inline constexpr DWORD BS_GROUPBOX = 0x00000007;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x00000003;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr LRESULT CB_OKAY = 0;
inline constexpr LRESULT CB_ERR = -1;

// A fixed metric: 6 pixels per character, 13 high.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
// TRUE for WM_NCCREATE, the text stored for WM_SETTEXT, the paint validated for WM_PAINT,
// MA_ACTIVATE for WM_MOUSEACTIVATE; 0 otherwise.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(std::intptr_t(1));
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;
// Recorded (win32_standin::WindowPosCalls); a change of size sends WM_SIZE, of place WM_MOVE.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// The outer rectangle in screen coordinates.
BOOL GetWindowRect(HWND window, LPRECT rect);
// SetWindowTextW (Win32Dialogs.h) sends WM_SETTEXT to a native window.
// At most size - 1 units and a terminator; the units copied.
int GetWindowTextW(HWND window, LPWSTR text, int size);
int GetWindowTextLengthW(HWND window);

// Marks the window for painting (counted: win32_standin::NativeState).
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Sends WM_PAINT when the window is marked.
BOOL UpdateWindow(HWND window);

HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

inline constexpr DWORD TME_LEAVE = 0x00000002;
struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;
// Counted per window; FALSE for a record of another size or a window that is not native.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);

HWND SetFocus(HWND window);
HWND GetFocus();

inline constexpr int SM_SWAPBUTTON = 23;
// SM_SWAPBUTTON: the set swap (win32_standin::SetSwapButtons); 0 for every other metric.
int GetSystemMetrics(int index);

// ---- GDI ------------------------------------------------------------------------------------

inline constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}

// The window's own device context (one per window); ReleaseDC gives 1.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// The previous object of its kind (bitmaps and brushes), null when none or not an object.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Stock objects are kept; FALSE for what is not an object.
BOOL DeleteObject(HGDIOBJ object);

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
// 24-bit BI_RGB sections only (rows padded to 4 bytes, the pixels zero); null otherwise, *bits
// null then. The header is kept (win32_standin::DibOf).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);

inline constexpr DWORD SRCCOPY = 0x00CC0020;
// From a memory context's DIB section into a window's surface, clipped to both.
BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop);

inline constexpr int BLACK_BRUSH = 4;
HBRUSH CreateSolidBrush(COLORREF colour);
HGDIOBJ GetStockObject(int index);
// Into a window's surface, clipped.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
COLORREF SetTextColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_SINGLELINE = 0x0020;
// Recorded (win32_standin::DrawnTexts), nothing rasterised; a count of -1 reads to the terminator.
// The text height, 12.
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);

// ---- WGL ------------------------------------------------------------------------------------

inline constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
inline constexpr BYTE PFD_TYPE_RGBA = 0;
inline constexpr BYTE PFD_MAIN_PLANE = 0;
struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift, cAlphaBits, cAlphaShift;
    BYTE cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
    BYTE cDepthBits, cStencilBits, cAuxBuffers, iLayerType, bReserved;
    DWORD dwLayerMask, dwVisibleMask, dwDamageMask;
};
// Format 1 for a record of size 40 asking for OpenGL on a window; 0 otherwise.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* format);
// Once per window, format 1 only.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
// A hidden GLFW window with a 3.2 core context (24 depth bits) for a window whose format is set;
// null when GLFW makes none (not initialised, no display) or a failure is scripted.
HGLRC wglCreateContext(HDC dc);
// A null context makes none current.
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
// Swaps the context last made current on the window's context.
BOOL SwapBuffers(HDC dc);
