// The utility tools and the commands in the stand-in host: the move utility on two selected cubes
// (one press applies once, one undo group, Esc, the right button), a fresh utility per activation,
// the sub-dialog of a gone tool, the selection check and the messages; the commands' states, runs
// and questions, the web pages, and the message plug-in's change events.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/edit/MoveUtil.h"
#include "core/edit/VectorTool.h"
#include "core/options/Opt.h"
#include "core/options/commands/SupportCommands.h"
#include "core/scene/CleanupCmd.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dToolScript.h"

namespace {

constexpr Int32 kMoveId = 1038825;

using Xyz = std::vector<double>;
Xyz Off(const BaseObject* op)
{
    const Vector v = op->GetMg().off;
    return {v.x, v.y, v.z};
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class C4dUtilityTool : public C4dPluginFixture {
protected:
    void SetUp() override
    {
        C4dPluginFixture::SetUp();
        // Earlier deletions and copies of the plug-in may have left the class-wide flag set.
        C4dUtilObj::m_ignore_sel_change = false;
        tool = dynamic_cast<C4dUtilObj*>(m_host.ToolOf(kMoveId));
        ASSERT_NE(tool, nullptr);
        SetScriptTopView(bd);
        a = Add(Ocube, "a");
        b = Add(Ocube, "b");
        a->SetMg(Matrix{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        b->SetMg(Matrix{{2, 0, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        doc->SetActiveObject(a, SELECTION_NEW);
        doc->SetActiveObject(b, SELECTION_ADD);
    }
    void TearDown() override
    {
        doc->SetAction(0);
        C4dPluginFixture::TearDown();
    }
    MoveUtil* Move() const { return dynamic_cast<MoveUtil*>(tool->UtilM()); }
    std::string OptionsFile() const { return m_home / "Library/Preferences/Ostrafen/Cinema 4D/ver5.5/options.cfg"; }
    // A click at the origin (the vector's pivot), then a press there dragged by (100, 0) pixels in
    // four moves (1 m at 0.01 m per pixel), ended with Esc when escape is set.
    std::vector<bool> ClickAndDrag(bool escape = false)
    {
        ToolInputScript s(bd);
        s.Click({0, 0, 0}).Down({0, 0, 0});
        for (double x : {0.25, 0.5, 0.75, 1.0}) s.Drag({x, 0, 0});
        s.Up(escape);
        return PlayToolInput(*tool, doc, &bd, s.steps);
    }
    Bool Mouse(Int32 channel, double x = 640, double y = 480)
    {
        ToolInputStep s;
        s.channel = channel, s.x = x, s.y = y;
        EditorWindow win;
        return tool->MouseInput(doc, data, &bd, &win, s.Container());
    }
    Bool Msg(Int32 type, void* t_data = nullptr) { return tool->Message(doc, data, type, t_data); }

    C4dUtilObj* tool = nullptr;
    BaseDraw bd;
    BaseContainer data;
    BaseObject* a = nullptr;
    BaseObject* b = nullptr;
};

TEST_F(C4dUtilityTool, TheMoveUtilityMovesBothCubesOncePerDrag)
{
    doc->SetAction(kMoveId);
    ASSERT_TRUE(tool->IsUtil());
    ASSERT_NE(scene->FocusP(), nullptr);
    EXPECT_EQ(scene->FocusP()->m_key, MoveUtil::kShortKey);
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    ASSERT_NE(tool->PanelM(), nullptr);
    EXPECT_FALSE(tool->PanelM()->IsEnabledFlag());
    EXPECT_EQ(tool->UtilC()->SceneP(), scene);

    const int choices = scene->ChoiceCount(), groups = doc->UndoGroupCount();
    EXPECT_EQ(ClickAndDrag(), std::vector<bool>({true, true}));
    // Begun once: the second press finds the utility the focused choice.
    EXPECT_EQ(scene->ChoiceCount(), choices + 1);
    EXPECT_EQ(scene->FocusChoice(), tool->UtilC());
    EXPECT_TRUE(tool->PanelM()->IsEnabledFlag());
    EXPECT_EQ(Off(a), Xyz({1, 0, 0}));
    EXPECT_EQ(Off(b), Xyz({3, 0, 3}));
    EXPECT_FALSE(doc->IsUndoOpen());
    const int made = doc->UndoGroupCount() - groups;
    EXPECT_GE(made, 1);
    EXPECT_LE(made, 2);  // the pivot's click moves nothing and may leave a group of unchanged records
    EXPECT_TRUE(Exists(OptionsFile()));
    EXPECT_EQ(doc->actions.back(), kMoveId);
    // One change record per cube and step however many events the press had: the step's reverts
    // walk no more than the selection.
    std::set<std::pair<Int32, Int64>> changed;
    int changes = 0;
    for (const UndoLogEntry& e : doc->undoLog)
        if (e.type == UNDOTYPE_CHANGE) changes += changed.insert({e.group, e.object}).second ? 1 : 100;
    EXPECT_EQ(changes, 2 * made);

    // The drag's group undone: the cubes back where the press found them.
    ASSERT_TRUE(doc->DoUndo());
    EXPECT_EQ(Off(a), Xyz({0, 0, 0}));
    EXPECT_EQ(Off(b), Xyz({2, 0, 3}));

    // The right button ends the choice and disables the panel; again without a choice it switches
    // to the live selection, the focus kept.
    EXPECT_TRUE(Mouse(BFM_INPUT_MOUSERIGHT));
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_FALSE(tool->PanelM()->IsEnabledFlag());
    EXPECT_EQ(doc->GetAction(), kMoveId);
    EXPECT_TRUE(Mouse(BFM_INPUT_MOUSERIGHT));
    EXPECT_EQ(doc->GetAction(), C4dScene::kLiveSelectionTool);
    ASSERT_NE(scene->FocusP(), nullptr);
    EXPECT_EQ(scene->FocusP()->m_key, MoveUtil::kShortKey);
    EXPECT_FALSE(tool->IsUtil());
}

TEST_F(C4dUtilityTool, AnEscapedDragIsUndoneAndSavesNoOptions)
{
    doc->SetAction(kMoveId);
    EXPECT_EQ(ClickAndDrag(true), std::vector<bool>({true, true}));
    ASSERT_FALSE(doc->undoCalls.empty());
    EXPECT_TRUE(doc->undoCalls.back());
    EXPECT_EQ(Off(a), Xyz({0, 0, 0}));
    EXPECT_EQ(Off(b), Xyz({2, 0, 3}));
    EXPECT_FALSE(doc->IsUndoOpen());
    // Only the pivot's click saved the options: the file exists from it, not from the escape.
    const std::size_t saves = Exists(OptionsFile());
    EXPECT_EQ(saves, 1u);
}

TEST_F(C4dUtilityTool, InputTheToolDoesNotTake)
{
    doc->SetAction(kMoveId);
    EXPECT_FALSE(Mouse(BFM_INPUT_MOUSEMIDDLE));
    EXPECT_FALSE(Mouse(BFM_INPUT_MOUSEMOVE));
    EXPECT_FALSE(Mouse(BFM_INPUT_MOUSELEFT, std::nan(""), 10));
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    ToolInputStep key;
    key.channel = KEY_ESC;
    EditorWindow win;
    EXPECT_FALSE(tool->KeyboardInput(doc, data, &bd, &win, key.Container()));
    EXPECT_EQ(tool->GetState(doc), 0x40000000);
    EXPECT_EQ(tool->Draw(doc, data, &bd, nullptr, nullptr, TOOLDRAWFLAGS_HIGHLIGHT), TOOLDRAW_NONE);
    BaseContainer cursor;
    EXPECT_TRUE(tool->GetCursorInfo(doc, data, &bd, 10, 10, cursor));
    EXPECT_EQ(cursor.GetInt32(RESULT_CURSOR), MOUSE_CROSS);
    BaseContainer removal(BFM_CURSORINFO_REMOVE);
    EXPECT_TRUE(tool->GetCursorInfo(doc, data, &bd, 10, 10, removal));
    EXPECT_EQ(removal.GetInt32(RESULT_CURSOR), 0);
    // A tool that holds no utility takes no press.
    doc->SetAction(C4dChoiceTool::kId);
    EXPECT_FALSE(Mouse(BFM_INPUT_MOUSELEFT));
}

TEST_F(C4dUtilityTool, EachActivationWorksOnAFreshUtility)
{
    doc->SetAction(kMoveId);
    ASSERT_NE(Move(), nullptr);
    Tag* dist = Move()->VecP()->TagValueAt(VectorTool::kDist);
    static_cast<DblCell*>(dist->Value())->ValueM() = 5;
    doc->SetAction(C4dChoiceTool::kId);
    EXPECT_FALSE(tool->IsUtil());
    EXPECT_EQ(tool->UtilC(), nullptr);
    doc->SetAction(kMoveId);
    ASSERT_NE(Move(), nullptr);
    EXPECT_EQ(static_cast<DblCell*>(Move()->VecP()->TagValueAt(VectorTool::kDist)->Value())->Value(), 0);
}

TEST_F(C4dUtilityTool, TheDialogOfAGoneToolPassesToTheBaseOnly)
{
    doc->SetAction(kMoveId);
    SubDialog* dialog = tool->AllocSubDialog(nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->CreateLayout());
    BaseContainer msg, result;
    EXPECT_TRUE(dialog->Command(1, msg));
    EXPECT_TRUE(dialog->Message(msg, result));
    DeleteHostObj(dialog);

    // A tool of its own, gone before its dialog.
    auto* own = NewHostObj<C4dUtilObj_<MoveUtil>>();
    BaseContainer settings;
    own->InitTool(doc, settings, nullptr);
    dialog = own->AllocSubDialog(nullptr);
    own->FreeTool(doc, settings);
    EXPECT_TRUE(dialog->CreateLayout());
    EXPECT_TRUE(dialog->Command(1, msg));
    own->InitTool(doc, settings, nullptr);
    own->FreeTool(doc, settings);
    DeleteHostObj(own);
    EXPECT_TRUE(dialog->Command(1, msg));
    EXPECT_TRUE(dialog->Message(msg, result));
    EXPECT_TRUE(dialog->CreateLayout());
    DeleteHostObj(dialog);
}

TEST_F(C4dUtilityTool, TheSelectionCheckFollowsTheDocument)
{
    doc->SetAction(kMoveId);
    EXPECT_EQ(Mouse(BFM_INPUT_MOUSELEFT), true);
    ASSERT_NE(scene->FocusChoice(), nullptr);
    // The first check takes the selection (the tool started with none recorded): the choice ends.
    const int bases = m_host.toolBaseMessages;
    EXPECT_TRUE(Msg(MSG_TOOL_STATE));
    EXPECT_EQ(m_host.toolBaseMessages, bases + 1);
    EXPECT_EQ(tool->LastSelection()->GetCount(), 2);
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_FALSE(tool->PanelM()->IsEnabledFlag());
    // The same selection changes nothing.
    Mouse(BFM_INPUT_MOUSELEFT);
    ASSERT_NE(scene->FocusChoice(), nullptr);
    EXPECT_TRUE(Msg(MSG_TOOL_STATE2));
    EXPECT_NE(scene->FocusChoice(), nullptr);
    // After the plug-in itself deleted or cloned an object the next change is only taken.
    C4dUtilObj::m_ignore_sel_change = true;
    doc->SetActiveObject(b, SELECTION_SUB);
    const std::size_t actions = doc->actions.size();
    EXPECT_TRUE(Msg(MSG_TOOL_STATE));
    EXPECT_FALSE(C4dUtilObj::m_ignore_sel_change);
    EXPECT_EQ(tool->LastSelection()->GetCount(), 1);
    EXPECT_NE(scene->FocusChoice(), nullptr);
    EXPECT_EQ(doc->actions.size(), actions);
    // Any other change ends the choice and sets the utility's tool again.
    doc->SetActiveObject(b, SELECTION_ADD);
    EXPECT_TRUE(Msg(MSG_TOOL_STATE));
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    ASSERT_EQ(doc->actions.size(), actions + 1);
    EXPECT_EQ(doc->actions.back(), kMoveId);
}

TEST_F(C4dUtilityTool, MessagesOfUndoAndTheSnappingRecord)
{
    doc->SetAction(kMoveId);
    struct Case {
        Int32 info;
        bool refresh;
    };
    for (const Case c : {Case{MSG_DOCUMENTINFO_TYPE_UNDO, true}, Case{MSG_DOCUMENTINFO_TYPE_REDO, true},
                         Case{MSG_DOCUMENTINFO_TYPE_SETACTIVE, true}, Case{1016, false}}) {
        DocumentInfoData info{c.info, doc};
        const int sels = scene->SelCount();
        EXPECT_TRUE(Msg(MSG_DOCUMENTINFO, &info));
        EXPECT_EQ(scene->SelCount() > sels, c.refresh) << c.info;
    }
    ToolSnapRecord record;
    const int bases = m_host.toolBaseMessages;
    EXPECT_TRUE(Msg(MSG_TOOL_SNAPRECORD, &record));
    EXPECT_EQ(record.toolInput, 1);
    EXPECT_EQ(record.snapOwn, 0);
    EXPECT_EQ(m_host.toolBaseMessages, bases);
    EXPECT_TRUE(Msg(MSG_TOOL_SNAPRECORD, nullptr));
    EXPECT_TRUE(Msg(12345));
    EXPECT_EQ(m_host.toolBaseMessages, bases + 1);
}

// Writes the utility seeds of C4dToolInputFuzz into $KALDO_C4D_TOOL_SEEDS (skipped without it).
TEST_F(C4dUtilityTool, SeedsOfTheToolInputFuzzTarget)
{
    const char* dir = std::getenv("KALDO_C4D_TOOL_SEEDS");
    if (!dir) GTEST_SKIP() << "KALDO_C4D_TOOL_SEEDS not set";
    const auto save = [&](const std::string& name, unsigned char start, const std::vector<ToolInputStep>& steps) {
        std::vector<unsigned char> bytes{start};
        const std::vector<unsigned char> script = ToolInputBytes::Write(steps);
        bytes.insert(bytes.end(), script.begin(), script.end());
        FILE* f = std::fopen((std::string(dir) + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    ToolInputScript move(bd);
    move.Click({0, 0, 0}).Down({0, 0, 0}).Drag({0.5, 0, 0}).Drag({1, 0, 0}).Up();
    save("util_move_drag", 3, move.steps);
    ToolInputScript turns(bd);
    turns.Click({0, 0, 0}).Click({1, 0, 0}).Down({1, 0, 0}).Drag({1, 0, 1}).Up(true).Down({0, 0, 0},
                                                                                          BFM_INPUT_MOUSERIGHT);
    turns.Down({0, 0, 0}, BFM_INPUT_MOUSERIGHT).Click({2, 0, 2});
    save("util_rotate_escape_right", 4, turns.steps);
    // Selection changes between the presses, one after the wrap's own change, undo messages.
    ToolInputScript sel(bd);
    sel.Click({0, 0, 0}).Message(MSG_TOOL_STATE, 1).Down({0, 0, 0}).Drag({1, 0, 1}).Up();
    sel.Message(MSG_TOOL_STATE2, 8 + 2)
        .Message(MSG_TOOL_STATE, 0)
        .Message(MSG_DOCUMENTINFO, MSG_DOCUMENTINFO_TYPE_UNDO);
    sel.Message(MSG_DOCUMENTINFO, 1016).Message(MSG_TOOL_SNAPRECORD).Cursor({1, 0, 1}).Key(KEY_ESC).Click({3, 0, 0});
    save("util_knife_selection", 5, sel.steps);
    ToolInputScript bad(bd);
    bad.Click({0, 0, 0}).Down({1, 0, 0});
    bad.steps[0].x = std::nan("");
    bad.steps[1].moves = {{std::nan(""), 1}, {1e300, 0}, {-1e300, 1e300}, {3, 4}};
    save("util_move_bad_positions", 3, bad.steps);
}

// ---- the commands ----
using C4dCommands = C4dUtilityTool;

CommandData* Command(C4dHost& host, Int32 id)
{
    const C4dHost::Registration* r = host.Find(C4dHost::kCommand, id);
    return r ? dynamic_cast<CommandData*>(r->object) : nullptr;
}

TEST_F(C4dCommands, StatesFollowTheCells)
{
    CommandData* grid = Command(m_host, 1038465);
    ASSERT_NE(grid, nullptr);
    Tag* mode = g_opt.Obj()->OptionTag("SnapData", "Mode");
    auto* on = dynamic_cast<BoolCell*>(g_opt.Obj()->OptionTag("SnapData", "Grid")->Value());
    ASSERT_TRUE(mode && on);
    struct Case {
        int mode;
        bool grid;
        Int32 state;
    };
    for (const Case c : {Case{0, true, 0x3FFFFFFF}, Case{1, true, 0x7FFFFFFF}, Case{2, true, 0x7FFFFFFF},
                         Case{1, false, 0x40000000}, Case{0, false, 0}}) {
        *mode->IntDirt() = c.mode;
        on->ValueM() = c.grid;
        EXPECT_EQ(grid->GetState(doc), c.state) << c.mode << " " << c.grid;
    }
}

TEST_F(C4dCommands, ConvertRunsAsOneUndoGroup)
{
    BaseObject* wall = Add(kWallObjId, "wall");
    ASSERT_NE(SetWall(wall), nullptr);
    GObj& core = C4dWrap::BridgeOf(wall)->GObjM();
    core.DirtyRecur();
    ASSERT_TRUE(core.Build());
    doc->SetActiveObject(wall, SELECTION_NEW);
    const int groups = doc->UndoGroupCount();
    CommandData* convert = Command(m_host, 1038168);
    ASSERT_NE(convert, nullptr);
    const int events = m_host.eventAdds, updates = m_host.uiUpdates;
    EXPECT_TRUE(convert->Execute(doc));
    EXPECT_EQ(doc->UndoGroupCount(), groups + 1);
    EXPECT_FALSE(doc->IsUndoOpen());
    int polygons = 0;
    for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext()) polygons += op->GetType() == Opolygon;
    EXPECT_EQ(polygons, 1);
    EXPECT_GT(m_host.eventAdds, events);
    EXPECT_GT(m_host.uiUpdates, updates);
    EXPECT_FALSE(convert->Execute(nullptr));
}

TEST_F(C4dCommands, TheResetCommandsDeselectOnlyWithoutAQuestion)
{
    Tag* mode = g_opt.Obj()->OptionTag("SnapData", "Mode");
    const int standard = mode->Int();
    // Asked first: a cancel keeps the options and the selection, an OK resets the options only.
    CommandData* ask = Command(m_host, 1040105);
    ASSERT_NE(ask, nullptr);
    for (int answer : {0, 1}) {
        *mode->IntDirt() = standard + 1;
        m_host.questionAnswers.push_back(answer);
        const std::size_t questions = m_host.questions.size();
        EXPECT_TRUE(ask->Execute(doc));
        ASSERT_EQ(m_host.questions.size(), questions + 1);
        EXPECT_EQ(m_host.questions.back(), "Reset KALDO options to default?\n");  // no caption
        EXPECT_EQ(mode->Int(), answer ? standard : standard + 1) << answer;
        EXPECT_TRUE(a->GetBit(BIT_ACTIVE) && b->GetBit(BIT_ACTIVE));
    }
    // Without a question: everything deselected, then the options reset (made when missing).
    const C4dHost::Registration* r = m_host.Find(C4dHost::kCommand, 1037974);
    auto* reset = r ? dynamic_cast<CommandData*>(r->object) : nullptr;
    ASSERT_NE(reset, nullptr);
    *mode->IntDirt() = standard + 1;
    EXPECT_TRUE(reset->Execute(doc));
    EXPECT_EQ(doc->GetActiveObject(), nullptr);
    ASSERT_FALSE(doc->selectionSets.empty());
    EXPECT_EQ(doc->selectionSets.back(), std::make_pair(0LL, SELECTION_NEW));
    EXPECT_EQ(g_opt.Obj()->OptionTag("SnapData", "Mode")->Int(), standard);
    EXPECT_EQ(reset->GetState(doc), 0x40000000);
}

TEST_F(C4dCommands, WebPagesOpenOnlyWithAnAddress)
{
    const Web::Launcher previous = Web::SetLauncher(&C4dHost::RecordWebPage);
    struct Page {
        Int32 id;
        const char* (*set)(const char*);
        const char* address;
    };
    for (const Page p : {Page{1040104, &WebForumCmd::SetAddress, "https://forum.example.test/kaldo"},
                         Page{1040103, &WebSupportCmd::SetAddress, "https://support.example.test/kaldo"}}) {
        CommandData* web = Command(m_host, p.id);
        ASSERT_NE(web, nullptr);
        m_host.webPages.clear();
        // The build's settings are empty here: nothing opens.
        EXPECT_TRUE(web->Execute(doc)) << p.id;
        EXPECT_TRUE(m_host.webPages.empty()) << p.id;
        // A configured page opens once per run.
        const char* build = p.set(p.address);
        EXPECT_STREQ(build, "");
        EXPECT_TRUE(web->Execute(doc)) << p.id;
        EXPECT_EQ(m_host.webPages, std::vector<std::string>{p.address}) << p.id;
        EXPECT_EQ(web->GetState(doc), 0x40000000);
        p.set(build);
    }
    Web::SetLauncher(previous);
}

TEST_F(C4dCommands, ChangeEventsReachTheActiveToolOfThePlugIn)
{
    struct Case {
        Int32 action;
        Int32 id;
        bool sent;
    };
    for (const Case c :
         {Case{C4dChoiceTool::kId, 604, true}, Case{kMoveId, 604, true}, Case{C4dScene::kLiveSelectionTool, 604, false},
          Case{kMoveId, 605, false}, Case{C4dChoiceTool::kId, 0, false}}) {
        doc->SetAction(c.action);
        m_host.pluginMessages.clear();
        EXPECT_TRUE(m_host.SendCoreMessage(c.id, BaseContainer()));
        const std::vector<std::pair<int, int>> expected =
            c.sent ? std::vector<std::pair<int, int>>{{c.action, MSG_TOOL_STATE}} : std::vector<std::pair<int, int>>{};
        EXPECT_EQ(m_host.pluginMessages, expected) << c.action << " " << c.id;
    }
    // The move utility answered with its selection check: it took the document's selection.
    EXPECT_EQ(dynamic_cast<C4dUtilObj*>(m_host.ToolOf(kMoveId))->LastSelection()->GetCount(), 2);
}

}  // namespace
