// The host's tool bar pieces the plug-in's toolbar uses: the few Qt classes (QObject, QWidget,
// QToolBar, QMainWindow with its tool bar areas, MaxSDK::QmaxToolBar, QmaxDockingWinHost and the
// docking delegates), the custom toolbar interface of a "CustToolbar" window (ICustToolbar,
// ToolButtonItem), the CUI frame manager's sizes and the colour manager's icon folder, and the
// record of this image's controls for the host (maxcust::ImageControlsRecord). Header-only: no Qt
// is needed; the state is per image, set by tests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "standins/max/MaxCustCtrl.h"
#include "standins/win32/Win32CommCtrl.h"
#include "standins/win32/Win32Dialogs.h"

namespace Qt {
enum ToolBarArea : int { LeftToolBarArea = 1, RightToolBarArea = 2, TopToolBarArea = 4, BottomToolBarArea = 8 };
enum WindowType : int { Widget = 0 };
using WindowFlags = int;
}  // namespace Qt

// A native message as the docking host hands it on.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class QObject {
public:
    explicit QObject(QObject* parent = nullptr) : m_parent(parent) {}
    virtual ~QObject() = default;
    QObject(const QObject&) = delete;
    QObject& operator=(const QObject&) = delete;
    QObject* parent() const { return m_parent; }
    void setObjectName(const std::wstring& name) { m_name = name; }
    const std::wstring& objectName() const { return m_name; }

private:
    QObject* m_parent;
    std::wstring m_name;
};

class QWidget : public QObject {
public:
    explicit QWidget(QWidget* parent = nullptr) : QObject(parent) {}
    void setVisible(bool visible)
    {
        m_visible = visible;
        ++m_visibility_sets;
    }
    bool isVisible() const { return m_visible; }
    int VisibilitySets() const { return m_visibility_sets; }
    void setWindowTitle(const std::wstring& title) { m_title = title; }
    const std::wstring& windowTitle() const { return m_title; }

private:
    bool m_visible = false;
    int m_visibility_sets = 0;
    std::wstring m_title;
};

class QToolBar : public QWidget {
public:
    explicit QToolBar(QWidget* parent = nullptr) : QWidget(parent) {}
    void setWidget(QWidget* widget) { m_widget = widget; }
    QWidget* widget() const { return m_widget; }

private:
    QWidget* m_widget = nullptr;
};

// The host's main window: the tool bars added, with their areas (it keeps them).
class QMainWindow : public QWidget {
public:
    void addToolBar(Qt::ToolBarArea area, QToolBar* toolBar)
    {
        m_bars.push_back({area, toolBar});
        if (toolBar) toolBar->setVisible(true);
    }
    struct Bar {
        Qt::ToolBarArea area;
        QToolBar* bar;
    };
    const std::vector<Bar>& ToolBars() const { return m_bars; }

private:
    std::vector<Bar> m_bars;
};

namespace MaxSDK {

class QmaxToolBar : public QToolBar {
public:
    QmaxToolBar(const std::wstring& objectName, const std::wstring& title, QWidget* parent) : QToolBar(parent)
    {
        setObjectName(objectName);
        setWindowTitle(title);
    }
};

// What the docking host asks of a hosted window; winEvent answers true for a message it handled.
class QmaxDockingWinHostDelegate {
public:
    virtual ~QmaxDockingWinHostDelegate() = default;
    virtual bool winEvent(MSG* msg, long* result) = 0;
};

// Forwards everything to the delegate it was built with.
class QmaxProxyDockingWinHostDelegate : public QObject, public QmaxDockingWinHostDelegate {
public:
    QmaxProxyDockingWinHostDelegate(QmaxDockingWinHostDelegate* base, QObject* parent = nullptr)
        : QObject(parent), m_base(base)
    {
    }
    bool winEvent(MSG* msg, long* result) override { return m_base && m_base->winEvent(msg, result); }
    QmaxDockingWinHostDelegate* Base() const { return m_base; }

private:
    QmaxDockingWinHostDelegate* m_base;
};

// The Qt widget that embeds a native window: its own native window (made on the first winId), the
// hosted window and the delegate that sees the hosted window's messages first.
class QmaxDockingWinHost : public QWidget {
public:
    explicit QmaxDockingWinHost(QWidget* parent = nullptr, Qt::WindowFlags = Qt::Widget) : QWidget(parent) {}
    HWND winId()
    {
        if (!m_native) {
            WNDCLASSW record{};
            if (!GetClassInfoW(nullptr, u"QmaxDockingWinHost", &record)) {
                record.lpfnWndProc = &DefWindowProcW;
                record.lpszClassName = u"QmaxDockingWinHost";
                RegisterClassW(&record);
            }
            m_native =
                CreateWindowExW(0, u"QmaxDockingWinHost", u"", 0, 0, 0, 250, 100, nullptr, nullptr, nullptr, nullptr);
        }
        return m_native;
    }
    void setDockingDelegate(QmaxDockingWinHostDelegate* delegate) { m_delegate = delegate; }
    QmaxDockingWinHostDelegate* dockingDelegate() const { return m_delegate; }
    void setHostedWindow(HWND window) { m_hosted = window; }
    HWND hostedWindow() const { return m_hosted; }
    // As the host passes a message of the hosted window on: true when the delegate handled it.
    bool SendNative(UINT message, WPARAM wParam, LPARAM lParam, long* result)
    {
        MSG msg{m_hosted, message, wParam, lParam};
        return m_delegate && m_delegate->winEvent(&msg, result);
    }

private:
    HWND m_native = nullptr;
    HWND m_hosted = nullptr;
    QmaxDockingWinHostDelegate* m_delegate = nullptr;
};

}  // namespace MaxSDK

// ---- the custom toolbar ---------------------------------------------------------------------------

inline constexpr int CTB_PUSHBUTTON = 0;
inline constexpr int CTB_CHECKBUTTON = 1;

struct ToolButtonItem {
    ToolButtonItem(int type, int outEn, int inEn, int outDis, int inDis, int imageWidth, int imageHeight, int width,
                   int height, int id, int helpId = 0, const MCHAR* label = nullptr, int orient = 31)
        : type(type),
          iOutEn(outEn),
          iInEn(inEn),
          iOutDis(outDis),
          iInDis(inDis),
          iw(imageWidth),
          ih(imageHeight),
          w(width),
          h(height),
          id(id),
          helpID(helpId),
          label(label ? label : L""),
          orient(orient)
    {
    }
    int type, iOutEn, iInEn, iOutDis, iInDis, iw, ih, w, h, id, helpID;
    std::wstring label;
    int orient;
};

namespace maxcust {

// The custom toolbar's own docking delegate: it handles no message.
class ToolbarDelegate : public MaxSDK::QmaxDockingWinHostDelegate {
public:
    bool winEvent(MSG*, long*) override
    {
        ++seen;
        return false;
    }
    int seen = 0;
};

// What a "CustToolbar" window holds: its borders, image list, tools in order and their buttons.
struct ToolbarState {
    bool topBorder = true, bottomBorder = true;
    HIMAGELIST images = nullptr;
    int imageSets = 0;
    std::vector<ToolButtonItem> tools;
    std::map<int, HWND> buttons;
    ToolbarDelegate delegate;
};

inline std::map<HWND, std::unique_ptr<ToolbarState>>& Toolbars()
{
    static std::map<HWND, std::unique_ptr<ToolbarState>> toolbars;
    return toolbars;
}
inline ToolbarState* ToolbarOf(HWND window)
{
    auto it = Toolbars().find(window);
    return it == Toolbars().end() ? nullptr : it->second.get();
}

inline LRESULT ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) Toolbars()[window] = std::make_unique<ToolbarState>();
    if (message == WM_NCDESTROY) Toolbars().erase(window);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace maxcust

class ICustToolbar {
public:
    explicit ICustToolbar(HWND window) : m_window(window) {}
    void SetTopBorder(BOOL on) { S().topBorder = on != FALSE; }
    void SetBottomBorder(BOOL on) { S().bottomBorder = on != FALSE; }
    void SetImage(HIMAGELIST list)
    {
        S().images = list;
        ++S().imageSets;
    }
    // At pos (-1: the end); a "CustButton" child window with the tool's id stands for its button.
    void AddTool(const ToolButtonItem& item, int pos = -1)
    {
        maxcust::ToolbarState& s = S();
        if (pos < 0 || pos > int(s.tools.size())) pos = int(s.tools.size());
        s.tools.insert(s.tools.begin() + pos, item);
        HWND button = CreateWindowExW(0, u"CustButton", u"", WS_CHILD | WS_VISIBLE, 0, 0, item.w, item.h, m_window,
                                      reinterpret_cast<HMENU>(std::uintptr_t(item.id)), nullptr, nullptr);
        if (!button) return;
        s.buttons[item.id] = button;
        if (maxcust::CustState* b = maxcust::StateOf(button))
            b->type = item.type == CTB_CHECKBUTTON ? CBT_CHECK : CBT_PUSH;
    }
    // Null for an id without a tool.
    ICustButton* GetICustButton(int id)
    {
        auto it = S().buttons.find(id);
        return it == S().buttons.end() ? nullptr : ::GetICustButton(it->second);
    }
    int GetNumItems() { return int(S().tools.size()); }
    const ToolButtonItem& Tool(int i) { return S().tools[std::size_t(i)]; }
    HIMAGELIST Images() { return S().images; }
    int ImageSets() { return S().imageSets; }
    bool TopBorder() { return S().topBorder; }
    bool BottomBorder() { return S().bottomBorder; }
    MaxSDK::QmaxDockingWinHostDelegate* GetDockingDelegate() { return &S().delegate; }
    int DelegateMessages() { return S().delegate.seen; }

private:
    maxcust::ToolbarState& S() { return *maxcust::ToolbarOf(m_window); }
    HWND m_window;
};

// Null for a window that is no "CustToolbar".
inline ICustToolbar* GetICustToolbar(HWND window)
{
    return maxcust::ToolbarOf(window) ? new ICustToolbar(window) : nullptr;
}
inline void ReleaseICustToolbar(ICustToolbar* toolbar) { delete toolbar; }

// Makes the "CustToolbar" class known (the host does it before any plug-in runs).
inline void InstallCustToolbar()
{
    WNDCLASSW record{};
    record.lpfnWndProc = &maxcust::ToolbarProc;
    record.lpszClassName = u"CustToolbar";
    win32_standin::AddSystemClass(record);
}

// ---- the CUI frame manager and the colour manager ---------------------------------------------------

class ICUIFrameMgr {
public:
    int GetImageSize() { return imageSize; }
    int GetButtonWidth(int = 0) { return buttonWidth; }
    int GetButtonHeight(int = 0) { return buttonHeight; }
    int imageSize = 24, buttonWidth = 31, buttonHeight = 31;
};
inline ICUIFrameMgr* GetCUIFrameMgr()
{
    static ICUIFrameMgr manager;
    return &manager;
}

class IColorManager {
public:
    // The folder of the host's icons (set by tests).
    const MCHAR* GetIconFolder() { return iconFolder.c_str(); }
    std::wstring iconFolder = L"C:\\Max\\UI_ln\\Icons";
};
inline IColorManager* GetColorManager()
{
    static IColorManager manager;
    return &manager;
}

// ---- this image's controls for the host ------------------------------------------------------------

// maxsim itself makes no windows: it holds the records, not one of its own.
#ifndef MAXSIM_BUILD
namespace maxcust {

inline void InstallImage()
{
    InstallCustomControls();
    InstallCustToolbar();
}
inline void UninstallImage()
{
    maxsim::SetRollupPages(nullptr);
    maxsim::SetParamMapRollouts(nullptr);
    maxsim::SetCustEditFactory(nullptr);
}
inline bool HandSpin(HWND dialog, int item, float value)
{
    HWND window = dialog ? GetDlgItem(dialog, item) : nullptr;
    CustState* s = window ? StateOf(window) : nullptr;
    if (!s || s->editType < 0) return false;  // a spinner is linked to its edit
    // A typed value stays within the spinner's limits, as the host's spinner keeps it.
    if (s->intLimits) {
        const float v = value < float(s->imin) ? float(s->imin) : value > float(s->imax) ? float(s->imax) : value;
        s->ival = int(v < 0 ? v - 0.5f : v + 0.5f);
        s->fval = float(s->ival);
    } else {
        s->fval = s->fmin < s->fmax ? (value < s->fmin ? s->fmin : value > s->fmax ? s->fmax : value) : value;
        s->ival = int(s->fval);
    }
    SendMessageW(dialog, 0x658, WPARAM(item), reinterpret_cast<LPARAM>(window));
    return true;
}
inline bool HandClick(HWND dialog, int item)
{
    HWND window = dialog ? GetDlgItem(dialog, item) : nullptr;
    if (!window) return false;
    SendMessageW(dialog, WM_COMMAND, WPARAM(item & 0xFFFF), reinterpret_cast<LPARAM>(window));
    return true;
}
inline bool HandChecked(HWND dialog, int item)
{
    HWND window = dialog ? GetDlgItem(dialog, item) : nullptr;
    const CustState* s = window ? StateOf(window) : nullptr;
    return s && s->checked;
}
inline bool HandFlyOff(HWND toolbar, int id, int position)
{
    ToolbarState* bar = ToolbarOf(toolbar);
    if (!bar) return false;
    auto it = bar->buttons.find(id);
    CustState* s = it != bar->buttons.end() ? StateOf(it->second) : nullptr;
    if (!s || position < 0 || position >= int(s->flyOffImages.size() / 4)) return false;
    s->curFlyOff = position;
    return true;
}
inline const maxsim::ImageControls kImageControls{&InstallImage, &UninstallImage, &HandSpin,
                                                  &HandClick,    &HandChecked,    &HandFlyOff};
// The record is known to the host while the image is loaded.
struct ImageControlsRecord {
    ImageControlsRecord() { maxsim::AddImageControls(&kImageControls); }
    ~ImageControlsRecord() { maxsim::RemoveImageControls(&kImageControls); }
    ImageControlsRecord(const ImageControlsRecord&) = delete;
    ImageControlsRecord& operator=(const ImageControlsRecord&) = delete;
};
inline const ImageControlsRecord kImageControlsRecord;

}  // namespace maxcust
#endif
