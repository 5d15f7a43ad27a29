// What the X server holds of a GLFW window: its icon property and title (kept apart from the
// tests, whose GoogleTest headers do not survive Xlib's macros).
#pragma once

#include <string>
#include <vector>

struct GLFWwindow;

// One image of _NET_WM_ICON: its size and first pixel (ARGB).
struct Icon {
    unsigned long w, h, first;
    bool operator==(const Icon& o) const { return w == o.w && h == o.h && first == o.first; }
};
std::vector<Icon> IconsOf(GLFWwindow* window);
// WM_NAME.
std::string XTitle(GLFWwindow* window);
// Whether the window is mapped and viewable.
bool XViewable(GLFWwindow* window);
// The X window id.
unsigned long XWindowId(GLFWwindow* window);
