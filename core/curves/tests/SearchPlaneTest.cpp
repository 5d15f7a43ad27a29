// The interval search in the view plane gives bit for bit what the five-sample minimiser gives over
// NSegPntDistAxisF distance objects, inside one knot span and across several, for every degree and
// both precisions.
#include <gtest/gtest.h>

#include <new>
#include <random>

#include "core/curves/Iterator.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

template <class T>
class SearchPlane : public ::testing::Test {
};
TYPED_TEST_SUITE(SearchPlane, Precisions);

// The search through the distance objects, as the minimiser drives them.
template <class T>
bool ByObjects(const NurbsSegment<T>& s, DistCut<T>& cut, const Vec3<T>& p, e_PAxis axis, T t0, T t1, T maxDist)
{
    if (t0 < s.StartT()) t0 = s.StartT();
    if (t1 > s.EndT()) t1 = s.EndT();
    if (!(t0 < t1)) return false;
    T bound = maxDist;
    typename Iterator<T>::Samples f;
    for (int k = 0; k < 5; ++k) f.Move(new (std::nothrow) NSegPntDistAxisF<T>(&s, &p, axis, &bound), 5);
    if (f.Count() != 5 || !Iterator<T>::Iterate5PntMin(f, t0, t1, 128)) return false;
    const IterPosDistFunctor<T>& m = Iterator<T>::F(f, 2);
    cut.Set(m.pos, m.t, m.dist);
    return true;
}

TYPED_TEST(SearchPlane, SameSamplesAsTheDistanceObjects)
{
    using T = TypeParam;
    std::mt19937 rng(27);
    std::uniform_real_distribution<double> c(-2, 2), w(0.5, 2), u(0, 1);
    int found = 0, missed = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const int degree = 1 + trial % 3, spans = 1 + trial % 4, n = spans + degree;
        VectorArray<Vec4<T>, T> pw;
        for (int j = 0; j < n; ++j) {
            const double ww = trial % 2 ? w(rng) : 1.0;
            pw.Add(Vec4<T>{T((j + c(rng)) * ww), T(c(rng) * ww), T(c(rng) * ww), T(ww)}, n);
        }
        BKnot<T> k;
        k.AllocDefKnot(degree, KNOT_CLAMPED, n);
        const NurbsSegment<T> s(pw, k, nullptr);
        const Vec3<T> p{T(c(rng) + spans * 0.5), T(c(rng)), T(c(rng))};
        const e_PAxis axis = static_cast<e_PAxis>(trial % 6);
        // Intervals inside one span, across several, past the ends and tiny ones.
        T t0 = T(u(rng) * spans), t1 = T(u(rng) * spans);
        if (trial % 5 == 0) t1 = t0 + T(1e-6);
        if (trial % 7 == 0) t0 = T(-1);
        if (t1 < t0) std::swap(t0, t1);
        // A bound that sometimes fails the search.
        const T maxDist = trial % 4 == 0 ? T(0.05) : std::numeric_limits<T>::max();
        DistCut<T> a, b;
        a.t = b.t = T(-7);
        const bool ra = s.IteratePntAxis(a, p, axis, t0, t1, maxDist);
        const bool rb = ByObjects(s, b, p, axis, t0, t1, maxDist);
        ASSERT_EQ(ra, rb) << "trial " << trial;
        EXPECT_EQ(a.t, b.t) << "trial " << trial;
        EXPECT_EQ(a.dist, b.dist) << "trial " << trial;
        ASSERT_EQ(bool(a.point), bool(b.point));
        if (a.point) {
            EXPECT_EQ(a.point->x, b.point->x);
            EXPECT_EQ(a.point->y, b.point->y);
            EXPECT_EQ(a.point->z, b.point->z);
        }
        ++(ra ? found : missed);
    }
    EXPECT_GT(found, 100);
    EXPECT_GT(missed, 10);
}

}  // namespace
