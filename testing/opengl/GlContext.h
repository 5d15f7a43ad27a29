// A hidden OpenGL context for tests and the demo: a GLFW window that is never shown, with a 3.2
// forward-compatible core context, GLEW started with its experimental switch and the error it
// leaves behind drained. Without DISPLAY its own Xvfb is started (-displayfd picks a free
// display) and ended with the context; LIBGL_ALWAYS_SOFTWARE=1 keeps Mesa on the CPU.
#pragma once

#include <sys/types.h>
#include <string>

struct GLFWwindow;

class GlContext {
public:
    // endGlfw false keeps GLFW (and with it the GL driver libraries) up after Stop until the
    // process ends, so a leak check at exit still knows the drivers' frames.
    // glx false starts an Xvfb without the GLX extension whatever DISPLAY says, so no window of
    // GLFW gets an OpenGL context there.
    explicit GlContext(bool endGlfw = true, bool glx = true) : m_end_glfw(endGlfw), m_glx(glx) {}
    ~GlContext() { Stop(); }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes the context current; false with Error() saying why.
    bool Start();
    // Only the display (its own Xvfb when needed) and GLFW initialised on it; no window.
    bool StartDisplay();
    // Ends the window, GLFW (see the constructor) and the Xvfb started here; DISPLAY is unset
    // again if it was set here.
    void Stop();
    bool Started() const { return m_window != nullptr; }
    const std::string& Error() const { return m_error; }
    // The display in use (":N").
    const std::string& Display() const { return m_display; }

private:
    bool StartXvfb();

    GLFWwindow* m_window = nullptr;
    bool m_end_glfw = true;
    bool m_glx = true;
    bool m_glfw = false;
    pid_t m_xvfb = -1;
    std::string m_display;
    std::string m_error;
};
