// InstallerApp: the installer's start-up, frame loop and shut-down.
#include "installer/InstallerApp.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <thread>

#include "core/cell/gates/ClipboardGate.h"
#include "core/cell/gates/DragDropGate.h"
#include "core/foundation/Language.h"
#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiRoot.h"
#include "core/gx/WndGx.h"
#include "installer/AdminClient.h"
#include "installer/AdminService.h"
#include "installer/InstallerCells.h"
#include "installer/WSysIO.h"

namespace {

constexpr double kFrameBudgetMs = 16.666666666666668;

long long SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepFor(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

App::ClockMs s_clock = &SteadyMs;
App::SleepMs s_sleep = &SleepFor;

// Opens the log for writing and closes it at once (four attempts 50 ms apart).
void EmptyLogFile(const char* path)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (std::FILE* f = SysIO::OpenFile(path, "w")) {
            std::fclose(f);
            return;
        }
        if (attempt < 3) SleepFor(50);
    }
}

}  // namespace

WndGx* WndGx::CreateEmptyWindow(const char* title, const Vec2<int>& pos, const Vec2<int>& size)
{
    WndGx* window = MakeNew(HddGateKey(kMainWindowPath));
    if (!window || !window->IsRegistered()) {
        delete window;
        return nullptr;
    }
    // A window that could not be made stays in the table, inert; the caller gets none.
    if (!window->Create(pos, size, true, title)) return nullptr;
    window->ConnectAdd(new (std::nothrow) UiRoot());
    window->ProcessIni();
    return window->UiRootM() ? window : nullptr;
}

App::App(Arguments* args) : m_args(args)
{
    InstallWSysIOServices();
    Cell::StartCellTable();
    if (GCell::s_gcelltable.Size() == 0) GCell::s_gcelltable.Start(64);
    RegisterAllCells();
}

App::~App() = default;

int App::FrameSleepMs(long long elapsedMs)
{
    const double rest = kFrameBudgetMs - double(elapsedMs * 1000) * 0.001;
    if (rest > 1000) return 1000;
    if (rest > 0) return int(rest);
    return 0;
}

void App::SetFrameTiming(ClockMs clock, SleepMs sleep)
{
    s_clock = clock ? clock : &SteadyMs;
    s_sleep = sleep ? sleep : &SleepFor;
}

void App::MainLoop(WndGx& window)
{
    if (window.GetNeedClose()) return;
    for (;;) {
        const long long t0 = s_clock();
        // Cells registered during the walk in later buckets are framed too: the walk reads the
        // table's size after every call.
        GCell::s_gcelltable.FrameAll();
        const int sleep = FrameSleepMs(s_clock() - t0);
        if (sleep > 0) s_sleep(sleep);
        if (window.GetNeedClose()) return;
    }
}

void BeginInstallerLog()
{
    if (!SysIO::PathToUsersOstrafenLogFile(g_log_path, true)) return;
    EmptyLogFile(g_log_path.Text());
    SysIO* io = sys.ObjDefer();
    LogTimePrintf(g_log_path.Text(), "KALDO version: %s (%s)", "5.51", io ? io->PlatfFullName() : "");
}

SSlave<GCell> InstallerApp::Run()
{
    SSlave<GCell> handle;
    // The helper keeps no log: it starts mid-run and would empty the installer's.
    if (SetupEntry(Args()) == AdminEntry_HelperDone) return handle;
    SetRefusalHandler(&AdminRefusal);
    BeginInstallerLog();
    GxInit();
    g_ui_options.ObjDefer();
    WndGx* window =
        WndGx::CreateEmptyWindow(WindowTitle(), Vec2<int>(kWindowX, kWindowY), Vec2<int>(kClientW, kClientH));
    if (!window) return handle;
    // The toolkit finds these by key whenever it copies, pastes or drags; the table owns them.
    for (GCell* cell : {new GCell(ClipboardGateKey()), new GCell(DragDropGateKey()),
                        static_cast<GCell*>(new Installer(HddGateKey()))})
        if (!cell->IsRegistered()) delete cell;
    handle = window;
    return handle;
}

void InstallerApp::ShutDown(SSlave<GCell> window)
{
    if (WndGx* wnd = dynamic_cast<WndGx*>(window.Obj())) {
        wnd->Destroy();
        GxDone();
    }
}

const char* InstallerApp::WindowTitle() const { return LWMakeString("KALDO installation"); }

int RunInstaller(Arguments* args)
{
    {
        InstallerApp app(args);
        SSlave<GCell> window = app.Run();
        if (WndGx* wnd = dynamic_cast<WndGx*>(window.Obj())) {
            App::MainLoop(*wnd);
            app.ShutDown(window);
        }
    }
    // The gate-cell table (with the Installer, which joins its threads) goes before the log path
    // and the class table its threads and cells use.
    GCell::s_gcelltable.Empty();
    g_log_path.SetString("");
    Cell::EmptyCellTable();
    return 0;
}
