// Win32Windows: the stand-in's window records (one per GLFW window), cursor, messages and resources.
#include "standins/win32/Win32Windows.h"
#include "standins/win32/Win32GdiStandIn.h"
#include "standins/win32/Win32GdiplusStandIn.h"

#include <GLFW/glfw3.h>

#include <cmath>
#include <cstring>

#include "core/foundation/DynamicArray.h"
#include "standins/win32/Win32StandIn.h"

namespace {

struct WindowRecord {
    std::uintptr_t serial;
    GLFWwindow* glfw;
    LONG_PTR userData;
};

struct Resource {
    int id;
    char type[16];
    const void* data;
    DWORD size;
};

DynamicArray<WindowRecord> g_windows;  // oldest first
constinit std::uintptr_t g_next_serial = 1;
constinit bool g_cursor_set = false;
constinit POINT g_cursor = {0, 0};
DynamicArray<win32_standin::SentMessage> g_sent;
DynamicArray<Resource> g_resources;

// A handle is the record's serial, so a retired window's handle finds nothing.
HWND HandleOf(const WindowRecord& r) { return reinterpret_cast<HWND>(r.serial << 4); }

WindowRecord* Find(HWND window)
{
    const std::uintptr_t serial = reinterpret_cast<std::uintptr_t>(window) >> 4;
    for (int i = 0; i < g_windows.Count(); ++i)
        if (g_windows[i].serial == serial && window) return &g_windows[i];
    return nullptr;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool SameType(const WCHAR* type, const char* ascii)
{
    int i = 0;
    for (; type[i] && ascii[i]; ++i)
        if (type[i] > 127 || Upper(char(type[i])) != Upper(ascii[i])) return false;
    return type[i] == 0 && ascii[i] == 0;
}

bool SameTypeAscii(const char* a, const char* b)
{
    int i = 0;
    for (; a[i] && b[i]; ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return a[i] == 0 && b[i] == 0;
}

// Resource handles are the table index plus one.
int ResourceIndex(const void* handle)
{
    const std::uintptr_t v = reinterpret_cast<std::uintptr_t>(handle);
    return v >= 1 && v <= std::uintptr_t(g_resources.Count()) ? int(v - 1) : -1;
}

bool ButtonDown(int button)
{
    for (int i = 0; i < g_windows.Count(); ++i)
        if (glfwGetMouseButton(g_windows[i].glfw, button) == GLFW_PRESS) return true;
    return false;
}

bool GlfwKeyDown(int key)
{
    for (int i = 0; i < g_windows.Count(); ++i)
        if (glfwGetKey(g_windows[i].glfw, key) == GLFW_PRESS) return true;
    return false;
}

}  // namespace

HWND glfwGetWin32Window(GLFWwindow* window)
{
    if (!window) return nullptr;
    for (int i = 0; i < g_windows.Count(); ++i)
        if (g_windows[i].glfw == window) return HandleOf(g_windows[i]);
    const int before = g_windows.Count();
    g_windows.Add(WindowRecord{g_next_serial, window, 0}, 16);
    if (g_windows.Count() == before) return nullptr;
    ++g_next_serial;
    return HandleOf(g_windows[before]);
}

BOOL GetClientRect(HWND window, LPRECT rect)
{
    const WindowRecord* r = Find(window);
    if (!r && rect && win32_standin::PaintWindowRect(window, *rect)) return TRUE;
    if (!r && rect && win32_standin::NativeClientRect(window, *rect)) return TRUE;
    if (!r || !rect) return FALSE;
    int w = 0, h = 0;
    glfwGetWindowSize(r->glfw, &w, &h);
    *rect = RECT{0, 0, w, h};
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point)
{
    const WindowRecord* r = Find(window);
    POINT origin{0, 0};
    if (!r && point && win32_standin::NativeClientOrigin(window, origin)) {
        point->x += origin.x;
        point->y += origin.y;
        return TRUE;
    }
    if (!r || !point) return FALSE;
    int x = 0, y = 0;
    glfwGetWindowPos(r->glfw, &x, &y);
    point->x += x;
    point->y += y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point)
{
    const WindowRecord* r = Find(window);
    POINT origin{0, 0};
    if (!r && point && win32_standin::NativeClientOrigin(window, origin)) {
        point->x -= origin.x;
        point->y -= origin.y;
        return TRUE;
    }
    if (!r || !point) return FALSE;
    int x = 0, y = 0;
    glfwGetWindowPos(r->glfw, &x, &y);
    point->x -= x;
    point->y -= y;
    return TRUE;
}

HWND WindowFromPoint(POINT point)
{
    for (int i = g_windows.Count() - 1; i >= 0; --i) {
        int x = 0, y = 0, w = 0, h = 0;
        glfwGetWindowPos(g_windows[i].glfw, &x, &y);
        glfwGetWindowSize(g_windows[i].glfw, &w, &h);
        if (point.x >= x && point.x < x + w && point.y >= y && point.y < y + h) return HandleOf(g_windows[i]);
    }
    return nullptr;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point) return FALSE;
    if (g_cursor_set) {
        *point = g_cursor;
        return TRUE;
    }
    if (g_windows.Count() == 0) return FALSE;
    GLFWwindow* newest = g_windows[g_windows.Count() - 1].glfw;
    int x = 0, y = 0;
    double cx = 0, cy = 0;
    glfwGetWindowPos(newest, &x, &y);
    glfwGetCursorPos(newest, &cx, &cy);
    *point = POINT{x + LONG(std::floor(cx)), y + LONG(std::floor(cy))};
    return TRUE;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    WindowRecord* r = Find(window);
    LONG_PTR native = 0;
    if (!r && win32_standin::NativeLongPtr(window, index, &value, native)) return native;
    if (!r || index != GWLP_USERDATA) return 0;
    const LONG_PTR old = r->userData;
    r->userData = value;
    return old;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index)
{
    const WindowRecord* r = Find(window);
    LONG_PTR native = 0;
    if (!r && win32_standin::NativeLongPtr(window, index, nullptr, native)) return native;
    return r && index == GWLP_USERDATA ? r->userData : 0;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_sent.Add(win32_standin::SentMessage{window, message, wParam, lParam}, 16);
    LRESULT result = 0;
    win32_standin::NativeSend(window, message, wParam, lParam, result);
    return result;
}

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type)
{
    const std::uintptr_t id = reinterpret_cast<std::uintptr_t>(name);
    if (id > 0xFFFF || !type) return nullptr;
    for (int i = 0; i < g_resources.Count(); ++i)
        if (std::uintptr_t(g_resources[i].id) == id && SameType(type, g_resources[i].type))
            return reinterpret_cast<HRSRC>(std::uintptr_t(i) + 1);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) { return ResourceIndex(resource) >= 0 ? resource : nullptr; }

LPVOID LockResource(HGLOBAL loaded)
{
    const int i = ResourceIndex(loaded);
    return i >= 0 ? const_cast<void*>(g_resources[i].data) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    const int i = ResourceIndex(resource);
    return i >= 0 ? g_resources[i].size : 0;
}

namespace win32_standin {

bool WindowsKeyDown(int key)
{
    switch (key) {
        case VK_LBUTTON:
            return ButtonDown(GLFW_MOUSE_BUTTON_LEFT);
        case VK_RBUTTON:
            return ButtonDown(GLFW_MOUSE_BUTTON_RIGHT);
        case VK_MBUTTON:
            return ButtonDown(GLFW_MOUSE_BUTTON_MIDDLE);
        case VK_SHIFT:
            return GlfwKeyDown(GLFW_KEY_LEFT_SHIFT) || GlfwKeyDown(GLFW_KEY_RIGHT_SHIFT);
        case VK_LSHIFT:
            return GlfwKeyDown(GLFW_KEY_LEFT_SHIFT);
        case VK_RSHIFT:
            return GlfwKeyDown(GLFW_KEY_RIGHT_SHIFT);
        case VK_CONTROL:
            return GlfwKeyDown(GLFW_KEY_LEFT_CONTROL) || GlfwKeyDown(GLFW_KEY_RIGHT_CONTROL);
        case VK_LCONTROL:
            return GlfwKeyDown(GLFW_KEY_LEFT_CONTROL);
        case VK_RCONTROL:
            return GlfwKeyDown(GLFW_KEY_RIGHT_CONTROL);
        case VK_MENU:
            return GlfwKeyDown(GLFW_KEY_LEFT_ALT) || GlfwKeyDown(GLFW_KEY_RIGHT_ALT);
        default:
            return false;
    }
}

void ResetWindowState()
{
    g_cursor_set = false;
    g_sent.ReAlloc(0);
    g_resources.ReAlloc(0);
}

void SetCursor(int x, int y)
{
    g_cursor_set = true;
    g_cursor = POINT{x, y};
}

const SentMessage* SentMessages(int& count)
{
    count = g_sent.Count();
    return g_sent.ArrayC();
}

void ClearSentMessages() { g_sent.ReAlloc(0); }

void RegisterResource(int id, const char* type, const void* data, DWORD size)
{
    if (!type || std::strlen(type) >= sizeof(Resource::type)) return;
    Resource r{id, {}, data, size};
    for (int k = 0; type[k]; ++k) r.type[k] = type[k];
    for (int i = 0; i < g_resources.Count(); ++i) {
        if (g_resources[i].id == id && SameTypeAscii(g_resources[i].type, type)) {
            g_resources[i] = r;
            return;
        }
    }
    g_resources.Add(r, 4);
}

void RetireGlfwWindow(GLFWwindow* window)
{
    for (int i = 0; i < g_windows.Count(); ++i) {
        if (g_windows[i].glfw != window) continue;
        for (int k = i + 1; k < g_windows.Count(); ++k) g_windows[k - 1] = g_windows[k];
        g_windows.ReAlloc(g_windows.Count() - 1);
        return;
    }
}

int WindowCount() { return g_windows.Count(); }

}  // namespace win32_standin
