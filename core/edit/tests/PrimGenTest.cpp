// The primitive builder's generators: the shapes each closed and outward with its analytic volume,
// then the counts, orders, marks and UVs of the box, pyramid, sphere, cylinder and arc section.
#include "core/edit/PrimObj.h"
#include "core/edit/PrimSteps.h"
#include "core/edit/tests/PrimChecks.h"

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

namespace {

using V3 = Vec3<double>;
using prim_test::Chains;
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
         std::vector<std::tuple<double, double, int>>{{0, 1, 0}, {1, 0, 0}, {1, 1, 2}, {1, 1, 3}}) {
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

namespace {

// One shape of the closure table: how to build it and the volume it must enclose.
struct Shape {
    const char* name;
    std::function<void(_PrimObj&, st_UV_OPTIONS&)> build;
    double volume;
};

// The N-gon prism of radii (a, b): the elliptic ring is an affine image of the regular one.
double Prism(double a, double b, int sides, double h)
{
    const int n = 4 * sides;
    return n / 2.0 * a * b * std::sin(2 * M_PI / n) * std::fabs(h);
}

// The unit sphere's polyhedron of n segments per quarter, summed as tetrahedra from the centre
// over its bands: (1/6) det per triangle of each planar trapezoid.
double UnitSpherePolyhedron(int n)
{
    const auto p = [&](int i, int j) {
        const double lon = i * 2 * M_PI / (4 * n), lat = j * M_PI / (2 * n) - M_PI / 2;
        return V3(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
    };
    const auto tet = [](const V3& a, const V3& b, const V3& c) { return a.Dot(b.Cross(c)) / 6; };
    double v = 0;
    for (int j = 0; j < 2 * n; ++j) {
        const V3 a = p(0, j), b = p(1, j), c = p(1, j + 1), d = p(0, j + 1);
        v += 4 * n * (tet(a, b, c) + tet(a, c, d));
    }
    return v;
}

std::vector<Shape> Shapes()
{
    std::vector<Shape> out;
    const auto add = [&](const char* name, double volume, std::function<void(_PrimObj&, st_UV_OPTIONS&)> f) {
        out.push_back({name, f, volume});
    };
    for (double d : {1.5, -1.5}) {
        for (double w : {2.0, -2.0}) {
            add("box", 2 * 3 * 1.5,
                [=](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocBox(0, 0, w, 3, d, -1, nullptr, uv); });
            add("pyramid", 2 * 3 * 1.5 / 3,
                [=](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocBox(0, 1, w, -3, d, -1, nullptr, uv); });
        }
        for (int sides : {1, 2, 4}) {
            const double A = 1, B = 0.5;
            const auto cyl = [=](int prim, int mode, double off) {
                return [=](_PrimObj& o, st_UV_OPTIONS& uv) {
                    o.AllocCylinder(0, prim, mode, A, &B, d, off, sides, -1, nullptr, uv);
                };
            };
            add("cylinder", Prism(A, A, sides, d), cyl(0, 0, 0.2));
            add("cone", Prism(A, A, sides, d) / 3, cyl(1, 1, 0.2));
            add("elliptic cylinder", Prism(A, B, sides, d), cyl(0, 3, 0.2));
            add("elliptic cone", Prism(A, B, sides, d) / 3, cyl(1, 3, 0.2));
            for (double off : {0.2, -0.2}) {
                add("tube", std::fabs(Prism(A, A, sides, d) - Prism(A + off, A + off, sides, d)), cyl(2, 0, off));
                add("elliptic tube", std::fabs(Prism(A, B, sides, d) - Prism(A + off, B + off, sides, d)),
                    cyl(2, 3, off));
            }
            for (double a : {M_PI / 3, -M_PI / 3, 5 * M_PI / 4, -5 * M_PI / 4, 2 * M_PI, -2 * M_PI}) {
                const double r = 1.5, wid = 0.5;
                const int nseg = sides * int(std::ceil(std::fabs(a) / (M_PI / 2) - 1e-12));
                const double s = nseg * std::fabs(std::sin(a / nseg)) / 2 * std::fabs(d);
                add("arc band", s * ((r + wid) * (r + wid) - r * r), [=](_PrimObj& o, st_UV_OPTIONS& uv) {
                    o.AllocArcSection(0, r, a, wid, d, sides, -1, nullptr, uv);
                });
                add("arc band inward", s * (r * r - (r - wid) * (r - wid)), [=](_PrimObj& o, st_UV_OPTIONS& uv) {
                    o.AllocArcSection(0, r, a, -wid, d, sides, -1, nullptr, uv);
                });
                add("pie", s * r * r,
                    [=](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocArcSection(0, r, a, 0, d, sides, -1, nullptr, uv); });
            }
        }
    }
    for (int n = 1; n <= 4; ++n) {
        const double rz = 0.75;
        add("sphere", UnitSpherePolyhedron(n) * 2 * 2 * rz,
            [=](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocSphere(0, 0, 2, nullptr, -rz, n, -1, nullptr, uv); });
        add("ellipsoid", UnitSpherePolyhedron(n) * 2 * 1 * 3, [=](_PrimObj& o, st_UV_OPTIONS& uv) {
            const double b = -1;
            o.AllocSphere(0, 3, 2, &b, 3, n, -1, nullptr, uv);
        });
    }
    return out;
}

}  // namespace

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
