// MaxWndGx: the toolkit window of a Win32 control inside a 3ds Max panel. It makes no window of its
// own: it is attached to the control's window, gives the toolkit an OpenGL context on it (WGL,
// GLEW), and answers its size, place and title from the window. The native window stays the
// control's.
//
// Every live MaxWndGx is in one process-wide registry (a native window leads back to its toolkit
// window) under one recursive mutex, taken for appends, removals and look-ups.
#pragma once

#include "core/foundation/DynamicArray.h"
#include "core/foundation/Mutex.h"
#include "core/gx/WndGx.h"
#include "hosts/max/MaxWin32.h"

class MaxWndGx : public WndGx {
public:
    static constexpr int kTitleUnits = 1024;  // GetTitle's buffer, terminator included

    // Appends itself to the registry.
    MaxWndGx();
    // Leaves the registry, then Destroy.
    ~MaxWndGx() override;
    MaxWndGx(const MaxWndGx&) = delete;
    MaxWndGx& operator=(const MaxWndGx&) = delete;

    // Keeps the window and its device context (null: the window's own) and makes the OpenGL
    // context (InitGL). False when that fails: the window stays attached without a context.
    bool AttachWindow(HWND window, HDC dc);
    // Pixel format (40 bytes, version 1, window, OpenGL, double buffer, RGBA, 32 colour and 24
    // depth bits), the context made current, GLEW started with its experimental switch.
    bool InitGL();
    // No context current, the window's device context released, the context deleted.
    void ReleaseGL();

    // The first registered window on native window w, or null; the caller holds RegistryLock.
    static MaxWndGx* FindByHwnd(HWND w);
    // WM_MOVE and WM_SIZE: the registered window of w lays its root out for the client size.
    // Answers 0 (handled).
    static LRESULT WndProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam);
    static Mutex& RegistryLock();
    static int RegisteredCount();

    // Releases the context and forgets the window; the native window stays.
    void Destroy() override;
    void SwapBuffers() override;
    // Size only (place and owner order kept), at the bottom of the Z order; then SizeChanged.
    void SetSize(int w, int h) override;
    void SetPosition(int x, int y) override;
    // Place and size from the box (the parent's coordinates).
    void SetBox(const BBox2D<int, false>& box) override;
    void MoveToSafePosition() override {}
    void SetTitle(const char* title) override;
    void SetCursorArrow() override {}
    void SetCursorSizingHorizontal() override {}
    void SetCursorSizingVertical() override {}
    void SetCursorText(const DynamicString<char>&, const FontGx&) override {}
    void MakeCurrent() override;
    void ReleaseCurrent() override;
    void ProcessSystemEvents() override {}
    void WriteClipboard(DynamicString<char>&) override {}
    void ReadClipboard(DynamicString<char>&) override {}
    bool GetNeedClose() const override { return m_need_close; }
    void SetNeedClose(bool close) override { m_need_close = close; }
    // The client area's size; the window rectangle's top left and box in screen coordinates.
    void GetSize(int& w, int& h) const override;
    void GetPos(int& x, int& y) const override;
    void GetBox(BBox2D<int, false>& box) const override;
    // The window text, at most kTitleUnits - 1 units.
    DynamicString<char> GetTitle() const override;

    HWND Window() const { return m_window; }
    HDC Dc() const { return m_dc; }
    HGLRC Context() const { return m_context; }

private:
    HWND m_window = nullptr;
    HDC m_dc = nullptr;
    HGLRC m_context = nullptr;
    bool m_need_close = false;
};
