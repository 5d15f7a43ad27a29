// The X side of a GLFW window for the tests: its icon property, title, map state and id.
#include "XWindowProps.h"

#include "platform/opengl/GlHeaders.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

// The property holds the images one after another, each as width, height and then width * height
// pixels. A window without the property gives an empty list.
std::vector<Icon> IconsOf(GLFWwindow* window)
{
    Display* display = glfwGetX11Display();
    const Atom atom = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Icon> icons;
    // The length counts 32-bit units, so one call returns up to 4 MiB.
    if (XGetWindowProperty(display, glfwGetX11Window(window), atom, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success)
        return icons;
    // Format 32 comes as longs, sign-extended.
    const unsigned long* v = reinterpret_cast<const unsigned long*>(data);
    // The condition makes sure that width, height and first pixel are all there. A 16 x 16 image
    // at i = 0 moves i to 2 + 256 = 258, the next image's width.
    for (unsigned long i = 0; data && i + 2 < count;) {
        const unsigned long w = v[i], h = v[i + 1];
        icons.push_back({w, h, v[i + 2] & 0xFFFFFFFFul});
        i += 2 + w * h;
    }
    if (data) XFree(data);
    return icons;
}

// The text is copied before Xlib's buffer is freed; a window without a name gives an empty string.
std::string XTitle(GLFWwindow* window)
{
    char* name = nullptr;
    std::string out;
    if (XFetchName(glfwGetX11Display(), glfwGetX11Window(window), &name) && name) out = name;
    if (name) XFree(name);
    return out;
}

bool XViewable(GLFWwindow* window)
{
    XWindowAttributes a{};
    return XGetWindowAttributes(glfwGetX11Display(), glfwGetX11Window(window), &a) && a.map_state == IsViewable;
}

unsigned long XWindowId(GLFWwindow* window) { return glfwGetX11Window(window); }
