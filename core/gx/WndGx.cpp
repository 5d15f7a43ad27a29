// WndGx: the window record, the event queue, the frame, the relaunch on drops; GxInit and GxDone.
#include "core/gx/WndGx.h"

#include "core/cell/gates/DragDropGate.h"
#include "core/cell/requests/ActionCell.h"
#include "core/cell/requests/MessageCell.h"
#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "core/gx/GxBackend.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiRoot.h"

#include <climits>

namespace {
constinit WndGx::ExePathSource g_exe_path = &SysIO::PathToCurrentExe;
}

WndGx::ExePathSource WndGx::SetExePathSource(ExePathSource source)
{
    ExePathSource old = g_exe_path;
    g_exe_path = source ? source : &SysIO::PathToCurrentExe;
    return old;
}

WndGx::~WndGx()
{
    Lock lock(m_event_lock);
    m_events.ResetMem();
}

WndGx* WndGx::MakeNew(const GateKey& key)
{
    const s_GxBackend* backend = GxBackend();
    return backend && backend->window ? backend->window(&key) : nullptr;
}

HCell* WndGx::Create()
{
    const s_GxBackend* backend = GxBackend();
    return backend && backend->window ? backend->window(nullptr) : nullptr;
}

bool WndGx::Create(const Vec2<int>&, const Vec2<int>&, bool, const char*) { return true; }

void WndGx::Destroy() {}

bool WndGx::IsConnectable(unsigned long long childKey) const { return childKey == UiRoot::kShortKey; }

// The record: position, size, then the title as a count and 16-bit units (each char
// sign-extended).
bool WndGx::Export(MemBlockWriter& writer, bool) const
{
    int x = 0, y = 0, w = 0, h = 0;
    GetPos(x, y);
    GetSize(w, h);
    const DynamicString<char> title = GetTitle();
    const int32_t n = title.Length();
    bool ok = writer.Add(int32_t(x)) && writer.Add(int32_t(y)) && writer.Add(int32_t(w)) && writer.Add(int32_t(h)) &&
              writer.Add(n);
    for (int32_t i = 0; ok && i < n; ++i) ok = writer.Add(int16_t(static_cast<signed char>(title.Text()[i])));
    return ok;
}

bool WndGx::Import(MemBlockReader& reader, double, CellLinkList*)
{
    int32_t x = 0, y = 0, w = 0, h = 0, n = 0;
    if (!reader.ReadNext(x) || !reader.ReadNext(y) || !reader.ReadNext(w) || !reader.ReadNext(h) || !reader.ReadNext(n))
        return false;
    // A minimised window reports a client size of 0; more than the limit no screen shows, and a
    // widget tree sized to it would take gigabytes.
    if (x < -kMaxWindowPixels || x > kMaxWindowPixels || y < -kMaxWindowPixels || y > kMaxWindowPixels || w < 0 ||
        w > kMaxWindowPixels || h < 0 || h > kMaxWindowPixels)
        return false;
    if (n < 0 || (unsigned long long)n * 2 > reader.RemainingBytes()) return false;
    DynamicString<char> title;
    for (int32_t i = 0; i < n; ++i) {
        int16_t unit = 0;
        if (!reader.ReadNext(unit)) return false;
        title.Add(char(unit & 0xFF), n - i);
    }
    return Create(Vec2<int>(x, y), Vec2<int>(w, h), true, title.Text());
}

void WndGx::MoveEvent(WndEvent* e, int step)
{
    if (!e) return;
    Lock lock(m_event_lock);
    const int n = m_events.Count();
    if (e->IsMove() && n > 0 && m_events[n - 1] && m_events[n - 1]->m_kind == e->m_kind) {
        delete m_events[n - 1];
        m_events.ArrayM()[n - 1] = e;
        return;
    }
    if (n > kMaxQueuedEvents) m_events.Reset();
    // A queue that cannot grow deletes the event itself.
    m_events.Move(e, step < 8 ? 8 : step);
}

void WndGx::ResetEvents()
{
    Lock lock(m_event_lock);
    m_events.Reset();
}

UiRoot* WndGx::UiRootM() const
{
    if (ChildCount() != 1) return nullptr;
    HCell* child = ChildAt(0);
    return child && child->ShortKey() == UiRoot::kShortKey ? static_cast<UiRoot*>(child) : nullptr;
}

WndGx* WndGx::WndM() { return dynamic_cast<WndGx*>(MainWindowCell::WndM()); }

SSlave<GCell> WndGx::CreateWindowFromFile(const DynamicString<char>& path)
{
    SSlave<GCell> handle;
    handle = GCell::OpenByKey(HddGateKey(path));
    return handle;
}

void WndGx::ProcessIni()
{
    UiRoot* root = UiRootM();
    if (!root) return;
    int w = 0, h = 0;
    GetSize(w, h);
    FltBox2 box;
    box.min = Vec2<float>(0, 0);
    box.max = Vec2<float>(float(w), float(h));
    box.set = true;
    root->SetBox(box);
}

void WndGx::SizeChanged()
{
    if (ChildCount() == 0) return;
    ProcessIni();
}

void WndGx::Draw()
{
    MakeCurrent();
    if (UiRoot* root = UiRootM()) root->Draw();
    SwapBuffers();
}

void WndGx::Frame()
{
    MakeCurrent();
    ProcessSystemEvents();
    {
        Lock lock(m_event_lock);
        for (int i = 0; i < m_events.Count(); ++i)
            if (WndEvent* e = m_events[i]) ProcessWndEvent(*e);
        m_events.Reset();
    }

    UiRoot* root = UiRootM();
    if (root) {
        UiBox_Process_TimeDelta_Act step(root->m_timer.Advance(SysIO::Ticks()));
        root->m_timer.ProcessAction(step);
    }
    if (!IsDirty()) return;

    // The minimum comes from layouts that add up widget sizes: the window grows at most to the
    // limit.
    auto bounded = [](float v) {
        const int p = UiUtils::ToPixel(v);
        return p < 0 ? 0 : p > kMaxWindowPixels ? kMaxWindowPixels : p;
    };
    int minW = 0, minH = 0;
    if (root) {
        root->RefreshMinSize();
        minW = bounded(root->m_min_width);
        minH = bounded(root->m_min_height);
    }
    int w = 0, h = 0;
    GetSize(w, h);
    if (w < minW || h < minH) {
        BBox2D<int, false> box;
        GetBox(box);
        if (w < minW) box.max.x = box.min.x + minW + 1;
        if (h < minH) box.max.y = box.min.y + minH + 1;
        SetBox(box);
    }
    if (root && root->BoxTag() && root->BoxTag()->IsDirty()) ProcessIni();
    Refresh();
    MakeCurrent();
    if (root) root->Draw();
    SwapBuffers();
    GetSize(w, h);
    if (w < minW || h < minH) Dirty();
}

void WndGx::ProcessWndEvent(const WndEvent& e)
{
    if (UiRoot* root = UiRootM()) root->ProcessWndEvent(e);
    if (e.m_kind != WndEvent_LeftDrop) return;
    int w = 0, h = 0;
    GetSize(w, h);
    if (!e.m_on_window) {
        DragDropGate gate;
        SMaster<Cell> dropped;
        if (gate.ReadCell(dropped) && dropped.Obj() && dropped->ShortKey() == WndGx_CreateNew_Msg::kShortKey) {
            int x = 0, y = 0;
            GetPos(x, y);
            // Screen y counts downward from the window's top; the drop's y upward from its bottom.
            DynamicString<char> args;
            args.Printf(64, "-drop -window_pos %d %d", x + UiUtils::ToPixel(e.m_x), y + (h - UiUtils::ToPixel(e.m_y)));
            Path<char> exe;
            if (g_exe_path(exe) && SysIO::Execute(exe, args, false)) return;
        }
    }
    const int ix = UiUtils::ToPixel(e.m_x), iy = UiUtils::ToPixel(e.m_y);
    if (ix >= 0 && ix <= w && iy >= 0 && iy <= h) {
        DragDropGate gate;
        if (gate.Open(e_RW_Write)) gate.Close();
    }
}

bool GxInit()
{
    const s_GxBackend* backend = GxBackend();
    return backend && backend->init ? backend->init() : true;
}

void GxDone()
{
    const s_GxBackend* backend = GxBackend();
    if (backend && backend->done) backend->done();
    g_ui_options.ResetObj();
}

void GlfwErrorHandler(int code, const char* text)
{
    if (g_log_path.Length() == 0) return;
    LogPrintf<false>(g_log_path.Text(), "Glfw error (%d) : %s\n", code, text ? text : "");
}
