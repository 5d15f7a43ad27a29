#pragma once
// Our segments as OpenCASCADE curves for the search and intersection comparisons: the 3D curve of
// the same knots, poles and weights, and its plane copy in a view. Used only by the comparison
// tests and the benchmarks.

#include <Geom2d_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include "core/curves/NurbsSegment.h"
#include "core/curves/reftests/OcctBridge.h"

namespace occt_bridge {

inline opencascade::handle<Geom_BSplineCurve> Curve(const NurbsSegment<double>& s) { return Curve(s.knot, s.pw); }

// The plane coordinates of the view (x = xpaxis, y = ypaxis) of every pole, weights and knots kept.
inline opencascade::handle<Geom2d_BSplineCurve> Curve2d(const NurbsSegment<double>& s, e_PAxis axis)
{
    const int x = xpaxis[axis], y = ypaxis[axis];
    const int n = s.pw.Count();
    TColgp_Array1OfPnt2d poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; ++i) {
        const Vec4<double>& p = s.pw[i];
        const Vec3<double> c(p.x / p.w, p.y / p.w, p.z / p.w);
        poles(i + 1) = gp_Pnt2d(c[x], c[y]);
        weights(i + 1) = p.w;
    }
    TColStd_Array1OfReal knots(1, 1);
    TColStd_Array1OfInteger mults(1, 1);
    KnotsAndMults(s.knot, knots, mults);
    return new Geom2d_BSplineCurve(poles, weights, knots, mults, s.knot.degree);
}

}  // namespace occt_bridge
