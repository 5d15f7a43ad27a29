#pragma once
// Bounding bubble of a piece of curve: a circle in the plane of an orthographic view, or a sphere
// for the perspective view (axis 6). Axis -1 while the bubble is not built.

#include <cmath>
#include <new>

#include "core/foundation/Bbox.h"
#include "core/foundation/Pair.h"
#include "core/foundation/VEC.h"
#include "core/sort/Sort.h"

template <class T>
class BBubble {
public:
    e_PAxis axis = static_cast<e_PAxis>(-1);
    Vec3<T> center{T(0), T(0), T(0)};
    T radius = T(0);
    T radius2 = T(0);

    BBubble() = default;
    BBubble(const BBubble&) = default;
    BBubble& operator=(const BBubble&) = default;
    virtual ~BBubble() = default;

    bool IsSet() const { return axis != static_cast<e_PAxis>(-1); }
    void Unset() { axis = static_cast<e_PAxis>(-1); }

    void Set2PntAxis(const Vec3<T>& a, const Vec3<T>& b, e_PAxis ax)
    {
        const int x = xpaxis[ax], y = ypaxis[ax];
        axis = ax;
        center = (a + b) * T(0.5);
        const T dy = a[y] - b[y], dx = a[x] - b[x];
        radius = T(0.5) * std::sqrt(dy * dy + dx * dx);
        radius2 = radius * radius;
    }
    void Set2PntPersp(const Vec3<T>& a, const Vec3<T>& b)
    {
        axis = PAXIS_NONE;
        center = (a + b) * T(0.5);
        radius = std::sqrt((center - a).Length2());
        radius2 = radius * radius;
    }
    void Set2Pnt(const Vec3<T>& a, const Vec3<T>& b, e_PAxis ax)
    {
        if (ax == PAXIS_NONE) Set2PntPersp(a, b);
        else Set2PntAxis(a, b, ax);
    }

    void SetBoxORTHO(const BBox<T, false>& box, e_PAxis ax)
    {
        const int x = xpaxis[ax], y = ypaxis[ax];
        axis = ax;
        center = (box.min + box.max) * T(0.5);
        const T dx = center[x] - box.min[x], dy = center[y] - box.min[y];
        radius2 = dx * dx + dy * dy;
        radius = std::sqrt(radius2);
    }
    void SetBoxPersp(const BBox<T, false>& box)
    {
        axis = PAXIS_NONE;
        center = (box.min + box.max) * T(0.5);
        radius2 = (center - box.min).Length2();
        radius = std::sqrt(radius2);
    }
    void SetBox(const BBox<T, false>& box, e_PAxis ax)
    {
        if (ax == PAXIS_NONE) SetBoxPersp(box);
        else SetBoxORTHO(box, ax);
    }

    // The gap between the two bubbles in this bubble's plane; <= 0 when they overlap.
    T CalcDist2D(const BBubble& o) const
    {
        const int x = xpaxis[axis], y = ypaxis[axis];
        const T dx = center[x] - o.center[x], dy = center[y] - o.center[y];
        return std::sqrt(dx * dx + dy * dy) - radius - o.radius;
    }

    // The sphere (c, r) touches the box [mn, mx].
    static bool IsBoxColl(const Vec3<T>& c, T r, const Vec3<T>& mn, const Vec3<T>& mx)
    {
        int inside = 0;
        T sum = T(0);
        for (int a = 0; a < 3; ++a) {
            if (!(mn[a] - r <= c[a] && c[a] <= mx[a] + r)) return false;
            if (c[a] < mn[a]) sum += (c[a] - mn[a]) * (c[a] - mn[a]);
            else if (c[a] > mx[a]) sum += (c[a] - mx[a]) * (c[a] - mx[a]);
            else ++inside;
        }
        return inside >= 2 || r * r >= sum;
    }

    // (d - radius, d + radius) for d the in-plane distance from the centre to p.
    Pair<T, T> CalcDistMinMax2D(const Vec3<T>& p) const
    {
        const int x = xpaxis[axis], y = ypaxis[axis];
        const T dx = center[x] - p[x], dy = center[y] - p[y];
        const T d = std::sqrt(dx * dx + dy * dy);
        return {d - radius, d + radius};
    }
};

// A bubble over the parameter range [t0, t1] of a segment, spanned by the segment points there.
template <class T>
class Bubble2Pnt : public BBubble<T> {
public:
    T t0 = T(0);
    T t1 = T(0);
    Vec3<T> p0{T(0), T(0), T(0)};
    Vec3<T> p1{T(0), T(0), T(0)};

    Bubble2Pnt() = default;
    Bubble2Pnt(T a, T b, const Vec3<T>& pa, const Vec3<T>& pb, e_PAxis ax) : t0(a), t1(b), p0(pa), p1(pb)
    {
        this->Set2PntAxis(pa, pb, ax);
    }

    // Splits at tm (pm the segment point there): this keeps [t0, tm], the returned new piece (the
    // caller's) covers [tm, t1]; minR falls to the smaller radius of the two. Null when memory runs out.
    Bubble2Pnt* Divide(const Vec3<T>& pm, T tm, T& minR)
    {
        const e_PAxis ax = this->axis;
        Bubble2Pnt* b = new (std::nothrow) Bubble2Pnt();
        if (b != nullptr) {
            b->t0 = tm;
            b->t1 = t1;
            b->p0 = pm;
            b->p1 = p1;
            b->Set2PntAxis(pm, p1, ax);
        }
        t1 = tm;
        p1 = pm;
        this->Set2Pnt(p0, pm, ax);
        if (this->radius < minR) minR = this->radius;
        if (b != nullptr && b->radius < minR) minR = b->radius;
        return b;
    }
};

// Pieces sort by the start of their range.
template <class T>
struct SortOrder<Bubble2Pnt<T>> {
    static double Key(const Bubble2Pnt<T>& b) { return double(b.t0); }
};

// Made once for float and double, in Instances.cpp (Bubble2Pnt in CutSegment.cpp); including files
// do not make them again.
#define KALDO_BBUBBLE_EXTERN(T)       \
    extern template class BBubble<T>; \
    extern template class Bubble2Pnt<T>;
KALDO_BBUBBLE_EXTERN(float)
KALDO_BBUBBLE_EXTERN(double)
#undef KALDO_BBUBBLE_EXTERN
