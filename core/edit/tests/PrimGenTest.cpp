// The primitive builder's generators: the shapes each closed and outward with its analytic volume,
// then the counts, orders, marks and UVs of the box, pyramid, sphere, cylinder and arc section.
#include "core/edit/PrimObj.h"
#include "core/edit/PrimSteps.h"
#include "core/edit/tests/PrimChecks.h"
#include "core/edit/tests/PrimShapes.h"

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

namespace {

using V3 = Vec3<double>;
using prim_test::Chains;
using prim_test::Shape;
using prim_test::Shapes;
using prim_test::UnitSpherePolyhedron;
using prim_test::UVsOf;

struct Built {
    FakeElements host;
    _PrimObj obj{host};
    st_UV_OPTIONS uv;
    Polys& mesh() { return obj.m_polys; }
    Built() { uv.Active = 1; }
};

V3 Centroid(const Surf& s)
{
    VectorArray<V3, double> cp;
    s.ExportCP(cp);
    V3 c(0, 0, 0);
    for (int i = 0; i < cp.m_count; ++i) c += cp[i];
    return cp.m_count ? c * (1.0 / cp.m_count) : c;
}

}  // namespace

TEST(PrimBox, FlatBoxIsOneQuadFacingUp)
{
    Built b;
    b.obj.AllocBox(0, 0, 2, 1, 0, -1, nullptr, b.uv);
    EXPECT_TRUE(b.obj.m_flat);
    ASSERT_EQ(b.mesh().pnts.Count(), 4);
    const V3 corners[4] = {{-1, -0.5, 0}, {1, -0.5, 0}, {-1, 0.5, 0}, {1, 0.5, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.mesh().pnts.pos[i], corners[i]) << i;
    EXPECT_EQ(Chains(b.mesh()), (std::vector<std::vector<int>>{{0, 1, 3, 2}}));
    EXPECT_EQ(b.mesh().pols[0]->polGroup, -1);
    ASSERT_EQ(b.mesh().uvMaps.Count(), 1);
    EXPECT_STREQ(b.mesh().uvMaps[0]->name.Text(), "1");
    EXPECT_EQ(b.uv.StretchMode.Value(), 1);
}

TEST(PrimBox, DepthSignsAndRefusedSizes)
{
    // Depth -1: the D <= 0 column, ending reversed: the D > 0 lists' reverses, mirrored in Z.
    Built up, down;
    up.obj.AllocBox(0, 0, 2, 1, 1, -1, nullptr, up.uv);
    down.obj.AllocBox(0, 0, 2, 1, -1, -1, nullptr, down.uv);
    EXPECT_FALSE(up.obj.m_flat);
    auto a = Chains(up.mesh()), c = Chains(down.mesh());
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(c.size(), 6u);
    for (size_t p = 0; p < a.size(); ++p) {
        std::vector<int> r = a[p];
        std::reverse(r.begin() + 1, r.end());
        EXPECT_EQ(c[p], r) << p;
    }
    EXPECT_EQ(a[0], (std::vector<int>{0, 2, 3, 1}));  // bottom, facing -Z
    for (int i = 0; i < 8; ++i) EXPECT_EQ(down.mesh().pnts.pos[i].z, i < 4 ? 0.0 : -1.0);

    // Refused: a width or height of exactly 0, the kinds no panel offers; the flat flag untouched.
    for (const auto& [w, h, kind] :
         std::vector<std::tuple<double, double, int>>{{0, 1, 0}, {1, 0, 0}, {1, 1, 2}, {1, 1, 3}, {NAN, 1, 0}}) {
        Built r;
        r.obj.m_flat = true;
        r.obj.AllocBox(0, kind, w, h, 1, 5, nullptr, r.uv);
        EXPECT_EQ(r.mesh().pnts.Count() + r.mesh().pols.Count(), 0) << kind;
        EXPECT_TRUE(r.obj.m_flat);
    }
}

TEST(PrimBox, NegativeWidthMirrorsTopAndBottomUVsInU)
{
    Built pos, neg;
    pos.obj.AllocBox(0, 0, 2, 1, 1, -1, "Tex", pos.uv);
    neg.obj.AllocBox(0, 0, -2, 1, 1, -1, "Tex", neg.uv);
    ASSERT_EQ(Chains(pos.mesh()), Chains(neg.mesh()));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pos.mesh().pnts.pos[i], neg.mesh().pnts.pos[i]);
    EXPECT_STREQ(neg.mesh().uvMaps[0]->name.Text(), "Tex");
    const auto up = UVsOf(pos.mesh()), un = UVsOf(neg.mesh());
    ASSERT_EQ(up.size(), 6u);
    for (size_t p = 0; p < 6; ++p) {
        ASSERT_EQ(up[p].size(), 4u) << p;
        for (size_t k = 0; k < 4; ++k) {
            const bool capFace = p < 2;  // bottom and top
            EXPECT_EQ(un[p][k].x, capFace ? 1 - up[p][k].x : up[p][k].x) << p << " " << k;
            EXPECT_EQ(un[p][k].y, up[p][k].y) << p << " " << k;
        }
    }
}

TEST(PrimBox, PyramidAndNurbsPatches)
{
    Built pyr;
    pyr.obj.AllocBox(0, 1, 2, 2, 3, -1, nullptr, pyr.uv);
    ASSERT_EQ(pyr.mesh().pnts.Count(), 9);
    const auto chains = Chains(pyr.mesh());
    ASSERT_EQ(chains.size(), 5u);
    for (const auto& ch : chains)
        for (int i : ch) EXPECT_TRUE(i < 4 || i == 8) << i;
    EXPECT_EQ(pyr.mesh().pnts.pos[8], V3(0, 0, 3));
    // The triangles carry planar UVs: U along the base edge, V up from its first corner.
    const auto uvs = UVsOf(pyr.mesh());
    ASSERT_EQ(uvs[1].size(), 3u);
    EXPECT_EQ(chains[1], (std::vector<int>{0, 1, 8}));
    EXPECT_NEAR(uvs[1][0].x, 0, 1e-15);
    EXPECT_NEAR(uvs[1][1].x, 1, 1e-15);
    EXPECT_NEAR(uvs[1][2].x, 0.5, 1e-15);
    EXPECT_NEAR(uvs[1][2].y, 1, 1e-15);

    // NURBS: base, top, front, back, right, left; the pyramid without its top.
    Built box, pn;
    box.obj.AllocBox(1, 0, 2, 1, 2, 7, nullptr, box.uv);
    pn.obj.AllocBox(1, 1, 2, 1, 2, 7, nullptr, pn.uv);
    EXPECT_EQ(box.mesh().pols.Count(), 0);
    EXPECT_EQ(box.mesh().uvMaps.Count(), 0);
    ASSERT_EQ(box.mesh().surfs.Count(), 6);
    ASSERT_EQ(pn.mesh().surfs.Count(), 5);
    const V3 centres[6] = {{0, 0, 0}, {0, 0, 2}, {0, -0.5, 1}, {0, 0.5, 1}, {1, 0, 1}, {-1, 0, 1}};
    for (int s = 0; s < 6; ++s) {
        EXPECT_LT((Centroid(*box.mesh().surfs[s]) - centres[s]).Length(), 1e-12) << s;
        EXPECT_EQ(box.mesh().surfs[s]->sketch, 7);
    }
}

TEST(PrimGen, EveryShapeClosedOutwardWithItsVolume)
{
    for (const Shape& s : Shapes()) {
        Built b;
        s.build(b.obj, b.uv);
        const MeshReport r = CheckMesh(prim_test::LoopFaces(b.mesh()));
        EXPECT_TRUE(r.Closed()) << s.name << " " << r.Text();
        EXPECT_NEAR(r.volume, s.volume, 1e-9 * s.volume) << s.name << " " << r.volume;
        // Every polygon keeps a UV per corner.
        const auto uvs = UVsOf(b.mesh());
        for (size_t p = 0; p < uvs.size(); ++p)
            for (const auto& t : uvs[p]) EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y)) << s.name << " " << p;
    }
}

TEST(PrimGen, SpherePolyhedronBelowTheSphereAndRising)
{
    double last = 0;
    for (int n = 1; n <= 4; ++n) {
        const double v = UnitSpherePolyhedron(n);
        EXPECT_LT(v, 4.0 / 3 * M_PI);
        EXPECT_GT(v, last);
        last = v;
    }
}

namespace {

int Corners(const Polys& mesh, int corners)
{
    int n = 0;
    for (const auto& c : Chains(mesh)) n += int(c.size()) == corners;
    return n;
}

bool Uses(const Polys& mesh, int point)
{
    for (const auto& c : Chains(mesh))
        if (std::find(c.begin(), c.end(), point) != c.end()) return true;
    return false;
}

std::vector<int> Marks(const Polys& mesh)
{
    std::vector<int> out;
    for (int p = 0; p < mesh.pols.Count(); ++p) out.push_back(mesh.pols[p]->polGroup);
    return out;
}

}  // namespace

TEST(PrimSphere, CountsRadiiAndRefusals)
{
    struct Row {
        int n, points, quads, triangles;
    };
    for (const Row& row : {Row{1, 6, 0, 8}, Row{2, 26, 16, 16}, Row{3, 62, 48, 24}, Row{4, 114, 96, 32}}) {
        Built b;
        b.obj.m_flat = true;
        b.obj.AllocSphere(0, 0, 1, nullptr, 0, row.n, 4, nullptr, b.uv);
        EXPECT_FALSE(b.obj.m_flat);
        EXPECT_EQ(b.mesh().pnts.Count(), row.points) << row.n;
        EXPECT_EQ(b.mesh().pnts.Count(), 2 + 4 * row.n * (2 * row.n - 1));
        EXPECT_EQ(Corners(b.mesh(), 4), row.quads) << row.n;
        EXPECT_EQ(Corners(b.mesh(), 3), row.triangles) << row.n;
        for (int m : Marks(b.mesh())) EXPECT_EQ(m, 1);
        EXPECT_EQ(b.mesh().pols[0]->sketchColor, 4);
        EXPECT_EQ(b.uv.StretchMode.Value(), 2);
    }
    // Radius Z exactly 0 takes radius A, or elliptic |B|; poles are points 0 and 1.
    Built round, ell;
    round.obj.AllocSphere(0, 1, 2, nullptr, 0, 2, -1, nullptr, round.uv);
    EXPECT_EQ(round.mesh().pnts.pos[1], V3(0, 0, 2));
    const double b = -0.5;
    ell.obj.AllocSphere(0, 3, 2, &b, 0, 1, -1, nullptr, ell.uv);
    EXPECT_EQ(ell.mesh().pnts.pos[0], V3(0, 0, -0.5));
    EXPECT_NEAR(ell.mesh().pnts.pos[3].y, 0.5, 1e-15);  // meridian 1 on the equator, at 90 degrees
    // Refused: radius A below the limit, no segments, elliptic without B.
    for (const auto& [a, segs, mode] : std::vector<std::tuple<double, int, int>>{
             {9.99e-6, 2, 0}, {1, 0, 0}, {1, -3, 0}, {1, 2, 3}, {1, 2048, 0}, {1, 1 << 30, 0}, {INFINITY, 2, 0}}) {
        Built r;
        r.obj.AllocSphere(0, mode, a, nullptr, 1, segs, -1, nullptr, r.uv);
        EXPECT_EQ(r.mesh().pnts.Count(), 0) << a << " " << segs;
    }
}

// Cell (i, j) of the grid (i around from +X, j up from the south pole) is polygon i x 2n + j, each
// corner mapped to its grid node: u = i / 4n, v = j / 2n; a pole corner takes the cell's later
// node, (i + 1, 0) at the south and (i, 2n) at the north.
TEST(PrimSphere, EveryCornerTakesItsGridNodesUV)
{
    for (int n : {1, 2, 4, 9}) {
        Built b;
        b.obj.AllocSphere(0, 0, 1, nullptr, 0, n, -1, nullptr, b.uv);
        const int around = 4 * n, up = 2 * n;
        const auto chains = Chains(b.mesh());
        const auto uvs = UVsOf(b.mesh());
        ASSERT_EQ(int(chains.size()), around * up) << n;
        ASSERT_EQ(uvs.size(), chains.size()) << n;
        for (int i = 0; i < around; ++i)
            for (int j = 0; j < up; ++j) {
                const int p = i * up + j;
                ASSERT_EQ(uvs[p].size(), chains[p].size()) << n << " " << p;
                for (size_t k = 0; k < chains[p].size(); ++k) {
                    const int q = chains[p][k];
                    int row = i + 1, col = 0;
                    if (q == 1) row = i, col = up;
                    else if (q > 1) {
                        row = (q - 2) / (up - 1) == i ? i : i + 1;
                        col = (q - 2) % (up - 1) + 1;
                    }
                    EXPECT_NEAR(uvs[p][k].x, double(row) / around, 1e-12) << n << " " << p << " " << k;
                    EXPECT_NEAR(uvs[p][k].y, double(col) / up, 1e-12) << n << " " << p << " " << k;
                }
            }
    }
}

TEST(PrimSphere, NurbsOctantsLieOnTheEllipsoid)
{
    Built b;
    const double rb = 1;
    b.obj.AllocSphere(1, 3, 2, &rb, 3, 7, -1, nullptr, b.uv);
    ASSERT_EQ(b.mesh().pnts.Count(), 27);
    ASSERT_EQ(b.mesh().surfs.Count(), 8);
    EXPECT_EQ(b.mesh().pols.Count(), 0);
    EXPECT_EQ(b.mesh().pnts.pos[0], V3(-2, -1, -3));
    EXPECT_EQ(b.mesh().pnts.pos[26], V3(2, 1, 3));
    EXPECT_EQ(b.mesh().pnts.pos[13], V3(0, 0, 0));
    for (int s = 0; s < 8; ++s) {
        ASSERT_TRUE(b.mesh().surfs[s]->IsNSurf());
        const NurbsSurface<double>& ns = *static_cast<const NSurf*>(b.mesh().surfs[s])->surface;
        EXPECT_EQ(ns.knotU.degree, 2);
        EXPECT_EQ(ns.knotV.degree, 2);
        const double u0 = ns.knotU.m_array[0], u1 = ns.knotU.m_array[ns.knotU.m_count - 1];
        const double v0 = ns.knotV.m_array[0], v1 = ns.knotV.m_array[ns.knotV.m_count - 1];
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j) {
                V3 p;
                ns.CalcPnt(p, u0 + (u1 - u0) * i / 6, v0 + (v1 - v0) * j / 6);
                const double e = p.x * p.x / 4 + p.y * p.y + p.z * p.z / 9;
                EXPECT_NEAR(e, 1, 1e-12) << s << " " << i << " " << j;
            }
        // Lower patches below the equator, upper ones above.
        V3 c;
        ns.CalcPnt(c, (u0 + u1) / 2, (v0 + v1) / 2);
        EXPECT_EQ(c.z < 0, s < 4) << s;
    }
}

TEST(PrimCylinder, RingsSidesCapsAndOrder)
{
    const double T = 9.999999747378752e-06;
    // Sides 1: a square ring, four sides and two caps; the flat limit keeps one face.
    Built one, flat, above;
    one.obj.AllocCylinder(0, 0, 0, 1, nullptr, 2, 0, 1, -1, nullptr, one.uv);
    EXPECT_EQ(one.mesh().pnts.Count(), 8);
    EXPECT_EQ(Marks(one.mesh()), (std::vector<int>{8, 8, 8, 8, 1, 1}));
    flat.obj.AllocCylinder(0, 0, 0, 1, nullptr, -T, 0, 2, -1, nullptr, flat.uv);
    EXPECT_EQ(flat.mesh().pols.Count(), 1);
    EXPECT_EQ(Chains(flat.mesh())[0], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));  // facing +Z
    above.obj.AllocCylinder(0, 0, 0, 1, nullptr, std::nextafter(T, 1.0), 0, 2, -1, nullptr, above.uv);
    EXPECT_EQ(above.mesh().pols.Count(), 10);

    // The caps map in the ellipse's bounding rectangle at Z = 0, the top as the bottom.
    const auto capUV = UVsOf(one.mesh());
    for (int cap : {4, 5})
        for (size_t k = 0; k < 4; ++k) {
            const V3 p = one.mesh().pnts.pos[Chains(one.mesh())[cap][k]];
            EXPECT_NEAR(capUV[cap][k].x, (p.x + 1) / 2, 1e-15) << cap << " " << k;
            EXPECT_NEAR(capUV[cap][k].y, (p.y + 1) / 2, 1e-15) << cap << " " << k;
        }

    // h > 0: sides [R0[k-1], R0[k], T0[k], T0[k-1]], the bottom descending, the top ascending.
    Built up;
    up.obj.AllocCylinder(0, 0, 0, 1, nullptr, 1, 0, 1, -1, nullptr, up.uv);
    const auto c = Chains(up.mesh());
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(c[k - 1], (std::vector<int>{k - 1, k % 4, 4 + k % 4, 4 + k - 1})) << k;
    EXPECT_EQ(c[4], (std::vector<int>{0, 3, 2, 1}));
    EXPECT_EQ(c[5], (std::vector<int>{4, 5, 6, 7}));

    // A cone has no top cap; elliptic radii put point 0 at (2, 0, 0) and point sides at (0, 1, 0).
    Built cone, ell;
    cone.obj.AllocCylinder(0, 1, 0, 1, nullptr, -2, 0, 3, -1, nullptr, cone.uv);
    EXPECT_EQ(cone.mesh().pnts.Count(), 13);
    EXPECT_EQ(cone.mesh().pols.Count(), 13);
    EXPECT_EQ(Corners(cone.mesh(), 3), 12);
    EXPECT_EQ(cone.mesh().pnts.pos[12], V3(0, 0, -2));
    const double b = 1;
    ell.obj.AllocCylinder(0, 0, 3, 2, &b, 1, 0, 3, -1, nullptr, ell.uv);
    EXPECT_EQ(ell.mesh().pnts.pos[0], V3(2, 0, 0));
    EXPECT_NEAR(ell.mesh().pnts.pos[3].x, 0, 1e-15);
    EXPECT_EQ(ell.mesh().pnts.pos[3].y, 1);

    // Tube A 1, offset -0.2, sides 2: 4 rings of 8, 8 + 8 walls, keyhole caps of 18 corners.
    Built tube;
    tube.obj.AllocCylinder(0, 2, 0, 1, nullptr, 1, -0.2, 2, -1, nullptr, tube.uv);
    EXPECT_EQ(tube.mesh().pnts.Count(), 32);
    EXPECT_EQ(Corners(tube.mesh(), 4), 16);
    EXPECT_EQ(Corners(tube.mesh(), 18), 2);
    EXPECT_NEAR((tube.mesh().pnts.pos[8] - V3(0.8, 0, 0)).Length(), 0, 1e-15);

    // A tube without a second ring (offset within the limit, or inside the axis) is a cylinder.
    Built cyl;
    cyl.obj.AllocCylinder(0, 0, 0, 1, nullptr, 1, 0, 2, -1, nullptr, cyl.uv);
    for (double o : {0.0, T, -1.0}) {
        Built plain;
        plain.obj.AllocCylinder(0, 2, 0, 1, nullptr, 1, o, 2, -1, nullptr, plain.uv);
        EXPECT_EQ(Chains(plain.mesh()), Chains(cyl.mesh())) << o;
        EXPECT_EQ(plain.mesh().pnts.Count(), 16) << o;
    }

    // Refused: radius below the limit; no sides, elliptic without B and modes above 3 build nothing.
    for (const auto& [a, sides, mode] : std::vector<std::tuple<double, int, int>>{
             {9.99e-6, 2, 0}, {1, 0, 0}, {1, 2, 3}, {1, 2, 4}, {1, 1 << 20, 0}, {1, INT_MAX, 0}, {INFINITY, 2, 0}}) {
        Built r;
        r.obj.AllocCylinder(0, 0, mode, a, nullptr, 1, 0, sides, -1, nullptr, r.uv);
        EXPECT_EQ(r.mesh().pnts.Count(), 0) << a << " " << sides << " " << mode;
    }
    Built wild;
    wild.obj.AllocCylinder(0, 2, 0, 1, nullptr, 1, INFINITY, 2, -1, nullptr, wild.uv);
    wild.obj.AllocCylinder(1, 0, 0, 1, nullptr, NAN, 0, 2, -1, nullptr, wild.uv);
    EXPECT_EQ(wild.mesh().pnts.Count() + wild.mesh().surfs.Count(), 0);
}

TEST(PrimArcSection, SegmentsMarksAndFullTurns)
{
    // Sides per started quarter: pi and 100 degrees both give 8 segments, 9 points per arc.
    for (double a : {M_PI, 100 * M_PI / 180}) {
        Built band, pie;
        band.obj.AllocArcSection(0, 1, a, 0.5, 0, 4, -1, nullptr, band.uv);
        EXPECT_TRUE(band.obj.m_flat);
        EXPECT_EQ(band.mesh().pnts.Count(), 18) << a;
        EXPECT_EQ(Marks(band.mesh()), (std::vector<int>{1}));
        pie.obj.AllocArcSection(0, 1, a, 0, 0, 4, -1, nullptr, pie.uv);
        EXPECT_EQ(pie.mesh().pnts.Count(), 2 + 9) << a;
        EXPECT_EQ(pie.mesh().pnts.pos[1], V3(0, 0, 0));
        EXPECT_FALSE(Uses(pie.mesh(), 1));
        EXPECT_TRUE(Uses(pie.mesh(), 0));
        EXPECT_EQ(pie.mesh().pnts.pos[10].x, std::cos(a));
    }
    // With depth: bottom, top, inner and outer walls, start 16, end 32; the pie alike.
    Built band, pie;
    band.obj.AllocArcSection(0, 1, -M_PI / 2, 0.5, 2, 2, -1, nullptr, band.uv);
    EXPECT_EQ(Marks(band.mesh()), (std::vector<int>{1, 1, 8, 8, 8, 8, 16, 32}));
    EXPECT_LT(band.mesh().pnts.pos[4].y, 0);  // a negative angle runs below the X axis
    pie.obj.AllocArcSection(0, 1, M_PI / 2, 0, -2, 2, -1, nullptr, pie.uv);
    EXPECT_EQ(Marks(pie.mesh()), (std::vector<int>{1, 1, 8, 8, 16, 32}));
    EXPECT_EQ(pie.mesh().pnts.pos[1], V3(0, 0, -2));

    // A full turn shares its seam points and has no start and end faces.
    Built ring, disc;
    ring.obj.AllocArcSection(0, 1, -2 * M_PI, 0.5, 1, 1, -1, nullptr, ring.uv);
    EXPECT_EQ(ring.mesh().pnts.Count(), 16);
    EXPECT_EQ(Marks(ring.mesh()), (std::vector<int>{1, 1, 8, 8, 8, 8, 8, 8, 8, 8}));
    disc.obj.AllocArcSection(0, 1, 2 * M_PI, 0, 0, 2, -1, nullptr, disc.uv);
    EXPECT_EQ(Chains(disc.mesh()), (std::vector<std::vector<int>>{{2, 3, 4, 5, 6, 7, 8, 9}}));

    // Refused: radius or angle below the limit; no sides.
    for (const auto& [r, a, sides] : std::vector<std::tuple<double, double, int>>{
             {9.99e-6, 1, 2}, {1, -9.99e-6, 2}, {1, 1, 0}, {1, 2 * M_PI, 1 << 22}, {1, 1e300, 1}, {1, NAN, 1}}) {
        Built no;
        no.obj.AllocArcSection(0, r, a, 0.5, 1, sides, -1, nullptr, no.uv);
        EXPECT_EQ(no.mesh().pnts.Count(), 0) << r << " " << a;
    }
}

TEST(PrimNurbs, FlatFacesUpAndSolidsAreBuilt)
{
    struct Row {
        const char* name;
        std::function<void(_PrimObj&, st_UV_OPTIONS&)> build;
        int surfs;  // 0: more than one
    };
    const double b = 0.5;
    const std::vector<Row> rows = {
        {"flat disc",
         [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocCylinder(1, 0, 0, 1, nullptr, 0, 0, 2, -1, nullptr, uv); }, 1},
        {"flat ellipse",
         [&](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocCylinder(1, 2, 3, 1, &b, -1e-6, 0.2, 2, -1, nullptr, uv); }, 1},
        {"flat pie", [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocArcSection(1, 1, -1, 0, 0, 2, -1, nullptr, uv); }, 1},
        {"flat band", [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocArcSection(1, 1, 1, 0.3, 0, 2, -1, nullptr, uv); },
         1},
        {"cylinder",
         [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocCylinder(1, 0, 0, 1, nullptr, 2, 0, 2, -1, nullptr, uv); }, 0},
        {"cone",
         [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocCylinder(1, 1, 0, 1, nullptr, -2, 0, 2, -1, nullptr, uv); }, 0},
        {"tube",
         [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocCylinder(1, 2, 0, 1, nullptr, 2, -0.2, 2, -1, nullptr, uv); }, 0},
        {"arc band", [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocArcSection(1, 1, 2, 0.3, 1, 2, -1, nullptr, uv); }, 0},
    };
    for (const Row& row : rows) {
        Built bl;
        row.build(bl.obj, bl.uv);
        EXPECT_EQ(bl.mesh().pols.Count(), 0) << row.name;
        if (row.surfs == 1) {
            ASSERT_EQ(bl.mesh().surfs.Count(), 1) << row.name;
            V3 n;
            ASSERT_TRUE(bl.mesh().surfs[0]->CalcNorm(n)) << row.name;
            EXPECT_GT(n.z, 0.99) << row.name;
        } else {
            EXPECT_GT(bl.mesh().surfs.Count(), 2) << row.name;
        }
    }
}

namespace {

// The normal of a surface at the middle of its parameters, and that point.
bool MidNormal(const Surf& s, V3& at, V3& n)
{
    if (!s.IsNSurf()) {
        at = Centroid(s);
        return s.CalcNorm(n);
    }
    const NurbsSurface<double>& ns = *static_cast<const NSurf&>(s).surface;
    BRay<double> ray;
    const bool ok = ns.CalcPntNorm(ray, (ns.UMin() + ns.UMax()) / 2, (ns.VMin() + ns.VMax()) / 2);
    at = ray.origin;
    n = ray.direction;
    return ok;
}

}  // namespace

TEST(PrimNurbs, PatchesFaceAwayFromTheSolidsInside)
{
    // Each solid is star-shaped about the point inside: every patch's normal points away from it.
    struct Row {
        const char* name;
        std::function<void(_PrimObj&, st_UV_OPTIONS&)> build;
        V3 inside;
    };
    const std::vector<Row> rows = {
        {"box", [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocBox(1, 0, 2, 2, 2, -1, nullptr, uv); }, {0, 0, 1}},
        {"box down", [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocBox(1, 0, -2, 2, -2, -1, nullptr, uv); }, {0, 0, -1}},
        {"pyramid", [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocBox(1, 1, 2, 2, 2, -1, nullptr, uv); }, {0, 0, 0.5}},
        {"sphere",
         [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocSphere(1, 0, 1, nullptr, 2, 2, -1, nullptr, uv); },
         {0, 0, 0}},
        {"cylinder",
         [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocCylinder(1, 0, 0, 1, nullptr, 2, 0, 2, -1, nullptr, uv); },
         {0, 0, 1}},
        {"cone down",
         [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocCylinder(1, 1, 0, 1, nullptr, -2, 0, 2, -1, nullptr, uv); },
         {0, 0, -0.5}},
        {"cone",
         [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocCylinder(1, 1, 0, 1, nullptr, 2, 0, 2, -1, nullptr, uv); },
         {0, 0, 0.5}},
        {"pie",
         [](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocArcSection(1, 1, 1.5, 0, -1, 2, -1, nullptr, uv); },
         {0.3, 0.3, -0.5}},
    };
    for (const Row& row : rows) {
        Built b;
        row.build(b.obj, b.uv);
        ASSERT_GT(b.mesh().surfs.Count(), 1) << row.name;
        for (int s = 0; s < b.mesh().surfs.Count(); ++s) {
            V3 at, n;
            ASSERT_TRUE(MidNormal(*b.mesh().surfs[s], at, n)) << row.name << " " << s;
            EXPECT_GT(n.Dot(at - row.inside), 0) << row.name << " " << s;
        }
    }
    // A flat NURBS box faces +Z like the flat disc.
    Built flat;
    flat.obj.AllocBox(1, 0, 2, 1, 0, -1, nullptr, flat.uv);
    ASSERT_EQ(flat.mesh().surfs.Count(), 1);
    V3 at, n;
    ASSERT_TRUE(MidNormal(*flat.mesh().surfs[0], at, n));
    EXPECT_GT(n.z, 0.99);
}
