// The Freeze NURBS and Reduce tools in the headless Modeler: curved curves frozen into straight
// segments, straight ones kept; coplanar selected faces merged and curve joints within the angle
// joined; their forms' values clamped and stored at their bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/curves/Curs.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/FreezeNurbs.h"
#include "hosts/lightwave/classic/Reduce.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/lightwave/XPanelConformance.h"

namespace {
// Runs the two tools in a headless host and checks the mesh, the form answers and the bytes of the
// options file. SetUp stores default options and finds the file paths; a test then either sets
// form values or builds a mesh and calls Run, which saves the options and takes the tool from
// activation to done. Resulting curves are read back through Decode and judged by their segments,
// faces by count and area. The tests share the global options and the host's mesh through the
// fixture, so loops over cases clear the mesh first.
const LwCorePoint* Pt(LwPntID id) { return static_cast<const LwCorePoint*>(id); }
std::string Bytes(const std::string& path)
{
    // Binary mode keeps line ends untranslated, so the fixed offsets used by the tests stay true.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Copies the bytes because an offset need not be aligned for T. A value that does not fit wholly
// inside b reads as zero: an int at 1640 needs at least 1644 bytes.
template <class T>
T At(const std::string& b, std::size_t at)
{
    T v{};
    if (at + sizeof v <= b.size()) std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}
// The area of a face in the y = 0 plane.
double AreaXZ(const LwCorePolygon* f)
{
    double a = 0.0;
    // Sums the cross products of the edges. The unit square (0,0), (0,1), (1,1), (1,0) in x and z
    // gives 0 - 1 - 1 + 0 = -2, so the area is 1; the absolute value makes the winding irrelevant.
    for (std::size_t k = 0; k < f->ids.size(); ++k) {
        const double* p = Pt(f->ids[k])->xyz;
        // The modulo pairs the last point with the first, which adds the closing edge.
        const double* q = Pt(f->ids[(k + 1) % f->ids.size()])->xyz;
        a += p[0] * q[2] - q[0] * p[2];
    }
    return std::fabs(a) / 2;
}
}  // namespace

class FreezeReduceToolsTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        // Defaults replace whatever was loaded, so each test starts from the same values, and the
        // save below puts them in the file.
        options.Obj()->DefaultOptions();
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        ASSERT_TRUE(options_file::RecordPath(m_record, true));
        ASSERT_TRUE(options_file::TreePath(m_tree));
    }
    std::vector<const LwCorePolygon*> OfType(std::uint32_t type) const
    {
        std::vector<const LwCorePolygon*> out;
        for (const LwCorePolygon* p : m_host.polygons.Live())
            if (p->type == type) out.push_back(p);
        return out;
    }
    // One run of the tool: its activation's build kept.
    void Run(LwActivateFunc activate)
    {
        // A test may have changed the options in memory, so they go to the file before the tool
        // starts.
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
        LwToolRun run(m_host);
        ASSERT_EQ(run.Activate(activate), 0);
        EXPECT_EQ(run.Build(), nullptr);
        // After a build the tool must have no request left; any other answer would mean a further
        // build or an end.
        EXPECT_EQ(run.Step(), kLwTestNothing);
        run.End(true);
        run.Done();
    }
    // The mesh's NURBS curves as the system reads them back.
    void Decode(Curs& back, LwElements& e)
    {
        // Reading needs an open edit, which is aborted afterwards so that the read commits
        // nothing. The curves are allocated after the elements are filled, and back must have been
        // made over the same e.
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, m_host.BeginEdit());
        back.AllocCurs();
        m_host.AbortEdit();
    }
    LwHost m_host;
    Path<char> m_record, m_tree;
};

TEST(FreezeNurbsDivisions, TheStoredValueIsUsedWithinTwoTo1024)
{
    // Takes both sides of the range: 1 is raised to 2, 8 passes, 5000 is cut to 1024. The largest
    // int shows that the limit also holds at the end of the type.
    const int cases[][2] = {{0, 2}, {1, 2}, {8, 8}, {5000, 1024}, {2147483647, 1024}};
    for (const auto& c : cases) EXPECT_EQ(FreezeNurbsDivisions(c[0]), c[1]) << c[0];
}

TEST_F(FreezeReduceToolsTest, FreezeFormClampsTheDivisions)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_FreezeNurbsTool), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_FreezeNurbsData* d = static_cast<st_FreezeNurbsData*>(run.Tool().instance);
    using S = XPanelSet;
    // Each set case pairs the value given with the answer and the value expected back: 5000 is
    // answered with 2 and reads back as 1024, while 0x8000 takes no value and answers 0.
    const XPanelTable table{
        "freeze nurbs",
        {{0x8405, "Nurbs Divisions", "integer", "integer"}},
        {},
        {0x8000},
        {
            {0x8405, S::Int, {0}, 2, {2}, true, 1, 1},
            {0x8405, S::Int, {1}, 2, {2}, true, 1, 1},
            {0x8405, S::Int, {5000}, 2, {1024}, true, 1, 1},
            {0x8405, S::Int, {16}, 2, {16}, true, 1, 1},
            {0x8000, S::Int, {3}, 0, {0}, false},
        },
    };
    for (const std::string& diff :
         XPanelConformance(*form, table, {m_record.Text(), m_tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // The last divisions value in the table is 16, so 5000 is set once more to bring the upper
    // limit into the file.
    int v = 5000;
    ASSERT_EQ(form->Set(0x8405, &v), 2);
    EXPECT_EQ(At<std::int32_t>(Bytes(m_record.Text()), 1640), 1024);
    // No build ran in this test, so run stays 0 and the update asked for by the set is still
    // pending. The record belongs to the tool instance and is therefore read before Done.
    run.End(false);
    EXPECT_EQ(d->run, 0);
    EXPECT_EQ(d->test, kLwTestUpdate);
    run.Done();
}

TEST_F(FreezeReduceToolsTest, FreezeMakesCurvedCurvesStraightAndKeepsPolylines)
{
    // The options file may hold any count: the build uses it within 2 to 1024. The divisions
    // part each leg of a segment's control polygon: a quarter arc has two.
    const struct {
        // Four quarter arcs with two legs each: 8 divisions give 64 segments, and the largest int,
        // cut to 1024, gives 8192.
        int stored, segments;
    } cases[] = {{8, 4 * 2 * 8}, {2147483647, 4 * 2 * 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        m_host.polygons.Clear();
        lw_curves::Write(m_host, [](Points<double>& p, Container<Cur>& cs) { lw_curves::Circle(p, cs, 1.0); });
        // Taken while the circle is the sole curve, so the polyline written next can be told apart
        // by its address.
        const LwCorePolygon* circle = OfType(kLwTypeCUR2).at(0);
        lw_curves::Write(
            m_host,
            [](Points<double>& p, Container<Cur>& cs) {
                lw_curves::Polyline(p, cs, {{3, 0, 0}, {4, 0, 0}, {4, 1, 0}});
            },
            false);
        const LwCorePolygon* line = nullptr;
        for (const LwCorePolygon* q : OfType(kLwTypeCUR2))
            if (q != circle) line = q;
        ASSERT_NE(line, nullptr);
        LwMeshBuilder m(m_host.polygons);
        // Selects both curves, so the straight one is kept for its shape and not for being left
        // out.
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeCUR2)) m.SelectPolygon(h);
        options.Obj()->sidesPerSegment = c.stored;
        Run(&Activate_q_FreezeNurbsTool);
        const auto curves = OfType(kLwTypeCUR2);
        ASSERT_EQ(curves.size(), 2u);
        bool lineKept = false;
        for (const LwCorePolygon* q : curves) {
            // Just the addresses are compared; the source circle is expected to be gone and must
            // not be read through this pointer.
            EXPECT_NE(q, circle) << "the source removed";
            // Identity matters: an equal copy of the polyline would not count as kept.
            lineKept = lineKept || q == line;
            ASSERT_NE(q->surface, nullptr);
            EXPECT_EQ(q->surface->name, "Nurbs Curve");
        }
        EXPECT_TRUE(lineKept);
        LwElements e;
        Curs back(&e);
        Decode(back, e);
        ASSERT_EQ(back.curs.Count(), 2);
        const Cur* frozen = nullptr;
        // The polyline has two segments and neither case gives the circle that number, so the
        // count tells them apart whatever their order.
        for (int k = 0; k < 2; ++k)
            if (back.curs[k]->segs.Count() != 2) frozen = back.curs[k];
        ASSERT_NE(frozen, nullptr);
        EXPECT_TRUE(frozen->IsClosed());
        ASSERT_EQ(frozen->segs.Count(), c.segments);
        for (int k = 0; k < frozen->segs.Count(); ++k) {
            ASSERT_TRUE(frozen->segs[k]->IsLine()) << k;
            Vec3<double> p;
            frozen->segs[k]->CalcPnt(p, frozen->segs[k]->StartT());
            // Each start point must lie on the unit circle itself, not on a leg of its control
            // polygon, whose corners lie outside.
            EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 1.0, 1e-12) << k;
            EXPECT_EQ(p.z, 0.0);
        }
    }
}

TEST_F(FreezeReduceToolsTest, ReduceFormStoresAtItsBytes)
{
    LwToolRun run(m_host);
    ASSERT_EQ(run.Activate(&Activate_q_Reduce), 0);
    LwHostForm* form = run.Panel();
    ASSERT_NE(form, nullptr);
    st_ReduceData* d = static_cast<st_ReduceData*>(run.Tool().instance);
    using S = XPanelSet;
    // A negative angle, in radians, to show that the form raises it to 0.
    const double minus5 = -5.0 * M_PI / 180.0;
    const XPanelTable table{
        "reduce",
        {{0x8000, "Angle Threshold", "angle", "angle"},
         {0x8004, "Reduce Surfaces", "iBoolean", "integer"},
         {0x8003, "Reduce Points", "iBoolean", "integer"}},
        {},
        {0x8001},
        {
            {0x8000, S::Double, {minus5}, 2, {0.0}, true, 1, 1},
            {0x8000, S::Double, {0.02}, 2, {0.02}, true, 1, 1},
            {0x8004, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8003, S::Int, {0}, 2, {0}, true, 1, 1},
            {0x8001, S::Int, {1}, 0, {0}, false},
        },
    };
    for (const std::string& diff :
         XPanelConformance(*form, table, {m_record.Text(), m_tree.Text()}, &d->test, &d->dirty))
        ADD_FAILURE() << diff;
    // The table's last angle was 0.02, so -5 degrees is set again and the 0 expected in the file
    // has to come from this set.
    double a = minus5;
    ASSERT_EQ(form->Set(0x8000, &a), 2);
    const std::string b = Bytes(m_record.Text());
    EXPECT_EQ(At<double>(b, 1600), 0.0);
    // Both flags were switched off by the table's cases, so each stored int must be 0.
    EXPECT_EQ(At<std::int32_t>(b, 1616), 0);
    EXPECT_EQ(At<std::int32_t>(b, 1612), 0);
    run.End(false);
    EXPECT_EQ(d->run, 0);
    run.Done();
}

TEST_F(FreezeReduceToolsTest, ReduceMergesTwoSelectedQuads)
{
    LwMeshBuilder m(m_host.polygons);
    const std::vector<int> p = m.Points({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {2, 0, 1}, {2, 0, 0}});
    const LwPolygonHandle a = m.Polygon(kLwTypeFACE, {p[0], p[1], p[2], p[3]});
    // Uses p[2] and p[3] again, so the quads share the points of their common edge. Both lie in
    // the y = 0 plane and wind the same way.
    const LwPolygonHandle b = m.Polygon(kLwTypeFACE, {p[3], p[2], p[4], p[5]});
    m.SelectPolygon(a);
    m.SelectPolygon(b);
    Run(&Activate_q_Reduce);
    const auto faces = OfType(kLwTypeFACE);
    ASSERT_EQ(faces.size(), 1u);
    // Two unit squares make 2. A face count of 1 alone would also fit a run that dropped one quad.
    EXPECT_NEAR(AreaXZ(faces[0]), 2.0, 1e-12);
}

TEST_F(FreezeReduceToolsTest, ReduceJoinsUnselectedCurvesWithinTheAngle)
{
    const double deg = M_PI / 180.0;
    const struct {
        double bend;
        // The angle is left at its default, which has to join a bend of half a degree and keep one
        // of a full degree as two segments.
        int segments;
    } cases[] = {{0.0, 1}, {0.5 * deg, 1}, {1.0 * deg, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bend);
        m_host.polygons.Clear();
        const double bend = c.bend;
        lw_curves::Write(
            m_host,
            [bend](Points<double>& p, Container<Cur>& cs) {
                // The second leg is one unit long and turned by bend from the x axis; at half a
                // degree its end is about 0.0087 off the line.
                lw_curves::Polyline(p, cs, {{0, 0, 0}, {1, 0, 0}, {1 + std::cos(bend), std::sin(bend), 0}});
            },
            false);
        Run(&Activate_q_Reduce);
        LwElements e;
        Curs back(&e);
        Decode(back, e);
        // One curve is expected in each case, as joining removes a joint inside the curve and not
        // the curve.
        ASSERT_EQ(back.curs.Count(), 1);
        EXPECT_EQ(back.curs[0]->segs.Count(), c.segments);
    }
}
