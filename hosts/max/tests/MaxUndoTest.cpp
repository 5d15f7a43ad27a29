// MaxUndo: core steps in the host's hold, the editable meshes' records with their undo and redo,
// records kept across a cancel, and the records' size and description.
#include "hosts/max/MaxUndo.h"
#include "hosts/max/tests/MaxSceneTestSupport.h"

class MaxUndoTest : public MaxSceneTest {};

TEST_F(MaxUndoTest, StepsFollowTheHostsHold)
{
    MaxUndo& undo = scene->MaxUndoM();
    // Without records: one hold begun, accepted; nothing kept as a step.
    undo.Begin("Cmd", "a");
    EXPECT_EQ(maxsim::HoldBegins(), 1);
    EXPECT_TRUE(theHold.Holding());
    undo.End("Done");
    EXPECT_EQ(maxsim::HoldAccepts(), 1);
    EXPECT_FALSE(theHold.Holding());
    EXPECT_EQ(maxsim::UndoSteps(), 0);
    // Not holding at End: nothing accepted.
    undo.End("Again");
    EXPECT_EQ(maxsim::HoldAccepts(), 1);

    // The host already holds: no second Begin; the records go into its hold under the core's text.
    INode* node = MeshNode(L"m", Cube());
    scene->SyncAll();
    MaxWrap* w = WrapOf(node);
    ASSERT_NE(w, nullptr);
    theHold.Begin();
    undo.Begin("Mouse", "b");
    EXPECT_EQ(maxsim::HoldBegins(), 2);
    undo.WrapMeshWillBeModified(*w);
    undo.End("KALDO tool adjusted");
    EXPECT_FALSE(theHold.Holding());
    ASSERT_EQ(maxsim::UndoSteps(), 1);
    EXPECT_STREQ(maxsim::UndoStepName(0).data(), L"KALDO tool adjusted");
    EXPECT_STREQ(undo.StepName(undo.StepCount() - 1), "Mouse");
}

TEST_F(MaxUndoTest, TwoRecordsOfOneMeshUndoAndRedoTheStep)
{
    INode* node = MeshNode(L"m", Cube());
    scene->SyncAll();
    MaxWrap* w = WrapOf(node);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_kind, Wrap::kKindHostMesh);
    TriObject* obj = MeshOf(node);
    MaxUndo& undo = scene->MaxUndoM();
    undo.Begin("Cmd", "x");
    undo.WrapMeshWillBeModified(*w);
    obj->mesh = Cube(1);
    undo.WrapMeshWillBeModified(*w);
    obj->mesh = Cube(2);
    EXPECT_EQ(undo.PendingC().Count(), 2);
    undo.End("Edit");
    EXPECT_EQ(undo.PendingC().Count(), 0);
    ASSERT_EQ(maxsim::UndoSteps(), 1);

    ASSERT_TRUE(maxsim::HostUndo());
    EXPECT_TRUE(SameVerts(obj->mesh, Cube()));
    EXPECT_EQ(obj->mesh.getNumMapVerts(1), 36);
    // Two notices after each copy.
    EXPECT_EQ(obj->TopologyChanges(), 2);
    EXPECT_EQ(obj->GeometryChanges(), 2);
    ASSERT_TRUE(maxsim::HostRedo());
    EXPECT_TRUE(SameVerts(obj->mesh, Cube(2)));
    EXPECT_EQ(obj->TopologyChanges(), 4);
}

TEST_F(MaxUndoTest, OnlyEditableMeshWrapsGetRecords)
{
    // Under a modifier the editable mesh is kind 1; a convertible object is kind 1; neither records.
    INode* stacked = Node(L"s", maxsim::NewModifierStack(maxsim::NewEditableMesh(Cube())));
    INode* convertible = Node(L"c", maxsim::NewConvertibleObject(Cube()));
    scene->SyncAll();
    MaxUndo& undo = scene->MaxUndoM();
    undo.Begin("Cmd", "x");
    for (INode* n : {stacked, convertible}) {
        MaxWrap* w = WrapOf(n);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_kind, MaxWrap::kKindConvertible);
        undo.WrapMeshWillBeModified(*w);
    }
    EXPECT_EQ(undo.PendingC().Count(), 0);
    // The notices are still counted.
    EXPECT_EQ(undo.Step(undo.StepCount() - 1)->meshesModified, 2);
    undo.End("x");
}

TEST_F(MaxUndoTest, RecordsOutliveACancelButNotTheirObject)
{
    INode* kept = MeshNode(L"k", Cube());
    INode* gone = MeshNode(L"g", Cube());
    scene->SyncAll();
    MaxUndo& undo = scene->MaxUndoM();
    undo.Begin("Cmd", "x");
    undo.WrapMeshWillBeModified(*WrapOf(kept));
    undo.WrapMeshWillBeModified(*WrapOf(gone));
    undo.Cancel();
    EXPECT_EQ(maxsim::HoldCancels(), 1);
    EXPECT_FALSE(theHold.Holding());
    EXPECT_EQ(undo.PendingC().Count(), 2);

    // The node (and its mesh object) goes before the next End: its record is dropped there.
    maxsim::DeleteNode(gone);
    EXPECT_EQ(undo.PendingC()[1]->Object(), nullptr);
    MeshOf(kept)->mesh = Cube(3);
    undo.Begin("Cmd", "y");
    undo.End("Next");
    EXPECT_EQ(undo.PendingC().Count(), 0);
    ASSERT_EQ(maxsim::UndoSteps(), 1);
    EXPECT_NE(maxsim::UndoStepRecord(0, 0), nullptr);
    EXPECT_EQ(maxsim::UndoStepRecord(0, 1), nullptr);
    ASSERT_TRUE(maxsim::HostUndo());
    EXPECT_TRUE(SameVerts(MeshOf(kept)->mesh, Cube()));
}

TEST_F(MaxUndoTest, RecordSizeAndDescription)
{
    INode* node = MeshNode(L"m", Cube());
    scene->SyncAll();
    MaxUndo& undo = scene->MaxUndoM();
    undo.Begin("Cmd", "x");
    undo.WrapMeshWillBeModified(*WrapOf(node));
    ASSERT_EQ(undo.PendingC().Count(), 1);
    MaxMeshRestoreObj* record = undo.PendingM()[0];
    // 8 + (640 + 12 x 8 + 56 x 12 + 32 + 12 x 36 + 12 x 12) + 640 for the empty redo copy.
    EXPECT_EQ(record->Size(), 2664);
    EXPECT_STREQ(record->Description().data(), L"Mesh Topology Change Restore");
    undo.End("x");
    ASSERT_EQ(maxsim::UndoSteps(), 1);
    EXPECT_EQ(maxsim::UndoStepRecord(0, 0)->Size(), 4040);
}
