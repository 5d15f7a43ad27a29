#pragma once
// Axis-aligned bounding boxes in 3D (BBox) and 2D (BBox2D). B false gives a plain value box (trivially
// copyable, kept in value arrays); B true makes the box a cell, whose base is supplied by the cell layer
// (see the box cells), so the foundation does not depend on it.

#include <limits>

#include "core/foundation/DynamicArray.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/StaticArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

// Empty base of the boxes that are not cells.
class NotCell {};

// Chooses the base of a box; the specialisation for true lives with the box cells.
template <bool B>
struct BoxBaseSel;
template <>
struct BoxBaseSel<false> {
    using type = NotCell;
};

// The nine anchor positions of a 2D box: the corners round the box, the edge midpoints in the same sense
// starting from the min.y edge, then the centre.
enum e_Cage9 : int {
    CAGE9_LB = 0,
    CAGE9_RB = 1,
    CAGE9_RT = 2,
    CAGE9_LT = 3,
    CAGE9_B = 4,
    CAGE9_R = 5,
    CAGE9_T = 6,
    CAGE9_L = 7,
    CAGE9_C = 8,
};

template <class T, bool B>
class BBox : public BoxBaseSel<B>::type {
public:
    Vec3<T> min;
    Vec3<T> max;
    bool set = false;

    BBox() = default;

    // min = +largest, max = -largest on every axis: stays invalid until a point is added.
    void SetInverted()
    {
        const T big = std::numeric_limits<T>::max();
        min = Vec3<T>(big, big, big);
        max = Vec3<T>(-big, -big, -big);
    }

    bool IsValid() const { return set && max.x >= min.x && max.y >= min.y && max.z >= min.z; }

    void Set2Pnt(const Vec3<T>& a, const Vec3<T>& b)
    {
        set = true;
        min = max = a;
        AddPnt(b);
    }

    void Set4Pnt(const Vec3<T>& a, const Vec3<T>& b, const Vec3<T>& c, const Vec3<T>& d)
    {
        set = true;
        min = max = a;
        AddPnt(b);
        AddPnt(c);
        AddPnt(d);
    }

    // n = 0 leaves the box as it was.
    void Set(const Vec3<T>* points, int n)
    {
        if (n <= 0) return;
        set = true;
        min = max = points[0];
        for (int k = 1; k < n; ++k) AddPnt(points[k]);
    }

    // The box of the listed points; an empty list leaves the box unchanged.
    void Set(const VectorArray<Vec3<T>, T>& points, const DynamicArray<int>& indices)
    {
        if (indices.m_count <= 0) return;
        set = true;
        min = max = points.m_array[indices.m_array[0]];
        for (int k = 1; k < indices.m_count; ++k) AddPnt(points.m_array[indices.m_array[k]]);
    }

    void Set(const VectorArray<Vec3<T>, T>& points, const GridArray<int>& grid)
    {
        set = true;
        SetInverted();
        for (int i = 0; i < grid.nRows; ++i)
            for (int j = 0; j < grid.nCols; ++j) AddPnt(points.m_array[grid.rows[i][j]]);
    }

    // The box of homogeneous control points, each added as x/w, y/w, z/w.
    void Set(const GridArray<Vec4<T>>& grid)
    {
        set = true;
        SetInverted();
        for (int i = 0; i < grid.nRows; ++i)
            for (int j = 0; j < grid.nCols; ++j) AddPnt(grid.rows[i][j].Cartesian());
    }

    // A coordinate that is not a number changes nothing; the flag is not consulted.
    void AddPnt(const Vec3<T>& p)
    {
        for (int a = 0; a < 3; ++a) {
            if (p[a] > max[a]) max[a] = p[a];
            if (p[a] < min[a]) min[a] = p[a];
        }
    }

    template <bool B2>
    void AddBox(const BBox<T, B2>& o)
    {
        for (int a = 0; a < 3; ++a) {
            if (o.max[a] > max[a]) max[a] = o.max[a];
            if (o.min[a] < min[a]) min[a] = o.min[a];
        }
    }

    bool IsPntInside(const Vec3<T>& p, T tol) const
    {
        for (int a = 0; a < 3; ++a)
            if (p[a] - tol > max[a] || p[a] < min[a] - tol) return false;
        return true;
    }

    bool IsPntInside(const Vec3<T>& p, int i, int j, T tol) const
    {
        const int ax[2] = {i, j};
        for (int a : ax)
            if (p[a] - tol > max[a] || p[a] < min[a] - tol) return false;
        return true;
    }

    // Touching boxes overlap; tol widens (a negative tol shrinks) every side.
    template <bool B2>
    bool IsBoxOverlap(const BBox<T, B2>& o, T tol) const
    {
        for (int a = 0; a < 3; ++a)
            if (o.min[a] - tol > max[a] || min[a] - tol > o.max[a]) return false;
        return true;
    }

    template <bool B2>
    bool IsBoxEqual(const BBox<T, B2>& o) const
    {
        return min == o.min && max == o.max;
    }

    // Collision of the world box [mn, mx] with the box [lmn, lmx] of the system (origin, ax, ay, az),
    // whose axes are orthonormal: two axis-aligned separation tests, one in each system.
    static bool IsBoxColl(const Vec3<T>& mn, const Vec3<T>& mx, const Vec3<T>& origin, const Vec3<T>& ax,
                          const Vec3<T>& ay, const Vec3<T>& az, const Vec3<T>& lmn, const Vec3<T>& lmx)
    {
        Vec3<T> c[8];
        for (int k = 0; k < 8; ++k) {
            T x = (k & 1) ? lmx.x : lmn.x, y = (k & 2) ? lmx.y : lmn.y, z = (k & 4) ? lmx.z : lmn.z;
            c[k] = origin + ax * x + ay * y + az * z;
        }
        BBox<T, false> s;
        s.Set(c, 8);
        for (int a = 0; a < 3; ++a)
            if (s.min[a] > mx[a] || mn[a] > s.max[a]) return false;
        for (int k = 0; k < 8; ++k) {
            Vec3<T> w((k & 1) ? mx.x : mn.x, (k & 2) ? mx.y : mn.y, (k & 4) ? mx.z : mn.z);
            w -= origin;
            c[k] = Vec3<T>(w.Dot(ax), w.Dot(ay), w.Dot(az));
        }
        BBox<T, false> l;
        l.Set(c, 8);
        for (int a = 0; a < 3; ++a)
            if (l.min[a] > lmx[a] || lmn[a] > l.max[a]) return false;
        return true;
    }
};

template <class T, bool B>
class BBox2D : public BoxBaseSel<B>::type {
public:
    Vec2<T> min;
    Vec2<T> max;
    bool set = false;

    BBox2D() = default;
    explicit BBox2D(const StaticArray<Vec2<T>, 8>& p) { SetFrom(&p[0], 8); }
    explicit BBox2D(const StaticArray<Vec2<T>, 5>& p) { SetFrom(&p[0], 5); }

    bool IsValid() const { return set && max.x >= min.x && max.y >= min.y; }

    void Set2Pnt(const Vec2<T>& a, const Vec2<T>& b)
    {
        set = true;
        min = max = a;
        AddPnt(b);
    }

    // The flag is set also for n = 0, which keeps the old coordinates.
    void SetPntArray(const Vec2<T>* points, int n)
    {
        set = true;
        if (n <= 0) return;
        min = max = points[0];
        for (int k = 1; k < n; ++k) AddPnt(points[k]);
    }

    void AddPnt(const Vec2<T>& p)
    {
        for (int a = 0; a < 2; ++a) {
            if (p[a] > max[a]) max[a] = p[a];
            if (p[a] < min[a]) min[a] = p[a];
        }
    }

    template <bool B2>
    bool IsBoxOverlap(const BBox2D<T, B2>& o, T tol) const
    {
        for (int a = 0; a < 2; ++a)
            if (o.min[a] - tol > max[a] || min[a] - tol > o.max[a]) return false;
        return true;
    }

    template <bool B2>
    bool IsBoxEqual(const BBox2D<T, B2>& o) const
    {
        return min == o.min && max == o.max;
    }

    // Intersection with o; an empty intersection leaves min > max.
    template <bool B2>
    void IntBBox(const BBox2D<T, B2>& o)
    {
        for (int a = 0; a < 2; ++a) {
            if (o.min[a] > min[a]) min[a] = o.min[a];
            if (o.max[a] < max[a]) max[a] = o.max[a];
        }
    }

    // The point of a cage position (e_Cage9); any other value gives the centre.
    Vec2<double> CalcCagePnt(int cage) const
    {
        const double x0 = double(min.x), y0 = double(min.y), x1 = double(max.x), y1 = double(max.y);
        const double mx = (x0 + x1) * 0.5, my = (y0 + y1) * 0.5;
        switch (cage) {
            case CAGE9_LB:
                return {x0, y0};
            case CAGE9_RB:
                return {x1, y0};
            case CAGE9_RT:
                return {x1, y1};
            case CAGE9_LT:
                return {x0, y1};
            case CAGE9_B:
                return {mx, y0};
            case CAGE9_R:
                return {x1, my};
            case CAGE9_T:
                return {mx, y1};
            case CAGE9_L:
                return {x0, my};
            default:
                return {mx, my};
        }
    }

    // Grows the box by delta keeping the cage position in place; other values change nothing.
    void ExpandPivot(const Vec2<T>& d, int cage)
    {
        const T hx = T(d.x * 0.5), hy = T(d.y * 0.5);
        switch (cage) {
            case CAGE9_LB:
                max += d;
                break;
            case CAGE9_RB:
                min.x -= d.x;
                max.y += d.y;
                break;
            case CAGE9_RT:
                min -= d;
                break;
            case CAGE9_LT:
                max.x += d.x;
                min.y -= d.y;
                break;
            case CAGE9_B:
                min.x -= hx;
                max.x += hx;
                max.y += d.y;
                break;
            case CAGE9_R:
                min.x -= d.x;
                min.y -= hy;
                max.y += hy;
                break;
            case CAGE9_T:
                min.x -= hx;
                max.x += hx;
                min.y -= d.y;
                break;
            case CAGE9_L:
                max.x += d.x;
                min.y -= hy;
                max.y += hy;
                break;
            case CAGE9_C:
                min -= d;
                max += d;
                break;
            default:
                break;
        }
    }

    // Index of the box that encloses the others when the boxes nest (a later equal box wins).
    static int FindIsland(const DynamicArray<BBox2D>& boxes)
    {
        if (boxes.m_count < 2) return 0;
        int cand = 0;
        for (int j = 1; j < boxes.m_count; ++j) {
            const BBox2D& b = boxes.m_array[j];
            const BBox2D& c = boxes.m_array[cand];
            if (b.min.x <= c.min.x && b.min.y <= c.min.y && b.max.x >= c.max.x && b.max.y >= c.max.y) cand = j;
        }
        return cand;
    }

private:
    void SetFrom(const Vec2<T>* p, int n)
    {
        set = true;
        min = max = p[0];
        for (int k = 1; k < n; ++k) AddPnt(p[k]);
    }
};

static_assert(std::is_trivially_copyable_v<BBox<double, false>> && std::is_trivially_copyable_v<BBox2D<double, false>>);
