#pragma once
// Distance objects of the NURBS surface searches: the (u, v) objects of the 5 × 5 grid minimiser
// (nearest point to a point or to a ray's line) and the one-parameter objects of the iso-line
// searches, which run on the five-sample minimiser. Also the row choice of the surface drag and
// the orthogonal projection of a point onto a line through two points.

#include <cmath>

#include "core/curves/BBubble.h"
#include "core/curves/Iterator.h"
#include "core/curves/Range.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VEC.h"

template <class T>
class NurbsSurface;

// A sample of the grid minimiser: the surface point at (u, v) and its distance.
template <class T>
class IterPosDistFunctor2 {
public:
    Vec3<T> pos{T(0), T(0), T(0)};
    T dist = T(0);
    T u = T(0);
    T v = T(0);
    const NurbsSurface<T>* surf = nullptr;

    explicit IterPosDistFunctor2(const NurbsSurface<T>* s) : surf(s) {}
    virtual ~IterPosDistFunctor2() = default;
    virtual void Calculate(T pu, T pv) = 0;
    // The distance measured along the grid edge from this sample to other.
    virtual T CalculateEdgDist(const IterPosDistFunctor2& other) const = 0;
    // May the cell with the corners this, b, c and d still hold the answer.
    virtual bool IsInRange(const IterPosDistFunctor2& b, const IterPosDistFunctor2& c,
                           const IterPosDistFunctor2& d) const = 0;

protected:
    // Sets u, v and the surface point there.
    void CalcAt(T pu, T pv)
    {
        u = pu;
        v = pv;
        surf->CalcPnt(pos, pu, pv);
    }
    // Centre and half diagonal of the box of the four corner points.
    void CornerBox(const IterPosDistFunctor2& b, const IterPosDistFunctor2& c, const IterPosDistFunctor2& d,
                   Vec3<T>& centre, T& half) const
    {
        BBox<T, false> box;
        box.Set4Pnt(pos, b.pos, c.pos, d.pos);
        centre = (box.min + box.max) * T(0.5);
        half = std::sqrt((box.max - box.min).Length2()) * T(0.5);
    }
};

// Distance to a point; a cell is kept while [h - e, h + e] meets the accepted range.
template <class T>
class NSurfPntDistF : public IterPosDistFunctor2<T> {
public:
    const Vec3<T>* pnt;
    const Range<T>* range;

    NSurfPntDistF(const NurbsSurface<T>* s, const Vec3<T>* p, const Range<T>* r)
        : IterPosDistFunctor2<T>(s), pnt(p), range(r)
    {
    }
    void Calculate(T pu, T pv) override
    {
        this->CalcAt(pu, pv);
        this->dist = std::sqrt((this->pos - *pnt).Length2());
    }
    T CalculateEdgDist(const IterPosDistFunctor2<T>& o) const override { return pnt->DistEdg(this->pos, o.pos); }
    bool IsInRange(const IterPosDistFunctor2<T>& b, const IterPosDistFunctor2<T>& c,
                   const IterPosDistFunctor2<T>& d) const override
    {
        Vec3<T> centre;
        T e;
        this->CornerBox(b, c, d, centre, e);
        const T h = std::sqrt((centre - *pnt).Length2());
        return range->start <= h + e && range->end >= h - e;
    }
};

// Distance to a ray's line; a cell is kept while its bounding sphere comes within the tolerance.
template <class T>
class NSurfRayDistF : public IterPosDistFunctor2<T> {
public:
    const BRay<T>* ray;
    T tol;

    NSurfRayDistF(const NurbsSurface<T>* s, const BRay<T>* r, T maxDist)
        : IterPosDistFunctor2<T>(s), ray(r), tol(maxDist)
    {
    }
    void Calculate(T pu, T pv) override
    {
        this->CalcAt(pu, pv);
        this->dist = ray->Dist3D(this->pos);
    }
    T CalculateEdgDist(const IterPosDistFunctor2<T>& o) const override { return ray->DistEdge(this->pos, o.pos); }
    bool IsInRange(const IterPosDistFunctor2<T>& b, const IterPosDistFunctor2<T>& c,
                   const IterPosDistFunctor2<T>& d) const override
    {
        Vec3<T> centre;
        T e;
        this->CornerBox(b, c, d, centre, e);
        return tol >= ray->Dist3D(centre) - e;
    }
};

namespace surf_detail {
template <class T>
inline bool ChordNearRay(const BRay<T>& ray, const Vec3<T>& a, const Vec3<T>& b, T maxDist)
{
    const Vec3<T> c = (a + b) * T(0.5);
    const T half = std::sqrt((a - b).Length2()) * T(0.5);
    return ray.Dist3D(c) - half <= maxDist;
}
template <class T>
inline T PlaneDist(const Vec3<T>& a, const Vec3<T>& b, int ix, int iy)
{
    const T dx = a[ix] - b[ix], dy = a[iy] - b[iy];
    return std::sqrt(dx * dx + dy * dy);
}
// The point of an iso line: S(iso, x) on u = const (isoU), S(x, iso) on v = const.
template <class T, bool isoU>
inline void CalcIsoPnt(const NurbsSurface<T>& s, Vec3<T>& pos, T iso, T x)
{
    if constexpr (isoU) s.CalcPnt(pos, iso, x);
    else s.CalcPnt(pos, x, iso);
}
}  // namespace surf_detail

// Distance from a point of an iso line to a ray's line, x the free parameter.
template <class T, bool isoU>
class NSurfIsoRayDist : public IterPosDistFunctor<T> {
public:
    const NurbsSurface<T>* surf;
    const BRay<T>* ray;
    T iso;
    T maxDist;

    NSurfIsoRayDist(const NurbsSurface<T>* s, const BRay<T>* r, T i, T md) : surf(s), ray(r), iso(i), maxDist(md) {}
    void Calculate(T x) override
    {
        this->t = x;
        surf_detail::CalcIsoPnt<T, isoU>(*surf, this->pos, iso, x);
        this->dist = ray->Dist3D(this->pos);
    }
    bool IsInRange(const IterPosDistFunctor<T>& end) const override
    {
        return surf_detail::ChordNearRay(*ray, this->pos, end.pos, maxDist);
    }
};

// View-plane distance from a point of an iso line to a point, over the coordinates ix and iy of
// the view axis.
template <class T, bool isoU>
class NSurfIsoPntDistAxis : public IterPosDistFunctor<T> {
public:
    const NurbsSurface<T>* surf;
    const Vec3<T>* pnt;
    e_PAxis axis;
    int ix, iy;
    T iso;
    T maxDist;

    NSurfIsoPntDistAxis(const NurbsSurface<T>* s, const Vec3<T>* p, e_PAxis a, int x, int y, T i, T md)
        : surf(s), pnt(p), axis(a), ix(x), iy(y), iso(i), maxDist(md)
    {
    }
    void Calculate(T x) override
    {
        this->t = x;
        surf_detail::CalcIsoPnt<T, isoU>(*surf, this->pos, iso, x);
        this->dist = surf_detail::PlaneDist(this->pos, *pnt, ix, iy);
    }
    bool IsInRange(const IterPosDistFunctor<T>& end) const override
    {
        BBubble<T> b;
        b.Set2PntAxis(this->pos, end.pos, axis);
        return b.CalcDistMinMax2D(*pnt).first <= maxDist;
    }
};

// The objects on u = const, S(u, x), and on v = const, S(x, v).
template <class T>
using NSurfIsoURayDistF = NSurfIsoRayDist<T, true>;
template <class T>
using NSurfIsoVRayDistF = NSurfIsoRayDist<T, false>;
template <class T>
using NSurfIsoUPntDistAxisF = NSurfIsoPntDistAxis<T, true>;
template <class T>
using NSurfIsoVPntDistAxisF = NSurfIsoPntDistAxis<T, false>;

// ((p - a)·(b - a)) / |b - a|², 0 when a = b; the two axis arguments are not used.
template <class T>
inline T ProjectionPntToLine2PntORTHO(const Vec3<T>& p, const Vec3<T>& a, const Vec3<T>& b, int, int)
{
    const Vec3<T> d = b - a;
    const T dd = d.Dot(d);
    if (dd == T(0)) return T(0);
    return (p - a).Dot(d) / dd;
}

// The one or two rows (columns) a surface drag moves: i1 is the row of the largest basis value and
// e1 its basis index, count the number of rows. With fixed the row stays alone; with three rows or
// more the boundary rows never move.
template <class T>
inline void FindRepositionP12bestIndexes_legacy(int& i1, int& e1, int& i2, int& e2, int count, bool fixed)
{
    if (fixed) {
        i2 = i1;
        e2 = e1;
        return;
    }
    if (count == 2) {
        if (i1 == 1) {
            i1 = 0;
            --e1;
        }
        i2 = i1 + 1;
        e2 = e1 + 1;
        return;
    }
    if (i1 == 0) {
        i1 = 1;
        ++e1;
    } else if (i1 == count - 1) {
        i1 = count - 2;
        --e1;
    } else if (i1 != 1 && i1 != count - 2) {
        if (e1 == 1) {
            i2 = i1 + 1;
            e2 = e1 + 1;
            return;
        }
        i2 = i1;
        e2 = e1;
        --i1;
        --e1;
        return;
    }
    i2 = i1;
    e2 = e1;
}

// Made once, in NurbsSurface.cpp (double only); including files do not make them again.
extern template class IterPosDistFunctor2<double>;
extern template class NSurfPntDistF<double>;
extern template class NSurfRayDistF<double>;
extern template class NSurfIsoRayDist<double, true>;
extern template class NSurfIsoRayDist<double, false>;
extern template class NSurfIsoPntDistAxis<double, true>;
extern template class NSurfIsoPntDistAxis<double, false>;
extern template bool Iterator<double>::IterateGrid25PntMin(Container<IterPosDistFunctor2<double>>&, const Vec2<double>&,
                                                           const Vec2<double>&, int);
extern template double ProjectionPntToLine2PntORTHO(const Vec3<double>&, const Vec3<double>&, const Vec3<double>&, int,
                                                    int);
extern template void FindRepositionP12bestIndexes_legacy<double>(int&, int&, int&, int&, int, bool);
