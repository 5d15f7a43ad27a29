// The Gx static control and its toolkit window under the tests' Xvfb: the class, the MaxWndGx
// window operations and registry, the paint from the off-screen target into the DIB and onto the
// window, the mouse messages as window events, the other messages, and "Cannot draw!".
#include <gtest/gtest.h>

#include <lodepng.h>

#include <string>
#include <vector>

#include "core/cell/model/Cell.h"
#include "core/gx/UiButton.h"
#include "core/gx/UiRoot.h"
#include "hosts/max/GxStaticControl.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxStructControls.h"
#include "hosts/max/MaxWndGx.h"
#include "platform/opengl/GlDrawGx.h"
#include "platform/opengl/GlRenderTargetGx.h"
#include "standins/win32/Win32GdiStandIn.h"
#include "standins/win32/Win32StandIn.h"
#include "testing/opengl/GlTest.h"

namespace {

// Spelled out unit by unit with its closing zero, so the array is a proper string whatever the
// width of WCHAR; an L"" literal would fit only where WCHAR and wchar_t are the same type.
constexpr WCHAR kPanelClass[] = {'P', 'a', 'n', 'e', 'l', 0};

// Leaves every message to the default handling and attaches no control record, so the panel also
// serves the tests as an ordinary window for which GetCell gives null and Paint falls back to its
// text.
LRESULT PanelProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

// Gives each test a plain parent panel and a registered control class, and compares the counts of
// live GDI objects, GL contexts and registered toolkit windows before and after. A test that makes
// a control by another way than Control() has to destroy it itself or add it to m_controls.
class GxControlTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // The widgets' connection rules ask the class table.
        Cell::StartCellTable();
        RegisterAllCells();
        win32_standin::Reset();
        win32_standin::ResetGdi();
        // The baselines are taken after the resets and before the first window exists. Taken
        // later, they would already include what the windows own, and the comparison in TearDown
        // would no longer balance.
        m_objects = win32_standin::LiveGdiObjects();
        m_contexts = win32_standin::LiveGlContexts();
        m_registered = MaxWndGx::RegisteredCount();
        ASSERT_TRUE(GxStaticControl::RegisterClass());
        WNDCLASSW panel = {};
        panel.lpfnWndProc = &PanelProc;
        panel.lpszClassName = kPanelClass;
        ASSERT_NE(RegisterClassW(&panel), 0);
        // The origin (100, 200) enters the screen positions the tests expect: a child at (10, 20)
        // has its left edge at 110 and its top at 220. The panel has no border style, and its
        // client area is the full 400 by 300.
        m_panel = CreateWindowExW(0, kPanelClass, nullptr, 0, 100, 200, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_panel, nullptr);
    }
    void TearDown() override
    {
        for (HWND w : m_controls) DestroyWindow(w);
        DestroyWindow(m_panel);
        GxStaticControl::UnregisterClass();
        UnregisterClassW(kPanelClass, nullptr);
        EXPECT_EQ(win32_standin::LiveGdiObjects(), m_objects) << "the DC and the DIB go with the window";
        EXPECT_EQ(win32_standin::LiveGlContexts(), m_contexts);
        EXPECT_EQ(MaxWndGx::RegisteredCount(), m_registered);
        win32_standin::ResetGdi();
        win32_standin::Reset();
        Cell::EmptyCellTable();
        GlTest::TearDown();
    }

    // Makes a visible child of the panel and notes it for TearDown. On failure it returns null and
    // notes nothing, so callers assert the handle before using it.
    HWND Control(int x, int y, int w, int h, DWORD exStyle = 0)
    {
        const HWND c = CreateWindowExW(exStyle, GxStaticControl::kClassName, nullptr, WS_CHILD | WS_VISIBLE, x, y, w, h,
                                       m_panel, nullptr, nullptr, nullptr);
        if (c) m_controls.push_back(c);
        return c;
    }
    void Close(HWND c)
    {
        DestroyWindow(c);
        // The handle is dropped from the list so that TearDown does not destroy the same window a
        // second time.
        std::erase(m_controls, c);
    }
    // Lists the kinds of the waiting events in order without removing them; a test calls
    // ResetEvents to start afresh. A window without a record also gives an empty list, so an empty
    // result alone does not prove that the control exists.
    static std::vector<int> Queued(HWND c)
    {
        std::vector<int> kinds;
        MaxWndGx* w = GxStaticControl::GetCell(c);
        for (int i = 0; w && i < w->EventsCount(); ++i) kinds.push_back(w->EventM(i)->m_kind);
        return kinds;
    }
    static win32_standin::NativeState State(HWND c)
    {
        win32_standin::NativeState s{};
        // If the window is unknown the test is marked as failed but goes on with the zeroed state,
        // so the function can still return a value.
        EXPECT_TRUE(win32_standin::NativeStateOf(c, s));
        return s;
    }
    // A button filling the root, made with the control's context current.
    static void AddButton(HWND c)
    {
        MaxWndGx* w = GxStaticControl::GetCell(c);
        // A fatal assertion in a helper returns from the helper alone; the calling test carries on
        // after it.
        ASSERT_NE(w, nullptr);
        w->MakeCurrent();
        w->UiRootM()->ConnectAdd(
            new UiButton("Draw me", e_UiBoxSize(e_UiBoxSize::Fill), 0, FontAlign_Centre, FontAlign_Middle));
        w->SizeChanged();
    }
    // The target's pixels read back with the control's context: BGR, rows packed, bottom first.
    static std::vector<unsigned char> ReadBack(HWND c)
    {
        GxStaticControlData* d = GxStaticControl::DataOf(c);
        d->window->MakeCurrent();
        d->draw->SetTarget(SSlave<RenderTargetGx>());
        // Sized from the record, not from the window, and without row padding: a 122-pixel width
        // gives 366 bytes a row here, while the DIB uses 368. After an enlargement the record
        // still holds the size of the first paint, and so does this buffer.
        std::vector<unsigned char> out(std::size_t(d->width) * 3 * std::size_t(d->height));
        EXPECT_TRUE(d->draw->ReadPixels(0, 0, d->width, d->height, out.data(), ColorChannels_BGR));
        d->window->ReleaseCurrent();
        return out;
    }

    HWND m_panel = nullptr;
    std::vector<HWND> m_controls;
    int m_objects = 0, m_contexts = 0, m_registered = 0;
};

// Pins the class attributes and the state of a fresh record: id -1 until SetItemId, width 0 until
// a paint has made the target, and no bound cell until SetCell. The toolkit window, its root and
// its context exist as soon as the control is created.
TEST_F(GxControlTest, ClassAndRecord)
{
    WNDCLASSW c = {};
    ASSERT_TRUE(GetClassInfoW(nullptr, GxStaticControl::kClassName, &c));
    EXPECT_EQ(c.style, CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(c.cbWndExtra, 8);
    EXPECT_EQ(c.cbClsExtra, 0);
    EXPECT_EQ(c.lpfnWndProc, &GxStaticControl::WndProc);
    EXPECT_NE(c.hCursor, nullptr);
    EXPECT_EQ(c.hIcon, nullptr);
    EXPECT_EQ(c.hbrBackground, nullptr);
    EXPECT_EQ(c.hInstance, nullptr);
    // A repeated registration reports false and leaves the class usable, as the control created
    // next shows. SetUp therefore needs the class to be unregistered when it runs, which TearDown
    // sees to.
    EXPECT_FALSE(GxStaticControl::RegisterClass()) << "registered once";

    const HWND w = Control(0, 0, 120, 60);
    ASSERT_NE(w, nullptr);
    GxStaticControlData* d = GxStaticControl::DataOf(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->id, -1);
    EXPECT_EQ(d->width, 0);
    EXPECT_FALSE(d->mouse.tracking);
    EXPECT_FALSE(d->mouse.capture);
    EXPECT_EQ(d->cell.Obj(), nullptr);
    ASSERT_NE(d->window, nullptr);
    EXPECT_NE(d->window->UiRootM(), nullptr);
    EXPECT_NE(d->window->Context(), nullptr);
    GxStaticControl::SetItemId(w, 42);
    EXPECT_EQ(d->id, 42);
    EXPECT_EQ(GxStaticControl::GetCell(w), d->window);
    // The panel belongs to another class, so the lookup has to answer null instead of reading
    // window data that is not a control record.
    EXPECT_EQ(GxStaticControl::GetCell(m_panel), nullptr) << "no record";
    {
        // The registry is searched with its lock held. The braces release the lock before Close,
        // which takes the window out of the registry.
        Lock lock(MaxWndGx::RegistryLock());
        EXPECT_EQ(MaxWndGx::FindByHwnd(w), d->window);
    }
    Close(w);
    EXPECT_FALSE(IsWindow(w));
}

// A Gx row of a rollout makes its view as a real control of the class, laid out under the row
// and tagged with the row's parameter id; a second layout reuses it.
TEST_F(GxControlTest, GxRowMakesItsViewWindowOnce)
{
    MaxGxControl row(300, TagPath(), "V", ConditionWrapper());
    const tagRECT rect{0, 0, 191, 600};
    row.SetDialogWindow(m_panel);
    int y = 10;
    // The last argument goes in as the row's top and comes back as the top of the next row: 10 in,
    // 10 + 184 = 194 out.
    row.CreateWindowControls(m_panel, &rect, y);
    const HWND view = GetDlgItem(m_panel, 300);
    ASSERT_NE(view, nullptr);
    // The row created this window, not Control(), so it is added by hand for TearDown to destroy.
    // The row itself is a local and is gone by then, while its view is still there.
    m_controls.push_back(view);
    MaxWndGx* wnd = GxStaticControl::GetCell(view);
    ASSERT_NE(wnd, nullptr) << "the view is a Gx static control with its toolkit window";
    ASSERT_NE(GxStaticControl::DataOf(view), nullptr);
    EXPECT_EQ(GxStaticControl::DataOf(view)->id, row.ParamId());
    EXPECT_EQ(y, 10 + 184);
    win32_standin::ChildInfo info{};
    ASSERT_TRUE(win32_standin::ChildState(view, info));
    EXPECT_EQ(info.x, 2);
    EXPECT_EQ(info.y, 10);
    EXPECT_EQ(info.w, 184);
    EXPECT_EQ(info.h, 184);
    EXPECT_EQ(info.exStyle & WS_EX_CLIENTEDGE, DWORD(WS_EX_CLIENTEDGE));
    EXPECT_EQ(info.style & (WS_CHILD | WS_VISIBLE | WS_TABSTOP), DWORD(WS_CHILD | WS_VISIBLE | WS_TABSTOP));

    // The count is taken between the two layouts. The second one starts at 0 and must still
    // advance y by 184, yet find the child by its id instead of creating another window.
    const int made = win32_standin::CreatedWindowCount();
    y = 0;
    row.CreateWindowControls(m_panel, &rect, y);
    EXPECT_EQ(y, 184);
    EXPECT_EQ(GetDlgItem(m_panel, 300), view);
    EXPECT_EQ(GxStaticControl::GetCell(view), wnd);
    EXPECT_EQ(win32_standin::CreatedWindowCount(), made);
}

TEST_F(GxControlTest, LoadRegistersTheClassAndUnloadRemovesIt)
{
    // SetUp has registered the class already. It is removed first, so that finding it after
    // MaxLoad proves that the load routine registered it.
    GxStaticControl::UnregisterClass();
    WNDCLASSW c = {};
    MaxLoad();
    EXPECT_TRUE(GetClassInfoW(nullptr, GxStaticControl::kClassName, &c));
    MaxUnload();
    EXPECT_FALSE(GetClassInfoW(nullptr, GxStaticControl::kClassName, &c));
    // MaxUnload took the class away; it is registered again to give TearDown the state that SetUp
    // left.
    ASSERT_TRUE(GxStaticControl::RegisterClass());
}

// Each setter is checked on two sides: the flags and sizes handed to the native call, and the
// values the getters then report. Positions go in relative to the parent and come out in screen
// coordinates.
TEST_F(GxControlTest, WindowOperations)
{
    const HWND w = Control(10, 20, 100, 50);
    ASSERT_NE(w, nullptr);
    MaxWndGx* g = GxStaticControl::GetCell(w);
    ASSERT_NE(g, nullptr);

    std::string text(2000, 'a');
    // The repeating alphabet makes a shifted or wrongly cut text differ from the expected one,
    // which a run of one letter would hide. The native window keeps the full 2000 characters,
    // while GetTitle returns at most 1023.
    for (int i = 0; i < 2000; ++i) text[std::size_t(i)] = char('a' + i % 26);
    g->SetTitle(text.c_str());
    EXPECT_EQ(GetWindowTextLengthW(w), 2000);
    EXPECT_EQ(std::string(g->GetTitle().Text()), text.substr(0, 1023));
    // A pair cut at the limit: its first half is dropped, the rest stays.
    std::string pair(1022, 'b');
    pair += "\xF0\x9F\x98\x80";  // U+1F600, units 1023 and 1024
    g->SetTitle(pair.c_str());
    EXPECT_EQ(std::string(g->GetTitle().Text()), std::string(1022, 'b'));

    // Clears the calls recorded while the control was created, so that the front of the list is
    // the one SetSize makes.
    win32_standin::ResetGdi();
    g->SetSize(120, 60);
    ASSERT_FALSE(win32_standin::WindowPosCalls().empty());
    const win32_standin::WindowPosCall size = win32_standin::WindowPosCalls().front();
    EXPECT_EQ(size.window, w);
    EXPECT_EQ(size.insertAfter, HWND_BOTTOM);
    EXPECT_EQ(size.flags, SWP_NOOWNERZORDER | SWP_NOMOVE);
    EXPECT_EQ(size.cx, 120);
    EXPECT_EQ(size.cy, 60);
    int cw = 0, ch = 0;
    g->GetSize(cw, ch);
    EXPECT_EQ(cw, 120);
    EXPECT_EQ(ch, 60);
    // The resize has to reach the toolkit as well: the root's box follows the new client size
    // without a paint in between.
    const FltBox2* box = g->UiRootM()->BoxC();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->max.x - box->min.x, 120.0f);
    EXPECT_EQ(box->max.y - box->min.y, 60.0f);

    g->SetPosition(30, 40);
    const win32_standin::WindowPosCall place = win32_standin::WindowPosCalls().back();
    EXPECT_EQ(place.insertAfter, HWND_BOTTOM);
    EXPECT_EQ(place.flags, SWP_NOOWNERZORDER | SWP_NOSIZE);
    int x = 0, y = 0;
    g->GetPos(x, y);
    // 100 + 30 = 130 across, and 200 + 40 = 240 down in the check after it.
    EXPECT_EQ(x, 130) << "the parent's coordinates in, the screen's out";
    EXPECT_EQ(y, 240);

    BBox2D<int, false> to;
    to.min = Vec2<int>(5, 6);
    to.max = Vec2<int>(85, 46);
    // Moves and resizes in one call, so neither SWP_NOMOVE nor SWP_NOSIZE may be set. The box (5,
    // 6) to (85, 46) is 80 by 40 and lands on the screen at (105, 206) to (185, 246).
    g->SetBox(to);
    EXPECT_EQ(win32_standin::WindowPosCalls().back().flags, SWP_NOOWNERZORDER);
    BBox2D<int, false> got;
    g->GetBox(got);
    EXPECT_EQ(got.min.x, 105);
    EXPECT_EQ(got.min.y, 206);
    EXPECT_EQ(got.max.x, 185);
    EXPECT_EQ(got.max.y, 246);
    g->GetSize(cw, ch);
    EXPECT_EQ(cw, 80);
    EXPECT_EQ(ch, 40);
    EXPECT_FALSE(g->GetNeedClose());
    g->SetNeedClose(true);
    EXPECT_TRUE(g->GetNeedClose());
}

// A toolkit window attached to a foreign native window owns its context and its registry entry but
// not the native window. Deleting it gives back the first two and leaves the window to its
// creator, here the test.
TEST_F(GxControlTest, DestroyedWindowLeavesItsNativeWindow)
{
    const HWND plain =
        CreateWindowExW(0, kPanelClass, nullptr, WS_CHILD, 0, 0, 64, 32, m_panel, nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    // Counted after the native window is made, so the difference of one comes from AttachWindow
    // alone.
    const int contexts = win32_standin::LiveGlContexts();
    auto* g = new MaxWndGx();
    ASSERT_TRUE(g->AttachWindow(plain, nullptr));
    EXPECT_EQ(win32_standin::LiveGlContexts(), contexts + 1);
    {
        Lock lock(MaxWndGx::RegistryLock());
        EXPECT_EQ(MaxWndGx::FindByHwnd(plain), g);
    }
    delete g;
    EXPECT_TRUE(IsWindow(plain));
    EXPECT_EQ(win32_standin::LiveGlContexts(), contexts);
    {
        Lock lock(MaxWndGx::RegistryLock());
        EXPECT_EQ(MaxWndGx::FindByHwnd(plain), nullptr);
    }
    // A size notification of a window no longer registered does nothing.
    EXPECT_EQ(MaxWndGx::WndProc(plain, WM_SIZE, 0, 0), 0);
    DestroyWindow(plain);
}

// A 120-pixel control (rows without padding) and a 122-pixel one (2 bytes of padding a row).
TEST_F(GxControlTest, PaintCopiesTheFrameIntoTheDibAndOntoTheWindow)
{
    for (const int width : {120, 122}) {
        SCOPED_TRACE(width);
        const HWND w = Control(0, 0, width, 60);
        ASSERT_NE(w, nullptr);
        AddButton(w);
        // UpdateWindow sends WM_PAINT only if there is an area to update, so the window is
        // invalidated first.
        InvalidateRect(w, nullptr, FALSE);
        ASSERT_TRUE(UpdateWindow(w));
        GxStaticControlData* d = GxStaticControl::DataOf(w);
        ASSERT_NE(d->bitmap, nullptr);
        EXPECT_EQ(d->width, width);
        EXPECT_EQ(d->height, 60);

        BITMAPINFOHEADER h{};
        const unsigned char* bits = nullptr;
        int stride = 0;
        ASSERT_TRUE(win32_standin::DibOf(d->bitmap, h, bits, stride));
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, width);
        EXPECT_EQ(h.biHeight, 60) << "positive: the bottom row first";
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, 24);
        EXPECT_EQ(h.biCompression, BI_RGB);
        EXPECT_EQ(h.biSizeImage, 0u);
        EXPECT_EQ(h.biXPelsPerMeter, 1);
        EXPECT_EQ(h.biYPelsPerMeter, 1);
        EXPECT_EQ(h.biClrUsed, 0u);
        // The record's pointer is the bitmap's own memory, so pixels written through it are in the
        // DIB without a further copy.
        EXPECT_EQ(bits, d->bits);
        // Rows of a DIB are rounded up to four bytes: 120 pixels give 360 and stay 360, 122 pixels
        // give 366 and become (366 + 3) / 4 * 4 = 368.
        EXPECT_EQ(stride, (width * 3 + 3) / 4 * 4);

        // The DIB row by row equals the frame read back with order 1, unsheared.
        const std::vector<unsigned char> frame = ReadBack(w);
        // Differences are counted and checked once, so a bad frame gives one failure instead of
        // thousands. The count of nonzero bytes rules out a match of two black images.
        int differing = 0, lit = 0;
        for (int y = 0; y < 60; ++y)
            for (int k = 0; k < width * 3; ++k) {
                // The two rows have their own strides. At width 122 row 1 starts at byte 368 of
                // the DIB but at byte 366 of the packed frame; using one stride for both would
                // shear the comparison.
                const unsigned char a = bits[std::size_t(y) * stride + k], b = frame[std::size_t(y) * width * 3 + k];
                differing += a != b;
                lit += a != 0;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(lit, 100) << "the button is drawn";

        // The window shows the DIB: top row of the window = last DIB row. As PNG, read back.
        int sw = 0, sh = 0;
        const std::uint32_t* surface = win32_standin::NativeSurface(w, sw, sh);
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(sw, width);
        ASSERT_EQ(sh, 60);
        std::vector<unsigned char> rgb(std::size_t(width) * 60 * 3);
        int mismatched = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < width; ++x) {
                // The DIB starts with the bottom row and the surface with the top one, so surface
                // row 0 is compared with DIB row 59.
                const unsigned char* p = bits + std::size_t(59 - y) * stride + std::size_t(x) * 3;
                // A DIB pixel is stored as blue, green, red; the surface holds it as one number
                // with red in bits 16 to 23. The PNG buffer below takes red first, hence the
                // swapped indices there.
                const std::uint32_t want = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
                mismatched += surface[std::size_t(y) * width + x] != want;
                unsigned char* q = &rgb[(std::size_t(y) * width + x) * 3];
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
            }
        EXPECT_EQ(mismatched, 0);
        const std::string png = ::testing::TempDir() + "gx_static_" + std::to_string(width) + ".png";
        ASSERT_EQ(lodepng_encode24_file(png.c_str(), rgb.data(), unsigned(width), 60u), 0u);
        unsigned char* decoded = nullptr;
        unsigned dw = 0, dh = 0;
        ASSERT_EQ(lodepng_decode24_file(&decoded, &dw, &dh, png.c_str()), 0u);
        EXPECT_EQ(dw, unsigned(width));
        EXPECT_EQ(std::vector<unsigned char>(decoded, decoded + rgb.size()), rgb);
        // The decoder allocated this buffer with malloc and leaves it to the caller.
        std::free(decoded);
        EXPECT_GE(State(w).swaps, 1);
        Close(w);
    }
}

// The target, the DIB and the recorded size are made by the first paint and kept when the window
// grows to 200 by 100; only the toolkit's layout takes the new size.
TEST_F(GxControlTest, EnlargingKeepsTheFirstSize)
{
    const HWND w = Control(0, 0, 120, 60);
    ASSERT_NE(w, nullptr);
    AddButton(w);
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    GxStaticControlData* d = GxStaticControl::DataOf(w);
    const HBITMAP first = d->bitmap;
    ASSERT_TRUE(SetWindowPos(w, nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER));
    EXPECT_TRUE(State(w).invalidations > 0);
    UpdateWindow(w);
    EXPECT_EQ(d->bitmap, first);
    EXPECT_EQ(d->width, 120);
    EXPECT_EQ(d->height, 60);
    BITMAPINFOHEADER h{};
    const unsigned char* bits = nullptr;
    int stride = 0;
    ASSERT_TRUE(win32_standin::DibOf(d->bitmap, h, bits, stride));
    EXPECT_EQ(h.biWidth, 120);
    // The cast is unchecked and relies on the control making its target as a GlRenderTargetGx;
    // another target type would need a change here too.
    EXPECT_EQ(static_cast<GlRenderTargetGx*>(d->target.Obj())->m_width, 120);
    const FltBox2* box = d->window->UiRootM()->BoxC();
    EXPECT_EQ(box->max.x - box->min.x, 200.0f) << "the layout follows the new size";
    EXPECT_EQ(ReadBack(w).size(), std::size_t(120 * 60 * 3));
}

// A paint of an empty client area makes nothing; the first paint with an area makes the target,
// the context and the DIB at that size.
TEST_F(GxControlTest, TheFirstPaintWithAnAreaMakesTheTarget)
{
    const HWND w = Control(0, 0, 0, 0);
    ASSERT_NE(w, nullptr);
    GxStaticControlData* d = GxStaticControl::DataOf(w);
    // Sent directly, because UpdateWindow sends nothing for a window whose update area is empty.
    SendMessageW(w, WM_PAINT, 0, 0);
    EXPECT_EQ(d->memory, nullptr);
    EXPECT_EQ(d->width, 0);
    ASSERT_EQ(win32_standin::DrawnTexts().size(), 1u);
    EXPECT_EQ(win32_standin::DrawnTexts().back().text, "Cannot draw!");
    SetWindowPos(w, nullptr, 0, 0, 64, 32, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageW(w, WM_PAINT, 0, 0);
    EXPECT_NE(d->memory, nullptr);
    EXPECT_NE(d->bitmap, nullptr);
    EXPECT_NE(d->target.Obj(), nullptr);
    EXPECT_EQ(d->width, 64);
    EXPECT_EQ(d->height, 32);
    // Still the one text of the empty paint: the second paint drew the toolkit instead.
    EXPECT_EQ(win32_standin::DrawnTexts().size(), 1u);
    EXPECT_GE(State(w).swaps, 1);
}

// Packs a wheel amount as Windows does, as a signed 16-bit number in the high word. The step
// through uint16_t stops a negative amount from filling the bits above: 240 gives 0x00F00000 and
// -120 gives 0xFF880000.
std::uintptr_t Wheel(int delta) { return std::uintptr_t(static_cast<std::uint16_t>(std::int16_t(delta))) << 16; }

TEST_F(GxControlTest, MouseMessagesBecomeWindowEvents)
{
    const HWND w = Control(10, 20, 120, 60, WS_EX_CLIENTEDGE);
    ASSERT_NE(w, nullptr);
    // The control's own toolkit window is bound as its cell; with no live cell bound, mouse
    // messages would queue no events.
    GxStaticControl::SetCell(w, GxStaticControl::GetCell(w));
    MaxWndGx* g = GxStaticControl::GetCell(w);

    // Swapped buttons: the physical left gives a right drag, the physical right a left drag.
    win32_standin::SetSwapButtons(true);
    win32_standin::SetKeyState(VK_LBUTTON, true, false);
    SendMessageW(w, WM_MOUSEMOVE, 0, 0);
    // The first move over the control queues the enter event before the drag; the second move
    // below adds only its drag, as the pointer is already inside.
    EXPECT_EQ(Queued(w), (std::vector<int>{15, 11}));
    EXPECT_EQ(GetCapture(), w);
    win32_standin::SetKeyState(VK_LBUTTON, false, false);
    win32_standin::SetKeyState(VK_RBUTTON, true, false);
    SendMessageW(w, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(Queued(w), (std::vector<int>{15, 11, 10}));
    win32_standin::SetKeyState(VK_RBUTTON, false, false);
    SendMessageW(w, WM_RBUTTONUP, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Queued(w).back(), 4);
    win32_standin::SetSwapButtons(false);
    g->ResetEvents();

    // Wheel amounts, the position from the outer rectangle with y up, the modifiers.
    win32_standin::SetCursor(150, 250);
    win32_standin::SetKeyState(VK_SHIFT, true, false);
    SendMessageW(w, WM_MOUSEWHEEL, Wheel(240), 0);
    SendMessageW(w, WM_MOUSEHWHEEL, Wheel(60), 0);
    ASSERT_EQ(Queued(w), (std::vector<int>{21, 21}));
    // One wheel notch is 120, so 240 becomes 2.0. The horizontal wheel gives the same kind of
    // event but leaves the vertical amount at 0.
    EXPECT_EQ(g->EventM(0)->m_scroll_y, 2.0f);
    EXPECT_EQ(g->EventM(0)->m_scroll_x, 0.0f);
    EXPECT_EQ(g->EventM(1)->m_scroll_y, 0.0f);
    RECT outer{};
    GetWindowRect(w, &outer);
    EXPECT_EQ(outer.left, 110);
    EXPECT_EQ(outer.bottom, 280);
    // The messages carry a zero lParam, so the position comes from the cursor at (150, 250): 150 -
    // 110 = 40 from the left edge and 280 - 250 = 30 up from the bottom. The client edge style
    // sets the outer rectangle apart from the client area, so the two cannot be confused.
    EXPECT_EQ(g->EventM(0)->m_x, 40.0f);
    EXPECT_EQ(g->EventM(0)->m_y, 30.0f);
    EXPECT_TRUE(g->EventM(0)->m_shift);
    EXPECT_FALSE(g->EventM(0)->m_control);
    EXPECT_FALSE(g->EventM(0)->m_alt);
    EXPECT_FALSE(g->EventM(0)->m_super);
    win32_standin::SetKeyState(VK_SHIFT, false, false);
    g->ResetEvents();

    // Enter, move, leave, and the next move enters again; clicks between.
    SendMessageW(w, WM_MOUSELEAVE, 0, 0);
    // The moves above left the pointer inside. The leave just sent ends that, and its event is
    // dropped so that the sequence below starts with a clean enter.
    g->ResetEvents();
    SendMessageW(w, WM_MOUSEMOVE, 0, 0);
    SendMessageW(w, WM_MOUSELEAVE, 0, 0);
    SendMessageW(w, WM_MOUSEMOVE, 0, 0);
    SendMessageW(w, WM_LBUTTONDOWN, 0, 0);
    SendMessageW(w, WM_LBUTTONUP, 0, 0);
    SendMessageW(w, WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(Queued(w), (std::vector<int>{15, 7, 16, 15, 7, 1, 2, 3}));
}

TEST_F(GxControlTest, WithoutALiveCellOnlyCaptureTrackingAndRepaint)
{
    const HWND w = Control(0, 0, 120, 60);
    ASSERT_NE(w, nullptr);
    const win32_standin::NativeState before = State(w);
    win32_standin::SetKeyState(VK_LBUTTON, true, false);
    SendMessageW(w, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(GetCapture(), w);
    EXPECT_EQ(State(w).leaveTracks, before.leaveTracks + 1);
    win32_standin::SetKeyState(VK_LBUTTON, false, false);
    SendMessageW(w, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(State(w).leaveTracks, before.leaveTracks + 1) << "tracked once until the leave";
    SendMessageW(w, WM_MOUSEWHEEL, Wheel(120), 0);
    SendMessageW(w, WM_MOUSELEAVE, 0, 0);
    SendMessageW(w, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(State(w).leaveTracks, before.leaveTracks + 2);
    // Five messages were sent since the first state was taken: three moves, one wheel and one
    // leave. Each of them asks for a repaint even though no event is queued.
    EXPECT_EQ(State(w).invalidations, before.invalidations + 5);
    EXPECT_EQ(State(w).erases, 0) << "invalidated without erasing";
    EXPECT_TRUE(Queued(w).empty());

    // A bound cell that died lets nothing through either.
    HCell* cell = HCell::Create();
    GxStaticControl::SetCell(w, cell);
    SendMessageW(w, WM_LBUTTONDOWN, 0, 0);
    // The event goes to the control's own toolkit window although the bound cell is a different
    // object; the cell only decides whether input is let through. Once it is deleted the queue
    // stays at one.
    EXPECT_EQ(Queued(w).size(), 1u);
    delete cell;
    SendMessageW(w, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(Queued(w).size(), 1u);
}

TEST_F(GxControlTest, OtherMessages)
{
    const HWND w = Control(0, 0, 120, 60);
    ASSERT_NE(w, nullptr);
    // A nonzero answer tells Windows that the background is done, so it is not filled before the
    // paint.
    EXPECT_EQ(SendMessageW(w, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SendMessageW(w, WM_MOUSEACTIVATE, 0, 0), 1);
    EXPECT_EQ(GetFocus(), w);
    EXPECT_EQ(SendMessageW(w, WM_NCPAINT, 1, 0), 0);
    EXPECT_EQ(SendMessageW(w, WM_PAINT, 0, 0), 0);
    EXPECT_TRUE(win32_standin::DrawnTexts().empty()) << "a window with a context draws the toolkit";
}

// No context (each WGL step failing in turn), or a window without a record: the black area with
// the white text centred, and no GL call.
TEST_F(GxControlTest, CannotDraw)
{
    for (const win32_standin::WglFailure f : {win32_standin::kWglChoose, win32_standin::kWglSet,
                                              win32_standin::kWglCreate, win32_standin::kWglMakeCurrent}) {
        SCOPED_TRACE(int(f));
        win32_standin::ResetGdi();
        // Set before the control is created, because the context is made along with the window.
        win32_standin::FailWgl(f);
        const HWND w = Control(0, 0, 120, 60);
        ASSERT_NE(w, nullptr);
        MaxWndGx* g = GxStaticControl::GetCell(w);
        ASSERT_NE(g, nullptr) << "the record is made all the same";
        EXPECT_EQ(g->UiRootM(), nullptr);
        // The failure is lifted before the paint, yet the text is still expected: painting does
        // not try again to make the context.
        win32_standin::FailWgl(win32_standin::kWglNone);
        // Mouse input still queues while a cell is bound.
        GxStaticControl::SetCell(w, g);
        SendMessageW(w, WM_LBUTTONDOWN, 0, 0);
        EXPECT_EQ(Queued(w), std::vector<int>{1});
        InvalidateRect(w, nullptr, FALSE);
        UpdateWindow(w);
        ASSERT_EQ(win32_standin::DrawnTexts().size(), 1u);
        const win32_standin::DrawnText& t = win32_standin::DrawnTexts().back();
        EXPECT_EQ(t.text, "Cannot draw!");
        EXPECT_EQ(t.window, w);
        EXPECT_EQ(t.format, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        EXPECT_EQ(t.colour, RGB(255, 255, 255));
        EXPECT_EQ(t.bkMode, TRANSPARENT);
        EXPECT_EQ(t.rect.right, 120);
        EXPECT_EQ(t.rect.bottom, 60);
        int sw = 0, sh = 0;
        const std::uint32_t* s = win32_standin::NativeSurface(w, sw, sh);
        EXPECT_EQ(std::vector<std::uint32_t>(s, s + sw * sh), std::vector<std::uint32_t>(std::size_t(sw * sh), 0u));
        EXPECT_EQ(State(w).swaps, 0);
        EXPECT_EQ(GxStaticControl::DataOf(w)->memory, nullptr);
        Close(w);
    }

    win32_standin::ResetGdi();
    // Called directly, as the panel's own procedure would not lead here. The text rectangle must
    // be the panel's client area, 400 wide, since there is no record to take a size from.
    GxStaticControl::Paint(m_panel);
    ASSERT_EQ(win32_standin::DrawnTexts().size(), 1u);
    EXPECT_EQ(win32_standin::DrawnTexts().back().text, "Cannot draw!");
    EXPECT_EQ(win32_standin::DrawnTexts().back().rect.right, 400);
}

}  // namespace
