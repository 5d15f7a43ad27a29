// The stand-in's native windows and GDI: the order of the creation and destruction messages, a
// refused creation, classes in use, extra bytes, positions with a client edge, and BitBlt of a
// bottom-up DIB section onto a window.
#include <gtest/gtest.h>

#include <vector>

#include "standins/win32/Win32GdiStandIn.h"
#include "standins/win32/Win32StandIn.h"

namespace {

// One class name in two spellings: SetUp registers the lower case, Make creates with the upper
// case. Window creation in these tests thus depends on the lookup ignoring case.
constexpr WCHAR kClass[] = {'t', 'e', 's', 't', 0};
constexpr WCHAR kClassUpper[] = {'T', 'E', 'S', 'T', 0};

std::vector<UINT> g_seen;
// Makes Proc answer WM_NCCREATE with FALSE, by which a Win32 window procedure refuses its own
// creation.
bool g_refuse = false;

// Logs before it decides, so a refused WM_NCCREATE is in the list as well.
LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    g_seen.push_back(m);
    if (m == WM_NCCREATE && g_refuse) return FALSE;
    return DefWindowProcW(w, m, wp, lp);
}

class Win32GdiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        g_refuse = false;
        win32_standin::ResetGdi();
        WNDCLASSW c = {};
        c.lpfnWndProc = &Proc;
        // Room for two 8-byte values, at offsets 0 and 8; offset 16 is the first one past the end.
        c.cbWndExtra = 16;
        c.lpszClassName = kClass;
        ASSERT_NE(RegisterClassW(&c), 0);
    }
    void TearDown() override
    {
        // Fails while a window of the class lives, so a test that forgets to destroy one is
        // reported here and by the count below.
        EXPECT_TRUE(UnregisterClassW(kClass, nullptr));
        EXPECT_EQ(win32_standin::NativeWindowCount(), 0);
    }
    // A parent turns the window into a child, whose position counts from the parent's client area;
    // without one it is a top-level window in screen coordinates.
    static HWND Make(HWND parent, int x, int y, int w, int h, DWORD exStyle = 0)
    {
        return CreateWindowExW(exStyle, kClassUpper, nullptr, parent ? WS_CHILD : 0, x, y, w, h, parent, nullptr,
                               nullptr, nullptr);
    }
};

TEST_F(Win32GdiTest, CreationAndDestructionMessages)
{
    WNDCLASSW again = {};
    again.lpszClassName = kClassUpper;
    EXPECT_EQ(RegisterClassW(&again), 0) << "class names compare without case";

    const HWND parent = Make(nullptr, 100, 50, 300, 200);
    ASSERT_NE(parent, nullptr);
    // These arrive while CreateWindowExW is still running, so a window procedure must cope with
    // them before the caller has the handle.
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    const HWND child = Make(parent, 10, 20, 40, 30, WS_EX_CLIENTEDGE);
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(UnregisterClassW(kClass, nullptr)) << "windows of the class are alive";

    // The call returns the previous value, and 0 shows that the extra bytes start zeroed.
    EXPECT_EQ(SetWindowLongPtrW(child, 8, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrW(child, 8), 1234);
    EXPECT_EQ(GetWindowLongPtrW(child, 0), 0);
    EXPECT_EQ(GetWindowLongPtrW(child, 16), 0) << "beyond the extra bytes";

    RECT outer{}, client{};
    ASSERT_TRUE(GetWindowRect(child, &outer));
    // 100 + 10 across and 50 + 20 down; the size 40 by 30 then gives 150 and 100.
    EXPECT_EQ(outer.left, 110);
    EXPECT_EQ(outer.top, 70);
    EXPECT_EQ(outer.right, 150);
    EXPECT_EQ(outer.bottom, 100);
    ASSERT_TRUE(GetClientRect(child, &client));
    // The client area loses the edge on both sides: 40 - 4 = 36 and 30 - 4 = 26.
    EXPECT_EQ(client.right, 36) << "2 pixels of edge a side";
    EXPECT_EQ(client.bottom, 26);
    POINT p{0, 0};
    ASSERT_TRUE(ClientToScreen(child, &p));
    // Client coordinates start inside the edge: 110 + 2 and 70 + 2.
    EXPECT_EQ(p.x, 112);
    EXPECT_EQ(p.y, 72);

    g_seen.clear();
    // The first call widens the child from 40 to 50 and its position is ignored, the second moves
    // it from (10, 20) to (5, 5) and its size is ignored. The third repeats the values in force
    // and sends neither message, but is recorded like the others.
    SetWindowPos(child, HWND_BOTTOM, 0, 0, 50, 30, SWP_NOMOVE | SWP_NOOWNERZORDER);
    SetWindowPos(child, HWND_BOTTOM, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOOWNERZORDER);
    SetWindowPos(child, HWND_BOTTOM, 5, 5, 50, 30, 0);
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_SIZE, WM_MOVE})) << "only what changed";
    EXPECT_EQ(win32_standin::WindowPosCalls().size(), 3u);

    g_seen.clear();
    EXPECT_TRUE(DestroyWindow(parent));
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY, WM_DESTROY, WM_NCDESTROY})) << "the child first";
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(Win32GdiTest, RefusedCreation)
{
    g_refuse = true;
    EXPECT_EQ(Make(nullptr, 0, 0, 10, 10), nullptr);
    // A refused window gets neither WM_CREATE nor WM_DESTROY, so what WM_NCCREATE set up has to be
    // released in WM_NCDESTROY.
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_NCCREATE, WM_NCDESTROY}));
    constexpr WCHAR kNone[] = {'n', 'o', 'n', 'e', 0};
    EXPECT_EQ(CreateWindowExW(0, kNone, nullptr, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Win32GdiTest, BottomUpSectionLandsTopRowFirst)
{
    const HWND w = Make(nullptr, 0, 0, 3, 2);
    ASSERT_NE(w, nullptr);
    // Taken as a baseline, so the checks below count just the objects made from here on.
    const int live = win32_standin::LiveGdiObjects();
    const HDC memory = CreateCompatibleDC(GetDC(w));
    BITMAPINFO info = {};
    // 3 by 2 pixels at 24 bits. The positive height means that the rows are stored from the bottom
    // up.
    info.bmiHeader = BITMAPINFOHEADER{40, 3, 2, 1, 24, BI_RGB, 0, 1, 1, 0, 0};
    void* bits = nullptr;
    const HBITMAP b = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(b, nullptr);
    auto* px = static_cast<unsigned char*>(bits);
    // Three pixels take 9 bytes and rows are padded to a multiple of 4, which makes 12. Within a
    // pixel the order is blue, green, red.
    px[0] = 0x11;       // bottom row, first pixel: blue
    px[12 + 2] = 0x22;  // top row (stride 12), first pixel: red
    const HGDIOBJ old = SelectObject(memory, b);
    ASSERT_TRUE(BitBlt(GetDC(w), 0, 0, 3, 2, memory, 0, 0, SRCCOPY));
    // The old bitmap goes back in first, so that b is no longer selected when it is deleted below.
    SelectObject(memory, old);
    int sw = 0, sh = 0;
    const std::uint32_t* s = win32_standin::NativeSurface(w, sw, sh);
    ASSERT_NE(s, nullptr);
    // The surface holds 0x00RRGGBB with the top row first, so s[0] is the red pixel of the second
    // stored row and s[3] starts the bottom row.
    EXPECT_EQ(s[0], 0x220000u);
    EXPECT_EQ(s[3], 0x000011u);

    info.bmiHeader.biBitCount = 32;
    // This section is refused at 32 bits, and the out pointer is nulled. It overwrites bits, while
    // b still owns the first pixels.
    EXPECT_EQ(CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    // The two are the memory context and b; the refused section adds nothing.
    EXPECT_EQ(win32_standin::LiveGdiObjects(), live + 2);
    DeleteObject(b);
    DeleteDC(memory);
    EXPECT_EQ(win32_standin::LiveGdiObjects(), live);
    // Deleting a stock object reports success, as in Win32, so shared cleanup code need not tell
    // stock brushes from its own.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(DestroyWindow(w));
}

}  // namespace
