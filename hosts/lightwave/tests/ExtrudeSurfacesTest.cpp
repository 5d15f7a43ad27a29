// The Extrude (surfaces) tool in the headless Modeler: selected quads thickened into solids by
// one typed "Offset" or a dragged handle, one zone per connected group with "Groupping", every
// build replacing the last; its form against its table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/Extrude.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
// An id is the host's point pointer in opaque form and the cast is unchecked, so pass ids taken
// from the host's own polygons.
const LwCorePoint* Pt(LwPntID id) { return static_cast<const LwCorePoint*>(id); }

// The signed volume of faces (fans from their first corner): positive for a closed, outward solid.
double Volume(const std::vector<const LwCorePolygon*>& faces)
{
    double v = 0.0;
    for (const LwCorePolygon* f : faces)
        for (std::size_t k = 1; k + 1 < f->ids.size(); ++k) {
            const double* a = Pt(f->ids[0])->xyz;
            const double* b = Pt(f->ids[k])->xyz;
            const double* c = Pt(f->ids[k + 1])->xyz;
            // This is a · (b × c), six times the signed volume of the tetrahedron from the origin
            // to the triangle. Over a closed surface the parts outside the solid cancel, so the
            // solid's position does not matter. A face of fewer than three corners adds nothing.
            v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0]);
        }
    return v / 6.0;
}
}  // namespace

class ExtrudeSurfacesTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // The defaults are written back at once, so the stored record and the options in memory
        // agree before a test activates the tool.
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // Two adjacent selected unit quads in y = 0 (x in [0, 1] and [1, 2]) beside an unselected one.
    void Quads()
    {
        LwMeshBuilder m(m_host.polygons);
        const std::vector<int> p =
            m.Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}});
        // The first two quads share the edge p[1]-p[5], which makes them one connected group. The
        // third touches the second along p[2]-p[6] but stays unselected.
        m.SelectPolygon(m.Polygon(kLwTypeFACE, {p[0], p[4], p[5], p[1]}));
        m.SelectPolygon(m.Polygon(kLwTypeFACE, {p[1], p[5], p[6], p[2]}));
        m_unselected = m.Polygon(kLwTypeFACE, {p[2], p[6], p[7], p[3]});
    }
    // Leaves out the unselected quad, so the counts and volumes cover just what the tool built.
    // While m_unselected is null, every live face passes.
    std::vector<const LwCorePolygon*> Faces() const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == kLwTypeFACE && p != m_unselected) out.push_back(p);
        return out;
    }
    // Compares pointers, so a new polygon with the same corners would not count as the old one
    // kept.
    bool UnselectedKept() const
    {
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p == m_unselected) return true;
        return false;
    }
    // Call this before Activate, as the grouping test does. A failed assertion in here leaves this
    // helper, not the calling test.
    static void SetGrouping(int on)
    {
        Tag* t = ExtrudeOptTag(ExtrudeOpt::kGroupping);
        ASSERT_NE(t, nullptr);
        *t->IntDirt() = on;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    st_ExtrudeData* Rec(LwToolRun& run) { return static_cast<st_ExtrudeData*>(run.Tool().instance); }
    LwHost m_host;
    // Set afresh by Quads. After the host's polygons are cleared it is stale until Quads runs
    // again.
    const LwCorePolygon* m_unselected = nullptr;
};

TEST_F(ExtrudeSurfacesTest, GroupingGivesOneZoneOrOneEach)
{
    // Offset 0.5: one solid of 1.0 with grouping, two boxes of 0.5 without.
    for (int grouping : {1, 0}) {
        SCOPED_TRACE(grouping);
        m_host.polygons.Clear();
        Quads();
        SetGrouping(grouping);
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_Extrude), 0);
        EXPECT_EQ(run.Build(), nullptr);
        st_ExtrudeData* d = Rec(run);
        // The zones and their handles exist after the first build, before any offset has been
        // given.
        EXPECT_EQ(d->tool->m_zones.Count(), grouping ? 1 : 2);
        EXPECT_EQ(d->tool->m_hnds.Count(), grouping ? 1 : 2);
        double offset = 0.5;
        ASSERT_EQ(run.Set(kExtrudeOffset, &offset), 2);
        run.End(true);
        run.Done();
        const auto faces = Faces();
        // Grouped, the 2 x 1 patch has 2 base faces, 2 offset faces and 6 walls along its outline,
        // which makes 10. Apart, each quad becomes a box of 6 faces, 12 in all, with two walls
        // standing at the shared edge.
        EXPECT_EQ(faces.size(), grouping ? 10u : 12u);
        // The volume is 2 x 1 x 0.5 = 1.0 either way, since the two walls at the shared edge
        // cancel. The face count is what tells the two cases apart.
        EXPECT_NEAR(Volume(faces), 1.0, 1e-12);
        EXPECT_TRUE(UnselectedKept());
        // Every corner must lie on the base or exactly on the offset plane. The absolute value
        // leaves open which side the solid grows to.
        for (const LwCorePolygon* f : faces)
            for (LwPntID id : f->ids) EXPECT_TRUE(Pt(id)->xyz[1] == 0.0 || std::fabs(Pt(id)->xyz[1]) == 0.5);
    }
}

TEST_F(ExtrudeSurfacesTest, ASecondOffsetReplacesTheFirst)
{
    Quads();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Extrude), 0);
    EXPECT_EQ(run.Build(), nullptr);
    // Both offsets go to the same run, with no End between them, so the second has to take the
    // place of a build that is still open.
    for (double offset : {0.5, 1.0}) {
        ASSERT_EQ(run.Set(kExtrudeOffset, &offset), 2);
        ASSERT_NE(run.Get(kExtrudeOffset), nullptr);
        EXPECT_EQ(*static_cast<const double*>(run.Get(kExtrudeOffset)), offset);
    }
    run.End(true);
    run.Done();
    // The patch of area 2 at offset 1.0 gives 2.0. Had the 0.5 build stayed beside it, the sum
    // would be 3.0.
    EXPECT_NEAR(Volume(Faces()), 2.0, 1e-12);
    EXPECT_TRUE(UnselectedKept());
}

TEST_F(ExtrudeSurfacesTest, EverythingSelectedMakesNoZoneAndOneDone)
{
    LwMeshBuilder m(m_host.polygons);
    // This one selected quad is the whole mesh, so there is no unselected polygon as there is
    // after Quads.
    m.SelectPolygon(m.PolygonAt(kLwTypeFACE, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}));
    const std::size_t before = m_host.polygons.Live().size();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Extrude), 0);
    EXPECT_EQ(run.Build(), nullptr);
    EXPECT_EQ(Rec(run)->tool->m_zones.Count(), 0);
    // With no zone there is no distance to show, so the offset reads as null instead of zero.
    EXPECT_EQ(run.Get(kExtrudeOffset), nullptr);
    run.End(true);
    run.Done();
    EXPECT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(m_host.polygons.Live().size(), before);
}

TEST_F(ExtrudeSurfacesTest, ThicknessIsStoredAsTypedAndBuiltWrapped)
{
    // 5 is stored as 5 and built as 2 ("no"): the walls and the offset faces, no base caps.
    Quads();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Extrude), 0);
    EXPECT_EQ(run.Build(), nullptr);
    // The list has three choices, 0 to 2, so 5 wraps to 5 - 3 = 2, the last one.
    int thickness = 5;
    ASSERT_EQ(run.Set(kExtrudeThickness, &thickness), 2);
    EXPECT_EQ(ExtrudeOptTag(ExtrudeOpt::kThickness)->Int(), 5);
    double offset = 0.5;
    ASSERT_EQ(run.Set(kExtrudeOffset, &offset), 2);
    run.End(true);
    run.Done();
    const auto faces = Faces();
    // 6 walls around the joined patch and 2 offset faces make 8. With the 2 base caps it would be
    // 10.
    EXPECT_EQ(faces.size(), 8u);
    for (const LwCorePolygon* f : faces) {
        // Stays true only if all corners are at y = 0, as in a cap. A wall has corners at the
        // offset height too, so it clears the flag.
        bool base = true;
        for (LwPntID id : f->ids) base = base && Pt(id)->xyz[1] == 0.0;
        EXPECT_FALSE(base);
    }
}

TEST_F(ExtrudeSurfacesTest, FormConformsToItsTable)
{
    Quads();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Extrude), 0);
    EXPECT_EQ(run.Build(), nullptr);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_ExtrudeData* d = Rec(run);
    Path<char> record, tree;
    ASSERT_TRUE(options_file::RecordPath(record, true));
    ASSERT_TRUE(options_file::TreePath(tree));
    using S = XPanelSet;
    // The order of the sets matters: "Show Dimension" is set before "Show Handles" goes to 0,
    // because it has no value after that. The last row uses an id outside the form's rows and
    // expects the answer 0.
    const XPanelTable table{
        "extrude",
        {{kExtrudeGroupping, "Groupping", "iBoolean", "integer"},
         {kExtrudeOffset, "Offset", "distance", "distance"},
         {kExtrudeThickness, "Thickness", "iChoice", "integer"},
         {kExtrudeShowHnd, "Show Handles", "iBoolean", "integer"},
         {kExtrudeShowDim, "Show Dimension", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpDivider},
        {},
        {
            {kExtrudeOffset, S::Double, {0.25}, 2, {0.25}, true, 1, 1},
            {kExtrudeThickness, S::Int, {2}, 2, {2}, true, 1, 1},
            {kExtrudeShowDim, S::Int, {1}, 2, {1}, true, 1, 1},
            {kExtrudeGroupping, S::Int, {0}, 2, {0}, true, 1, 1},
            {kExtrudeShowHnd, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8004, S::Int, {1}, 0, {0}, false},
        },
    };
    // Taken after the panel is open, so refreshes from opening it are not counted. The five sets
    // answered with 2 then account for 10, and the refused sixth for none.
    const int before = form->refreshes;
    for (const std::string& diff : XPanelConformance(*form, table, {record.Text(), tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // Each handled set refreshes the view once itself; the host redraws once more on its answer 2.
    EXPECT_EQ(form->refreshes - before, 2 * 5);
    EXPECT_EQ(form->StringList(kExtrudeThickness), (std::vector<std::string>{"auto", "yes", "no"}));
    // "Show Dimension" has no value while "Show Handles" is 0.
    EXPECT_EQ(form->Get(kExtrudeShowDim), nullptr);
    run.End(false);
    run.Done();
}

TEST_F(ExtrudeSurfacesTest, DraggingTheHandleSetsTheZonesDistance)
{
    Quads();
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Extrude), 0);
    EXPECT_EQ(run.Build(), nullptr);
    st_ExtrudeData* d = Rec(run);
    ASSERT_EQ(d->tool->m_hnds.Count(), 1);
    // The handle sits at the centre of the first quad; its distance follows the cursor's travel
    // across the view.
    run.Down("Top", {0.5, 0, 0.5});
    for (const LwVec3& at : std::vector<LwVec3>{{1.1, 0, 0.5}, {0.75, 0, 0.7}}) run.Adjust("Top", at, 0);
    run.Up(LwToolRun::At("Top", {0.75, 0, 0.7}));
    ASSERT_NE(d->tool->ValueP(), nullptr);
    // The last cursor position decides: x goes from 0.5 to 0.75, which is 0.25. The earlier stop
    // at 1.1 leaves no trace, and the move of 0.2 in z does not count.
    EXPECT_NEAR(*d->tool->ValueP(), 0.25, 1e-12);
    run.End(true);
    run.Done();
    // The single handle moves the whole group, so the volume is the area 2 times 0.25.
    EXPECT_NEAR(Volume(Faces()), 0.5, 1e-12);
}
