// The make quad and join commands in the headless Modeler: a hexagon split into quads over its
// area with its UVs, small faces rewritten, curves joined or kept apart, and the reports.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/curves/Curs.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

int Activate_q_MakeQuad(int version, LwGlobalFunc global, void* local, void* serverData);
int Activate_q_JoinCurve(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
using P3 = LwMeshBuilder::P3;
using V3 = Vec3<double>;

// Casts the opaque corner id back to the host's point; k must be below the corner count.
const LwCorePoint* Pt(const LwCorePolygon* p, std::size_t k) { return static_cast<const LwCorePoint*>(p->ids[k]); }

std::vector<P3> Corners(const LwCorePolygon* p)
{
    // Copies the positions in the polygon's corner order, so comparing two lists also compares the
    // starting corner and the winding.
    std::vector<P3> out;
    for (std::size_t k = 0; k < p->ids.size(); ++k)
        out.push_back({Pt(p, k)->xyz[0], Pt(p, k)->xyz[1], Pt(p, k)->xyz[2]});
    return out;
}

// Newell's normal: its length is twice the area, its direction the face's.
V3 Newell(const std::vector<P3>& c)
{
    V3 n(0, 0, 0);
    for (std::size_t k = 0; k < c.size(); ++k) {
        const P3& a = c[k];
        const P3& b = c[(k + 1) % c.size()];
        // Each edge adds to all three components, so concave and slightly bent faces work too. For
        // the unit square in z = 0, run counter-clockwise from the origin, n.z collects 0, 0, 2,
        // 0: twice the area 1, pointing to +z.
        n.x += (a[1] - b[1]) * (a[2] + b[2]);
        n.y += (a[2] - b[2]) * (a[0] + b[0]);
        n.z += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return n;
}

// Uses x and y since the faces in these tests lie in z = 0. Corner (1, 0, 0) gives (0.75, 0.75).
std::vector<float> Uv(const P3& p) { return {float(p[0] * 0.5 + 0.25), float(p[1] * 0.5 + 0.75)}; }

std::vector<float> UvAt(const LwVertexMap* map, const LwCorePolygon* p, const LwCorePoint* pt)
{
    // Looks for a value tied to this polygon first and falls back to the point's shared value;
    // empty means neither exists, which the hexagon test treats as a failure.
    const auto f = map->polyValues.find({pt, p});
    if (f != map->polyValues.end()) return f->second;
    const auto g = map->values.find(pt);
    return g != map->values.end() ? g->second : std::vector<float>{};
}

NurbsSegment<double>* Line(Points<double>& pnts, const V3& a, const V3& b)
{
    VectorArray<Vec4<double>, double> pw;
    DynamicArray<int> idx;
    for (const V3& v : {a, b}) {
        // Each end is kept twice: as a point in the shared pool, known to the segment by its
        // index, and as a control point of weight 1. Both loops must run in the same order so that
        // the indices match.
        idx.Add(pnts.AddPoint(v, 2), 2);
        pw.Add(Vec4<double>(v.x, v.y, v.z, 1), 2);
    }
    BKnot<double> k;
    k.degree = 1;
    // Two control points of degree 1 need 2 + 1 + 1 = 4 knots; the doubled ends make the curve
    // start at a and end at b.
    for (double t : {0.0, 0.0, 1.0, 1.0}) k.Add(t, 4);
    return new NurbsSegment<double>(pw, k, &idx);
}
}  // namespace

class MakeQuadJoinCommand : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        m_host.layerListScripted = true;
        m_host.layerListText = "1";
    }
    LwPolygonHandle Face(const std::vector<P3>& points, LwVertexMap* uv, const char* surface = nullptr)
    {
        LwMeshBuilder b(m_host.polygons);
        // With no name given the builder's own default applies, so tests that do not look at the
        // surface can leave it out.
        if (surface) b.WithSurface(surface);
        const std::vector<int> ids = b.Points(points);
        LwPolygonHandle h = b.Polygon(kLwTypeFACE, ids);
        // ids and points run in parallel, so index k ties the new point to the UV worked out from
        // its position.
        for (std::size_t k = 0; k < ids.size(); ++k) b.PolyValue(uv, ids[k], h, Uv(points[k]));
        b.SelectPolygon(h);
        return h;
    }
    int Run(LwActivateFunc f)
    {
        m_host.ClearLogs();
        m_host.dones.clear();
        m_host.editModes.clear();
        LwToolRun run(m_host);
        return run.Command(f);
    }
    // Two selected straight 'CUR2' curves along x, the second starting gap after the first's end.
    void TwoCurves(double gap)
    {
        LwMeshEditOp* op = m_host.Command()->editBegin(0, 0, kLwEditSelUser);
        // A failed ASSERT leaves just this helper, not the test; the caller's check that two
        // curves exist is what stops it there.
        ASSERT_NE(op, nullptr);
        LwElements e;
        // Binding has to come before anything is written, and it is undone after the edit is
        // closed, because the edit's operations are not usable once done has been called.
        e.Bind(op);
        if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
        Points<double> pnts;
        Container<Cur> curs;
        // The second curve starts at 1 + gap and still ends at 2. With gap 1e-6 it runs from
        // 1.000001.
        const V3 ends[][2] = {{V3(0, 0, 0), V3(1, 0, 0)}, {V3(1 + gap, 0, 0), V3(2, 0, 0)}};
        for (const auto& ab : ends) {
            Cur* cur = new Cur(pnts, -1, -1);
            curs.Move(cur, 2);
            cur->MoveSegBB(Line(pnts, ab[0], ab[1]), true, false, 3);
        }
        // The name given here becomes the curves' surface, which the join test expects to find
        // again on its output.
        e.WriteCurs(curs, pnts, "Nurbs Curve", nullptr);
        op->done(op->state, kLwEditOk, 0);
        e.Bind(nullptr);
        LwMeshBuilder b(m_host.polygons);
        // Selected after the edit is finished, when the curves are in the mesh; the join command
        // works on the user's selection.
        for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeCUR2)) b.SelectPolygon(h);
    }
    LwHost m_host;
};

TEST_F(MakeQuadJoinCommand, HexagonBecomesQuadsOverItsAreaWithItsUVsAndSurface)
{
    LwVertexMap* uv = LwMeshBuilder(m_host.polygons).Map(kLwMapTXUV, "UV", 2);
    std::vector<P3> hex;
    for (int k = 0; k < 6; ++k) hex.push_back({std::cos(k * M_PI / 3), std::sin(k * M_PI / 3), 0});
    std::map<std::pair<double, double>, std::vector<float>> uvOf;
    // cos and sin are computed once and the same doubles go into both the mesh and this key, so
    // the exact lookup below holds in spite of rounding.
    for (const P3& p : hex) uvOf[{p[0], p[1]}] = Uv(p);
    const LwPolygonHandle before = Face(hex, uv, "Stone");
    ASSERT_EQ(Run(&Activate_q_MakeQuad), 0);
    EXPECT_TRUE(m_host.Messages().empty());
    ASSERT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(m_host.dones[0].error, kLwEditOk);
    const std::vector<LwPolygonHandle> faces = m_host.polygons.Polygons(kLwTypeFACE);
    ASSERT_GE(faces.size(), 2u);
    double area = 0;
    for (LwPolygonHandle h : faces) {
        // The hexagon itself must not be among the results: its polygon is replaced, not trimmed
        // to one of the pieces.
        EXPECT_NE(h, before);
        const auto* p = static_cast<const LwCorePolygon*>(h);
        const std::vector<P3> c = Corners(p);
        EXPECT_GE(c.size(), 3u);
        // Triangles are accepted beside quads; what is ruled out is a piece with more than four
        // corners.
        EXPECT_LE(c.size(), 4u);
        for (const P3& q : c) EXPECT_EQ(q[2], 0.0);
        const V3 n = Newell(c);
        EXPECT_GT(n.z, 0) << "the hexagon's side";
        ASSERT_NE(p->surface, nullptr);
        EXPECT_EQ(p->surface->name, "Stone");
        area += 0.5 * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        for (std::size_t k = 0; k < c.size(); ++k) {
            const std::vector<float> v = UvAt(uv, p, Pt(p, k));
            ASSERT_FALSE(v.empty());
            const auto f = uvOf.find({c[k][0], c[k][1]});
            // A corner that is not one of the hexagon's six has no entry, so a split that put in a
            // middle point would fail here.
            ASSERT_NE(f, uvOf.end());
            EXPECT_EQ(v, f->second);
        }
    }
    // A regular hexagon of radius 1 has area 3 * sqrt(3) / 2. Together with the check on n.z it
    // rules out gaps and overlaps that change the total.
    EXPECT_NEAR(area, 2.598076211353316, 1e-12);
}

TEST_F(MakeQuadJoinCommand, SmallFacesRewrittenAndTwoLayersRefused)
{
    LwVertexMap* uv = LwMeshBuilder(m_host.polygons).Map(kLwMapTXUV, "UV", 2);
    const std::vector<std::vector<P3>> shapes = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                                 {{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}}};
    std::vector<LwPolygonHandle> before;
    for (const auto& s : shapes) before.push_back(Face(s, uv));
    ASSERT_EQ(Run(&Activate_q_MakeQuad), 0);
    const std::vector<LwPolygonHandle> faces = m_host.polygons.Polygons(kLwTypeFACE);
    ASSERT_EQ(faces.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        // Fails just when the old polygon is still alive and still in its place: faces with
        // nothing to split must be written anew all the same.
        EXPECT_FALSE(m_host.polygons.IsLivePolygon(before[k]) && faces[k] == before[k]);
        // Exact equality: same positions, same first corner, same winding.
        EXPECT_EQ(Corners(static_cast<const LwCorePolygon*>(faces[k])), shapes[k]);
    }

    const std::string mesh = LwHost::ObjText(m_host.polygons);
    m_host.layerListText = "1 2";
    m_host.polygons.foreground = {1, 2};
    m_host.editModes.clear();
    ASSERT_EQ(Run(&Activate_q_MakeQuad), 0);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].text, "Select only one foreground layer!");
    EXPECT_TRUE(m_host.editModes.empty());
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), mesh);
}

TEST_F(MakeQuadJoinCommand, JoinWeldsCurvesWithinTheTolerance)
{
    struct Case {
        double gap;
        std::size_t curves;
    } cases[] = {{1e-6, 1}, {1e-5, 2}};
    // The two gaps bracket the weld tolerance: 1e-6 must join into one curve, 1e-5 must leave two.
    for (const Case& c : cases) {
        // Empties the mesh between the cases, or the second would also find the curve left by the
        // first.
        ASSERT_TRUE(m_host.polygons.Clear());
        TwoCurves(c.gap);
        const std::vector<LwPolygonHandle> before = m_host.polygons.Polygons(kLwTypeCUR2);
        ASSERT_EQ(before.size(), 2u);
        ASSERT_EQ(Run(&Activate_q_JoinCurve), 0);
        ASSERT_EQ(m_host.Messages().size(), 1u) << c.gap;
        const LwHost::Message& m = m_host.Messages()[0];
        EXPECT_EQ(m.kind, LwHost::Info);
        const std::vector<LwPolygonHandle> after = m_host.polygons.Polygons(kLwTypeCUR2);
        EXPECT_EQ(after.size(), c.curves) << c.gap;
        for (LwPolygonHandle h : after) {
            // Even curves that were not joined come back as new polygons, so both old handles must
            // be gone in either case.
            EXPECT_NE(h, before[0]);
            EXPECT_NE(h, before[1]);
            EXPECT_EQ(static_cast<const LwCorePolygon*>(h)->surface->name, "Nurbs Curve");
        }
        if (c.curves == 1) {
            // Reads the leading number and rebuilds the whole text from it. This pins the wording
            // while leaving open how many curves count as modified, as long as it is at least one.
            const int n = std::stoi(m.text);
            EXPECT_GE(n, 1);
            EXPECT_EQ(m.text, std::to_string(n) + " curve(s) modified");
        } else {
            EXPECT_EQ(m.text, "0 curve(s) modified");
        }
        EXPECT_EQ(m.text2, "0 surface(s) modified");
        // Checks the mode of the last edit begun; earlier ones are not looked at here.
        EXPECT_EQ(m_host.editModes.back(), kLwEditSelUser);
    }
}

TEST_F(MakeQuadJoinCommand, JoinWithNothingSelected)
{
    // The face is there but not selected, so the command has a mesh and yet nothing to work on. It
    // still opens and closes one edit and reports zeros.
    LwMeshBuilder(m_host.polygons).PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const std::string mesh = LwHost::ObjText(m_host.polygons);
    m_host.editModes.clear();
    ASSERT_EQ(Run(&Activate_q_JoinCurve), 0);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].text, "0 curve(s) modified");
    EXPECT_EQ(m_host.Messages()[0].text2, "0 surface(s) modified");
    EXPECT_EQ(m_host.editModes.size(), 1u);
    EXPECT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), mesh);

    m_host.layerListText = "1 2";
    m_host.polygons.foreground = {1, 2};
    ASSERT_EQ(Run(&Activate_q_JoinCurve), 0);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].text, "Select only one foreground layer!");
    // Run emptied this list, so the refusal finished no edit of its own.
    EXPECT_EQ(m_host.dones.size(), 0u);
}

int Activate_q_FixPolygons(int version, LwGlobalFunc global, void* local, void* serverData);

// The three repair commands answer version 3 and refuse any other, changing nothing.
TEST_F(MakeQuadJoinCommand, VersionsOfTheRepairCommands)
{
    LwMeshBuilder(m_host.polygons).PolygonAt(kLwTypeFACE, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const std::string mesh = LwHost::ObjText(m_host.polygons);
    for (LwActivateFunc f : {&Activate_q_FixPolygons, &Activate_q_MakeQuad, &Activate_q_JoinCurve}) {
        m_host.ClearLogs();
        m_host.dones.clear();
        LwToolRun run(m_host);
        // 1 is LightWave's activation answer for a bad version. The same run object is then used
        // with version 3, so the refused call must leave nothing behind that blocks the next.
        EXPECT_EQ(run.Command(f, 4), 1);
        EXPECT_TRUE(m_host.dones.empty());
        EXPECT_EQ(run.Command(f, 3), 0);
        EXPECT_EQ(m_host.dones.size(), 1u);
    }
    // The square is not selected, so the accepted calls have no face to work on either. What is
    // compared is the length of the mesh text, not its content.
    EXPECT_EQ(LwHost::ObjText(m_host.polygons).size(), mesh.size());
}
