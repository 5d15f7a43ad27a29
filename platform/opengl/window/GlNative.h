// GLEW and GLFW with the window's native side: the Win32 calls (WinApi.h: the real ones on
// Windows with GLFW's glfwGetWin32Window, the stand-in's elsewhere).
#pragma once

#include "platform/opengl/GlHeaders.h"
#include "platform/windows/WinApi.h"

#if defined(_WIN32)
#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3native.h>
#endif
