#pragma once
// Our knot vectors and homogeneous nets as OpenCASCADE B-spline curves and surfaces with the same
// knots, poles and weights. Used only by the comparison tests and the benchmarks.

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <initializer_list>

#include "core/curves/BKnot.h"

namespace occt_bridge {

// A knot vector of the given degree with the values v.
inline BKnot<double> Knots(int degree, std::initializer_list<double> v)
{
    BKnot<double> k;
    k.degree = degree;
    for (double x : v) k.Add(x, 16);
    return k;
}

// Uniform knots over the given number of spans, clamped or not.
inline BKnot<double> Uniform(int degree, int spans, bool clamped)
{
    BKnot<double> k;
    k.AllocDefKnot(degree, clamped ? KNOT_CLAMPED : KNOT_UNCLAMPED, spans + degree);
    return k;
}

// Distinct knot values and their multiplicities (1-based OpenCASCADE arrays).
template <class T>
void KnotsAndMults(const BKnot<T>& U, TColStd_Array1OfReal& knots, TColStd_Array1OfInteger& mults)
{
    int distinct = 0;
    for (int i = 0; i < U.Count(); ++i)
        if (i == 0 || U[i] != U[i - 1]) ++distinct;
    knots.Resize(1, distinct, false);
    mults.Resize(1, distinct, false);
    int k = 0;
    for (int i = 0; i < U.Count(); ++i) {
        if (i == 0 || U[i] != U[i - 1]) {
            ++k;
            knots(k) = double(U[i]);
            mults(k) = 0;
        }
        ++mults(k);
    }
}

template <class T>
opencascade::handle<Geom_BSplineCurve> Curve(const BKnot<T>& U, const VectorArray<Vec4<T>, T>& Pw)
{
    TColgp_Array1OfPnt poles(1, Pw.Count());
    TColStd_Array1OfReal weights(1, Pw.Count());
    for (int i = 0; i < Pw.Count(); ++i) {
        const Vec4<T>& p = Pw[i];
        poles(i + 1) = gp_Pnt(double(p.x / p.w), double(p.y / p.w), double(p.z / p.w));
        weights(i + 1) = double(p.w);
    }
    TColStd_Array1OfReal knots(1, 1);
    TColStd_Array1OfInteger mults(1, 1);
    KnotsAndMults(U, knots, mults);
    return new Geom_BSplineCurve(poles, weights, knots, mults, U.degree);
}

template <class T>
opencascade::handle<Geom_BSplineSurface> Surface(const BKnot<T>& U, const BKnot<T>& V, const GridArray<Vec4<T>>& Pw)
{
    TColgp_Array2OfPnt poles(1, Pw.nRows, 1, Pw.nCols);
    TColStd_Array2OfReal weights(1, Pw.nRows, 1, Pw.nCols);
    for (int i = 0; i < Pw.nRows; ++i)
        for (int j = 0; j < Pw.nCols; ++j) {
            const Vec4<T>& p = Pw(i, j);
            poles(i + 1, j + 1) = gp_Pnt(double(p.x / p.w), double(p.y / p.w), double(p.z / p.w));
            weights(i + 1, j + 1) = double(p.w);
        }
    TColStd_Array1OfReal uk(1, 1), vk(1, 1);
    TColStd_Array1OfInteger um(1, 1), vm(1, 1);
    KnotsAndMults(U, uk, um);
    KnotsAndMults(V, vk, vm);
    return new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, U.degree, V.degree);
}

// The flat knot sequence of a curve (each knot repeated by its multiplicity).
inline void FlatKnots(const Geom_BSplineCurve& c, DynamicArray<double>& out)
{
    out.m_count = 0;
    for (int k = 1; k <= c.NbKnots(); ++k)
        for (int m = 0; m < c.Multiplicity(k); ++m) out.Add(c.Knot(k), 16);
}

}  // namespace occt_bridge
