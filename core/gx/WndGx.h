// The toolkit window: a gate cell whose only child is the root widget. The backend subclass makes
// the platform window and turns its input into WndEvents (through WndEventSynth) that it appends
// with MoveEvent; once per frame Frame drains the queue into the widget tree, advances the
// widgets' timers, lays out, draws and presents.
//
// The queue: consecutive moves of one kind (7, 10, 11) merge into the last, and a queue that
// really stalls (above kMaxQueuedEvents) is dropped as a block; clicks and keys between moves
// survive.
//
// The window record is outside data: a position beyond kMaxWindowPixels either way, or a client
// size below 0 or above it, refuses the record, and no window is created. The same limit bounds
// how far a frame grows the window for its root's minimum size.
#pragma once

#include "core/cell/gates/HddGate.h"
#include "core/cell/gates/MainWindowCell.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/Container.h"
#include "core/foundation/Mutex.h"
#include "core/foundation/Path.h"
#include "core/gx/WndEvent.h"

class FontGx;
class UiRoot;

class WndGx : public MainWindowCell {
    KALDO_CELL_KEYS(WndGx, GCell)
public:
    static constexpr int kMaxQueuedEvents = 256;
    static constexpr int kMaxWindowPixels = 65536;

    ~WndGx() override;

    // The window record: x, y, width, height and the title's count (int32 each), then one 16-bit
    // unit per char, sign-extended. Import checks the count against the bytes left, then calls Create.
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    // Only a root widget becomes the window's child.
    bool IsConnectable(unsigned long long childKey) const override;
    void Frame() override;

    // Creates the platform window at screen position pos (top left) with client size size.
    // The base creates nothing and answers true.
    virtual bool Create(const Vec2<int>& pos, const Vec2<int>& size, bool resizable, const char* title);
    virtual void Destroy();
    virtual void SwapBuffers() = 0;
    virtual void SetSize(int w, int h) = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual void SetBox(const BBox2D<int, false>& box) = 0;
    virtual void MoveToSafePosition() = 0;
    virtual void SetTitle(const char* title) = 0;
    virtual void SetCursorArrow() = 0;
    virtual void SetCursorSizingHorizontal() = 0;
    virtual void SetCursorSizingVertical() = 0;
    virtual void SetCursorText(const DynamicString<char>& text, const FontGx& font) = 0;
    virtual void MakeCurrent() = 0;
    virtual void ReleaseCurrent() = 0;
    virtual void ProcessSystemEvents() = 0;
    virtual bool GetNeedClose() const = 0;
    virtual void SetNeedClose(bool close) = 0;
    virtual void GetSize(int& w, int& h) const = 0;
    virtual void GetPos(int& x, int& y) const = 0;
    virtual void GetBox(BBox2D<int, false>& box) const = 0;
    virtual DynamicString<char> GetTitle() const = 0;
    // Whether the backend hands live keyboard and mouse input to the widgets (edits take input
    // only then); false in the hosts where the toolkit is inert.
    virtual bool HasLiveInput() const { return false; }

    // The backend's window cell registered under key; null without a backend.
    static WndGx* MakeNew(const GateKey& key);
    // The registry's factory: an unregistered window of the backend (whoever loads it registers
    // it under its key), or null without a backend.
    static HCell* Create();

    // Appends e (the window owns it); the backends' input callbacks call it.
    void MoveEvent(WndEvent* e, int step);
    void LockEvents() { m_event_lock._Lock(); }
    void UnlockEvents() { m_event_lock.Unlock(); }
    void ResetEvents();
    int EventsCount() const { return m_events.Count(); }
    WndEvent* EventM(int i) { return i >= 0 && i < m_events.Count() ? m_events[i] : nullptr; }

    // Hands one event to the widgets; a left drop outside every toolkit window of the new-window
    // message starts the program again.
    void ProcessWndEvent(const WndEvent& e);
    void Draw();
    // The root's box becomes (0, 0, client width, client height).
    void ProcessIni();
    void SizeChanged();
    // The only child when it is a root widget, else null.
    UiRoot* UiRootM() const;

    static WndGx* WndM();
    // Opens a window stored in the file path; the handle refers to the placeholder gate cell when
    // the file cannot be read, and is empty when nothing could be registered.
    static SSlave<GCell> CreateWindowFromFile(const DynamicString<char>& path);
    // Only the installer's build provides it (installer/InstallerApp.cpp).
    static WndGx* CreateEmptyWindow(const char* title, const Vec2<int>& pos, const Vec2<int>& size);

    // The executable the relaunch starts (default SysIO::PathToCurrentExe). Returns the previous
    // source; null restores the default.
    using ExePathSource = bool (*)(Path<char>& path);
    static ExePathSource SetExePathSource(ExePathSource source);

protected:
    // An unregistered window (the registry's factory and loaded windows).
    WndGx() = default;
    // A window registered under key.
    explicit WndGx(const GateKey& key) : MainWindowCell(key) {}

private:
    Mutex m_event_lock;
    Container<WndEvent> m_events;
};

// Toolkit start-up and shut-down: the backend's (GLFW in the OpenGL builds); true and nothing
// without one. Shut-down also frees the style record.
bool GxInit();
void GxDone();
// GLFW's error callback: logs "Glfw error (%d) : %s\n" into the log file set up at start-up
// (nothing when there is none).
void GlfwErrorHandler(int code, const char* text);
