// The plug-in's dockable toolbar: a host custom toolbar window inside a Qt tool bar of the host's
// main window, one button per toolbar entry of the description table or one fly-off button per
// group; the message handler that turns clicks into creation, utilities or commands and answers
// the tool-tips; the icon strip's names.
#pragma once

#include "hosts/max/MaxPluginDesc.h"
#include "hosts/max/MaxToolbarStart.h"
#include "standins/max/MaxToolbarUi.h"

// The images of the icon strip in strip order, ended by null; a name's position is its image.
extern const wchar_t* const s_toolbar_icon_names[51];
// The position of the first name equal to name; -1 when none is.
int ToolbarIconIndex(const wchar_t* name);

inline constexpr int kToolbarFirstId = 20000;

class MaxToolbar {
public:
    MaxToolbar() = default;
    virtual ~MaxToolbar();
    MaxToolbar(const MaxToolbar&) = delete;
    MaxToolbar& operator=(const MaxToolbar&) = delete;
    virtual void Open() = 0;
    virtual void Cleanup() {}

    HWND m_cust_toolbar_window = nullptr;
    MaxSDK::QmaxToolBar* m_tool_bar = nullptr;
};

class KALDOToolbarMsgHandler;

class KALDOToolbar : public MaxToolbar {
public:
    // Over the plug-in's description table, or another (tests); recorded as the plug-in's toolbar
    // until it goes (the one recorded before comes back then).
    KALDOToolbar();
    explicit KALDOToolbar(MaxPluginDescTable& table);
    ~KALDOToolbar() override;

    // The plug-in's toolbar; null outside load and unload.
    static KALDOToolbar* Get();
    // The first call builds the bar, its buttons and the handler and docks it at the top; later
    // calls show it. Both end with RefreshButtons.
    void Open() override;
    // Enabled and checked state of every stand-alone command button from a transient command.
    void RefreshButtons();
    // Nothing before the first Open.
    void SetButtonState(int id, bool enabled, bool checked);

    MaxPluginDescTable& Table() const { return m_table; }
    // Entry i's tool-tip in the host's units; null outside the table or for an empty tip.
    const WCHAR* ToolTipText(int i) const;

    KALDOToolbarMsgHandler* m_msg_handler = nullptr;

private:
    MaxPluginDescTable& m_table;
    KALDOToolbar* m_previous;
    std::vector<std::basic_string<WCHAR>> m_tips;
};

class KALDOToolbarMsgHandler : public MaxSDK::QmaxProxyDockingWinHostDelegate {
public:
    KALDOToolbarMsgHandler(KALDOToolbar& toolbar, MaxSDK::QmaxDockingWinHostDelegate* base);
    ~KALDOToolbarMsgHandler() override;
    // Non-zero: handled.
    int ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The entry a button id stands for at the button's current fly-off position (the group's first
    // when no entry has that position); id - 20000 itself outside the table.
    int EntryOfButton(int id);
    // Handled when ProcessMessage answers non-zero; the result is not written.
    bool winEvent(MSG* msg, long* result) override;

    KALDOToolbar& m_toolbar;
};
