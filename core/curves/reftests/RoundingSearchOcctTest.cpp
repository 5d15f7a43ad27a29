// The rounding searches against OpenCASCADE's point projection: the fillet centre that the
// bisection finds across a side of a bicubic face lies one radius from both faces.
#include <gtest/gtest.h>

#include <GeomAPI_ProjectPointOnSurf.hxx>

#include <cmath>

#include "core/curves/IterValFunctor.h"
#include "core/curves/Iterator.h"
#include "core/curves/NurbsSurface.h"
#include "core/curves/reftests/OcctBridge.h"

namespace {

using V3 = Vec3<double>;

// A clamped bicubic 5 × 5 net of p(i, j), two spans each way.
struct Patch {
    Points<double> pool;
    NurbsSurface<double> s{pool};
    template <class P>
    explicit Patch(P p)
    {
        s.knotU = occt_bridge::Knots(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1});
        s.knotV = s.knotU;
        s.Pw.Alloc(5, 5);
        s.pntIdx.Alloc(5, 5);
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                const V3 q = p(i, j);
                s.pntIdx(i, j) = pool.AddPoint(q, i * 10 + j, 32);
                s.Pw(i, j) = Vec4<double>(q.x, q.y, q.z, 1);
            }
        s.RefreshBox();
    }
    opencascade::handle<Geom_BSplineSurface> Occt() const { return occt_bridge::Surface(s.knotU, s.knotV, s.Pw); }
};

double OcctDist(const V3& p, const opencascade::handle<Geom_BSplineSurface>& s, double* u = nullptr,
                double* v = nullptr)
{
    GeomAPI_ProjectPointOnSurf proj(gp_Pnt(p.x, p.y, p.z), s);
    if (proj.NbPoints() == 0) return -1;
    if (u && v) proj.LowerDistanceParameters(*u, *v);
    return proj.LowerDistance();
}

// Runs the bisection over the spans across side 0 of a, nearest first; true on the first success.
bool Solve(Container<IterValFunctor<double>>& f, const NurbsSurface<double>& a, double target, double tol)
{
    DynamicArray<Range<double>> spans;
    IterValFunctor<double>::Across(a, 0).CalcIsoRangesT(spans, false);
    for (int k = 0; k < spans.m_count; ++k)
        if (Iterator<double>::IterateValue(f, spans.m_array[k].start, spans.m_array[k].end, target, tol, 128))
            return true;
    return false;
}

// a: a wavy floor over [0, 3]², normal about (0, 0, -1), so that centres rise above it.
Patch Floor()
{
    return Patch([](int i, int j) { return V3(0.75 * i, 0.75 * j, 0.1 * std::sin(1.3 * i + 0.4 * j)); });
}

TEST(RoundingSearchOcct, FilletCentreBetweenTwoBicubicFaces)
{
    const Patch a = Floor();
    // b: a wavy wall near y = 0 rising from the floor's v-minimum side.
    const Patch b([](int i, int j) { return V3(0.75 * i, 0.08 * std::sin(0.9 * i + 1.1 * j), 0.75 * j); });
    const auto oa = a.Occt(), ob = b.Occt();
    for (double r : {0.25, 0.4}) {
        SCOPED_TRACE(r);
        const double tol = 1e-9;
        Container<IterValFunctor<double>> f;
        for (int k = 0; k < 3; ++k) f.Move(new IterFilletUVFunctor<double>(a.s, b.s, 0, r, tol), 3);
        ASSERT_TRUE(Solve(f, a.s, r, tol));
        const IterFilletUVFunctor<double>& m = static_cast<const IterFilletUVFunctor<double>&>(*f[1]);
        EXPECT_DOUBLE_EQ(m.uA, 0.5);
        double u = 0, v = 0;
        EXPECT_NEAR(OcctDist(m.centre, oa, &u, &v), r, 1e-8);
        EXPECT_NEAR(u, m.uA, 1e-6);
        EXPECT_NEAR(v, m.vA, 1e-6);
        EXPECT_NEAR(OcctDist(m.centre, ob, &u, &v), r, 1e-7);
        EXPECT_NEAR(u, m.uB, 1e-5);
        EXPECT_NEAR(v, m.vB, 1e-5);
    }
}

TEST(RoundingSearchOcct, FilletCentreBetweenABicubicFaceAndAPlane)
{
    const Patch a = Floor();
    const auto oa = a.Occt();
    // The plane y = -0.05 tilted a little about x, facing -y.
    V3 n(0, -1, 0.2);
    n.Normalize();
    const BRay<double> plane({0, -0.05, 0}, n);
    const double r = 0.3, tol = 1e-10;
    Container<IterValFunctor<double>> f;
    for (int k = 0; k < 3; ++k) f.Move(new IterFilletFlatFunctor<double>(a.s, 0, plane, r), 3);
    ASSERT_TRUE(Solve(f, a.s, r, tol));
    const IterFilletFlatFunctor<double>& m = static_cast<const IterFilletFlatFunctor<double>&>(*f[1]);
    EXPECT_NEAR(std::fabs((m.centre - plane.origin).Dot(n)), r, 1e-9);
    EXPECT_NEAR(OcctDist(m.centre, oa), r, 1e-8);
}

}  // namespace
