// The installer program's start-up, frame loop and shut-down: App (the argument set and the
// shared start-up) and InstallerApp (the helper branch or the window with its gate cells and the
// Installer). The frame clock and sleep are hooks so the pacing can be driven by a test.
#pragma once

#include "core/cell/args/Arguments.h"
#include "core/cell/gates/GCell.h"
#include "core/foundation/SObject.h"

class WndGx;

class App {
public:
    // Takes the argument set; makes the system services and the class and gate-cell tables
    // (64 buckets each) and registers the installer's classes.
    explicit App(Arguments* args);
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The main window, or an empty handle when there is none to run.
    virtual SSlave<GCell> Run() = 0;
    // Destroys the system window (when the handle still holds it) and ends the window library.
    virtual void ShutDown(SSlave<GCell> window) = 0;
    virtual const char* WindowTitle() const = 0;

    // Frames every gate cell about 60 times a second until the window's close flag is set; a
    // flag already set runs no frame.
    static void MainLoop(WndGx& window);

    // The sleep after a frame that took elapsedMs: the rest of 16.666666666666668 ms cut to whole
    // milliseconds, at most 1000, none when the frame used its budget.
    static int FrameSleepMs(long long elapsedMs);

    // The loop's millisecond clock (default: steady_clock) and sleep; null restores a default.
    using ClockMs = long long (*)();
    using SleepMs = void (*)(int ms);
    static void SetFrameTiming(ClockMs clock, SleepMs sleep);

    const Arguments& Args() const { return *m_args.Obj(); }

private:
    SObject<Arguments> m_args;
};

class InstallerApp : public App {
public:
    using App::App;
    // The helper for "-admin_service <name> <pid>" (empty handle after it); otherwise the log is
    // begun, GLFW started and the window made with its clipboard and drag-and-drop gate cells and
    // the Installer.
    SSlave<GCell> Run() override;
    void ShutDown(SSlave<GCell> window) override;
    // "KALDO installation" through the language table.
    const char* WindowTitle() const override;

    static constexpr int kWindowX = 100, kWindowY = 100, kClientW = 800, kClientH = 600;
};

// Empties the log file g_log_path and writes its first line, "KALDO version: 5.51 (KALDO)";
// nothing when the per-user folder cannot be had.
void BeginInstallerLog();

// The entry's whole run over the command line's argument set: start-up, the loop, the shut-down
// and the explicit teardown (the gate-cell table before the log path and the class table).
// Always 0.
int RunInstaller(Arguments* args);
