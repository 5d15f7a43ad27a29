// The state behind the stand-in's native windows, GDI and WGL (Win32Gdi.h): what tests set (the
// swapped buttons, scripted WGL failures) and what they read (surfaces, texts drawn, positions
// asked for, DIB headers, live objects).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standins/win32/Win32Gdi.h"

namespace win32_standin {

// What GetSystemMetrics(SM_SWAPBUTTON) answers.
void SetSwapButtons(bool swapped);

// The WGL step that fails from now on until ResetGdi (kWglNone: none).
enum WglFailure : int { kWglNone = 0, kWglChoose = 1, kWglSet = 2, kWglCreate = 3, kWglMakeCurrent = 4 };
void FailWgl(WglFailure step);

struct WindowPosCall {
    HWND window, insertAfter;
    int x, y, cx, cy;
    UINT flags;
};
const std::vector<WindowPosCall>& WindowPosCalls();

struct DrawnText {
    HWND window;  // of the context drawn into (null for a memory context)
    std::string text;
    RECT rect;
    UINT format;
    COLORREF colour;
    int bkMode;
};
const std::vector<DrawnText>& DrawnTexts();

struct NativeState {
    int invalidations;  // InvalidateRect calls
    int erases;         // of them with erase
    int leaveTracks;    // TrackMouseEvent calls with TME_LEAVE
    int paints;         // BeginPaint calls
    int swaps;          // SwapBuffers calls on its context
    bool hasContext;    // a WGL context made for it is alive
};
// False for a handle that names no native window.
bool NativeStateOf(HWND window, NativeState& out);

// The client surface (0x00RRGGBB, top row first, width x height); null for another window.
const std::uint32_t* NativeSurface(HWND window, int& width, int& height);
// The header a DIB section was made with, its bits and row stride; false for another object.
bool DibOf(HBITMAP bitmap, BITMAPINFOHEADER& header, const unsigned char*& bits, int& stride);
// Memory contexts, bitmaps and brushes not deleted yet; WGL contexts alive.
int LiveGdiObjects();
int LiveGlContexts();
// Live native windows.
int NativeWindowCount();

// A class that exists in every process without registration (the host's custom controls); false
// for a taken name. Kept across resets.
bool AddSystemClass(const WNDCLASSW& record);
// The child window of parent with the dialog item id; null when none.
HWND NativeChild(HWND parent, int id);
// CreateWindowExW calls that made a window, since the process began.
int CreatedWindowCount();
// A combo box's rows and selection.
bool ComboItems(HWND window, std::vector<std::string>& items, int& selected);
struct ChildInfo {
    int id, x, y, w, h;
    DWORD style, exStyle;
    bool enabled;
    WPARAM font;
    std::string text;
};
bool ChildState(HWND window, ChildInfo& out);
// Whether activation contexts fail from now on (window creation then fails too).
void FailActivation(bool fails);
bool ActivationActive();

// The cursor SetCursor made current last (null after Reset).
HCURSOR CurrentCursor();
// Clears the records, the swap and the scripted failure; windows and classes stay.
void ResetGdi();

// Between the stand-in's halves: the native window behind a handle, for the calls of
// Win32Windows.cpp and Win32Gdiplus.cpp.
bool NativeClientRect(HWND window, RECT& rect);
bool NativeClientOrigin(HWND window, POINT& origin);
bool NativeLongPtr(HWND window, int index, LONG_PTR* set, LONG_PTR& value);
// SetWindowTextW of a native window (Win32Dialogs.cpp holds the call): WM_SETTEXT sent.
bool NativeSetText(HWND window, LPCWSTR text, BOOL& result);
bool NativeSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
HDC NativeBeginPaint(HWND window, PAINTSTRUCT* paint);
bool NativeEndPaint(HWND window);

}  // namespace win32_standin
