// The round tool in the headless Modeler: two lines' shared ends joined by a fillet, a chamfer or
// a blend (equal to the curve set's own calls on the same picks), parallel lines refused, an L's
// corner rounded or left by its radius, and the form's table, bounds and saves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/cell/values/EnumCells.h"
#include "core/curves/Curs.h"
#include "core/foundation/Path.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/q_RoundTool.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;

// Written without selection, far from the picked lines, to show that the tool leaves an unselected
// curve in place. Written() reads it back too, so counts include it: two joined lines give 2 + 1
// join + 1 aside = 4 curves.
const std::vector<V3> kAside = {{5, 0, 5}, {6, 0, 5}};

// What Written() reads from the host after a run. The four vectors run in parallel: index k is the
// same curve in each.
struct Back {
    std::vector<std::vector<V3>> ends;  // each curve's first and last point
    std::vector<int> segs;
    std::vector<double> lengths;
    std::vector<std::vector<V3>> samples;
};

// Curves() writes the input, Mode() saves the join kind before a run, Join() or the test itself
// drives the tool, and Written() reads the outcome. The host lives as long as one test, so a test
// that loops over cases on m_host has to clear its curves itself.
class RoundToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // A failed ASSERT in SetUp keeps the test body from running, so the form test can rely on
        // both paths being filled.
        ASSERT_TRUE(options_file::RecordPath(m_record, true));
        ASSERT_TRUE(options_file::TreePath(m_tree));
    }
    // The cast is unchecked: it holds for a run started with Activate_q_RoundTool and for no other
    // tool. The tests read the record between Activate and Done.
    static st_FilletData* Rec(LwToolRun& run) { return static_cast<st_FilletData*>(run.Tool().instance); }
    // The curves as polylines, each its own curve; all selected but the aside line.
    void Curves(const std::vector<std::vector<V3>>& lines)
    {
        lw_curves::Write(m_host, [&](Points<double>& p, Container<Cur>& c) {
            for (const auto& l : lines) lw_curves::Polyline(p, c, l);
        });
        // A second write, because the selection argument covers a whole call and not a single
        // line.
        lw_curves::Write(
            m_host, [](Points<double>& p, Container<Cur>& c) { lw_curves::Polyline(p, c, kAside); }, false);
    }
    static void Mode(int mode)
    {
        // The stored options are loaded first, so that saving puts the others back as they were
        // and changes the mode alone. A failed ASSERT here returns from this helper, not from the
        // calling test.
        LoadOptions(options, g_opt);
        ASSERT_TRUE(form_cells::StoreDirt(RoundOptTag(RoundObjOpt::kMode), mode));
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // Reads every curve of the primary layer, selected or not, through an edit that is aborted
    // again, so that looking at the result leaves the host as the tool left it.
    Back Written()
    {
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        Curs back(&e);
        back.AllocCurs();
        m_host.AbortEdit();
        // The lengths are set up before CalcLength is asked below; the test does the same with its
        // directly built curve.
        back.ReAllocLength();
        Back out;
        for (int c = 0; c < back.curs.Count(); ++c) {
            const Cur& cur = *back.curs[c];
            V3 a, b;
            // A curve can have several segments, so its ends are the start of the first segment
            // and the end of the last, each at that segment's own parameter.
            cur.segs[0]->CalcPnt(a, cur.segs[0]->StartT());
            const BaseSegment<double>& l = *cur.segs[cur.segs.Count() - 1];
            l.CalcPnt(b, l.EndT());
            out.ends.push_back({a, b});
            out.segs.push_back(cur.segs.Count());
            out.lengths.push_back(cur.CalcLength());
        }
        out.samples = lw_curves::Samples(back);
        return out;
    }
    // Clicks near the shared end on each line in a Top view, the radius typed, a build. The
    // tool's zone picks are kept in a and b; the zone count after the build is answered.
    int Join(double radius, CurPick<double>& a, CurPick<double>& b, bool& radiusEnabled)
    {
        LwToolRun run(m_host);
        EXPECT_EQ(run.Activate(&Activate_q_RoundTool), 0);
        run.Build();
        for (const V3& c : {V3(0.97, 0, 0), V3(1, 0, 0.03)}) {
            run.Down("Top", {c.x, c.y, c.z});
            run.Up(LwToolRun::At("Top", {c.x, c.y, c.z}));
            run.Step();
        }
        st_FilletData* d = Rec(run);
        int zones = d->tool->m_zones.Count();
        if (zones == 1) {
            const RoundZone* z = dynamic_cast<const RoundZone*>(d->tool->m_zones[0]);
            EXPECT_NE(z, nullptr);
            if (z) {
                // Copied before the radius is typed, so that the test can hand the same picks to
                // the curve set once the run is over.
                a.Copy(*z->First());
                b.Copy(*z->Second());
            }
            EXPECT_EQ(run.Set(kFilletRadius, &radius), 2);
            run.Step();
            // Counted and fetched again, since a build can delete a zone, as it does for parallel
            // lines. The earlier zone pointer is not used past this step.
            zones = d->tool->m_zones.Count();
            if (zones == 1) {
                const RoundZone* z = static_cast<const RoundZone*>(d->tool->m_zones[0]);
                // Written only when a zone is left after the build; otherwise the flag and the two
                // ray positions keep the values they had.
                radiusEnabled = z->m_radiusHnd->m_enabled;
                // Where the last build found the pick handles: the blend's inner control points.
                m_ray0 = z->m_rayHnd0->m_pos;
                m_ray1 = z->m_rayHnd1->m_pos;
            }
        }
        // End(true) keeps what was built, which is what Written() reads afterwards.
        run.End(true);
        run.Done();
        return zones;
    }
    LwHost m_host;
    Path<char> m_record, m_tree;
    V3 m_ray0, m_ray1;
};
}  // namespace

TEST_F(RoundToolTest, TheSharedEndsAreJoinedAsTheCurveSetJoinsThem)
{
    const double pi = 3.141592653589793;
    // A fillet of radius 0.25 in a right angle is a quarter circle: 2 * pi * 0.25 / 4 = pi / 8,
    // about 0.3927. The blend has no length to compare, hence -1.
    const struct {
        int mode;
        double length;
    } cases[] = {{0, pi / 8}, {1, 0.25 * std::sqrt(2.0)}, {2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The three modes share m_host, so the curves of the mode before are removed; left in
        // place they would break the count of four below.
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeCUR2)) m_host.polygons.RemovePolygon(h);
        // The first line ends at (1, 0, 0) and the second starts there, at a right angle.
        Curves({{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 0, 1}}});
        Mode(c.mode);
        CurPick<double> a, b;
        bool enabled = true;
        ASSERT_EQ(Join(0.25, a, b, enabled), 1);
        EXPECT_EQ(enabled, c.mode != 2) << "a blend uses no radius";
        const Back got = Written();
        ASSERT_EQ(got.ends.size(), 4u) << "the two lines, the aside line and the join";
        // The same call on the same curves and picks.
        Curs src(nullptr);
        // The same two lines in the order in which Curves() wrote them, in a curve set that
        // belongs to no host.
        lw_curves::Polyline(src.pnts, src.curs, {{0, 0, 0}, {1, 0, 0}});
        lw_curves::Polyline(src.pnts, src.curs, {{1, 0, 0}, {1, 0, 1}});
        Curs want(nullptr);
        V3 corner;
        double tA = 0, tB = 0;
        ec_RoundMode mode(c.mode);
        if (c.mode == 2) {
            // The blend's inner control points are the pick handles' positions.
            ASSERT_TRUE(src.Blend(want, a, b, m_ray0, m_ray1));
            ASSERT_EQ(want.curs.Count(), 1);
            const std::vector<std::vector<V3>> expected = lw_curves::Samples(want);
            int equal = 0;
            // Exactly one match is wanted: 0 would mean that the join is missing or differs, 2
            // that it was written twice. The curves are compared by samples, so their place in the
            // list does not matter.
            for (const auto& g : got.samples) equal += lw_curves::Near(g, expected[0], 1e-9) ? 1 : 0;
            EXPECT_EQ(equal, 1) << "one written curve equals the direct blend";
            // Two distinct inner control points, so the comparison above ran on a blend shaped by
            // two separate handles.
            EXPECT_FALSE(m_ray0 == m_ray1);
            continue;
        }
        ASSERT_TRUE(src.Fillet(want, corner, tA, tB, a, b, 0.25, mode));
        ASSERT_EQ(want.curs.Count(), 1);
        const BaseSegment<double>& s0 = *want.curs[0]->segs[0];
        V3 w0;
        s0.CalcPnt(w0, s0.StartT());
        int found = -1;
        // Looks for the written join by the start point of the direct one. A line cut back to the
        // join has an end there as well, so a curve starting at (0, 0, 0) or (1, 0, 0) is passed
        // over; of several matches the last is kept.
        for (std::size_t k = 0; k < got.ends.size(); ++k)
            if ((got.ends[k][0] - w0).Length() < 1e-9 || (got.ends[k][1] - w0).Length() < 1e-9) {
                if (got.ends[k][0] == V3(1, 0, 0) || got.ends[k][0] == V3(0, 0, 0)) continue;
                found = int(k);
            }
        // Must be fatal, because found is used as an index from here on.
        ASSERT_GE(found, 0);
        want.ReAllocLength();
        EXPECT_NEAR(got.lengths[found], want.curs[0]->CalcLength(), 1e-9);
        if (c.mode == 1) {
            // One straight segment, as long as the typed distance in the curve set's chamfer.
            EXPECT_EQ(got.segs[found], 1);
            EXPECT_NEAR(got.lengths[found], 0.25, 1e-9);
            continue;
        }
        EXPECT_NEAR(got.lengths[found], c.length, 1e-9);
        const V3 p = got.ends[found][0], q = got.ends[found][1];
        // The written join may run either way. Whichever end lies at (0.75, 0, 0) is taken as the
        // one on the first line; the other must then be (1, 0, 0.25), so both lines are cut 0.25
        // from the corner.
        const bool forward = (p - V3(0.75, 0, 0)).Length() < 1e-9;
        EXPECT_NEAR(((forward ? p : q) - V3(0.75, 0, 0)).Length(), 0, 1e-9);
        EXPECT_NEAR(((forward ? q : p) - V3(1, 0, 0.25)).Length(), 0, 1e-9);
        if (c.mode == 0) {
            // The arc's centre is 0.25 from both lines, at (0.75, 0, 0.25). Length and ends alone
            // would not prove a circle; the distance of each sample does.
            for (const V3& s : got.samples[found]) EXPECT_NEAR((s - V3(0.75, 0, 0.25)).Length(), 0.25, 1e-9);
        }
    }
}

TEST_F(RoundToolTest, ParallelLinesDeleteTheirZoneAndWriteNothing)
{
    // The second line runs back 0.06 beside the first, so the right ends at x = 1 are close
    // together but the directions never meet.
    Curves({{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0.06}, {0, 0, 0.06}}});
    Mode(0);
    // Taken after Curves(), so it counts both lines and the aside line.
    const std::size_t before = m_host.polygons.Live().size();
    CurPick<double> a, b;
    bool enabled = true;
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_RoundTool), 0);
    run.Build();
    for (const V3& c : {V3(0.97, 0, 0), V3(0.97, 0, 0.06)}) {
        run.Down("Top", {c.x, c.y, c.z});
        run.Up(LwToolRun::At("Top", {c.x, c.y, c.z}));
        run.Step();
    }
    double r = 0.25;
    run.Set(kFilletRadius, &r);
    run.Step();
    // The zone is gone once the build after the typed radius has run, and End(true) then has no
    // join to keep.
    EXPECT_EQ(Rec(run)->tool->m_zones.Count(), 0);
    run.End(true);
    run.Done();
    (void)a;
    (void)b;
    (void)enabled;
    EXPECT_EQ(m_host.polygons.Live().size(), before);
}

TEST_F(RoundToolTest, ACornerIsRoundedByItsOwnRadius)
{
    // The same L with a radius that cuts the corner and with 0, which must leave the curve alone.
    for (const double radius : {0.25, 0.0}) {
        SCOPED_TRACE(radius);
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeCUR2)) m_host.polygons.RemovePolygon(h);
        Curves({{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}});
        // Taken after the L is written and before the tool starts, for the comparison of handles
        // in the zero case.
        const auto polygonsBefore = m_host.polygons.Polygons(kLwTypeCUR2);
        Mode(0);
        {
            LwToolRun run(m_host);
            ASSERT_EQ(run.Activate(&Activate_q_RoundTool), 0);
            run.Build();
            // No click was made: the build finds the corner in the selected curve by itself.
            ASSERT_GE(Rec(run)->tool->m_zones.Count(), 1) << "the selected L's corner";
            double r = radius;
            ASSERT_EQ(run.Set(kFilletRadius, &r), 2);
            run.Step();
            run.End(true);
            run.Done();
        }
        const Back got = Written();
        // The L stays one curve beside the aside line, whether or not it was rounded.
        ASSERT_EQ(got.segs.size(), 2u);
        // The order of the curves read back is not assumed; the aside line is known by its exact
        // first point, and l is the other one.
        int l = got.ends[0][0] == kAside[0] ? 1 : 0;
        if (radius > 0) {
            EXPECT_EQ(got.segs[l], 3) << "line, arc, line";
            // Each leg of length 1 loses 0.25 to the arc: 0.75 + 0.75 + pi / 8, about 1.8927.
            EXPECT_NEAR(got.lengths[l], 0.75 + 0.75 + 3.141592653589793 / 8, 1e-9);
        } else {
            EXPECT_EQ(got.segs[l], 2);
            // Equal handles, not just equal shape: a curve removed and written again would fail
            // here.
            EXPECT_EQ(m_host.polygons.Polygons(kLwTypeCUR2), polygonsBefore) << "untouched";
        }
    }
}

TEST_F(RoundToolTest, FormConformsAndStoresWithinItsBounds)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_RoundTool), 0);
    // Known start values, whatever the defaults are: polygons, so that the divisions can be read,
    // and handles off, so that the dimension switch reads as null.
    ASSERT_TRUE(form_cells::StoreDirt(OptItemTag(Opt::kPolygonsNurbs), 0));
    ASSERT_TRUE(form_cells::StoreDirt(RoundOptTag(RoundObjOpt::kShowHnd), 0));
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_FilletData* d = Rec(run);
    using S = XPanelSet;
    // A set that is taken returns 2, a refused one 0. Divisions are clamped to 2..1024 (0 gives 2,
    // 5000 gives 1024), the mode wraps over its three choices (3 gives 0, -1 gives 2), a negative
    // angle becomes 0, and NaN or infinity is refused. The geometry row follows the division rows
    // and leaves NURBS stored, on which the null check of the divisions after the table depends.
    const XPanelTable table{
        "round",
        {{kFilletGeometry, "Geometry Type", "iChoice", "integer"},
         {kFilletDivisions, "Nurbs Divisions", "integer", "integer"},
         {kFilletMode, "Mode", "iChoice", "integer"},
         {kFilletRadius, "Radius-Distance <shift>", "distance", "distance"},
         {kFilletAngle, "Angle Threshold", "angle", "angle"},
         {kFilletShowHandles, "Show Handles", "iBoolean", "integer"},
         {kFilletShowDimension, "Show Dimension", "iBoolean", "integer"}},
        {kLwXpStringList, kLwXpStringList, kLwXpStringList, kLwXpDivider},
        // No zone, no handles shown.
        {kFilletRadius, kFilletShowDimension, 0x8010},
        {
            {kFilletDivisions, S::Int, {0}, 2, {2}, true, 1, 1},
            {kFilletDivisions, S::Int, {1}, 2, {2}, true, 1, 1},
            {kFilletDivisions, S::Int, {5000}, 2, {1024}, true, 1, 1},
            {kFilletDivisions, S::Int, {16}, 2, {16}, true, 1, 1},
            {kFilletMode, S::Int, {3}, 2, {0}, true, 1, 1},
            {kFilletMode, S::Int, {-1}, 2, {2}, true, 1, 1},
            {kFilletAngle, S::Double, {-1}, 2, {0}, true, 1, 1},
            {kFilletAngle, S::Double, {0.5}, 2, {0.5}, true, 1, 1},
            {kFilletAngle, S::Double, {NAN}, 0, {0}, false, 0, 0},
            {kFilletRadius, S::Double, {INFINITY}, 0, {0}, false, 0, 0},
            {kFilletShowHandles, S::Int, {1}, 2, {1}, true, 1, 1},
            {kFilletShowDimension, S::Int, {1}, 2, {1}, true, 1, 1},
            {kFilletGeometry, S::Int, {3}, 2, {1}, true, 1, 1},
            {0x8010, S::Int, {1}, 0, {0}, false, 0, 0},
        },
    };
    for (const std::string& diff :
         XPanelConformance(*form, table, {m_record.Text(), m_tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // The geometry list is hinted twice.
    EXPECT_EQ(form->StringList(kFilletGeometry), (std::vector<std::string>{"polygons", "nurbs", "polygons", "nurbs"}));
    EXPECT_EQ(form->StringList(kFilletMode), (std::vector<std::string>{"fillet", "chamfer", "blend"}));
    EXPECT_EQ(form->Get(kFilletDivisions), nullptr) << "null with NURBS";
    int off = 0;
    // The table's rows turned the handles on, so this set is a real change back to off.
    ASSERT_EQ(form->Set(kFilletShowHandles, &off), 2);
    EXPECT_EQ(form->Get(kFilletShowDimension), nullptr) << "null with the handles off";
    run.End(false);
    run.Done();
}

TEST_F(RoundToolTest, ABoxEdgeIsRoundedIntoPolygonsOrNurbs)
{
    const double pi = 3.141592653589793;
    // A stored type outside 0 and 1 skips the surfaces: nothing removed, nothing written.
    for (const int nurbs : {0, 1, 2}) {
        SCOPED_TRACE(nurbs);
        LwHost host;
        host.MakeCurrent();
        // The unit box with its top selected: its four edges become zones; the first is kept.
        LwMeshBuilder b(host.polygons);
        // The top is the face whose points all have y exactly 1; the compare can be exact because
        // the box is built from whole numbers.
        for (LwPolygonHandle h : b.Box({0, 0, 0}, {1, 1, 1})) {
            bool top = true;
            for (LwPntID id : static_cast<const LwCorePolygon*>(h)->ids)
                top = top && static_cast<const LwCorePoint*>(id)->xyz[1] == 1;
            if (top) b.SelectPolygon(h);
        }
        LoadOptions(options, g_opt);
        options.Obj()->sidesPerSegment = 8;
        ASSERT_TRUE(form_cells::StoreDirt(OptItemTag(Opt::kPolygonsNurbs), nurbs));
        // Saved and not just set, so that a run which loads the options finds the type and the
        // eight sides.
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        {
            LwToolRun run(host);
            ASSERT_EQ(run.Activate(&Activate_q_RoundTool), 0);
            run.Build();
            st_FilletData* d = Rec(run);
            ASSERT_EQ(d->tool->m_zones.Count(), 4);
            while (d->tool->m_zones.Count() > 1) d->tool->m_zones.DeleteLast();
            double r = 0.1;
            ASSERT_EQ(run.Set(kFilletRadius, &r), 2);
            run.Step();
            run.End(true);
            // Read between End and Done, while the tool's record is still in use.
            EXPECT_EQ(d->rails.Count(), 0) << "emptied by End";
            run.Done();
        }
        std::vector<std::vector<V3>> faces;
        for (const LwCorePolygon* p : host.polygons.Live()) {
            // The host may also hold surfaces and other polygon types; the mesh checks take plain
            // faces.
            if (p->type != kLwTypeFACE) continue;
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                loop.push_back(V3(q->xyz[0], q->xyz[1], q->xyz[2]));
            }
            faces.push_back(loop);
        }
        if (nurbs == 0) {
            const MeshReport rep = CheckMesh(FacesOf(faces));
            EXPECT_TRUE(rep.Closed() && rep.Outward()) << rep.Text();
            // Rounding one edge of length 1 by r = 0.1 removes r * r * (1 - pi / 4), about
            // 0.00215. Eight chords in place of the arc take another 0.00005 or so, within the
            // tolerance; four would take about 0.0002 and fail.
            EXPECT_NEAR(rep.volume, 1 - 0.01 * (1 - pi / 4), 1e-4) << rep.Text();
        } else if (nurbs == 2) {
            EXPECT_EQ(faces.size(), 6u);
            // Still the six faces of the unit box, volume 1.
            EXPECT_NEAR(CheckMesh(FacesOf(faces)).volume, 1.0, 1e-12);
        } else {
            EXPECT_GE(host.polygons.Polygons(kLwTypeWSUR).size(), 1u) << "the rounded surface";
            EXPECT_GE(faces.size(), 4u) << "the straight-sided faces as polygons";
        }
    }
}

TEST_F(RoundToolTest, TheThresholdDropsTheCornerAndTheAlternateButtonLeavesIt)
{
    Curves({{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}});
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_RoundTool), 0);
    run.Build();
    st_FilletData* d = Rec(run);
    const int zones = d->tool->m_zones.Count();
    ASSERT_GE(zones, 1);
    // Emptied so that the entries read below come from this press and not from the activation or
    // the build.
    run.returns.clear();
    EXPECT_EQ(run.Down("Top", {0.5, 0, 0}, kLwToolFlagAltButton), 1);
    ASSERT_GE(run.returns.size(), 2u);
    EXPECT_EQ(run.returns[1], "test 4");
    EXPECT_EQ(d->tool->m_zones.Count(), zones) << "no pick";
    EXPECT_EQ(run.Adjust("Top", {0.6, 0, 0.2}, 0, kLwToolFlagAltButton), 0);
    EXPECT_EQ(static_cast<const RoundZone*>(d->tool->m_zones[0])->Radius(), 0.0) << "no handle moved";
    {
        // The corner's zone is drawn, and the draw clears dirty.
        LwRecWireDraw draw;
        // Set by hand first, so that the 0 after the draw can only come from the draw.
        d->dirty = 1;
        run.Draw(draw);
        EXPECT_GT(draw.Count(LwRecWireDraw::LineTo), 0);
        EXPECT_FALSE(draw.AnyNaN());
        EXPECT_EQ(d->dirty, 0);
    }
    // The corner turns by a right angle: a threshold above it drops the zone.
    double above = 2.0;
    // The angle is in radians: the corner turns by pi / 2, about 1.571, which is below 2.0. No
    // step follows, so the set itself must drop the zone.
    ASSERT_EQ(run.Set(kFilletAngle, &above), 2);
    EXPECT_EQ(d->tool->m_zones.Count(), 0);
    run.End(false);
    run.Done();
}
