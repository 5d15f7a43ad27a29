// The plug-in objects and utilities: Create through every descriptor, the host heap, the
// construction and destruction orders, lazy building, editing, conversion, snapping, cloning, a
// box built in a node, the utility panel, MaxSync and the node factory.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/cell/values/ValueCells.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/host/WallObj.h"
#include "core/scene/Focus.h"
#include "core/tools/panel/ToolPanels.h"
#include "hosts/max/MaxElements.h"
#include "hosts/max/MaxMouse.h"
#include "hosts/max/MaxPluginDesc.h"
#include "hosts/max/MaxPluginObjects.h"
#include "hosts/max/tests/MaxObjCheck.h"
#include "hosts/max/tests/MaxObjectSupport.h"
#include "standins/max/host/MaxHost.h"

namespace {

// Both recording destructors append here, so the order of the strings is the order of destruction.
// The vector is global and outlives a test, so a test clears it before the part it measures.
std::vector<std::string> g_events;

// A box that records when it goes, and a block that records when the host part lets it go.
class RecBox : public BoxObj {
public:
    // A destructor's body runs before its base class's destructor, so "X" marks the start of the
    // core object's destruction.
    ~RecBox() override { g_events.push_back("X"); }
};
// A box whose class the description table does not list.
class Unlisted : public BoxObj {
    KALDO_CELL_KEYS(Unlisted, BoxObj)
};
class RecBlock : public IParamBlock2 {
public:
    explicit RecBlock(const ParamBlockDesc2& d) : IParamBlock2(d) {}
    ~RecBlock() override { g_events.push_back("host part"); }
};

// The wall's width as its tool holds it ("NetTool" / "Width"); -1 when not found.
double WallWidth(MaxObject& wall)
{
    // Each step down from the tool to the number is a checked cast or a null test, so a missing
    // tool, tag or double cell ends in -1 instead of a crash. The -1 cannot pass for a width the
    // test expects, such as 0.5.
    auto* cell = dynamic_cast<const HCell*>(wall.GObjM().Tool());
    Tag* width = cell ? cell->TagValueAt(cell->FindTag("Width")) : nullptr;
    auto* value = width ? dynamic_cast<DblCell*>(width->Value()) : nullptr;
    return value ? value->Value() : -1;
}

}  // namespace

TEST_F(MaxObjectTest, EveryDescriptorCreatesItsObjectOrUtility)
{
    int count = 0;
    const MaxClassRow* rows = MaxClassRows(count);
    // Pins the size of the class table: adding or removing a row means changing this number as
    // well.
    ASSERT_EQ(count, 40);
    MaxPluginDescTable& table = MaxPluginDescTable::Get();
    for (int k = 0; k < count; ++k) {
        const MaxClassRow& row = rows[k];
        SCOPED_TRACE(row.name);
        // The CRC-64 of the row's name is the key for the lookup, and the objects made below must
        // report the same value as their ShortKey.
        ClassDesc2* desc = table.ClassDescAt(table.FindByCellSKey(Crc64OfName(row.name)));
        ASSERT_NE(desc, nullptr);
        // Both values of the flag must give the same fully set up object; even with TRUE the
        // object starts with creating set.
        for (BOOL loading : {FALSE, TRUE}) {
            void* made = desc->Create(loading);
            ASSERT_NE(made, nullptr);
            if (row.kind == MaxClassKind::O) {
                MaxObject* obj = AsMaxObject(made);
                ASSERT_NE(obj, nullptr);
                ASSERT_NE(obj->pblock, nullptr);
                // The parameter block is reference 0 and the only reference, so code that walks
                // the references meets the block and nothing else.
                EXPECT_EQ(obj->GetReference(0), obj->pblock);
                EXPECT_EQ(obj->NumRefs(), 1);
                EXPECT_TRUE(obj->GObjC().IsIni());
                EXPECT_TRUE(obj->creating);
                WStr name;
                obj->GetClassName(name);
                EXPECT_STREQ(name.data(), desc->ClassName());
                EXPECT_EQ(obj->ClassID(), desc->ClassID());
                EXPECT_EQ(obj->SuperClassID(), 0x10ul);
                EXPECT_EQ(obj->ClassDescP(), desc);
                EXPECT_EQ(obj->GObjC().ShortKey(), Crc64OfName(row.name));
                EXPECT_EQ(obj->Panel(), obj->PanelM());
                ASSERT_NE(obj->PanelM(), nullptr);
                // The panel has to point at this object's own block, because the descriptor is
                // shared by all objects of the class.
                EXPECT_EQ(obj->PanelM()->ParamBlockP(), obj->pblock);
                Free(obj);
            } else {
                MaxUtilObj* util = AsMaxUtilObj(made);
                ASSERT_NE(util, nullptr);
                EXPECT_EQ(util->UtilC().ShortKey(), Crc64OfName(row.name));
                EXPECT_EQ(util->UtilP(), &util->UtilM());
                EXPECT_EQ(util->ip, nullptr);
                // The utility goes with DeleteThis alone, while the object above first drops its
                // references in Free.
                util->DeleteThis();
            }
        }
    }
    // With the host heap failing nothing is made.
    const long before = MaxHeapOperators::Allocations();
    // The switch acts on the whole heap, so it has to be off again before anything else allocates.
    // The two checks under it are EXPECT and not ASSERT: an ASSERT would leave the test on failure
    // with the heap still failing for the tear-down.
    MaxHeapOperators::SetFailing(true);
    EXPECT_EQ(BoxObj_GetClassDesc()->Create(FALSE), nullptr);
    EXPECT_EQ(MoveUtil_GetClassDesc()->Create(FALSE), nullptr);
    MaxHeapOperators::SetFailing(false);
    // An unchanged count shows that the refused Create calls left no half-made object on the host
    // heap.
    EXPECT_EQ(MaxHeapOperators::Allocations(), before);
}

TEST_F(MaxObjectTest, TheHeldObjectGoesBeforeTheHostPart)
{
    g_events.clear();
    // The recording box is paired with the ordinary box descriptor, so the host side is built as
    // for a real box and only the held core object differs.
    auto* obj = CreateHostObject<MaxObjT<RecBox, &BoxObj_GetClassDesc>>();
    ASSERT_NE(obj, nullptr);
    // This copy of the object's own handle must follow its life: it gives the object until
    // DeleteThis and null afterwards.
    SSlave<MaxObject> handle = *obj->ThisSL();
    ParamBlockDesc2* desc = BoxObj_GetClassDesc()->GetParamBlockDesc(0);
    ASSERT_NE(desc, nullptr);
    // Puts the recording block in the place of the one the descriptor made. The object holds the
    // only reference to it, so the block's destructor runs when the host part releases it.
    obj->ReplaceReference(0, new RecBlock(*desc));
    EXPECT_TRUE(g_events.empty());  // the block made by the descriptor went unrecorded
    EXPECT_EQ(handle.Obj(), obj);
    // DeleteThis is called directly and not through Free, because Free drops the references first
    // and the block would then go before the held object, hiding the order under test.
    obj->DeleteThis();
    EXPECT_EQ(handle.Obj(), nullptr);
    EXPECT_EQ(g_events, (std::vector<std::string>{"X", "host part"}));
}

TEST_F(MaxObjectTest, BuildingIsLazyAndCounted)
{
    MaxObject* box = NewObject(BoxObj::kShortKey);
    INode* node = NodeOf(box, L"box");
    SizeBox(box, 1, 1, 1);
    box->BuildGObj();
    // The counters are static and run on across tests, so only differences from these values mean
    // anything. They are read after a first build, when the box is up to date.
    const long builds = MaxObject::Builds(), dirty = MaxObject::DirtyBuilds();
    const int topology = box->MeshM().TopologyVersion();
    const int faces = box->MeshM().getNumFaces();
    EXPECT_TRUE(box->BuildGObj());
    // Builds counts every call of BuildGObj, DirtyBuilds only those that had work to do. The
    // second call raises the first counter alone, and the unchanged topology version shows that
    // the mesh was not remade.
    EXPECT_EQ(MaxObject::Builds(), builds + 1);
    EXPECT_EQ(MaxObject::DirtyBuilds(), dirty);
    EXPECT_EQ(box->MeshM().TopologyVersion(), topology);
    EXPECT_EQ(box->MeshM().getNumFaces(), faces);
    EXPECT_EQ(box->FindNode(), node);

    // A block change dirties while creating, once; not once placed.
    PartID part = 0;
    // The flag is set by hand to stand in for an interactive creation, the state in which a block
    // message must mark the core object dirty.
    box->creating = true;
    box->NotifyRefChanged(FOREVER, box->pblock, part, REFMSG_CHANGE, TRUE);
    EXPECT_TRUE(box->GObjC().IsDirty());
    // This build clears the dirty flag; without it the last check would still see the mark left by
    // the first message.
    box->BuildGObj();
    box->creating = false;
    box->NotifyRefChanged(FOREVER, box->pblock, part, REFMSG_CHANGE, TRUE);
    EXPECT_FALSE(box->GObjC().IsDirty());
}

TEST_F(MaxObjectTest, BlocksSubAnimsAndConversion)
{
    MaxObject* box = NewObject(BoxObj::kShortKey);
    NodeOf(box, L"box");
    SizeBox(box, 1, 2, 3);
    EXPECT_EQ(box->GetParamBlockByID(box->pblock->ID()), box->pblock);
    // An ID one above the block's own matches nothing and gives null, not the nearest block.
    EXPECT_EQ(box->GetParamBlockByID(BlockID(box->pblock->ID() + 1)), nullptr);
    // The index is not used to choose: even 5, well past the single block, gives the block.
    EXPECT_EQ(box->SubAnim(5), box->pblock);
    EXPECT_STREQ(box->SubAnimName(0).data(), L"Parameters");
    EXPECT_EQ(box->ObjectValidity(7).start, FOREVER.start);

    // The patch, default, mapping and triangle classes can be converted to, both poly-type classes
    // cannot. The conversions below must agree with this table.
    const struct {
        Class_ID id;
        int can;
    } cases[] = {{EPOLYOBJ_CLASS_ID, 0}, {patchObjectClassID, 1}, {defObjectClassID, 1},
                 {mapObjectClassID, 1},  {triObjectClassID, 1},   {EDITTRIOBJ_CLASS_ID, 0}};
    for (const auto& c : cases) EXPECT_EQ(box->CanConvertToType(c.id), c.can) << c.id.PartA();

    // Asking for the default class gives a patch object with as many vertices as the mesh. The
    // result is a separate object that the caller deletes.
    Object* patch = box->ConvertToType(0, defObjectClassID);
    auto* p = dynamic_cast<PatchObject*>(patch);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->patch.getNumVerts(), box->MeshM().getNumVerts());
    EXPECT_EQ(p->ChannelValidity(GEOM_CHAN_NUM).end, FOREVER.end);
    delete patch;
    Object* tri = box->ConvertToType(0, triObjectClassID);
    auto* t = dynamic_cast<TriObject*>(tri);
    ASSERT_NE(t, nullptr);
    // The triangle object carries a copy of the mesh, equal in its vertices but at another
    // address, so deleting it leaves the box's own mesh alone.
    EXPECT_NE(&t->mesh, &box->MeshM());
    EXPECT_TRUE(SameVerts(t->mesh, box->MeshM()));
    EXPECT_GT(t->mesh.getNumFaces(), 0);
    delete tri;
    // The refusal matches the 0 that CanConvertToType gave for the same class.
    EXPECT_EQ(box->ConvertToType(0, EPOLYOBJ_CLASS_ID), nullptr);
}

TEST_F(MaxObjectTest, ABoxOfTwoByThreeByFourInANode)
{
    MaxObject* box = NewObject(BoxObj::kShortKey);
    INode* node = NodeOf(box, L"box");
    Matrix3 at;
    // Row 3 of the host's matrix is the translation, so the box is moved by (10, 20, 30) without
    // being turned or scaled.
    at.SetRow(3, Point3(10, 20, 30));
    node->SetNodeTM(0, at);
    SizeBox(box, 2, 3, 4);
    box->BuildGObj();
    const Mesh& mesh = box->MeshM();
    // Six sides of two triangles each. ASSERT stops here on a wrong mesh, before any file is
    // written.
    ASSERT_EQ(mesh.getNumFaces(), 12);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kaldo_max_object_box";
    std::filesystem::create_directories(dir);
    const std::string obj = (dir / "box.obj").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the next line reads it.
    std::ofstream(obj) << MaxHost::MeshObj(mesh);
    EXPECT_EQ(AssimpFaces(obj), 12);
    // The expected volume is 2 * 3 * 4 = 24; a hole or a face turned the wrong way would spoil
    // either the closedness or the volume.
    EXPECT_EQ(ClosedVolumeCheck(dir, obj, 24), "closed volume-ok\n");
    std::filesystem::remove_all(dir);

    Box3 local, world;
    box->GetLocalBoundBox(0, node, nullptr, local);
    box->GetWorldBoundBox(0, node, nullptr, world);
    ASSERT_FALSE(world.IsEmpty());
    const Point3 size = world.Max() - world.Min(), lsize = local.Max() - local.Min();
    // A pure translation keeps the size, so the world box still measures 24 in volume and equals
    // the local box along each axis. Only its corner moves, by 10 in x and 30 in z.
    EXPECT_FLOAT_EQ(size.x * size.y * size.z, 24.f);
    EXPECT_FLOAT_EQ(size.x, lsize.x);
    EXPECT_FLOAT_EQ(size.y, lsize.y);
    EXPECT_FLOAT_EQ(size.z, lsize.z);
    EXPECT_FLOAT_EQ(world.Min().x - local.Min().x, 10.f);
    EXPECT_FLOAT_EQ(world.Min().z - local.Min().z, 30.f);
}

TEST_F(MaxObjectTest, SnapAndHitTestOnTheMesh)
{
    MaxObject* a = NewObject(BoxObj::kShortKey);
    MaxObject* b = NewObject(BoxObj::kShortKey);
    INode* na = NodeOf(a, L"a");
    INode* nb = NodeOf(b, L"b");
    SizeBox(a, 100, 100, 100);
    SizeBox(b, 100, 100, 100);
    b->BuildGObj();
    ViewExp view;
    const Point3 v = b->MeshM().getVert(0);
    // The pixel is worked out from a real vertex of b, so the snap has an exact target. The node
    // has been given no transform, which lets the vertex's object coordinates serve as world
    // coordinates.
    IPoint2 p = WindowPixel(view.gw, v);
    SnapInfo snap;
    b->Snap(0, nb, &snap, &p, &view);
    ASSERT_TRUE(snap.found);
    EXPECT_FLOAT_EQ(snap.snapPoint.x, v.x);
    EXPECT_EQ(b->HitTest(0, nb, POINT_RGN, 0, HIT_ABORTONHIT, &p, &view), 1);
    // A pixel 200 to the right and 200 down from the vertex must miss the mesh.
    IPoint2 far{p.x + 200, p.y + 200};
    EXPECT_EQ(b->HitTest(0, nb, POINT_RGN, 0, 0, &far, &view), 0);

    // The object being edited offers nothing.
    IObjParam ip;
    // Box a has the same size and place as b, so the pixel that snapped on b would also snap on a.
    // Finding nothing is therefore due to the edit and not to the position.
    a->BeginEditParams(&ip, 0, nullptr);
    SnapInfo none;
    a->Snap(0, na, &none, &p, &view);
    EXPECT_FALSE(none.found);
    a->EndEditParams(&ip, 0, nullptr);
}

TEST_F(MaxObjectTest, EditingTheCommandModeOnlyForAnEdit)
{
    MaxObject* wall = NewObject(WallObj::kShortKey);
    INode* node = NodeOf(wall, L"w");
    wall->BuildGObj();
    IObjParam ip;
    CommandMode* mode = MaxCommandMode::Get();

    // An interactive creation: no choice, the command mode left alone.
    wall->BeginEditParams(&ip, BEGIN_EDIT_CREATE, nullptr);
    EXPECT_EQ(wall->ip, &ip);
    EXPECT_EQ(scene->FocusP()->m_key, WallObj::kShortKey);
    // Counts how often the interface was given a command mode. It stays at 0 during a creation,
    // and so the end of the edit below has no mode to delete.
    EXPECT_EQ(ip.ModeSets(), 0);
    EXPECT_GT(wall->ClassDescP()->OpenPages(), 0);
    wall->EndEditParams(&ip, 0, nullptr);
    EXPECT_EQ(ip.ModeDeletes(), 0);
    EXPECT_EQ(wall->ip, nullptr);
    // The descriptor counts its open rollup pages, and each begin must be matched by an end that
    // brings the count back to 0.
    EXPECT_EQ(wall->ClassDescP()->OpenPages(), 0);
    EXPECT_EQ(scene->FocusP(), nullptr);

    // Editing a placed wall: its choice in mode 2, the command mode made current and removed.
    wall->BeginEditParams(&ip, 0, nullptr);
    ASSERT_NE(scene->FocusP(), nullptr);
    EXPECT_EQ(scene->FocusP()->m_mode, FOCUS_EDIT);
    // The cast turns the core object's pointer into its Choice base, so both sides of the
    // comparison have the same type and address.
    EXPECT_EQ(scene->FocusP()->ChoiceP(), static_cast<Choice*>(wall->GObjP()));
    EXPECT_EQ(ip.Mode(), mode);
    EXPECT_TRUE(wall->PanelM()->IsPlatfPanelActive());
    wall->EndEditParams(&ip, 0, nullptr);
    // The same interface object served the creation above, where this count stayed at 0, so the 1
    // belongs to this edit alone.
    EXPECT_EQ(ip.ModeDeletes(), 1);
    EXPECT_EQ(ip.Mode(), nullptr);
    EXPECT_FALSE(wall->PanelM()->IsPlatfPanelActive());
    EXPECT_EQ(wall->FindNode(), node);
}

TEST_F(MaxObjectTest, ACloneBindsToItsOwnNodeOnItsFirstBuild)
{
    MaxObject* box = NewObject(BoxObj::kShortKey);
    INode* node = NodeOf(box, L"box");
    SizeBox(box, 1, 2, 3);
    box->BuildGObj();
    RemapDir remap;
    // The counter is global, so the expected 2 is taken as a difference from here.
    const int baseClones = maxsim::BaseClones();
    auto* copy = dynamic_cast<MaxObject*>(box->Clone(remap));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(maxsim::BaseClones(), baseClones + 2);  // the block's and the object's
    // The copy starts with no wrap and this flag set. Had it taken over the original's wrap, both
    // objects would claim the same node.
    EXPECT_TRUE(copy->node_sync_pending);
    ASSERT_NE(copy->pblock, nullptr);
    // The clone needs a block of its own, or a parameter changed on one box would change the
    // other.
    EXPECT_NE(copy->pblock, box->pblock);
    EXPECT_EQ(copy->GObjC().m_wrap.Obj(), nullptr);
    INode* other = NodeOf(copy, L"copy");
    Matrix3 at;
    at.SetRow(3, Point3(5, 0, 0));
    other->SetNodeTM(0, at);
    copy->BuildGObj();
    EXPECT_FALSE(copy->node_sync_pending);
    Wrap* w = copy->GObjC().m_wrap.Obj();
    ASSERT_NE(w, nullptr);
    // After the build the copy's wrap leads to the copy's node and differs from the original's,
    // and the original still finds its own node.
    EXPECT_EQ(MaxWrap::NodeOfWrap(*w), other);
    EXPECT_NE(w, box->GObjC().m_wrap.Obj());
    EXPECT_EQ(w->m_kind, Wrap::kKindObject);
    EXPECT_EQ(box->FindNode(), node);

    // Without an entry for the class there is no clone.
    auto* stray = CreateHostObject<MaxObjT<Unlisted, &BoxObj_GetClassDesc>>();
    ASSERT_NE(stray, nullptr);
    RemapDir strayRemap;
    // The object carries the box's descriptor and still gets no clone: what counts is the table
    // entry for the core class, not the descriptor it was paired with.
    EXPECT_EQ(stray->Clone(strayRemap), nullptr);
    // No node took this object, so the scene's clean-up would not reach it and the test frees it
    // itself.
    Free(stray);
}

TEST_F(MaxObjectTest, TheUtilityPanelOpensAndClosesAUtility)
{
    // The utilities' live panels (the adapter's start-up does not install them yet).
    const InstalledToolPanels toolPanels = InstallToolPanels();
    MaxUtilObj* util = AsMaxUtilObj(MoveUtil_GetClassDesc()->Create(FALSE));
    ASSERT_NE(util, nullptr);
    IObjParam ip;
    UtilityPanel panel(&ip);
    // Taken before the panel opens, so the later + 1 covers the whole of opening and closing: one
    // redraw in all.
    const int redraws = maxsim::ViewRedrawCount();
    panel.Open(util);
    EXPECT_EQ(util->iu, &panel);
    EXPECT_EQ(util->UtilC().SceneP(), scene);
    ASSERT_NE(scene->FocusP(), nullptr);
    EXPECT_EQ(scene->FocusP()->m_key, Crc64OfName("MoveUtil"));
    EXPECT_GT(s_handle_panels.Count(), 0);
    EXPECT_FALSE(util->PanelM()->IsEnabledFlag());

    util->EndCommandMode();  // the host left the mode: the panel closes the utility once
    EXPECT_EQ(panel.Closes(), 1);
    // Closing undoes everything that opening set: the panel pointer, the live panels, the focus
    // and the utility's scene. Only then does the test delete the utility, which it made itself.
    EXPECT_EQ(util->iu, nullptr);
    EXPECT_EQ(s_handle_panels.Count(), 0);
    EXPECT_EQ(scene->FocusP(), nullptr);
    EXPECT_EQ(util->UtilC().SceneP(), nullptr);
    EXPECT_EQ(maxsim::ViewRedrawCount(), redraws + 1);
    util->DeleteThis();
    RestoreToolPanels(toolPanels);
}

TEST_F(MaxObjectTest, NodesMadeByKeyAndRefused)
{
    SSlave<Wrap> made = scene->CreateGObjNode("W1", WallObj::kShortKey);
    ASSERT_NE(made.Obj(), nullptr);
    INode* node = MaxWrap::NodeOfWrap(*made.Obj());
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->GetName(), L"W1");
    auto* wall = dynamic_cast<MaxObjT<WallObj, &WallObj_GetClassDesc>*>(node->GetObjectRef());
    ASSERT_NE(wall, nullptr);
    // Objects from the description table start with creating set; one placed by key is finished at
    // once, so later block messages do not dirty it.
    EXPECT_FALSE(wall->creating);
    EXPECT_EQ(made.Obj()->m_kind, Wrap::kKindObject);
    EXPECT_TRUE(made.Obj()->IsValid());
    EXPECT_EQ(scene->ObjWrapsC().Count(), 1);
    // The link holds in both directions: the node's object points back to the very wrap the scene
    // returned.
    EXPECT_EQ(wall->GObjC().m_wrap.Obj(), made.Obj());

    const int nodes = maxsim::RootNode()->NumberOfChildren();
    // Among the refused keys are zero and the key of a utility, which has a descriptor but cannot
    // stand in a node.
    const unsigned long long refused[] = {0, Crc64OfName("MoveUtil"), Crc64OfName("ConvertCmd"), 0x1234567ull};
    for (unsigned long long key : refused) {
        EXPECT_EQ(scene->CreateGObjNode("x", key).Obj(), nullptr) << key;
        // The number of children must not change, so a refusal is not allowed to leave an empty
        // node behind.
        EXPECT_EQ(maxsim::RootNode()->NumberOfChildren(), nodes) << key;
    }
    // SyncAll keeps the product object's one wrap.
    scene->SyncAll();
    EXPECT_EQ(scene->ObjWrapsC().Count(), 1);
    EXPECT_EQ(wall->GObjC().m_wrap.Obj(), made.Obj());
}

TEST_F(MaxObjectTest, UndoRereadsTheBlockAndDeletingALinkedNodeDirtiesItsObject)
{
    SSlave<Wrap> made = scene->CreateGObjNode("W1", WallObj::kShortKey);
    ASSERT_NE(made.Obj(), nullptr);
    MaxObject* wall = MaxObjectOf(MaxWrap::NodeOfWrap(*made.Obj())->GetObjectRef());
    ASSERT_NE(wall, nullptr);
    wall->BuildGObj();
    EXPECT_FALSE(wall->GObjC().IsDirty());
    // A host undo put the old width (0.5) back into the block: the wall reads it and rebuilds.
    constexpr ParamID kWidth = 1352;
    // Writes only the block. The tool inside the wall keeps its old width until the undo
    // notification makes the wall read the block again.
    ASSERT_TRUE(wall->pblock->SetValue(kWidth, 0, 0.5f));
    const int redraws = maxsim::RedrawCount();
    BroadcastNotification(NOTIFY_SCENE_UNDO);
    EXPECT_EQ(maxsim::RedrawCount(), redraws + 1);
    // Either state makes the next BuildGObj do real work, so both are accepted.
    EXPECT_TRUE(wall->GObjC().IsDirty() || wall->GObjC().IsEmpty());
    wall->BuildGObj();
    float width = 0;
    Interval valid = FOREVER;
    ASSERT_TRUE(wall->pblock->GetValue(kWidth, 0, width, valid));
    // The block still holds 0.5 after the build and the tool now holds it too: the value went from
    // the block into the wall, not the other way.
    EXPECT_FLOAT_EQ(width, 0.5f);
    EXPECT_EQ(WallWidth(*wall), 0.5);

    // A wall node linked under another node: deleting it dirties the wall first (seen by a handler
    // registered after MaxSync's); one under the root does nothing.
    struct Seen {
        MaxObject* obj = nullptr;
        // A count of writes cannot be negative, so -1 left here would show that the handler was
        // not reached for this object.
        int writes = -1;
        bool dirty = false;
    } seen;
    // A lambda without captures converts to the plain function pointer the host wants; its state
    // therefore comes in through param.
    const NOTIFYPROC look = [](void* param, NotifyInfo* info) {
        auto* s = static_cast<Seen*>(param);
        auto* node = static_cast<INode*>(info->callParam);
        if (node->GetObjectRef() != s->obj) return;
        // The values are read inside the notification, while the object still exists; after
        // DeleteNode it may be gone.
        s->writes = s->obj->pblock->Writes();
        s->dirty = s->obj->GObjC().IsDirty();
    };
    RegisterNotification(look, &seen, NOTIFY_SCENE_PRE_DELETED_NODE);
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        SSlave<Wrap> w2 = scene->CreateGObjNode("W2", WallObj::kShortKey);
        ASSERT_NE(w2.Obj(), nullptr);
        INode* node = MaxWrap::NodeOfWrap(*w2.Obj());
        seen.obj = MaxObjectOf(node->GetObjectRef());
        seen.obj->BuildGObj();
        const int writes = seen.obj->pblock->Writes();
        // Moves the node from the root to under a mesh node, which is what makes it linked.
        if (linked) MeshNode(L"parent", Cube())->AttachChild(node, 1);
        maxsim::DeleteNode(node);
        EXPECT_EQ(seen.dirty, linked);
        // The linked wall gets exactly one write to its block before it goes, the unlinked one
        // none.
        EXPECT_EQ(seen.writes, linked ? writes + 1 : writes);
    }
    // The handler holds the address of the local seen, so it has to be removed before the test
    // returns.
    UnRegisterNotification(look, &seen, NOTIFY_SCENE_PRE_DELETED_NODE);
}

// Seeded scenes of every node kind (plain and modified meshes, convertible objects, walls, helpers,
// empty and hidden nodes, random parents, a selection in random order) synchronised twice: what
// the wraps and the selection hold, hashed. The checksums pin the synchronisation's results.
TEST_F(MaxObjectTest, SeededScenesKeepTheirSyncChecksum)
{
    // The start value and the multiplier below are those of 64-bit FNV-1a.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto add = [&](long long v) {
        // Each value goes in as eight bytes, lowest first, whatever the machine's byte order. A
        // negative value is made unsigned first: -9 gives F7 and then seven times FF.
        for (int k = 0; k < 8; ++k) hash = (hash ^ ((unsigned long long)v >> (8 * k) & 0xFF)) * 0x100000001b3ull;
    };
    // The standard fixes the sequence of mt19937 for a given seed, and the plain remainders below
    // keep the choices the same on each library. One draw more or less shifts all later choices
    // and so the checksum.
    std::mt19937 rng(20270101);
    for (int round = 0; round < 3; ++round) {
        maxsim::ResetScene();
        // Synchronising the emptied scene lets go of the last round's wraps before new nodes are
        // made.
        scene->SyncAll();
        std::vector<INode*> nodes;
        for (int i = 0; i < 120; ++i) {
            // The first node draws nothing here. Of the later ones about two in three go under the
            // root, the others under an earlier node, so no cycle can arise.
            INode* parent = nodes.empty() || rng() % 3 ? nullptr : nodes[rng() % nodes.size()];
            Object* o = nullptr;
            switch (rng() % 7) {
                case 0:
                    o = maxsim::NewEditableMesh(Cube(float(i)));
                    break;
                case 1:
                    o = maxsim::NewConvertibleObject(Cube(float(i)));
                    break;
                case 2:
                    o = maxsim::NewModifierStack(maxsim::NewEditableMesh(Cube(float(i))));
                    break;
                case 3:
                    o = maxsim::NewModifierStack(maxsim::NewConvertibleObject(Cube(float(i))));
                    break;
                case 4:
                    o = maxsim::NewPlainObject(Class_ID(0x1234, 0), HELPER_CLASS_ID);
                    break;
                case 5:
                    o = maxsim::Take(NewObject(WallObj::kShortKey));
                    break;
                // A remainder of 6 leaves o null, which gives the empty nodes.
                default:
                    break;
            }
            INode* n = maxsim::NewNode(parent, o);
            if (rng() % 9 == 0) n->Hide(TRUE);
            nodes.push_back(n);
        }
        // The 0 adds to the selection instead of replacing it. The same node can be drawn twice,
        // so fewer than 30 may end up selected.
        for (int k = 0; k < 30; ++k) GetCOREInterface()->SelectNode(nodes[rng() % nodes.size()], 0);
        auto place = [&](const Wrap* w) {
            INode* n = w ? MaxWrap::NodeOfWrap(*const_cast<Wrap*>(w)) : nullptr;
            // A node is hashed as its index in order of making, since addresses differ from run to
            // run. A missing wrap or an unknown node gives the size of the list, 120.
            return (long long)(std::find(nodes.begin(), nodes.end(), n) - nodes.begin());
        };
        // The second pass runs on an unchanged scene and is hashed as well, so wraps that were
        // doubled, lost or reordered by repeating the synchronisation would show.
        for (int pass = 0; pass < 2; ++pass) {
            scene->SyncAll();
            scene->SyncSel();
            add(scene->HostWrapsC().Count());
            add(scene->AllWrapsC().Count());
            for (int i = 0; i < scene->AllWrapsC().Count(); ++i) {
                const Wrap* w = scene->AllWrapsC()[i] ? scene->AllWrapsC()[i]->Obj() : nullptr;
                add(place(w));
                // A slot without a wrap is still hashed, as -9, so empty slots count in the
                // result.
                add(w ? w->m_kind : -9);
                add(w && w->IsObjWrap());
                add(w && w->IsValid());
            }
            add(scene->SelWrapsC().Count());
            for (int i = 0; i < scene->SelWrapsC().Count(); ++i)
                add(place(scene->SelWrapsC()[i] ? scene->SelWrapsC()[i]->Obj() : nullptr));
        }
    }
    // One hash runs through all three rounds. It depends on the order of the draws and of the add
    // calls, so editing the scene recipe changes it just as a change in the synchronisation does.
    EXPECT_EQ(hash, 0x7bbd205652d97745ull);
}
