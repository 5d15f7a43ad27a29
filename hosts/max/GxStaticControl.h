// GxStaticControl: the Win32 child-window class "Ostrafen.GxStaticControl" that shows toolkit
// content in 3ds Max panels. Each window carries a MaxWndGx with a root widget; a paint lets the
// toolkit draw into an off-screen target, reads it back into a DIB section and copies that onto
// the window. Mouse messages repaint the control and reach the toolkit window as window events
// only while a live cell is bound (SetCell).
//
// The off-screen target, the memory context and the DIB are made once at the first paint with a
// non-empty client area, with that size; later sizes lay the root out but read back and copy the
// first size. Without an OpenGL context (the attachment failed), a render target or a DIB the paint
// shows the black "Cannot draw!" area and makes no GL call.
#pragma once

#include <cstdint>

#include "core/foundation/SObject.h"
#include "core/gx/RenderTargetGx.h"
#include "hosts/max/GxStaticMouse.h"
#include "hosts/max/MaxWin32.h"

class Cell;
class GlDrawGx;
class GlViewportGx;
class MaxWndGx;

// The record of one control window, held in its extra bytes.
struct GxStaticControlData {
    std::int32_t width = 0;  // the client size at the first paint
    std::int32_t height = 0;
    MaxWndGx* window = nullptr;
    GlDrawGx* draw = nullptr;  // null when the window has no context
    GlViewportGx* viewport = nullptr;
    SObject<RenderTargetGx> target;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    SSlave<Cell> cell;
    std::int32_t id = -1;
    gx_static::MouseTrack mouse;  // the leave tracking and capture flags
};

class GxStaticControl {
public:
    // "Ostrafen.GxStaticControl"
    static constexpr WCHAR kClassName[] = {'O', 's', 't', 'r', 'a', 'f', 'e', 'n', '.', 'G', 'x', 'S', 't',
                                           'a', 't', 'i', 'c', 'C', 'o', 'n', 't', 'r', 'o', 'l', 0};
    static constexpr int kExtraBytes = 8;

    // At library load and unload.
    static bool RegisterClass();
    static void UnregisterClass();

    // The control's toolkit window; null without a record.
    static MaxWndGx* GetCell(HWND window);
    static void SetItemId(HWND window, int id);
    // Binds a cell (its shared handle): mouse input reaches the toolkit window while it lives.
    static void SetCell(HWND window, Cell* cell);
    static GxStaticControlData* DataOf(HWND window);

    static LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void Paint(HWND window);
    // Queues an event of the type at the cursor (y counted up from the window's bottom edge) with
    // the wheel amount and the modifier keys; nothing without a live bound cell.
    static void PostMouseEvent(HWND window, GxStaticControlData& data, int type, int wheel);
    // A 24-bit bottom-up DIB section of width x height (rows padded to 4 bytes) on dc.
    static bool CreateDib(HDC dc, int width, int height, HBITMAP& bitmap, void*& bits);

private:
    static void Create(HWND window);
    static void DestroyData(HWND window);
    static void MouseMove(HWND window, GxStaticControlData& data);
    static void CannotDraw(HDC dc, RECT client);
};
