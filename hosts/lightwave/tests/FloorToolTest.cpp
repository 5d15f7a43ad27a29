// The Floor tool in the headless Modeler over a selected 4 x 4 face at y = 0 in the Top view: the
// click's references and the drag's offset and thickness (with either constraint), the plane of
// the first click, the slab's body against the floor object called directly, resets and the clone
// action.
#include <gtest/gtest.h>

#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/objects/host/FloorObj.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/FloorTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/MeshMeasures.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using mesh_measures::Closed;
using mesh_measures::Volume;

double* FloorValue(int position) { return form_cells::DblOf(FloorOptTag(position)); }
}  // namespace

class FloorToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // The options are global and outlive a test. Saving the defaults under g_opt replaces
        // whatever an earlier test stored there, so the expected numbers don't depend on test
        // order.
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        LwMeshBuilder m(m_host.polygons);
        // The edges (0,0,4) and (4,0,0) have the cross product (0,16,0), so the outline lies flat
        // across y with an area of 16. The clicks at (2,0,2) hit its centre.
        m_face = m.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}});
        m.SelectPolygon(m_face);
    }
    std::vector<const LwCorePolygon*> Written() const
    {
        std::vector<const LwCorePolygon*> out;
        // The source face is told apart by its handle alone. Once a test removes that face and
        // nulls m_face, the filter drops no polygon and whatever FACE is left counts as output.
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == kLwTypeFACE && p != m_face) out.push_back(p);
        return out;
    }
    // Valid from a successful Activate until Done. The pointer is borrowed from the tool, so a
    // test must not delete it or keep it past Done.
    static st_FloorData* Rec(LwToolRun& run) { return static_cast<st_FloorData*>(run.Tool().instance); }
    // A "Floor" value in the options and in the active tool's object.
    static void SetFloor(LwToolRun& run, int position, double v) { ASSERT_TRUE(StoreFloorDbl(*Rec(run), position, v)); }
    static void SetFloorInt(LwToolRun& run, int position, int v)
    {
        *FloorOptTag(position)->IntDirt() = v;
        *Rec(run)->floor->FloorItem(position)->IntDirt() = v;
    }
    // A drag step with the movement from the down and the flags.
    static void MoveBy(LwToolRun& run, double x, double z, int flags)
    {
        // The position is the down point (2,0,2) plus the movement: x = 0.5 and z = -0.3 give
        // (2.5,0,1.7). The movement is filled in as well, so that both describe the same drag.
        LwToolEvent e = LwToolRun::At("Top", {2 + x, 0, 2 + z}, flags);
        e.movement[0] = x;
        e.movement[1] = 0;
        e.movement[2] = z;
        run.Move(e);
    }
    LwHost m_host;
    LwPolygonHandle m_face = nullptr;
};

TEST_F(FloorToolTest, DragsChangeOffsetAndThicknessFromTheClick)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FloorTool), 0);
    st_FloorData* d = Rec(run);
    SetFloor(run, FloorObjOpt::kOffset, 0.1);
    SetFloor(run, FloorObjOpt::kThickness, 0.2);
    MoveBy(run, 0.5, -0.3, 0);
    EXPECT_DOUBLE_EQ(*FloorValue(FloorObjOpt::kOffset), 0.1) << "no drag before the first click";

    struct Case {
        int flags;
        // From the references 0.1 and 0.2, the x movement of 0.5 gives the offset 0.1 + 0.5 = 0.6
        // and the z movement of -0.3 gives the thickness 0.2 + 0.3 = 0.5. Either constraint leaves
        // the other value at its reference.
        double offset, thickness;
    } const cases[] = {{kLwToolFlagConstrainAxis1, 0.6, 0.2}, {kLwToolFlagConstrainAxis2, 0.1, 0.5}, {0, 0.6, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Both values go back to the start before the click, since the click copies them as
        // references. Without this the second case would start from the 0.6 that the first one
        // left.
        SetFloor(run, FloorObjOpt::kOffset, 0.1);
        SetFloor(run, FloorObjOpt::kThickness, 0.2);
        run.Down("Top", {2, 0, 2});
        EXPECT_EQ(d->started, 1);
        EXPECT_EQ(d->axis, 1);
        EXPECT_DOUBLE_EQ(d->downOffset, 0.1);
        EXPECT_DOUBLE_EQ(d->downThickness, 0.2);
        MoveBy(run, 0.5, -0.3, c.flags);
        EXPECT_NEAR(*FloorValue(FloorObjOpt::kOffset), c.offset, 1e-12);
        EXPECT_NEAR(*FloorValue(FloorObjOpt::kThickness), c.thickness, 1e-12);
        EXPECT_NEAR(*form_cells::DblOf(d->floor->FloorItem(FloorObjOpt::kOffset)), c.offset, 1e-12)
            << "the object's linked copy follows";
        EXPECT_EQ(d->test, kLwTestNothing) << "the drag rebuilt";
    }
    // A second click keeps the plane and takes the dragged values as its references.
    run.Down("Front", {2, 2, 0});
    // A Front click on a fresh tool would give axis 2, as the one after End does. Here started is
    // still 1, so axis 1 stays, while 0.6 and 0.5 come from the last unconstrained drag.
    EXPECT_EQ(d->axis, 1);
    EXPECT_DOUBLE_EQ(d->downOffset, 0.6);
    EXPECT_DOUBLE_EQ(d->downThickness, 0.5);
    run.End(true);
    EXPECT_EQ(d->started, 0);
    run.Down("Front", {2, 2, 0});
    EXPECT_EQ(d->axis, 2) << "after End the next click takes its view's plane";
    run.End(false);
    run.Done();
}

TEST_F(FloorToolTest, ASlabAsTheFloorObjectBuildsIt)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FloorTool), 0);
    st_FloorData* d = Rec(run);
    SetFloor(run, FloorObjOpt::kOffset, 0.0);
    SetFloor(run, FloorObjOpt::kThickness, 0.2);
    // Set before the click, because the click itself builds the slab that is measured below.
    SetFloorInt(run, FloorObjOpt::kMode2D3D, 1);
    run.Step();
    EXPECT_TRUE(Written().empty()) << "nothing before the first click";
    run.Down("Perspective", {2, 0, 2});
    EXPECT_EQ(d->axis, 1) << "a view along no axis builds in the top plane";
    EXPECT_EQ(d->test, kLwTestNothing);
    const std::vector<const LwCorePolygon*> slab = Written();
    ASSERT_FALSE(slab.empty());
    // Closure is checked before the volume, since a volume summed over faces has a meaning just
    // for a closed surface.
    EXPECT_TRUE(Closed(slab));
    EXPECT_NEAR(Volume(slab), 3.2, 1e-9) << "4 x 4 x 0.2, outward";

    // The floor object called on the same outline with the same options.
    FloorObj direct(*d->out);
    OPTIONS& o = *options.Obj();
    const auto opt = [](int position) { return LineOptInt(FloorOptTag(position), -1); };
    // The literals 0.0, 1 and 0.2 repeat the offset, mode and thickness set above, and e_PAxis(1)
    // repeats the plane of the click. Change them together, or the two bodies differ.
    direct.AllocFloor(*d->gobj, LineOptInt(OptItemTag(Opt::kPolygonsNurbs), -1), opt(FloorObjOpt::kMode),
                      opt(FloorObjOpt::kReduce), opt(FloorObjOpt::kCount), 0.0, 1, 0.2,
                      *form_cells::DblOf(OptItemTag(Opt::kFreezeErr)), o.offsetTolerance, LwFrame::PickTolerance(),
                      e_PAxis(1), get_active_UVmap_name(), o.floorUV);
    const Polys& a = d->floor->m_polys;
    const Polys& b = direct.m_polys;
    ASSERT_EQ(a.pols.Count(), b.pols.Count());
    ASSERT_EQ(a.pols.Count(), int(slab.size()));
    // An ASSERT, because the loop indexes both arrays with the count of a. The comparison also
    // expects both objects to make their points in the same order.
    ASSERT_EQ(a.pnts.pos.Count(), b.pnts.pos.Count());
    for (int k = 0; k < a.pnts.pos.Count(); ++k) {
        EXPECT_DOUBLE_EQ(a.pnts.pos[k].x, b.pnts.pos[k].x);
        EXPECT_DOUBLE_EQ(a.pnts.pos[k].y, b.pnts.pos[k].y);
        EXPECT_DOUBLE_EQ(a.pnts.pos[k].z, b.pnts.pos[k].z);
    }
    run.End(true);
    run.Done();
    EXPECT_FALSE(Written().empty()) << "the kept slab";
}

TEST_F(FloorToolTest, DropsResetsTheAlternateButtonAndAnEmptySelection)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FloorTool), 0);
    st_FloorData* d = Rec(run);
    run.Event(0);
    EXPECT_EQ(d->test, kLwTestUpdate);
    EXPECT_EQ(d->started, 0);
    // Both are cleared by hand so that a second drop which set either one would show.
    d->test = kLwTestNothing;
    d->dirty = 0;
    run.Event(0);
    EXPECT_EQ(d->test, kLwTestNothing) << "a drop before the first click changes nothing";
    EXPECT_EQ(d->dirty, 0);

    d->test = 0;
    LwToolEvent alt = LwToolRun::At("Top", {2, 0, 2}, kLwToolFlagAltButton);
    // run.Down would go on to a build and leave test at kLwTestNothing, as in the slab test.
    // Calling the callback directly lets kLwTestClone be read first.
    run.Tool().tool->down(d, &alt);
    EXPECT_EQ(d->test, kLwTestClone);
    run.Event(0);
    EXPECT_EQ(d->started, 0) << "a drop after it resets";
    EXPECT_EQ(d->out->inPnts.Count(), 0);
    run.Done();

    // No outline: nothing built, test 0.
    m_host.polygons.RemovePolygon(m_face);
    // The handle is dead after the removal. Nulling it also makes Written() count every FACE left
    // in the host.
    m_face = nullptr;
    LwToolRun empty(m_host);
    ASSERT_EQ(empty.Activate(&Activate_q_FloorTool), 0);
    empty.Down("Top", {2, 0, 2});
    EXPECT_EQ(Rec(empty)->test, kLwTestNothing);
    EXPECT_EQ(Rec(empty)->floor->m_polys.pols.Count(), 0);
    EXPECT_TRUE(Written().empty());
    empty.End(true);
    empty.Done();
}
