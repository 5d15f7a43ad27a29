// The OpenGL backend table for SetGxBackend: every Gx factory makes the OpenGL class (with the
// context current), the start-up initialises GLFW with GlfwErrorHandler and the shut-down ends
// it. The window slot is empty: windows come from the window layer.
#pragma once

#include "core/gx/GxBackend.h"

const s_GxBackend& GlGxBackend();
