// The docking toolbar: its buttons and fly-offs from the description table, the icon strip, a
// second opening, the command buttons' state, the tool-tips and clicks through the handler, the
// start-up option and the options' command.
#include "hosts/max/MaxToolbar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/foundation/Crc.h"
#include "core/options/Opt.h"
#include "core/scene/AutoUcsCmd.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxScript.h"
#include "hosts/max/tests/MaxObjectSupport.h"

namespace {

// Each test starts with the custom toolbar installed, 24-pixel images and an empty icon folder, so
// no strip written by one test reaches the next. The helpers go through the toolbar's window and
// its message handler, so a test opens the toolbar before it calls them.
class MaxToolbarTest : public MaxObjectTest {
protected:
    void SetUp() override
    {
        MaxObjectTest::SetUp();
        InstallCustToolbar();
        GetCUIFrameMgr()->imageSize = 24;
        // This host path and the sandbox folder C/Max/UI_ln/Icons that WriteStrip fills are the
        // same place; change both together.
        GetColorManager()->iconFolder = L"C:\\Max\\UI_ln\\Icons";
        // With an error code the removal does not throw, and a folder that is not there is no
        // error.
        std::error_code ec;
        std::filesystem::remove_all(At("C/Max/UI_ln"), ec);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the icon folder first, the base fixture last.
        std::error_code ec;
        std::filesystem::remove_all(At("C/Max/UI_ln"), ec);
        MaxObjectTest::TearDown();
    }
    // A bitmap file's two headers: width by height pixels.
    static void WriteStrip(const std::string& name, int width, int height)
    {
        std::filesystem::create_directories(At("C/Max/UI_ln/Icons"));
        // 14 bytes of file header and 40 of info header, zero except for the signature and the
        // size. No pixels follow, so a strip can be used only for its measures.
        unsigned char head[54] = {'B', 'M'};
        for (int k = 0; k < 4; ++k) {
            // Little-endian, as the format has it: a width of 1200 (0x4B0) becomes the bytes B0 04
            // 00 00 from offset 18 on; the height follows at 22.
            head[18 + k] = static_cast<unsigned char>(width >> (8 * k));
            head[22 + k] = static_cast<unsigned char>(height >> (8 * k));
        }
        // The stream is a temporary: it is flushed and closed at the end of the statement, before
        // a toolbar looks for the file.
        std::ofstream(At("C/Max/UI_ln/Icons/" + name), std::ios::binary).write(reinterpret_cast<char*>(head), 54);
    }
    // Null when there is no toolbar or no such button. The toolbar is released here, but the
    // button is the caller's to give back with ReleaseICustButton.
    static ICustButton* Button(KALDOToolbar& t, int id)
    {
        ICustToolbar* bar = GetICustToolbar(t.m_cust_toolbar_window);
        ICustButton* b = bar ? bar->GetICustButton(id) : nullptr;
        ReleaseICustToolbar(bar);
        return b;
    }
    // -1 tells a missing toolbar from one without buttons, which gives 0.
    static int ToolCount(KALDOToolbar& t)
    {
        ICustToolbar* bar = GetICustToolbar(t.m_cust_toolbar_window);
        const int n = bar ? bar->GetNumItems() : -1;
        ReleaseICustToolbar(bar);
        return n;
    }
    static std::size_t Bars() { return GetCOREInterface()->GetQmaxMainWindow()->ToolBars().size(); }
    // A tool-tip request for the id: the handler's answer and the text it handed out.
    static int ToolTip(KALDOToolbar& t, std::uintptr_t id, std::u16string& text, UINT code = TTN_GETDISPINFOW)
    {
        // Zeroed, so the text pointer stays null unless the handler sets it; a null pointer is
        // handed back as an empty string below.
        NMTTDISPINFOW info{};
        info.hdr.idFrom = id;
        info.hdr.code = code;
        const int answer = t.m_msg_handler->ProcessMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        text = info.lpszText ? std::u16string(reinterpret_cast<const char16_t*>(info.lpszText)) : u"";
        return answer;
    }
    // The id alone in WPARAM leaves the notification code in the high word at 0, as a button press
    // has it. The answer is 1 for a handled id, else 0.
    static int Click(KALDOToolbar& t, int id) { return t.m_msg_handler->ProcessMessage(WM_COMMAND, WPARAM(id), 0); }
};

TEST_F(MaxToolbarTest, IconNames)
{
    // Counts up to the null that ends the array; without that end the loop would run past it.
    int n = 0;
    while (s_toolbar_icon_names[n]) ++n;
    EXPECT_EQ(n, 50);
    // The lookup minds the case: "support" is image 45 but "Support" is none. An unknown, empty or
    // null name gives -1.
    const struct {
        const wchar_t* name;
        int index;
    } cases[] = {{L"reset", 0},       {L"grid", 7},      {L"move", 8},       {L"box", 12},   {L"floor", 21},
                 {L"add_to_lib", 22}, {L"shingles", 28}, {L"edg_stair", 33}, {L"knife", 34}, {L"arc_cut", 39},
                 {L"quad_uv", 40},    {L"join", 44},     {L"support", 45},   {L"forum", 47}, {L"reset_opt", 49},
                 {L"Support", -1},    {L"", -1},         {nullptr, -1}};
    for (const auto& c : cases) EXPECT_EQ(ToolbarIconIndex(c.name), c.index) << (c.name ? c.name : L"null");
}

// Every entry's button id and fly-off position; the 13 buttons with their images and types.
TEST_F(MaxToolbarTest, ButtonsAndFlyOffsOfTheTable)
{
    // An unusual value, looked for again in the state of each button that has a fly-off.
    maxsim::SetFlyOffTime(250);
    KALDOToolbar& t = *KALDOToolbar::Get();
    // Taken before Open, so the test holds whatever other bars the main window has.
    const std::size_t bars = Bars();
    t.Open();
    ASSERT_NE(t.m_tool_bar, nullptr);
    ASSERT_NE(t.m_cust_toolbar_window, nullptr);
    ASSERT_NE(t.m_msg_handler, nullptr);
    ASSERT_EQ(Bars(), bars + 1);
    const QMainWindow::Bar& bar = GetCOREInterface()->GetQmaxMainWindow()->ToolBars().back();
    EXPECT_EQ(bar.area, Qt::TopToolBarArea);
    EXPECT_EQ(bar.bar, t.m_tool_bar);
    EXPECT_EQ(t.m_tool_bar->objectName(), L"KALDO Toolbar");
    EXPECT_EQ(t.m_tool_bar->windowTitle(), L"KALDO Toolbar");
    EXPECT_TRUE(t.m_tool_bar->isVisible());
    // The Qt bar holds a docking host, which holds the Win32 toolbar. Messages reach the handler
    // as the host's delegate, and the handler keeps the toolbar's own delegate as its base.
    auto* host = dynamic_cast<MaxSDK::QmaxDockingWinHost*>(t.m_tool_bar->widget());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->hostedWindow(), t.m_cust_toolbar_window);
    EXPECT_EQ(host->dockingDelegate(), t.m_msg_handler);
    ICustToolbar* custom = GetICustToolbar(t.m_cust_toolbar_window);
    ASSERT_NE(custom, nullptr);
    EXPECT_FALSE(custom->TopBorder());
    EXPECT_FALSE(custom->BottomBorder());
    EXPECT_EQ(t.m_msg_handler->Base(), custom->GetDockingDelegate());

    const MaxPluginDescTable& table = t.Table();
    ASSERT_EQ(table.Count(), 49);
    // Entry: button id, fly-off position (-1 -1: no button).
    const int entries[49][2] = {{20000, 0}, {20000, 1}, {20000, 2}, {20000, 3},  {20004, 0},  {20004, 1},  {-1, -1},
                                {-1, -1},   {-1, -1},   {20009, 0}, {20009, 1},  {20009, 2},  {20009, 3},  {20009, 4},
                                {20014, 0}, {20014, 1}, {20014, 2}, {20014, 3},  {20014, 4},  {20019, 0},  {20019, 1},
                                {20019, 2}, {20019, 3}, {20019, 4}, {20019, 5},  {20025, 0},  {20025, 1},  {20025, 2},
                                {20025, 3}, {-1, -1},   {20030, 0}, {20031, -1}, {20032, -1}, {20033, -1}, {20034, -1},
                                {20035, 0}, {-1, -1},   {20035, 1}, {20035, 2},  {20035, 3},  {20035, 4},  {20041, 0},
                                {20041, 1}, {20041, 2}, {-1, -1},   {-1, -1},    {-1, -1},    {-1, -1},    {-1, -1}};
    // A button's id is 20000 plus the index of its group's first entry: entry 16 belongs to 20014
    // at position 2. Entries without a button take no position, so in the group 20035 entry 35 is
    // position 0, 36 is skipped and 37 is position 1. A valid id with position -1 is a plain
    // button.
    for (int i = 0; i < 49; ++i) {
        EXPECT_EQ(table.ButtonId(i), entries[i][0]) << i;
        EXPECT_EQ(table.FlyoffPos(i), entries[i][1]) << i;
    }
    // Button: id, image, fly-off positions' images (none: a plain button).
    const struct {
        // Images are indexes into the icon names, such as 34 for "knife". A button's own image
        // need not be that of position 0: 20019 carries 23, which is its position 2, while its
        // first position has 24.
        int id, image;
        std::vector<int> flyOff;
    } buttons[] = {{20000, 45, {45, 47, 48, 49}},
                   {20004, 1, {1, 2}},
                   {20009, 12, {12, 13, 14, 15, 16}},
                   {20014, 17, {17, 21, 18, 20, 19}},
                   {20019, 23, {24, 25, 23, 26, 27, 28}},
                   {20025, 29, {30, 29, 32, 31}},
                   {20030, 22, {22}},
                   {20031, 8, {}},
                   {20032, 9, {}},
                   {20033, 10, {}},
                   {20034, 11, {}},
                   {20035, 34, {34, 36, 38, 37, 39}},
                   {20041, 40, {42, 40, 41}}};
    // Fatal on a mismatch, since the loop indexes both the toolbar and the expected table up to
    // 13.
    ASSERT_EQ(custom->GetNumItems(), 13);
    for (int k = 0; k < 13; ++k) {
        const ToolButtonItem& tool = custom->Tool(k);
        SCOPED_TRACE(tool.id);
        EXPECT_EQ(tool.id, buttons[k].id);
        EXPECT_EQ(tool.type, CTB_PUSHBUTTON);
        // One image serves all four states: out and in, enabled and disabled.
        for (int image : {tool.iOutEn, tool.iInEn, tool.iOutDis, tool.iInDis}) EXPECT_EQ(image, buttons[k].image);
        EXPECT_EQ(tool.iw, 24);
        EXPECT_EQ(tool.ih, 24);
        EXPECT_EQ(tool.w, GetCUIFrameMgr()->GetButtonWidth(0));
        EXPECT_EQ(tool.orient, 31);
        ICustButton* b = custom->GetICustButton(tool.id);
        ASSERT_NE(b, nullptr);
        // Fatal too, because the positions index the expected images below.
        ASSERT_EQ(b->FlyOffCount(), int(buttons[k].flyOff.size()));
        for (int p = 0; p < b->FlyOffCount(); ++p)
            for (int j = 0; j < 4; ++j) EXPECT_EQ(b->FlyOffImage(p, j), buttons[k].flyOff[std::size_t(p)]) << p;
        if (b->FlyOffCount()) {
            EXPECT_EQ(maxcust::StateOf(b->Window())->flyOffTime, 250u);
            EXPECT_EQ(b->GetCurFlyOff(), 0);
        }
        ReleaseICustButton(b);
    }
    ReleaseICustToolbar(custom);
}

TEST_F(MaxToolbarTest, TheIconStripOfTheHostsImageSizeAndASecondOpening)
{
    // The image size picks the file: 16 asks for the 16 strip, 24 and 32 for the 24 one. Size 16
    // with just the 24 strip present gets no images, so there is no falling back.
    const struct {
        int size;
        const char* file;  // written, 50 images wide; null: none
        int images;
    } cases[] = {{16, "kaldo5_16i.bmp", 50},
                 {24, "kaldo5_24i.bmp", 50},
                 {32, "kaldo5_24i.bmp", 50},
                 {16, "kaldo5_24i.bmp", 0},
                 {24, nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + (c.file ? c.file : "none"));
        std::error_code ec;
        std::filesystem::remove_all(At("C/Max/UI_ln"), ec);
        // The strip is sized for the case, not for its name: for 32 the 24 file is written 1600 by
        // 32, which makes 1600 / 32 = 50 images.
        if (c.file) WriteStrip(c.file, 50 * c.size, c.size);
        GetCUIFrameMgr()->imageSize = c.size;
        // A new toolbar for each case, as one that is already open is only shown again and would
        // keep its first strip.
        KALDOToolbar t(MaxPluginDescTable::Get());
        t.Open();
        ICustToolbar* custom = GetICustToolbar(t.m_cust_toolbar_window);
        ASSERT_NE(custom, nullptr);
        // A missing strip still leaves one image set, an empty one, and all 13 buttons.
        EXPECT_EQ(custom->ImageSets(), 1);
        EXPECT_EQ(ImageList_GetImageCount(custom->Images()), c.images);
        EXPECT_EQ(custom->GetNumItems(), 13);
        ReleaseICustToolbar(custom);
    }
    // Again: shown, nothing added.
    KALDOToolbar& t = *KALDOToolbar::Get();
    // Makes sure the toolbar is up, so that the count and window taken next are the baseline for
    // the second opening.
    t.Open();
    const std::size_t bars = Bars();
    t.m_tool_bar->setVisible(false);
    const HWND window = t.m_cust_toolbar_window;
    t.Open();
    EXPECT_TRUE(t.m_tool_bar->isVisible());
    EXPECT_EQ(Bars(), bars);
    EXPECT_EQ(t.m_cust_toolbar_window, window);
    EXPECT_EQ(ToolCount(t), 13);
}

// With the plug-in's table every command sits in a fly-off: no button changes. A stand-alone
// command's check button follows the command.
TEST_F(MaxToolbarTest, CommandButtonsFollowTheirCommands)
{
    KALDOToolbar& plugin = *KALDOToolbar::Get();
    plugin.SetButtonState(20004, false, true);  // closed: nothing
    plugin.Open();
    // Greyed and checked at once is put on by hand. RefreshButtons has no command to take a state
    // from, so both flags must still be there in the loop below.
    for (int id : {20000, 20004, 20009, 20031}) plugin.SetButtonState(id, false, true);
    plugin.RefreshButtons();
    for (int id : {20000, 20004, 20009, 20031}) {
        ICustButton* b = Button(plugin, id);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->IsEnabled()) << id;
        EXPECT_TRUE(b->IsChecked()) << id;
        ReleaseICustButton(b);
    }

    MaxPluginDescTable table;
    table.Add(MoveUtil_GetClassDesc(), Crc64OfName("MoveUtil"), true, L"move", L"", "Move tool");
    // A null class description with a command's key makes this a stand-alone command: entry 1, so
    // id 20001, and a check button. The utility above it is entry 0 and a push button.
    table.Add(nullptr, GridCmd::kShortKey, true, L"grid", L"", "Grid");
    KALDOToolbar t(table);
    // Constructing a toolbar makes it the one Get returns, so the earlier plug-in toolbar is not
    // used from here on.
    EXPECT_EQ(KALDOToolbar::Get(), &t);
    t.Open();
    ICustButton* grid = Button(t, 20001);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetType(), CBT_CHECK);
    const auto expectState = [&](const char* when) {
        SCOPED_TRACE(when);
        // The expected state is asked of a command made on the spot, which reads the current
        // state, so no order of states is written down here.
        const GridCmd cmd;
        EXPECT_EQ(grid->IsEnabled() != FALSE, cmd.IsEnabled());
        EXPECT_EQ(grid->IsChecked() != FALSE, cmd.IsActive());
    };
    expectState("opened");
    // These guard the comparison itself: it would also pass if the button never changed.
    bool sawGreyed = false, sawChecked = false;
    // The UCS mode and the grid switched by their commands; the buttons refreshed by a panel.
    MaxNumPanel panel(0);
    // Steps 0 and 2 switch the UCS mode, 1 and 3 the grid, and the button is compared after each
    // one.
    for (int step = 0; step < 4; ++step) {
        if (step % 2 == 0) AutoUcsCmd().Execute(*scene);
        else GridCmd().Execute(*scene);
        panel.Refresh();
        expectState(("step " + std::to_string(step)).c_str());
        sawGreyed |= grid->IsEnabled() == FALSE;
        sawChecked |= grid->IsChecked() != FALSE;
    }
    EXPECT_TRUE(sawGreyed);
    EXPECT_TRUE(sawChecked);
    // A click runs the command and refreshes.
    const bool was = GridCmd().IsActive();
    // No panel is refreshed after this click, so the handler has to bring the button up to date
    // itself.
    EXPECT_EQ(Click(t, 20001), 1);
    EXPECT_NE(GridCmd().IsActive(), was);
    expectState("clicked");
    // The move utility's push button is never refreshed.
    ICustButton* move = Button(t, 20000);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->GetType(), CBT_PUSH);
    ReleaseICustButton(move);
    ReleaseICustButton(grid);
}

TEST_F(MaxToolbarTest, ToolTipsAndClicksThroughTheHandler)
{
    KALDOToolbar& t = *KALDOToolbar::Get();
    t.Open();
    // Kept to the end of the test, because the current fly-off position decides which entry an id
    // stands for.
    ICustButton* knife = Button(t, 20035);
    ICustButton* support = Button(t, 20000);
    ASSERT_TRUE(knife && support);
    // Position 2 of the knife's group is entry 38, not 37, as entry 36 has no button. A null
    // button leaves the fly-offs alone; 20046 is an entry without a button, and its request is
    // answered all the same.
    const struct {
        ICustButton* button;
        int position;
        std::uintptr_t id;
        const char16_t* tip;
    } tips[] = {{knife, 2, 20035, u"Rectangle Cut"}, {knife, 0, 20035, u"Knife"},
                {knife, 4, 20035, u"Arc Cut"},       {support, 1, 20000, u"KALDO Forum web page"},
                {nullptr, 0, 20031, u"Move tool"},   {nullptr, 0, 20046, u""},  // KaldoObj's entry has no tool-tip
                {knife, 9, 20035, u"Knife"}};  // no entry at the position: the group's first
    for (const auto& c : tips) {
        SCOPED_TRACE(c.id);
        if (c.button) c.button->SetCurFlyOff(c.position);
        std::u16string text;
        EXPECT_EQ(ToolTip(t, c.id, text), 1);
        EXPECT_EQ(text, c.tip);
    }
    std::u16string text;
    // The 49 entries cover 20000 to 20048, so these are the ids just outside on both sides and the
    // two extremes. The request still counts as handled, with no text.
    for (std::uintptr_t id : {std::uintptr_t(19999), std::uintptr_t(20049), std::uintptr_t(0), ~std::uintptr_t(0)}) {
        EXPECT_EQ(ToolTip(t, id, text), 1) << id;
        EXPECT_EQ(text, u"") << id;
    }
    // Unlike a tool-tip request, a click on an id outside the table is left unhandled.
    for (int id : {0, 19999, 20049, 65535}) EXPECT_EQ(Click(t, id), 0) << id;
    EXPECT_EQ(ToolTip(t, 20035, text, TTN_GETDISPINFOW + 1), 0);
    // A valid id in WPARAM does not make another message a click.
    EXPECT_EQ(t.m_msg_handler->ProcessMessage(WM_SIZE, 20035, 0), 0);

    // Clicks: a wall, the move utility, ConvertCmd on a selected box.
    auto* wall = Button(t, 20014);
    ASSERT_NE(wall, nullptr);
    // Position 0 is the group's first entry, 14; the click starts the entry the fly-off shows.
    wall->SetCurFlyOff(0);
    ReleaseICustButton(wall);
    EXPECT_EQ(Click(t, 20014), 1);
    EXPECT_EQ(maxsim::CreationStartedFrom(), WallObj_GetClassDesc());
    // Each click is also checked for not doing the other's work: the wall opens no utility, and
    // after the utility the creation count is still 1.
    EXPECT_EQ(maxsim::UtilityOpens(), 0);
    EXPECT_EQ(Click(t, 20031), 1);
    EXPECT_EQ(maxsim::OpenedUtility(), MoveUtil_GetClassDesc());
    EXPECT_EQ(maxsim::CreationStarts(), 1);
    MaxObject* box = NewObject(BoxObj::kShortKey);
    INode* node = NodeOf(box, L"box");
    // The box gets its size and mesh before the selection, so the command has something to
    // convert.
    SizeBox(box, 1, 1, 1);
    box->BuildGObj();
    GetCOREInterface()->SelectNode(node);
    auto* convert = Button(t, 20004);
    ASSERT_NE(convert, nullptr);
    convert->SetCurFlyOff(0);
    ReleaseICustButton(convert);
    // Through the docking host, as the host hands the hosted window's messages on.
    auto* host = dynamic_cast<MaxSDK::QmaxDockingWinHost*>(t.m_tool_bar->widget());
    ASSERT_NE(host, nullptr);
    // A marker: the host reports a handled message by its return value and leaves the result
    // untouched.
    long result = 77;
    EXPECT_TRUE(host->SendNative(WM_COMMAND, 20004, 0, &result));
    EXPECT_EQ(result, 77);
    // The box's node gave way to a node of an editable mesh.
    INode* root = GetCOREInterface()->GetRootNode();
    // Fatal, as the only child is read next. The pointer to the box's old node must not be used
    // after the conversion.
    ASSERT_EQ(root->NumberOfChildren(), 1);
    EXPECT_EQ(root->GetChildNode(0)->GetObjectRef()->ClassID(), triObjectClassID);
    EXPECT_FALSE(host->SendNative(WM_COMMAND, 19000, 0, &result));
    ReleaseICustButton(knife);
    ReleaseICustButton(support);
}

TEST_F(MaxToolbarTest, TheStartUpOptionAndTheOptionsCommand)
{
    Tag* option = g_opt->OptionTag("Global", "StartupToolbar");
    ASSERT_NE(option, nullptr);
    KALDOToolbar& t = *KALDOToolbar::Get();
    // 0 never opens, 1 opens on each start and stays, 2 opens once and falls back to 0.
    const struct {
        int value;
        bool opens;
        int after;
    } cases[] = {{0, false, 0}, {2, true, 0}, {0, false, 0}, {1, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        *option->IntM() = c.value;
        // The bar does not exist until the first opening, hence the null checks. It is hidden
        // before the call, so if it is visible afterwards the call has shown it.
        const bool before = t.m_tool_bar && t.m_tool_bar->isVisible();
        if (t.m_tool_bar) t.m_tool_bar->setVisible(false);
        // The answer is ok whether or not the toolbar opens.
        EXPECT_EQ(CreateKALDO5Toolbar_cf(nullptr, 0), ok);
        EXPECT_EQ(t.m_tool_bar && t.m_tool_bar->isVisible(), c.opens) << before;
        EXPECT_EQ(option->Int(), c.after);
    }
    // With 2 the first call opens and the next does nothing.
    *option->IntM() = 2;
    t.m_tool_bar->setVisible(false);
    CreateKALDO5Toolbar_cf(nullptr, 0);
    EXPECT_TRUE(t.m_tool_bar->isVisible());
    // Hidden again, so that the second call, which now finds 0, would be noticed if it opened the
    // bar.
    t.m_tool_bar->setVisible(false);
    CreateKALDO5Toolbar_cf(nullptr, 0);
    EXPECT_FALSE(t.m_tool_bar->isVisible());
    // The options' own command opens it.
    g_opt->OpenToolbar();
    // The start-up option is 0 by now, so this opening does not depend on it.
    EXPECT_TRUE(t.m_tool_bar->isVisible());
}

}  // namespace
