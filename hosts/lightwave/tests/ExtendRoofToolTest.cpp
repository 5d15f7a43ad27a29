// The Extend Roof tool in the headless Modeler over a selected gable of two sloped quads: one
// click in the Top view replaces them with the extended roof the core's object builds from the
// same faces; the axis of the first click and of the form, drops and resets, the background
// layers, an empty selection and the form through its table.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Path.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/ExtendRoof.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "hosts/lightwave/tests/MeshMeasures.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
using mesh_measures::Closed;
using mesh_measures::Volume;

// Reads slot `position` of the roof item in g_opt, the global options, not the fixture's own
// `options` member, so the value is the one in force for the running tool. The item has to be a
// RoofOpt, because the cast result is used directly.
Tag* RoofItem(int position) { return dynamic_cast<RoofOpt*>(g_opt.Obj()->Item(Opt::kRoof))->TagValueAt(position); }
// DblOf yields a pointer that is read at once, so `position` must name a slot holding a double,
// such as kExtend or kThickness.
double RoofDbl(int position) { return *form_cells::DblOf(RoofItem(position)); }
int RoofInt(int position) { return RoofItem(position)->Int(); }
}  // namespace

class ExtendRoofToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // The defaults are saved as well as set: each activation loads the options again, so
        // unsaved values would be lost and a test would depend on what was stored before it.
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // The gable over x 0 … 4, its ridge at y 1 over z 0, eaves at z -1 and 1; the second slope on
    // layer `second`.
    void Gable(int second = 1)
    {
        LwMeshBuilder m(m_host.polygons);
        // Both quads are wound alike. The cross product of the first two edges is (0, 4, -4) here
        // and (0, 4, 4) for the second slope, so both point up and away from the ridge.
        m_faces.insert(m.PolygonAt(kLwTypeFACE, {{0, 0, -1}, {0, 1, 0}, {4, 1, 0}, {4, 0, -1}}));
        m.OnLayer(second);
        m_faces.insert(m.PolygonAt(kLwTypeFACE, {{0, 1, 0}, {0, 0, 1}, {4, 0, 1}, {4, 1, 0}}));
        // The handles stay in m_faces so that Written and Kept can later tell the gable's own
        // faces from what the tool made.
        for (LwPolygonHandle f : m_faces) m.SelectPolygon(f);
    }
    std::vector<const LwCorePolygon*> Written() const
    {
        // The result is every live polygon that Gable did not make. The cast only serves the
        // lookup, since the set holds non-const handles.
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (!m_faces.count(const_cast<LwCorePolygon*>(p))) out.push_back(p);
        return out;
    }
    int Kept() const
    {
        // 2 means the gable is untouched, 0 that both slopes were replaced, and 1 that only one
        // layer's slope was taken.
        int n = 0;
        for (const LwCorePolygon* p : m_host.polygons.Live()) n += m_faces.count(const_cast<LwCorePolygon*>(p)) ? 1 : 0;
        return n;
    }
    // Use it only after Activate has answered 0, as the record belongs to the activated tool.
    static st_ExtendRoofData* Rec(LwToolRun& run) { return static_cast<st_ExtendRoofData*>(run.Tool().instance); }
    LwHost m_host;
    std::set<LwPolygonHandle> m_faces;
};

TEST_F(ExtendRoofToolTest, TheGableBecomesTheObjectsExtendedRoof)
{
    Gable();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ExtendRoof), 0);
    st_ExtendRoofData* d = Rec(run);
    run.Step();
    EXPECT_TRUE(Written().empty()) << "nothing before the first click";
    EXPECT_EQ(Kept(), 2);
    run.Down("Top", {2, 0, 0});
    // The axis is an index into the form's view names, counted from 0: Right 0, Top 1, Front 2.
    EXPECT_EQ(d->axis, 1);
    EXPECT_EQ(d->test, kLwTestNothing);
    EXPECT_EQ(Kept(), 0) << "the two faces are replaced";
    const std::vector<const LwCorePolygon*> roof = Written();
    ASSERT_FALSE(roof.empty());
    EXPECT_TRUE(Closed(roof));
    EXPECT_GT(Volume(roof), 0.0) << "outward";

    // The object called on the same faces with the same options.
    ExtendRoofObj direct(*d->out);
    DynamicArray<int> replaced;
    // The last argument is the Top axis checked above; the other values come from g_opt, so the
    // comparison holds whatever the defaults are.
    direct.AllocExtendRoof(replaced, *d->gobj, RoofDbl(RoofOpt::kExtend), RoofDbl(RoofOpt::kThickness),
                           RoofInt(RoofOpt::kReduce) != 0, e_PAxis(1));
    EXPECT_EQ(replaced.m_count, 2);
    const Polys& a = d->roof->m_polys;
    const Polys& b = direct.m_polys;
    // The counts are asserted first because the loop indexes both point lists with one counter,
    // which also requires the same point order.
    ASSERT_EQ(a.pols.Count(), b.pols.Count());
    // Each polygon of the object becomes exactly one polygon in the mesh.
    EXPECT_EQ(a.pols.Count(), int(roof.size()));
    ASSERT_EQ(a.pnts.pos.Count(), b.pnts.pos.Count());
    for (int k = 0; k < a.pnts.pos.Count(); ++k) {
        EXPECT_DOUBLE_EQ(a.pnts.pos[k].x, b.pnts.pos[k].x);
        EXPECT_DOUBLE_EQ(a.pnts.pos[k].y, b.pnts.pos[k].y);
        EXPECT_DOUBLE_EQ(a.pnts.pos[k].z, b.pnts.pos[k].z);
    }
    // Ending with true keeps the result, so the counts must be the same after the tool is gone.
    run.End(true);
    run.Done();
    EXPECT_EQ(Kept(), 0);
    EXPECT_EQ(Written().size(), roof.size());
}

TEST_F(ExtendRoofToolTest, TheAxisOfTheFirstClickAndOfTheFormDropsAndResets)
{
    Gable();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ExtendRoof), 0);
    st_ExtendRoofData* d = Rec(run);
    // Presetting the field gives the check after the event a known value to compare with.
    d->test = kLwTestNothing;
    run.Event(0);
    EXPECT_EQ(d->test, kLwTestNothing) << "a drop before the first click changes nothing";

    run.Down("Perspective", {2, 0, 0});
    EXPECT_EQ(d->axis, 1) << "a view along no axis: Top";
    const std::size_t top = Written().size();
    ASSERT_GT(top, 0u);
    // Front alone would give axis 2, so an axis still at 1 shows that the second click did not
    // choose again.
    run.Down("Front", {2, 0, 0});
    EXPECT_EQ(d->axis, 1) << "later clicks keep the axis";

    struct Case {
        int typed, stored;
    } const cases[] = {{-1, 6}, {7, 0}, {2, 2}, {1, 1}};
    // Stored values run from 0 to 6: -1 comes round to 6 and 7 to 0, while 2 and 1 stay. The last
    // case returns to Top, so the next step really changes the axis from 1 to 6.
    for (const Case& c : cases) {
        int v = c.typed;
        ASSERT_EQ(run.Set(kExtendRoofViewport, &v), 2);
        EXPECT_EQ(d->axis, c.stored);
    }
    int v = 6;
    ASSERT_EQ(run.Set(kExtendRoofViewport, &v), 2);
    EXPECT_EQ(Written().size(), top) << "6 builds as Top";
    EXPECT_EQ(Kept(), 0);

    // Without input points here, the empty list after the drop would prove nothing.
    ASSERT_GT(d->out->inPnts.Count(), 0);
    run.Event(0);
    EXPECT_EQ(d->started, 0) << "a drop after the first click resets";
    EXPECT_EQ(d->out->inPnts.Count(), 0);
    EXPECT_TRUE(d->gobj->IsEmpty());
    run.End(false);
    run.Done();
}

TEST_F(ExtendRoofToolTest, TheBackgroundLayersAndAnEmptySelection)
{
    Gable(2);
    m_host.layerListScripted = true;
    m_host.layerListText = "1 2";
    // The second pass needs both slopes again, so it also relies on End(false) having put back the
    // face replaced in the first.
    for (int background : {0, 1}) {
        SCOPED_TRACE(background);
        options.Obj()->snapOptions.snapBackgroundLayers = background;
        ASSERT_EQ(SaveOptions(options, g_opt), 1) << "the activation loads the options";
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_ExtendRoof), 0);
        run.Down("Top", {2, 0, 0});
        // With the setting off only the slope on layer 1 is gathered and the other stays; with it
        // on, both are gathered and replaced.
        EXPECT_EQ(Rec(run)->gobj->m_polys.pols.Count(), background ? 2 : 1);
        EXPECT_EQ(Kept(), background ? 0 : 1);
        run.End(false);
        run.Done();
    }

    // The loop walks a copy of the live list, so removing polygons cannot disturb it.
    for (LwCorePolygon* p : std::vector<LwCorePolygon*>(m_host.polygons.Live())) m_host.polygons.RemovePolygon(p);
    m_faces.clear();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ExtendRoof), 0);
    run.Down("Top", {2, 0, 0});
    EXPECT_EQ(Rec(run)->test, kLwTestNothing);
    EXPECT_EQ(Rec(run)->roof->m_polys.pols.Count(), 0);
    EXPECT_TRUE(Written().empty());
    run.End(true);
    run.Done();
}

TEST_F(ExtendRoofToolTest, FormConformsToItsTable)
{
    LwMeshBuilder m(m_host.polygons);
    // Two surfaces make 0 and 1 the valid choices: the table below sets 1, which is Red, and
    // expects 2 to be refused.
    m.WithSurface("Blue").PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    m.WithSurface("Red").PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_ExtendRoof), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_ExtendRoofData* d = Rec(run);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // An accepted value answers 2 and a refused one 0. Accepted values may be stored altered:
    // Reduce turns 5 into 1. The row order matters, because the checks after the run expect the
    // last accepted value of each control.
    const XPanelTable table{
        "extend roof",
        {{kExtendRoofSurface, "Surface", "iPopChoice", "integer"},
         {kExtendRoofViewport, "Viewport", "iPopChoice", "integer"},
         {kExtendRoofExtend, "Extend", "distance", "distance"},
         {kExtendRoofThickness, "Thickness", "distance", "distance"},
         {kExtendRoofReduce, "Reduce", "iBoolean", "integer"}},
        {kLwXpPopFuncs, kLwXpStringList, kLwXpDivider},
        {},
        {
            {kExtendRoofViewport, S::Int, {-1}, 2, {6}, true, 1, 1},
            {kExtendRoofViewport, S::Int, {7}, 2, {0}, true, 1, 1},
            {kExtendRoofExtend, S::Double, {0.75}, 2, {0.75}, true, 1, 1},
            {kExtendRoofExtend, S::Double, {std::nan("")}, 0, {0}, false},
            {kExtendRoofThickness, S::Double, {0.3}, 2, {0.3}, true, 1, 1},
            {kExtendRoofReduce, S::Int, {5}, 2, {1}, true, 1, 1},
            {kExtendRoofReduce, S::Int, {0}, 2, {0}, true, 1, 1},
            {kExtendRoofSurface, S::Int, {1}, 2, {1}, true, 1, 1},
            {kExtendRoofSurface, S::Int, {2}, 0, {0}, false},
            {0x8009, S::Int, {1}, 0, {0}, false},
        },
    };
    // Each returned string is one difference, and all are reported rather than only the first.
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    EXPECT_EQ(form->StringList(kExtendRoofViewport),
              (std::vector<std::string>{"Right", "Top", "Front", "Left", "Bottom", "Back"}));
    EXPECT_STREQ(get_active_surface_name(), "Red");
    using W = std::vector<LwXPanelHint>;
    // The size is asserted before hints[2] is read.
    ASSERT_EQ(form->hints.size(), 3u);
    EXPECT_EQ(form->hints[2].words, (W{kExtendRoofViewport, 0}));
    // The options the build reads follow the form.
    EXPECT_DOUBLE_EQ(RoofDbl(RoofOpt::kExtend), 0.75);
    EXPECT_DOUBLE_EQ(RoofDbl(RoofOpt::kThickness), 0.3);
    // Reduce was set to 5 and then to 0, so the later row decides.
    EXPECT_EQ(RoofInt(RoofOpt::kReduce), 0);
    // Driving the whole form leaves all three library pointers null.
    EXPECT_EQ(glv.lib, nullptr);
    EXPECT_EQ(glv.lib2, nullptr);
    EXPECT_EQ(glv.presetLib, nullptr);
    run.End(false);
    run.Done();
}
