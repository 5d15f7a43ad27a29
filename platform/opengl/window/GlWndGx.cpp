// GlWndGx: the GLFW window, its callbacks, the window list, cursors, clipboard, icons; GlWndGxBackend.
#include "platform/opengl/window/GlWndGx.h"

#include <lodepng.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "core/foundation/DynamicArray.h"
#include "core/foundation/Mutex.h"
#include "core/foundation/SysIO.h"
#include "core/foundation/TextEncoding.h"
#include "core/gx/FontGx.h"
#include "platform/opengl/GlGxBackend.h"
#include "platform/opengl/window/GlNative.h"

// Create casts the marker to LONG_PTR and FindHandover compares the whole value it reads back, so
// a slot of another width must stop the build.
static_assert(sizeof(LONG_PTR) == sizeof(GlWndGx::kOwnWindowMarker), "the marker fills the user-data slot");

namespace {

const char kCannotCreate[] = "Cannot create window! OpenGL 3.2 is required!";
const char kCannotInit[] = "Cannot initialize OpenGL! OpenGL 3.2 is required!";
const WCHAR kPngType[] = {'P', 'N', 'G', 0};

// A function-local static is built on first use, so the lock is there even for a window made
// during static initialisation. It guards List() and is held while a callback works on the window
// it found.
Mutex& ListLock()
{
    static Mutex lock;
    return lock;
}

// Holds plain pointers and owns nothing: Create adds an object, Destroy takes it out, and both
// change the list under ListLock.
DynamicArray<GlWndGx*>& List()
{
    static DynamicArray<GlWndGx*> list;
    return list;
}

// The listed window of a GLFW window; the list lock is held.
GlWndGx* Listed(GLFWwindow* window)
{
    // A linear search by GLFW handle. Null means that the window is not listed, or no longer, and
    // the callbacks then drop the event.
    const DynamicArray<GlWndGx*>& list = List();
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->GlfwWindow() == window) return list[i];
    return nullptr;
}

bool StartGlew()
{
    // Without this flag GLEW may leave functions unloaded in a core context, where the old single
    // extension string is gone. It must be set before glewInit, and a context must be current.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) return false;
    // GLEW's start in a core context leaves an invalid-enum error behind.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {}
    return true;
}

// constinit sets the pointer at compile time, so no later dynamic initialisation can overwrite
// what SetGlInit has stored.
constinit GlWndGx::GlInit g_gl_init = &StartGlew;

void ShowError(const char* text)
{
    // With no SysIO object the message is dropped, and the caller reports the failure by its
    // return value alone.
    if (SysIO* io = sys.ObjDefer()) io->MessageError(text, nullptr);
}

// The sign bit is "down now"; the low bit only "pressed since the last query".
bool KeyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

s_WndModifiers Modifiers(int mods)
{
    s_WndModifiers m;
    m.shift = (mods & GLFW_MOD_SHIFT) != 0;
    m.control = (mods & GLFW_MOD_CONTROL) != 0;
    m.alt = (mods & GLFW_MOD_ALT) != 0;
    m.super = (mods & GLFW_MOD_SUPER) != 0;
    return m;
}

bool Inside(double x, double y, int w, int h) { return x >= 0 && x <= w && y >= 0 && y <= h; }

WndGx* MakeWindow(const GateKey* key)
{
    // The cast gives both branches of the conditional one type. When memory runs out the result is
    // null instead of an exception.
    return key ? static_cast<WndGx*>(new (std::nothrow) GlWndGx(*key)) : new (std::nothrow) GlWndGx();
}

}  // namespace

GlWndGx::~GlWndGx() { Destroy(); }

GlWndGx::GlInit GlWndGx::SetGlInit(GlInit init)
{
    const GlInit old = g_gl_init;
    // Null brings StartGlew back. The former function is returned so that a caller can restore it
    // afterwards.
    g_gl_init = init ? init : &StartGlew;
    return old;
}

int GlWndGx::ListedCount()
{
    Lock lock(ListLock());
    return List().Count();
}

// Turns UTF-8 into at most kMaxTitle ASCII characters, one for each code point. A code point above
// 127 becomes a single question mark, and so does each byte that does not decode. The bytes 61 C3
// A9 62 give "a?b": three characters from four bytes.
void GlWndGx::ShownTitle(const char* text, DynamicString<char>& out)
{
    out.SetString("");
    if (!text) return;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t n = 0;
    while (bytes[n]) ++n;
    int shown = 0;
    for (size_t i = 0; i < n && shown < kMaxTitle; ++shown) {
        uint32_t value = 0;
        const size_t len = Utf8DecodeOne(bytes, n, i, value);
        out.Add(len == 0 || value > 127 ? '?' : char(value), 64);
        // A failed decode has length 0. Stepping one byte on keeps the loop moving and lets it
        // pick up at the next valid sequence.
        i += len == 0 ? 1 : len;
    }
}

bool GlWndGx::Create(const Vec2<int>& pos, const Vec2<int>& size, bool resizable, const char* title)
{
    // A second Create would leave the first window listed under this object.
    if (m_window) Destroy();
    // GLFW keeps hints from one window to the next, so they are reset before the ones below are
    // set.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, m_visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_RED_BITS, 8);
    glfwWindowHint(GLFW_GREEN_BITS, 8);
    glfwWindowHint(GLFW_BLUE_BITS, 8);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    glfwWindowHint(GLFW_DEPTH_BITS, 32);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_AUX_BUFFERS, 0);
    glfwWindowHint(GLFW_STEREO, GLFW_FALSE);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    // Created without a title, because SetTitle then sets one that has been through ShownTitle.
    m_window = glfwCreateWindow(size.x, size.y, "", nullptr, nullptr);
    if (!m_window) {
        ShowError(kCannotCreate);
        return false;
    }
    SetTitle(title);
    // Both the swap interval and the GL start below act on the current context, so this has to
    // come first.
    glfwMakeContextCurrent(m_window);
    glfwSwapInterval(1);
    {
        Lock lock(ListLock());
        // Listed before the callbacks are installed, so they can find this object from their first
        // call on.
        List().Add(this, 16);
    }
    // When this fails, the window stays created and listed. Destroy clears it up, called by the
    // destructor or by the next Create.
    if (!g_gl_init()) {
        ShowError(kCannotInit);
        return false;
    }
    InstallCallbacks(m_window, true);
    glfwSetWindowPos(m_window, pos.x, pos.y);
    LoadIcons();
    // The marker goes on last: FindHandover takes this window as a drag target only once it is
    // fully set up.
    SetWindowLongPtrW(glfwGetWin32Window(m_window), GWLP_USERDATA, LONG_PTR(kOwnWindowMarker));
    return true;
}

void GlWndGx::Destroy()
{
    // Makes a second call harmless. No cursor is missed by returning here, as cursors are made
    // only while a window exists.
    if (!m_window) return;
    for (GLFWcursor** c : {&m_cursor_arrow, &m_cursor_sizing_h, &m_cursor_sizing_v, &m_cursor_text}) {
        if (*c) glfwDestroyCursor(*c);
        *c = nullptr;
    }
    {
        // Once the object is off the list, a callback that still arrives finds nothing and
        // returns. The lock is let go before the GLFW calls below, which may themselves run
        // callbacks.
        Lock lock(ListLock());
        DeleteItemOccurCont(List(), this);
    }
    InstallCallbacks(m_window, false);
    RetireGlfwWindow(m_window);
    glfwDestroyWindow(m_window);
    m_window = nullptr;
}

void GlWndGx::InstallCallbacks(GLFWwindow* window, bool on)
{
    glfwSetWindowSizeCallback(window, on ? &OnSize : nullptr);
    glfwSetMouseButtonCallback(window, on ? &OnButton : nullptr);
    glfwSetCursorPosCallback(window, on ? &OnCursor : nullptr);
    glfwSetCursorEnterCallback(window, on ? &OnEnter : nullptr);
    glfwSetScrollCallback(window, on ? &OnScroll : nullptr);
    glfwSetKeyCallback(window, on ? &OnKey : nullptr);
    glfwSetCharCallback(window, on ? &OnChar : nullptr);
}

void GlWndGx::LoadIcons()
{
    // The loop does not check n against the array size, so kIconIds may hold at most three ids.
    GLFWimage images[3];
    unsigned char* pixels[3] = {};
    int n = 0;
    for (int id : kIconIds) {
        HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), kPngType);
        HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
        const void* data = loaded ? LockResource(loaded) : nullptr;
        const DWORD size = found ? SizeofResource(nullptr, found) : 0;
        // An icon that is missing or does not decode is skipped and leaves no gap: if the second
        // of three fails, the first and third fill slots 0 and 1 and n is 2.
        if (!data || size == 0) continue;
        unsigned char* rgba = nullptr;
        unsigned w = 0, h = 0;
        if (lodepng_decode32(&rgba, &w, &h, static_cast<const unsigned char*>(data), size) != 0 || !rgba) {
            std::free(rgba);
            continue;
        }
        images[n] = GLFWimage{int(w), int(h), rgba};
        pixels[n++] = rgba;
    }
    if (n > 0) glfwSetWindowIcon(m_window, n, images);
    // GLFW has copied the images by the time glfwSetWindowIcon returns. The pixels come from
    // LodePNG's malloc, hence free.
    for (int i = 0; i < n; ++i) std::free(pixels[i]);
}

// ---- callbacks ---------------------------------------------------------------------------------

void GlWndGx::Handover::Send() const
{
    if (window) SendMessageW(static_cast<HWND>(window), UINT(message), WPARAM(wParam), LPARAM(lParam));
}

void GlWndGx::OnSize(GLFWwindow* window, int, int)
{
    Lock lock(ListLock());
    if (GlWndGx* w = Listed(window)) w->SizeChanged();
}

void GlWndGx::OnButton(GLFWwindow* window, int button, int action, int mods)
{
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    ButtonAt(window, button, action, mods, x, y);
}

// Finds the window and handles the button under the lock, but sends the handover after it.
// SendMessageW waits for the target's window procedure, which can run these same callbacks. Sent
// under the lock, it could wait for ever on a thread that itself waits for the lock.
void GlWndGx::ButtonAt(GLFWwindow* window, int button, int action, int mods, double x, double y)
{
    Handover out;
    {
        Lock lock(ListLock());
        GlWndGx* w = Listed(window);
        if (!w) return;
        w->Button(button, action, mods, x, y, out);
    }
    out.Send();
}

void GlWndGx::OnCursor(GLFWwindow* window, double x, double y)
{
    // As in ButtonAt, the message is only filled in under the lock and goes out once the lock is
    // released.
    Handover out;
    {
        Lock lock(ListLock());
        GlWndGx* w = Listed(window);
        if (!w) return;
        w->CursorMoved(x, y, out);
    }
    out.Send();
}

void GlWndGx::OnEnter(GLFWwindow* window, int entered)
{
    Lock lock(ListLock());
    GlWndGx* w = Listed(window);
    if (!w) return;
    WndEvent e;
    w->m_synth.Crossing(entered == GLFW_TRUE, e);
    w->Queue(e);
}

void GlWndGx::OnScroll(GLFWwindow* window, double dx, double dy)
{
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    ScrollAt(window, dx, dy, x, y);
}

void GlWndGx::ScrollAt(GLFWwindow* window, double dx, double dy, double x, double y)
{
    Lock lock(ListLock());
    GlWndGx* w = Listed(window);
    if (!w) return;
    int cw = 0, ch = 0;
    w->ClientSize(cw, ch);
    // The client height is read afresh before an event with a position, since the window may have
    // been resized since the last one.
    w->m_synth.SetClientHeight(ch);
    WndEvent e;
    w->m_synth.Scroll(x, y, dx, dy, e);
    w->Queue(e);
}

void GlWndGx::OnKey(GLFWwindow* window, int key, int scancode, int action, int mods)
{
    Lock lock(ListLock());
    GlWndGx* w = Listed(window);
    if (!w) return;
    const int32_t kind = action == GLFW_PRESS     ? WndEvent_KeyDown
                         : action == GLFW_REPEAT  ? WndEvent_KeyRepeat
                         : action == GLFW_RELEASE ? WndEvent_KeyUp
                                                  : WndEvent_None;
    // An action other than press, repeat or release queues nothing.
    if (kind == WndEvent_None) return;
    WndEvent e;
    w->m_synth.Key(kind, key, scancode, Modifiers(mods), e);
    w->Queue(e);
}

void GlWndGx::OnChar(GLFWwindow* window, unsigned codePoint)
{
    Lock lock(ListLock());
    GlWndGx* w = Listed(window);
    if (!w) return;
    WndEvent e;
    w->m_synth.Character(int32_t(codePoint), e);
    w->Queue(e);
}

// The event is copied to the heap because the callers pass a local that ends with the callback.
void GlWndGx::Queue(const WndEvent& e) { MoveEvent(new (std::nothrow) WndEvent(e), 8); }

void GlWndGx::ClientSize(int& w, int& h) const
{
    // Without a window, or when the query fails, the size is 0 x 0, and Inside then accepts only
    // the point (0, 0).
    w = h = 0;
    RECT r{};
    if (m_window && GetClientRect(glfwGetWin32Window(m_window), &r)) {
        w = r.right - r.left;
        h = r.bottom - r.top;
    }
}

// Turns a GLFW press or release into a queued event. A release that ends a drag also needs to know
// whether it fell on one of the program's windows, and may fill a message for another one.
void GlWndGx::Button(int button, int action, int mods, double x, double y, Handover& out)
{
    // Buttons beyond the middle one count as the left.
    const int b = button == GLFW_MOUSE_BUTTON_RIGHT    ? WndEventSynth::Right
                  : button == GLFW_MOUSE_BUTTON_MIDDLE ? WndEventSynth::Middle
                                                       : WndEventSynth::Left;
    int cw = 0, ch = 0;
    ClientSize(cw, ch);
    m_synth.SetClientHeight(ch);
    const s_WndModifiers m = Modifiers(mods);
    WndEvent e;
    if (action == GLFW_PRESS) {
        if (!m_synth.Press(b, x, y, SysIO::Ticks(), m, e)) return;
    } else if (action == GLFW_RELEASE) {
        // Read before Release is called, as the choice below depends on the drag that this release
        // ends.
        const int32_t state = m_synth.LastKind();
        // Only the button that drags can drop: letting go of the right one during a left drag is a
        // plain release, and the middle one never drops.
        const bool drop =
            (b == WndEventSynth::Left && (state == WndEvent_LeftDragStart || state == WndEvent_LeftDrag)) ||
            (b == WndEventSynth::Right && (state == WndEvent_RightDragStart || state == WndEvent_RightDrag));
        bool onWindow = false;
        if (drop && Inside(x, y, cw, ch)) {
            onWindow = true;
        } else if (drop && (state == WndEvent_LeftDrag || state == WndEvent_RightDrag)) {
            // Only a drag under way is handed over; one still at its start is not. With an
            // 800-wide window and a left drag released at x = 850 over another marked window, out
            // gets WM_LBUTTONUP and onWindow is true. Release still runs here, so this window's
            // own press ends too.
            onWindow = FindHandover(b == WndEventSynth::Left ? WM_LBUTTONUP : WM_RBUTTONUP, out);
        }
        if (!m_synth.Release(b, x, y, m, onWindow, e)) return;
    } else {
        return;
    }
    Queue(e);
}

void GlWndGx::CursorMoved(double x, double y, Handover& out)
{
    int cw = 0, ch = 0;
    ClientSize(cw, ch);
    m_synth.SetClientHeight(ch);
    const int32_t state = m_synth.LastKind();
    // Moves outside are handled here as well unless a drag is under way. At x = 850 of 800,
    // LeftDragStart still goes to Move, while LeftDrag goes to the handover. If that finds no
    // window, the move is dropped.
    if (Inside(x, y, cw, ch) || (state != WndEvent_LeftDrag && state != WndEvent_RightDrag)) {
        WndEvent e;
        m_synth.Move(x, y, KeyDown(VK_LBUTTON), KeyDown(VK_RBUTTON), e);
        Queue(e);
        return;
    }
    // A drag has left the window: the own window under the cursor takes it over.
    FindHandover(WM_MOUSEMOVE, out);
}

// Looks for another marked window under the cursor and fills in a mouse message for it. It sends
// nothing itself, and out is written only after every check has passed.
bool GlWndGx::FindHandover(unsigned message, Handover& out) const
{
    // The position is asked for in screen coordinates, since the callback's own are relative to
    // this window and the target needs them relative to itself.
    POINT cursor{};
    if (!GetCursorPos(&cursor)) return false;
    HWND target = WindowFromPoint(cursor);
    // This window's own frame would hand the message back to this callback, and so on.
    if (!target || target == glfwGetWin32Window(m_window)) return false;
    if (static_cast<std::uint64_t>(GetWindowLongPtrW(target, GWLP_USERDATA)) != kOwnWindowMarker) return false;
    POINT at = cursor;
    if (!ScreenToClient(target, &at)) return false;
    // The buttons as the key state has them, as for this window's own moves: a drag handed over
    // to this window from a third continues.
    WPARAM flags = 0;
    if (KeyDown(VK_LSHIFT) || KeyDown(VK_RSHIFT)) flags |= MK_SHIFT;
    if (KeyDown(VK_LCONTROL) || KeyDown(VK_RCONTROL)) flags |= MK_CONTROL;
    if (KeyDown(VK_LBUTTON)) flags |= MK_LBUTTON;
    if (KeyDown(VK_RBUTTON)) flags |= MK_RBUTTON;
    if (KeyDown(VK_MBUTTON)) flags |= MK_MBUTTON;
    out.window = target;
    out.message = message;
    out.wParam = flags;
    // Packs the target's client coordinates into 16 bits each, y in the upper half: (40, 25)
    // becomes 0x00190028.
    out.lParam = MAKELPARAM(at.x, at.y);
    return true;
}

// ---- window operations -------------------------------------------------------------------------

void GlWndGx::SwapBuffers()
{
    if (m_window) glfwSwapBuffers(m_window);
}

void GlWndGx::SetSize(int w, int h)
{
    if (!m_window) return;
    glfwSetWindowSize(m_window, w, h);
    // Called at once, so the new size counts even where GLFW reports it only at a later poll.
    SizeChanged();
}

void GlWndGx::SetPosition(int x, int y)
{
    if (m_window) glfwSetWindowPos(m_window, x, y);
}

void GlWndGx::SetBox(const BBox2D<int, false>& box)
{
    if (!m_window) return;
    glfwSetWindowPos(m_window, box.min.x, box.min.y);
    // The size is the difference of the corners: (10, 20) to (110, 70) gives 100 x 50. GLFW places
    // the client area, not the frame, which matches what GetBox reads back.
    glfwSetWindowSize(m_window, box.max.x - box.min.x, box.max.y - box.min.y);
}

void GlWndGx::SetTitle(const char* title)
{
    ShownTitle(title, m_title);
    if (m_window) glfwSetWindowTitle(m_window, m_title.Text());
}

// The cursor is passed by reference so that the first use stores it in its member and later calls
// reuse it until Destroy. If creation fails, GLFW shows its default arrow and the next call tries
// again.
void GlWndGx::UseCursor(GLFWcursor*& cursor, int shape)
{
    if (!m_window) return;
    if (!cursor) cursor = glfwCreateStandardCursor(shape);
    glfwSetCursor(m_window, cursor);
}

void GlWndGx::SetCursorArrow() { UseCursor(m_cursor_arrow, GLFW_ARROW_CURSOR); }

void GlWndGx::SetCursorSizingHorizontal() { UseCursor(m_cursor_sizing_h, GLFW_HRESIZE_CURSOR); }

void GlWndGx::SetCursorSizingVertical() { UseCursor(m_cursor_sizing_v, GLFW_VRESIZE_CURSOR); }

// Draws the text into 32-bit words and rewrites them as the byte image GLFW takes. Callers must
// test the pointer and not the size: when an allocation fails, w and h are already set.
std::unique_ptr<unsigned char[]> GlWndGx::TextCursorImage(const DynamicString<char>& text, const FontGx& font, int& w,
                                                          int& h)
{
    w = h = 0;
    if (text.Length() == 0) return nullptr;
    font.GetTextExtent(text.Text(), &w, &h, -1);
    if (w < 1 || h < 1) return nullptr;
    const size_t n = size_t(w) * size_t(h);
    std::unique_ptr<unsigned[]> words(new (std::nothrow) unsigned[n]);
    std::unique_ptr<unsigned char[]> rgba(new (std::nothrow) unsigned char[n * 4]);
    if (!words || !rgba) return nullptr;
    // The font draws over this fill, so pixels the text leaves untouched keep the background
    // value.
    for (size_t i = 0; i < n; ++i) words[i] = kTextCursorBackground;
    font.Draw(words.get(), w, h, 0, 0, w, h, 0xFFFFFFFFu, text.Text(), FontAlign_Left, FontAlign_Low);
    // The font paints the text's bottom row first (the atlas is a GL texture); GLFW reads R, G,
    // B, A bytes from the top row down.
    for (int y = 0; y < h; ++y) {
        // Output row y comes from row h - 1 - y: with h = 10, row 0 is read from row 9.
        const unsigned* src = words.get() + size_t(h - 1 - y) * size_t(w);
        unsigned char* dst = rgba.get() + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x) {
            // Each word holds alpha in its top byte, then red, green and blue. 0x80112233 is
            // written as 11 22 33 80.
            const unsigned v = src[x];
            dst[4 * x + 0] = static_cast<unsigned char>(v >> 16);
            dst[4 * x + 1] = static_cast<unsigned char>(v >> 8);
            dst[4 * x + 2] = static_cast<unsigned char>(v);
            dst[4 * x + 3] = static_cast<unsigned char>(v >> 24);
        }
    }
    return rgba;
}

void GlWndGx::SetCursorText(const DynamicString<char>& text, const FontGx& font)
{
    // This cursor depends on the text, so it is rebuilt on each call. Destroying one in use makes
    // GLFW fall back to the default arrow, which is what stays when the text is empty or no image
    // can be made.
    if (m_cursor_text) glfwDestroyCursor(m_cursor_text);
    m_cursor_text = nullptr;
    if (!m_window) return;
    int w = 0, h = 0;
    std::unique_ptr<unsigned char[]> pixels = TextCursorImage(text, font, w, h);
    if (!pixels) return;
    const GLFWimage image{w, h, pixels.get()};
    // The hot spot is the middle of the image, rounded down: 41 x 15 gives (20, 7). GLFW copies
    // the pixels, so the buffer may end with this function.
    m_cursor_text = glfwCreateCursor(&image, w / 2, h / 2);
    if (m_cursor_text) glfwSetCursor(m_window, m_cursor_text);
}

void GlWndGx::MakeCurrent()
{
    if (m_window) glfwMakeContextCurrent(m_window);
}

// Detaches whatever context is current on the calling thread, whichever window it belongs to. A
// context must be released like this before another thread can make it current.
void GlWndGx::ReleaseCurrent() { glfwMakeContextCurrent(nullptr); }

// Serves all GLFW windows of the program, not just this one. The callbacks above run inside this
// call, so it must not be made with the list lock held.
void GlWndGx::ProcessSystemEvents() { glfwPollEvents(); }

void GlWndGx::WriteClipboard(DynamicString<char>& text) { glfwSetClipboardString(m_window, text.Text()); }

void GlWndGx::ReadClipboard(DynamicString<char>& text)
{
    const char* s = glfwGetClipboardString(m_window);
    // GLFW returns null when the clipboard is empty or holds no text; the result is then an empty
    // string.
    text.SetString(s ? s : "");
}

bool GlWndGx::GetNeedClose() const { return m_window && glfwWindowShouldClose(m_window) == GLFW_TRUE; }

void GlWndGx::SetNeedClose(bool close)
{
    if (m_window) glfwSetWindowShouldClose(m_window, close ? GLFW_TRUE : GLFW_FALSE);
}

void GlWndGx::GetSize(int& w, int& h) const { ClientSize(w, h); }

void GlWndGx::GetPos(int& x, int& y) const
{
    x = y = 0;
    POINT origin{0, 0};
    // Client point (0, 0) in screen coordinates, so the position excludes the title bar and frame.
    // Without a window it stays (0, 0).
    if (m_window && ClientToScreen(glfwGetWin32Window(m_window), &origin)) {
        x = origin.x;
        y = origin.y;
    }
}

void GlWndGx::GetBox(BBox2D<int, false>& box) const
{
    int x = 0, y = 0, w = 0, h = 0;
    GetPos(x, y);
    GetSize(w, h);
    box.min = Vec2<int>(x, y);
    box.max = Vec2<int>(x + w, y + h);
    box.set = true;
}

const s_GxBackend& GlWndGxBackend()
{
    // Built once, on the first call: a copy of the GlGxBackend table in which only the window
    // factory is replaced. The returned reference stays valid until the program ends.
    static const s_GxBackend table = [] {
        s_GxBackend t = GlGxBackend();
        t.window = &MakeWindow;
        return t;
    }();
    return table;
}
