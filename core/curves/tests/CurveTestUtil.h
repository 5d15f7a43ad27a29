#pragma once
// Shared helpers of the curves tests: arrays from lists and the per-precision tolerance.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "core/curves/BKnot.h"
#include "core/curves/BaseSegment.h"
#include "core/curves/tests/WorldCSys.h"

using Precisions = ::testing::Types<float, double>;

// 1e-5 relative in float, 1e-12 in double (scaled by the magnitude when it is above 1).
template <class T>
inline double Tol(double magnitude = 1)
{
    const double base = std::is_same_v<T, float> ? 1e-5 : 1e-12;
    return base * (std::fabs(magnitude) > 1 ? std::fabs(magnitude) : 1);
}

template <class T>
BKnot<T> Knots(int degree, std::initializer_list<double> v)
{
    BKnot<T> k;
    k.degree = degree;
    for (double x : v) k.Add(T(x), 8);
    return k;
}

template <class T>
DynamicArray<T> Values(std::initializer_list<double> v)
{
    DynamicArray<T> a;
    for (double x : v) a.Add(T(x), 8);
    return a;
}

template <class T>
VectorArray<Vec3<T>, T> Points3(std::initializer_list<Vec3<double>> v)
{
    VectorArray<Vec3<T>, T> a;
    for (const Vec3<double>& p : v) a.Add(Vec3<T>(T(p.x), T(p.y), T(p.z)), 8);
    return a;
}

// Homogeneous control points from Cartesian points and weights.
template <class T>
VectorArray<Vec4<T>, T> Net(std::initializer_list<Vec3<double>> pts, std::initializer_list<double> w = {})
{
    VectorArray<Vec4<T>, T> a;
    auto wi = w.begin();
    for (const Vec3<double>& p : pts) {
        const double ww = wi != w.end() ? *wi++ : 1.0;
        a.Add(Vec4<T>(T(p.x * ww), T(p.y * ww), T(p.z * ww), T(ww)), 8);
    }
    return a;
}

template <class T, class A>
void ExpectValues(const A& a, std::initializer_list<double> v, double tol)
{
    ASSERT_EQ(a.Count(), static_cast<int>(v.size()));
    int k = 0;
    for (double x : v) {
        EXPECT_NEAR(double(a[k]), x, tol) << "at " << k;
        ++k;
    }
}

template <class V>
void ExpectNear3(const V& a, const Vec3<double>& b, double tol)
{
    EXPECT_NEAR(double(a.x), b.x, tol);
    EXPECT_NEAR(double(a.y), b.y, tol);
    EXPECT_NEAR(double(a.z), b.z, tol);
}

// The points of a segment at its start and end parameters.
template <class T>
Vec3<T> StartOf(const BaseSegment<T>& s)
{
    Vec3<T> p;
    s.CalcPnt(p, s.StartT());
    return p;
}
template <class T>
Vec3<T> EndOf(const BaseSegment<T>& s)
{
    Vec3<T> p;
    s.CalcPnt(p, s.EndT());
    return p;
}
