// The wrap operations over the Max scene's nodes: collapsing into product mesh objects,
// converting to host meshes and keeping a utility's clone nodes at their count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/edit/MoveUtil.h"
#include "core/library/host/WinDoorObj.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/WallObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/RectTool.h"
#include "hosts/max/tests/MaxMeshTestSupport.h"
#include "hosts/max/tests/MaxObjectSupport.h"
#include "standins/max/MaxMouse.h"
#include "standins/max/host/MaxHost.h"

namespace {

using max_mesh_test::VolumeOf;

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

// A wall 6 long, 0.3 wide ("Center") and 2.5 high along x, drawn by its creation clicks in a top view
// of 50 pixels a unit, with a window node under it whose rectangle of 1 by 1.2 is drawn on the
// wall's y = 0.15 face (no shape is in its layers here: it drills nothing and builds nothing).
struct WallWithWindow {
    MaxObject* wall = nullptr;
    MaxObject* window = nullptr;
    INode* wallNode = nullptr;
    INode* windowNode = nullptr;
};

WallWithWindow MakeWallWithWindow(MaxObject* wall, MaxObject* window)
{
    WallWithWindow w{wall, window, GetCOREInterface()->CreateObjectNode(wall), nullptr};
    w.wallNode->SetName(L"W");
    // Width, side, the chain tool's depth type and height in the wall's block.
    wall->pblock->SetValue(ParamID(1352), 0, 0.3f);
    wall->pblock->SetValue(ParamID(1355), 0, 2);
    wall->pblock->SetValue(ParamID(1404), 0, 1);
    wall->pblock->SetValue(ParamID(1349), 0, 2.5f);
    wall->SyncFromParamBlock();
    IObjParam ip;
    ViewExp view;
    view.scale = 0.02f;
    wall->BeginEditParams(&ip, BEGIN_EDIT_CREATE, nullptr);
    CreateMouseCallBack* cb = wall->GetCreateMouseCallBack();
    Matrix3 mat;
    const auto pixel = [](double x) { return IPoint2{int(320 + 50 * x), 240}; };
    for (const auto& [msg, flags, x] : {std::tuple{MOUSE_POINT, MOUSE_LBUTTON, 0},
                                        {MOUSE_POINT, 0, 0},
                                        {MOUSE_POINT, MOUSE_LBUTTON, 6},
                                        {MOUSE_POINT, 0, 6},
                                        {MOUSE_PROPCLICK, 0, 6}})
        cb->proc(&view, msg, 0, flags, pixel(x), mat);
    wall->EndEditParams(&ip, 0, nullptr);
    wall->BuildGObj();

    w.windowNode = GetCOREInterface()->CreateObjectNode(window);
    w.windowNode->SetName(L"D");
    w.wallNode->AttachChild(w.windowNode);
    auto& core = static_cast<WinDoorObj&>(window->GObjM());
    RectTool& tool = *core.ToolP();
    // The work plane on the face, its normal into the wall, as a pick on the face gives it.
    Ucs& u = *tool.WorkUcsM();
    u.m_csys = CSys<double>::World();
    u.m_csys.I = Vec3<double>(-1, 0, 0);
    u.m_csys.J = Vec3<double>(0, 0, -1);
    u.m_csys.K = Vec3<double>(0, -1, 0);
    u.m_csys.origin = Vec3<double>(3, 0.15, 1.1);
    u.m_defined = true;
    tool.SetSizeXDirt(1);
    tool.SetSizeYDirt(1.2);
    tool.SetSignXDirt(1);
    tool.SetSignYDirt(1);
    if (int* mode = tool.TagValueAt(RectTool::kMode)->IntDirt()) *mode = RectTool::kModeCorner;
    if (int* phase = tool.TagValueAt(CsTool::kPhase)->IntDirt()) *phase = 1;
    tool.Refresh();
    core.DirtyRecur();
    window->RefreshWrap(w.windowNode, 16);
    return w;
}

// Collapsing the wall: its window is found as its child, a modifier without geometry of its own, so
// the wall's replacement is the one product mesh object left, with the wall's name, place and mesh.
TEST_F(MaxWrapOpsTest, AWallWithItsWindowCollapsesIntoOneKaldoObj)
{
    const WallWithWindow made = MakeWallWithWindow(NewObject(WallObj::kShortKey), NewObject(WinDoorObj::kShortKey));
    scene->SyncAll();
    made.window->BuildGObj();
    made.wall->GObjM().Dirty();
    made.wall->BuildGObj();
    const Mesh& cut = made.wall->MeshM();
    const double volume = VolumeOf(cut);
    EXPECT_NEAR(volume, 4.5, 1e-6);
    const Matrix3 at = made.wallNode->GetNodeTM(0);
    ASSERT_EQ(Count(), 2);
    // Parent and children of product objects are their core objects' wraps.
    Wrap* wallWrap = made.wall->GObjM().m_wrap.Obj();
    Wrap* windowWrap = made.window->GObjM().m_wrap.Obj();
    ASSERT_NE(windowWrap, nullptr);
    EXPECT_EQ(windowWrap->ParentSL().Obj(), wallWrap);
    Container<SSlave<Wrap>> children;
    wallWrap->ChildrenSL(children);
    ASSERT_EQ(children.Count(), 1);
    EXPECT_EQ(children[0]->Obj(), windowWrap);

    Container<SSlave<Wrap>> list = ListOf({WrapOfNode(*scene, made.wallNode)});
    Wrap::CollapseToKaldo(list);
    ASSERT_EQ(Count(), 1);
    INode* node = MaxHost::Nodes()[0];
    EXPECT_NE(node, made.wallNode);
    EXPECT_EQ(NameOf(node), "W");
    MaxObject* obj = MaxObjectOf(node->GetObjectRef());
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GObjC().ShortKey(), Wrap::kKaldoObjKey);
    EXPECT_EQ(node->GetNodeTM(0).row[3], at.row[3]);
    obj->BuildGObj();
    EXPECT_NEAR(VolumeOf(obj->MeshM()), volume, 1e-5);
    ASSERT_EQ(GetCOREInterface()->GetSelNodeCount(), 1);
    EXPECT_EQ(GetCOREInterface()->GetSelNode(0), node);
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
