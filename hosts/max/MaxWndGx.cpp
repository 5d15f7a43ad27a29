// MaxWndGx: a toolkit window on a control's Win32 window, with its WGL context and the registry.
#include "hosts/max/MaxWndGx.h"

#include "platform/windows/WinWide.h"

namespace {

// Ties a toolkit window to a native window it does not own and serves size, place and title calls
// from that window. The constructor puts the object in a process-wide list; AttachWindow then
// supplies the native window and InitGL builds the context on it. WndProc goes the other way, from
// a native handle through the list to the object, and has it lay itself out. Destroy undoes the
// attachment, and the destructor leaves the list before calling it.
struct Registry {
    Mutex lock;
    DynamicArray<MaxWndGx*> windows;
};

Registry& TheRegistry()
{
    // Built on first use, so a window constructed during static start-up still finds a ready list
    // and mutex.
    static Registry registry;
    return registry;
}

}  // namespace

Mutex& MaxWndGx::RegistryLock() { return TheRegistry().lock; }

int MaxWndGx::RegisteredCount()
{
    Lock lock(RegistryLock());
    return TheRegistry().windows.Count();
}

MaxWndGx::MaxWndGx()
{
    Lock lock(RegistryLock());
    TheRegistry().windows.Add(this, 16);
}

MaxWndGx::~MaxWndGx()
{
    {
        // Leaving the list comes before the teardown, so WndProc cannot find an object that is
        // half destroyed. The last entry fills the gap: removing A from A, B, C leaves C, B.
        Lock lock(RegistryLock());
        DynamicArray<MaxWndGx*>& list = TheRegistry().windows;
        for (int i = 0; i < list.Count(); ++i) {
            if (list[i] != this) continue;
            list[i] = list[list.Count() - 1];
            list.ReAlloc(list.Count() - 1);
            break;
        }
    }
    MaxWndGx::Destroy();
}

MaxWndGx* MaxWndGx::FindByHwnd(HWND w)
{
    const DynamicArray<MaxWndGx*>& list = TheRegistry().windows;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] && list[i]->m_window == w) return list[i];
    return nullptr;
}

LRESULT MaxWndGx::WndProc(HWND w, UINT message, WPARAM, LPARAM)
{
    if (message == WM_MOVE || message == WM_SIZE) {
        // The lock stays held through SizeChanged, so the window found cannot leave the list
        // meanwhile; the mutex is recursive, so the layout may take it again on this thread.
        Lock lock(RegistryLock());
        if (MaxWndGx* window = FindByHwnd(w)) window->SizeChanged();
    }
    return 0;
}

bool MaxWndGx::AttachWindow(HWND window, HDC dc)
{
    m_window = window;
    m_dc = dc;
    return InitGL();
}

bool MaxWndGx::InitGL()
{
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = 40;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cDepthBits = 24;
    if (!m_dc) m_dc = GetDC(m_window);
    if (!m_dc) return false;
    const int chosen = ChoosePixelFormat(m_dc, &format);
    // The pixel format has to be on the device context before wglCreateContext, and glewInit in
    // turn needs the context current.
    if (chosen == 0 || !SetPixelFormat(m_dc, chosen, &format)) return false;
    m_context = wglCreateContext(m_dc);
    if (!m_context) return false;
    if (!wglMakeCurrent(m_dc, m_context)) return false;
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) return false;
    // GLEW's start in a core context leaves an invalid-enum error behind.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {}
    return true;
}

void MaxWndGx::ReleaseGL()
{
    wglMakeCurrent(nullptr, nullptr);
    if (m_window && m_context && m_dc) ReleaseDC(m_window, m_dc);
    if (m_context) wglDeleteContext(m_context);
    m_context = nullptr;
    m_dc = nullptr;
}

void MaxWndGx::Destroy()
{
    // The base's teardown runs while the context still exists. Clearing m_window afterwards makes
    // a second call skip ReleaseGL.
    WndGx::Destroy();
    if (m_window) ReleaseGL();
    m_window = nullptr;
}

void MaxWndGx::SwapBuffers()
{
    if (m_dc) ::SwapBuffers(m_dc);
}

void MaxWndGx::SetSize(int w, int h)
{
    SetWindowPos(m_window, HWND_BOTTOM, 0, 0, w, h, SWP_NOOWNERZORDER | SWP_NOMOVE);
    SizeChanged();
}

void MaxWndGx::SetPosition(int x, int y)
{
    SetWindowPos(m_window, HWND_BOTTOM, x, y, 0, 0, SWP_NOOWNERZORDER | SWP_NOSIZE);
}

void MaxWndGx::SetBox(const BBox2D<int, false>& box)
{
    SetWindowPos(m_window, HWND_BOTTOM, box.min.x, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y,
                 SWP_NOOWNERZORDER);
}

void MaxWndGx::SetTitle(const char* title)
{
    const WinWideText text(title ? title : "");
    if (text.Ok()) SetWindowTextW(m_window, text.Units());
}

void MaxWndGx::MakeCurrent()
{
    if (m_context) wglMakeCurrent(m_dc, m_context);
}

void MaxWndGx::ReleaseCurrent() { wglMakeCurrent(nullptr, nullptr); }

void MaxWndGx::GetSize(int& w, int& h) const
{
    // Zeros beforehand make a failed query answer 0 by 0.
    RECT r = {0, 0, 0, 0};
    GetClientRect(m_window, &r);
    w = r.right - r.left;
    h = r.bottom - r.top;
}

void MaxWndGx::GetPos(int& x, int& y) const
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(m_window, &r);
    x = r.left;
    y = r.top;
}

void MaxWndGx::GetBox(BBox2D<int, false>& box) const
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(m_window, &r);
    box.min = Vec2<int>(r.left, r.top);
    box.max = Vec2<int>(r.right, r.bottom);
    box.set = true;
}

DynamicString<char> MaxWndGx::GetTitle() const
{
    WCHAR units[kTitleUnits];
    units[0] = 0;
    const int n = GetWindowTextW(m_window, units, kTitleUnits);
    // With 1024 units of buffer a full title gives n = 1023; if unit 1022 is a high surrogate, end
    // becomes 1022.
    int end = n >= 0 && n < kTitleUnits ? n : 0;
    // A cut through a surrogate pair drops its first half.
    if (end > 0 && units[end - 1] >= 0xD800 && units[end - 1] <= 0xDBFF) --end;
    units[end] = 0;
    DynamicString<char> out;
    if (!WinUtf8Of(units, out)) out = DynamicString<char>();
    return out;
}
