#pragma once
// Crossings of cut segments and planes with polygon boundaries: the crossing record and the two
// free primitives behind Pol's intersection members (declared in Pol.h, bodies in PolIntersect.cpp).

#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/sort/Sort.h"

// One crossing of a cut with a polygon boundary. Lists of records sort by ascending cut_t.
struct PNTEDGPARAMPARAM {
    int pntI = -1;     // mesh point at the crossing, -1 while it is none
    int polPntI = -1;  // chain position of the vertex at the crossing, -1 inside an edge or the polygon
    Vec3<double> pnt{0.0, 0.0, 0.0};
    int edgI = -1;        // edge the crossing lies on, -1 inside the polygon
    double edg_t = -1.0;  // along edgI: 0 at its first vertex, 1 at its second; -1 unset
    double cut_t = -1.0;  // along the cut: 0 at its start, 1 at its end; -1 unset
};

template <>
struct SortOrder<PNTEDGPARAMPARAM> {
    static double Key(const PNTEDGPARAMPARAM& r) { return r.cut_t; }
};

// The one rule of every cutting stage for "within tol": a distance (or a parameter against its
// relative tolerance) counts as zero up to and including tol, so that a plane crossing, a vertex
// snap, a coplanar test and a point merge agree on a value that lies exactly at tol. The bound is
// widened by 1e-7 of tol, so that the rounding of a value computed at exactly tol (a parameter
// along an edge, a distance from a plane) does not decide.
inline bool IsWithinTol(double v, double tol)
{
    const double t = tol + tol * 1e-7;
    return v <= t && v >= -t;
}
// t lies in [0, 1] or within r of it (r a relative tolerance, by the same rule).
inline bool IsInUnitWithinTol(double t, double r)
{
    return t < 0.0 ? IsWithinTol(t, r) : t <= 1.0 || IsWithinTol(t - 1.0, r);
}

// Appends the crossing (cut_t, edg_t) of edge i (chain entry i to i + 1) unless a parameter lies
// outside [-rc, 1 + rc] x [-re, 1 + re]. Within re of an edge end the crossing is that vertex
// (parameters kept as given) and is added only when no record of the list holds the vertex yet.
void intersectPolygonEdge_template_addCut(const VectorArray<Vec3<double>, double>& pnts, const int* chain, int n,
                                          DynamicArray<PNTEDGPARAMPARAM>& out, int i, const Vec3<double>& a,
                                          const Vec3<double>& b, double cut_t, double edg_t, double rc, double re);

// a + p (b - a) = c + q (d - c): true when p lies in [-ta, 1 + ta] and q in [-tb, 1 + tb]. Lines
// whose determinant is below 1e-10 in size count as parallel: false, p and q untouched.
bool intersectLines2D_inside(double& p, double& q, const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c,
                             const Vec2<double>& d, double ta, double tb);
