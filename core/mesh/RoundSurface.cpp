// RoundSurface: fillet, chamfer and blend sizes turned into face offsets, in closed form or by bisection.

#include "core/mesh/RoundSurface.h"

#include <cmath>
#include <limits>
#include <new>

#include "core/curves/DistCut.h"
#include "core/curves/IterValFunctor.h"
#include "core/curves/Iterator.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/Range.h"
#include "core/foundation/Container.h"

namespace {

// This cap applies to each span separately, as every IterateValue call gets it anew.
constexpr int kMaxIter = 128;

// The callers test this before a side index reaches the surface, and any other number makes them
// return false or 0.
bool IsSide(int side) { return side >= 0 && side <= 3; }

// Three value objects of one kind: low, middle, high.
template <class F, class B, class... A>
bool MakeThree(Container<B>& f, const A&... args)
{
    // All three objects start from the same arguments; the bisection then moves them to different
    // parameters.
    for (int k = 0; k < 3; ++k) {
        F* g = new (std::nothrow) F(args...);
        if (!g) return false;
        f.Move(g, 3);
    }
    // Move takes ownership even when the append fails, so the count is what shows that all three
    // are in place.
    return f.Count() == 3;
}

// The spans between the iso parameters across side, those next to the side first when nearFirst.
template <class T>
void SideSpans(DynamicArray<Range<T>>& spans, const NurbsSurface<T>& s, int side, bool nearFirst)
{
    // Sides 1 and 2 lie at the upper end of the parameter across them, so the spans nearest to
    // them are the last ones and the list has to be turned round. For sides 0 and 3 the rising
    // order already begins at the side.
    const bool reversed = nearFirst && (side == 1 || side == 2);
    IterValFunctor<T>::Across(s, side).CalcIsoRangesT(spans, reversed);
}

// Distance of X from the planar face's boundary segment, when it can be had.
template <class T>
bool FlatDist(T& flatDist, const BaseSegment<T>& flatEdge, const Vec3<T>& X)
{
    DistCut<T> cut;
    // The largest possible distance as limit means that no foot point is refused for being too far
    // away. On failure flatDist keeps its old value.
    if (!flatEdge.IteratePnt(cut, X, std::numeric_limits<T>::max(), T(0))) return false;
    flatDist = cut.dist;
    return true;
}

}  // namespace

template <class T>
T RoundSurface<T>::CalculateFilletFlat(const Vec3<T>& normalA, const Vec3<T>& normalB, T radius)
{
    // For normals at a right angle theta is pi/2, so the divisor is tan(pi/4) = 1 and a radius of
    // 2 gives an offset of 2. At 120 degrees the divisor is tan(30 degrees), about 0.577, and the
    // offset grows to about 3.46. Near pi the divisor tends to 0, which the upper limit keeps out.
    const T theta = normalA.Angle(normalB);
    if (theta < T(0.001) || theta > T(VEC_PI) - T(0.001)) return T(0);
    return radius / std::tan(T(VEC_PI) / T(2) - theta / T(2));
}

template <class T>
bool RoundSurface<T>::CalculateChamferIsoFlat(Vec2<T>& uv, T& flatDist, const NurbsSurface<T>& surf, int side,
                                              const BRay<T>& plane, const BaseSegment<T>& flatEdge, T length,
                                              T tolerance)
{
    // Written as a negated comparison so that a NaN length is refused as well.
    if (!(length >= tolerance) || !IsSide(side)) return false;
    Container<IterValFunctor<T>> f;
    if (!MakeThree<IterChamferFlatFunctor<T>>(f, surf, side, plane, length)) return false;
    DynamicArray<Range<T>> spans;
    SideSpans(spans, surf, side, true);
    for (int k = 0; k < spans.m_count; ++k) {
        if (!Iterator<T>::IterateValue(f, spans.m_array[k].start, spans.m_array[k].end, length, tolerance, kMaxIter))
            continue;
        // The middle object holds the result of the bisection. The cast is valid because MakeThree
        // filled f with exactly this type.
        const IterChamferFlatFunctor<T>& m = static_cast<const IterChamferFlatFunctor<T>&>(*f[1]);
        uv = Vec2<T>(m.u, m.v);
        // A span can end on a point that is invalid or misses the length; the search then goes on
        // with the next span, although uv has already been overwritten.
        if (!m.valid || !(std::fabs(m.value - length) < tolerance)) continue;
        Vec3<T> S;
        surf.CalcPnt(S, m.u, m.v);
        const BRay<T> ray(S, m.dir);
        // X is where the line from the surface point along the chamfer direction meets the plane,
        // and its distance from flatEdge becomes flatDist.
        const Vec3<T> X = S + m.dir * ray.IntersectRayPlane(plane);
        if (FlatDist(flatDist, flatEdge, X)) return true;
    }
    return false;
}

template <class T>
bool RoundSurface<T>::CalculateFilletIsoFlat(Vec3<T>& centre, Vec2<T>& uv, T& flatDist, const NurbsSurface<T>& surf,
                                             int side, const BRay<T>& plane, const BaseSegment<T>& flatEdge, T radius,
                                             T tolerance)
{
    if (!(radius >= tolerance) || !IsSide(side)) return false;
    Container<IterValFunctor<T>> f;
    if (!MakeThree<IterFilletFlatFunctor<T>>(f, surf, side, plane, radius)) return false;
    DynamicArray<Range<T>> spans;
    SideSpans(spans, surf, side, true);
    for (int k = 0; k < spans.m_count; ++k) {
        if (!Iterator<T>::IterateValue(f, spans.m_array[k].start, spans.m_array[k].end, radius, tolerance, kMaxIter))
            continue;
        const IterFilletFlatFunctor<T>& m = static_cast<const IterFilletFlatFunctor<T>&>(*f[1]);
        uv = Vec2<T>(m.u, m.v);
        if (!m.valid || !(std::fabs(m.value - radius) < tolerance)) continue;
        // The foot of the centre on the plane.
        const Vec3<T> X = m.centre - plane.direction * IterFilletFlatFunctor<T>::ProjParam(m.centre, plane);
        // The centre is handed out only once the distance is known, so a false result leaves the
        // caller's centre untouched.
        if (FlatDist(flatDist, flatEdge, X)) {
            centre = m.centre;
            return true;
        }
    }
    return false;
}

template <class T>
T RoundSurface<T>::CalculateBlend(const NurbsSurface<T>& surf, int side, T distance)
{
    if (!IsSide(side)) return T(0);
    NurbsSegment<T> iso;
    surf.CalcIsoSeg(iso, side, IterValFunctor<T>::MidAlong(surf, side));
    if (iso.Count() < 2) return T(0);
    iso.AllocLength(T(1e-10));
    const T L = iso.CalcLength();
    // Also catches a NaN length, which would slip through a plain test for L <= 0.
    if (!(L > T(0))) return T(0);
    const T d = distance < T(0) ? T(0) : (distance > L ? L : distance);
    // Sides 1 and 2 sit at the end of the iso line, so their distance is taken off the full
    // length. With L = 10, d = 3 and a parameter running evenly from 0 to 1, side 2 gives s = 7
    // and t = 0.7, and the mirrored return value is 0.3.
    const T s = side == 0 || side == 3 ? d : L - d;
    // Both ends are answered directly, so the length inversion only sees lengths strictly inside
    // the line.
    const T t = s <= T(0) ? iso.StartT() : (s >= L ? iso.EndT() : iso.CalcLengthT(s));
    if (!(t >= iso.StartT() && t <= iso.EndT())) return T(0);
    return side == 0 || side == 3 ? t : iso.StartT() + iso.EndT() - t;
}

template <class T>
bool RoundSurface<T>::CalculateFilletIsoNurbs(Vec3<T>&, Vec2<T>& uvA, const NurbsSurface<T>& a, int sideA,
                                              const NurbsSurface<T>& b, T radius, T tolerance)
{
    if (!(radius >= tolerance) || !IsSide(sideA)) return false;
    Container<IterValFunctor<T>> f;
    if (!MakeThree<IterFilletUVFunctor<T>>(f, a, b, sideA, radius, tolerance)) return false;
    DynamicArray<Range<T>> spans;
    // The spans are not turned towards the side here, so where several spans hold a solution the
    // first one in list order wins.
    SideSpans(spans, a, sideA, false);
    for (int k = 0; k < spans.m_count; ++k) {
        if (!Iterator<T>::IterateValue(f, spans.m_array[k].start, spans.m_array[k].end, radius, tolerance, kMaxIter))
            continue;
        const IterFilletUVFunctor<T>& m = static_cast<const IterFilletUVFunctor<T>&>(*f[1]);
        uvA = Vec2<T>(m.uA, m.vA);
        return true;
    }
    return false;
}

template <class T>
bool RoundSurface<T>::CalculateChamferIsoNurbs(Vec2<T>& uvA, Vec2<T>& uvB, const NurbsSurface<T>& a,
                                               const NurbsSurface<T>& b, int sideA, int sideB, T length, T tolerance)
{
    if (!(length >= tolerance) || !IsSide(sideA) || !IsSide(sideB)) return false;
    Container<IterValFunctor<T>> f;
    if (!MakeThree<IterChamferUVFunctor<T>>(f, a, b, sideA, sideB, length, tolerance)) return false;
    DynamicArray<Range<T>> spans;
    SideSpans(spans, a, sideA, false);
    for (int k = 0; k < spans.m_count; ++k) {
        if (!Iterator<T>::IterateValue(f, spans.m_array[k].start, spans.m_array[k].end, length, tolerance, kMaxIter))
            continue;
        const IterChamferUVFunctor<T>& m = static_cast<const IterChamferUVFunctor<T>&>(*f[1]);
        // Both parameter pairs come from the same object and so belong to one and the same
        // chamfer.
        uvA = Vec2<T>(m.uA, m.vA);
        uvB = Vec2<T>(m.uB, m.vB);
        return true;
    }
    return false;
}

// The method bodies exist only in this source file and the header declares the instance extern, so
// another number type needs its own line here.
template class RoundSurface<double>;
