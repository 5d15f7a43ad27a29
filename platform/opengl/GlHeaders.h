// GLEW before GLFW (GLFW must not pull in its own GL header), both as system headers so the
// build's warning flags do not apply to them.
#pragma once
#pragma GCC system_header

#include <GL/glew.h>
// GLEW first, then GLFW.
#include <GLFW/glfw3.h>
