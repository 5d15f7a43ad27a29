// The Box tool in the headless Modeler: the box primitive as polygons and NURBS, 2D presets flat
// and extruded, a 3D preset placed into the box, what builds nothing, the end keeping the
// materials, the draw's surface writes, and a box subtracted from a selected box.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Path.h"
#include "core/objects/BoolObjOpt.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/tools/UcsBut.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwGObj.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/BoxTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/PrimLibrary.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;

// The asserts return from this helper alone, not from the test that called it. A null tag is
// recorded as a failure and nothing is written, but the caller's next lines still run.
void SetInt(Tag* t, int v)
{
    ASSERT_NE(t, nullptr);
    int* cell = t->IntDirt();
    ASSERT_NE(cell, nullptr);
    *cell = v;
}

// The cast gives null for a tag that holds another kind of cell, or none, so a wrong position ends
// in a failed assert instead of a write into the wrong type. Unlike SetInt, this has to call Dirty
// itself, because ValueM is reached through the cell and not through the tag.
void SetDbl(Tag* t, double v)
{
    ASSERT_NE(t, nullptr);
    DblCell* c = dynamic_cast<DblCell*>(t->Value());
    ASSERT_NE(c, nullptr);
    t->Dirty();
    c->ValueM() = v;
}

// Looks the tag up in the live option tree on each call. A missing tree, or an item that is not a
// BoxObjOpt, gives null, which SetInt then reports as a test failure.
Tag* BoxTag(int position)
{
    Opt* opt = g_opt.Obj();
    BoxObjOpt* b = opt ? dynamic_cast<BoxObjOpt*>(opt->Item(Opt::kBox)) : nullptr;
    return b ? b->TagValueAt(position) : nullptr;
}

Tag* BoolTag(int position)
{
    Opt* opt = g_opt.Obj();
    BoolObjOpt* b = opt ? dynamic_cast<BoolObjOpt*>(opt->Item(Opt::kBoolOpt)) : nullptr;
    return b ? b->TagValueAt(position) : nullptr;
}

// The polygons of one type with their bounds. lo and hi start inside out so that the first corner
// replaces both; with no polygon found they stay at 1e300 and -1e300, so check loops before
// reading them.
struct Faces {
    std::vector<std::vector<V3>> loops;
    V3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    int points = 0;
};
}  // namespace

// Fixture with a one-preset 2D library (the L, primitive 2) and a one-preset 3D library (the cube,
// primitive 3). A test selects what it needs, calls Start, drags, ends the run and then measures
// the polygons left in the host through OfType.
class BoxToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_lib = std::make_unique<PrimLibrary>(m_home.Dir());
        ASSERT_TRUE(m_lib->Add2D("test", "ell", PrimLibrary::L()));
        ASSERT_TRUE(m_lib->AddCube("test", "cube"));
    }
    // The cast is unchecked, so call this only once Activate has succeeded and while the run still
    // holds its tool.
    st_BoxData* Record(LwToolRun& run) { return static_cast<st_BoxData*>(run.Tool().instance); }
    // Corner mode, no fixed size, polygons, boolean off, the prim, depth type and depth.
    void Start(LwToolRun& run, int prim, int depthType, double depth, int boolMode = 0)
    {
        // Activation has to come first: Record reads the instance, and the cells set below are the
        // ones the active tool uses. Every option a drag depends on is then written, so a result
        // does not rest on what was stored before.
        ASSERT_EQ(run.Activate(&Activate_q_BoxTool), 0);
        // In corner mode the drag's two ends are opposite corners: from (0, 0, 0) to (2, 0, 1)
        // covers x 0 to 2 and z 0 to 1.
        SetInt(BoxTag(BoxObjOpt::kMode), 1);
        SetInt(OptItemTag(Opt::kFix), 0);
        SetInt(OptItemTag(Opt::kPolygonsNurbs), 0);
        SetInt(BoxTag(BoxObjOpt::kPrim), prim);
        // The tool's own depth cells (connected to the options at the activation).
        RectTool& tool = *Record(run)->tool;
        // Type 0 is "2D" and 1 is "3D", in the order of the form's list; the depth is stored in
        // either case.
        SetInt(tool.TagValueAt(CsTool::kDepthType), depthType);
        SetDbl(tool.TagValueAt(RectTool::kSizeZ), depth);
        // The modes follow the form's list: 0 off, 1 add, 2 sub, 3 int.
        SetInt(BoolTag(BoolObjOpt::kBoolMode), boolMode);
        // The primitive was written straight into its cell, so the library is switched by hand
        // here. Choosing it through the form needs no such call, as the last test shows.
        Record(run)->library->ChangeLibIndex_LOCK(prim, true);
    }
    // Keeps each polygon's corners in their stored order, since the winding is what lets CheckMesh
    // tell outward faces from inward ones.
    Faces OfType(std::uint32_t type) const
    {
        Faces f;
        std::vector<const LwCorePoint*> seen;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            if (p->type != type) continue;
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                const V3 v(q->xyz[0], q->xyz[1], q->xyz[2]);
                loop.push_back(v);
                f.lo = V3(std::min(f.lo.x, v.x), std::min(f.lo.y, v.y), std::min(f.lo.z, v.z));
                f.hi = V3(std::max(f.hi.x, v.x), std::max(f.hi.y, v.y), std::max(f.hi.z, v.z));
                // Points are compared by address, not by position: a point shared by three faces
                // counts once, while two separate points at the same place count twice.
                if (std::find(seen.begin(), seen.end(), q) == seen.end()) seen.push_back(q);
            }
            f.loops.push_back(loop);
        }
        f.points = int(seen.size());
        return f;
    }

    LwHost m_host;
    std::unique_ptr<PrimLibrary> m_lib;
};

TEST_F(BoxToolTest, ThePrimitiveIsAClosedOutwardBoxOfTheDragAndTheDepth)
{
    LwToolRun run(m_host);
    Start(run, 0, 1, 3);
    run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 1}});
    run.End(true);
    run.Done();
    const Faces f = OfType(LwMeshBuilder::kFace);
    ASSERT_EQ(f.loops.size(), 6u);
    // Six quads have 24 corners between them, so 8 shows that neighbouring faces share their
    // points.
    EXPECT_EQ(f.points, 8);
    const MeshReport r = CheckMesh(FacesOf(f.loops));
    EXPECT_TRUE(r.Closed()) << r.Text();
    EXPECT_TRUE(r.Outward()) << r.Text();
    // 2 along x, 1 along z and a depth of 3 give 6.
    EXPECT_NEAR(r.volume, 6, 1e-9) << r.Text();
    // Width along X, height along Z (the Top view's plane), the depth along Y.
    EXPECT_NEAR(f.lo.x, 0, 1e-9);
    EXPECT_NEAR(f.hi.x, 2, 1e-9);
    EXPECT_NEAR(f.lo.z, 0, 1e-9);
    EXPECT_NEAR(f.hi.z, 1, 1e-9);
    EXPECT_NEAR(f.hi.y - f.lo.y, 3, 1e-9) << f.lo.y << " " << f.hi.y;
    EXPECT_NEAR(f.hi.y, 0, 1e-9) << "down from the drag's plane";
    EXPECT_EQ(box_write_flat, 0);
}

TEST_F(BoxToolTest, NurbsHidesEveryBooleanButtonAndWritesSurfaces)
{
    LwMeshBuilder b(m_host.polygons);
    // The selected box lies at x 10 to 12, clear of the drag at 0 to 2. With the same selection
    // and polygon output the next test finds the SLC button shown, so it is the NURBS setting that
    // hides the buttons here.
    for (LwPolygonHandle f : b.Box({10, 0, 10}, {12, 1, 12})) b.SelectPolygon(f);
    LwToolRun run(m_host);
    Start(run, 0, 1, 1);
    // This has to stand between Start, which sets the option to polygons, and the drag, which
    // builds with it.
    SetInt(OptItemTag(Opt::kPolygonsNurbs), 1);
    run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 1}});
    st_BoxData* d = Record(run);
    for (int i = 0; i < AutoBool_pol::kButtons; ++i) {
        const UcsBut* but = d->autoBool.Button(i);
        ASSERT_NE(but, nullptr);
        EXPECT_FALSE(but->m_shown) << i;
    }
    run.End(true);
    run.Done();
    EXPECT_FALSE(OfType(kLwTypeWSUR).loops.empty());
    // A new box written as faces would have made this 12.
    EXPECT_EQ(OfType(LwMeshBuilder::kFace).loops.size(), 6u) << "only the selected box's faces";
}

TEST_F(BoxToolTest, A2DPresetIsFlatAtDepth0AndAClosedExtrusionAtDepth2)
{
    LwMeshBuilder b(m_host.polygons);
    for (LwPolygonHandle f : b.Box({10, 0, 10}, {12, 1, 12})) b.SelectPolygon(f);
    // Counts the selected box's six faces too; the cancelled run below has to come back to exactly
    // this number, which also gives the second run an unchanged scene.
    const std::size_t before = m_host.polygons.Live().size();
    {
        LwToolRun run(m_host);
        Start(run, 2, 1, 0);
        run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 2}});
        EXPECT_EQ(box_write_flat, 1);
        const UcsBut* slc = Record(run)->autoBool.slc.Obj();
        ASSERT_NE(slc, nullptr);
        EXPECT_TRUE(slc->m_shown) << "SLC for a flat shape";
        run.End(false);
        run.Done();
    }
    EXPECT_EQ(m_host.polygons.Live().size(), before);
    LwToolRun run(m_host);
    Start(run, 2, 1, 2);
    run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 2}});
    // The drag and the depth type are those of the first run, where the flag was 1; only the depth
    // differs, 2 instead of 0.
    EXPECT_EQ(box_write_flat, 0);
    run.End(true);
    run.Done();
    Faces all = OfType(LwMeshBuilder::kFace);
    // Keeps the faces lying wholly below x = 5, which parts the extrusion (x 0 to 2) from the
    // selected box (x 10 to 12). Without this the box's own volume of 2 x 1 x 2 = 4 would be added
    // to the 6 expected.
    std::vector<std::vector<V3>> body;
    for (const auto& loop : all.loops)
        if (std::all_of(loop.begin(), loop.end(), [](const V3& v) { return v.x < 5; })) body.push_back(loop);
    ASSERT_FALSE(body.empty());
    const MeshReport r = CheckMesh(FacesOf(body));
    EXPECT_TRUE(r.Closed()) << r.Text();
    EXPECT_TRUE(r.Outward()) << r.Text();
    // The L covers 0.75 of the 2 x 2 rectangle: 3, extruded by 2.
    EXPECT_NEAR(r.volume, 2 * 3.0, 1e-9) << r.Text();
}

TEST_F(BoxToolTest, A3DPresetLandsInTheDraggedBox)
{
    LwToolRun run(m_host);
    Start(run, 3, 1, 2);
    // The one preset is the cube from SetUp; without it the drag would have nothing to place.
    ASSERT_EQ(Record(run)->library->PresetCount(), 1);
    // Starting away from the origin tests the move as well as the scale: the cube has to become 3
    // wide in x from 1, 2 in z from 1, and 2 deep, a volume of 12.
    run.Drag(kLwAxisTop, {1, 0, 1}, {{4, 0, 3}});
    run.End(true);
    run.Done();
    const Faces f = OfType(LwMeshBuilder::kFace);
    ASSERT_EQ(f.loops.size(), 6u);
    EXPECT_NEAR(f.lo.x, 1, 1e-9);
    EXPECT_NEAR(f.hi.x, 4, 1e-9);
    EXPECT_NEAR(f.lo.z, 1, 1e-9);
    EXPECT_NEAR(f.hi.z, 3, 1e-9);
    EXPECT_NEAR(f.hi.y - f.lo.y, 2, 1e-9);
    const MeshReport r = CheckMesh(FacesOf(f.loops));
    EXPECT_TRUE(r.Closed()) << r.Text();
    EXPECT_NEAR(r.volume, 12, 1e-9) << r.Text();
}

TEST_F(BoxToolTest, ASideAtThePickToleranceBuildsNothing)
{
    LwToolRun run(m_host);
    Start(run, 0, 1, 1);
    // The event's pixel is 0.01: the tolerance is 1e-4.
    run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 1e-4}});
    run.End(true);
    run.Done();
    EXPECT_TRUE(OfType(LwMeshBuilder::kFace).loops.empty());
}

TEST_F(BoxToolTest, EndKeepsTheSelectionsMaterialsAndTheDrawWritesNoSurfaceWithoutAPreset)
{
    m_host.polygons.SetSurfaceColor("Red", 1, 0, 0);
    LwMeshBuilder b(m_host.polygons);
    for (LwPolygonHandle f : b.Box({10, 0, 10}, {12, 1, 12})) {
        b.SelectPolygon(f);
        f->surface = m_host.polygons.Surface("Red");
    }
    LwToolRun run(m_host);
    Start(run, 2, 1, 1);
    run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 1}});
    st_BoxData* d = Record(run);
    // Adds a material only if the drag collected none, so there is always at least one that the
    // end could lose.
    if (d->elements->mats.Count() == 0) d->elements->AddMatRGBunique(DynamicString<char>("Red"), V3(1, 0, 0), 1);
    const int mats = d->elements->mats.Count();
    EXPECT_GT(mats, 0);
    // The two element sets are treated differently by the end: this one has to come out empty,
    // while the materials in elements stay. Filling it first keeps the check for 0 from passing
    // trivially.
    d->snapElements->AddMatRGBunique(DynamicString<char>("Blue"), V3(0, 0, 1), 1);
    run.End(true);
    EXPECT_EQ(d->elements->mats.Count(), mats);
    EXPECT_EQ(d->snapElements->mats.Count(), 0);
    // A library without presets: the draw leaves every surface as it was.
    SetInt(BoxTag(BoxObjOpt::kPrim), 1);
    d->library->ChangeLibIndex_LOCK(2, true);
    d->library->m_files.Reset();
    // The colours are copied by value before the draw, in the order of the surface list, and
    // matched by index afterwards.
    std::vector<std::vector<double>> colours;
    for (const auto& s : m_host.polygons.Surfaces()) colours.push_back({s->color[0], s->color[1], s->color[2]});
    LwRecWireDraw draw;
    run.Draw(draw);
    std::size_t k = 0;
    for (const auto& s : m_host.polygons.Surfaces()) {
        // Stops the test before colours[k] is read past its end, should the draw have added a
        // surface.
        ASSERT_LT(k, colours.size());
        EXPECT_EQ(std::vector<double>({s->color[0], s->color[1], s->color[2]}), colours[k]) << s->name;
        ++k;
    }
    run.Done();
}

TEST_F(BoxToolTest, SubOverHalfASelectedBoxLeavesTheOtherHalf)
{
    LwMeshBuilder b(m_host.polygons);
    // Below the ground, where the box tool's solid goes down from the work plane.
    for (LwPolygonHandle f : b.Box({0, -1, 0}, {2, 0, 1})) b.SelectPolygon(f);
    LwToolRun run(m_host);
    // Mode 2 is "sub". The depth of 3 reaches from y = 0 down to -3, well past the selected box's
    // bottom at -1.
    Start(run, 0, 1, 3, 2);
    // Over x from 1 to 3 and z from -1 to 2, through the box's whole height.
    run.Drag(kLwAxisTop, {1, 0, -1}, {{3, 0, 2}});
    run.End(true);
    run.Done();
    const Faces f = OfType(LwMeshBuilder::kFace);
    const MeshReport r = CheckMesh(FacesOf(f.loops));
    EXPECT_TRUE(r.Closed()) << r.Text();
    EXPECT_TRUE(r.Outward()) << r.Text();
    // The selected box has a volume of 2 x 1 x 1 = 2; taking away x from 1 to 2 leaves 1.
    EXPECT_NEAR(r.volume, 1, 1e-9) << r.Text();
    EXPECT_NEAR(f.hi.x, 1, 1e-9) << "the consumed half is gone";
}

// The draw's temporary wrap: a name set is not kept, and a wrap whose object is gone is invalid.
TEST_F(BoxToolTest, AWrapKeepsNoNameAndIsInvalidOnceItsObjectIsGone)
{
    LwScene& scene = *lw_scene.Obj();
    // Held by a pointer so that the object can be destroyed while the wrap, which was given a
    // reference to it, lives on to the end of the test.
    auto obj = std::make_unique<LwGObj>();
    LwWrap wrap(scene, *obj);
    wrap.SetName(DynamicString<char>("Box"));
    EXPECT_EQ(wrap.Name().Count(), 0);
    EXPECT_TRUE(wrap.IsValid());
    obj.reset();
    EXPECT_FALSE(wrap.IsValid());
}

// The form: the choices folded, the rows shown only where they apply, the depth stored in 2D too,
// the UV sizes never negative, the centre in work-plane coordinates.
TEST_F(BoxToolTest, FormConformsToItsTable)
{
    LwToolRun run(m_host);
    // "Box" in 2D with the boolean off is the state that the table's list of hidden rows
    // describes. Start leaves the UV options alone, so they are cleared separately before the
    // panel opens.
    Start(run, 0, 0, 1);
    OPTIONS* o = options.Obj();
    o->primitiveUV.Active = 0;
    o->primitiveUV.RealWorld = 0;
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_BoxData* d = Record(run);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // A set row gives the control, the typed value, the answer (2 taken, 0 refused) and the value
    // read back. Choices wrap round their list: with four booleans 6 becomes 2, with four
    // primitives -2 becomes 2 and 5 becomes 1, with two geometries -1 becomes 1. The rows depend
    // on their order: the real-world switch is refused until "Make UV Map" is set, then taken. A U
    // size of -1 turns into 0, while a V size that is not a number is refused.
    const XPanelTable table{
        "box",
        {{kBoxSketchColor, "Sketch Color", "iPopChoice", "integer"},
         {kBoxSurface, "Surface", "iPopChoice", "integer"},
         {kBoxGeometry, "Geometry Type", "iChoice", "integer"},
         {kBoxBoolean, "Polygon Boolean", "iChoice", "integer"},
         {kBoxReduce, "Reduce", "iBoolean", "integer"},
         {kBoxPrimitive, "Primitive", "iChoice", "integer"},
         {kBoxFreezeErr, "shape freeze error", "distance", "distance"},
         {kBoxThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
         {kBoxShape, "Shape", "iPopChoice", "integer"},
         {kBoxLibrary, "Library", "iPopChoice", "integer"},
         {kBoxPreviewRows, "preview rows", "integer", "integer"},
         {kBoxBaseMode, "Base Mode", "iChoice", "integer"},
         {kBoxCenter, "Center", "distance3", "distance3"},
         {kBoxWidth, "Width", "distance", "distance"},
         {kBoxHeight, "Height", "distance", "distance"},
         {kBoxDepthType, "", "iChoice", "integer"},
         {kBoxDepth, "Depth", "distance", "distance"},
         {kBoxMakeUV, "Make UV Map", "iBoolean", "integer"},
         {kBoxRealWorld, "Real-World Size", "iBoolean", "integer"},
         {kBoxSizeU, "U Size", "distance", "distance"},
         {kBoxSizeV, "V Size", "distance", "distance"},
         {kBoxShowDim, "Show Dimension", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpMin,
         kLwXpMin, kLwXpPopFuncs, kLwXpDrawFunc, kLwXpZoomFunc, kLwXpDrawnStyle, kLwXpPopFuncs, kLwXpPopFuncs,
         kLwXpDivider},
        // "Box", 2D, boolean off, no UV map, no rectangle yet.
        {kBoxReduce, kBoxFreezeErr, kBoxThumbnail, kBoxPreviewRows, kBoxCenter, kBoxDepth, kBoxRealWorld, kBoxSizeU,
         kBoxSizeV, 0x8001},
        {
            {kBoxSketchColor, S::Int, {13}, 0, {0}, false, 0, 0},
            {kBoxSketchColor, S::Int, {4}, 2, {4}, true, 1, 1},
            {kBoxBoolean, S::Int, {6}, 2, {2}, true, 1, 1},
            {kBoxReduce, S::Int, {1}, 2, {1}, true, 1, 1},
            {kBoxGeometry, S::Int, {-1}, 2, {1}, true, 1, 1},
            {kBoxGeometry, S::Int, {2}, 2, {0}, true, 1, 1},
            {kBoxPrimitive, S::Int, {-2}, 2, {2}, true, 1, 1},
            {kBoxFreezeErr, S::Double, {1e-9}, 2, {1.5873015873015872e-05}, true, 1, 1},
            {kBoxPreviewRows, S::Int, {0}, 2, {1}, true, 1, 1},
            {kBoxPrimitive, S::Int, {5}, 2, {1}, true, 1, 1},
            {kBoxBaseMode, S::Int, {-1}, 2, {2}, true, 1, 1},
            {kBoxWidth, S::Double, {-3}, 2, {-3}, true, 1, 1},
            {kBoxHeight, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
            {kBoxDepthType, S::Int, {3}, 2, {1}, true, 1, 1},
            {kBoxDepth, S::Double, {2.5}, 2, {2.5}, true, 1, 1},
            {kBoxRealWorld, S::Int, {1}, 0, {0}, false, 0, 0},
            {kBoxMakeUV, S::Int, {1}, 2, {1}, true, 1, 1},
            {kBoxRealWorld, S::Int, {1}, 2, {1}, true, 1, 1},
            {kBoxSizeU, S::Double, {-1}, 2, {0}, true, 1, 1},
            {kBoxSizeV, S::Double, {NAN}, 0, {0}, false, 0, 0},
            {kBoxShowDim, S::Int, {1}, 2, {1}, true, 1, 1},
            {0x8001, S::Int, {1}, 0, {0}, false, 0, 0},
        },
    };
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kBoxPrimitive), (std::vector<std::string>{"Box", "Pyr", "LIB2D", "LIB3D"}));
    EXPECT_EQ(form->StringList(kBoxDepthType), (std::vector<std::string>{"2D", "3D"}));
    EXPECT_EQ(form->StringList(kBoxBoolean), (std::vector<std::string>{"off", "add", "sub", "int"}));
    // "Primitive" 5 made record 1 current; a negative size is written back as 0.
    ASSERT_NE(d->library->m_current, nullptr);
    EXPECT_EQ(d->library->m_current, d->library->m_records[1]);
    double size = -1;
    // Set may write the corrected value back through the pointer, so the caller's variable can
    // change; here -1 becomes 0.
    ASSERT_EQ(form->Set(kBoxSizeU, &size), 2);
    EXPECT_EQ(size, 0.0);
    // A typed depth is kept in 2D.
    int v = 0;
    ASSERT_EQ(form->Set(kBoxDepthType, &v), 2);
    // A null from Get means the row is hidden. Set still takes a value for it, so the depth is
    // read from the tool below and not from the form.
    EXPECT_EQ(form->Get(kBoxDepth), nullptr);
    double depth = 1.5;
    ASSERT_EQ(form->Set(kBoxDepth, &depth), 2);
    EXPECT_EQ(d->tool->SizeZValue(), 1.5);
    // NURBS hide the boolean and the UV rows.
    v = 1;
    ASSERT_EQ(form->Set(kBoxGeometry, &v), 2);
    for (std::uint32_t id : {kBoxBoolean, kBoxMakeUV, kBoxRealWorld, kBoxSizeU, kBoxSizeV})
        EXPECT_EQ(form->Get(id), nullptr) << id;
    v = 0;
    ASSERT_EQ(form->Set(kBoxGeometry, &v), 2);
    // The centre of a dragged rectangle, typed in work-plane coordinates and read back.
    ASSERT_EQ(form->Set(kBoxPrimitive, &v), 2);
    // The centre row is hidden until a rectangle exists, so the drag has to come before the first
    // Get of it.
    run.Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 1}});
    ASSERT_NE(form->Get(kBoxCenter), nullptr);
    // Three different numbers, so that swapped axes would show.
    double centre[3] = {1, 2, 3};
    ASSERT_EQ(form->Set(kBoxCenter, centre), 2);
    const double* got = static_cast<const double*>(form->Get(kBoxCenter));
    ASSERT_NE(got, nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], centre[k], 1e-12) << k;
    // The form speaks work-plane coordinates while the pivot handle is compared in the converted
    // ones, so the typed centre goes through the tool's own conversion first.
    const double* lw = d->tool->ConvHndPosUCStoLW(centre);
    ASSERT_NE(lw, nullptr);
    const Hnd* pivot = d->tool->PivotHnd();
    ASSERT_NE(pivot, nullptr);
    EXPECT_NEAR((pivot->m_pos - V3(lw[0], lw[1], lw[2])).Length(), 0, 1e-12);
    run.End(false);
    run.Done();
}

// "LIB3D" chosen through the form places the library's unit cube scaled into the dragged box.
TEST_F(BoxToolTest, TheFormsPrimitiveIsTheSolidPlaced)
{
    LwToolRun run(m_host);
    // Starts from "Box" so that the solid placed can only come from the form's choice of 3.
    Start(run, 0, 1, 2);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    int v = 3;
    ASSERT_EQ(form->Set(kBoxPrimitive, &v), 2);
    // No direct library call was made here, so the preset count shows that the form's Set switched
    // the library itself.
    ASSERT_EQ(Record(run)->library->PresetCount(), 1);
    run.Drag(kLwAxisTop, {1, 0, 1}, {{4, 0, 3}});
    run.End(true);
    run.Done();
    const Faces f = OfType(LwMeshBuilder::kFace);
    ASSERT_EQ(f.loops.size(), 6u);
    const MeshReport r = CheckMesh(FacesOf(f.loops));
    EXPECT_TRUE(r.Closed()) << r.Text();
    // The same drag and depth as in the 3D preset test, hence the same 3 x 2 x 2 = 12.
    EXPECT_NEAR(r.volume, 12, 1e-9) << r.Text();
}
