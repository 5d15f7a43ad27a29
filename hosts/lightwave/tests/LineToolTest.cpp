// The Line tool in the headless Modeler: the closure of the chain by mode, geometry and boolean,
// the outputs of the three modes, the form's rows, the boolean buttons over the selection, the
// viewport buttons, the boolean overlay, and a line cut out of a selected box.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/Cur.h"
#include "core/curves/NurbsSegment.h"
#include "core/options/Opt.h"
#include "core/tools/UcsBut.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;

void SetInt(Tag* t, int v)
{
    ASSERT_NE(t, nullptr);
    int* cell = t->IntDirt();
    ASSERT_NE(cell, nullptr);
    *cell = v;
}

Tag* SnapModeTag()
{
    Opt* opt = g_opt.Obj();
    SnapOpt* s = opt ? dynamic_cast<SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    return s ? s->TagValueAt(SnapOpt::kMode) : nullptr;
}

// The options a case sets after the activation loaded them.
struct Setting {
    int mode, geometry, boolean, ucs;
};
void Apply(const Setting& s)
{
    SetInt(LineOptTag(LineObjOpt::kMode), s.mode);
    SetInt(PrimOptTag(PrimOpt::kCurPolBoolean), s.geometry);
    SetInt(PrimOptTag(PrimOpt::kCurBoolean), s.boolean);
    SetInt(SnapModeTag(), s.ucs);
}

// The point of the decoded curve nearest to p: its distance, by a dense scan refined by a ternary
// search over the distance (V-shaped at a point on the curve).
double DistanceToCurve(const Cur& c, const V3& p)
{
    double best = std::numeric_limits<double>::infinity();
    for (int s = 0; s < c.segs.Count(); ++s) {
        const NurbsSegment<double>* seg = dynamic_cast<const NurbsSegment<double>*>(c.segs[s]);
        if (!seg) continue;
        const double t0 = seg->knot.m_array[seg->knot.degree];
        const double t1 = seg->knot.m_array[seg->knot.m_count - seg->knot.degree - 1];
        auto dist = [&](double t) {
            V3 q;
            seg->CalcPnt(q, t);
            return (q - p).Length();
        };
        const int n = 4000;
        int at = 0;
        double here = std::numeric_limits<double>::infinity();
        for (int k = 0; k <= n; ++k) {
            const double d = dist(t0 + (t1 - t0) * k / n);
            if (d < here) here = d, at = k;
        }
        double a = t0 + (t1 - t0) * std::max(0, at - 1) / n, b = t0 + (t1 - t0) * std::min(n, at + 1) / n;
        for (int it = 0; it < 200; ++it) {
            const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
            if (dist(m1) < dist(m2)) b = m2;
            else a = m1;
        }
        best = std::min(best, std::min(here, dist(0.5 * (a + b))));
    }
    return best;
}
}  // namespace

class LineToolTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
    }
    st_LineData* Record(LwToolRun& run) { return static_cast<st_LineData*>(run.Tool().instance); }
    void Clicks(LwToolRun& run, const std::vector<LwVec3>& points)
    {
        for (const LwVec3& p : points) run.Down(LwEventBuilder::Top(p, 0.01));
    }
    // A 2 x 2 x 1 box, every face selected.
    static void SelectedBox(LwHost& host, const LwMeshBuilder::P3& lo = {0, 0, 0},
                            const LwMeshBuilder::P3& hi = {2, 1, 2})
    {
        LwMeshBuilder b(host.polygons);
        for (LwPolygonHandle f : b.Box(lo, hi)) b.SelectPolygon(f);
    }
    static void SelectedCurve(LwHost& host, const LwMeshBuilder::P3& a = {-1, 0, 0.5},
                              const LwMeshBuilder::P3& b = {3, 0, 0.5})
    {
        LwMeshBuilder m(host.polygons);
        m.SelectPolygon(m.Curve({a, b}));
    }
    std::vector<const LwCorePolygon*> OfType(std::uint32_t type) const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    // The decoded 'CUR2' polygon at index of the mesh's polygons.
    std::unique_ptr<Cur> Decoded(int index)
    {
        LwElements back;
        back.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        DynamicArray<int> map;
        map.ReAlloc(back.PntCount());
        for (int k = 0; k < map.m_count; ++k) map[k] = -1;
        std::unique_ptr<Cur> c(back.AcquireNCur2(m_points, index, map));
        m_host.AbortEdit();
        return c;
    }
    int IndexOf(const LwCorePolygon* p) const
    {
        const auto& live = m_host.polygons.Live();
        for (std::size_t k = 0; k < live.size(); ++k)
            if (live[k] == p) return int(k);
        return -1;
    }

    LwHost m_host;
    Points<double> m_points;
};

TEST(LineTool, ClosureTable)
{
    struct Case {
        const char* what;
        int mode, geometry, boolean, count;
        bool locked, closed;
        int points;
    } cases[] = {
        {"line, sub, curves", 0, 0, 2, 3, false, true, 4},   {"line, sub, polygons", 0, 1, 2, 3, false, true, 4},
        {"curve, curves add", 1, 0, 1, 3, false, true, 3},   {"line, polygons int", 0, 1, 3, 3, false, true, 4},
        {"spline, curves int", 2, 0, 3, 3, false, false, 3}, {"line, curves int", 0, 0, 3, 3, false, false, 3},
        {"line, polygons add", 0, 1, 1, 3, false, false, 3}, {"line, curves cut", 0, 0, 4, 3, false, false, 3},
        {"line, polygons cut", 0, 1, 4, 3, false, false, 3}, {"line, two points, sub", 0, 0, 2, 2, false, false, 2},
        {"line, locked, off", 0, 0, 0, 3, true, true, 3},    {"line, locked, sub", 0, 0, 2, 3, true, true, 3},
    };
    for (const Case& c : cases) {
        VectorArray<V3, double> points;
        DynamicArray<double> weights;
        for (int k = 0; k < c.count; ++k) {
            points.Add(V3(k, 0, k * k), 1);
            weights.Add(1.0 + k, 1);
        }
        EXPECT_EQ(LineCloseChain(points, weights, c.locked, c.mode, c.geometry, c.boolean), c.closed) << c.what;
        ASSERT_EQ(points.m_count, c.points) << c.what;
        ASSERT_EQ(weights.m_count, c.points) << c.what;
        if (c.points > c.count) {
            EXPECT_EQ(points.m_array[c.points - 1], points.m_array[0]) << c.what;
            EXPECT_EQ(weights.m_array[c.points - 1], weights.m_array[0]) << c.what;
        }
    }
}

TEST_F(LineToolTest, TheBuildClosesTheChainItExports)
{
    struct Case {
        const char* what;
        Setting s;
        bool close;  // "Close" pressed
        bool closed;
        int points;
    } cases[] = {
        {"line, polygons sub", {0, 1, 2, 1}, false, true, 4},
        {"line, off", {0, 0, 0, 1}, false, false, 3},
        {"line, off, closed by the tool", {0, 0, 0, 1}, true, true, 3},
    };
    for (const Case& c : cases) {
        LwHost host;
        host.MakeCurrent();
        // Far from the chain: the boolean leaves the built curve as it is.
        SelectedBox(host, {10, 0, 10}, {12, 1, 12});
        LwToolRun run(host);
        ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0) << c.what;
        Apply(c.s);
        Clicks(run, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
        if (c.close) {
            LwHostForm* form = run.Panel();
            ASSERT_NE(form, nullptr);
            EXPECT_TRUE(form->Press(kLineClose));
            EXPECT_EQ(run.Tool().test(run.Tool().instance), 1);
            run.Step();
        }
        st_LineData* d = Record(run);
        ASSERT_EQ(d->builtCurs->curs.Count(), 1) << c.what;
        EXPECT_EQ(d->builtCurs->curs[0]->IsClosed(), c.closed) << c.what;
        EXPECT_EQ(d->builtCurs->pnts.pos.m_count, c.points) << c.what;
        run.End(false);
        run.Done();
    }
}

TEST_F(LineToolTest, BooleanOffWritesOneNurbsCurveWhateverTheSelection)
{
    SelectedBox(m_host);
    SelectedCurve(m_host);
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0);
    Apply({0, 1, 0, 1});
    Clicks(run, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    run.End(true);
    run.Done();
    const auto curves = OfType(kLwTypeCUR2);
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_NE(curves[0]->surface, nullptr);
    EXPECT_EQ(curves[0]->surface->name, "Nurbs Curve");
    EXPECT_EQ(OfType(LwMeshBuilder::kFace).size(), 6u) << "the box stays";
}

TEST_F(LineToolTest, CurveModeWritesTheHandleWeights)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0);
    Apply({1, 0, 0, 1});
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    const std::vector<LwVec3> clicks = {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}};
    Clicks(run, clicks);
    // The last point is the active handle: its weight through the form.
    double w = 2.5;
    EXPECT_EQ(form->Set(kLineWeight, &w), 2);
    ASSERT_NE(form->Get(kLineWeight), nullptr);
    EXPECT_EQ(*static_cast<double*>(form->Get(kLineWeight)), 2.5);
    run.Step();
    run.End(true);
    run.Done();
    const auto curves = OfType(kLwTypeCUR2);
    ASSERT_EQ(curves.size(), 1u);
    std::unique_ptr<Cur> c = Decoded(IndexOf(curves[0]));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->segs.Count(), 1);
    const NurbsSegment<double>* seg = dynamic_cast<const NurbsSegment<double>*>(c->segs[0]);
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(seg->knot.degree, 3);
    ASSERT_EQ(seg->pw.m_count, 4);
    const double weights[] = {1, 1, 1, 2.5};
    for (int k = 0; k < 4; ++k) {
        const Vec4<double>& q = seg->pw.m_array[k];
        EXPECT_NEAR(q.w, weights[k], 1e-6) << k;
        EXPECT_NEAR(q.x / q.w, clicks[k][0], 1e-6) << k;
        EXPECT_NEAR(q.z / q.w, clicks[k][2], 1e-6) << k;
    }
}

TEST_F(LineToolTest, SplineModePassesThroughEveryClick)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_LineTool), 0);
    Apply({2, 0, 0, 1});
    const std::vector<LwVec3> clicks = {{0, 0, 0}, {2, 0, 0.5}, {3, 0, 2}, {1, 0, 3}, {-1, 0, 2}};
    Clicks(run, clicks);
    st_LineData* d = Record(run);
    ASSERT_EQ(d->builtCurs->curs.Count(), 1);
    // The built curve, in doubles, passes through every click.
    for (const LwVec3& p : clicks) EXPECT_LT(DistanceToCurve(*d->builtCurs->curs[0], V3(p[0], p[1], p[2])), 1e-9);
    run.End(true);
    run.Done();
    const auto curves = OfType(kLwTypeCUR2);
    ASSERT_EQ(curves.size(), 1u);
    std::unique_ptr<Cur> c = Decoded(IndexOf(curves[0]));
    ASSERT_NE(c, nullptr);
    // The host holds floats: the written curve passes within their precision.
    for (const LwVec3& p : clicks) EXPECT_LT(DistanceToCurve(*c, V3(p[0], p[1], p[2])), 1e-6);
}
