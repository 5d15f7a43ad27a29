// The offset tool in the headless Modeler: the selected square's segments offset by the distance
// typed in its form, single and double, equal to the curve groups' offset called directly; the
// approximation only with "Approximation" on; the projection axis and tolerance from the view;
// one done per build whether or not anything was offset; the alternate button leaves the handles;
// a box's edges offset as the mesh offset called directly offsets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/mesh/HndParam.h"
#include "core/mesh/Polys.h"
#include "core/mesh/SMesh.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/q_OffsetTool.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;

std::vector<OffsetCallArgs> g_calls;
void Record(const OffsetCallArgs& a) { g_calls.push_back(a); }

// The closed unit square in the Top plane as one curve of four segments.
const std::vector<V3> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}};
// A line far away that stays unselected, so the square is "some but not all" of the curves.
const std::vector<V3> kAside = {{5, 0, 5}, {6, 0, 5}};

using lw_curves::Near;
using lw_curves::Samples;

// The distance of p (in the y = 0 plane) from the unit square's sides, along the nearer side's
// normal outside (a mitred corner lies as far as the sides).
double FromSquare(const V3& p)
{
    const double dx = std::max({-p.x, 0.0, p.x - 1}), dz = std::max({-p.z, 0.0, p.z - 1});
    if (dx > 0 || dz > 0) return std::max(dx, dz);
    return std::min({p.x, 1 - p.x, p.z, 1 - p.z});
}

class OffsetToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        g_calls.clear();
        offsetCallRecorder = &Record;
    }
    void TearDown() override
    {
        offsetCallRecorder = nullptr;
        LwModuleTest::TearDown();
    }
    // The options the form would set, written to options.cfg before activation.
    static void Options(int mode, int approximation, double tolerance, int showHandles = 0)
    {
        LoadOptions(options, g_opt);
        OPTIONS* o = options.Obj();
        o->offsetMode = mode;
        o->offsetApproximation = approximation;
        o->offsetTolerance = tolerance;
        o->offsetShowHandles = showHandles;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    static void Square(LwHost& host)
    {
        lw_curves::Write(host,
                         [](Points<double>& pnts, Container<Cur>& curs) { lw_curves::Polyline(pnts, curs, kSquare); });
        lw_curves::Write(
            host, [](Points<double>& pnts, Container<Cur>& curs) { lw_curves::Polyline(pnts, curs, kAside); }, false);
    }
    static st_OffsetData* Rec(LwToolRun& run) { return static_cast<st_OffsetData*>(run.Tool().instance); }
    // The mesh's curves as the system reads them back.
    static std::vector<std::vector<V3>> Written(LwHost& host)
    {
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host.BeginEdit());
        Curs back(&e);
        back.AllocCurs();
        host.AbortEdit();
        return Samples(back);
    }
    LwHost m_host;
};
}  // namespace

TEST_F(OffsetToolTest, TheTypedDistanceOffsetsTheSquareAsTheGroupsDo)
{
    const struct {
        int mode, approximation;
        double tolerance, passed;
        bool sourceKept;
    } cases[] = {
        {0, 0, 0.05, 0.0, true},   // "single"; "Approximation" off passes 0 whatever is stored
        {0, 1, 0.05, 0.05, true},  // approximated
        {1, 0, 0.05, 0.0, false},  // "double": the offset replaces the square
        {3, 0, 0.05, 0.0, false},  // a stored 3 is "double"
        {-2, 0, 0.05, 0.0, true},  // a stored -2 is "single"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.approximation);
        LwHost host;
        host.MakeCurrent();
        g_calls.clear();
        Square(host);
        Options(c.mode, c.approximation, c.tolerance);
        {
            LwToolRun run(host);
            ASSERT_EQ(run.Activate(&Activate_q_OffsetTool), 0);
            EXPECT_EQ(Rec(run)->test, kLwTestUpdate);
            EXPECT_EQ(run.Build(), nullptr);
            ASSERT_EQ(Rec(run)->tool->m_zones.Count(), 4) << "every segment of the selected square";
            EXPECT_TRUE(g_calls.empty()) << "no distance yet: nothing offset";
            double v = 0.1;
            ASSERT_EQ(run.Set(kOffsetDistance, &v), 2);
            run.Step();
            run.End(true);
            run.Done();
        }
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].axis, 6) << "no viewport";
        EXPECT_EQ(g_calls[0].approximation, c.passed);
        EXPECT_EQ(g_calls[0].tolerance, 1.5873015873015873e-6);

        // The same offset called directly.
        Curs src(nullptr);
        lw_curves::Polyline(src.pnts, src.curs, kSquare);
        DynamicArray<int> ids;
        src.SetUniqueSegID(ids);
        DynamicArray<double> dists;
        for (int k = 0; k < ids.Count(); ++k) dists.Add(0.1, 4);
        CGroups groups(src);
        groups.AllocOffset(dists, PAXIS_NONE, 1.5873015873015873e-6);
        Curs want(nullptr);
        DynamicArray<int> replaced;
        ASSERT_TRUE(groups.MassOffset(want, &replaced, OffsetMode(((c.mode % 2) + 2) % 2), true, dists, c.passed,
                                      1.5873015873015873e-6));
        const std::vector<std::vector<V3>> expected = Samples(want);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(replaced.Count(), c.sourceKept ? 0 : 1);

        // The aside line stays; the square's own polygon goes where the offset replaces it.
        std::vector<std::vector<V3>> offsets;
        int asides = 0, squares = 0;
        const std::vector<V3> square = Samples(src)[0];
        for (const auto& pts : Written(host)) {
            if (pts.front() == kAside[0] || pts.front() == kAside[1]) ++asides;
            else if (Near(pts, square, 1e-12)) ++squares;
            else offsets.push_back(pts);
        }
        EXPECT_EQ(asides, 1);
        EXPECT_EQ(squares, c.sourceKept ? 1 : 0);
        ASSERT_EQ(offsets.size(), expected.size());
        for (const auto& e : expected) {
            bool found = false;
            for (const auto& g : offsets) found = found || Near(g, e, 1e-9);
            EXPECT_TRUE(found) << "a written curve equals the direct offset";
        }
        for (const auto& g : offsets)
            for (const V3& p : g) {
                EXPECT_NEAR(p.y, 0.0, 1e-12);
                EXPECT_NEAR(FromSquare(p), 0.1, 1e-6) << p.x << " " << p.z;
            }
    }
}

TEST_F(OffsetToolTest, TheViewGivesTheAxisAndTolerance)
{
    Square(m_host);
    Options(0, 0, 0.0);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_OffsetTool), 0);
    run.Build();
    double v = 0.1;
    ASSERT_EQ(run.Set(kOffsetDistance, &v), 2);
    // A click on nothing in a Top view of pixel 0.01.
    run.Down("Top", {3, 0, -3});
    run.Up(LwToolRun::At("Top", {3, 0, -3}));
    run.Step();
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls.back().axis, 1);
    EXPECT_DOUBLE_EQ(g_calls.back().tolerance, 1e-4);
    run.Down("Perspective", {3, 0, -3});
    run.Up(LwToolRun::At("Perspective", {3, 0, -3}));
    run.Step();
    EXPECT_EQ(g_calls.back().axis, 6) << "view type 6";
    run.End(false);
    run.Done();
}

TEST_F(OffsetToolTest, EveryBuildEndsTheEditOnceClearingTheSelection)
{
    // Nothing to offset: no curve, no handle.
    Options(0, 0, 0.0);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_OffsetTool), 0);
    m_host.dones.clear();
    m_host.doneLog.clear();
    EXPECT_EQ(run.Build(), nullptr);
    EXPECT_EQ(Rec(run)->test, 0);
    ASSERT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(m_host.dones[0].error, kLwEditOk);
    EXPECT_EQ(m_host.dones[0].selFlags, 1);
    run.End(true);
    EXPECT_EQ(m_host.dones.size(), 1u) << "the host does not end it again";
    EXPECT_TRUE(g_calls.empty());
    run.Done();
}

TEST_F(OffsetToolTest, TheAlternateButtonLeavesTheHandles)
{
    Square(m_host);
    Options(0, 0, 0.0);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_OffsetTool), 0);
    run.Build();
    st_OffsetData* d = Rec(run);
    ASSERT_EQ(d->tool->m_zones.Count(), 4);
    {
        // The zones are drawn, and the draw clears dirty.
        LwRecWireDraw draw;
        d->dirty = 1;
        run.Draw(draw);
        EXPECT_GT(draw.Count(LwRecWireDraw::LineTo), 0);
        EXPECT_FALSE(draw.AnyNaN());
        EXPECT_EQ(d->dirty, 0);
    }
    const int handles = run.Count();
    run.returns.clear();
    EXPECT_EQ(run.Down("Top", {0.5, 0, 0}, kLwToolFlagAltButton), 1);
    ASSERT_GE(run.returns.size(), 2u);
    EXPECT_EQ(run.returns[1], "test 4");
    EXPECT_EQ(d->tool->m_zones.Count(), 4) << "no pick";
    EXPECT_EQ(run.Adjust("Top", {0.5, 0, 0.3}, 0, kLwToolFlagAltButton), 0);
    for (int z = 0; z < 4; ++z) EXPECT_EQ(static_cast<const SegValZone*>(d->tool->m_zones[z])->Offset(), 0.0) << z;
    EXPECT_EQ(run.Count(), handles);
    run.End(false);
    run.Done();
}

TEST_F(OffsetToolTest, TheTopEdgesOfABoxSplitItsFacesAsTheMeshOffsetDoes)
{
    // The unit box with only its top selected: the top's four edges become the picks, no curve.
    LwMeshBuilder b(m_host.polygons);
    for (LwPolygonHandle h : b.Box({0, 0, 0}, {1, 1, 1})) {
        bool top = true;
        for (LwPntID id : static_cast<const LwCorePolygon*>(h)->ids)
            top = top && static_cast<const LwCorePoint*>(id)->xyz[1] == 1;
        if (top) b.SelectPolygon(h);
    }
    using Loops = std::vector<std::vector<V3>>;
    auto faces = [&] {
        Loops out;
        for (const LwCorePolygon* p : m_host.polygons.Live()) {
            if (p->type != kLwTypeFACE) continue;
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                loop.push_back(V3(q->xyz[0], q->xyz[1], q->xyz[2]));
            }
            out.push_back(loop);
        }
        return out;
    };
    const Loops before = faces();
    ASSERT_EQ(before.size(), 6u);
    Options(0, 0, 0.0);
    // The tool's edges and distances, as its last build offset them.
    Container<HndParam> params;
    {
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(&Activate_q_OffsetTool), 0);
        run.Build();
        ASSERT_EQ(Rec(run)->tool->m_zones.Count(), 4);
        double v = 0.1;
        ASSERT_EQ(run.Set(kOffsetDistance, &v), 2);
        run.Step();
        for (int z = 0; z < Rec(run)->tool->m_zones.Count(); ++z) {
            const SegValZone* zone = static_cast<const SegValZone*>(Rec(run)->tool->m_zones[z]);
            ASSERT_TRUE(zone->Pick() && zone->Pick()->IsSurfEdgI());
            EXPECT_EQ(zone->Offset(), 0.1);
            params.Move(new HndParam(zone->Pick()->Clone(), zone->Offset()), 4);
        }
        run.End(true);
        // One done per build, each left to the run.
        EXPECT_EQ(std::count(m_host.doneLog.begin(), m_host.doneLog.end(),
                             std::string("done in build: the edit is left to the tool run")),
                  run.builds);
        run.Done();
    }
    ASSERT_GE(g_calls.size(), 1u) << "the surface step runs without curves";
    const Loops after = faces();

    // The same edges offset directly on the box read as the tool reads it.
    LwHost direct;
    direct.MakeCurrent();
    LwMeshBuilder db(direct.polygons);
    db.Box({0, 0, 0}, {1, 1, 1});
    LwElements e;
    e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, direct.BeginEdit());
    CSnap snap(e, options.Obj()->snapOptions);
    ASSERT_TRUE(snap.Alloc(true, false, true, false, false, false));
    Polys& polys = snap.m_polys;
    polys.PolysToFSurf(nullptr);
    polys.pols.Reset();
    polys.polTopo.Reset();
    polys.uvMaps.Reset();
    SMesh mesh(polys);
    DynamicArray<int> used;
    mesh.AllocFromEdges(used, params);
    Polys target(e);
    mesh.Offset(target, OFFSET_SIGNED, 0.0, g_calls.back().tolerance);
    ASSERT_GT(target.surfs.Count(), 0);
    target.FSurfToPolys();
    direct.AbortEdit();
    m_host.MakeCurrent();
    const MeshFaces made = FacesOf(target);
    ASSERT_FALSE(made.faces.empty());
    // What stays of the box: the faces of the surfaces the offset did not take over.
    Loops want;
    for (int k = 0; k < int(before.size()); ++k) {
        bool taken = false;
        for (int u = 0; u < used.Count(); ++u)
            taken = taken || (polys.surfs[used[u]] && polys.surfs[used[u]]->elem == k);
        if (!taken) want.push_back(before[k]);
    }
    EXPECT_EQ(want.size(), before.size() - used.Count()) << "every surface is one face of the box";
    for (const std::vector<int>& f : made.faces) {
        std::vector<V3> loop;
        for (int i : f) loop.push_back(made.points[i]);
        want.push_back(loop);
    }
    // The mesh is exactly that, face for face (either may start a loop elsewhere).
    auto same = [](const std::vector<V3>& a, const std::vector<V3>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t r = 0; r < a.size(); ++r) {
            bool all = true;
            for (std::size_t k = 0; k < a.size() && all; ++k) all = (a[k] - b[(k + r) % b.size()]).Length() <= 1e-9;
            if (all) return true;
        }
        return false;
    };
    ASSERT_EQ(after.size(), want.size());
    std::vector<bool> matched(want.size(), false);
    for (const auto& g : after) {
        bool found = false;
        for (std::size_t k = 0; k < want.size() && !found; ++k)
            if (!matched[k] && same(g, want[k])) matched[k] = found = true;
        EXPECT_TRUE(found) << "a written face that the direct offset does not make";
    }
    EXPECT_GT(after.size(), 6u) << "the offset edges split the faces";
    const MeshReport r = CheckMesh(FacesOf(after));
    EXPECT_TRUE(r.Closed() && r.Outward()) << r.Text();
    EXPECT_NEAR(r.volume, 1.0, 1e-9) << r.Text();
    // Every point within the box.
    for (const auto& loop : after)
        for (const V3& p : loop)
            for (double c : {p.x, p.y, p.z}) EXPECT_TRUE(c >= -1e-12 && c <= 1 + 1e-12) << c;
}
