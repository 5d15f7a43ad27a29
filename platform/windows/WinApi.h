// The Windows calls of the Windows bodies and of the OpenGL window: the real headers on Windows,
// the stand-in elsewhere (standins/win32), so the same code compiles against both.
#pragma once

struct GLFWwindow;

#if defined(_WIN32)
#include <windows.h>

#include <commdlg.h>
#include <direct.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <wchar.h>

// A GLFW window's HWND dies with it on Windows: nothing to retire.
inline void RetireGlfwWindow(GLFWwindow*) {}
#else
#include "standins/win32/Win32.h"
#include "standins/win32/Win32Pipes.h"
#include "standins/win32/Win32Registry.h"
#include "standins/win32/Win32StandIn.h"

// Ends the stand-in's record of a GLFW window that is being destroyed.
inline void RetireGlfwWindow(GLFWwindow* window) { win32_standin::RetireGlfwWindow(window); }
#endif
