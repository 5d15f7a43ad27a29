/*
 * Checks surface points and derivatives against exact values on a flat unit square and against
 * central differences on a curved rational patch, once for each type in the Precisions suite.
 * Derivatives take two steps: SurfaceDerivsAlg1 fills the derivatives of the weighted coordinates
 * and of the weights, then RatSurfaceDerivs combines both into those of the surface, so the calls
 * must keep this order. Both work through arrays of row pointers, built here over local 2D arrays.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/SurfacePoint.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {
// A biquadratic rational patch over 3 × 4 control points with uneven weights.
template <class T>
struct Patch {
    BKnot<T> U = Knots<T>(2, {0, 0, 0, 1, 1, 1});
    // Four control points of degree 2 need 4 + 2 + 1 = 7 knots.
    BKnot<T> V = Knots<T>(2, {0, 0, 0, 0.4, 1, 1, 1});
    GridArray<Vec4<T>> Pw;
    Patch()
    {
        Pw.Alloc(3, 4);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) {
                // The weights run through 1, 1.3 and 1.6; equal weights would cancel out and leave
                // the quotient rule untested.
                const double w = 1 + 0.3 * ((i + j) % 3);
                const double x = i, y = j, z = std::sin(i + 0.5 * j);
                Pw(i, j) = Vec4<T>(T(x * w), T(y * w), T(z * w), T(w));
            }
    }
    Vec3<double> At(double u, double v) const
    {
        Vec3<T> s;
        // 2 and 3 are the highest row and column indices, not degrees; the degrees come with the
        // knots.
        SurfacePoint(2, U, 3, V, Pw.rows, T(u), T(v), s);
        return {double(s.x), double(s.y), double(s.z)};
    }
};
}  // namespace

template <class T>
class SurfacePointTest : public ::testing::Test {
};
TYPED_TEST_SUITE(SurfacePointTest, Precisions);

TYPED_TEST(SurfacePointTest, BilinearPatch)
{
    using T = TypeParam;
    const BKnot<T> U = Knots<T>(1, {0, 0, 1, 1});
    GridArray<Vec4<T>> Pw;
    Pw.Alloc(2, 2);
    Pw(0, 0) = Vec4<T>(T(0), T(0), T(0), T(1));
    Pw(1, 0) = Vec4<T>(T(1), T(0), T(0), T(1));
    Pw(1, 1) = Vec4<T>(T(1), T(1), T(0), T(1));
    Pw(0, 1) = Vec4<T>(T(0), T(1), T(0), T(1));
    Vec3<T> S;
    SurfacePoint(1, U, 1, U, Pw.rows, T(0.5), T(0.5), S);
    ExpectNear3(S, {0.5, 0.5, 0}, 0);

    Vec3<T> A[2][2], SKL[2][2];
    T w[2][2];
    Vec3<T>* Ar[2] = {A[0], A[1]};
    Vec3<T>* Sr[2] = {SKL[0], SKL[1]};
    T* wr[2] = {w[0], w[1]};
    SurfaceDerivsAlg1(1, U, 1, U, Pw.rows, T(0.25), T(0.5), 1, Ar, wr);
    RatSurfaceDerivs(Ar, wr, 1, Sr);
    ExpectNear3(SKL[0][0], {0.25, 0.5, 0}, 0);
    ExpectNear3(SKL[1][0], {1, 0, 0}, 0);
    ExpectNear3(SKL[0][1], {0, 1, 0}, 0);
    const Vec3<T> nrm = SKL[0][1].Cross(SKL[1][0]);
    ExpectNear3(nrm, {0, 0, -1}, 0);  // the surface normal is Sv × Su
}

TYPED_TEST(SurfacePointTest, RationalDerivativesMatchDifferences)
{
    using T = TypeParam;
    const Patch<T> s;
    // The difference divides rounding by 2h: an error of 1e-7 over 2e-6 is already 0.05, so float
    // takes the wider step and a looser tolerance.
    const double h = std::is_same_v<T, float> ? 1e-2 : 1e-6;
    const double tol = std::is_same_v<T, float> ? 5e-2 : 1e-6;
    // Off the knot 0.4: differences need a smooth span.
    for (double u : {0.1, 0.5, 0.9})
        for (double v : {0.2, 0.55, 0.7}) {
            Vec3<T> A[3][3], SKL[3][3];
            T w[3][3];
            Vec3<T>* Ar[3] = {A[0], A[1], A[2]};
            Vec3<T>* Sr[3] = {SKL[0], SKL[1], SKL[2]};
            T* wr[3] = {w[0], w[1], w[2]};
            SurfaceDerivsAlg1(2, s.U, 3, s.V, s.Pw.rows, T(u), T(v), 2, Ar, wr);
            RatSurfaceDerivs(Ar, wr, 2, Sr);
            ExpectNear3(SKL[0][0], s.At(u, v), Tol<T>(10));
            const Vec3<double> du = (s.At(u + h, v) - s.At(u - h, v)) / (2 * h);
            const Vec3<double> dv = (s.At(u, v + h) - s.At(u, v - h)) / (2 * h);
            ExpectNear3(SKL[1][0], du, tol);
            ExpectNear3(SKL[0][1], dv, tol);
            const Vec3<double> duv =
                (s.At(u + h, v + h) - s.At(u + h, v - h) - s.At(u - h, v + h) + s.At(u - h, v - h)) / (4 * h * h);
            // Dividing by 4h² = 4e-12 turns rounding of 1e-16 into about 2.5e-5, hence the looser
            // 1e-3.
            if constexpr (std::is_same_v<T, double>) ExpectNear3(SKL[1][1], duv, 1e-3);
        }
}
