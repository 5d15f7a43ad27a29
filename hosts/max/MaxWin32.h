// The Windows calls of the toolkit windows in 3ds Max panels: the real headers on Windows (with
// GLEW before them), the stand-in's windows, GDI and WGL elsewhere.
#pragma once

#include "platform/opengl/GlHeaders.h"
#include "platform/windows/WinApi.h"

#if defined(_WIN32)
// The headers' empty far and near would rewrite the core's names of that spelling.
#undef far
#undef near
#else
#include "standins/win32/Win32Gdi.h"
#endif
