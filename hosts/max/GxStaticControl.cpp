// GxStaticControl: the window class, the window procedure, the paint from the off-screen target
// and the mouse messages as toolkit window events.
#include "hosts/max/GxStaticControl.h"

#include <memory>
#include <new>

#include "core/cell/model/Cell.h"
#include "core/gx/UiRoot.h"
#include "hosts/max/MaxWndGx.h"
#include "platform/opengl/GlCameraGx.h"
#include "platform/opengl/GlDrawGx.h"
#include "platform/opengl/GlRenderTargetGx.h"

namespace {

// "Cannot draw!"
constexpr WCHAR kCannotDraw[] = {'C', 'a', 'n', 'n', 'o', 't', ' ', 'd', 'r', 'a', 'w', '!', 0};

// The key is read at the moment of the call, not as it was when the message being handled was
// queued.
bool Pressed(int key) { return GetAsyncKeyState(key) != 0; }

// Only marks the client area for a later WM_PAINT, so several calls in a row can end in one paint.
// FALSE asks for no background erase.
void Invalidate(HWND window) { InvalidateRect(window, nullptr, FALSE); }

}  // namespace

// The class has no background brush because Paint covers the whole client area, and the redraw
// styles repaint all of it when the size changes. Registration fails, and false is returned, if
// the name is already taken.
bool GxStaticControl::RegisterClass()
{
    WNDCLASSW c = {};
    c.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    c.lpfnWndProc = &GxStaticControl::WndProc;
    c.cbClsExtra = 0;
    // The extra bytes must have room for a pointer at offset 0, where Create stores the window's
    // record.
    c.cbWndExtra = kExtraBytes;
    c.hInstance = nullptr;
    c.hIcon = nullptr;
    c.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    c.hbrBackground = nullptr;
    c.lpszMenuName = nullptr;
    c.lpszClassName = kClassName;
    return RegisterClassW(&c) != 0;
}

void GxStaticControl::UnregisterClass() { UnregisterClassW(kClassName, nullptr); }

// Windows clears the extra bytes of a new window, so this gives null before Create has run, and
// again once DestroyData has cleared the slot. Callers have to test for it.
GxStaticControlData* GxStaticControl::DataOf(HWND window)
{
    return reinterpret_cast<GxStaticControlData*>(GetWindowLongPtrW(window, 0));
}

MaxWndGx* GxStaticControl::GetCell(HWND window)
{
    const GxStaticControlData* data = DataOf(window);
    return data ? data->window : nullptr;
}

void GxStaticControl::SetItemId(HWND window, int id)
{
    if (GxStaticControlData* data = DataOf(window)) data->id = id;
}

// Until a cell is set, PostMouseEvent drops every mouse event.
void GxStaticControl::SetCell(HWND window, Cell* cell)
{
    if (GxStaticControlData* data = DataOf(window)) data->cell = cell;
}

// The record is stored even when the context could not be made, with draw left null, which Paint
// tests. If the record itself cannot be allocated the slot stays 0 and the other methods find no
// data.
void GxStaticControl::Create(HWND window)
{
    auto* data = new (std::nothrow) GxStaticControlData();
    if (!data) return;
    data->window = new (std::nothrow) MaxWndGx();
    // Without a context no GL object can be made: the control then only shows "Cannot draw!".
    if (data->window && data->window->AttachWindow(window, nullptr)) {
        data->window->ConnectAdd(new (std::nothrow) UiRoot());
        data->draw = new (std::nothrow) GlDrawGx();
    }
    SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(data));
}

void GxStaticControl::DestroyData(HWND window)
{
    GxStaticControlData* data = DataOf(window);
    if (!data) return;
    // The slot is cleared first, so a message arriving during the teardown finds no record instead
    // of a half-freed one.
    SetWindowLongPtrW(window, 0, 0);
    if (data->memory) DeleteDC(data->memory);
    if (data->bitmap) DeleteObject(data->bitmap);
    // The GL objects go with their own context current.
    if (data->window && data->window->Context()) data->window->MakeCurrent();
    // The viewport, target and draw object go before the window object, since that one holds the
    // context they belong to.
    delete data->viewport;
    data->target.ResetObj();
    delete data->draw;
    if (data->window) {
        if (UiRoot* root = data->window->UiRootM()) data->window->DisconnectChild(root);
        delete data->window;
    }
    delete data;
}

// Cases that break go on to DefWindowProcW after their own work; those that return give Windows
// their final answer.
LRESULT GxStaticControl::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    GxStaticControlData* data = message == WM_NCCREATE ? nullptr : DataOf(window);
    switch (message) {
        case WM_NCCREATE:
            // A repeated creation message keeps the record the window has.
            if (!DataOf(window)) Create(window);
            // TRUE lets window creation continue even if Create failed; the control then paints
            // its text only.
            return TRUE;
        case WM_CREATE:
        case WM_DESTROY:
            Invalidate(window);
            break;
        case WM_MOVE:
        case WM_SIZE:
            MaxWndGx::WndProc(window, message, wParam, lParam);
            Invalidate(window);
            break;
        case WM_PAINT:
            Paint(window);
            return 0;
        case WM_ERASEBKGND:
            // Reporting the background as erased prevents a flash before Paint fills the area.
            return 1;
        case WM_MOUSEACTIVATE:
            // Wheel messages go to the window with the focus, so a click takes it. MA_ACTIVATE
            // lets the click itself through as a button message.
            SetFocus(window);
            return MA_ACTIVATE;
        case WM_NCPAINT:
            return 0;
        case WM_NCDESTROY:
            // This is the last message a window gets, so the record stays valid for everything
            // before it, WM_DESTROY included.
            DestroyData(window);
            return 0;
        case WM_MOUSEMOVE:
            if (data) MouseMove(window, *data);
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (data)
                PostMouseEvent(window, *data, message == WM_LBUTTONDOWN ? gx_static::kLeftDown : gx_static::kRightDown,
                               0);
            Invalidate(window);
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            if (data) {
                // The button-up updates the tracker and gives up the capture before the event is
                // posted.
                if (data->mouse.OnButtonUp()) ReleaseCapture();
                PostMouseEvent(window, *data, message == WM_LBUTTONUP ? gx_static::kLeftUp : gx_static::kRightUp, 0);
            }
            Invalidate(window);
            break;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            if (data) PostMouseEvent(window, *data, gx_static::kWheel, gx_static::WheelAmount(wParam));
            Invalidate(window);
            break;
        case WM_MOUSELEAVE:
            if (data) PostMouseEvent(window, *data, gx_static::kLeave, 0);
            Invalidate(window);
            // The tracker is told only after the leave event has been posted.
            if (data) data->mouse.OnLeave();
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void GxStaticControl::MouseMove(HWND window, GxStaticControlData& data)
{
    // Left wins when both buttons are down. These key codes mean the physical buttons, so the
    // tracker is also told whether the user has swapped them.
    const bool left = Pressed(VK_LBUTTON);
    const bool right = !left && Pressed(VK_RBUTTON);
    const gx_static::MouseTrack::Move move = data.mouse.OnMove(left, right, GetSystemMetrics(SM_SWAPBUTTON) != 0);
    // One move can yield several events; they are posted in the tracker's order, before the
    // capture changes.
    for (int i = 0; i < move.count; ++i) PostMouseEvent(window, data, move.events[i], 0);
    if (move.setCapture) SetCapture(window);
    if (move.releaseCapture) ReleaseCapture();
    Invalidate(window);
    // Windows sends one WM_MOUSELEAVE for each request, so tracking has to be asked for again
    // after the mouse has left.
    if (move.trackLeave) {
        TRACKMOUSEEVENT track = {};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = window;
        TrackMouseEvent(&track);
    }
}

void GxStaticControl::PostMouseEvent(HWND window, GxStaticControlData& data, int type, int wheel)
{
    if (!data.cell.Obj() || !data.window) return;
    POINT cursor = {0, 0};
    RECT outer = {0, 0, 0, 0};
    GetCursorPos(&cursor);
    GetWindowRect(window, &outer);
    auto* e = new (std::nothrow) WndEvent();
    if (!e) return;
    e->m_kind = type;
    // Positions are relative to the outer window rectangle, with y counted upwards from its bottom
    // edge. For a window with left 100 and bottom 500, a cursor at (130, 480) gives (30, 20).
    e->m_x = float(cursor.x - outer.left);
    e->m_y = float(outer.bottom - cursor.y);
    e->m_scroll_x = 0.0f;
    e->m_scroll_y = float(wheel);
    e->m_control = Pressed(VK_CONTROL);
    e->m_alt = Pressed(VK_MENU);
    e->m_shift = Pressed(VK_SHIFT);
    e->m_super = false;
    data.window->MoveEvent(e, 8);
}

// A positive height makes the rows run bottom-up, and each 24-bit row is padded to a multiple of 4
// bytes: 5 pixels take 15 bytes but occupy 16. On failure both outputs are null, which Paint
// relies on.
bool GxStaticControl::CreateDib(HDC dc, int width, int height, HBITMAP& bitmap, void*& bits)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = 0;
    info.bmiHeader.biXPelsPerMeter = 1;
    info.bmiHeader.biYPelsPerMeter = 1;
    info.bmiHeader.biClrUsed = 0;
    info.bmiHeader.biClrImportant = 0;
    bits = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        bitmap = nullptr;
        bits = nullptr;
        return false;
    }
    return true;
}

void GxStaticControl::CannotDraw(HDC dc, RECT client)
{
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    // DT_VCENTER has an effect only together with DT_SINGLELINE.
    DrawTextW(dc, kCannotDraw, -1, &client, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

// Every path runs through to EndPaint; without the BeginPaint and EndPaint pair the area would
// stay invalid and WM_PAINT would keep coming.
void GxStaticControl::Paint(HWND window)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    GxStaticControlData* data = DataOf(window);
    MaxWndGx* wnd = data ? data->window : nullptr;
    const bool context = wnd && wnd->Context() && data->draw;
    const int cw = client.right - client.left, ch = client.bottom - client.top;
    // The off-screen objects are made at the first paint with a non-empty client area, not at
    // creation. Once the memory DC exists this is not repeated, and width and height keep the size
    // of that moment.
    if (context && !data->memory && cw > 0 && ch > 0) {
        data->width = cw;
        data->height = ch;
        wnd->MakeCurrent();
        data->viewport = new (std::nothrow) GlViewportGx();
        auto* target = new (std::nothrow) GlRenderTargetGx();
        if (target && target->Init(data->width, data->height, true)) {
            data->target.SetObj(target);
            SSlave<RenderTargetGx> handle;
            handle = data->target.Obj();
            data->draw->SetDefaultTarget(handle);
            // The root's own lists draw into the same target.
            if (UiRoot* root = wnd->UiRootM()) {
                if (root->m_draw_list) root->m_draw_list->SetDefaultTarget(handle);
                if (root->m_scene_draw) root->m_scene_draw->SetDefaultTarget(handle);
            }
            data->draw->SetTarget(SSlave<RenderTargetGx>());
        } else {
            // A target that failed to initialise is not handed to the record, so the test further
            // down finds none and falls back to the text.
            delete target;
        }
        data->memory = CreateCompatibleDC(dc);
        if (data->memory) CreateDib(data->memory, data->width, data->height, data->bitmap, data->bits);
    }
    if (context && data->target && data->bits && data->viewport) {
        data->viewport->m_pos = Vec2<int>(client.left, client.top);
        data->viewport->m_size = Vec2<int>(cw, ch);
        wnd->Frame();
        wnd->Draw();
        // The context is made current again so that the read below does not depend on which one
        // Frame and Draw left current.
        wnd->MakeCurrent();
        data->draw->SetTarget(SSlave<RenderTargetGx>());
        // Three bytes for each pixel with no row padding: 101 by 50 pixels need 15150 bytes.
        // Widening before multiplying keeps a large size from overflowing int.
        const std::unique_ptr<unsigned char[]> packed(
            new (std::nothrow) unsigned char[std::size_t(data->width) * 3 * std::size_t(data->height)]);
        // BGR is the byte order of a 24-bit DIB, so the copy only has to deal with the row
        // padding. If the allocation or the read fails, the bitmap keeps its earlier contents and
        // those are shown.
        if (packed && data->draw->ReadPixels(0, 0, data->width, data->height, packed.get(), ColorChannels_BGR))
            gx_static::CopyPackedRowsToDib(packed.get(), data->width, data->height,
                                           static_cast<unsigned char*>(data->bits));
        const HGDIOBJ previous = SelectObject(data->memory, data->bitmap);
        BitBlt(dc, client.left, client.top, cw, ch, data->memory, 0, 0, SRCCOPY);
        // The bitmap is taken out of the memory DC again because GDI does not delete one that is
        // still selected.
        SelectObject(data->memory, previous);
    } else {
        CannotDraw(dc, client);
    }
    EndPaint(window, &paint);
}
