// The stand-in's tools: a document's tool started and freed on a change of id only, the editor
// window's scripted drags, the sub-dialog's combo box, the records of redraws, the attribute
// manager and the tool base's messages, selections copied and compared, the undo of a tool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dTool.h"

namespace {

// Records its starts and ends as "+id" and "-id".
struct RecordingTool : ToolData {
    // One log for all instances, so the order of events across different tools can be read from a
    // single list. It outlives a test, so a test that reads it must clear it first.
    static std::vector<std::string> s_log;
    explicit RecordingTool(int id) : m_id(id) {}
    Bool InitTool(BaseDocument* doc, BaseContainer& data, BaseThread* t) override
    {
        // Logged before the nested SetAction, so a second start caused by that call would show up
        // as another "+id".
        s_log.push_back("+" + std::to_string(m_id));
        // A start that sets its own id again runs nothing more.
        doc->SetAction(m_id);
        return ToolData::InitTool(doc, data, t);
    }
    void FreeTool(BaseDocument* doc, BaseContainer& data) override
    {
        s_log.push_back("-" + std::to_string(m_id));
        ToolData::FreeTool(doc, data);
    }
    int m_id;
};
std::vector<std::string> RecordingTool::s_log;

}  // namespace

TEST(C4dTool, SetActionStartsAndFreesOnAChangeOfIdOnly)
{
    C4dHost host;
    ASSERT_TRUE(RegisterToolPlugin(10, "A", 0, nullptr, "", NewHostObj<RecordingTool>(10)));
    ASSERT_TRUE(RegisterToolPlugin(20, "B", 0, nullptr, "", NewHostObj<RecordingTool>(20)));
    BaseDocument* doc = host.ActiveDocument();
    RecordingTool::s_log.clear();
    doc->SetAction(10);
    doc->SetAction(10);
    doc->SetAction(20);
    doc->SetAction(30);  // no tool of that id
    doc->SetAction(10);
    // Call by call: 10 starts, 10 again does nothing, 20 frees 10 and starts, 30 frees 20 with
    // nothing to start, and 10 starts afresh.
    EXPECT_EQ(RecordingTool::s_log, (std::vector<std::string>{"+10", "-10", "+20", "-20", "+10"}));
    // Every call is recorded, even one that changes nothing, and each start adds the nested call
    // from InitTool. The first SetAction(10) thus leaves two entries and the second only one,
    // while 30, which starts no tool, leaves one.
    EXPECT_EQ(doc->actions, (std::vector<Int32>{10, 10, 10, 20, 20, 30, 10, 10}));
    EXPECT_EQ(host.ToolOf(20), host.Find(C4dHost::kTool, 20)->object);
    EXPECT_EQ(host.ToolOf(30), nullptr);

    // The base answers and records its messages.
    ToolData& base = *host.ToolOf(20);
    BaseContainer data, msg;
    EXPECT_FALSE(base.MouseInput(doc, data, nullptr, nullptr, msg));
    EXPECT_FALSE(base.KeyboardInput(doc, data, nullptr, nullptr, msg));
    EXPECT_EQ(base.Draw(doc, data, nullptr, nullptr, nullptr, TOOLDRAWFLAGS_HIGHLIGHT), TOOLDRAW_NONE);
    EXPECT_EQ(base.GetState(doc), 0x40000000);
    EXPECT_EQ(base.AllocSubDialog(nullptr), nullptr);
    EXPECT_TRUE(base.Message(doc, data, 7, nullptr));
    // The host counts the messages that reach the tool base, here the single one sent above.
    EXPECT_EQ(host.toolBaseMessages, 1);
    host.End();
    host.FreeDocuments();
}

TEST(C4dTool, EditorWindowPlaysOneScriptPerDrag)
{
    EditorWindow win;
    // A script is a list of moves and a flag for ending in an escape. The move of 0, 0 is there to
    // show that standing still does not end a drag.
    win.scripts.push_back({{{1, 2}, {0, 0}}, false});
    win.scripts.push_back({{{3, 4}}, true});
    const auto drag = [&](std::vector<std::pair<Float, Float>>& moves) {
        // Starting at -1 makes a move whose distances were never filled in visible in the list.
        Float dx = -1, dy = -1;
        Int32 answer;
        while ((answer = win.MouseDrag(&dx, &dy, nullptr)) == MOUSEDRAGRESULT_CONTINUE) moves.push_back({dx, dy});
        return answer;
    };
    std::vector<std::pair<Float, Float>> moves;
    win.MouseDragStart(KEY_MLEFT, 10, 20, 3);
    EXPECT_EQ(drag(moves), MOUSEDRAGRESULT_FINISHED);
    EXPECT_EQ(win.MouseDragEnd(), 0);
    EXPECT_EQ(moves, (std::vector<std::pair<Float, Float>>{{1, 2}, {0, 0}}));
    moves.clear();
    win.MouseDragStart(KEY_MLEFT, 0, 0, 3);
    EXPECT_EQ(drag(moves), MOUSEDRAGRESULT_ESCAPE);
    // The end of a drag repeats the escape, whereas a finished drag ends with 0. The move scripted
    // before the escape is still delivered.
    EXPECT_EQ(win.MouseDragEnd(), MOUSEDRAGRESULT_ESCAPE);
    EXPECT_EQ(moves.size(), 1u);
    // No script left: an empty drag.
    win.MouseDragStart(KEY_MLEFT, 0, 0, 3);
    EXPECT_EQ(drag(moves), MOUSEDRAGRESULT_FINISHED);
    EXPECT_EQ(win.MouseDragEnd(), 0);
    ASSERT_EQ(win.starts.size(), 3u);
    EXPECT_EQ(win.starts[0].button, 0xF000);
    EXPECT_EQ(win.starts[0].x, 10);
    // The count covers all three drags: finished, escaped and empty.
    EXPECT_EQ(win.dragEnds, 3);
}

TEST(C4dTool, SubDialogComboAndRecords)
{
    C4dHost host;
    SubDialog dialog;
    ASSERT_TRUE(dialog.AddComboBox(5, 56));
    EXPECT_TRUE(dialog.AddChild(5, 9, "Box"));
    EXPECT_FALSE(dialog.AddChild(6, 1, "none"));
    Int32 value = 0;
    ASSERT_TRUE(dialog.GetInt32(5, value));
    // Adding a child does not select it; the value stays -1 until one is set.
    EXPECT_EQ(value, -1);
    // The value is the child's id, 9, not its position in the list, which would be 0.
    EXPECT_TRUE(dialog.SetInt32(5, 9));
    dialog.GetInt32(5, value);
    EXPECT_EQ(value, 9);
    EXPECT_FALSE(dialog.SetInt32(6, 1));
    // The child refused for the unknown id 6 has left nothing behind in this box.
    ASSERT_EQ(dialog.Layout()[0].children.size(), 1u);
    EXPECT_EQ(dialog.Layout()[0].children[0].text.ToUtf8(), "Box");
    BaseContainer msg, result;
    EXPECT_TRUE(dialog.Message(msg, result));

    EXPECT_TRUE(DrawViews(0x502));
    EXPECT_TRUE(DrawViews(0x402, nullptr));
    EXPECT_EQ(host.drawViews, (std::vector<int>{0x502, 0x402}));
    BaseDocument* doc = host.ActiveDocument();
    BaseObject* op = BaseObject::Alloc(Onull);
    doc->InsertObject(op, nullptr, nullptr);
    ActiveObjectManager_SetObject(1, op, 2, DescID());
    ASSERT_EQ(host.managerShows.size(), 1u);
    // The record names the object by its host id rather than by pointer.
    EXPECT_EQ(host.managerShows[0].object, op->HostId());
    EXPECT_EQ(host.managerShows[0].flags, 2);
    host.FreeDocuments();
}

TEST(C4dTool, SelectionsCopiedAndComparedAndAToolsUndo)
{
    C4dHost host;
    BaseDocument* doc = host.ActiveDocument();
    BaseObject* a = BaseObject::Alloc(Onull);
    BaseObject* b = BaseObject::Alloc(Onull);
    doc->InsertObject(a, nullptr, nullptr);
    doc->InsertObject(b, nullptr, a);
    // Starts as true so that the false below proves the call writes it even when nothing is
    // selected.
    Bool multiple = true;
    EXPECT_EQ(doc->GetRealActiveObject(nullptr, &multiple), nullptr);
    EXPECT_FALSE(multiple);
    doc->SetActiveObject(a, SELECTION_NEW);
    doc->SetActiveObject(b, SELECTION_ADD);
    // With several objects selected the first one is returned, and the flag reports that there are
    // more.
    EXPECT_EQ(doc->GetRealActiveObject(nullptr, &multiple), a);
    EXPECT_TRUE(multiple);
    AtomArray selection, copy, reversed;
    doc->GetSelection(selection);
    selection.CopyTo(&copy);
    EXPECT_TRUE(copy == selection);
    reversed.Append(b);
    reversed.Append(a);
    // Both arrays hold the same two objects, but the comparison also looks at their order.
    EXPECT_FALSE(reversed == selection);

    // DoUndo(true) undoes the latest group only.
    for (BaseObject* op : {a, b}) {
        doc->StartUndo();
        // The undo step is added before the name changes, since a change step has to capture the
        // state to go back to. Each object gets a group of its own, so undoing one of the two
        // leaves one.
        doc->AddUndo(UNDOTYPE_CHANGE, op);
        op->SetName("changed");
        doc->EndUndo();
    }
    EXPECT_TRUE(doc->DoUndo(true));
    EXPECT_EQ(doc->UndoGroupCount(), 1);
    EXPECT_EQ(doc->undoCalls, (std::vector<bool>{true}));
    host.FreeDocuments();
}

// Pins the byte positions of two fields, so a change to the record's layout stops the build
// instead of shifting what is read.
static_assert(offsetof(ToolSnapRecord, snapOwn) == 60 && offsetof(ToolSnapRecord, toolInput) == 72);

namespace {
// Answers the core messages it is given by id: true for even ids.
struct CountingMessages : MessageData {
    std::vector<Int32> ids;
    Bool CoreMessage(Int32 id, const BaseContainer&) override
    {
        ids.push_back(id);
        // The answer depends on the id, so the test can see it passed back through the host: 604
        // gives true and 605 false.
        return id % 2 == 0;
    }
};
}  // namespace

// FindPlugin answers registered tools only; their messages reach the tool on the active document;
// core messages go to every message plug-in; SetSelection is SetActiveObject's, recorded.
TEST(C4dTool, PluginsFoundByIdCoreMessagesAndSelections)
{
    C4dHost host;
    ASSERT_TRUE(RegisterToolPlugin(10, "A", 0, nullptr, "", NewHostObj<RecordingTool>(10)));
    // A command with its own id, registered so that looking up 11 as a tool fails on the type and
    // not for want of the id.
    ASSERT_TRUE(RegisterCommandPlugin(11, "C", 0, nullptr, "", NewHostObj<CommandData>()));
    auto* first = NewHostObj<CountingMessages>();
    auto* second = NewHostObj<CountingMessages>();
    ASSERT_TRUE(RegisterMessagePlugin(12, "M", 0, first));
    ASSERT_TRUE(RegisterMessagePlugin(13, "N", 0, second));
    BaseDocument* doc = host.ActiveDocument();

    BasePlugin* tool = FindPlugin(10, PLUGINTYPE_TOOL);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetID(), 10);
    EXPECT_EQ(FindPlugin(10, PLUGINTYPE_TOOL), tool);
    EXPECT_EQ(FindPlugin(11, PLUGINTYPE_TOOL), nullptr);
    EXPECT_EQ(FindPlugin(10, 4), nullptr);
    EXPECT_EQ(FindPlugin(99, PLUGINTYPE_TOOL), nullptr);
    // RecordingTool does not override Message, so the call ends in the tool base. It is recorded
    // twice: as the pair of plug-in id and message id, and in the base's count.
    EXPECT_TRUE(tool->Message(7));
    EXPECT_EQ(host.pluginMessages, (std::vector<std::pair<int, int>>{{10, 7}}));
    EXPECT_EQ(host.toolBaseMessages, 1);

    EXPECT_TRUE(host.SendCoreMessage(604, BaseContainer()));
    EXPECT_FALSE(host.SendCoreMessage(605, BaseContainer()));
    EXPECT_EQ(first->ids, (std::vector<Int32>{604, 605}));
    // Both plug-ins answered true to 604 and both still received it, so a true answer does not
    // stop the delivery.
    EXPECT_EQ(second->ids, (std::vector<Int32>{604, 605}));
    EXPECT_EQ(host.coreMessages, (std::vector<int>{604, 605}));

    BaseObject* a = BaseObject::Alloc(Onull);
    BaseObject* b = BaseObject::Alloc(Onull);
    doc->InsertObject(a, nullptr, nullptr);
    doc->InsertObject(b, nullptr, a);
    doc->SetSelection(a, SELECTION_NEW);
    doc->SetSelection(b, SELECTION_ADD);
    AtomArray selection;
    doc->GetSelection(selection);
    EXPECT_EQ(selection.GetCount(), 2);
    // A null object with SELECTION_NEW empties the selection. The call is still recorded, as host
    // id 0 with its mode.
    doc->SetSelection(nullptr, SELECTION_NEW);
    EXPECT_EQ(doc->GetActiveObject(), nullptr);
    ASSERT_EQ(doc->selectionSets.size(), 3u);
    EXPECT_EQ(doc->selectionSets[0].first, a->HostId());
    EXPECT_EQ(doc->selectionSets[2], std::make_pair(0LL, SELECTION_NEW));

    // Called on the class, not on an object, yet the entry lands in the host living at that
    // moment.
    EXPECT_TRUE(C4dHost::RecordWebPage("https://a.test"));
    EXPECT_EQ(host.webPages, std::vector<std::string>{"https://a.test"});
    host.End();
    EXPECT_EQ(FindPlugin(10, PLUGINTYPE_TOOL), nullptr);  // the tool is gone with the end
    host.FreeDocuments();
}
