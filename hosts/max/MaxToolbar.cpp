// The docking toolbar: building it once, its buttons' state, the handler's clicks and tool-tips.
#include "hosts/max/MaxToolbar.h"

#include <memory>
#include <new>

#include "core/cell/model/Cell.h"
#include "core/cell/requests/Cmd.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/scene/GObj.h"
#include "core/tools/Util.h"
#include "hosts/max/MaxControlWindows.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxText.h"

// A name's position here is its picture's position in the icon strip, so the order must match the
// bitmaps. The closing null ends the loops that search and count the 50 names. "support" fills
// positions 45 and 46, and a search by name finds 45.
const wchar_t* const s_toolbar_icon_names[51] = {
    L"reset",     L"convert",     L"collapse",   L"cleanup",      L"logo",      L"auto_ucs",  L"fix_ucs",
    L"grid",      L"move",        L"rotate",     L"scale",        L"mirror",    L"box",       L"cylinder",
    L"sphere",    L"arc_section", L"pipe",       L"wall",         L"windoor",   L"fence",     L"element",
    L"floor",     L"add_to_lib",  L"line_roof",  L"rect_roof",    L"ngon_roof", L"auto_roof", L"extend_roof",
    L"shingles",  L"line_stair",  L"rect_stair", L"spiral_stair", L"arc_stair", L"edg_stair", L"knife",
    L"point_cut", L"line_cut",    L"circ_cut",   L"rect_cut",     L"arc_cut",   L"quad_uv",   L"rand_uv",
    L"rect_uv",   L"explode",     L"join",       L"support",      L"support",   L"forum",     L"options",
    L"reset_opt", nullptr};

int ToolbarIconIndex(const wchar_t* name)
{
    if (!name) return -1;
    for (int i = 0; s_toolbar_icon_names[i]; ++i)
        if (std::wcscmp(s_toolbar_icon_names[i], name) == 0) return i;
    return -1;
}

MaxToolbar::~MaxToolbar() { Cleanup(); }

namespace {

KALDOToolbar* s_toolbar = nullptr;
KALDOToolbar* s_global = nullptr;

// Key 0 stands for no class and is turned away before the inheritance test.
bool Derives(std::uint64_t key, unsigned long long base) { return key != 0 && Cell::IsInherited(key, base); }

// A transient command of the key's class; null when it is none.
std::unique_ptr<Cmd> CommandOf(std::uint64_t key)
{
    std::unique_ptr<Cell> made(Derives(key, Cmd::kShortKey) ? Cell::CreateByKey(key) : nullptr);
    // The created cell stays owned by made until the cast succeeds. Only then does ownership move
    // to the returned pointer; a cell of another type is deleted on return.
    Cmd* cmd = dynamic_cast<Cmd*>(made.get());
    if (cmd) made.release();
    return std::unique_ptr<Cmd>(cmd);
}

// Calls of the window and image-list layer with the module's activation context active.
class Isolated {
public:
    Isolated() : m_active(ActivateActCtx(nullptr, &m_cookie) != FALSE) {}
    ~Isolated()
    {
        // Deactivation needs the cookie of a successful activation, so a failed one is not undone.
        if (m_active) DeactivateActCtx(0, m_cookie);
    }
    Isolated(const Isolated&) = delete;
    Isolated& operator=(const Isolated&) = delete;

private:
    // Must stay declared before m_active. Members are initialised in this order, and the
    // activation that sets m_active also writes the cookie; the other way round, the 0 would
    // overwrite it.
    ULONG_PTR m_cookie = 0;
    bool m_active;
};

}  // namespace

KALDOToolbar::KALDOToolbar() : KALDOToolbar(MaxPluginDescTable::Get()) {}

// A new toolbar becomes the current one and remembers its predecessor, which the destructor puts
// back.
KALDOToolbar::KALDOToolbar(MaxPluginDescTable& table) : m_table(table), m_previous(s_toolbar) { s_toolbar = this; }

KALDOToolbar::~KALDOToolbar()
{
    if (s_toolbar == this) s_toolbar = m_previous;
}

KALDOToolbar* KALDOToolbar::Get() { return s_toolbar; }

const WCHAR* KALDOToolbar::ToolTipText(int i) const
{
    if (i < 0 || i >= int(m_tips.size()) || m_tips[std::size_t(i)].empty()) return nullptr;
    return m_tips[std::size_t(i)].c_str();
}

void KALDOToolbar::Open()
{
    // The window is built on the first call; later calls show it again and bring the button states
    // up to date.
    if (m_tool_bar) {
        m_tool_bar->setVisible(true);
        RefreshButtons();
        return;
    }
    QMainWindow* main = GetCOREInterface()->GetQmaxMainWindow();
    const char* title = LWMakeString("KALDO Toolbar");
    const DynamicString<wchar_t> wideTitle = WideOfUtf8(title ? title : "KALDO Toolbar");
    m_tool_bar = new (std::nothrow) MaxSDK::QmaxToolBar(wideTitle.Text(), wideTitle.Text(), main);
    if (!m_tool_bar) return;
    auto* host = new (std::nothrow) MaxSDK::QmaxDockingWinHost(m_tool_bar);
    if (!host) return;
    m_tool_bar->setWidget(host);
    const WinText windowTitle = WinTextOfUtf8(title ? title : "KALDO Toolbar");
    {
        Isolated context;
        m_cust_toolbar_window =
            CreateWindowExW(0, KALDO_WTEXT("CustToolbar"), windowTitle.c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 250, 100,
                            host->winId(), nullptr, g_hinstance, nullptr);
    }
    ICustToolbar* bar = GetICustToolbar(m_cust_toolbar_window);
    if (bar) {
        bar->SetBottomBorder(FALSE);
        bar->SetTopBorder(FALSE);
    }
    // The handler wraps the host toolbar's own docking delegate, so it can look at messages while
    // the docking behaviour still comes from that delegate.
    m_msg_handler = new (std::nothrow) KALDOToolbarMsgHandler(*this, bar ? bar->GetDockingDelegate() : nullptr);
    host->setDockingDelegate(m_msg_handler);
    host->setHostedWindow(m_cust_toolbar_window);

    // The icon strip of the host's image size.
    ICUIFrameMgr* frame = GetCUIFrameMgr();
    const int s = frame->GetImageSize();
    std::string file = Utf8OfWide(GetColorManager()->GetIconFolder()).Text();
    // Image size 16 takes the small strip, and every other size takes the 24 strip.
    file += std::string("\\kaldo5") + (s == 16 ? "_16i.bmp" : "_24i.bmp");
    int names = 0;
    while (s_toolbar_icon_names[names]) ++names;
    {
        Isolated context;
        HIMAGELIST images = ImageList_Create(s, s, ILC_COLOR32, names, 0);
        const WinText path = WinTextOfUtf8(file.c_str());
        if (HANDLE strip =
                LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)) {
            // The image list copies the pixels, so the bitmap can be deleted at once. If the file
            // cannot be loaded, the list stays empty and the buttons are still made.
            ImageList_Add(images, static_cast<HBITMAP>(strip), nullptr);
            DeleteObject(strip);
        }
        if (bar) bar->SetImage(images);
    }

    // The tool-tips in the host's units, then the buttons.
    const int count = m_table.Count();
    // One slot per table entry, even for entries without a button, because the handler looks tips
    // up by entry number.
    m_tips.assign(std::size_t(count), {});
    for (int i = 0; i < count; ++i) {
        const wchar_t* tip = m_table.ToolTip(i);
        if (tip && *tip) m_tips[std::size_t(i)] = WinTextOfUtf8(Utf8OfWide(tip).Text());
    }
    // One picture serves all four button states, and -1 appends the button at the end. Without a
    // toolbar interface this does nothing.
    const auto addButton = [&](int type, int image, int id) {
        if (bar)
            bar->AddTool(ToolButtonItem(type, image, image, image, image, s, s, frame->GetButtonWidth(0),
                                        frame->GetButtonHeight(0), id, 0, nullptr, 31),
                         -1);
    };
    for (int i = 0; i < count; ++i) {
        const wchar_t* icon = m_table.Icon(i);
        // An entry gets a button only if it names an icon, is meant for the toolbar and, as tested
        // next, its icon is in the strip.
        if (!icon || !*icon || !m_table.Toolbar(i)) continue;
        const int p = ToolbarIconIndex(icon);
        if (p == -1) continue;
        const wchar_t* group = m_table.Group(i);
        if (!group || !*group) {
            // Commands become check buttons because RefreshButtons shows their active state;
            // objects and utilities are plain push buttons. The id is the first id plus the entry
            // number, so the handler finds the entry by subtraction.
            addButton(Derives(m_table.CellSKey(i), Cmd::kShortKey) ? CTB_CHECKBUTTON : CTB_PUSHBUTTON, p,
                      kToolbarFirstId + i);
            m_table.SetButton(i, kToolbarFirstId + i, -1);
            continue;
        }
        // Entries with the same group share one fly-out button. If entries 3, 5 and 8 form a group
        // and their icons are known, entry 3 creates the button with the first id plus 3 at
        // position 0, while 5 and 8 find that id here and take positions 1 and 2.
        int before = 0, kept = -1;
        for (int k = 0; k < i; ++k)
            if (m_table.Toolbar(k) && std::wcscmp(m_table.Group(k), group) == 0) {
                ++before;
                kept = m_table.ButtonId(k);
            }
        if (before > 0 && kept != -1) {
            m_table.SetButton(i, kept, before);
            continue;
        }
        std::vector<FlyOffData> positions;
        for (int k = i; k < count; ++k)
            if (m_table.Toolbar(k) && std::wcscmp(m_table.Group(k), group) == 0) {
                const int image = ToolbarIconIndex(m_table.Icon(k));
                // A member whose own picture is unknown borrows that of the entry creating the
                // button.
                const int q = image == -1 ? p : image;
                positions.push_back(FlyOffData{q, q, q, q});
            }
        // The button itself is added with the picture named after the group; without such a
        // picture the group gets no button from this entry.
        const int q = ToolbarIconIndex(group);
        if (q == -1) continue;
        addButton(CTB_PUSHBUTTON, q, kToolbarFirstId + i);
        if (ICustButton* button = bar ? bar->GetICustButton(kToolbarFirstId + i) : nullptr) {
            button->SetFlyOff(int(positions.size()), positions.data(), GetCOREInterface()->GetFlyOffTime(), 0, 1, 1);
            ReleaseICustButton(button);
        }
        m_table.SetButton(i, kToolbarFirstId + i, 0);
    }
    if (bar) ReleaseICustToolbar(bar);
    if (main) main->addToolBar(Qt::TopToolBarArea, m_tool_bar);
    RefreshButtons();
}

void KALDOToolbar::RefreshButtons()
{
    const int count = m_table.Count();
    for (int i = 0; i < count; ++i) {
        // Only commands have a state to show; objects and utilities are skipped.
        if (!m_table.Toolbar(i) || !Derives(m_table.CellSKey(i), Cmd::kShortKey)) continue;
        std::unique_ptr<Cmd> cmd = CommandOf(m_table.CellSKey(i));
        // The transient command is made just to ask for its state. Fly-out members are left out
        // since they share one button, and an id of -1 means the entry has no button.
        if (cmd && m_table.FlyoffPos(i) == -1 && m_table.ButtonId(i) != -1)
            SetButtonState(kToolbarFirstId + i, cmd->IsEnabled(), cmd->IsActive());
    }
}

void KALDOToolbar::SetButtonState(int id, bool enabled, bool checked)
{
    // There is no window before the first Open, so a refresh at that time has nothing to do.
    if (!m_cust_toolbar_window) return;
    ICustToolbar* bar = GetICustToolbar(m_cust_toolbar_window);
    ICustButton* button = bar ? bar->GetICustButton(id) : nullptr;
    if (button) {
        button->SetCheck(checked ? TRUE : FALSE);
        button->Enable(enabled ? TRUE : FALSE);
        ReleaseICustButton(button);
    }
    if (bar) ReleaseICustToolbar(bar);
}

KALDOToolbarMsgHandler::KALDOToolbarMsgHandler(KALDOToolbar& toolbar, MaxSDK::QmaxDockingWinHostDelegate* base)
    : MaxSDK::QmaxProxyDockingWinHostDelegate(base, nullptr), m_toolbar(toolbar)
{
}

KALDOToolbarMsgHandler::~KALDOToolbarMsgHandler() = default;

// Turns a button id into a table entry. A plain button maps straight to its entry, while a fly-out
// also needs the position currently chosen: in the group of entries 3, 5 and 8, the first id plus
// 3 at position 2 gives entry 8.
int KALDOToolbarMsgHandler::EntryOfButton(int id)
{
    const MaxPluginDescTable& table = m_toolbar.Table();
    const int i = id - kToolbarFirstId;
    // The number is returned unchecked here, so callers compare it with the table's range
    // themselves.
    if (i < 0 || i >= table.Count()) return i;
    if (table.FlyoffPos(i) == -1) return i;
    int f = -1;
    if (ICustToolbar* bar = GetICustToolbar(m_toolbar.m_cust_toolbar_window)) {
        if (ICustButton* button = bar->GetICustButton(id)) {
            f = button->GetCurFlyOff();
            ReleaseICustButton(button);
        }
        ReleaseICustToolbar(bar);
    }
    // The search can start at i because the entry that created the button comes first in its
    // group. If no position matches, that first entry is the answer.
    for (int k = i; k < table.Count(); ++k)
        if (table.ButtonId(k) == id && table.FlyoffPos(k) == f) return k;
    return i;
}

// A nonzero result marks the message as handled, and winEvent reports that to Qt. Tool-tip
// requests and clicks both go through EntryOfButton, so a fly-out's tip and action belong to the
// same entry.
int KALDOToolbarMsgHandler::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    MaxPluginDescTable& table = m_toolbar.Table();
    // Compares at pointer width because a tool-tip's idFrom may hold a window handle; narrowing it
    // to int first could make it look like a button id.
    const auto inRange = [&](std::uintptr_t id) {
        return id >= std::uintptr_t(kToolbarFirstId) && id < std::uintptr_t(kToolbarFirstId + table.Count());
    };
    if (message == WM_NOTIFY) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (!info || info->hdr.code != TTN_GETDISPINFOW) return 0;
        if (!inRange(info->hdr.idFrom)) return 1;
        const int e = EntryOfButton(int(info->hdr.idFrom));
        // The pointer leads into the toolbar's m_tips rather than to a copy, so those strings must
        // outlive the display of the tip.
        if (const WCHAR* tip = m_toolbar.ToolTipText(e)) info->lpszText = const_cast<LPWSTR>(tip);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    const int id = LOWORD(wParam);
    if (!inRange(std::uintptr_t(id))) return 0;
    const int e = EntryOfButton(id);
    if (e < 0 || e >= table.Count()) return 1;
    const std::uint64_t key = table.CellSKey(e);
    // The class behind the key decides the action: objects start the host's creation mode,
    // utilities open in the utility panel, and commands run at once. A key of no such class is
    // still reported as handled.
    if (Derives(key, GObj::kShortKey)) {
        GetCOREInterface7()->StartCreatingObject(table.ClassDescAt(e));
    } else if (Derives(key, Util::kShortKey)) {
        if (auto* panel = dynamic_cast<IUtilityPanel*>(GetCOREInterface(UTILITYPANEL_INTERFACE)))
            panel->OpenUtility(table.ClassDescAt(e));
    } else if (std::unique_ptr<Cmd> cmd = CommandOf(key)) {
        // Without a current scene the command is not run, but the buttons are refreshed all the
        // same.
        if (MaxScene* scene = MaxScene::Get()) cmd->Execute(*scene);
        // A command can change whether others are enabled or active, so all the states are read
        // again.
        m_toolbar.RefreshButtons();
    }
    return 1;
}

bool KALDOToolbarMsgHandler::winEvent(MSG* msg, long*)
{
    return msg && ProcessMessage(msg->message, msg->wParam, msg->lParam) != 0;
}

namespace {

void OpenThePluginToolbar()
{
    if (KALDOToolbar* toolbar = KALDOToolbar::Get()) toolbar->Open();
}

Opt::ToolbarHook s_previous_hook = nullptr;

}  // namespace

void MaxToolbarLoad()
{
    // Without this check a second load would save our own hook as the previous one, and the unload
    // could no longer restore the real one.
    if (s_global) return;
    s_global = new (std::nothrow) KALDOToolbar();
    s_previous_hook = Opt::SetOpenToolbarHook(&OpenThePluginToolbar);
}

void MaxToolbarUnload()
{
    if (!s_global) return;
    // The hook is taken back before the toolbar is deleted, so opening through the options can no
    // longer reach it.
    Opt::SetOpenToolbarHook(s_previous_hook);
    s_previous_hook = nullptr;
    delete s_global;
    s_global = nullptr;
}

void OpenToolbarAtStartup()
{
    // Runs at startup, when the options may not exist yet; they are created here so the tag can be
    // read.
    if (!g_opt.Obj()) g_opt.SetObj(new (std::nothrow) Opt());
    Tag* tag = g_opt.Obj() ? g_opt->OptionTag("Global", "StartupToolbar") : nullptr;
    // A missing tag counts as 0, which leaves the toolbar closed.
    const int value = tag ? tag->Int() : 0;
    if (value == 0) return;
    OpenThePluginToolbar();
    // Value 2 means open once: it is set to 0 after opening, so the next read finds the toolbar
    // switched off. Other nonzero values stay and open it each time. The tag cannot be null here,
    // as a null one gave value 0 and returned above.
    if (value == 2)
        if (int* v = tag->IntDirt()) *v = 0;
}
