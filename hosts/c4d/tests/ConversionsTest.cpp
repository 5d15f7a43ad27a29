// Scene-wide conversions in the host: collapse and convert run through ScnCmd::Execute as
// one host undo group (new objects, then reconnections, then deletions) that one DoUndo reverts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/objects/BoolObjOpt.h"
#include "core/objects/host/BoolObj.h"
#include "core/objects/host/KaldoObj.h"
#include "core/objects/host/WallObj.h"
#include "core/scene/CleanupCmd.h"
#include "core/scene/GObj.h"
#include "core/tools/Util.h"
#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dWrap.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dModeling.h"

namespace {

// Shared helpers for the conversion tests. Tree compares by name only, and a replacement takes
// over the name of its original, so the tests also compare pointers or types to tell the two
// apart.
class C4dConversions : public C4dPluginFixture {
protected:
    // Every object in tree order: "name@parent".
    std::vector<std::string> Tree() const
    {
        std::vector<std::string> out;
        std::vector<BaseObject*> stack;
        // Walks depth first without recursion: the stack holds the parents of the current object.
        // A top-level object is written with nothing after the "@".
        for (BaseObject* op = doc->GetFirstObject(); op;) {
            out.push_back(op->GetName().ToUtf8() + "@" + (op->GetUp() ? op->GetUp()->GetName().ToUtf8() : ""));
            if (op->GetDown()) {
                stack.push_back(op);
                op = op->GetDown();
                continue;
            }
            // Climbs until an object with a next sibling turns up. The comma expression reads the
            // parent before popping it; an empty stack sets op to null, which ends the outer loop
            // too.
            while (op && !op->GetNext())
                op = stack.empty() ? nullptr : stack.back(), stack.empty() ? void() : stack.pop_back();
            if (op) op = op->GetNext();
        }
        return out;
    }

    void Select(std::vector<BaseObject*> ops)
    {
        // A null object with SELECTION_NEW empties the selection, so objects left active by
        // earlier steps do not take part in the command.
        doc->SetActiveObject(nullptr, SELECTION_NEW);
        for (BaseObject* op : ops) doc->SetActiveObject(op, SELECTION_ADD);
    }

    // The undo records from at: types in order.
    std::vector<Int32> Records(std::size_t at) const
    {
        // Callers take the size of the log just before a command and pass it here, which leaves
        // out the records made while the scene was set up.
        std::vector<Int32> out;
        for (std::size_t i = at; i < doc->undoLog.size(); ++i) out.push_back(doc->undoLog[i].type);
        return out;
    }
};

// In each of the given number of passes new objects (44) first, then reconnections (40), then
// deletions (45); all in one group.
void ExpectOrdered(const std::vector<Int32>& r, const BaseDocument* doc, std::size_t at, int passes = 1)
{
    // Stops the helper early, because the group check below reads the record at index at, which
    // does not exist if the command recorded nothing.
    ASSERT_FALSE(r.empty());
    int phase = 0, pass = 1;
    for (Int32 t : r) {
        // Every type other than new and change counts as a deletion, phase 2.
        const int p = t == UNDOTYPE_NEW ? 0 : t == UNDOTYPE_CHANGE ? 1 : 2;
        // A lower phase after deletions starts the next pass, if one is left. With two passes 44,
        // 40, 45, 44, 45 is fine; with one pass the second 44 is reported as out of order.
        if (p < phase && phase == 2 && pass < passes) ++pass, phase = 0;
        EXPECT_GE(p, phase) << "record " << t << " out of order";
        phase = std::max(phase, p);
    }
    // Fails as well when there were fewer passes than expected, for example when both replacements
    // were recorded in one.
    EXPECT_EQ(pass, passes);
    const Int32 group = doc->undoLog[at].group;
    for (std::size_t i = at; i < doc->undoLog.size(); ++i) EXPECT_EQ(doc->undoLog[i].group, group);
}

// A utility with one clone entry.
class ClonesUtil : public Util {
    KALDO_CELL_KEYS(ClonesUtil, Util)
public:
    void IniPanel() override {}
    // Adds the list that CloneIds reads and that the tests refresh as entry 0, so it has to run
    // before either of them.
    void AddEntry() { m_clones.Move(new Container<SSlave<Wrap>>(), 1); }
    std::vector<Int64> CloneIds() const
    {
        std::vector<Int64> out;
        const Container<SSlave<Wrap>>* list = ClonesC()[0];
        for (int k = 0; list && k < list->Count(); ++k) {
            auto* w = (*list)[k] ? dynamic_cast<C4dWrap*>((*list)[k]->Obj()) : nullptr;
            // A slot without a wrap or without a host object gives -1, so the list of ids keeps
            // one entry for each slot.
            out.push_back(w && w->HostObject() ? w->HostObject()->HostId() : -1);
        }
        return out;
    }
};

// Host type ids of the wall, which the tests create, and of the mesh object a collapse leaves in
// place of its source.
constexpr Int32 kWallObjId = 1037411;
constexpr Int32 kKaldoObjId = 1037423;

// The wall becomes a modifier of its parent: its boolean mode 1.
bool MakeModifier(BaseObject* op)
{
    // Each step gives null if the object is not of the expected kind, and the function then
    // returns false. True means that the mode was set and the object no longer counts as built, so
    // callers assert on it.
    C4dObject* bridge = C4dWrap::BridgeOf(op);
    auto* b = bridge ? dynamic_cast<BoolObj*>(&bridge->GObjM()) : nullptr;
    BoolObjOpt* opt = b ? b->BoolOptP() : nullptr;
    Tag* mode = opt ? opt->TagValueAt(BoolObjOpt::kBoolMode) : nullptr;
    int* v = mode ? mode->IntDirt() : nullptr;
    if (!v) return false;
    *v = 1;
    return !b->IsBuild();
}

// Counts the top level only. Children such as "srcChild" do not add to it, so each clone counts as
// one.
int TopCount(const BaseDocument* doc)
{
    int n = 0;
    for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext()) ++n;
    return n;
}

}  // namespace

TEST_F(C4dConversions, RefreshWrapClonesRemakesTheClonesAsAWhole)
{
    BaseObject* src = Add(Onull, "src");
    Add(Onull, "srcChild", src);
    // The scene must be synced before the lookup, so that the object just added to the document
    // has a wrap to be found.
    scene->SyncAll();
    SSlave<Wrap> h = scene->FindPlatfWrap(src);
    ASSERT_TRUE(h.Obj());
    ClonesUtil u;
    u.AddEntry();
    EXPECT_EQ(u.RefreshWrapClones(*h.Obj(), 0, 2, *scene), 2);
    EXPECT_EQ(TopCount(doc), 3);
    const std::vector<Int64> two = u.CloneIds();
    EXPECT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], -1);
    EXPECT_EQ(u.RefreshWrapClones(*h.Obj(), 0, 2, *scene), 2);
    EXPECT_EQ(u.CloneIds(), two) << "the same count changes nothing";
    EXPECT_EQ(TopCount(doc), 3);
    // Another count does not add one clone to the two: all are made anew. That gives the source
    // plus three, and none of the old ids remains.
    EXPECT_EQ(u.RefreshWrapClones(*h.Obj(), 0, 3, *scene), 3);
    EXPECT_EQ(TopCount(doc), 4) << "the two old clones deleted, three new";
    for (Int64 id : u.CloneIds()) EXPECT_TRUE(id != two[0] && id != two[1]);
    EXPECT_EQ(doc->GetFirstObject()->GetDown()->GetName().ToUtf8(), "srcChild") << "copies with their children";
    // A negative count acts like zero: the clones are deleted and only the source stays.
    EXPECT_EQ(u.RefreshWrapClones(*h.Obj(), 0, -1, *scene), 0);
    EXPECT_EQ(TopCount(doc), 1);
}

TEST_F(C4dConversions, CleanupDeletesOnlyModifiersWithoutAParent)
{
    BaseObject* holder = Add(Onull, "holder");
    BaseObject* inner = Add(kWallObjId, "inner", holder);
    BaseObject* top = Add(kWallObjId, "top");
    ASSERT_TRUE(MakeModifier(inner));
    ASSERT_TRUE(MakeModifier(top));
    // Both modifiers are selected, so only the missing parent can explain why "top" goes and
    // "inner" stays.
    Select({inner, top});
    const std::size_t at = doc->undoLog.size();
    CleanupCmd command;
    command.Execute(*scene);
    EXPECT_EQ(Tree(), (std::vector<std::string>{"holder@", "inner@holder"}));
    EXPECT_EQ(Records(at), (std::vector<Int32>{UNDOTYPE_DELETE}));
    ASSERT_TRUE(doc->DoUndo());
    EXPECT_EQ(Tree(), (std::vector<std::string>{"holder@", "inner@holder", "top@"}));
}

TEST_F(C4dConversions, CollapsingAWallAndAHostCubeMakesTwoProductMeshObjects)
{
    Add(Onull, "first");
    BaseObject* wall = Add(kWallObjId, "wall");
    BaseObject* holder = Add(Onull, "holder");
    Add(Onull, "inner", holder);
    BaseObject* cube = Add(Ocube, "cube", holder);
    Select({wall, cube});
    const std::size_t at = doc->undoLog.size();
    CollapseCmd command;
    command.Execute(*scene);
    // The parametric objects' pass, then the host meshes' pass; each replacement in its place.
    ExpectOrdered(Records(at), doc, at, 2);
    EXPECT_EQ(Tree(), (std::vector<std::string>{"first@", "wall@", "holder@", "inner@holder", "cube@holder"}));
    BaseObject* newWall = doc->GetFirstObject()->GetNext();
    BaseObject* newCube = holder->GetDown()->GetNext();
    EXPECT_NE(newWall, wall);
    EXPECT_NE(newCube, cube);
    EXPECT_EQ(newWall->GetType(), kKaldoObjId);
    EXPECT_EQ(newCube->GetType(), kKaldoObjId);
    AtomArray sel;
    doc->GetSelection(sel);
    ASSERT_EQ(sel.GetCount(), 1);
    EXPECT_EQ(sel.GetIndex(0), newCube) << "the cube's replacement ends selected";
    ASSERT_TRUE(doc->DoUndo());
    EXPECT_EQ(Tree(), (std::vector<std::string>{"first@", "wall@", "holder@", "inner@holder", "cube@holder"}));
    // Undo brings back the very objects, not copies: the pointers from before the command are
    // valid again and sit in their old places.
    EXPECT_EQ(doc->GetFirstObject()->GetNext(), wall);
    EXPECT_EQ(holder->GetDown()->GetNext(), cube);
}

TEST_F(C4dConversions, CollapsingAProductMeshObjectKeepsItAndDeletesItsModifier)
{
    BaseObject* kaldo = Add(kKaldoObjId, "kaldo");
    BaseObject* mod = Add(kWallObjId, "mod", kaldo);
    ASSERT_TRUE(MakeModifier(mod));
    // Only the mesh object is selected. Its modifier is deleted because it is a child that the
    // collapse uses up, and the undo has to bring it back.
    Select({kaldo});
    CollapseCmd command;
    command.Execute(*scene);
    EXPECT_EQ(Tree(), (std::vector<std::string>{"kaldo@"}));
    EXPECT_EQ(doc->GetFirstObject(), kaldo) << "the same host object";
    ASSERT_TRUE(doc->DoUndo());
    EXPECT_EQ(Tree(), (std::vector<std::string>{"kaldo@", "mod@kaldo"}));
}

TEST_F(C4dConversions, CollapseReplacesAHostCubeInItsPlaceAndUndoesAsOneStep)
{
    BaseObject* parent = Add(Onull, "parent");
    Add(Onull, "before", parent);
    BaseObject* cube = Add(Ocube, "cube", parent);
    Add(Onull, "child", cube);
    Add(Onull, "after", parent);
    Matrix mg;
    mg.off = Vector{1, 2, 3};
    cube->SetMg(mg);
    const std::vector<std::string> before = Tree();
    // One more undo group after the command means that a single DoUndo has to revert all of it.
    const Int32 groups = doc->UndoGroupCount();
    Select({cube});
    const std::size_t at = doc->undoLog.size();
    CollapseCmd command;
    command.Execute(*scene);
    EXPECT_EQ(doc->UndoGroupCount(), groups + 1);
    ExpectOrdered(Records(at), doc, at);
    // The replacement in the cube's place among its siblings, the child under it, the cube gone.
    EXPECT_EQ(Tree(), before);
    ASSERT_NE(parent->GetDown(), nullptr);
    BaseObject* made = parent->GetDown()->GetNext();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, cube);
    EXPECT_EQ(made->GetType(), 1037423) << "a product mesh object";
    EXPECT_EQ(doc->GetActiveObject(), made);
    EXPECT_EQ(made->GetMg().off.x, 1);
    // Its mesh cells come from the cube's cache.
    C4dObject* bridge = C4dWrap::BridgeOf(made);
    ASSERT_NE(bridge, nullptr);
    // The six faces of a cube, one polygon each, which shows that the new object was really
    // filled.
    EXPECT_EQ(bridge->GObjM().m_polys.pols.Count(), 6);

    ASSERT_TRUE(doc->DoUndo());
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(parent->GetDown()->GetNext()->GetType(), Ocube);
    EXPECT_EQ(parent->GetDown()->GetNext()->GetMg().off.z, 3);
}

TEST_F(C4dConversions, ConvertCommandOfTheScriptRunsOnTheActiveScene)
{
    BaseObject* wallObj = nullptr;
    ASSERT_TRUE(C4dScene::CMD_CreateGObj(DynamicString<char>("wall"), DynamicString<char>("BoxObj")));
    // The command only reports success, so the new object has to be found by its name among the
    // top-level objects.
    for (BaseObject* op = doc->GetFirstObject(); op; op = op->GetNext())
        if (op->GetName().ToUtf8() == "wall") wallObj = op;
    ASSERT_NE(wallObj, nullptr);
    Add(Onull, "kid", wallObj);
    C4dObject* bridge = C4dWrap::BridgeOf(wallObj);
    ASSERT_NE(bridge, nullptr);
    GObj& wall = bridge->GObjM();
    // Marks the wall and its children dirty and builds it, so that there is built host geometry
    // before the conversion starts; the checks below make sure of it.
    wall.DirtyRecur();
    ASSERT_TRUE(wall.Build());
    auto* out = dynamic_cast<C4dElements*>(&wall.m_elem);
    ASSERT_NE(out, nullptr);
    ASSERT_NE(out->Built(), nullptr);
    Select({wallObj});
    const std::size_t at = doc->undoLog.size();
    // Takes no scene argument and works on the active scene and its selection, so Select must come
    // first.
    ConvertCmd_PYTH();
    ExpectOrdered(Records(at), doc, at);
    BaseObject* made = doc->GetFirstObject();
    ASSERT_NE(made, nullptr);
    // Converting ends in a plain polygon object of the host, whereas collapsing gives the
    // product's own mesh object.
    EXPECT_EQ(made->GetType(), Opolygon);
    EXPECT_EQ(made->GetName().ToUtf8(), "wall");
    ASSERT_NE(made->GetDown(), nullptr);
    EXPECT_EQ(made->GetDown()->GetName().ToUtf8(), "kid");
    EXPECT_EQ(made->GetNext(), nullptr) << "the wall is deleted";
    auto* poly = static_cast<PolygonObject*>(made);
    EXPECT_GT(poly->GetPolygonCount(), 0);
    // The converted wall as OBJ for the shape checks of the demo.
    if (const char* dir = std::getenv("KALDO_C4D_OBJ_DIR")) {
        std::ofstream(std::string(dir) + "/wall.obj") << WritePolygonObjectObj(*poly);
    }
    ASSERT_TRUE(doc->DoUndo());
    EXPECT_EQ(doc->GetFirstObject()->GetType(), 1037406);
    EXPECT_EQ(doc->GetFirstObject()->GetDown()->GetName().ToUtf8(), "kid");
}
