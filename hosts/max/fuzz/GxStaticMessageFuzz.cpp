// Fuzz target: runs of window messages with any parameters to a Gx static control, with the key
// state, the swapped buttons and the cursor as the input sets them. There is no display, so the
// control has no OpenGL context: every paint shows "Cannot draw!" and no GL call is made (GLEW is
// never started, so one would crash). After each run of four messages the toolkit window takes a
// frame step, as a paint does with a context; the event queue never holds more than 8 (each
// message gives two events at most). The window, its record, the memory context and the DIB are
// all gone after DestroyWindow.
//
// Input: a header byte (bit 0: no cell bound, else a cell is, bit 1: client edge), width and height bytes (taken
// modulo 65), then per message a selector byte (below 14: one of the control's own messages, else
// any 16-bit number after it), a state byte (bit 0 left, 1 right, 2 shift, 3 control, 4 alt, 5
// swapped buttons), a u32 wParam, a u32 lParam and the cursor's two int16. Messages whose
// parameters are pointers (WM_SETTEXT) are not sent. Missing bytes read as 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/cell/model/HCell.h"
#include "hosts/max/GxStaticControl.h"
#include "hosts/max/MaxWndGx.h"
#include "standins/win32/Win32GdiStandIn.h"
#include "standins/win32/Win32StandIn.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool More() const { return at < size; }
    unsigned U8() { return at < size ? data[at++] : 0u; }
    unsigned U16() { return U8() | (U8() << 8); }
    std::uint32_t U32() { return std::uint32_t(U16()) | (std::uint32_t(U16()) << 16); }
    int S16() { return int(static_cast<std::int16_t>(static_cast<std::uint16_t>(U16()))); }
};

constexpr UINT kOwn[14] = {WM_CREATE,     WM_DESTROY,       WM_MOVE,       WM_SIZE,      WM_PAINT,
                           WM_ERASEBKGND, WM_MOUSEACTIVATE, WM_NCPAINT,    WM_MOUSEMOVE, WM_LBUTTONDOWN,
                           WM_LBUTTONUP,  WM_RBUTTONDOWN,   WM_MOUSEWHEEL, WM_MOUSELEAVE};
constexpr int kRun = 4;
constexpr int kMaxMessages = 256;

int QueueCount(HWND w)
{
    MaxWndGx* g = GxStaticControl::GetCell(w);
    return g ? g->EventsCount() : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = GxStaticControl::RegisterClass();
    Check(registered);
    win32_standin::Reset();
    win32_standin::ResetGdi();
    const int objects = win32_standin::LiveGdiObjects();

    Reader r{data, size};
    const unsigned header = r.U8();
    const int width = int(r.U8() % 65), height = int(r.U8() % 65);
    const HWND w = CreateWindowExW((header & 2) ? WS_EX_CLIENTEDGE : 0, GxStaticControl::kClassName, nullptr, 0, 0, 0,
                                   width, height, nullptr, nullptr, nullptr, nullptr);
    Check(w != nullptr);
    Check(GxStaticControl::GetCell(w) != nullptr);
    HCell cell;
    if (!(header & 1)) GxStaticControl::SetCell(w, &cell);

    for (int n = 0; r.More() && n < kMaxMessages; ++n) {
        const unsigned selector = r.U8();
        const UINT message = selector < 14 ? kOwn[selector] : UINT(r.U16());
        const unsigned state = r.U8();
        const WPARAM wParam = r.U32();
        const LPARAM lParam = LPARAM(r.U32());
        const int cx = r.S16(), cy = r.S16();
        // A run's frame drains the queue even when its last message is skipped.
        const bool frame = n % kRun == kRun - 1;
        if (message == WM_SETTEXT) {
            if (frame)
                if (MaxWndGx* g = GxStaticControl::GetCell(w)) g->Frame();
            continue;
        }
        win32_standin::SetKeyState(VK_LBUTTON, state & 1, false);
        win32_standin::SetKeyState(VK_RBUTTON, state & 2, false);
        win32_standin::SetKeyState(VK_SHIFT, state & 4, false);
        win32_standin::SetKeyState(VK_CONTROL, state & 8, false);
        win32_standin::SetKeyState(VK_MENU, state & 16, false);
        win32_standin::SetSwapButtons(state & 32);
        win32_standin::SetCursor(cx, cy);
        const std::size_t texts = win32_standin::DrawnTexts().size();
        const LRESULT result = SendMessageW(w, message, wParam, lParam);
        Check(IsWindow(w));
        Check(QueueCount(w) <= 2 * kRun);
        Check(win32_standin::LiveGlContexts() == 0);
        if (message == WM_PAINT) {
            Check(result == 0);
            Check(win32_standin::DrawnTexts().size() == texts + 1);
            Check(win32_standin::DrawnTexts().back().text == "Cannot draw!");
            int sw = 0, sh = 0;
            const std::uint32_t* s = win32_standin::NativeSurface(w, sw, sh);
            for (int i = 0; s && i < sw * sh; ++i) Check(s[i] == 0);
        }
        if (message == WM_ERASEBKGND || message == WM_MOUSEACTIVATE) Check(result == 1);
        if (message == WM_MOUSEACTIVATE) Check(GetFocus() == w);
        if (header & 1) Check(QueueCount(w) == 0);
        if (frame)
            if (MaxWndGx* g = GxStaticControl::GetCell(w)) g->Frame();
    }
    DestroyWindow(w);
    Check(!IsWindow(w));
    Check(win32_standin::NativeWindowCount() == 0);
    Check(win32_standin::LiveGdiObjects() == objects);
    Check(MaxWndGx::RegisteredCount() == 0);
    return 0;
}
