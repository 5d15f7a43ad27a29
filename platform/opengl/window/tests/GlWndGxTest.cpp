/*
 * Drives the callback bodies of hidden windows through the fixture's probe and checks the events
 * they queue, the messages recorded for other windows, and the icons, titles, cursors and
 * clipboard that result. A callback draws on three inputs that a test sets separately beforehand:
 * the injected clock, the Win32 key state and the system cursor. The client position passed to a
 * callback does not move the system cursor, so a drag that leaves a window needs both set to
 * agree. Windows from Make that are not the main one belong to m_windows, and clearing that list
 * destroys them. The test without GLX runs in a child process.
 */
#include <lodepng.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "GlWndFixture.h"
#include "core/gx/FontGx.h"
#include "platform/opengl/GlGxBackend.h"
#include "testing/opengl/GlContext.h"

#include "XWindowProps.h"

namespace {

using Kinds = std::vector<int>;

constexpr int kPress = GLFW_PRESS, kRelease = GLFW_RELEASE;
constexpr int kLeft = GLFW_MOUSE_BUTTON_LEFT, kRight = GLFW_MOUSE_BUTTON_RIGHT;

// One step of a callback script: a button pressed or released at a client position (y down) at a
// time, the cursor moved, or the key state of a virtual key set.
struct Step {
    enum Op { Press, Release, Move, Keys } op;
    int a;  // the button, or the virtual key
    double x, y;
    // The steps other than a press leave this at 0, so the clock reads 100.0 while they run; the
    // spacing of clicks is given from press to press.
    double t = 0;                    // Press: seconds
    bool down = false, low = false;  // Keys: the sign bit, the low bit
};
Step P(int button, double x, double y, double t) { return {Step::Press, button, x, y, t}; }
Step R(int button, double x, double y) { return {Step::Release, button, x, y}; }
Step M(double x, double y) { return {Step::Move, 0, x, y}; }
Step K(int vk, bool down, bool low = false) { return {Step::Keys, vk, 0, 0, 0, down, low}; }

// A square PNG of one colour (R, G, B, A bytes).
std::vector<unsigned char> Png(unsigned side, unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> pixels(size_t(side) * side * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 0xFF;
    }
    unsigned char* png = nullptr;
    size_t size = 0;
    // lodepng allocates the buffer with malloc, so the bytes are copied out and the buffer is
    // released with std::free, not delete[].
    lodepng_encode32(&png, &size, pixels.data(), side, side);
    std::vector<unsigned char> out(png, png + size);
    std::free(png);
    return out;
}

// Installed through SetGlInit, it makes Create fail after the GLFW window already exists.
bool FailingGlStart() { return false; }

}  // namespace

TEST_F(GlWndTest, CallbackScriptsGiveTheEventKindsWithClicksTimedByTheInjectedClock)
{
    struct Case {
        const char* name;
        std::vector<Step> script;
        // As the scripts show: 1 and 3 are a left and a right press, 2 a left release, 7 a plain
        // move, 14 a double click. 8 and 9 open a left and a right drag, 10 and 11 continue it, 12
        // and 13 end it.
        Kinds kinds;
        // m_on_window of the last queued event. It is true for a drag released inside its window
        // and false for one released over no own window; the scripts that end in a press, a plain
        // release or a move expect false.
        bool lastOnWindow;
    };
    // The limits lie between neighbouring cases. A second press 1 px away is a double click, one 2
    // px away is a new press. A third press 0.1 s after a double click starts over as 1. A move
    // counts as a drag while the button's key state has its sign bit; the low bit alone gives 7.
    // After a double click the drag goes straight to 10, without an 8.
    const Case cases[] = {
        {"clicks 0.25 s and 1 px apart, a third 0.1 s later",
         {P(kLeft, 10, 10, 0.0), R(kLeft, 10, 10), P(kLeft, 11, 10, 0.25), R(kLeft, 11, 10), P(kLeft, 11, 10, 0.35)},
         {1, 2, 14, 2, 1},
         false},
        {"clicks 0.25 s and 2 px apart",
         {P(kLeft, 10, 10, 0.0), R(kLeft, 10, 10), P(kLeft, 12, 10, 0.25)},
         {1, 2, 1},
         false},
        {"a left drag released inside",
         {P(kLeft, 10, 10, 0.0), K(VK_LBUTTON, true), M(12, 10), M(14, 10), K(VK_LBUTTON, false), R(kLeft, 14, 10)},
         {1, 8, 10, 12},
         true},
        {"a left drag released over no own window",
         {P(kLeft, 10, 10, 0.0), K(VK_LBUTTON, true), M(12, 10), M(14, 10), M(-40, 10), K(VK_LBUTTON, false),
          R(kLeft, -40, 10)},
         {1, 8, 10, 12},
         false},
        {"a right drag",
         {P(kRight, 10, 10, 0.0), K(VK_RBUTTON, true), M(12, 10), M(14, 10), K(VK_RBUTTON, false), R(kRight, 14, 10)},
         {3, 9, 11, 13},
         true},
        {"a button whose key state has only the low bit moves as 7",
         {P(kLeft, 10, 10, 0.0), K(VK_LBUTTON, false, true), M(12, 10), R(kLeft, 12, 10)},
         {1, 7, 2},
         false},
        {"a drag after a double click starts with 10",
         {P(kLeft, 10, 10, 0.0), R(kLeft, 10, 10), P(kLeft, 10, 10, 0.2), K(VK_LBUTTON, true), M(20, 10)},
         {1, 2, 14, 10},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the key state the previous script left, such as a button still down. The new
        // window below brings a fresh WndEventSynth, so no click of an earlier case can pair with
        // one of this case, although the clock starts again at 100.
        win32_standin::Reset();
        // The window covers (100, 100) to (300, 200) on the screen. The release at client x = -40
        // therefore finds no own window under the system cursor, and no message is sent.
        win32_standin::SetCursor(5, 5);  // over no window
        GlWndGx* w = Make(100, 100, 200, 100);
        for (const Step& s : c.script) {
            s_now = 100.0 + s.t;
            if (s.op == Step::Press) GlWndGxProbe::Button(*w, s.a, kPress, 0, s.x, s.y);
            else if (s.op == Step::Release) GlWndGxProbe::Button(*w, s.a, kRelease, 0, s.x, s.y);
            else if (s.op == Step::Move) GlWndGxProbe::Cursor(*w, s.x, s.y);
            else win32_standin::SetKeyState(s.a, s.down, s.low);
        }
        // Further moves of a drag add no entry of their own: in the script that goes on to -40, a
        // single 10 stands between 8 and 12.
        EXPECT_EQ(Queued(*w), c.kinds);
        EXPECT_EQ(Last(*w).m_on_window, c.lastOnWindow);
        EXPECT_TRUE(Sent().empty());
        m_windows.clear();
    }
}

TEST_F(GlWndTest, KeysCharactersWheelAndCrossingWithCodesModifiersAndTheYFlip)
{
    GlWndGx* w = Make(100, 100, 200, 100);
    GlWndGxProbe::Key(*w, GLFW_KEY_A, 38, GLFW_PRESS, GLFW_MOD_SHIFT | GLFW_MOD_CONTROL);
    GlWndGxProbe::Key(*w, GLFW_KEY_A, 38, GLFW_REPEAT, GLFW_MOD_SHIFT | GLFW_MOD_CONTROL);
    GlWndGxProbe::Key(*w, GLFW_KEY_A, 38, GLFW_REPEAT, GLFW_MOD_SHIFT | GLFW_MOD_CONTROL);
    // Other modifiers than at the press: the flags of an event must come from its own call, not
    // from the key's earlier events.
    GlWndGxProbe::Key(*w, GLFW_KEY_A, 38, GLFW_RELEASE, GLFW_MOD_ALT | GLFW_MOD_SUPER);
    GlWndGxProbe::Char(*w, 0xE9);
    GlWndGxProbe::Scroll(*w, 1.5, -2.0, 10.7, 20.2);
    GlWndGxProbe::Enter(*w, true);
    GlWndGxProbe::Enter(*w, false);
    ASSERT_EQ(Queued(*w), (Kinds{17, 19, 19, 18, 20, 21, 15, 16}));
    for (int i = 0; i < 3; ++i) {
        const WndEvent& e = *w->EventM(i);
        EXPECT_EQ(e.m_key, GLFW_KEY_A);
        EXPECT_EQ(e.m_scancode, 38);
        EXPECT_TRUE(e.m_shift && e.m_control && !e.m_alt && !e.m_super);
    }
    const WndEvent& up = *w->EventM(3);
    EXPECT_TRUE(!up.m_shift && !up.m_control && up.m_alt && up.m_super);
    // The character is queued as a code point, 0xE9, not as UTF-8 bytes.
    EXPECT_EQ(w->EventM(4)->m_character, 0xE9);
    const WndEvent& wheel = *w->EventM(5);
    EXPECT_EQ(wheel.m_scroll_x, 1.5f);
    EXPECT_EQ(wheel.m_scroll_y, -2.0f);
    // x is floored without a flip, 10.7 to 10; y is flipped first, 100 - 20.2 - 1 = 78.8, and then
    // floored to 78.
    EXPECT_EQ(wheel.m_x, 10.0f);
    EXPECT_EQ(wheel.m_y, 78.0f);  // floor(100 - 20.2 - 1)

    // The top-left client pixel is y = h - 1, the bottom-left 0.
    w->ResetEvents();
    GlWndGxProbe::Cursor(*w, 0, 0);
    EXPECT_EQ(Last(*w).m_y, 99.0f);
    GlWndGxProbe::Cursor(*w, 0, 99);
    EXPECT_EQ(Last(*w).m_y, 0.0f);
    EXPECT_EQ(Last(*w).m_x, 0.0f);
    EXPECT_EQ(w->EventsCount(), 1);  // the two moves merged
}

TEST_F(GlWndTest, ADragLeavingOverAnotherOwnWindowIsHandedToItInItsClientFrame)
{
    GlWndGx* a = Make(50, 50, 100, 80);
    GlWndGx* b = Make(300, 60, 100, 80);
    const HWND hb = Hwnd(*b);
    ASSERT_EQ(std::uint64_t(GetWindowLongPtrW(hb, GWLP_USERDATA)), GlWndGx::kOwnWindowMarker);

    GlWndGxProbe::Button(*a, kLeft, kPress, 0, 10, 10);
    // Must be set before the moves: the button callback alone starts no drag, and without the sign
    // bit the moves below would queue 7 instead of 8 and 10.
    win32_standin::SetKeyState(VK_LBUTTON, true, false);
    win32_standin::SetKeyState(VK_RSHIFT, true, false);
    GlWndGxProbe::Cursor(*a, 20, 10);
    GlWndGxProbe::Cursor(*a, 30, 10);
    ASSERT_EQ(Queued(*a), (Kinds{1, 8, 10}));

    // Over b at screen (320, 75): b's client (20, 15).
    win32_standin::SetCursor(320, 75);
    // The same point in a's client frame: a lies at (50, 50), so 50 + 270 = 320 and 50 + 25 = 75.
    // Subtracting b's origin (300, 60) gives the (20, 15) that the message must carry.
    GlWndGxProbe::Cursor(*a, 270, 25);
    // The move that was handed over leaves a's queue as it was, and a stays in the drag state, so
    // that the release can still end the drag.
    EXPECT_EQ(Queued(*a), (Kinds{1, 8, 10}));
    EXPECT_EQ(GlWndGxProbe::MouseState(*a), WndEvent_LeftDrag);
    std::vector<win32_standin::SentMessage> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].window, hb);
    EXPECT_EQ(sent[0].message, WM_MOUSEMOVE);
    // Either shift key sets MK_SHIFT; here the right one is down.
    EXPECT_EQ(sent[0].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(sent[0].lParam, MAKELPARAM(20, 15));

    // The release there.
    win32_standin::SetKeyState(VK_LBUTTON, false, false);
    GlWndGxProbe::Button(*a, kLeft, kRelease, 0, 270, 25);
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].window, hb);
    EXPECT_EQ(sent[1].message, WM_LBUTTONUP);
    // The key state was cleared before the release, so MK_LBUTTON is gone from wParam while the
    // shift key still held stays in it.
    EXPECT_EQ(sent[1].wParam, MK_SHIFT);
    EXPECT_EQ(sent[1].lParam, MAKELPARAM(20, 15));
    // The source window ends its own drag as well. The event says on-window although the release
    // lies outside a, because an own window took it over.
    EXPECT_EQ(Queued(*a), (Kinds{1, 8, 10, 12}));
    EXPECT_TRUE(Last(*a).m_on_window);
    EXPECT_EQ(b->EventsCount(), 0);  // recorded, not delivered

    // A right drag handed over ends with a right-button-up; control from the sign bit.
    win32_standin::ClearSentMessages();
    // The queue is emptied so that the kinds below belong to the right drag alone; the modifier
    // changes from shift to control for the same window pair.
    a->ResetEvents();
    win32_standin::SetKeyState(VK_RSHIFT, false, false);
    win32_standin::SetKeyState(VK_LCONTROL, true, false);
    win32_standin::SetKeyState(VK_RBUTTON, true, false);
    GlWndGxProbe::Button(*a, kRight, kPress, 0, 10, 10);
    GlWndGxProbe::Cursor(*a, 20, 10);
    GlWndGxProbe::Cursor(*a, 30, 10);
    GlWndGxProbe::Cursor(*a, 270, 25);
    win32_standin::SetKeyState(VK_RBUTTON, false, false);
    GlWndGxProbe::Button(*a, kRight, kRelease, 0, 270, 25);
    sent = Sent();
    // One message for the move outside and one for the release; the two moves inside a send
    // nothing.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].wParam, MK_RBUTTON | MK_CONTROL);
    EXPECT_EQ(sent[1].message, WM_RBUTTONUP);
    EXPECT_EQ(Queued(*a), (Kinds{3, 9, 11, 13}));
    EXPECT_TRUE(Last(*a).m_on_window);
}

TEST_F(GlWndTest, NoHandOverToAWindowWithoutTheMarkerNorBackToItself)
{
    GlWndGx* a = Make(50, 50, 100, 80);
    GlWndGx* b = Make(300, 60, 100, 80);
    struct Case {
        const char* name;
        int cursorX, cursorY;
        bool clearMarker;
    };
    const Case cases[] = {
        {"over a window whose slot lacks the marker", 320, 75, true},
        {"over this window itself (its frame, as the system sees it)", 60, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win32_standin::ClearSentMessages();
        a->ResetEvents();
        // Written in both cases, because the first one clears the slot. In the second case b
        // carries the marker again, so the missing handover can be due only to where the cursor
        // is.
        SetWindowLongPtrW(Hwnd(*b), GWLP_USERDATA, c.clearMarker ? 0 : LONG_PTR(GlWndGx::kOwnWindowMarker));
        // (320, 75) lies in b. (60, 60) lies in a, which covers (50, 50) to (150, 130), although
        // the callback below reports a client position outside a.
        win32_standin::SetCursor(c.cursorX, c.cursorY);
        // Both cases press at the same point of the same window; ten seconds between them keep the
        // second press from becoming a double click, 14 instead of 1.
        s_now += 10;
        GlWndGxProbe::Button(*a, kLeft, kPress, 0, 10, 10);
        win32_standin::SetKeyState(VK_LBUTTON, true, false);
        GlWndGxProbe::Cursor(*a, 20, 10);
        GlWndGxProbe::Cursor(*a, 30, 10);
        GlWndGxProbe::Cursor(*a, 270, 25);
        win32_standin::SetKeyState(VK_LBUTTON, false, false);
        GlWndGxProbe::Button(*a, kLeft, kRelease, 0, 270, 25);
        EXPECT_TRUE(Sent().empty());
        // Without a receiver the drag still runs to its end with 12; it differs from a handed-over
        // drag in the flag checked next.
        EXPECT_EQ(Queued(*a), (Kinds{1, 8, 10, 12}));
        EXPECT_FALSE(Last(*a).m_on_window);
    }
}

TEST_F(GlWndTest, CreateMarksTheWindowListsItAndSetsTheRegisteredIcons)
{
    // The first 40 bytes of a PNG hold its 8-byte signature and the 25-byte header chunk, 33
    // together, and break off inside the next chunk. The size can be read, but the picture cannot
    // be decoded.
    const std::vector<unsigned char> i16 = Png(16, 0x10, 0x20, 0x30), i32 = Png(32, 0x40, 0x50, 0x60),
                                     i48 = Png(48, 0x70, 0x80, 0x90), broken(i32.begin(), i32.begin() + 40);
    struct Case {
        const char* name;
        const std::vector<unsigned char>* r103;
        const std::vector<unsigned char>* r104;
        const std::vector<unsigned char>* r105;
        // The icons expected on the window, in the order of their resource ids, with the colour as
        // 0xAARRGGBB: the bytes 10 20 30 with full opacity give 0xFF102030.
        std::vector<Icon> icons;
    };
    const Case cases[] = {
        {"all three", &i16, &i32, &i48, {{16, 16, 0xFF102030}, {32, 32, 0xFF405060}, {48, 48, 0xFF708090}}},
        {"104 missing", &i16, nullptr, &i48, {{16, 16, 0xFF102030}, {48, 48, 0xFF708090}}},
        {"104 not a whole PNG", &i16, &broken, &i48, {{16, 16, 0xFF102030}, {48, 48, 0xFF708090}}},
        {"none", nullptr, nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the resources of the case before; otherwise "104 missing" would still find the
        // 104 of "all three".
        win32_standin::Reset();
        const std::vector<unsigned char>* r[3] = {c.r103, c.r104, c.r105};
        // Registered before Make, since the icons are set while the window is created. A null
        // pointer leaves its id without a resource.
        for (int i = 0; i < 3; ++i)
            if (r[i]) win32_standin::RegisterResource(GlWndGx::kIconIds[i], "png", r[i]->data(), DWORD(r[i]->size()));
        const int listed = GlWndGx::ListedCount();
        GlWndGx* w = Make(10, 20, 64, 48);
        EXPECT_EQ(GlWndGx::ListedCount(), listed + 1);
        // Spelled out instead of naming the constant: the processes of the program recognise each
        // other's windows by this value, so a changed constant has to fail here.
        EXPECT_EQ(std::uint64_t(GetWindowLongPtrW(Hwnd(*w), GWLP_USERDATA)), 0x4B414C444F574E44ull);
        EXPECT_TRUE(IconsOf(w->GlfwWindow()) == c.icons);
        int x = 0, y = 0, cw = 0, ch = 0;
        w->GetPos(x, y);
        w->GetSize(cw, ch);
        EXPECT_EQ(x, 10);
        EXPECT_EQ(y, 20);
        EXPECT_EQ(cw, 64);
        EXPECT_EQ(ch, 48);
        // Deletes the window; its destructor takes it off the list.
        m_windows.clear();
        EXPECT_EQ(GlWndGx::ListedCount(), listed);
    }
    // An icon that is missing or broken is left out without a message to the user.
    EXPECT_TRUE(TheTestSysIO().messages.Count() == 0);
}

TEST_F(GlWndTest, AFailingGlStartIsReportedAndDeletingTheWindowUnlistsIt)
{
    const GlWndGx::GlInit previous = GlWndGx::SetGlInit(&FailingGlStart);
    ASSERT_NE(previous, nullptr);
    // Kept out of m_windows because the test deletes it itself, to check what the destructor does.
    auto* w = new GlWndGx();
    EXPECT_FALSE(GlWndGxProbe::CreateHidden(*w, Vec2<int>(0, 0), Vec2<int>(32, 32)));
    // Restored before the ASSERT below, which may leave the test early and would otherwise pass
    // the failing start on to later tests.
    EXPECT_EQ(GlWndGx::SetGlInit(previous), &FailingGlStart);
    ASSERT_EQ(TheTestSysIO().messages.Count(), 1);
    EXPECT_EQ(TheTestSysIO().messages[0]->kind, TestSysIO::Error);
    EXPECT_STREQ(TheTestSysIO().messages[0]->text.Text(), "Cannot initialize OpenGL! OpenGL 3.2 is required!");
    EXPECT_NE(w->GlfwWindow(), nullptr);  // created and listed
    EXPECT_EQ(GlWndGx::ListedCount(), 1);
    delete w;
    EXPECT_EQ(GlWndGx::ListedCount(), 0);
    // The Win32 record goes together with the GLFW window.
    EXPECT_EQ(win32_standin::WindowCount(), 0);
}

// Window creation on a display without GLX, in a process of its own: GLFW of a process that ran
// other window tests serves the OpenGL tests' display.
TEST(GlWndNoGlx, CreateFailsWithTheMessage)
{
    // This is a plain TEST, so the fixture's skip check does not run and is repeated here.
    if (GlTestsSkipped()) GTEST_SKIP() << "KALDO_GL_TESTS=skip";
    // The threadsafe style runs the test binary anew for the child instead of only forking, so the
    // child inherits no GLFW state from tests that ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child passes with exit code 0 and "refused as told" on stderr. Code 1 means that the
    // window was created, the message was wrong or the window stayed listed; code 2 means that no
    // display could be started.
    EXPECT_EXIT(
        {
            GlContext display(true, false);
            if (!display.StartDisplay()) {
                std::fprintf(stderr, "no display: %s\n", display.Error().c_str());
                // Ends the child at once, without static destructors or exit handlers.
                std::_Exit(2);
            }
            TheTestSysIO().Reset();
            GlWndGx w;
            const bool created = GlWndGxProbe::CreateHidden(w, Vec2<int>(0, 0), Vec2<int>(32, 32));
            const bool told = TheTestSysIO().messages.Count() == 1 &&
                              std::strcmp(TheTestSysIO().messages[0]->text.Text(),
                                          "Cannot create window! OpenGL 3.2 is required!") == 0;
            const bool unlisted = GlWndGx::ListedCount() == 0 && w.GlfwWindow() == nullptr;
            display.Stop();
            std::fprintf(stderr, created ? "created\n" : told && unlisted ? "refused as told\n" : "not told\n");
            std::_Exit(created || !told || !unlisted ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "refused as told");
}

TEST_F(GlWndTest, TitlesShowQuestionMarksForWhatIsNotAsciiAndAtMost511Characters)
{
    struct Case {
        std::string in, shown;
    };
    const Case cases[] = {
        {"Caf\xC3\xA9", "Caf?"},
        {"a\xFF"
         "b",
         "a?b"},                      // a malformed byte
        {"\xF0\x9F\x98\x80!", "?!"},  // four bytes, one code point
        {"x\xC3", "x?"},              // cut off by the end
        {"\xE2\x82", "??"},           // two bytes of a cut sequence
        {std::string(600, 'a'), std::string(511, 'a')},
        {[] {
             std::string s;
             // 1200 bytes but 600 characters; the limit applies to what is shown, so 511 question
             // marks remain.
             for (int i = 0; i < 600; ++i) s += "\xC3\xA9";
             return s;
         }(),
         std::string(511, '?')},
    };
    for (const Case& c : cases) {
        DynamicString<char> shown;
        GlWndGx::ShownTitle(c.in.c_str(), shown);
        EXPECT_EQ(std::string(shown.Text()), c.shown) << c.in;
    }
    // Starts out non-empty, so the check fails if a null title leaves the output untouched.
    DynamicString<char> none("x");
    GlWndGx::ShownTitle(nullptr, none);
    EXPECT_EQ(none.Length(), 0);

    auto* w = new GlWndGx();
    m_windows.emplace_back(w);
    ASSERT_TRUE(GlWndGxProbe::CreateHidden(*w, Vec2<int>(0, 0), Vec2<int>(32, 32), "\xC3\xA9t\xC3\xA9"));
    // The window keeps the shown form, not the UTF-8 text it was given; the property read back
    // from the X server must match it.
    EXPECT_STREQ(w->GetTitle().Text(), "?t?");
    EXPECT_EQ(XTitle(w->GlfwWindow()), "?t?");
    w->SetTitle(std::string(600, 'b').c_str());
    EXPECT_EQ(std::string(w->GetTitle().Text()), std::string(511, 'b'));
    EXPECT_EQ(XTitle(w->GlfwWindow()), std::string(511, 'b'));
}

TEST_F(GlWndTest, SetSizeTellsTheRootAndSetBoxDoesNot)
{
    GlWndGx* w = Make(10, 10, 120, 80, false, true);
    UiRoot* root = w->UiRootM();
    ASSERT_NE(root, nullptr);
    // The root's box starts at 0, so its max is the new client size.
    w->SetSize(150, 90);
    EXPECT_EQ(root->BoxC()->max.x, 150.0f);
    EXPECT_EQ(root->BoxC()->max.y, 90.0f);
    BBox2D<int, false> box;
    // The box is given by its corners: 260 - 60 = 200 wide and 170 - 70 = 100 high.
    box.min = Vec2<int>(60, 70);
    box.max = Vec2<int>(260, 170);
    box.set = true;
    w->SetBox(box);
    BBox2D<int, false> now;
    w->GetBox(now);
    EXPECT_EQ(now.min.x, 60);
    EXPECT_EQ(now.min.y, 70);
    EXPECT_EQ(now.max.x, 260);
    EXPECT_EQ(now.max.y, 170);
    EXPECT_TRUE(now.set);
    // The root still has the width from SetSize although the client area is now 200 wide.
    EXPECT_EQ(root->BoxC()->max.x, 150.0f);  // no SizeChanged
}

TEST_F(GlWndTest, TheTextCursorImageIsTheLineHighWithTheTextsTopRowFirst)
{
    FontGx* font = FontGx::MakeNew();
    ASSERT_NE(font, nullptr);
    // Takes ownership, so the font is freed also when an ASSERT below ends the test.
    std::unique_ptr<FontGx> owned(font);
    ASSERT_TRUE(font->InitFromMemory(FontGxArial10Data, FontGxArial10Size));
    int w = 0, h = 0;
    std::unique_ptr<unsigned char[]> image = GlWndGxProbe::TextCursorImage("T", *font, w, h);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(h, font->m_font_height);
    // For a single character the image is as wide as the glyph itself.
    EXPECT_EQ(w, font->Glyph('T').width);
    // Background: black at a quarter opacity, as R, G, B, A bytes.
    EXPECT_EQ(image[0], 0);
    EXPECT_EQ(image[1], 0);
    EXPECT_EQ(image[2], 0);
    // Opacity by row; the bar of the T is the first row that shows text, the stem's foot the last.
    std::vector<int> rows(size_t(h), 0);
    // The background's alpha, 0x3F, is subtracted from each pixel, so a row without text sums to 0
    // and a row with text comes out above it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rows[size_t(y)] += image[size_t(4 * (y * w + x) + 3)] - 0x3F;
    int first = -1, last = -1;
    for (int y = 0; y < h; ++y)
        if (rows[size_t(y)] > 0) {
            if (first < 0) first = y;
            last = y;
        }
    ASSERT_GE(first, 0);
    EXPECT_LT(first, h / 2);
    // The bar of the T covers more pixels than its stem. In an image stored bottom row first the
    // stem's foot would come first and this comparison would fail.
    EXPECT_GT(rows[size_t(first)], rows[size_t(last)]);
    EXPECT_EQ(GlWndGxProbe::TextCursorImage("", *font, w, h), nullptr);

    GlWndGx* window = Make(0, 0, 32, 32);
    window->SetCursorText(DynamicString<char>("T"), *font);
    EXPECT_NE(GlWndGxProbe::TextCursor(*window), nullptr);
    window->SetCursorText(DynamicString<char>(""), *font);
    // The empty text also drops the text cursor made by the call before, instead of keeping it.
    EXPECT_EQ(GlWndGxProbe::TextCursor(*window), nullptr);
    // Nothing is checked after these two calls; they have to run without failing.
    window->SetCursorSizingHorizontal();
    window->SetCursorArrow();
}

TEST_F(GlWndTest, TheClipboardReadsBackAndDestroyUnlists)
{
    GlWndGx* w = Make(0, 0, 32, 32);
    DynamicString<char> text("copied \xC3\xA9 text");
    w->WriteClipboard(text);
    DynamicString<char> back;
    w->ReadClipboard(back);
    EXPECT_STREQ(back.Text(), "copied \xC3\xA9 text");
    EXPECT_FALSE(w->GetNeedClose());
    w->SetNeedClose(true);
    EXPECT_TRUE(w->GetNeedClose());

    // A second Create replaces the window: listed once, one record.
    const int listed = GlWndGx::ListedCount(), records = win32_standin::WindowCount();
    // Create destroys the window that exists before it makes the new one, so neither the list nor
    // the records grow.
    ASSERT_TRUE(GlWndGxProbe::CreateHidden(*w, Vec2<int>(5, 5), Vec2<int>(40, 30)));
    EXPECT_EQ(GlWndGx::ListedCount(), listed);
    EXPECT_EQ(win32_standin::WindowCount(), records);

    // Kept only as a value to look up: after Destroy it no longer points to a live window, and the
    // callback must find no match in the list before it uses the window.
    GLFWwindow* gone = w->GlfwWindow();
    w->Destroy();
    EXPECT_EQ(GlWndGx::ListedCount(), listed - 1);
    EXPECT_EQ(win32_standin::WindowCount(), records - 1);
    // A callback of a window no longer listed does nothing.
    w->ResetEvents();
    GlWndGxProbe::CursorOf(gone, 3, 3);
    EXPECT_EQ(w->EventsCount(), 0);
    EXPECT_EQ(w->GlfwWindow(), nullptr);
    // Start at 1, so that the zeros below must have been written by GetSize.
    int cw = 1, ch = 1;
    w->GetSize(cw, ch);
    EXPECT_EQ(cw, 0);
    EXPECT_EQ(ch, 0);
    EXPECT_FALSE(w->GetNeedClose());
    w->Destroy();  // a second one does nothing
}

TEST_F(GlWndTest, TheBackendsWindowSlotMakesTheWindow)
{
    // Replaces the fixture's recording backend for this test. The checks up to the restoring call
    // are EXPECTs, which do not leave the test early.
    const s_GxBackend* previous = SetGxBackend(&GlWndGxBackend());
    WndGx* made = WndGx::MakeNew(HddGateKey("other.kaldo"));
    EXPECT_NE(dynamic_cast<GlWndGx*>(made), nullptr);
    EXPECT_TRUE(made && made->HasLiveInput());
    // Apart from the window slot the table is that of the OpenGL backend; the draw slot is
    // compared as a sample.
    EXPECT_EQ(GlWndGxBackend().draw, GlGxBackend().draw);
    SetGxBackend(previous);
}

TEST_F(GlWndTest, TheStandInsWindowRecordsFollowTheGlfwWindows)
{
    // On the screen this window covers 40 to 140 in both directions; the newer one covers 90 to
    // 190 across and 60 to 160 down, so they overlap from (90, 60) to (140, 140).
    GlWndGx* older = Make(40, 40, 100, 100);
    GlWndGx* newer = Make(90, 60, 100, 100);
    const HWND ho = Hwnd(*older), hn = Hwnd(*newer);
    EXPECT_EQ(glfwGetWin32Window(older->GlfwWindow()), ho);  // one record per window
    EXPECT_NE(ho, hn);
    RECT r{};
    ASSERT_TRUE(GetClientRect(hn, &r));
    EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 100 && r.bottom == 100);
    POINT p{5, 6};
    ASSERT_TRUE(ClientToScreen(hn, &p));
    // Client to screen adds the newer window's origin: 90 + 5 = 95 and 60 + 6 = 66. Back into the
    // older one's frame it is 95 - 40 = 55 and 66 - 40 = 26.
    EXPECT_TRUE(p.x == 95 && p.y == 66);
    ASSERT_TRUE(ScreenToClient(ho, &p));
    EXPECT_TRUE(p.x == 55 && p.y == 26);
    // Where both lie the newer is found; the right and bottom edges are outside.
    EXPECT_EQ(WindowFromPoint(POINT{100, 100}), hn);
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), ho);
    // 90 + 100 = 190 is the first column past the newer window, and the older one ends at 140, so
    // neither is found.
    EXPECT_EQ(WindowFromPoint(POINT{190, 100}), nullptr);
    // The last pixel of the older window, which the newer one also covers and therefore gets.
    EXPECT_EQ(WindowFromPoint(POINT{139, 139}), hn);

    newer->Destroy();
    // The old handle is still passed in on purpose: its record is gone, so the calls answer FALSE
    // and 0, and the point both windows shared now finds the older one.
    EXPECT_EQ(GetClientRect(hn, &r), FALSE);
    EXPECT_EQ(GetWindowLongPtrW(hn, GWLP_USERDATA), 0);
    EXPECT_EQ(WindowFromPoint(POINT{100, 100}), ho);
    EXPECT_EQ(win32_standin::WindowCount(), 1);
}
