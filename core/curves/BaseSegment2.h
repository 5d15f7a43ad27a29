/*
 * Evaluates flat segments, gives their control points and tests two straight ones for a crossing,
 * behind one interface templated on the number type. A line is filled through AllocLine, which
 * stores both ends and the box together; the NURBS arrays and their box are filled from outside.
 * The ints behind the index operator sit beside the coordinates and play no part in evaluation.
 * CalcIntersect reads the stored box before anything else, so the ends of a line should change
 * only through AllocLine.
 */
#pragma once
// Two-dimensional segments, the flat copies of segments in a coordinate system's XY plane: the
// straight LineSegment2D and the rational NurbsSegment2D (homogeneous points (x·w, y·w, w)).

#include "core/curves/BKnot.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

template <class T>
class BaseSegment2 {
public:
    BBox2D<T, false> box;

    BaseSegment2() = default;
    BaseSegment2(const BaseSegment2&) = delete;
    BaseSegment2& operator=(const BaseSegment2&) = delete;
    virtual ~BaseSegment2() = default;

    virtual int Count() const = 0;
    virtual int& operator[](int i) = 0;
    virtual const int& operator[](int i) const = 0;
    virtual void CalcPnt(Vec2<T>& p, T t) const = 0;
    virtual void CalcCP(Vec2<T>& p, int i) const = 0;
};

template <class T>
class LineSegment2D : public BaseSegment2<T> {
public:
    int pnt[2] = {-1, -1};
    Vec2<T> cp[2] = {{T(0), T(0)}, {T(0), T(0)}};

    LineSegment2D() = default;
    LineSegment2D(const Vec2<T>& a, const Vec2<T>& b) { AllocLine(a, b); }

    void AllocLine(const Vec2<T>& a, const Vec2<T>& b)
    {
        cp[0] = a;
        cp[1] = b;
        // Both entries fall back to -1, so values for pnt have to be written after this call.
        pnt[0] = pnt[1] = -1;
        this->box.Set2Pnt(a, b);
    }

    int Count() const override { return 2; }
    int& operator[](int i) override { return pnt[i]; }
    const int& operator[](int i) const override { return pnt[i]; }
    void CalcPnt(Vec2<T>& p, T t) const override { p = cp[0] + (cp[1] - cp[0]) * t; }
    void CalcCP(Vec2<T>& p, int i) const override { p = cp[i]; }

    // a and b cross or touch within tol; false when a lies along b's line (collinear overlap).
    static bool CalcIntersect(const LineSegment2D& a, const LineSegment2D& b, T tol)
    {
        if (!a.box.IsBoxOverlap(b.box, tol)) return false;
        const Vec2<T> da = a.cp[1] - a.cp[0], db = b.cp[1] - b.cp[0];
        const BRay2<T> ua(a.cp[0], Unit(da)), ub(b.cp[0], Unit(db));
        const T a0 = ub.DistPntToLine(a.cp[0]), a1 = ub.DistPntToLine(a.cp[1]);
        if (a0 < tol && a1 < tol) return false;
        T ta = T(0), tb = T(0);
        // The full-length directions go in here, not the unit ones, so ta and tb are fractions of
        // each segment. For a from (0,0) to (4,0) and b from (1,-1) to (1,1) they are 0.25 and
        // 0.5, a crossing.
        if (!BRay2<T>::IntersectRayRay(ta, tb, BRay2<T>(a.cp[0], da), BRay2<T>(b.cp[0], db))) return false;
        if (ta >= T(0) && ta <= T(1) && tb >= T(0) && tb <= T(1)) return true;
        const T b0 = ua.DistPntToLine(b.cp[0]), b1 = ua.DistPntToLine(b.cp[1]);
        // Catches ends that stop just short. With tol 0.01, a from (0,0) to (4,0) and b from
        // (2,0.001) to (2,3), tb is slightly negative, but b0 is 0.001 and b's start projects into
        // a.
        return (a0 <= tol && Touches(a.cp[0], b, tol)) || (a1 <= tol && Touches(a.cp[1], b, tol)) ||
               (b0 <= tol && Touches(b.cp[0], a, tol)) || (b1 <= tol && Touches(b.cp[1], a, tol));
    }

private:
    static Vec2<T> Unit(const Vec2<T>& v)
    {
        const T l = v.Length();
        return l > T(1e-10) ? v / l : Vec2<T>(T(0), T(0));
    }
    // p, lying on s's line, projects into s or lies within tol of s's nearer end.
    static bool Touches(const Vec2<T>& p, const LineSegment2D& s, T tol)
    {
        const Vec2<T> d = s.cp[1] - s.cp[0];
        const T dd = d.Dot(d);
        if (dd == T(0)) return true;
        // t is the projection as a fraction of s, so dd must not be 0 here. On s from (0,0) to
        // (10,0), p = (10.005,0) gives t = 1.0005 and is measured against cp[1].
        const T t = (p - s.cp[0]).Dot(d) / dd;
        if (t >= T(0) && t <= T(1)) return true;
        return (p - (t < T(0) ? s.cp[0] : s.cp[1])).Length() < tol;
    }
};

template <class T>
class NurbsSegment2D : public BaseSegment2<T> {
public:
    DynamicArray<int> pnt;
    VectorArray<Vec3<T>, T> pw;
    BKnot<T> knot;

    int Count() const override { return pw.m_count; }
    int& operator[](int i) override { return pnt.m_array[i]; }
    const int& operator[](int i) const override { return pnt.m_array[i]; }
    void CalcPnt(Vec2<T>& p, T t) const override { CurvePoint2d(pw, knot, t, p); }
    void CalcCP(Vec2<T>& p, int i) const override
    {
        // Dividing by the weight undoes the homogeneous form: (2, 4, 2) gives (1, 2). The weight
        // must not be 0.
        const Vec3<T>& h = pw.m_array[i];
        p = Vec2<T>(h.x / h.z, h.y / h.z);
    }
};

// Made once for float and double, in Instances.cpp; including files do not make them again.
#define KALDO_BASE_SEGMENT2_EXTERN(T)       \
    extern template class BaseSegment2<T>;  \
    extern template class LineSegment2D<T>; \
    extern template class NurbsSegment2D<T>;
KALDO_BASE_SEGMENT2_EXTERN(float)
KALDO_BASE_SEGMENT2_EXTERN(double)
#undef KALDO_BASE_SEGMENT2_EXTERN
