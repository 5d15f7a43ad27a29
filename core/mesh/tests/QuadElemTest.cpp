// The quad host exchange: polygons written as triangles, removed host faces, the completed output,
// the output read back as input, UVs, materials and the group rule of each host build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/foundation/Crc.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/FaceQuadElem.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadElem.h"
#include "core/mesh/Triangulation.h"
#include "core/mesh/tests/MeshTestUtil.h"
#include "core/mesh/tests/VolumeFixtures.h"
#include "testing/host/TestSysIO.h"

namespace {

std::vector<int> RowOf(const TopoRows& rows, int r)
{
    const int* row = rows.Row(r);
    return row ? std::vector<int>(row, row + rows.Count(r)) : std::vector<int>();
}

using mesh_test::Ints;
using V3 = Vec3<double>;

// A plain face host that tests fill with faces.
class TestQuadElem : public FaceQuadElem {
public:
    // A host face over input points; all sides visible unless hidden lists them.
    int AddFace(std::initializer_list<int> pts, int mat = -1, int group = -1, std::initializer_list<int> hidden = {})
    {
        Quad q;
        q.n = int(pts.size());
        int k = 0;
        for (int p : pts) q.pnt[k++] = p;
        for (k = 0; k < q.n; ++k) q.edgVis[k] = 1;
        for (int h : hidden) q.edgVis[h] = 0;
        q.matI = mat;
        q.polGroup = group;
        inQuads.Add(q, 8);
        return inQuads.m_count - 1;
    }
};

// The wrap is only handed on to the hook, never used: any address serves.
alignas(16) unsigned char g_wrapStorage[64];
Wrap& AnyWrap() { return *reinterpret_cast<Wrap*>(g_wrapStorage); }

struct HostBuildGuard {
    ~HostBuildGuard() { TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave; }
};

// A mesh of new points and polygons (host indices -1) with a host of its own.
struct Mesh {
    FakeElements host;
    Polys m{host};
    int Pnt(double x, double y, double z = 0) { return m.pnts.AddPoint(V3(x, y, z), 8); }
    Pol& Add(std::initializer_list<int> chain)
    {
        m.AddPol(Ints(chain), 8);
        return *m.pols[m.pols.Count() - 1];
    }
    void Square(double x = 0)
    {
        const int a = Pnt(x, 0), b = Pnt(x + 1, 0), c = Pnt(x + 1, 1), d = Pnt(x, 1);
        Add({a, b, c, d});
    }
};

V3 Pos(const QuadElem& q, const Quad& f, int k) { return q.outPnts[f.pnt[k]]; }

// Cyclic equality of two chains, in either direction unless the direction must agree.
bool SameLoop(std::vector<V3> a, const std::vector<V3>& b, bool sameWay = false)
{
    if (a.size() != b.size()) return false;
    for (int dir = 0; dir < (sameWay ? 1 : 2); ++dir) {
        for (size_t s = 0; s < a.size(); ++s) {
            bool eq = true;
            for (size_t i = 0; i < a.size() && eq; ++i) eq = a[(s + i) % a.size()] == b[i];
            if (eq) return true;
        }
        std::reverse(a.begin(), a.end());
    }
    return false;
}

}  // namespace

TEST(QuadElem, OneNewSquareGivesTwoTrianglesAndReadsBackAsOneElement)
{
    Mesh s;
    s.Square();
    TestQuadElem q;
    EXPECT_TRUE(q.outBox.set);
    EXPECT_EQ(q.outBox.min.x, std::numeric_limits<double>::max());
    EXPECT_EQ(q.outBox.max.z, -std::numeric_limits<double>::max());
    EXPECT_FALSE(q.IsOutBoxValid());
    q.BuildBegin(AnyWrap());
    q.WritePolys(s.m.pols, s.m.uvMaps, nullptr);
    ASSERT_TRUE(q.BuildEnd());
    ASSERT_EQ(q.outPnts.m_count, 4);
    ASSERT_EQ(q.outQuads.m_count, 2);
    EXPECT_TRUE(q.IsOutBoxValid());
    EXPECT_EQ(q.OutBox().max, V3(1, 1, 0));
    EXPECT_EQ(mesh_test::Vec(s.m.pnts.elemI), (std::vector<int>{0, 1, 2, 3})) << "new numbers stored back";
    std::set<std::set<int>> hidden;
    for (int f = 0; f < 2; ++f) {
        const Quad& t = q.outQuads[f];
        EXPECT_EQ(t.n, 3);
        EXPECT_EQ(t.matI, 0) << "no material becomes 0";
        EXPECT_EQ(t.polGroup, 0);
        int visible = 0;
        for (int k = 0; k < 3; ++k) {
            if (t.edgVis[k]) ++visible;
            else hidden.insert({t.pnt[k], t.pnt[(k + 1) % 3]});
        }
        EXPECT_EQ(visible, 2);
    }
    ASSERT_EQ(hidden.size(), 1u) << "both hide the same diagonal";
    const std::set<int> diag = *hidden.begin();
    EXPECT_TRUE(diag == (std::set<int>{0, 2}) || diag == (std::set<int>{1, 3}));

    q.QuadElemOutToIn();
    EXPECT_EQ(q.outQuads.m_count, 0);
    EXPECT_EQ(q.outPnts.m_count, 0);
    ASSERT_EQ(q.elemPnts.Rows(), 1);
    ASSERT_EQ(q.elemQuads.Rows(), 1);
    EXPECT_EQ(q.elemQuads.Count(0), 2);
    std::vector<V3> loop;
    for (int k : RowOf(q.elemPnts, 0)) loop.push_back(q.inPnts[k]);
    EXPECT_TRUE(SameLoop(loop, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, true)) << "the square's way";
    // The faces run clockwise about the polygon's normal (anticlockwise in its projection); the
    // element runs against them, as the square did.
    V3 n, fn;
    const Quad& f0 = q.inQuads[0];
    DynamicArray<int> chain0;
    for (int k : RowOf(q.elemPnts, 0)) chain0.Add(k, 4);
    ASSERT_TRUE(CalculatePolNormTempl(q.inPnts, chain0, n));
    ASSERT_TRUE(CalculatePolNormTempl(q.inPnts[f0.pnt[0]], q.inPnts[f0.pnt[1]], q.inPnts[f0.pnt[2]], fn));
    EXPECT_NEAR(fn.z, -1, 1e-12);
    EXPECT_NEAR(n.z, 1, 1e-12) << "the element keeps the square's normal";
    ASSERT_EQ(q.pntElems.Rows(), 4);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(RowOf(q.pntElems, p), std::vector<int>{0});
    EXPECT_EQ(q.inQuads[0].elemI, 0);
}

// A plate 2k x 2 x 0.5 with k square through-holes of side 1 (centred on x = 2i + 1, y = 1): the
// top and bottom faces each one chain with every hole bridged in from the corner at the origin.
std::vector<volume_test::Loop> PlateWithHoles(int k)
{
    const double z[2] = {0.0, 0.5};
    std::vector<volume_test::Loop> faces;
    for (int side = 0; side < 2; ++side) {
        volume_test::Loop top;
        top.push_back(V3(0, 0, z[1]));
        for (int i = 0; i < k; ++i) {
            const double x0 = 2.0 * i + 0.5, x1 = x0 + 1;
            for (const V3& p : {V3(x0, 0.5, 0), V3(x0, 1.5, 0), V3(x1, 1.5, 0), V3(x1, 0.5, 0), V3(x0, 0.5, 0)})
                top.push_back(V3(p.x, p.y, z[1]));
            top.push_back(V3(0, 0, z[1]));
        }
        for (const V3& p : {V3(2.0 * k, 0, 0), V3(2.0 * k, 2, 0), V3(0, 2, 0)}) top.push_back(V3(p.x, p.y, z[1]));
        if (side == 1) {
            faces.push_back(top);
            continue;
        }
        // The bottom: the same chain reversed, at z = 0.
        for (V3& p : top) p.z = z[0];
        std::reverse(top.begin(), top.end());
        faces.push_back(top);
    }
    const auto wall = [&](const V3& a, const V3& b) {
        faces.push_back({V3(a.x, a.y, z[0]), V3(b.x, b.y, z[0]), V3(b.x, b.y, z[1]), V3(a.x, a.y, z[1])});
    };
    const V3 outer[4] = {V3(0, 0, 0), V3(2.0 * k, 0, 0), V3(2.0 * k, 2, 0), V3(0, 2, 0)};
    for (int e = 0; e < 4; ++e) wall(outer[e], outer[(e + 1) % 4]);
    for (int i = 0; i < k; ++i) {
        const double x0 = 2.0 * i + 0.5, x1 = x0 + 1;
        const V3 hole[4] = {V3(x0, 0.5, 0), V3(x0, 1.5, 0), V3(x1, 1.5, 0), V3(x1, 0.5, 0)};  // clockwise
        for (int e = 0; e < 4; ++e) wall(hole[e], hole[(e + 1) % 4]);
    }
    return faces;
}

// Outward solids written through the quad host and handed on as its input read back outward, as
// meshes and as the volumes a boolean reads, each polygon without holes running its written way;
// a face with bridged holes too, however the outline merged from its triangles starts (also at a
// hole's corner, reflex in the face). A build that writes nothing hands the faces on again
// unchanged.
TEST(QuadElem, OutwardSolidsReadBackOutward)
{
    struct SolidCase {
        const char* what;
        std::vector<volume_test::Loop> faces;
        double volume;
        bool holes = false;  // the outline of a face with holes may start and bridge anew
    };
    const double octagon = 2.0 * std::sqrt(2.0) * 4.0;  // radius 2, height 1
    const SolidCase cases[] = {
        {"box 2 x 3 x 4", volume_test::BoxFaces(V3(1, 2, 3), V3(3, 5, 7)), 24.0},
        {"octagonal prism", volume_test::PrismFaces(0, 0, 2, 0, 1, 8), octagon},
        {"plate with one hole", PlateWithHoles(1), 1.5, true},
        {"plate with two holes", PlateWithHoles(2), 3.0, true},
        {"plate with three holes", PlateWithHoles(3), 4.5, true},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh s;
        volume_test::AddMeshFaces(s.m, c.faces);
        TestQuadElem q;
        q.BuildBegin(AnyWrap());
        q.WritePolys(s.m.pols, s.m.uvMaps, nullptr);
        ASSERT_TRUE(q.BuildEnd());
        for (int pass = 0; pass < 2; ++pass) {
            q.QuadElemOutToIn();
            ASSERT_EQ(q.elemPnts.Rows(), int(c.faces.size()));
            Polys back(q, true, false, false);
            std::vector<volume_test::Loop> loops;
            volume_test::CollectLoops(loops, back);
            ASSERT_EQ(loops.size(), c.faces.size());
            for (size_t f = 0; f < loops.size() && !c.holes; ++f) {
                bool found = false;
                for (const volume_test::Loop& w : c.faces) found = found || SameLoop(loops[f], w, true);
                EXPECT_TRUE(found) << "pass " << pass << ", polygon " << f << " runs its written way";
            }
            const volume_test::Report r = volume_test::Check(loops, 1e-9);
            EXPECT_EQ(r.openEdges, 0) << r.Text();
            EXPECT_NEAR(r.volume, c.volume, 1e-9) << "pass " << pass;
            CVolumes vol(q, false, false);
            vol.AllocVolumesUV(q, false, false, false);
            ASSERT_EQ(vol.Count(), 1);
            std::vector<volume_test::Loop> part;
            volume_test::CollectLoops(part, *vol.objs[0]);
            EXPECT_NEAR(volume_test::Check(part, 1e-9).volume, c.volume, 1e-9) << "pass " << pass;
            q.BuildBegin(AnyWrap());
            ASSERT_TRUE(q.BuildEnd());
        }
    }
}

// A long thin rectangle (100 x 0.05, anticlockwise about +z) as two host faces winding against it,
// across the hidden diagonal 1-3: whichever face comes first, and whether or not the corner at its
// first point is sharper than a normal can be taken at (0.0005 rad), the element runs anticlockwise.
TEST(QuadElem, ElementOfSliverFacesRunsItsPolygonWay)
{
    struct Case {
        const char* what;
        std::vector<int> first, second;
        int hiddenFirst, hiddenSecond;
    };
    const Case cases[] = {
        {"sharp corner first", {1, 0, 3}, {1, 3, 2}, 2, 0},
        {"right angle first", {0, 3, 1}, {3, 2, 1}, 1, 2},
        {"sharp corner of the other face first", {3, 2, 1}, {1, 0, 3}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestQuadElem q;
        for (const V3& p : {V3(0, 0, 0), V3(100, 0, 0), V3(100, 0.05, 0), V3(0, 0.05, 0)}) q.inPnts.Add(p, 4);
        const auto face = [&q](const std::vector<int>& p, int hidden) {
            q.AddFace({p[0], p[1], p[2]}, -1, -1, {hidden});
        };
        face(c.first, c.hiddenFirst);
        face(c.second, c.hiddenSecond);
        q.AddMeshPlatf_GroupQuads_Step3(0, 2, 0, 4);
        ASSERT_EQ(q.elemPnts.Rows(), 1);
        ASSERT_EQ(q.elemPnts.Count(0), 4);
        const int* chain = q.elemPnts.Row(0);
        double twiceArea = 0;
        for (int k = 0; k < 4; ++k) {
            const V3 &a = q.inPnts[chain[k]], &b = q.inPnts[chain[(k + 1) % 4]];
            twiceArea += a.x * b.y - b.x * a.y;
        }
        EXPECT_NEAR(twiceArea, 2 * 100 * 0.05, 1e-9);
    }
}

// A concave hexagon and a pentagon (four and three triangles) sharing a side read back as one
// element each, outlined by its polygon and running its way, against its first face.
TEST(QuadElem, ManyTrianglesOfOnePolygonReadBackAsItsOutline)
{
    Mesh s;
    const int a = s.Pnt(0, 0), b = s.Pnt(2, 0), c = s.Pnt(4, 0), d = s.Pnt(4, 2), e = s.Pnt(2, 1), f = s.Pnt(0, 2);
    const int g = s.Pnt(6, 0), h = s.Pnt(7, 1), i = s.Pnt(5.5, 2);
    s.Add({a, b, c, d, e, f});  // concave at e
    s.Add({d, i, h, g, c});     // clockwise
    const std::vector<std::vector<V3>> loops = {
        {V3(0, 0, 0), V3(2, 0, 0), V3(4, 0, 0), V3(4, 2, 0), V3(2, 1, 0), V3(0, 2, 0)},
        {V3(4, 2, 0), V3(5.5, 2, 0), V3(7, 1, 0), V3(6, 0, 0), V3(4, 0, 0)}};
    TestQuadElem q;
    q.BuildBegin(AnyWrap());
    q.WritePolys(s.m.pols, s.m.uvMaps, nullptr);
    ASSERT_TRUE(q.BuildEnd());
    ASSERT_EQ(q.outQuads.m_count, 7);
    q.QuadElemOutToIn();
    ASSERT_EQ(q.elemPnts.Rows(), 2);
    ASSERT_EQ(q.elemQuads.Rows(), 2);
    EXPECT_EQ(q.elemQuads.Count(0), 4);
    EXPECT_EQ(q.elemQuads.Count(1), 3);
    for (int el = 0; el < 2; ++el) {
        std::vector<V3> loop;
        for (int k : RowOf(q.elemPnts, el)) loop.push_back(q.inPnts[k]);
        EXPECT_TRUE(SameLoop(loop, loops[el], true)) << "element " << el;
        for (int k = 0; k < q.elemQuads.Count(el); ++k) EXPECT_EQ(q.inQuads[q.elemQuads.Row(el)[k]].elemI, el);
        const Quad& f0 = q.inQuads[q.elemQuads.Row(el)[0]];
        V3 fn;
        ASSERT_TRUE(CalculatePolNormTempl(q.inPnts[f0.pnt[0]], q.inPnts[f0.pnt[1]], q.inPnts[f0.pnt[2]], fn));
        double area = 0;  // twice the signed area about z
        for (size_t k = 0; k < loop.size(); ++k)
            area += loop[k].x * loop[(k + 1) % loop.size()].y - loop[(k + 1) % loop.size()].x * loop[k].y;
        EXPECT_LT(area * fn.z, 0) << "element " << el << " runs against its first face";
    }
    // The two points of the shared side list both elements.
    for (const V3& p : {V3(4, 0, 0), V3(4, 2, 0)}) {
        int at = -1;
        for (int k = 0; k < q.inPnts.m_count; ++k)
            if (q.inPnts[k] == p) at = k;
        ASSERT_GE(at, 0);
        EXPECT_EQ(RowOf(q.pntElems, at), (std::vector<int>{0, 1}));
    }
}

TEST(QuadElem, TrianglesRunAnticlockwiseInTheProjectionWhicheverWayTheChainRuns)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> pts;
    };
    const Case cases[] = {
        {"square anticlockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"square clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"L anticlockwise", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"L clockwise", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}},
    };
    for (const Case& c : cases) {
        Mesh s;
        DynamicArray<int> chain;
        for (const auto& p : c.pts) chain.Add(s.Pnt(p.first, p.second), 8);
        s.m.AddPol(chain, 4);
        TestQuadElem q;
        q.BuildBegin(AnyWrap());
        q.WritePolys(s.m.pols, s.m.uvMaps, nullptr);
        ASSERT_TRUE(q.BuildEnd()) << c.name;
        ASSERT_EQ(q.outQuads.m_count, int(c.pts.size()) - 2) << c.name;
        // The write needs no projection of a quad; the polygon's own is the frame.
        if (!s.m.pols[0]->pol2D) s.m.pols[0]->Alloc2d();
        ASSERT_TRUE(s.m.pols[0]->pol2D);
        const CSys<double>& frame = s.m.pols[0]->pol2D->cs;
        double area = 0;
        for (int f = 0; f < q.outQuads.m_count; ++f) {
            std::vector<Vec2<double>> tri;
            for (int k = 0; k < 3; ++k) {
                Vec2<double> p;
                frame.CalcPntWorldToCs(p, Pos(q, q.outQuads[f], k));
                tri.push_back(p);
            }
            const double a = mesh_test::Area(tri);
            EXPECT_GT(a, 0) << c.name << " triangle " << f;
            area += a;
        }
        EXPECT_NEAR(area, c.pts.size() == 4 ? 1 : 3, 1e-12) << c.name;
    }
}

TEST(QuadElem, RemovedElementsKeepThePointsThatSurvivorsShare)
{
    // Two host squares over points 0..5 sharing points 1 and 4; point 6 is used by no face.
    TestQuadElem q;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0), V3(5, 5, 5)})
        q.inPnts.Add(p, 8);
    q.AddFace({0, 1, 4, 3}, 1, 2);
    q.AddFace({1, 2, 5, 4}, 3, 4);
    q.AddMeshPlatf_GroupQuads_Step3(0, 2, 0, 7);
    ASSERT_EQ(q.elemPnts.Rows(), 2);
    EXPECT_EQ(q.MatI(1), 3);
    DynamicArray<int> mats, groups;
    q.ReadMat(mats, groups);
    EXPECT_EQ(mesh_test::Vec(mats), (std::vector<int>{1, 3}));
    EXPECT_EQ(mesh_test::Vec(groups), (std::vector<int>{2, 4}));
    EXPECT_EQ(RowOf(q.pntElems, 1), (std::vector<int>{0, 1}));

    q.BuildBegin(AnyWrap());
    q.Remove(-1);
    q.Remove(0);
    ASSERT_TRUE(q.BuildEnd());
    ASSERT_EQ(q.outQuads.m_count, 1);
    std::set<std::vector<double>> kept;
    for (int p = 0; p < q.outPnts.m_count; ++p) kept.insert({q.outPnts[p].x, q.outPnts[p].y, q.outPnts[p].z});
    EXPECT_EQ(kept, (std::set<std::vector<double>>{{1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 1, 0}, {5, 5, 5}}));
    const Quad& f = q.outQuads[0];
    EXPECT_EQ(Pos(q, f, 0), V3(1, 0, 0));
    EXPECT_EQ(Pos(q, f, 2), V3(2, 1, 0));
    EXPECT_EQ(f.matI, 3);
    EXPECT_EQ(f.polGroup, 4);

    q.BuildBegin(AnyWrap());
    q.RemoveAll();
    ASSERT_TRUE(q.BuildEnd());
    EXPECT_EQ(q.outQuads.m_count, 0);
    ASSERT_EQ(q.outPnts.m_count, 1) << "only the point no face used";
    EXPECT_EQ(q.outPnts[0], V3(5, 5, 5));
}

TEST(QuadElem, AnAbandonedBuildAnswersFalseWithAnEmptyOutput)
{
    FakeElements base;
    EXPECT_TRUE(base.BuildEnd());
    EXPECT_FALSE(base.IsOutBoxValid());

    // A host face naming a point the input does not have cannot be renumbered.
    TestQuadElem q;
    q.inPnts.Add(V3(0, 0, 0), 4);
    q.inPnts.Add(V3(1, 0, 0), 4);
    q.AddFace({0, 1, 9});
    q.inMaps.AddEmpty(DynamicString<char>("uv"), 4);
    q.inMaps[0]->AddEmptyQuads(1);
    Mesh s;
    s.Square();
    q.BuildBegin(AnyWrap());
    q.WritePolys(s.m.pols, s.m.uvMaps, nullptr);
    EXPECT_FALSE(q.BuildEnd());
    EXPECT_EQ(q.outPnts.m_count, 0);
    EXPECT_EQ(q.outQuads.m_count, 0);
    EXPECT_EQ(q.outMaps.Count(), 0);
    EXPECT_FALSE(q.IsOutBoxValid());
    EXPECT_EQ(q.inQuads.m_count, 1) << "the input stays";
    // Host faces that never saw BuildBegin have no states to complete.
    TestQuadElem unopened;
    unopened.inPnts.Add(V3(0, 0, 0), 4);
    EXPECT_FALSE(unopened.BuildEnd());
}

TEST(QuadElem, OneMeshWrittenInTwoBuildsGivesEqualOutputs)
{
    // Two host points come first, so the first build numbers the square's points 2 to 5; in the
    // second those numbers are stale (beyond the input, no place in this build) and made new again.
    for (bool withInput : {false, true}) {
        Mesh s;
        s.Square();
        s.Square(3);
        TestQuadElem q;
        if (withInput) {
            q.inPnts.Add(V3(9, 9, 9), 4);
            q.inPnts.Add(V3(8, 8, 8), 4);
        }
        std::vector<std::vector<V3>> outs;
        for (int build = 0; build < 2; ++build) {
            q.BuildBegin(AnyWrap());
            // The second build writes the polygons one by one, the later one first.
            DynamicArray<int> one = Ints({1}), zero = Ints({0});
            if (build == 0) {
                q.WritePolys(s.m.pols, s.m.uvMaps, nullptr);
            } else {
                q.WritePolys(s.m.pols, s.m.uvMaps, &one);
                q.WritePolys(s.m.pols, s.m.uvMaps, &zero);
            }
            ASSERT_TRUE(q.BuildEnd());
            std::vector<V3> faces;
            for (int f = 0; f < q.outQuads.m_count; ++f)
                for (int k = 0; k < 3; ++k) faces.push_back(Pos(q, q.outQuads[f], k));
            outs.push_back(faces);
            EXPECT_EQ(q.outPnts.m_count, 8 + (withInput ? 2 : 0));
        }
        std::multiset<std::vector<double>> a, b;
        for (const V3& p : outs[0]) a.insert({p.x, p.y, p.z});
        for (const V3& p : outs[1]) b.insert({p.x, p.y, p.z});
        EXPECT_EQ(outs[0].size(), 12u);
        EXPECT_EQ(a, b) << (withInput ? "with input" : "empty input");
    }
}

TEST(QuadElem, GroupRuleFollowsTheHostBuild)
{
    HostBuildGuard guard;
    struct Case {
        SysIO::e_HostBuild build;
        std::vector<int> groups;  // per written polygon: from the host face, new -1, new 3; then new 5
    };
    // Cinema 4D numbers from one above the highest group so far: 7 + 1 plus the position (2), then
    // 10 + 1 for the next write.
    const Case cases[] = {
        {SysIO::HostBuild_LightWave, {7, 0, 0, 0}},
        {SysIO::HostBuild_Cinema4D, {7, 0, 10, 11}},
        {SysIO::HostBuild_Max, {7, 0, 3, 5}},
    };
    for (const Case& c : cases) {
        TheTestSysIO().hostBuild = c.build;
        TestQuadElem q;
        for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}) q.inPnts.Add(p, 4);
        q.AddFace({0, 1, 2}, 4, 7);
        q.AddMeshPlatf_GroupQuads_Step3(0, 1, 0, 3);
        Mesh s;
        for (int i = 0; i < 4; ++i) {
            const int a = s.Pnt(2 * i, 0), b = s.Pnt(2 * i + 1, 0), d = s.Pnt(2 * i, 1);
            s.Add({a, b, d});
        }
        s.m.pols[0]->elemI = 0;
        s.m.pols[0]->polGroup = 99;
        s.m.pols[2]->polGroup = 3;
        s.m.pols[3]->polGroup = 5;
        s.m.pols[3]->matI = 2;
        q.BuildBegin(AnyWrap());
        DynamicArray<int> first = Ints({0, 1, 2}), second = Ints({3});
        q.WritePolys(s.m.pols, s.m.uvMaps, &first);
        q.WritePolys(s.m.pols, s.m.uvMaps, &second);
        ASSERT_TRUE(q.BuildEnd());
        ASSERT_EQ(q.outQuads.m_count, 5);
        std::vector<int> got;
        for (int f = 0; f < 4; ++f) got.push_back(q.outQuads[f].polGroup);
        EXPECT_EQ(got, c.groups) << "build " << int(c.build);
        EXPECT_EQ(q.outQuads[0].matI, 4) << "a host polygon takes its face's material";
        EXPECT_EQ(q.outQuads[3].matI, 2);
        EXPECT_EQ(q.outQuads[4].polGroup, 7) << "the surviving host face";
    }
}

// On Cinema 4D every new polygon with a group numbers from one above the highest group so far,
// kept across the writes of a build, across builds on the output read back, and restarted from a
// new input.
TEST(QuadElem, Cinema4DGroupsStayAboveEveryEarlierOne)
{
    HostBuildGuard guard;
    TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
    TestQuadElem q;
    auto input = [&q](int group) {
        q.ResetIn();
        for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}) q.inPnts.Add(p, 4);
        q.AddFace({0, 1, 2}, 4, group);
        q.AddMeshPlatf_GroupQuads_Step3(0, 1, 0, 3);
    };
    // Writes count new triangles of group 3 in one call; their groups in the output.
    auto write = [&q](int count) {
        Mesh s;
        for (int i = 0; i < count; ++i) s.Add({s.Pnt(2 * i, 5), s.Pnt(2 * i + 1, 5), s.Pnt(2 * i, 6)}).polGroup = 3;
        const int before = q.outQuads.m_count;
        q.WritePolys(s.m.pols, s.m.uvMaps, nullptr);
        std::vector<int> got;
        for (int f = before; f < q.outQuads.m_count; ++f) got.push_back(q.outQuads[f].polGroup);
        return got;
    };
    input(7);
    q.BuildBegin(AnyWrap());
    EXPECT_EQ(write(1), (std::vector<int>{8}));
    EXPECT_EQ(write(2), (std::vector<int>{9, 10}));
    EXPECT_EQ(write(1), (std::vector<int>{11}));
    ASSERT_TRUE(q.BuildEnd());
    q.QuadElemOutToIn();
    q.BuildBegin(AnyWrap());
    EXPECT_EQ(write(2), (std::vector<int>{12, 13})) << "the output read back keeps its groups";
    input(2);
    q.BuildBegin(AnyWrap());
    EXPECT_EQ(write(1), (std::vector<int>{3})) << "a new input starts from its own highest";
}

TEST(QuadElem, UvsOfWrittenTrianglesAndSurvivingFaces)
{
    // Host map "host" (no counterpart in the mesh) on one surviving face; mesh maps "a" with UVs and
    // "b" without a chain for the polygon.
    TestQuadElem q;
    for (const V3& p : {V3(5, 0, 0), V3(6, 0, 0), V3(5, 1, 0)}) q.inPnts.Add(p, 4);
    q.AddFace({0, 1, 2});
    q.inMaps.AddEmpty(DynamicString<char>("host"), 4);
    UvQuad<double> hu;
    hu.uv[0] = Vec2<double>(0.5, 0.25);
    hu.uv[2] = Vec2<double>(0.75, 1);
    q.inMaps[0]->uvQuads.Add(hu, 4);
    q.AddMeshPlatf_GroupQuads_Step3(0, 1, 0, 3);

    Mesh s;
    s.Square();
    PolysUVMap* a = s.m.uvMaps.MapAt(s.m.uvMaps.AddEmptyMap("a", 1));
    s.m.uvMaps.AddEmptyMap("b", 1);
    ASSERT_TRUE(a);
    const UVChain chain = a->polUV.Refill(0, 4, -1);
    ASSERT_TRUE(chain);
    for (int k = 0; k < 4; ++k) chain[k] = a->AddUV(Vec2<double>(k, 10 + k));

    q.BuildBegin(AnyWrap());
    q.WritePolys(s.m.pols, s.m.uvMaps, nullptr);
    ASSERT_TRUE(q.BuildEnd());
    ASSERT_EQ(q.outQuads.m_count, 3);
    ASSERT_EQ(q.outMaps.Count(), 3);
    const int ia = q.outMaps.FindMap(DynamicString<char>("a")), ib = q.outMaps.FindMap(DynamicString<char>("b"));
    const int ih = q.outMaps.FindMap(DynamicString<char>("host"));
    ASSERT_TRUE(ia >= 0 && ib >= 0 && ih >= 0);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(q.outMaps[j]->uvQuads.m_count, 3) << "aligned with the faces";
    for (int f = 0; f < 2; ++f) {
        const UvQuad<double>& ua = q.outMaps[ia]->uvQuads[f];
        for (int k = 0; k < 3; ++k) {
            // UV k of the square's corner at that point: (k, 10 + k) at point k.
            const V3 p = Pos(q, q.outQuads[f], k);
            const int corner = p == V3(0, 0, 0) ? 0 : p == V3(1, 0, 0) ? 1 : p == V3(1, 1, 0) ? 2 : 3;
            EXPECT_EQ(ua.uv[k], Vec2<double>(corner, 10 + corner));
        }
        EXPECT_EQ(ua.uv[3], Vec2<double>(0, 0)) << "the unused fourth pair";
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(q.outMaps[ib]->uvQuads[f].uv[k], Vec2<double>(0, 0));
            EXPECT_EQ(q.outMaps[ih]->uvQuads[f].uv[k], Vec2<double>(0, 0));
        }
    }
    EXPECT_EQ(q.outMaps[ih]->uvQuads[2].uv[0], Vec2<double>(0.5, 0.25));
    EXPECT_EQ(q.outMaps[ih]->uvQuads[2].uv[2], Vec2<double>(0.75, 1));
    EXPECT_EQ(q.outMaps[ia]->uvQuads[2].uv[0], Vec2<double>(0, 0));
}

TEST(QuadElem, ReducedMaterialsListTheUsedOnesAscending)
{
    TestQuadElem q;
    for (int m = 0; m < 6; ++m) q.AddMatNameUniq(std::to_string(m).c_str(), V3(0, 0, 0), 8);
    for (int m : {5, 2, 5}) {
        Quad f;
        f.n = 3;
        f.matI = m;
        q.outQuads.Add(f, 4);
    }
    DynamicArray<int> used, list;
    EXPECT_FALSE(q.CalcReducedMat(used, list));
    EXPECT_EQ(mesh_test::Vec(list), (std::vector<int>{2, 5}));
    EXPECT_EQ(mesh_test::Vec(used), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    q.outQuads[1].matI = -1;
    EXPECT_TRUE(q.CalcReducedMat(used, list));
    EXPECT_EQ(mesh_test::Vec(list), (std::vector<int>{5}));
}

namespace {
Wrap* g_told = nullptr;
int g_tells = 0;
void Tell(Wrap& w)
{
    g_told = &w;
    ++g_tells;
}
}  // namespace

TEST(QuadElem, BuildBeginTellsTheInstalledHook)
{
    TestQuadElem q;
    const QuadElem::WrapMeshHook before = QuadElem::SetWrapMeshWillBeModified(&Tell);
    EXPECT_EQ(before, nullptr);
    q.BuildBegin(AnyWrap());
    EXPECT_EQ(g_tells, 1);
    EXPECT_EQ(g_told, &AnyWrap());
    EXPECT_EQ(QuadElem::SetWrapMeshWillBeModified(nullptr), &Tell);
    q.BuildBegin(AnyWrap());
    EXPECT_EQ(g_tells, 1) << "no hook, no notice";
}

TEST(QuadElem, ReadUvSpreadsTheFacesUvsOverTheElementsCorners)
{
    // Two host triangles of one square (hidden diagonal 0-2), one map.
    TestQuadElem q;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) q.inPnts.Add(p, 4);
    q.AddFace({0, 1, 2}, -1, -1, {2});
    q.AddFace({0, 2, 3}, -1, -1, {0});
    q.inMaps.AddEmpty(DynamicString<char>("uv"), 4);
    for (int f = 0; f < 2; ++f) {
        UvQuad<double> u;
        for (int k = 0; k < 3; ++k) u.uv[k] = Vec2<double>(q.inQuads[f].pnt[k], 0);
        q.inMaps[0]->uvQuads.Add(u, 4);
    }
    q.AddMeshPlatf_GroupQuads_Step3(0, 2, 0, 4);
    ASSERT_EQ(q.elemPnts.Rows(), 1);
    Polys m(q, true, false, false);
    ASSERT_EQ(m.pols.Count(), 1);
    q.ReadUv(m);
    ASSERT_EQ(m.uvMaps.Count(), 1);
    EXPECT_TRUE(m.uvMaps[0]->IsName("uv"));
    const UVChainC c = m.uvMaps[0]->Chain(0);
    ASSERT_TRUE(c);
    ASSERT_EQ(c.m_count, 4);
    for (int k = 0; k < 4; ++k) {
        const int host = m.pnts.elemI[m.pols[0]->chain[k]];
        EXPECT_EQ(m.uvMaps[0]->uv[c[k]], Vec2<double>(host, 0));
    }
}

// Two squares apart (points 0-3 and 4-7), each two host triangles over a hidden diagonal; map "a"
// gives every face corner (point, 0), map "b" only the first face (point, 1). Read as a whole and
// part by part (as volumes read them, one after the other on the same host), every corner takes
// its map's UV at its host point, and 0 where the map has no face for that point: nothing carries
// over from the other map or from an earlier read.
TEST(QuadElem, ReadUvOfPartsTakesEachMapsOwnUvs)
{
    TestQuadElem q;
    for (double x : {0.0, 5.0})
        for (const V3& p : {V3(x, 0, 0), V3(x + 1, 0, 0), V3(x + 1, 1, 0), V3(x, 1, 0)}) q.inPnts.Add(p, 8);
    for (int b : {0, 4}) {
        q.AddFace({b, b + 1, b + 2}, -1, -1, {2});
        q.AddFace({b, b + 2, b + 3}, -1, -1, {0});
    }
    q.inMaps.AddEmpty(DynamicString<char>("a"), 4);
    q.inMaps.AddEmpty(DynamicString<char>("b"), 4);
    for (int f = 0; f < 4; ++f) {
        UvQuad<double> u;
        for (int k = 0; k < 3; ++k) u.uv[k] = Vec2<double>(q.inQuads[f].pnt[k], 0);
        q.inMaps[0]->uvQuads.Add(u, 4);
    }
    UvQuad<double> first;
    for (int k = 0; k < 3; ++k) first.uv[k] = Vec2<double>(q.inQuads[0].pnt[k], 1);
    q.inMaps[1]->uvQuads.Add(first, 4);
    q.AddMeshPlatf_GroupQuads_Step3(0, 4, 0, 8);
    ASSERT_EQ(q.elemPnts.Rows(), 2);

    auto expected = [](int map, int host) {
        if (map == 0) return Vec2<double>(host, 0);
        return host <= 2 ? Vec2<double>(host, 1) : Vec2<double>(0, 0);
    };
    auto check = [&](const Polys& m, const char* how) {
        ASSERT_EQ(m.uvMaps.Count(), 2) << how;
        for (int j = 0; j < 2; ++j)
            for (int p = 0; p < m.pols.Count(); ++p) {
                const UVChainC c = m.uvMaps[j]->Chain(p);
                ASSERT_TRUE(c && c.m_count == m.pols[p]->Count()) << how;
                for (int k = 0; k < c.m_count; ++k) {
                    const int host = m.pnts.elemI[m.pols[p]->chain[k]];
                    EXPECT_EQ(m.uvMaps[j]->uv[c[k]], expected(j, host)) << how << " map " << j << " point " << host;
                }
            }
    };
    for (int pass = 0; pass < 2; ++pass) {
        Polys whole(q, true, false, false);
        ASSERT_EQ(whole.pols.Count(), 2);
        q.ReadUv(whole);
        check(whole, "whole");
        CVolumes vol(q, false, false);
        vol.AllocVolumesUV(q, true, false, false);
        ASSERT_EQ(vol.Count(), 2);
        for (int v = 0; v < 2; ++v) check(*vol.objs[v], "part");
    }
}

// Ear clipping of a bow tie stops with one lobe left; that lobe is written all the same, so the
// host mesh gets n - 2 triangles over every corner and no hole.
TEST(QuadElem, CornersThatEarClippingLeavesAreStillWritten)
{
    Mesh s;
    DynamicArray<int> chain;
    for (const auto& p : {std::pair{0.0, 0.0}, {2.0, 0.0}, {0.0, 2.0}, {2.0, 2.0}})
        chain.Add(s.Pnt(p.first, p.second), 8);
    s.m.AddPol(chain, 4);
    Pol& pol = *s.m.pols[0];
    pol.Alloc2d();
    ASSERT_TRUE(pol.pol2D);
    DynamicArray<Vec3<int>> tris;
    ASSERT_GT(TriplePolygon(&tris, nullptr, *pol.pol2D, pol.chain, pol.pol2D->acw), 0);

    TestQuadElem q;
    q.BuildBegin(AnyWrap());
    q.WritePolys(s.m.pols, s.m.uvMaps, nullptr);
    ASSERT_TRUE(q.BuildEnd());
    ASSERT_EQ(q.outQuads.m_count, 2);
    std::set<int> used;
    for (int f = 0; f < q.outQuads.m_count; ++f) {
        const Quad& t = q.outQuads[f];
        EXPECT_EQ(t.n, 3);
        for (int k = 0; k < 3; ++k) used.insert(t.pnt[k]);
        EXPECT_NE(t.pnt[0], t.pnt[1]);
        EXPECT_NE(t.pnt[1], t.pnt[2]);
        EXPECT_NE(t.pnt[0], t.pnt[2]);
    }
    EXPECT_EQ(used.size(), 4u);
    // Each lobe has two sides of the chain (visible) and the diagonal between them (hidden).
    for (int f = 0; f < 2; ++f) {
        const Quad& t = q.outQuads[f];
        EXPECT_EQ(t.edgVis[0] + t.edgVis[1] + t.edgVis[2], 2) << f;
    }
}

// Seeded triangles and quads (any shape, convex, with a corner repeated, on a side or nearly on
// it, or next to another), at sizes from 1e-6 to 1e6 and away from the origin, either way round:
// where the small-polygon triangulation answers, TriplePolygon cuts the same triangles and leaves
// nothing; it answers for plain convex ones and declines a reflex, a repeated or a straight corner.
TEST(QuadElem, ClearSmallPolygonsGetTheClippingsTriangles)
{
    using V2 = Vec2<double>;
    uint64_t seed = 85;
    const auto next = [&seed]() {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return double(seed >> 11) * (1.0 / 9007199254740992.0);
    };
    const auto same = [](const DynamicArray<Vec3<int>>& a, const DynamicArray<Vec3<int>>& b) {
        if (a.m_count != b.m_count) return false;
        for (int i = 0; i < a.m_count; ++i)
            if (!(a[i].x == b[i].x && a[i].y == b[i].y && a[i].z == b[i].z)) return false;
        return true;
    };
    int answered[6] = {0, 0, 0, 0, 0, 0}, cases = 0;
    for (int kind = 0; kind < 6; ++kind)
        for (double size : {1e-6, 1.0, 1e6})
            for (double off : {0.0, 1e3})
                for (int r = 0; r < 150; ++r) {
                    const int n = 3 + r % 2;
                    VectorArray<V2, double> pts;
                    pts.ReAlloc(n);
                    DynamicArray<int> chain;
                    chain.ReAlloc(n);
                    if (kind == 1) {  // convex: corners at rising angles
                        double a = next();
                        for (int k = 0; k < n; ++k, a += 0.5 + next() * (6.0 / n - 0.5))
                            pts[k] = V2(std::cos(a), std::sin(a) * (0.2 + next()));
                    } else {
                        for (int k = 0; k < n; ++k) pts[k] = V2(next(), next());
                    }
                    for (int k = 0; k < n; ++k) chain[k] = 10 + 3 * k;
                    const int i = int(next() * n) % n, j = (i + 1 + int(next() * (n - 1))) % n;
                    const double t = next(), eps = std::pow(10.0, -14.0 + 8.0 * next());
                    if (kind == 2) chain[j] = chain[i], pts[j] = pts[i];
                    if (kind == 3 || kind == 4) {  // on the side through the other two, or near it
                        const V2 a = pts[(j + 1) % n], b = pts[(j + n - 1) % n];
                        pts[j] = a + (b - a) * (t * 1.4 - 0.2);
                        if (kind == 4) pts[j] = pts[j] + V2(-(b - a).y, (b - a).x) * (next() < 0.5 ? eps : -eps);
                    }
                    if (kind == 5) pts[j] = pts[i] + V2(eps, -eps * t);
                    for (int k = 0; k < n; ++k) pts[k] = pts[k] * size + V2(off * size, -off * size);
                    for (bool acw : {CalcAcwOrient2D(pts), !CalcAcwOrient2D(pts)}) {
                        DynamicArray<Vec3<int>> tris, pos, refTris, refPos;
                        if (!TripleClearSmallPolygon(tris, pos, pts, chain, acw)) continue;
                        ++answered[kind];
                        ++cases;
                        EXPECT_EQ(TriplePolygon(&refTris, &refPos, pts, chain, acw), 0);
                        EXPECT_TRUE(same(tris, refTris) && same(pos, refPos)) << kind << " " << r;
                        for (int k = 0; k < tris.m_count; ++k) EXPECT_EQ(tris[k].y, chain[pos[k].y]);
                    }
                }
    EXPECT_GT(answered[0], 200);
    EXPECT_GT(answered[1], 800);
    EXPECT_EQ(answered[2], 0);
    EXPECT_GT(cases, 1000);

    struct Case {
        std::vector<V2> p;
        std::vector<int> c;
        bool answers;
    } table[] = {
        {{{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2}, true},
        {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {0, 1, 2, 3}, true},
        {{{0, 0}, {2, 0}, {0.5, 0.5}, {0, 2}}, {0, 1, 2, 3}, false},  // reflex at 2: it lies in the ear at 0
        {{{0.5, 0.5}, {2, 0}, {0, 0}, {0, 2}}, {0, 1, 2, 3}, false},  // reflex at 0
        {{{0, 0}, {1, 0}, {2, 0}, {1, 1}}, {0, 1, 2, 3}, true},       // straight at 1, inside an ear
        {{{1, 0}, {2, 0}, {2, 1}, {0, 0}}, {0, 1, 2, 3}, false},      // straight at 0
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 1, 0, 3}, false},      // a point met twice
        {{{0, 0}, {1, 0}, {2, 0}}, {0, 1, 2}, false},                 // no area
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5}}, {0, 1, 2, 3, 4}, false},
    };
    for (const Case& c : table) {
        VectorArray<V2, double> pts;
        DynamicArray<int> chain;
        for (size_t k = 0; k < c.p.size(); ++k) pts.Add(c.p[k], 4), chain.Add(c.c[k], 4);
        DynamicArray<Vec3<int>> tris, pos, refTris, refPos;
        const bool acw = CalcAcwOrient2D(pts);
        EXPECT_EQ(TripleClearSmallPolygon(tris, pos, pts, chain, acw), c.answers) << c.p.size() << " " << c.p[2].x;
        if (!c.answers) {
            EXPECT_EQ(tris.m_count, 0);
            continue;
        }
        TriplePolygon(&refTris, &refPos, pts, chain, acw);
        EXPECT_TRUE(same(tris, refTris) && same(pos, refPos));
    }
}

// Triangles and quads written without a projection (cut from their corners alone where the answer
// is sure, else projected in place) give the faces of the same polygons written with Alloc2d's
// projection: near the bounds of the clear cut (thin, nearly straight, twisted, tiny, far out),
// in both turns.
TEST(QuadElem, SmallPolygonsWithoutAProjectionAreCutAsWithOne)
{
    uint64_t seed = 17;
    const auto next = [&seed]() {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return double(seed >> 11) * (1.0 / 9007199254740992.0);
    };
    struct Family {
        const char* name;
        double size, off, twist;
    } families[] = {
        {"unit", 1, 0, 0},     {"twisted", 1, 0, 0.3},  {"tiny", 1e-7, 0, 0},
        {"far", 1e-3, 1e6, 0}, {"large", 1e12, 0, 0.1}, {"huge", 1e16, 0, 0},
    };
    for (const Family& f : families)
        for (double sine : {0.0, 1e-9, 1e-3, 0.004, 0.006, 0.0099, 0.0101, 0.02, 0.5})
            for (int r = 0; r < 24; ++r) {
                Mesh s[2];
                const int n = 3 + r % 2;
                // A convex ring about the plane z = 0 (its corners off it by the twist), one corner
                // pressed towards the line of its neighbours, out or in, to about the given sine.
                std::vector<V3> p;
                double a = next() * 6;
                for (int k = 0; k < n; ++k, a += 1.0 + next() * (6.28 / n - 1.0))
                    p.push_back(V3(std::cos(a), std::sin(a) * (0.3 + next()), f.twist * (k % 2 ? 1 : -1)));
                if (sine < 0.5) {
                    const int j = int(next() * n) % n;
                    const V3 u = p[(j + n - 1) % n], d = p[(j + 1) % n] - u;
                    const double t = 0.2 + next() * 0.6, len = std::sqrt(d.x * d.x + d.y * d.y);
                    const V3 right = V3(d.y, -d.x, 0) * ((next() < 0.5 ? 1 : -1) / len);
                    p[j] = u + d * t + right * (sine * t * (1 - t) * len);
                }
                const bool reverse = r % 4 >= 2;
                for (Mesh& m : s) {
                    DynamicArray<int> chain;
                    for (int k = 0; k < n; ++k) {
                        const V3 q = p[reverse ? n - 1 - k : k] * f.size + V3(f.off, -f.off, f.off * 0.5);
                        chain.Add(m.Pnt(q.x, q.y, q.z), 4);
                    }
                    m.m.AddPol(chain, 4);
                }
                s[1].m.pols[0]->Alloc2d();
                ASSERT_TRUE(s[1].m.pols[0]->pol2D && !s[0].m.pols[0]->pol2D);
                TestQuadElem q[2];
                for (int i = 0; i < 2; ++i) {
                    q[i].BuildBegin(AnyWrap());
                    q[i].WritePolys(s[i].m.pols, s[i].m.uvMaps, nullptr);
                    ASSERT_TRUE(q[i].BuildEnd());
                }
                ASSERT_EQ(q[0].outQuads.m_count, q[1].outQuads.m_count) << f.name << " " << sine << " " << r;
                for (int t = 0; t < q[0].outQuads.m_count; ++t)
                    for (int k = 0; k < 3; ++k) {
                        EXPECT_EQ(q[0].outQuads[t].pnt[k], q[1].outQuads[t].pnt[k])
                            << f.name << " " << sine << " " << r;
                        EXPECT_EQ(q[0].outQuads[t].edgVis[k], q[1].outQuads[t].edgVis[k]) << f.name << " " << sine;
                    }
            }
}

// A side is hidden only where both its faces hide it: flags that disagree (a host's triangles each
// hiding another side, as 3ds Max's own face flags may) join nothing across the shown side.
TEST(QuadElem, FacesJoinOnlyAcrossSidesBothHide)
{
    const struct {
        const char* what;
        std::initializer_list<int> hideA, hideB;  // sides of (0, 1, 2) and (0, 2, 3)
        int elements;
    } cases[] = {
        {"both hide the diagonal", {2}, {0}, 1},
        {"the first alone hides it", {2}, {}, 2},
        {"the second alone hides it", {}, {0}, 2},
        {"neither hides it, each hides an outer side", {1}, {1}, 2},
    };
    for (const auto& c : cases)
        for (bool later : {false, true}) {  // the faces in a first batch, then after another one
            SCOPED_TRACE(std::string(c.what) + (later ? ", second batch" : ""));
            TestQuadElem q;
            for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(5, 5, 0)}) q.inPnts.Add(p, 8);
            if (later) {
                q.AddFace({1, 4, 2});
                q.AddMeshPlatf_GroupQuads_Step3(0, 1, 0, q.inPnts.m_count);
            }
            const int firstQuad = q.inQuads.m_count, firstElem = q.elemPnts.Rows();
            q.AddFace({0, 1, 2}, -1, -1, c.hideA);
            q.AddFace({0, 2, 3}, -1, -1, c.hideB);
            q.AddMeshPlatf_GroupQuads_Step3(firstQuad, 2, later ? q.inPnts.m_count : 0, later ? 0 : q.inPnts.m_count);
            EXPECT_EQ(q.elemPnts.Rows() - firstElem, c.elements);
        }
}

// The unit cube as twelve host triangles, each hiding its third side, which its neighbour across
// it shows: every triangle stays a polygon of its own, and writing them all back unchanged (a move
// or scale by nothing) gives the same eight points and twelve faces, closed, of volume 1.
TEST(QuadElem, CubeWithDisagreeingFlagsReadsBackWhole)
{
    static const int kFaces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                      {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    TestQuadElem q;
    for (int i = 0; i < 8; ++i) q.inPnts.Add(V3(i & 1, (i >> 1) & 1, (i >> 2) & 1), 8);
    for (const auto& f : kFaces) q.AddFace({f[0], f[1], f[2]}, -1, -1, {2});
    q.AddMeshPlatf_GroupQuads_Step3(0, 12, 0, 8);
    ASSERT_EQ(q.elemPnts.Rows(), 12);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Polys back(q, true, false, false);
        ASSERT_EQ(back.pols.Count(), 12);
        q.BuildBegin(AnyWrap());
        q.WritePolys(back.pols, back.uvMaps, nullptr);
        q.RemoveAll();
        ASSERT_TRUE(q.BuildEnd());
        EXPECT_EQ(q.outPnts.m_count, 8);
        EXPECT_EQ(q.outQuads.m_count, 12);
        q.QuadElemOutToIn();
        Polys again(q, true, false, false);
        std::vector<volume_test::Loop> loops;
        volume_test::CollectLoops(loops, again);
        const volume_test::Report r = volume_test::Check(loops, 1e-9);
        EXPECT_EQ(r.openEdges, 0) << r.Text();
        EXPECT_NEAR(std::fabs(r.volume), 1, 1e-9);
    }
}

namespace {

std::uint64_t HashInts(std::uint64_t h, const int* v, int n)
{
    for (int i = 0; i < n; ++i)
        for (int b = 0; b < 4; ++b) h = Fnv1a64Step(h, std::uint8_t(std::uint32_t(v[i]) >> (8 * b)));
    return h;
}

std::uint64_t HashRows(std::uint64_t h, const TopoRows& rows)
{
    const int n = rows.Rows();
    h = HashInts(h, &n, 1);
    for (int r = 0; r < n; ++r) {
        const int c = rows.Count(r);
        h = HashInts(h, &c, 1);
        if (const int* row = rows.Row(r)) h = HashInts(h, row, c);
    }
    return h;
}

// What grouping made: the elements' chains and faces, each face's element, each point's elements.
std::uint64_t HashGrouping(std::uint64_t h, const QuadElem& q)
{
    h = HashRows(h, q.elemPnts);
    h = HashRows(h, q.elemQuads);
    h = HashRows(h, q.pntElems);
    for (int f = 0; f < q.inQuads.m_count; ++f) h = HashInts(h, &q.inQuads[f].elemI, 1);
    return h;
}

struct Seeded {
    std::uint64_t s;
    unsigned Next()
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return unsigned(s >> 33);
    }
    bool Chance(unsigned percent)
    {
        const unsigned v = Next() % 100;
        return v < percent;
    }
};

// A jittered grid of cells, each a quad or two triangles whose diagonal one, both or neither hide,
// outer sides hidden now and then (elements across cells), some points coincident or in a line,
// some cells turned over or with a repeated corner; faces grouped in one or two calls.
void SeededGridFaces(TestQuadElem& q, Seeded& rng)
{
    const int rows = 1 + int(rng.Next() % 9), cols = 1 + int(rng.Next() % 12);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            double x = c, y = r, z = 0;
            if (rng.Chance(70)) {
                x += 0.3 * double(rng.Next() % 1000) / 1000.0;
                y += 0.3 * double(rng.Next() % 1000) / 1000.0;
                z = 0.5 * double(rng.Next() % 1000) / 1000.0;
            }
            if (rng.Chance(5)) x = c + 0.5, y = r;  // onto the side's line
            q.inPnts.Add(V3(x, y, z), 64);
        }
    const int pts = q.inPnts.m_count;
    for (int i = 0; i < pts / 20; ++i) {  // a few points onto another
        const int a = int(rng.Next() % unsigned(pts));
        const int b = int(rng.Next() % unsigned(pts));
        q.inPnts[a] = q.inPnts[b];
    }
    const int split = rng.Chance(50) ? int(rng.Next() % unsigned(rows * cols)) : 0;
    auto vis = [&rng](int percent) { return static_cast<unsigned char>(rng.Chance(unsigned(percent)) ? 0 : 1); };
    int cell = 0, firstBatch = -1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c, ++cell) {
            if (cell == split && split > 0) {
                firstBatch = q.inQuads.m_count;
                q.AddMeshPlatf_GroupQuads_Step3(0, firstBatch, 0, pts);
            }
            const int a = r * (cols + 1) + c, b = a + 1, d = a + cols + 1, e = d + 1;
            int v[4] = {a, b, e, d};
            if (rng.Chance(10)) std::swap(v[1], v[3]);
            const unsigned kind = rng.Next() % 10;
            if (kind < 4) {
                Quad f;
                f.n = 4;
                for (int k = 0; k < 4; ++k) f.pnt[k] = v[k], f.edgVis[k] = vis(15);
                if (kind == 0 && rng.Chance(20)) f.pnt[2] = f.pnt[1];
                f.matI = int(rng.Next() % 3) - 1;
                q.inQuads.Add(f, 64);
                continue;
            }
            const bool other = rng.Chance(50);
            const int t0[3] = {v[0], v[1], v[other ? 3 : 2]}, t1[3] = {other ? v[1] : v[0], v[2], v[3]};
            const int diag0 = other ? 1 : 2, diag1 = 0;
            const unsigned hide = rng.Next() % 10;  // 0-6 both, 7 the first, 8 the second, 9 neither
            for (int t = 0; t < 2; ++t) {
                Quad f;
                f.n = 3;
                for (int k = 0; k < 3; ++k) f.pnt[k] = t ? t1[k] : t0[k], f.edgVis[k] = vis(20);
                const bool hidden = hide < 7 || hide == unsigned(7 + t);
                f.edgVis[t ? diag1 : diag0] = hidden ? 0 : 1;
                f.matI = 0;
                q.inQuads.Add(f, 64);
            }
        }
    if (firstBatch < 0) q.AddMeshPlatf_GroupQuads_Step3(0, q.inQuads.m_count, 0, pts);
    else q.AddMeshPlatf_GroupQuads_Step3(firstBatch, q.inQuads.m_count - firstBatch, pts, 0);
}

// A jittered grid of quads and triangle pairs whose sides show (each face its own element) from
// firstPnt on; now and then a face repeats a corner or hides a side, which spoils the whole call.
// hideDiag: the percentage of triangle pairs whose diagonal is hidden; linkBack: the percentage of
// cells that take a corner from the points before firstPnt.
void SeededShownCells(TestQuadElem& q, Seeded& rng, int hideDiag, int linkBack)
{
    const int firstPnt = q.inPnts.m_count, firstQuad = q.inQuads.m_count;
    const int rows = 1 + int(rng.Next() % 30), cols = 1 + int(rng.Next() % 30);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            const double dx = 0.3 * double(rng.Next() % 1000) / 1000.0;
            const double dz = 0.4 * double(rng.Next() % 1000) / 1000.0;
            q.inPnts.Add(V3(c + dx + 40.0 * firstPnt, r, dz), 64);
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            int a = firstPnt + r * (cols + 1) + c;
            const int b = a + 1, d = a + cols + 1, e = d + 1;
            if (firstPnt > 0 && rng.Chance(unsigned(linkBack))) a = int(rng.Next() % unsigned(firstPnt));
            int v[4] = {a, b, e, d};
            if (rng.Chance(10)) std::swap(v[1], v[3]);
            if (rng.Next() % 2 == 0) {
                Quad f;
                f.n = 4;
                for (int k = 0; k < 4; ++k) f.pnt[k] = v[k], f.edgVis[k] = 1;
                if (rng.Chance(1)) f.pnt[2] = f.pnt[1];
                if (rng.Chance(1)) f.edgVis[rng.Next() % 4] = 0;
                f.matI = int(rng.Next() % 3) - 1;
                q.inQuads.Add(f, 64);
                continue;
            }
            const bool hidden = rng.Chance(unsigned(hideDiag));
            const int t0[3] = {v[0], v[1], v[2]}, t1[3] = {v[0], v[2], v[3]};
            for (int t = 0; t < 2; ++t) {
                Quad f;
                f.n = 3;
                for (int k = 0; k < 3; ++k) f.pnt[k] = t ? t1[k] : t0[k], f.edgVis[k] = 1;
                f.edgVis[t ? 0 : 2] = hidden ? 0 : 1;
                f.matI = t;
                q.inQuads.Add(f, 64);
            }
        }
    q.AddMeshPlatf_GroupQuads_Step3(firstQuad, q.inQuads.m_count - firstQuad, firstPnt, q.inPnts.m_count - firstPnt);
}

// The grouping written into the faces it came from and grouped again, added to h.
void WriteBackAndHash(std::uint64_t& h, TestQuadElem& q)
{
    q.BuildBegin(AnyWrap());
    ASSERT_TRUE(q.BuildEnd());
    q.QuadElemOutToIn();
    h = HashGrouping(h, q);
}

}  // namespace

// Seeded grids of quads and triangle pairs grouped into elements, then written back unchanged and
// grouped again from the output: the groupings hashed. The checksum pins what the reading makes.
TEST(QuadElem, SeededGroupingsKeepTheirChecksum)
{
    Seeded rng{20270102};
    std::uint64_t h = Fnv1a64Basis;
    int elements = 0;
    for (int round = 0; round < 60; ++round) {
        TestQuadElem q;
        SeededGridFaces(q, rng);
        h = HashGrouping(h, q);
        elements += q.elemPnts.Rows();
        ASSERT_NO_FATAL_FAILURE(WriteBackAndHash(h, q));
    }
    EXPECT_GT(elements, 1000);
    EXPECT_EQ(h, 0x239d61eb02cd67eaull) << std::hex << h;
}

// Seeded grids whose first call shows every side, grouped alone or followed by calls with hidden
// diagonals and corners shared with the first points; then written back and grouped again, and a
// copy of the first grouping given the same later call. The checksum pins the groupings.
TEST(QuadElem, SeededShownFacesKeepTheirChecksum)
{
    Seeded rng{20270103};
    std::uint64_t h = Fnv1a64Basis;
    int elements = 0, withoutIncidences = 0;
    for (int round = 0; round < 60; ++round) {
        TestQuadElem q, copy;
        SeededShownCells(q, rng, 0, 0);
        h = HashGrouping(h, q);
        withoutIncidences += q.topo.IsEmpty() ? 1 : 0;  // grouped without incidences
        const int calls = int(rng.Next() % 3);
        if (calls > 0) copy.CopyIn(q, true);
        for (int c = 0; c < calls; ++c) {
            const std::uint64_t s = rng.s;
            SeededShownCells(q, rng, 70, 10);
            rng.s = s;
            SeededShownCells(copy, rng, 70, 10);
            EXPECT_EQ(HashGrouping(0, q), HashGrouping(0, copy)) << round;
        }
        h = HashGrouping(h, q);
        elements += q.elemPnts.Rows();
        ASSERT_NO_FATAL_FAILURE(WriteBackAndHash(h, q));
    }
    EXPECT_GT(elements, 10000);
    EXPECT_GT(withoutIncidences, 10);
    EXPECT_EQ(h, 0x8b944cbf1047022full) << std::hex << h;
}

// The element tables are filled when first read, from the input as it stood at the grouping call:
// read after each call, or only after a later face and points were appended (as the next host
// mesh's first steps append them) and a build, they are the same; the build's surviving faces
// carry their elements either way.
TEST(QuadElem, TablesFilledWhenReadMatchTheirCall)
{
    Seeded rng{20270104};
    const auto tables = [](const QuadElem& q, int faces) {
        std::uint64_t h = HashRows(HashRows(HashRows(Fnv1a64Basis, q.elemPnts), q.elemQuads), q.pntElems);
        for (int f = 0; f < faces; ++f) h = HashInts(h, &q.inQuads[f].elemI, 1);
        return h;
    };
    for (int round = 0; round < 20; ++round) {
        TestQuadElem now, later;
        const std::uint64_t s = rng.s;
        const int calls = 1 + int(rng.Next() % 3);
        for (int c = 0; c < calls; ++c) {
            SeededShownCells(now, rng, c == 0 ? 0 : 70, c == 0 ? 0 : 10);
            EXPECT_GT(now.elemPnts.Rows(), 0);
        }
        rng.s = s;
        rng.Next();
        for (int c = 0; c < calls; ++c) SeededShownCells(later, rng, c == 0 ? 0 : 70, c == 0 ? 0 : 10);
        const int faces = later.inQuads.m_count;
        later.inPnts.Add(V3(0.5, 0.5, 0), 8);
        later.inPnts.Add(V3(1.5, 0.5, 0), 8);
        later.AddFace({0, later.inPnts.m_count - 2, later.inPnts.m_count - 1});
        later.BuildBegin(AnyWrap());
        ASSERT_TRUE(later.BuildEnd());
        for (int f = 0; f < faces; ++f) ASSERT_EQ(later.outQuads[f].elemI, now.inQuads[f].elemI) << round << " " << f;
        EXPECT_EQ(tables(later, faces), tables(now, faces)) << round;
        EXPECT_EQ(later.inQuads[faces].elemI, -1) << "the appended face is not grouped";
        EXPECT_EQ(later.pntElems.Rows(), now.pntElems.Rows());
    }
}
