// The window tests' ways in: GlWndGxProbe, the friend that reaches the callback bodies with a
// window's GLFWwindow* and makes hidden windows; GlWndTest, the fixture (the OpenGL tests'
// display and GLFW, the recording backend for the widgets' drawing, a clean gate table, an
// injected clock, the stand-in's state and the message record cleared).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/foundation/SysIO.h"
#include "core/gx/UiRoot.h"
#include "platform/opengl/window/GlNative.h"
#include "platform/opengl/window/GlWndGx.h"
#include "testing/cells/CellTableEnvironment.h"
#include "testing/gx/RecGx.h"
#include "testing/host/TestSysIO.h"
#include "testing/opengl/GlTest.h"

class GlWndGxProbe {
public:
    static bool CreateHidden(GlWndGx& w, Vec2<int> pos, Vec2<int> size, const char* title = "test")
    {
        w.m_visible = false;
        return w.Create(pos, size, true, title);
    }
    static void Button(GlWndGx& w, int button, int action, int mods, double x, double y)
    {
        GlWndGx::ButtonAt(w.m_window, button, action, mods, x, y);
    }
    static void Cursor(GlWndGx& w, double x, double y) { GlWndGx::OnCursor(w.m_window, x, y); }
    static void CursorOf(GLFWwindow* window, double x, double y) { GlWndGx::OnCursor(window, x, y); }
    static void Enter(GlWndGx& w, bool entered) { GlWndGx::OnEnter(w.m_window, entered ? GLFW_TRUE : GLFW_FALSE); }
    static void Scroll(GlWndGx& w, double dx, double dy, double x, double y)
    {
        GlWndGx::ScrollAt(w.m_window, dx, dy, x, y);
    }
    static void Key(GlWndGx& w, int key, int scancode, int action, int mods)
    {
        GlWndGx::OnKey(w.m_window, key, scancode, action, mods);
    }
    static void Char(GlWndGx& w, unsigned codePoint) { GlWndGx::OnChar(w.m_window, codePoint); }
    static int32_t MouseState(const GlWndGx& w) { return w.m_synth.LastKind(); }
    static GLFWcursor* TextCursor(const GlWndGx& w) { return w.m_cursor_text; }
    static std::unique_ptr<unsigned char[]> TextCursorImage(const char* text, const FontGx& font, int& width,
                                                            int& height)
    {
        return GlWndGx::TextCursorImage(DynamicString<char>(text), font, width, height);
    }
};

class GlWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (GlTestsSkipped()) GTEST_SKIP() << "KALDO_GL_TESTS=skip";
        std::string error;
        ASSERT_NE(GlTestContext(error), nullptr) << error;
        s_now = 100.0;
        m_ticks = SysIO::SetTicksSource(&Now);
        win32_standin::Reset();
        TheTestSysIO().Reset();
        m_ready = true;
    }
    void TearDown() override
    {
        if (!m_ready) return;
        m_windows.clear();
        // Registered windows belong to the gate table.
        m_guard.reset();
        SysIO::SetTicksSource(m_ticks);
        win32_standin::Reset();
    }

    // A hidden window at screen (x, y) with client size w x h; registered as the main window
    // when main (the clipboard gate reaches it then), with a root widget when root.
    GlWndGx* Make(int x, int y, int w, int h, bool main = false, bool root = false)
    {
        GlWndGx* window = main ? new GlWndGx(HddGateKey(MainWindowCell::kMainWindowPath)) : new GlWndGx();
        if (!main) m_windows.emplace_back(window);
        EXPECT_TRUE(GlWndGxProbe::CreateHidden(*window, Vec2<int>(x, y), Vec2<int>(w, h)));
        if (root) {
            window->ConnectAdd(new UiRoot());
            window->ProcessIni();
        }
        return window;
    }

    static std::vector<int> Queued(GlWndGx& w)
    {
        std::vector<int> kinds;
        for (int i = 0; i < w.EventsCount(); ++i) kinds.push_back(w.EventM(i)->m_kind);
        return kinds;
    }
    static const WndEvent& Last(GlWndGx& w) { return *w.EventM(w.EventsCount() - 1); }
    static HWND Hwnd(const GlWndGx& w) { return glfwGetWin32Window(w.GlfwWindow()); }
    static std::vector<win32_standin::SentMessage> Sent()
    {
        int n = 0;
        const win32_standin::SentMessage* m = win32_standin::SentMessages(n);
        return std::vector<win32_standin::SentMessage>(m, m + n);
    }

    static double Now() { return s_now; }
    static inline double s_now = 100.0;

    RecGxBackend m_backend;
    std::unique_ptr<ClassTableGuard> m_guard = std::make_unique<ClassTableGuard>(false);
    std::vector<std::unique_ptr<GlWndGx>> m_windows;

private:
    SysIO::TicksSource m_ticks = nullptr;
    bool m_ready = false;
};
