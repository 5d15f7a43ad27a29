// GlWndGx: the toolkit's own window over GLFW 3 with an OpenGL 3.2 core context. Its GLFW
// callbacks turn mouse, key, character, wheel and crossing input into window events through
// WndEventSynth (y flipped, clicks timed by SysIO::Ticks) and queue them with MoveEvent; a drag
// that leaves the window is handed to the program's window under the cursor as Win32 messages.
//
// Every live window is in one process-wide list under a recursive lock; each callback takes the
// lock, finds its window by the GLFW window, builds at most one event and releases the lock.
// Messages to another window are found under the lock and sent after it is released, so a window
// that answers slowly never holds the list.
//
// Own windows carry kOwnWindowMarker in their GWLP_USERDATA slot, the same value in every process
// of the program; a drag is handed over only to a window that carries it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/gx/GxBackend.h"
#include "core/gx/WndEventSynth.h"
#include "core/gx/WndGx.h"

struct GLFWwindow;
struct GLFWcursor;

class GlWndGx : public WndGx {
public:
    static constexpr std::uint64_t kOwnWindowMarker = 0x4B414C444F574E44ull;  // "KALDOWND"
    static constexpr int kMaxTitle = 511;
    // The icon set: PNG resources of the program's module, 16, 32 and 48 pixels square.
    static constexpr int kIconIds[3] = {103, 104, 105};
    static constexpr unsigned kTextCursorBackground = 0x3F000000u;

    // A window registered under key, or an unregistered one (the registry's factory).
    explicit GlWndGx(const GateKey& key) : WndGx(key) {}
    GlWndGx() = default;
    // Destroys the GLFW window, so no listed window outlives its object.
    ~GlWndGx() override;

    // The installer has initialised GLFW. Failures show "Cannot create window! OpenGL 3.2 is
    // required!" or "Cannot initialize OpenGL! OpenGL 3.2 is required!" through
    // SysIO::MessageError and answer false; after the second the window stays created and
    // listed. A window that exists is destroyed first.
    bool Create(const Vec2<int>& pos, const Vec2<int>& size, bool resizable, const char* title) override;
    void Destroy() override;
    void SwapBuffers() override;
    void SetSize(int w, int h) override;
    void SetPosition(int x, int y) override;
    // Moves and sizes the window without SizeChanged (the size callback follows).
    void SetBox(const BBox2D<int, false>& box) override;
    void MoveToSafePosition() override {}
    // Stores and shows ShownTitle(title).
    void SetTitle(const char* title) override;
    void SetCursorArrow() override;
    void SetCursorSizingHorizontal() override;
    void SetCursorSizingVertical() override;
    // The text over a quarter-opaque black image, hot spot in its middle; an empty text or one
    // that measures nothing leaves the window's cursor as it was, without a text cursor.
    void SetCursorText(const DynamicString<char>& text, const FontGx& font) override;
    void MakeCurrent() override;
    void ReleaseCurrent() override;
    void ProcessSystemEvents() override;
    void WriteClipboard(DynamicString<char>& text) override;
    // The clipboard's text, empty when it has none.
    void ReadClipboard(DynamicString<char>& text) override;
    bool GetNeedClose() const override;
    void SetNeedClose(bool close) override;
    // The client area's size and screen origin; 0 without a window.
    void GetSize(int& w, int& h) const override;
    void GetPos(int& x, int& y) const override;
    void GetBox(BBox2D<int, false>& box) const override;
    DynamicString<char> GetTitle() const override { return m_title; }
    bool HasLiveInput() const override { return true; }

    // The GL start once the new context is current: by default GLEW with its experimental
    // switch, the error its start leaves in a core context drained. Returns the previous one;
    // null restores the default.
    using GlInit = bool (*)();
    static GlInit SetGlInit(GlInit init);

    // The title GLFW is given for UTF-8 text: each code point above 127 and each malformed byte
    // becomes one "?", at most kMaxTitle characters; null gives "".
    static void ShownTitle(const char* text, DynamicString<char>& out);

    GLFWwindow* GlfwWindow() const { return m_window; }
    // Windows in the process-wide list.
    static int ListedCount();

private:
    friend class GlWndGxProbe;  // the tests' way into the callback bodies

    // A message for another own window, sent once the list lock is released.
    struct Handover {
        void* window = nullptr;
        unsigned message = 0;
        std::uintptr_t wParam = 0;
        std::intptr_t lParam = 0;
        void Send() const;
    };

    static void OnSize(GLFWwindow* window, int w, int h);
    static void OnButton(GLFWwindow* window, int button, int action, int mods);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnEnter(GLFWwindow* window, int entered);
    static void OnScroll(GLFWwindow* window, double dx, double dy);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnChar(GLFWwindow* window, unsigned codePoint);
    // The button and wheel callbacks at a cursor position (GLFW gives them none).
    static void ButtonAt(GLFWwindow* window, int button, int action, int mods, double x, double y);
    static void ScrollAt(GLFWwindow* window, double dx, double dy, double x, double y);
    static void InstallCallbacks(GLFWwindow* window, bool on);

    // The bodies; the list lock is held.
    void Button(int button, int action, int mods, double x, double y, Handover& out);
    void CursorMoved(double x, double y, Handover& out);
    void Queue(const WndEvent& e);
    // Fills out for a message to the own window under the system cursor (not this one); false
    // when there is none.
    bool FindHandover(unsigned message, Handover& out) const;
    void ClientSize(int& w, int& h) const;
    void LoadIcons();
    // The text cursor's image: RGBA bytes, the text's top row first; null when the text
    // measures nothing or memory runs out.
    static std::unique_ptr<unsigned char[]> TextCursorImage(const DynamicString<char>& text, const FontGx& font, int& w,
                                                            int& h);
    void UseCursor(GLFWcursor*& cursor, int shape);

    GLFWwindow* m_window = nullptr;
    DynamicString<char> m_title;
    WndEventSynth m_synth;
    GLFWcursor* m_cursor_arrow = nullptr;
    GLFWcursor* m_cursor_sizing_h = nullptr;
    GLFWcursor* m_cursor_sizing_v = nullptr;
    GLFWcursor* m_cursor_text = nullptr;
    bool m_visible = true;  // the tests' windows are hidden
};

// The OpenGL backend table (GlGxBackend) with the window slot making GlWndGx, for SetGxBackend.
const s_GxBackend& GlWndGxBackend();
