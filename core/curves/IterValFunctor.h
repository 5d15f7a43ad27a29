#pragma once
// The value objects of the bracketing bisection (Iterator::IterateValue): each measures, at one
// parameter across a side of a NURBS surface, the quantity a rounding size is matched against.
// The parameter runs across the side (u for the odd sides, v for the even ones) and the other
// parameter stays at the middle of its range.

#include <cmath>

#include "core/curves/BKnot.h"
#include "core/curves/NurbsSurface.h"
#include "core/curves/Range.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VEC.h"

template <class T>
class IterValFunctor {
public:
    T x = T(0);  // the parameter last evaluated
    bool valid = false;
    T value = T(0);  // the result at x

    IterValFunctor() = default;
    IterValFunctor(const IterValFunctor&) = delete;
    virtual ~IterValFunctor() = default;
    virtual void Calculate(T px) = 0;
    // Takes the fields that describe o's result.
    virtual void Copy(const IterValFunctor& o)
    {
        x = o.x;
        valid = o.valid;
        value = o.value;
    }
    virtual IterValFunctor& operator=(const IterValFunctor& o)
    {
        Copy(o);
        return *this;
    }

    // (u, v) of parameter t across side, the other parameter at the middle of its range.
    static Vec2<T> SideUV(const NurbsSurface<T>& s, int side, T t)
    {
        if (side & 1) return Vec2<T>(t, MidAlong(s, side));
        return Vec2<T>(MidAlong(s, side), t);
    }
    static T MidAlong(const NurbsSurface<T>& s, int side)
    {
        const BKnot<T>& K = (side & 1) ? s.knotV : s.knotU;
        return (K.StartT() + K.EndT()) / T(2);
    }
    // The knot vector across side.
    static const BKnot<T>& Across(const NurbsSurface<T>& s, int side) { return (side & 1) ? s.knotU : s.knotV; }
    // The frame of side at its middle: I along the side, J into the surface, K the normal.
    static CSys<T> SideFrame(const NurbsSurface<T>& s, int side)
    {
        CSys<T> cs;
        s.CalcEdgCSys(cs, side, MidAlong(s, side));
        return cs;
    }
    // The iso parameters of a knot vector; one not clamped at both ends counts as closed.
    static void IsoList(DynamicArray<T>& out, const BKnot<T>& K) { K.CalcIsoT(out, 0, !K.IsClamped(), false); }

protected:
    template <class D>
    static const D* As(const IterValFunctor& o)
    {
        return dynamic_cast<const D*>(&o);
    }
};

// A chamfer next to a planar face: the distance from the surface point along dir to the plane.
template <class T>
class IterChamferFlatFunctor : public IterValFunctor<T> {
public:
    const NurbsSurface<T>& surf;
    int side;
    BRay<T> plane;  // a point of the flat face and its normal
    T distance;
    Vec3<T> dir{T(0), T(0), T(0)};
    T u = T(0), v = T(0);

    // dir: from the surface normal towards the plane normal, both unit, at the middle of the side;
    // none (the functor never valid) when the two agree.
    IterChamferFlatFunctor(const NurbsSurface<T>& s, int sd, const BRay<T>& pl, T dist)
        : surf(s), side(sd), plane(pl), distance(dist)
    {
        Vec3<T> n = plane.direction;
        n.Normalize();
        dir = n - this->SideFrame(surf, side).K;
        hasDir = dir.Normalize();
    }
    void Calculate(T px) override
    {
        this->x = px;
        const Vec2<T> uv = this->SideUV(surf, side, px);
        u = uv.x;
        v = uv.y;
        Vec3<T> S;
        surf.CalcPnt(S, u, v);
        this->value = BRay<T>(S, dir).IntersectRayPlane(plane);
        this->valid = hasDir;
    }
    void Copy(const IterValFunctor<T>& o) override
    {
        IterValFunctor<T>::Copy(o);
        if (const IterChamferFlatFunctor* c = this->template As<IterChamferFlatFunctor>(o)) {
            u = c->u;
            v = c->v;
        }
    }

private:
    bool hasDir = false;
};

// A fillet next to a planar face: the distance from the plane of the centre one radius behind the
// surface point.
template <class T>
class IterFilletFlatFunctor : public IterValFunctor<T> {
public:
    const NurbsSurface<T>& surf;
    int side;
    BRay<T> plane;
    T radius;
    T u = T(0), v = T(0);
    Vec3<T> centre{T(0), T(0), T(0)};

    IterFilletFlatFunctor(const NurbsSurface<T>& s, int sd, const BRay<T>& pl, T r)
        : surf(s), side(sd), plane(pl), radius(r)
    {
    }
    void Calculate(T px) override
    {
        this->x = px;
        const Vec2<T> uv = this->SideUV(surf, side, px);
        u = uv.x;
        v = uv.y;
        BRay<T> pn;
        surf.CalcPntNorm(pn, u, v);
        centre = pn.origin - pn.direction * radius;
        this->value = std::fabs(ProjParam(centre, plane));
        // A plane without a normal measures nothing.
        this->valid = plane.direction.Length2() > T(0);
    }
    void Copy(const IterValFunctor<T>& o) override
    {
        IterValFunctor<T>::Copy(o);
        if (const IterFilletFlatFunctor* c = this->template As<IterFilletFlatFunctor>(o)) {
            u = c->u;
            v = c->v;
            centre = c->centre;
        }
    }

    // Parameter of p's projection on the plane's normal line (its signed distance for a unit
    // normal); 0 for a plane without a normal.
    static T ProjParam(const Vec3<T>& p, const BRay<T>& pl)
    {
        const T nn = pl.direction.Length2();
        if (!(nn > T(0))) return T(0);
        return (p - pl.origin).Dot(pl.direction) / nn;
    }
};

namespace iterval_detail {
// The cells between consecutive iso parameters, u-major and v-minor: fn(uv0, uv1) for each until
// it returns true.
template <class T, class Fn>
bool ForEachIsoCell(const DynamicArray<T>& isoU, const DynamicArray<T>& isoV, Fn fn)
{
    for (int i = 0; i + 1 < isoU.m_count; ++i)
        for (int j = 0; j + 1 < isoV.m_count; ++j) {
            const Vec2<T> uv0(isoU.m_array[i], isoV.m_array[j]), uv1(isoU.m_array[i + 1], isoV.m_array[j + 1]);
            if (fn(uv0, uv1)) return true;
        }
    return false;
}
}  // namespace iterval_detail

// A fillet between two NURBS faces: the distance from surface b of the centre one radius behind
// the point of surface a, searched cell by cell of b; a cell where b comes within tolerance of
// the radius gives the answer.
template <class T>
class IterFilletUVFunctor : public IterValFunctor<T> {
public:
    const NurbsSurface<T>& a;
    const NurbsSurface<T>& b;
    int side;
    T radius;
    T tolerance;
    DynamicArray<T> isoU, isoV;  // of b
    Vec3<T> centre{T(0), T(0), T(0)};
    T uA = T(0), vA = T(0);
    T uB = T(0), vB = T(0);

    IterFilletUVFunctor(const NurbsSurface<T>& sa, const NurbsSurface<T>& sb, int sd, T r, T tol)
        : a(sa), b(sb), side(sd), radius(r), tolerance(tol)
    {
        this->IsoList(isoU, b.knotU);
        this->IsoList(isoV, b.knotV);
    }
    // The value is the smallest distance a cell's search ended at (each lies on the same side of
    // the radius as b's nearest distance), or the accepted one.
    void Calculate(T px) override
    {
        this->x = px;
        const Vec2<T> uv = this->SideUV(a, side, px);
        uA = uv.x;
        vA = uv.y;
        BRay<T> pn;
        a.CalcPntNorm(pn, uA, vA);
        centre = pn.origin - pn.direction * radius;
        this->valid = false;
        const Range<T> range{radius - tolerance, radius + tolerance};
        iterval_detail::ForEachIsoCell(isoU, isoV, [&](const Vec2<T>& uv0, const Vec2<T>& uv1) {
            DistCut2<T> cut;
            const bool hit = b.IteratePnt(cut, centre, uv0, uv1, range);
            const T d = std::sqrt((cut.point - centre).Length2());
            if (hit || !this->valid || d < this->value) this->value = d;
            this->valid = true;
            if (!hit) return false;
            uB = cut.uv.x;
            vB = cut.uv.y;
            return true;
        });
    }
    void Copy(const IterValFunctor<T>& o) override
    {
        IterValFunctor<T>::Copy(o);
        if (const IterFilletUVFunctor* c = this->template As<IterFilletUVFunctor>(o)) {
            centre = c->centre;
            uA = c->uA;
            vA = c->vA;
            uB = c->uB;
            vB = c->vB;
        }
    }
};

// A chamfer between two NURBS faces: the distance from the point of surface a along dir to
// where that line meets surface b, searched cell by cell of b.
template <class T>
class IterChamferUVFunctor : public IterValFunctor<T> {
public:
    const NurbsSurface<T>& a;
    const NurbsSurface<T>& b;
    int sideA;
    T length;
    T tolerance;
    Vec3<T> dir{T(0), T(0), T(0)};
    DynamicArray<T> isoU, isoV;  // of b
    T uA = T(0), vA = T(0);
    T uB = T(0), vB = T(0);

    // dir: from a's side direction towards b's, both at the middle of their sides; none (the
    // functor never valid) when the two agree.
    IterChamferUVFunctor(const NurbsSurface<T>& sa, const NurbsSurface<T>& sb, int sdA, int sdB, T len, T tol)
        : a(sa), b(sb), sideA(sdA), length(len), tolerance(tol)
    {
        dir = this->SideFrame(b, sdB).J - this->SideFrame(a, sdA).J;
        hasDir = dir.Normalize();
        this->IsoList(isoU, b.knotU);
        this->IsoList(isoV, b.knotV);
    }
    void Calculate(T px) override
    {
        this->x = px;
        const Vec2<T> uv = this->SideUV(a, sideA, px);
        uA = uv.x;
        vA = uv.y;
        Vec3<T> S;
        a.CalcPnt(S, uA, vA);
        this->valid = false;
        if (!hasDir) return;
        const BRay<T> ray(S, dir);
        iterval_detail::ForEachIsoCell(isoU, isoV, [&](const Vec2<T>& uv0, const Vec2<T>& uv1) {
            DistCut2<T> cut;
            if (!b.IterateRay(cut, ray, uv0, uv1, tolerance)) return false;
            this->valid = true;
            this->value = std::sqrt((cut.point - S).Length2());
            uB = cut.uv.x;
            vB = cut.uv.y;
            return true;
        });
    }
    void Copy(const IterValFunctor<T>& o) override
    {
        IterValFunctor<T>::Copy(o);
        if (const IterChamferUVFunctor* c = this->template As<IterChamferUVFunctor>(o)) {
            uA = c->uA;
            vA = c->vA;
            uB = c->uB;
            vB = c->vB;
        }
    }

private:
    bool hasDir = false;
};
