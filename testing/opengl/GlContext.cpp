// GlContext: the hidden GLFW window and GL context of the OpenGL tests and the demo, with its own
// Xvfb when there is no display.
#include "testing/opengl/GlContext.h"

#include "platform/opengl/GlHeaders.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

std::string g_glfw_error;

void KeepGlfwError(int code, const char* text)
{
    g_glfw_error = "GLFW error " + std::to_string(code) + ": " + (text ? text : "");
}

// Reads Xvfb's display number from fd (written once the server accepts clients), for at most
// timeoutMs; -1 when none came.
int ReadDisplayNumber(int fd, int timeoutMs)
{
    std::string text;
    for (int waited = 0; waited < timeoutMs;) {
        pollfd p{fd, POLLIN, 0};
        const int r = poll(&p, 1, 100);
        if (r < 0 && errno != EINTR) return -1;
        if (r <= 0) {
            waited += 100;
            continue;
        }
        char c[16];
        const ssize_t n = read(fd, c, sizeof c);
        if (n <= 0) return -1;
        text.append(c, size_t(n));
        const size_t end = text.find('\n');
        if (end != std::string::npos) {
            int number = 0;
            for (size_t i = 0; i < end; ++i) {
                if (text[i] < '0' || text[i] > '9' || number > 100000) return -1;
                number = number * 10 + (text[i] - '0');
            }
            return end > 0 ? number : -1;
        }
    }
    return -1;
}

}  // namespace

bool GlContext::StartXvfb()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_error = "cannot make a pipe for Xvfb";
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // The server dies with the test process, even when that one crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (fds[1] == 3) fcntl(3, F_SETFD, 0);
        else dup2(fds[1], 3);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        if (m_glx)
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
        else
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-extension",
                   "GLX", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        m_error = "cannot start Xvfb";
        return false;
    }
    m_xvfb = pid;
    const int number = ReadDisplayNumber(fds[0], 20000);
    close(fds[0]);
    if (number < 0) {
        m_error = "Xvfb gave no display (is the xvfb package installed?)";
        return false;
    }
    m_display = ":" + std::to_string(number);
    setenv("DISPLAY", m_display.c_str(), 1);
    return true;
}

bool GlContext::StartDisplay()
{
    if (m_glfw) return true;
    m_error.clear();
    const char* display = std::getenv("DISPLAY");
    if (m_glx && display && *display) m_display = display;
    else if (!StartXvfb()) {
        Stop();
        return false;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // llvmpipe draws on this thread and writes no shader cache: no Mesa thread is left running
    // when the leak checker stops the process at exit.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    g_glfw_error.clear();
    glfwSetErrorCallback(&KeepGlfwError);
    m_glfw = glfwInit() == GLFW_TRUE;
    if (!m_glfw) {
        m_error = "glfwInit failed on display " + m_display + ": " + g_glfw_error;
        Stop();
        return false;
    }
    return true;
}

bool GlContext::Start()
{
    if (m_window) return true;
    if (!StartDisplay()) return false;
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    m_window = glfwCreateWindow(64, 64, "kaldo gl", nullptr, nullptr);
    if (!m_window) {
        m_error = "no 3.2 core context on display " + m_display + ": " + g_glfw_error;
        Stop();
        return false;
    }
    glfwMakeContextCurrent(m_window);
    glewExperimental = GL_TRUE;
    const GLenum glew = glewInit();
    if (glew != GLEW_OK) {
        m_error = std::string("glewInit failed: ") + reinterpret_cast<const char*>(glewGetErrorString(glew));
        Stop();
        return false;
    }
    // GLEW's start in a core context leaves an invalid-enum error behind.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {}
    return true;
}

void GlContext::Stop()
{
    // A plug-in loaded in this process may have put its own error handler in (and ended GLFW):
    // what the shut-down reports stays here.
    if (m_glfw) glfwSetErrorCallback(&KeepGlfwError);
    if (m_window) {
        glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_glfw && m_end_glfw) {
        glfwTerminate();
        m_glfw = false;
        glfwSetErrorCallback(nullptr);
    }
    if (m_xvfb > 0) {
        // A terminate that lands just before Xvfb's wait for clients is only seen when that wait
        // times out (minutes later): it is sent again while the server runs, then a kill.
        bool gone = false;
        for (int i = 0; i < 50 && !gone; ++i) {
            if (i % 10 == 0) kill(m_xvfb, SIGTERM);
            gone = waitpid(m_xvfb, nullptr, WNOHANG) == m_xvfb;
            if (!gone) usleep(100 * 1000);
        }
        if (!gone) {
            kill(m_xvfb, SIGKILL);
            waitpid(m_xvfb, nullptr, 0);
        }
        m_xvfb = -1;
        unsetenv("DISPLAY");
    }
}
