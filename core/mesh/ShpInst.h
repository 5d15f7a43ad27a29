// A placed library-shape instance: which shape file (library type, folder, name), the frame and size
// it stands at, its pivots and corner angles, its world box and its collision volume. A plain value:
// copied and assigned field by field; the shape's geometry is not held.
#pragma once

#include "core/cell/values/EnumCells.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

// The library types; -1 where none is set. Readers normalise a type read from text with
// NormalizeLibType.
enum e_LibType : int {
    LIB_NONE = -1,
    LIB_1D = 0,
    LIB_2D = 1,
    LIB_3D = 2,
    LIB_WINDOW = 3,
    LIB_DOOR = 4,
    LIB_FENCE = 5,
    LIB_COLUMN = 6,
    LIB_SHINGLE = 7,
    LIB_ELEMENT = 8,
    LIB_FURNITURE = 9,
    LIB_PRESET = 10,
};
constexpr int kLibTypeCount = 11;

// Any int to 0 .. 10 ((v % 11) + 11) % 11: -1 reads as 10, and no value overflows.
constexpr e_LibType NormalizeLibType(int v) { return e_LibType(((v % kLibTypeCount) + kLibTypeCount) % kLibTypeCount); }

// Collision tests of a cylinder (base centre, unit axis, height, radius).
template <class T, bool B>
class BCyl;

template <class T>
class BCyl<T, false> {
public:
    using V3 = Vec3<T>;

    // The axis segment within reach of the sphere; a height of 0 or less never collides.
    static bool IsBubColl(const V3& base, const V3& axis, const T& height, const T& radius, const V3& centre,
                          T bubbleRadius)
    {
        if (!(height > T(0))) return false;
        const V3 d = axis * height;
        T t = (centre - base).Dot(d) / (height * height);
        if (!(t == t)) t = T(0);
        t = t < T(0) ? T(0) : (t > T(1) ? T(1) : t);
        const T r = bubbleRadius + radius;
        return (base + d * t - centre).Length2() <= r * r;
    }

    // Against the axis-aligned box [mn, mx], in the box's frame. A cylinder whose axis segment has a
    // point inside the box collides, also when the segment meets no face within its reach.
    static bool IsBoxColl(const V3& base, const V3& axis, const T& height, const T& radius, const V3& mn, const V3& mx)
    {
        const V3 top = base + axis * height;
        for (int k = 0; k < 3; ++k) {
            if (!((mn[k] - radius <= base[k] || mn[k] - radius <= top[k]) &&
                  (top[k] <= mx[k] + radius || base[k] <= mx[k] + radius)))
                return false;
        }
        if (SegmentMeetsBox(base, top, mn, mx)) return true;
        for (int k = 0; k < 3; ++k) {
            if (!(std::fabs(axis[k]) > T(1e-10))) continue;
            const int u = (k + 1) % 3, v = (k + 2) % 3;
            const T planes[2] = {mn[k], mx[k]};
            for (const T plane : planes) {
                const T t = (plane - base[k]) / axis[k];
                if (!(-radius <= t && t <= height + radius)) continue;
                const V3 q = base + axis * t;
                if (q[u] < mn[u] - radius || q[u] > mx[u] + radius || q[v] < mn[v] - radius || q[v] > mx[v] + radius)
                    return false;
                if ((mn[u] <= q[u] && q[u] <= mx[u]) || (mn[v] <= q[v] && q[v] <= mx[v])) return true;
                const T bu = q[u] < mn[u] ? mn[u] : mx[u];
                const T bv = q[v] < mn[v] ? mn[v] : mx[v];
                return (bu - q[u]) * (bu - q[u]) + (bv - q[v]) * (bv - q[v]) <= radius * radius;
            }
        }
        return false;
    }

    // Two cylinders. Parallel ones collide when their axis lines are at most the two radii apart and
    // their spans along the axis overlap.
    static bool IsCylColl(const V3& base1, const V3& axis1, const T& height1, const T& radius1, const V3& base2,
                          const V3& axis2, const T& height2, const T& radius2)
    {
        const V3 d1 = axis1 * height1, d2 = axis2 * height2, w = base2 - base1;
        const T rs = radius1 + radius2;
        V3 n = d2.Cross(d1);
        const T nl = n.Length();
        if (nl == T(0)) {
            if (height2 == T(0)) return false;
            const T along = w.Dot(d2) / height2;
            const T off2 = w.Length2() - along * along;
            if (off2 > rs * rs) return false;
            const T u = (base1 - base2).Dot(d2) / height2;
            const T v = (base1 + d1 - base2).Dot(d2) / height2;
            return (u >= T(0) || v >= T(0)) && (u <= height2 || v <= height2);
        }
        n = n * (T(1) / nl);
        if (std::fabs(w.Dot(n)) > rs) return false;
        const V3 n2 = n.Cross(d2), n1 = n.Cross(d1);
        T t = n2.Dot(w) / n2.Dot(d1);
        T s = -n1.Dot(w) / n1.Dot(d2);
        t = t < T(0) ? T(0) : (t > T(1) ? T(1) : t);
        s = s < T(0) ? T(0) : (s > T(1) ? T(1) : s);
        return ((base1 + d1 * t) - (base2 + d2 * s)).Length2() <= rs * rs;
    }

private:
    // The segment a..b has a point in the closed box (slab clipping).
    static bool SegmentMeetsBox(const V3& a, const V3& b, const V3& mn, const V3& mx)
    {
        T lo = T(0), hi = T(1);
        for (int k = 0; k < 3; ++k) {
            const T d = b[k] - a[k];
            if (d == T(0)) {
                if (a[k] < mn[k] || a[k] > mx[k]) return false;
                continue;
            }
            T t0 = (mn[k] - a[k]) / d, t1 = (mx[k] - a[k]) / d;
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > lo) lo = t0;
            if (t1 < hi) hi = t1;
            if (lo > hi) return false;
        }
        return true;
    }
};

class ShpInst {
public:
    using V3 = Vec3<double>;
    using Pnts = VectorArray<V3, double>;

    int elemI = -1;  // the host polygon that stores it; -1 when not read from one
    CSys<double> cs{};
    V3 size{0, 0, 0};
    Pnts pivots;
    Vec4<double> cornerAngles{0, 0, 0, 0};  // bottom, right, top, left; windows and doors only
    e_LibType type = LIB_NONE;
    DynamicString<char> folder;
    DynamicString<char> name;
    BBox<double, false> boxWorld{};  // invalid until built
    ec_CollType collType{0};
    double collFactor = 1.0;

    // An empty instance: type -1, no geometry, invalid box.
    ShpInst() = default;
    // At the frame cs (not normalised) with the given size; pivots and angles copied when given
    // (angles only for windows and doors).
    ShpInst(const CSys<double>& frame, const V3& sz, const Pnts* pivotPnts, const Vec4<double>* angles,
            e_LibType libType, const char* folderText, const char* fileText);
    // From a host polygon: origin, then the ends of the three scaled axes, then the pivots. Fewer
    // than four indices (or one outside points) leave the instance empty.
    ShpInst(const Pnts& points, const DynamicArray<int>& indices, int polygonIndex, const Vec4<double>* angles,
            e_LibType libType, const char* folderText, const char* fileText);
    ShpInst(const ShpInst&) = default;
    ShpInst& operator=(const ShpInst&) = default;

    // The world box of the eight local corners (0 or sx) x (0 or sy) x (0 or sz).
    void AllocBox();
    // The instance was expressed in src: its frame and pivots taken to world, the world box made
    // from the eight corners of the previous one.
    void TransfCStoWorld(const CSys<double>& src);

    void CalcSnapPnt(Pnts& out) const;
    // The pivots, or the origin alone when there are none.
    void CalcPivots(Pnts& out) const;
    bool CalcCollision(const ShpInst& other) const;
    void CalcCylCentDown(V3& out) const;
    void CalcBubCent(V3& out) const;
    // Same library type, folder and name; geometry is not compared.
    bool IsEqual(const ShpInst& other) const;
    // The collision volumes: the sphere's and the cylinder's radius, the box's corners in cs.
    double BubRadius() const;
    double CylRadius() const;
    void CollBox(V3& mn, V3& mx) const;

private:
    void SetAngles(const Vec4<double>* angles);
};
