// The make convex command in the headless Modeler: a concave face split into convex faces over its
// area with its surface and UVs, convex faces kept whole, near corners merged first, and the
// refusals.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"

int Activate_q_MakeConvex(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
using P3 = LwMeshBuilder::P3;

// The polygon keeps its corners as opaque ids; here they are the addresses of the host's own
// points, so the result is valid while that point lives in the mesh.
const LwCorePoint* Pt(const LwCorePolygon* p, std::size_t k) { return static_cast<const LwCorePoint*>(p->ids[k]); }

// The face's corners in the Top plane (x, z), and its signed area there.
std::vector<std::array<double, 2>> Top(const LwCorePolygon* p)
{
    std::vector<std::array<double, 2>> out;
    for (std::size_t k = 0; k < p->ids.size(); ++k) out.push_back({Pt(p, k)->xyz[0], Pt(p, k)->xyz[2]});
    return out;
}
double Area(const std::vector<std::array<double, 2>>& q)
{
    // Shoelace sum: the sign gives the winding and the last corner wraps to the first. For the L
    // used below the terms are 0, 2, 1, 1, 2, 0, which makes 6 / 2 = 3.
    double a = 0;
    for (std::size_t k = 0; k < q.size(); ++k)
        a += q[k][0] * q[(k + 1) % q.size()][1] - q[(k + 1) % q.size()][0] * q[k][1];
    return a / 2;
}
// Every corner turns one way (straight corners allowed).
bool Convex(const std::vector<std::array<double, 2>>& q)
{
    int pos = 0, neg = 0;
    for (std::size_t k = 0; k < q.size(); ++k) {
        const auto& a = q[k];
        const auto& b = q[(k + 1) % q.size()];
        const auto& c = q[(k + 2) % q.size()];
        // Cross product of two successive edges. At the L's inner corner, from (2, 1) over (1, 1)
        // to (1, 2), it is -1 while the other corners give positive values, so the L is not
        // convex.
        const double cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
        // The comparison adds 0 or 1. A cross within 1e-12 of zero counts for neither side, which
        // is what lets straight corners through.
        pos += cross > 1e-12;
        neg += cross < -1e-12;
    }
    return pos == 0 || neg == 0;
}
// The factors are powers of two, so corners at small whole numbers map to floats without rounding
// and the tests can compare UVs with ==. Corner (2, 0, 1) gives (1.0, 0.625).
std::vector<float> Uv(const P3& p) { return {float(p[0] * 0.25 + 0.5), float(p[2] * 0.5 + 0.125)}; }
}  // namespace

class MakeConvexCommand : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        // The command's layer query gets the scripted text as its answer; a single "1" is what
        // lets it go past its one-layer check.
        m_host.layerListScripted = true;
        m_host.layerListText = "1";
        m_uv = LwMeshBuilder(m_host.polygons).Map(kLwMapTXUV, "TXUV", 2);
    }
    LwPolygonHandle Face(const std::vector<P3>& points, const char* surface, bool select = true)
    {
        LwMeshBuilder b(m_host.polygons);
        b.WithSurface(surface);
        const std::vector<int> ids = b.Points(points);
        LwPolygonHandle h = b.Polygon(kLwTypeFACE, ids);
        // The UV is stored for the pair of point and polygon, not for the point alone, so it has
        // to be carried over to new polygons when the face is replaced.
        for (std::size_t k = 0; k < ids.size(); ++k) b.PolyValue(m_uv, ids[k], h, Uv(points[k]));
        if (select) b.SelectPolygon(h);
        return h;
    }
    int Run()
    {
        // Messages, finished edits and edit modes are emptied first, so the counts a test checks
        // belong to this run alone, even when it runs the command twice.
        m_host.ClearLogs();
        m_host.dones.clear();
        m_host.editModes.clear();
        LwToolRun run(m_host);
        return run.Command(&Activate_q_MakeConvex);
    }
    std::vector<float> UvAt(const LwCorePolygon* p, const LwCorePoint* pt)
    {
        // The polygon's own value wins over the point's shared one, as in LightWave's
        // discontinuous maps. A written piece may hold either kind; an empty vector means the
        // corner has no UV at all.
        const auto f = m_uv->polyValues.find({pt, p});
        if (f != m_uv->polyValues.end()) return f->second;
        const auto g = m_uv->values.find(pt);
        return g != m_uv->values.end() ? g->second : std::vector<float>{};
    }
    LwHost m_host;
    LwVertexMap* m_uv = nullptr;
};

TEST_F(MakeConvexCommand, TheLBecomesConvexFacesWithItsSurfaceAndUVs)
{
    const std::vector<P3> l = {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}};
    std::map<std::pair<double, double>, std::vector<float>> uvOf;
    // Keyed by exact x and z. That works because the split is expected to reuse the L's corners
    // unchanged, so no tolerance is needed in the lookup.
    for (const P3& p : l) uvOf[{p[0], p[2]}] = Uv(p);
    Face(l, "Stone");
    const std::vector<P3> quad = {{5, 0, 0}, {6, 0, 0}, {6, 0, 1}, {5, 0, 1}};
    const LwPolygonHandle q = Face(quad, "Quad");
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(m_host.Messages().empty());
    ASSERT_EQ(m_host.dones.size(), 1u);
    EXPECT_EQ(m_host.dones[0].error, kLwEditOk);
    double area = 0;
    int stone = 0, quads = 0;
    for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) {
        const auto* p = static_cast<const LwCorePolygon*>(h);
        const auto c = Top(p);
        EXPECT_TRUE(Convex(c));
        for (std::size_t k = 0; k < p->ids.size(); ++k) EXPECT_EQ(Pt(p, k)->xyz[1], 0.0);
        if (p->surface->name == "Quad") {
            ++quads;
            EXPECT_EQ(c.size(), 4u);
            EXPECT_NEAR(std::fabs(Area(c)), 1, 1e-12);
            continue;
        }
        ASSERT_EQ(p->surface->name, "Stone");
        ++stone;
        // The signed area is summed, not its size: a piece turned the other way would subtract and
        // the total would miss 3.
        area += Area(c);
        for (std::size_t k = 0; k < c.size(); ++k) {
            const std::vector<float> v = UvAt(p, Pt(p, k));
            ASSERT_FALSE(v.empty());
            const auto f = uvOf.find({c[k][0], c[k][1]});
            // Fails if a piece has a corner that is not one of the L's six, so this also proves
            // that the split adds no points.
            ASSERT_NE(f, uvOf.end());
            EXPECT_EQ(v, f->second);
        }
    }
    // One convex face cannot cover the L, so two is the least possible; the exact number of pieces
    // is left open.
    EXPECT_GE(stone, 2);
    EXPECT_EQ(quads, 1);
    EXPECT_NEAR(std::fabs(area), 3, 1e-12);  // every piece faces the L's way
    (void)q;
}

TEST_F(MakeConvexCommand, NearCornersMergeFirst)
{
    // The L with a second corner 1e-6 from (2, 0, 0).
    Face({{0, 0, 0}, {2, 0, 0}, {2, 0, 1e-6}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}}, "Stone");
    ASSERT_EQ(Run(), 0);
    double area = 0;
    for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) {
        // The corner at z = 1e-6 must be the one that goes. If (2, 0, 0) went instead, the area
        // would shrink by a sliver of 1e-6, well above the 1e-9 allowed below.
        const auto* p = static_cast<const LwCorePolygon*>(h);
        for (std::size_t k = 0; k < p->ids.size(); ++k) EXPECT_NE(Pt(p, k)->xyz[2], 1e-6);
        area += Area(Top(p));
    }
    EXPECT_NEAR(std::fabs(area), 3, 1e-9);
}

// The host is asked to remove only the points no written face uses: the corner merged away goes,
// the points the pieces keep (also those the L shares with a quad) are never asked for.
TEST_F(MakeConvexCommand, OnlyThePointsNoFaceKeepsAreRemoved)
{
    LwMeshBuilder b(m_host.polygons);
    b.WithSurface("Stone");
    const std::vector<int> l =
        b.Points({{0, 0, 0}, {2, 0, 0}, {2, 0, 1e-6}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}});
    const std::vector<int> far = b.Points({{2, 0, -1}, {0, 0, -1}});
    b.SelectPolygon(b.Polygon(kLwTypeFACE, l));
    // Shares the L's first two points and lies on the other side of that edge, with area 2. Those
    // shared points must survive the rewriting of both faces.
    b.SelectPolygon(b.Polygon(kLwTypeFACE, {l[0], far[1], far[0], l[1]}));
    // Taken before the run and used afterwards as a bare address to look up, since the point
    // itself should be gone by then.
    const LwCorePoint* merged = m_host.polygons.Point(l[2]);
    ASSERT_EQ(Run(), 0);
    EXPECT_FALSE(m_host.polygons.IsPoint(merged));
    // Seven points of the L plus two of the quad make nine; one is merged away.
    EXPECT_EQ(m_host.polygons.LivePoints().size(), 8u);
    // rfind with position 0 can match just at the start, so this tests for a prefix; a line
    // without it gives npos, which is not 0.
    for (const std::string& line : m_host.polygons.editLog) EXPECT_NE(line.rfind("remPoint", 0), 0u) << line;
    double area = 0;
    for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE))
        area += std::fabs(Area(Top(static_cast<const LwCorePolygon*>(h))));
    EXPECT_NEAR(area, 5, 1e-9);

    // Every piece refused: no face keeps a point, so the L's points go with it.
    for (LwPolygonHandle h : m_host.polygons.Polygons(kLwTypeFACE)) b.SelectPolygon(h);
    // The old faces are removed but the host takes no new ones. The command still returns 0, and
    // the mesh ends up empty.
    m_host.polygons.refuseAddFaces = true;
    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(m_host.polygons.Polygons(kLwTypeFACE).empty());
    EXPECT_TRUE(m_host.polygons.LivePoints().empty());
}

TEST_F(MakeConvexCommand, NothingSelectedAndTwoLayers)
{
    Face({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}, {1, 0, 2}, {0, 0, 2}}, "Stone", false);
    const std::string mesh = LwHost::ObjText(m_host.polygons);
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(m_host.dones.size(), 1u);  // begun and ended
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), mesh);

    m_host.layerListText = "1 2";
    // The scripted text answers the layer query while this sets the mesh's own foreground layers;
    // the two are kept in step.
    m_host.polygons.foreground = {1, 2};
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].text, "Select only one foreground layer!");
    // No edit was begun, so the refusal comes before the mesh is touched.
    EXPECT_TRUE(m_host.editModes.empty());
    EXPECT_EQ(LwHost::ObjText(m_host.polygons), mesh);
}

TEST_F(MakeConvexCommand, AFaceWithACornerNotFiniteIsWrittenBackAsItWas)
{
    const double nan = std::nan("");
    Face({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {nan, 0, 1}, {1, 0, 2}, {0, 0, 2}}, "Odd");
    ASSERT_EQ(Run(), 0);
    const std::vector<LwPolygonHandle> faces = m_host.polygons.Polygons(kLwTypeFACE);
    ASSERT_EQ(faces.size(), 1u);
    const auto* p = static_cast<const LwCorePolygon*>(faces[0]);
    ASSERT_EQ(p->ids.size(), 6u);
    // Corner 3 is still the odd one, so the order was kept too. isnan is needed because NaN
    // compares unequal even to itself.
    EXPECT_TRUE(std::isnan(Pt(p, 3)->xyz[0]));
    EXPECT_EQ(p->surface->name, "Odd");
}

// Seeded concave stars (5 to 12 corners, two surfaces, some unselected) with UVs: the written
// mesh and every corner's UV keep their hash.
TEST_F(MakeConvexCommand, SeededStarsKeepTheirHash)
{
    LwSeeded draws{20270102};
    const auto next = [&draws] { return draws.Next(); };
    for (int f = 0; f < 60; ++f) {
        const int n = 5 + int(next() * 8);
        // A grid of eight columns, 10 apart: star 9 sits at (10, 10). The radius stays below about
        // 4, so neighbours do not touch.
        const double cx = 10.0 * (f % 8);
        const double cz = 10.0 * (f / 8);
        std::vector<P3> pts;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * 3.141592653589793 * k / n;
            const double r = (k % 2 ? 1.0 : 3.0) + next();
            pts.push_back({cx + r * std::cos(a), 0, cz + r * std::sin(a)});
        }
        // The order of the draws is part of the test: surface, then selection, after the corners.
        // Moving or adding one changes the stars that follow and with them the hash.
        const bool stone = next() < 0.5;
        const bool select = next() < 0.9;
        Face(pts, stone ? "Stone" : "Brick", select);
    }
    ASSERT_EQ(Run(), 0);
    // More than two faces per star on average, so a command that merely copied its input would
    // fail here before the hash is looked at.
    EXPECT_GT(m_host.polygons.Polygons(kLwTypeFACE).size(), 120u);
    LwMeshHash h;
    h.Add(m_host.polygons);
    for (LwPolygonHandle handle : m_host.polygons.Polygons(kLwTypeFACE)) {
        const auto* p = static_cast<const LwCorePolygon*>(handle);
        for (std::size_t k = 0; k < p->ids.size(); ++k) {
            const std::vector<float> v = UvAt(p, Pt(p, k));
            h.Add(v);
        }
    }
#ifndef __clang__  // the split's angles come from the compiler's floating point
    EXPECT_EQ(h.h, 12357570962918927255ull);
#endif
}
