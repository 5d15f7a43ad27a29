// The wrap operations over the Max scene's nodes: collapsing into product mesh objects,
// converting to host meshes and keeping a utility's clone nodes at their count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/edit/MoveUtil.h"
#include "core/objects/host/BoxObj.h"
#include "hosts/max/tests/MaxObjectSupport.h"
#include "standins/max/host/MaxHost.h"

namespace {

// A move utility whose clone table has one entry, as its first Modify would make it.
struct OneEntryUtil : MoveUtil {
    OneEntryUtil() { m_clones.Move(new Container<SSlave<Wrap>>(), 1); }
};

class MaxWrapOpsTest : public MaxObjectTest {
protected:
    static std::string NameOf(INode* n) { return MaxHost::Utf8(n->GetName()); }
    static int Count() { return int(MaxHost::Nodes().size()); }
    static SSlave<Wrap> WrapOfNode(MaxScene& s, INode* node)
    {
        for (int i = 0; i < s.AllWrapsC().Count(); ++i)
            if (Wrap* w = s.AllWrapsC()[i] ? s.AllWrapsC()[i]->Obj() : nullptr; w && MaxWrap::NodeOfWrap(*w) == node)
                return *s.AllWrapsC()[i];
        return SSlave<Wrap>();
    }
    static Container<SSlave<Wrap>> ListOf(std::initializer_list<SSlave<Wrap>> wraps)
    {
        Container<SSlave<Wrap>> list;
        for (const SSlave<Wrap>& w : wraps) list.Move(new SSlave<Wrap>(w), 4);
        return list;
    }
    MaxObject* PlacedBox(const wchar_t* name, float x)
    {
        MaxObject* box = NewObject(BoxObj::kShortKey);
        INode* node = NodeOf(box, name);
        Matrix3 at;
        at.SetRow(3, Point3(x, 0, 0));
        node->SetNodeTM(0, at);
        SizeBox(box, 1, 1, 1);
        box->BuildGObj();
        return box;
    }
};

TEST_F(MaxWrapOpsTest, OneKaldoObjIsRebuiltInPlace)
{
    ASSERT_TRUE(Scene::CMD_CreateGObj(*scene, "K", "KaldoObj"));
    scene->SyncAll();
    INode* node = MaxHost::Nodes()[0];
    Container<SSlave<Wrap>> list = ListOf({WrapOfNode(*scene, node)});
    Wrap::CollapseToKaldo(list);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(MaxHost::Nodes()[0], node);
    EXPECT_EQ(GetCOREInterface()->GetSelNodeCount(), 0);
}

TEST_F(MaxWrapOpsTest, APlainMeshCollapsesIntoASelectedKaldoObj)
{
    INode* mesh = MeshNode(L"m", Cube());
    Matrix3 at;
    at.SetRow(3, Point3(2, 3, 4));
    mesh->SetNodeTM(0, at);
    scene->SyncAll();
    Container<SSlave<Wrap>> list = ListOf({WrapOfNode(*scene, mesh)});
    Wrap::CollapseToKaldo(list);
    ASSERT_EQ(Count(), 1);
    INode* made = MaxHost::Nodes()[0];
    EXPECT_NE(made, mesh);
    EXPECT_EQ(NameOf(made), "m");
    MaxObject* obj = MaxObjectOf(made->GetObjectRef());
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GObjC().ShortKey(), Wrap::kKaldoObjKey);
    EXPECT_EQ(made->GetNodeTM(0).row[3], Point3(2, 3, 4));
    ASSERT_EQ(GetCOREInterface()->GetSelNodeCount(), 1);
    EXPECT_EQ(GetCOREInterface()->GetSelNode(0), made);
}

TEST_F(MaxWrapOpsTest, TwoBoxesConvertToTwoMeshesTheSecondSelected)
{
    PlacedBox(L"a", 0);
    PlacedBox(L"b", 5);
    scene->SyncAll();
    Container<SSlave<Wrap>> list =
        ListOf({WrapOfNode(*scene, MaxHost::Nodes()[0]), WrapOfNode(*scene, MaxHost::Nodes()[1])});
    Wrap::ConvertToMesh(list);
    ASSERT_EQ(Count(), 2);
    for (INode* n : MaxHost::Nodes()) {
        EXPECT_EQ(MaxObjectOf(n->GetObjectRef()), nullptr);
        EXPECT_NE(dynamic_cast<TriObject*>(n->GetObjectRef()), nullptr);
    }
    EXPECT_EQ(NameOf(MaxHost::Nodes()[0]), "a");
    EXPECT_EQ(NameOf(MaxHost::Nodes()[1]), "b");
    EXPECT_EQ(MaxHost::Nodes()[1]->GetNodeTM(0).row[3], Point3(5, 0, 0));
    ASSERT_GE(GetCOREInterface()->GetSelNodeCount(), 1);
    EXPECT_EQ(GetCOREInterface()->GetSelNode(GetCOREInterface()->GetSelNodeCount() - 1), MaxHost::Nodes()[1]);
}

TEST_F(MaxWrapOpsTest, ClonesFollowTheWantedCount)
{
    PlacedBox(L"a", 0);
    scene->SyncAll();
    SSlave<Wrap> source = WrapOfNode(*scene, MaxHost::Nodes()[0]);
    ASSERT_NE(source.Obj(), nullptr);
    OneEntryUtil util;
    EXPECT_EQ(util.RefreshWrapClones(*source.Obj(), 0, 2, *scene), 2);
    EXPECT_EQ(Count(), 3);
    INode* first = MaxHost::Nodes()[1];
    EXPECT_EQ(util.RefreshWrapClones(*source.Obj(), 0, 2, *scene), 2);
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(MaxHost::Nodes()[1], first);  // nothing changed
    EXPECT_EQ(util.RefreshWrapClones(*source.Obj(), 0, 0, *scene), 0);
    EXPECT_EQ(Count(), 1);
}

// The scene as names and positions, sorted (the host keeps no sibling order through undo).
std::vector<std::string> SceneOf()
{
    std::vector<std::string> out;
    for (INode* n : MaxHost::Nodes()) {
        const Point3 at = n->GetNodeTM(0).row[3];
        out.push_back(MaxHost::Utf8(n->GetName()) + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                      std::to_string(at.z));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Each operation in one undo step of the scene; one host undo gives the scene back, a redo the
// operation's result again.
TEST_F(MaxWrapOpsTest, OneHostUndoRestoresEachOperation)
{
    const struct {
        const char* name;
        void (*op)(Container<SSlave<Wrap>>&);
    } ops[] = {{"collapse", &Wrap::CollapseToKaldo}, {"convert", &Wrap::ConvertToMesh}};
    for (const auto& o : ops) {
        SCOPED_TRACE(o.name);
        maxsim::ResetScene();
        scene->SyncAll();
        PlacedBox(L"a", 0);
        PlacedBox(L"b", 5);
        INode* mesh = MeshNode(L"m", Cube());
        Matrix3 at;
        at.SetRow(3, Point3(2, 3, 4));
        mesh->SetNodeTM(0, at);
        scene->SyncAll();
        const std::vector<std::string> before = SceneOf();
        Container<SSlave<Wrap>> list;
        for (INode* n : MaxHost::Nodes()) list.Move(new SSlave<Wrap>(WrapOfNode(*scene, n)), 4);
        scene->UndoM()->Begin("Cmd", "x");
        o.op(list);
        scene->UndoM()->End("Changed");
        const std::vector<std::string> after = SceneOf();
        ASSERT_EQ(after.size(), before.size());
        ASSERT_TRUE(maxsim::HostUndo());
        scene->SyncAll();
        EXPECT_EQ(SceneOf(), before);
        int boxes = 0;
        for (INode* n : MaxHost::Nodes()) boxes += MaxObjectOf(n->GetObjectRef()) ? 1 : 0;
        EXPECT_EQ(boxes, 2);  // the boxes again, the mesh a host mesh
        ASSERT_TRUE(maxsim::HostRedo());
        scene->SyncAll();
        EXPECT_EQ(SceneOf(), after);
    }
    // The clone nodes a utility let go come back.
    maxsim::ResetScene();
    scene->SyncAll();
    PlacedBox(L"a", 0);
    scene->SyncAll();
    SSlave<Wrap> source = WrapOfNode(*scene, MaxHost::Nodes()[0]);
    ASSERT_NE(source.Obj(), nullptr);
    OneEntryUtil util;
    EXPECT_EQ(util.RefreshWrapClones(*source.Obj(), 0, 2, *scene), 2);
    const std::vector<std::string> cloned = SceneOf();
    ASSERT_EQ(cloned.size(), 3u);
    scene->UndoM()->Begin("Cmd", "x");
    EXPECT_EQ(util.RefreshWrapClones(*source.Obj(), 0, 0, *scene), 0);
    scene->UndoM()->End("Changed");
    EXPECT_EQ(Count(), 1);
    ASSERT_TRUE(maxsim::HostUndo());
    EXPECT_EQ(SceneOf(), cloned);
}

}  // namespace
