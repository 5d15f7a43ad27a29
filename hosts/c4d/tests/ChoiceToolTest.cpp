// The main tool in the stand-in host: a wall drawn in a top view under one undo step and undone,
// the steps of its mouse input, the selection check, keys, hover and cursor, the messages, the
// sub-dialog's choice and the auto-parent option of the focus.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/objects/host/BoolObj.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/NetPnt.h"
#include "core/tools/NetTool.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dToolScript.h"

namespace {

constexpr Int32 kWallCommandId = 1038897;

std::size_t FileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? std::size_t(in.tellg()) : 0;
}

class C4dMainTool : public C4dPluginFixture {
protected:
    void SetUp() override
    {
        C4dPluginFixture::SetUp();
        const C4dHost::Registration* r = m_host.Find(C4dHost::kTool, C4dChoiceTool::kId);
        ASSERT_NE(r, nullptr);
        tool = dynamic_cast<C4dChoiceTool*>(r->object);
        ASSERT_NE(tool, nullptr);
        SetScriptTopView(bd);
        C4dChoiceTool::s_hoverX = C4dChoiceTool::s_hoverY = -1;
    }

    std::string OptionsFolder() const { return m_home / "Library/Preferences/Ostrafen/Cinema 4D/ver5.5"; }

    Bool Mouse(Int32 channel, double x = 100, double y = 100, EditorWindow* win = nullptr)
    {
        ToolInputStep s;
        s.channel = channel, s.x = x, s.y = y;
        EditorWindow none;
        return tool->MouseInput(doc, data, &bd, win ? win : &none, s.Container());
    }
    Bool Key(Int32 channel)
    {
        ToolInputStep s;
        s.channel = channel;
        EditorWindow win;
        return tool->KeyboardInput(doc, data, &bd, &win, s.Container());
    }
    // A wall of the plug-in in the document, its core object set up.
    BaseObject* Wall(const char* name = "wall")
    {
        BaseObject* op = Add(kWallObjId, name);
        SetWall(op);
        return op;
    }
    GObj* CoreOf(BaseObject* op) { return C4dWrap::BridgeOf(op) ? C4dWrap::BridgeOf(op)->GObjP() : nullptr; }
    // The focus with op's object begun in mode 2, as a selection of op makes it.
    void Edit(BaseObject* op)
    {
        doc->SetActiveObject(op, SELECTION_NEW);
        ASSERT_TRUE(C4dChoiceTool::SyncDocumentAndScene(doc, *scene));
        ASSERT_EQ(scene->FocusChoice(), CoreOf(op));
    }

    C4dChoiceTool* tool = nullptr;
    BaseDraw bd;
    BaseContainer data;
};

}  // namespace

// The user's road: the wall command, then a press and drag in a top view that the wall's chain
// tool turns into (0, 0) -> (4, 0): one wall under one undo group, its closed cache, undone and
// redone.
TEST_F(C4dMainTool, AWallDrawnInATopViewIsOneUndoStep)
{
    ASSERT_TRUE(SetWallOptions(0.3, 2.5));
    auto* command = dynamic_cast<CreateGObjCommand*>(m_host.Find(C4dHost::kCommand, kWallCommandId)->object);
    ASSERT_NE(command, nullptr);
    doc->modes.clear();
    ASSERT_TRUE(command->Execute(doc));
    EXPECT_EQ(doc->GetAction(), C4dChoiceTool::kId);
    ASSERT_GE(doc->modes.size(), 2u);
    EXPECT_EQ(std::vector<Int32>(doc->modes.end() - 2, doc->modes.end()), (std::vector<Int32>{1, 11}));
    EXPECT_EQ(command->GetState(doc), 0x7FFFFFFF);
    EXPECT_EQ(doc->GetFirstObject(), nullptr);

    // A hover, a click at (0, 0), hovers along the chain and a click at (4, 0) in the work plane.
    ToolInputScript script(bd);
    script.Cursor({0, 0, 0}).Click({0, 0, 0}).Cursor({2, 0, 0}).Cursor({4, 0, 0}).Click({4, 0, 0});
    EXPECT_EQ(PlayToolInput(*tool, doc, &bd, script.steps), std::vector<bool>(5, true));

    BaseObject* op = doc->GetFirstObject();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->GetType(), kWallObjId);
    EXPECT_EQ(op->GetNext(), nullptr);
    auto* wall = dynamic_cast<WallObj*>(CoreOf(op));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(scene->FocusChoice(), wall);
    const ContNetPnt* points = wall->ToolP()->PointsP();
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->Count(), 2);
    const Vec3<double> chain[] = {{0, 0, 0}, {4, 0, 0}};
    for (int i = 0; i < 2; ++i) EXPECT_NEAR((points->At(i)->Pos() - chain[i]).Length(), 0.0, 1e-12) << i;

    EXPECT_EQ(doc->UndoGroupCount(), 1);
    ASSERT_FALSE(doc->undoLog.empty());
    EXPECT_EQ(doc->undoLog.front().type, UNDOTYPE_NEW);
    EXPECT_EQ(doc->undoLog.front().group, 0);
    const BUndo& undo = *scene->UndoC();
    EXPECT_FALSE(undo.m_open);
    int created = -1;
    for (int i = 0; i < undo.StepCount(); ++i)
        if (std::string(undo.StepName(i)) == "C4dTool") created = i;
    ASSERT_GE(created, 0);
    EXPECT_STREQ(undo.Step(created)->state.Text(), "E");
    EXPECT_EQ(FileSize(OptionsFolder() + "/options.cfg"), 488u);
    EXPECT_GT(FileSize(OptionsFolder() + "/options.cfgg"), 0u);

    auto* cache = dynamic_cast<PolygonObject*>(m_host.BuildCache(op));
    ASSERT_NE(cache, nullptr);
    double volume = 0;
    ASSERT_TRUE(ClosedWithVolume(*cache, volume));
    EXPECT_NEAR(std::fabs(volume), 3.0, 1e-9);

    ASSERT_TRUE(doc->DoUndo(false));
    EXPECT_EQ(doc->GetFirstObject(), nullptr);
    ASSERT_TRUE(doc->DoRedo());
    EXPECT_EQ(doc->GetFirstObject(), op);
}

// The steps of MouseInput by channel and focus.
TEST_F(C4dMainTool, MouseInputStepTable)
{
    BaseObject* op = Wall();
    const std::size_t redraws = m_host.drawViews.size();
    const int events = m_host.eventAdds, begun = scene->UndoC()->BegunCount();
    const double rayX = scene->C4dEventM().ray.origin.x;

    // A mouse move only redraws; the core sees no event.
    EXPECT_TRUE(Mouse(BFM_INPUT_MOUSEMOVE));
    ASSERT_EQ(m_host.drawViews.size(), redraws + 1);
    EXPECT_EQ(m_host.drawViews.back(), 0x502);
    EXPECT_EQ(m_host.eventAdds, events + 1);
    EXPECT_EQ(scene->C4dEventM().ray.origin.x, rayX);
    EXPECT_EQ(scene->UndoC()->BegunCount(), begun);

    // The middle button is not taken.
    EXPECT_FALSE(Mouse(BFM_INPUT_MOUSEMIDDLE));

    // The right button with a choice ends the edit and saves the options; the main tool stays.
    Edit(op);
    EXPECT_TRUE(Mouse(BFM_INPUT_MOUSERIGHT));
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_EQ(doc->GetAction(), C4dChoiceTool::kId);
    EXPECT_EQ(FileSize(OptionsFolder() + "/options.cfg"), 488u);
    // Without a choice: the focus goes and the live selection takes over.
    scene->ReAllocFocus(WallObj::kShortKey);
    EXPECT_TRUE(Mouse(BFM_INPUT_MOUSERIGHT));
    EXPECT_EQ(scene->FocusP(), nullptr);
    EXPECT_EQ(doc->GetAction(), C4dScene::kLiveSelectionTool);

    // A left click with no focus and no object of the plug-in active: nothing, no redraw.
    doc->SetActiveObject(nullptr, SELECTION_NEW);
    const std::size_t before = m_host.drawViews.size();
    EXPECT_FALSE(Mouse(BFM_INPUT_MOUSELEFT));
    EXPECT_EQ(m_host.drawViews.size(), before);

    // A fresh focus of a utility: its tool, nothing else.
    const C4dPluginDesc* move = C4dPluginDescTable::FindByCinemaId(1038825);
    ASSERT_NE(move, nullptr);
    scene->ReAllocFocus(move->CellSKey());
    const int begunBefore = scene->UndoC()->BegunCount();
    EXPECT_FALSE(Mouse(BFM_INPUT_MOUSELEFT));
    EXPECT_EQ(doc->GetAction(), 1038825);
    EXPECT_EQ(m_host.drawViews.size(), before);
    EXPECT_EQ(scene->UndoC()->BegunCount(), begunBefore);
    EXPECT_EQ(doc->GetFirstObject(), op);
    EXPECT_EQ(op->GetNext(), nullptr);
}

// A class with no descriptor, a host object that cannot be made, or a press at no position creates
// nothing and leaves no step open.
TEST_F(C4dMainTool, AFocusWithoutDescriptorOrAPressAtNoPositionCreatesNothing)
{
    doc->SetAction(C4dChoiceTool::kId);
    scene->ReAllocFocus(BoolObj::kShortKey);
    EXPECT_FALSE(Mouse(BFM_INPUT_MOUSELEFT));
    EXPECT_EQ(doc->GetFirstObject(), nullptr);
    EXPECT_FALSE(scene->UndoC()->m_open);
    EXPECT_FALSE(doc->IsUndoOpen());

    // A host object that cannot be made: the creation's step cancelled, an ordinary click.
    scene->ReAllocFocus(WallObj::kShortKey);
    m_host.failObjectAlloc = true;
    EXPECT_FALSE(Mouse(BFM_INPUT_MOUSELEFT));
    m_host.failObjectAlloc = false;
    EXPECT_EQ(doc->GetFirstObject(), nullptr);
    EXPECT_FALSE(scene->UndoC()->m_open);
    EXPECT_FALSE(doc->IsUndoOpen());
    EXPECT_STREQ(scene->UndoC()->StepName(scene->UndoC()->StepCount() - 1), "C4dTool");
    EXPECT_STREQ(scene->UndoC()->Step(scene->UndoC()->StepCount() - 1)->state.Text(), "C");

    scene->ReAllocFocus(WallObj::kShortKey);
    const int begun = scene->UndoC()->BegunCount();
    for (double bad : {std::nan(""), HUGE_VAL}) {
        EXPECT_FALSE(Mouse(BFM_INPUT_MOUSELEFT, bad, 100));
        EXPECT_FALSE(Mouse(BFM_INPUT_MOUSELEFT, 100, -bad));
    }
    EXPECT_EQ(doc->GetFirstObject(), nullptr);
    EXPECT_EQ(scene->UndoC()->BegunCount(), begun);
}

// A drag ended with Esc undoes the document's last step and saves nothing; a step still open
// after the press is closed.
TEST_F(C4dMainTool, EscapedDragUndoesAndAnOpenStepIsClosed)
{
    BaseObject* op = Wall();
    doc->SetAction(C4dChoiceTool::kId);
    Edit(op);
    const std::string cfg = OptionsFolder() + "/options.cfg";
    std::remove(cfg.c_str());
    EditorWindow win;
    win.scripts.push_back({{{0, 0}, {5, 0}, {0, 3}}, true});
    EXPECT_TRUE(Mouse(BFM_INPUT_MOUSELEFT, 500, 400, &win));
    EXPECT_EQ(doc->undoCalls, (std::vector<bool>{true}));
    EXPECT_EQ(FileSize(cfg), 0u);
    ASSERT_EQ(win.starts.size(), 1u);
    EXPECT_EQ(win.starts[0].button, 0xF000);
    EXPECT_EQ(win.starts[0].flags, 3);
    EXPECT_EQ(win.dragEnds, 1);

    // Moves of none are skipped: two moves, two active-view redraws between the press and the end.
    const std::size_t redraws = m_host.drawViews.size();
    win.scripts.push_back({{{0, 0}, {5, 0}, {0, 0}, {0, 3}}, false});
    EXPECT_TRUE(Mouse(BFM_INPUT_MOUSELEFT, 500, 400, &win));
    EXPECT_EQ(m_host.drawViews.size(), redraws + 3);
    EXPECT_EQ(FileSize(cfg), 488u);
    EXPECT_EQ(doc->undoCalls.size(), 1u);

    // No window: the press drives nothing, and the step left open is closed.
    scene->UndoM()->Begin("Pending", "");
    EXPECT_TRUE(tool->MouseInput(doc, data, &bd, nullptr, ToolInputStep().Container()));
    EXPECT_FALSE(scene->UndoC()->m_open);
    EXPECT_FALSE(doc->IsUndoOpen());
    EXPECT_STREQ(scene->UndoC()->Step(scene->UndoC()->StepCount() - 1)->state.Text(), "E");
}

// The selection check of messages 7 and 200000096: none or two, one without focus, one with a
// fresh focus (plug-in's and foreign), one with a choice (foreign, another of the plug-in's, the
// focused one); an unchanged selection does nothing.
TEST_F(C4dMainTool, SelectionCheck)
{
    BaseObject* a = Wall("a");
    BaseObject* b = Wall("b");
    BaseObject* foreign = Add(Onull, "null");
    const auto message = [&](Int32 type = MSG_TOOL_STATE) { return tool->Message(doc, data, type, nullptr); };
    const auto actionsSince = [&](std::size_t n) {
        return std::vector<Int32>(doc->actions.begin() + std::ptrdiff_t(n), doc->actions.end());
    };
    const std::vector<Int32> mainTool{C4dChoiceTool::kId};

    // None selected (after a), then two: the choice ends, the main tool again.
    Edit(a);
    EXPECT_TRUE(message());
    EXPECT_EQ(scene->FocusChoice(), CoreOf(a));
    doc->SetActiveObject(nullptr, SELECTION_NEW);
    std::size_t n = doc->actions.size();
    EXPECT_TRUE(message());
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_EQ(actionsSince(n), mainTool);
    Edit(a);
    doc->SetActiveObject(b, SELECTION_ADD);
    n = doc->actions.size();
    EXPECT_TRUE(message(MSG_TOOL_STATE2));
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_EQ(actionsSince(n), mainTool);

    // One without a focus: nothing.
    scene->ResetFocus();
    doc->SetActiveObject(a, SELECTION_NEW);
    n = doc->actions.size();
    EXPECT_TRUE(message());
    EXPECT_EQ(scene->FocusP(), nullptr);
    EXPECT_EQ(actionsSince(n), std::vector<Int32>());
    // The same selection again: nothing, even with a focus now.
    scene->ReAllocFocus(WallObj::kShortKey);
    EXPECT_TRUE(message());
    EXPECT_EQ(scene->FocusChoice(), nullptr);

    // One of the plug-in's with a fresh focus begins its edit (mode 2); a foreign one only
    // restarts the main tool.
    doc->SetActiveObject(b, SELECTION_NEW);
    n = doc->actions.size();
    EXPECT_TRUE(message());
    EXPECT_EQ(scene->FocusChoice(), CoreOf(b));
    EXPECT_EQ(scene->FocusP()->m_mode, FOCUS_EDIT);
    EXPECT_EQ(actionsSince(n), std::vector<Int32>());
    scene->EndChoice();
    doc->SetActiveObject(foreign, SELECTION_NEW);
    n = doc->actions.size();
    EXPECT_TRUE(message());
    EXPECT_NE(scene->FocusP(), nullptr);
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_EQ(actionsSince(n), mainTool);

    // With a choice: the focused one does nothing, another of the plug-in's takes the edit, a
    // foreign one ends it.
    Edit(a);
    tool->Message(doc, data, MSG_TOOL_STATE, nullptr);
    n = doc->actions.size();
    doc->SetActiveObject(a, SELECTION_NEW);
    EXPECT_TRUE(message());
    EXPECT_EQ(scene->FocusChoice(), CoreOf(a));
    doc->SetActiveObject(b, SELECTION_NEW);
    EXPECT_TRUE(message());
    EXPECT_EQ(scene->FocusChoice(), CoreOf(b));
    EXPECT_EQ(actionsSince(n), std::vector<Int32>());
    doc->SetActiveObject(foreign, SELECTION_NEW);
    EXPECT_TRUE(message());
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_EQ(actionsSince(n), mainTool);
    EXPECT_EQ(tool->LastSelection()->GetCount(), 1);
    EXPECT_EQ(tool->LastSelection()->GetIndex(0), foreign);
}

// Undo and redo re-synchronise the focus with the active object; other document information
// does nothing. Every message ends in the base's.
TEST_F(C4dMainTool, UndoAndRedoResynchronise)
{
    BaseObject* op = Wall();
    doc->SetActiveObject(op, SELECTION_NEW);
    for (Int32 type : {MSG_DOCUMENTINFO_TYPE_UNDO, MSG_DOCUMENTINFO_TYPE_REDO, MSG_DOCUMENTINFO_TYPE_SETACTIVE}) {
        SCOPED_TRACE(type);
        scene->ResetFocus();
        DocumentInfoData info{type, doc};
        const int base = m_host.toolBaseMessages;
        EXPECT_TRUE(tool->Message(doc, data, MSG_DOCUMENTINFO, &info));
        EXPECT_EQ(m_host.toolBaseMessages, base + 1);
        EXPECT_EQ(scene->FocusChoice(), type == MSG_DOCUMENTINFO_TYPE_SETACTIVE ? nullptr : CoreOf(op));
    }
}

// Esc ends the edit (options saved) or drops a fresh focus; other keys are not taken.
TEST_F(C4dMainTool, KeyboardInput)
{
    BaseObject* op = Wall();
    Edit(op);
    const std::string cfg = OptionsFolder() + "/options.cfg";
    std::remove(cfg.c_str());
    EXPECT_TRUE(Key(KEY_ESC));
    EXPECT_EQ(scene->FocusChoice(), nullptr);
    EXPECT_NE(scene->FocusP(), nullptr);
    EXPECT_EQ(FileSize(cfg), 488u);
    EXPECT_TRUE(Key(KEY_ESC));
    EXPECT_EQ(scene->FocusP(), nullptr);
    scene->ReAllocFocus(WallObj::kShortKey);
    EXPECT_FALSE(Key('a'));
    EXPECT_FALSE(Key(BFM_INPUT_MOUSELEFT));
    EXPECT_NE(scene->FocusP(), nullptr);
}

// The cursor: 'cirm' is answered at once; else the cross with a focus, the arrow without, and a
// hover that runs once per new pixel.
TEST_F(C4dMainTool, CursorAndHover)
{
    const std::size_t redraws = m_host.drawViews.size();
    BaseContainer remove(BFM_CURSORINFO_REMOVE);
    EXPECT_TRUE(tool->GetCursorInfo(doc, data, &bd, 10, 20, remove));
    EXPECT_EQ(remove.GetCount(), 0);
    EXPECT_EQ(m_host.drawViews.size(), redraws);

    BaseContainer bc;
    EXPECT_TRUE(tool->GetCursorInfo(doc, data, &bd, 10, 20, bc));
    EXPECT_EQ(bc.GetInt32(RESULT_CURSOR), MOUSE_NORMAL);
    ASSERT_EQ(m_host.drawViews.size(), redraws + 1);
    EXPECT_EQ(m_host.drawViews.back(), 0x402);
    EXPECT_EQ(scene->C4dEventM().type, MOUSE_HOVER);

    scene->ReAllocFocus(WallObj::kShortKey);
    scene->C4dEventM().type = MOUSE_UP;
    EXPECT_TRUE(tool->GetCursorInfo(doc, data, &bd, 10, 20, bc));
    EXPECT_EQ(bc.GetInt32(RESULT_CURSOR), MOUSE_CROSS);
    EXPECT_EQ(m_host.drawViews.size(), redraws + 1) << "the same pixel: no hover";
    EXPECT_EQ(scene->C4dEventM().type, MOUSE_UP);
    EXPECT_FALSE(C4dChoiceTool::MouseHover(doc, &bd, 10, 20));
    EXPECT_TRUE(C4dChoiceTool::MouseHover(doc, &bd, 11, 20));
    EXPECT_EQ(scene->C4dEventM().type, MOUSE_HOVER);
}

// The snapping record's two members, the base called; the state word; the tool's start and end;
// the drawing answer.
TEST_F(C4dMainTool, MessagesStateStartAndDrawing)
{
    ToolSnapRecord record;
    const int base = m_host.toolBaseMessages;
    EXPECT_TRUE(tool->Message(doc, data, MSG_TOOL_SNAPRECORD, &record));
    EXPECT_EQ(m_host.toolBaseMessages, base + 1);
    Int32 at72 = -1, at60 = -1;
    std::memcpy(&at72, reinterpret_cast<const unsigned char*>(&record) + 72, 4);
    std::memcpy(&at60, reinterpret_cast<const unsigned char*>(&record) + 60, 4);
    EXPECT_EQ(at72, 1);
    EXPECT_EQ(at60, 0);
    EXPECT_EQ(tool->GetState(doc), 0x40000000);

    // The start: mode 11 and a fresh focus for the active object of the plug-in.
    BaseObject* op = Wall();
    doc->SetActiveObject(op, SELECTION_NEW);
    doc->SetAction(0);
    doc->modes.clear();
    doc->SetAction(C4dChoiceTool::kId);
    EXPECT_EQ(doc->modes, (std::vector<Int32>{11}));
    ASSERT_NE(scene->FocusP(), nullptr);
    EXPECT_EQ(scene->FocusP()->m_key, WallObj::kShortKey);
    EXPECT_EQ(scene->FocusChoice(), nullptr);

    // Drawing: handles only with the plug-in's object active and a choice.
    EXPECT_EQ(tool->Draw(doc, data, &bd, nullptr, nullptr, TOOLDRAWFLAGS_HIGHLIGHT), TOOLDRAW_NONE);
    Edit(op);
    EXPECT_EQ(tool->Draw(doc, data, &bd, nullptr, nullptr, TOOLDRAWFLAGS_HIGHLIGHT), TOOLDRAW_HANDLES);
    EXPECT_EQ(tool->Draw(doc, data, &bd, nullptr, nullptr, 0), TOOLDRAW_HANDLES);

    // The end: the edit ended, the focus gone.
    doc->SetAction(C4dScene::kLiveSelectionTool);
    EXPECT_EQ(scene->FocusP(), nullptr);
    // The same id again starts nothing.
    doc->modes.clear();
    doc->SetAction(C4dScene::kLiveSelectionTool);
    EXPECT_TRUE(doc->modes.empty());
}

// The sub-dialog: its layout, the combo of the public descriptors by table index, the combo
// following the focus on 'drcl', and a chosen entry.
TEST_F(C4dMainTool, SubDialogChoice)
{
    SubDialog* sub = tool->AllocSubDialog(nullptr);
    auto* dialog = dynamic_cast<C4dChoiceToolDialog*>(sub);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ComboId(), -1);
    ASSERT_TRUE(dialog->CreateLayout());
    EXPECT_EQ(dialog->ComboId(), 5003);
    const auto& layout = dialog->Layout();
    ASSERT_EQ(layout.size(), 6u);
    EXPECT_EQ(layout[0].kind, GeModalDialog::kGroup);
    EXPECT_EQ((std::vector<Int32>{layout[0].id, layout[0].flags, layout[0].cols}), (std::vector<Int32>{5000, 56, 1}));
    EXPECT_EQ((std::vector<Int32>{layout[1].id, layout[1].flags, layout[1].cols, layout[1].rows}),
              (std::vector<Int32>{5001, 56, 2, 1}));
    EXPECT_EQ(layout[2].id, 5002);
    EXPECT_EQ(layout[2].text.ToUtf8(), "Choice:");
    const GeModalDialog::Gadget& combo = layout[3];
    EXPECT_EQ(combo.kind, GeModalDialog::kComboBox);
    EXPECT_EQ(combo.flags, 56);
    const Container<C4dPluginDesc>& table = C4dPluginDescTable::s_c4d_plugin_desc_table;
    std::vector<Int32> ids;
    for (int i = 0; i < table.Count(); ++i)
        if (table[i]->IsPublic()) ids.push_back(i);
    ASSERT_EQ(combo.children.size(), ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(combo.children[k].id, ids[k]);
    std::string box, wall;
    for (const auto& c : combo.children) {
        if (c.id == 9) box = c.text.ToUtf8();
        if (c.id == 14) wall = c.text.ToUtf8();
        EXPECT_NE(c.id, 6);  // hidden rows are skipped
        EXPECT_NE(c.id, 8);
    }
    EXPECT_EQ(box, "Box&i1037406&");
    EXPECT_EQ(wall, "Wall&i1037411&");

    BaseContainer drcl(BFM_CORE_MESSAGE), result;
    drcl.SetInt32(BFM_CORE_ID, EVMSG_DOCUMENTRECALCULATED);
    scene->ReAllocFocus(WallObj::kShortKey);
    EXPECT_TRUE(dialog->Message(drcl, result));
    Int32 value = -2;
    ASSERT_TRUE(dialog->GetInt32(5003, value));
    EXPECT_EQ(value, 14);
    scene->ResetFocus();
    EXPECT_TRUE(dialog->Message(drcl, result));
    dialog->GetInt32(5003, value);
    EXPECT_EQ(value, -1);

    // Choosing the box: its focus and a redraw; choosing a utility: its tool.
    const std::size_t redraws = m_host.drawViews.size();
    dialog->SetInt32(5003, 9);
    EXPECT_TRUE(dialog->Command(5003, BaseContainer()));
    ASSERT_NE(scene->FocusP(), nullptr);
    EXPECT_EQ(scene->FocusP()->m_key, table[9]->CellSKey());
    EXPECT_EQ(m_host.drawViews.size(), redraws + 1);
    for (int i = 0; i < table.Count(); ++i)
        if (table[i]->Id() == 1038825) dialog->SetInt32(5003, i);
    EXPECT_TRUE(dialog->Command(5003, BaseContainer()));
    EXPECT_EQ(doc->GetAction(), 1038825);
    // An index outside the table does nothing.
    dialog->SetInt32(5003, table.Count());
    EXPECT_TRUE(dialog->Command(5003, BaseContainer()));
    EXPECT_EQ(m_host.drawViews.size(), redraws + 2);
    DeleteHostObj(sub);
}

// The auto-parent option of the focus class.
TEST_F(C4dMainTool, AutoParentOptionOfTheFocus)
{
    G_C4dChoiceTool* state = C4dChoiceTool::s_state.Obj();
    ASSERT_NE(state, nullptr);
    const auto option = [](int position) { return dynamic_cast<HCell*>(g_opt.Obj()->TagValueAt(position)->Value()); };
    const struct {
        unsigned long long key;
        HCell* expected;
    } cases[] = {
        {WallObj::kShortKey, option(Opt::kBoolAutoParent)},
        {Crc64OfName("FloorObj"), option(Opt::kPickAutoParent)},
        {Crc64OfName("WinDoorObj"), option(Opt::kWinDoorAutoParent)},
        {Crc64OfName("MoveUtil"), nullptr},
    };
    for (int i = 0; i < 3; ++i) ASSERT_NE(cases[i].expected, nullptr);
    for (const auto& c : cases) {
        scene->ReAllocFocus(c.key);
        EXPECT_EQ(state->CalcOptAutoParentTag().Obj(), c.expected) << c.key;
    }
    scene->ResetFocus();
    EXPECT_EQ(state->CalcOptAutoParentTag().Obj(), nullptr);
}

// The state cell: its two tags, defaults, and the edit button's route to MsgEdit.
TEST_F(C4dMainTool, StateCell)
{
    G_C4dChoiceTool* state = C4dChoiceTool::s_state.Obj();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->TagCount(), 2);
    ASSERT_NE(state->EditingM(), nullptr);
    ASSERT_NE(state->PanelM(), nullptr);
    EXPECT_EQ(&state->Tool(), tool);
    state->EditingM()->ValueM() = true;
    state->DefaultTags();
    EXPECT_FALSE(state->EditingM()->Value());
    EXPECT_NE(G_C4dChoiceTool_GetNumPanel(), nullptr);
    EXPECT_EQ(G_C4dChoiceTool_GetNumPanel(), G_C4dChoiceTool_GetNumPanel());

    // MsgEdit: the single selected object of the plug-in begins its edit under the main tool.
    BaseObject* op = Wall();
    doc->SetActiveObject(op, SELECTION_NEW);
    doc->SetAction(0);
    state->MsgEdit();
    EXPECT_EQ(doc->GetAction(), C4dChoiceTool::kId);
    EXPECT_EQ(scene->FocusChoice(), CoreOf(op));
    EXPECT_EQ(op->messages.empty() ? -1 : op->messages.back(), MSG_TOOL_STATE);
    // Two selected: nothing.
    scene->ResetFocus();
    doc->SetActiveObject(Wall("other"), SELECTION_ADD);
    state->MsgEdit();
    EXPECT_EQ(scene->FocusP(), nullptr);
}

// The scripts of these tests as the input fuzz target's seeds (start byte, then the script), into
// the folder KALDO_C4D_TOOL_SEEDS names (nothing without it).
TEST_F(C4dMainTool, SeedsOfTheToolInputFuzzTarget)
{
    const char* dir = std::getenv("KALDO_C4D_TOOL_SEEDS");
    if (!dir) GTEST_SKIP() << "KALDO_C4D_TOOL_SEEDS not set";
    const auto save = [&](const std::string& name, unsigned char start, const std::vector<ToolInputStep>& steps) {
        std::vector<unsigned char> bytes{start};
        const std::vector<unsigned char> script = ToolInputBytes::Write(steps);
        bytes.insert(bytes.end(), script.begin(), script.end());
        ASSERT_EQ(ToolInputBytes::Read(bytes.data() + 1, bytes.size() - 1).size(), steps.size());
        FILE* f = std::fopen((std::string(dir) + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    ToolInputScript road(bd);
    road.Cursor({0, 0, 0}).Click({0, 0, 0}).Cursor({2, 0, 0}).Cursor({4, 0, 0}).Click({4, 0, 0});
    save("wall_road", 0, road.steps);

    ToolInputScript channels(bd);
    channels.Down({1, 0, 1}, BFM_INPUT_MOUSEMOVE).Down({1, 0, 1}, BFM_INPUT_MOUSERIGHT);
    channels.Down({1, 0, 1}, BFM_INPUT_MOUSEMIDDLE).Down({1, 0, 1}, 12345).Click({1, 0, 1});
    save("channels", 1, channels.steps);

    ToolInputScript escaped(bd);
    escaped.Down({0, 0, 0}).Drag({0, 0, 0}).Drag({1, 0, 0}).Drag({1, 0, 2}).Up(true).Click({3, 0, 0});
    save("escaped_drag", 1, escaped.steps);

    ToolInputScript keys(bd);
    keys.Key(KEY_ESC).Key('a').Key(KEY_ESC).Cursor({0, 0, 0}, true).Cursor({0, 0, 0}).Cursor({0, 0, 0});
    save("keys_cursor", 1, keys.steps);

    ToolInputScript messages(bd);
    messages.Message(MSG_TOOL_STATE).Message(MSG_TOOL_STATE2).Message(MSG_DOCUMENTINFO, MSG_DOCUMENTINFO_TYPE_UNDO);
    messages.Message(MSG_DOCUMENTINFO, MSG_DOCUMENTINFO_TYPE_REDO).Message(MSG_DOCUMENTINFO, 1015);
    messages.Message(MSG_TOOL_SNAPRECORD).Message(99).Click({2, 0, 0});
    save("messages", 2, messages.steps);

    // Positions missing, NaN and huge; moves that are no numbers; a long drag.
    ToolInputScript bad(bd);
    bad.Click({0, 0, 0}).Click({1, 0, 0}).Click({2, 0, 0}).Click({3, 0, 0});
    bad.steps[0].hasX = false;
    bad.steps[1].x = std::nan("");
    bad.steps[2].y = 1e308;
    bad.steps[3].moves = {{std::nan(""), 1}, {HUGE_VAL, 0}, {-1e300, 1e300}};
    ToolInputScript longDrag(bd);
    longDrag.Down({0, 0, 0});
    for (int i = 1; i <= 300; ++i) longDrag.Drag({0.01 * i, 0, 0.005 * (i % 7)});
    longDrag.Up();
    bad.steps.insert(bad.steps.end(), longDrag.steps.begin(), longDrag.steps.end());
    save("bad_positions", 0, bad.steps);
    save("empty", 0, {});
}
