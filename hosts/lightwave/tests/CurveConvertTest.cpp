// The curve conversion tool in the headless Modeler, one build per case: LightWave curves and
// polyline NURBS curves into interpolating NURBS curves, NURBS curves into LightWave curves and
// both into two-point polygons; curves that cannot be rebuilt kept; the sampled points drawn
// until End; the stored divisions clamped and other modes converting nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/Curs.h"
#include "core/curves/NurbsSegment.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/CurveConvert.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolHost.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using Pos = VectorArray<Vec3<double>, double>;
const LwCorePoint* Pt(LwPntID id) { return static_cast<const LwCorePoint*>(id); }
Vec3<double> At(LwPntID id) { return Vec3<double>(Pt(id)->xyz[0], Pt(id)->xyz[1], Pt(id)->xyz[2]); }
// Compares each component by itself and includes the limit, so a tolerance of 0.0 asks for equal
// coordinates. A NaN in either point makes it false.
bool Near(const Vec3<double>& a, const Vec3<double>& b, double tol)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}
std::string Bytes(const Path<char>& path)
{
    std::ifstream in(path.Text(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

// Fixture for one conversion at a time. LwCurve and NurbsCurves put selected sources into m_host,
// Build runs the tool once and fills m_samples, and OfType or Decode show what was written.
class CurveConvertTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        // Each test starts from saved defaults; Build then changes only the mode and the
        // divisions.
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // A selected LightWave curve through the points, with a sketch colour when given.
    void LwCurve(const std::vector<LwMeshBuilder::P3>& ps, const char* colour = nullptr)
    {
        LwMeshBuilder m(m_host.polygons);
        const LwPolygonHandle p = m.PolygonAt(kLwTypeCURV, ps);
        // Without a colour the curve carries no colour tag at all.
        if (colour) m_host.polygons.SetTag(p, kLwTagCOLR, colour);
        m.SelectPolygon(p);
    }
    // NURBS curves written as the system writes them, then everything selected.
    template <class F>
    void NurbsCurves(F build)
    {
        LwElements e;
        LwMeshEditOp* op = m_host.BeginEdit();
        // The mesh already in the host is read first and the new curves are added to it, so a test
        // can call this after an earlier conversion.
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
        Curs c(&e);
        build(c);
        // The curves reach the host only with this write and the EndEdit after it, which is why
        // the selection is made afterwards.
        e.WriteCurs(c.curs, c.pnts, "Nurbs Curve", nullptr);
        m_host.EndEdit();
        LwMeshBuilder m(m_host.polygons);
        // Everything live is selected, including polygons left by an earlier build.
        for (LwCorePolygon* p : m_host.polygons.Live()) m.SelectPolygon(p);
    }
    std::vector<const LwCorePolygon*> OfType(std::uint32_t type) const
    {
        // Kept in the host's order; the test of polygon lines relies on older faces coming before
        // new ones.
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    // The mesh's NURBS curves as the system reads them back.
    void Decode(Curs& out)
    {
        // The caller has already opened an edit and read the mesh into the elements behind out.
        // This call ends that edit without a change, so each BeginEdit made for reading needs one
        // Decode.
        out.AllocCurs();
        m_host.AbortEdit();
    }
    // One build with the options stored before the activation, drawn, kept; the draw's markers.
    int Build(int mode, int divisions)
    {
        OPTIONS* o = options.Obj();
        o->curveConvertMode = mode;
        o->curveConvertDivisions = divisions;
        // Saved before the tool is activated, so the build sees this mode and these divisions.
        EXPECT_EQ(SaveOptions(options, g_opt), 1);
        LwToolRun run(m_host);
        EXPECT_EQ(run.Activate(&Activate_q_CurveConvert), 0);
        EXPECT_EQ(run.Build(), nullptr);
        EXPECT_EQ(run.Step(), kLwTestNothing);
        // The drawing is recorded while the tool is still active, since the sampled points last
        // only until End.
        LwRecWireDraw draw;
        run.Draw(draw);
        // The samples are copied for the tests because the tool's own list is empty after End.
        // Each call replaces those of the call before.
        m_samples.m_count = 0;
        const Pos& kept = CurveConvertDrawPoints();
        for (int k = 0; k < kept.m_count; ++k) m_samples.Add(kept.m_array[k], kept.m_count);
        Path<char> record, tree;
        EXPECT_TRUE(options_file::RecordPath(record, false));
        EXPECT_TRUE(options_file::TreePath(tree));
        // Taken just before End, to show that ending the tool writes nothing to the stored
        // options.
        const std::string before = Bytes(record) + Bytes(tree);
        run.End(true);
        EXPECT_EQ(CurveConvertDrawPoints().m_count, 0);
        EXPECT_EQ(Bytes(record) + Bytes(tree), before);
        run.Done();
        // Every polygon left refers only to live points.
        for (const LwCorePolygon* p : m_host.polygons.Live())
            for (LwPntID id : p->ids) EXPECT_FALSE(Pt(id)->removed);
        // The number of markers drawn. Tests compare it with the number of samples expected, so 0
        // means that nothing was converted.
        return draw.Count(LwRecWireDraw::Circle);
    }
    LwHost m_host;
    Pos m_samples;
};

TEST(CurveConvertDivisions, TheStoredValueIsUsedWithinOneTo1024)
{
    const int cases[][2] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {1024, 1024}, {1000000000, 1024}};
    for (const auto& c : cases) EXPECT_EQ(CurveConvertDivisions(c[0]), c[1]) << c[0];
}

TEST_F(CurveConvertTest, LightWaveCurvesBecomeInterpolatingNurbsCurves)
{
    // Four points make 3 spans of 4 pieces, 3 * 4 + 1 = 13 samples. A curve of two points gives
    // just its 2 ends, whatever the divisions. Divisions of -5 count as 1, so three points give 2
    // * 1 + 1 = 3.
    const struct {
        std::vector<LwMeshBuilder::P3> points;
        int divisions, samples;
    } cases[] = {{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 4, 13},
                 {{{0, 0, 0}, {1, 2, 0}}, 4, 2},
                 {{{0, 0, 0}, {1, 1, 0}, {2, 0, 1}}, -5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        m_host.polygons.Clear();
        LwCurve(c.points, sketchCOLOR[2]);
        EXPECT_EQ(Build(0, c.divisions), c.samples);
        ASSERT_EQ(m_samples.m_count, c.samples);
        if (c.samples == 13) {
            // Evenly spaced points on a line must give evenly spaced samples: 3 units in 12 steps
            // of 0.25.
            for (int k = 0; k < 13; ++k) EXPECT_NEAR(m_samples[k].x, 0.25 * k, 1e-12) << k;
        }
        EXPECT_TRUE(OfType(kLwTypeCURV).empty());
        const auto written = OfType(kLwTypeCUR2);
        ASSERT_EQ(written.size(), 1u);
        // The source's colour tag and the surface name must both be on the new curve.
        EXPECT_EQ(written[0]->tags.at(kLwTagCOLR), sketchCOLOR[2]);
        ASSERT_NE(written[0]->surface, nullptr);
        EXPECT_EQ(written[0]->surface->name, "Nurbs Curve");
        // Decoded: the one segment the core builds on the samples, through every one of them.
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        Curs back(&e);
        Decode(back);
        ASSERT_EQ(back.curs.Count(), 1);
        ASSERT_EQ(back.curs[0]->segs.Count(), 1);
        NurbsSegment<double> direct;
        DynamicArray<double> params;
        // The reference is built by the core from the same samples, and it also yields the
        // parameter at which the curve meets each sample. Comparing with it, and not with a fixed
        // 3, leaves the degree for two or three samples to the core.
        direct.AllocInterp(params, m_samples, 3, false);
        const auto* seg = dynamic_cast<const NurbsSegment<double>*>(back.curs[0]->segs[0]);
        ASSERT_NE(seg, nullptr);
        ASSERT_EQ(seg->pw.m_count, direct.pw.m_count);
        EXPECT_EQ(seg->knot.degree, direct.knot.degree);
        ASSERT_EQ(params.m_count, c.samples);
        for (int k = 0; k < c.samples; ++k) {
            Vec3<double> p;
            // Evaluated on the curve read back from the host, so the check covers the writing and
            // reading as well as the interpolation.
            seg->CalcPnt(p, params[k]);
            EXPECT_TRUE(Near(p, m_samples[k], 1e-9)) << k;
        }
        EXPECT_FALSE(back.curs[0]->IsClosed());
    }
}

TEST_F(CurveConvertTest, PolylineNurbsCurvesAreInterpolatedAndOthersKept)
{
    const Pos five = [] {
        Pos p;
        for (const Vec3<double>& v : {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(2, 1, 0),
                                      Vec3<double>(1, 2, 0), Vec3<double>(0, 1, 0)})
            p.Add(v, 5);
        return p;
    }();
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        m_host.polygons.Clear();
        // An ASSERT inside the lambda returns from the lambda only, so a curve that was not added
        // shows up again in the checks below.
        NurbsCurves([&](Curs& c) { ASSERT_GE(c.AddPolyLine(five, closed, 3, 1), 0); });
        // A polyline's own five points are the samples, so the 4 divisions do not multiply them,
        // and closing the curve adds no sixth.
        EXPECT_EQ(Build(0, 4), 5);
        EXPECT_EQ(m_samples.m_count, 5);
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        Curs back(&e);
        Decode(back);
        ASSERT_EQ(back.curs.Count(), 1);
        const Cur& got = *back.curs[0];
        EXPECT_FALSE(got.IsPolyLine());
        EXPECT_EQ(got.IsClosed(), closed);
        // Colour index 3 was given when the polyline was added and has to survive the conversion.
        EXPECT_EQ(got.colour, 3);
        Points<double> pool;
        NurbsCurve<double> direct(pool);
        Pos copy;
        // A fresh list is handed over, so five itself stays unchanged for the next round.
        for (int k = 0; k < five.m_count; ++k) copy.Add(five[k], 5);
        direct.AllocInterp(copy, 3, closed);
        ASSERT_EQ(direct.segs.Count(), 1);
        Pos a, b;
        // Both curves are reduced to plain lists of control points, which can then be compared one
        // by one.
        BaseSegment<double>::ExportCP(a, got.segs, false);
        BaseSegment<double>::ExportCP(b, direct.segs, false);
        ASSERT_EQ(a.m_count, b.m_count);
        for (int k = 0; k < a.m_count; ++k) EXPECT_TRUE(Near(a[k], b[k], 1e-9)) << k;
    }
    // A curve that is not a polyline stays as it was.
    m_host.polygons.Clear();
    // This curve is smooth already and so is no source for mode 0. The pointer comparison below
    // shows that it was left alone, not replaced by an equal one.
    NurbsCurves([&](Curs& c) { ASSERT_GE(c.AddGICur2(const_cast<Pos&>(five), 3, false, -1, 1), 0); });
    const LwCorePolygon* before = OfType(kLwTypeCUR2).at(0);
    EXPECT_EQ(Build(0, 4), 0);
    ASSERT_EQ(OfType(kLwTypeCUR2).size(), 1u);
    EXPECT_EQ(OfType(kLwTypeCUR2)[0], before);
}

TEST_F(CurveConvertTest, CurvesThatCannotBeRebuiltAreKept)
{
    // Three coincident points: no curve through them, nothing added, the curve kept.
    LwCurve({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    // Counted before the runs, so points left behind by an attempt that gave up would show.
    const std::size_t points = m_host.polygons.LivePoints().size();
    // The three conversions and two values that name none. All five run on the same curve, which
    // works only because each must leave it as it was.
    for (int mode : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(Build(mode, 4), 0);
        EXPECT_EQ(m_host.polygons.Live().size(), 1u);
        EXPECT_EQ(OfType(kLwTypeCURV).size(), 1u);
        EXPECT_EQ(m_host.polygons.LivePoints().size(), points);
    }
    // Another mode converts nothing.
    m_host.polygons.Clear();
    // This curve converts well in mode 0, as an earlier test shows, so a result of 0 here is due
    // to the mode and not to the points.
    LwCurve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    for (int mode : {3, -1, 100}) EXPECT_EQ(Build(mode, 4), 0);
    EXPECT_EQ(OfType(kLwTypeCURV).size(), 1u);
    EXPECT_EQ(m_host.polygons.Live().size(), 1u);
}

TEST_F(CurveConvertTest, NurbsCurvesBecomeLightWaveCurvesThroughTheirSamples)
{
    Pos pts;
    for (const Vec3<double>& v :
         {Vec3<double>(0, 0, 0), Vec3<double>(1, 1, 0), Vec3<double>(2, 0, 0), Vec3<double>(3, 1, 0)})
        pts.Add(v, 4);
    // Colour index 4 goes in here and is expected as a colour tag on the LightWave curve.
    NurbsCurves([&](Curs& c) { ASSERT_GE(c.AddGICur2(pts, 3, false, 4, 1), 0); });
    // The samples the core makes of the curve as it reads back.
    Pos expected;
    {
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        Curs back(&e);
        Decode(back);
        ASSERT_EQ(back.curs.Count(), 1);
        BaseSegment<double>::CalcIsoDivPoints(expected, back.curs[0]->segs, 5, false, false);
    }
    // More samples than the four points given; otherwise a tool that ignored the divisions could
    // go unnoticed.
    ASSERT_GT(expected.m_count, 4);
    EXPECT_EQ(Build(1, 5), expected.m_count);
    EXPECT_TRUE(OfType(kLwTypeCUR2).empty());
    const auto curves = OfType(kLwTypeCURV);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->tags.at(kLwTagCOLR), sketchCOLOR[4]);
    // One curve point for each sample, in the same order.
    ASSERT_EQ(curves[0]->ids.size(), std::size_t(expected.m_count));
    ASSERT_EQ(m_samples.m_count, expected.m_count);
    for (int k = 0; k < expected.m_count; ++k) {
        EXPECT_TRUE(Near(At(curves[0]->ids[std::size_t(k)]), expected[k], 0.0)) << k;
        EXPECT_TRUE(Near(m_samples[k], expected[k], 0.0)) << k;
    }
}

TEST_F(CurveConvertTest, PolygonLinesPairTheSamplesAndCloseClosedCurves)
{
    // An open LightWave curve: 3 spans of 2 pieces, 7 samples, 6 pairs.
    LwCurve({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    // The six lines made here stay in the host for the second half of the test.
    EXPECT_EQ(Build(2, 2), 7);
    // A closed square NURBS curve: 4 spans of 2 pieces, 8 samples, 8 pairs.
    Pos square;
    for (const Vec3<double>& v :
         {Vec3<double>(5, 0, 0), Vec3<double>(6, 0, 0), Vec3<double>(6, 0, 1), Vec3<double>(5, 0, 1)})
        square.Add(v, 4);
    // The older lines are selected together with the square, so the next build must also pass over
    // polygons that are not curves.
    NurbsCurves([&](Curs& c) { ASSERT_GE(c.AddPolyLine(square, true, -1, 1), 0); });
    const auto lines = OfType(kLwTypeFACE);
    // A closed curve does not repeat its first sample at the end: 4 * 2 = 8, not 9.
    EXPECT_EQ(Build(2, 2), 8);
    EXPECT_TRUE(OfType(kLwTypeCURV).empty());
    EXPECT_TRUE(OfType(kLwTypeCUR2).empty());
    const auto faces = OfType(kLwTypeFACE);
    // Six lines from the first build and eight from this one.
    ASSERT_EQ(faces.size(), 6u + 8u);
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        ASSERT_EQ(faces[k]->ids.size(), 2u);
        // Line k runs from 0.5k to 0.5(k + 1), so each line starts where the one before it ends.
        EXPECT_TRUE(Near(At(faces[k]->ids[0]), Vec3<double>(0.5 * double(k), 0, 0), 1e-12)) << k;
        EXPECT_TRUE(Near(At(faces[k]->ids[1]), Vec3<double>(0.5 * double(k + 1), 0, 0), 1e-12)) << k;
    }
    ASSERT_EQ(m_samples.m_count, 8);
    for (std::size_t k = 0; k < 8; ++k) {
        const LwCorePolygon* f = faces[6 + k];
        ASSERT_EQ(f->ids.size(), 2u);
        EXPECT_TRUE(Near(At(f->ids[0]), m_samples[int(k)], 1e-12)) << k;
        // The modulo makes the last line join sample 7 to sample 0, which closes the loop.
        EXPECT_TRUE(Near(At(f->ids[1]), m_samples[int((k + 1) % 8)], 1e-12)) << k;
    }
    EXPECT_TRUE(Near(m_samples[0], Vec3<double>(5, 0, 0), 1e-12));
    // A side of length 1 in two pieces gives steps of 0.5, starting from the first corner.
    EXPECT_TRUE(Near(m_samples[1], Vec3<double>(5.5, 0, 0), 1e-12));
}

// Seeded LightWave curves, polyline NURBS curves and interpolated NURBS curves, each mode and a few
// divisions: the written mesh keeps its hash.
TEST_F(CurveConvertTest, SeededConversionsKeepTheirHash)
{
    LwMeshHash all;
    // A fixed seed, so the same curves come up each time; adding or moving a draw changes all that
    // follow it.
    LwSeeded draws{11};
    auto next = [&draws] { return draws.Next(); };
    auto points = [&](int n) {
        Pos p;
        for (int k = 0; k < n; ++k) {
            // One draw a statement: the order of a call's arguments is the compiler's.
            const double x = k + next();
            const double y = 4 * next() - 2;
            const double z = 4 * next() - 2;
            p.Add(Vec3<double>(x, y, z), n);
        }
        return p;
    };
    // Nine runs give each mode three times, with divisions 1 to 5 and then 1 to 4. The polyline is
    // closed in the odd runs.
    for (int run = 0; run < 9; ++run) {
        SCOPED_TRACE(run);
        m_host.polygons.Clear();
        // Drawn in this order: a, b, then c, with 3 to 6, 4 to 6 and 2 to 6 points.
        Pos a = points(3 + run % 4), b = points(4 + run % 3), c = points(2 + run % 5);
        NurbsCurves([&](Curs& cs) {
            ASSERT_GE(cs.AddPolyLine(a, run % 2 == 1, 2, 1), 0);
            ASSERT_GE(cs.AddGICur2(b, 3, false, 5, 1), 0);
        });
        std::vector<LwMeshBuilder::P3> lw;
        for (int k = 0; k < c.m_count; ++k) lw.push_back({c[k].x, c[k].y, c[k].z});
        // The LightWave curve is coloured in runs 0, 3 and 6, the same runs that use mode 0.
        LwCurve(lw, run % 3 == 0 ? sketchCOLOR[2] : nullptr);
        Build(run % 3, 1 + run % 5);
        // The hash runs on across all nine meshes, so a change in a single run is enough to alter
        // the final value.
        all.Add(m_host.polygons);
    }
    EXPECT_EQ(all.h, 0x8b81be687e73be52ull) << std::hex << all.h;
}
