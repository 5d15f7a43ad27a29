// PageWnd: a main window without a system window, registered under "window.kaldo", 800 x 600 at
// (100, 100); the tests and the benchmark build pages into its root widget.
#pragma once

#include "core/gx/WndGx.h"

// Stands in for a window by storing what has to be read back, the size and the close request, and
// ignoring drawing, cursor, title and system events. The position is fixed: SetPosition and SetBox
// change nothing, and only SetSize alters what GetSize and GetBox report.
class PageWnd : public WndGx {
public:
    // The base class gets the key for kMainWindowPath, so code that looks the main window up under
    // that path can find this one.
    PageWnd() : WndGx(HddGateKey(kMainWindowPath)) {}
    void SwapBuffers() override {}
    void SetSize(int w, int h) override { m_w = w, m_h = h; }
    void SetPosition(int, int) override {}
    void SetBox(const BBox2D<int, false>&) override {}
    void MoveToSafePosition() override {}
    void SetTitle(const char*) override {}
    void SetCursorArrow() override {}
    void SetCursorSizingHorizontal() override {}
    void SetCursorSizingVertical() override {}
    void SetCursorText(const DynamicString<char>&, const FontGx&) override {}
    void MakeCurrent() override {}
    void ReleaseCurrent() override {}
    void ProcessSystemEvents() override {}
    bool GetNeedClose() const override { return m_close; }
    void SetNeedClose(bool close) override { m_close = close; }
    void GetSize(int& w, int& h) const override { w = m_w, h = m_h; }
    void GetPos(int& x, int& y) const override { x = 100, y = 100; }
    void GetBox(BBox2D<int, false>& box) const override
    {
        // max is the far corner, not the size: 800 x 600 gives (900, 700).
        box = BBox2D<int, false>();
        box.min = Vec2<int>(100, 100);
        box.max = Vec2<int>(100 + m_w, 100 + m_h);
    }
    DynamicString<char> GetTitle() const override { return DynamicString<char>(""); }

    bool m_close = false;
    int m_w = 800, m_h = 600;
};
