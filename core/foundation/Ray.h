#pragma once
// A point with a direction: a pick ray, an infinite line, or a plane (point on it and its normal);
// BRay2 the same in a plane. Not polymorphic, so that rays can live in value arrays.

#include <cmath>
#include <limits>
#include <type_traits>

#include "core/foundation/VEC.h"

template <class T>
class BRay {
public:
    Vec3<T> origin;
    Vec3<T> direction;

    BRay() = default;
    BRay(const Vec3<T>& o, const Vec3<T>& d) : origin(o), direction(d) {}

    bool Import(MemBlockReader& reader);
    bool Export(MemBlockWriter& writer) const;

    bool IsEqual(const BRay& o) const { return origin == o.origin && direction == o.direction; }

    // Distance of p from the line.
    T Dist3D(const Vec3<T>& p) const { return (origin - p).Cross(direction).Length() / direction.Length(); }

    // Distance in the coordinates i and j; Euclidean only when the (i, j) part of the direction has length 1.
    T Dist2D(const Vec3<T>& p, int i, int j) const
    {
        T w0 = origin[i] - p[i], w1 = origin[j] - p[j];
        T s = direction[i] * w0 + direction[j] * w1;
        T a = w0 - s * direction[i], b = w1 - s * direction[j];
        return T(std::sqrt(double(a * a + b * b)));
    }

    T DistEdge(const Vec3<T>& a, const Vec3<T>& b) const
    {
        T s = ProjectRayToEdge(a, b);
        if (s < T(0)) return Dist3D(a);
        if (s > T(1)) return Dist3D(b);
        return Dist3D(a + (b - a) * s);
    }

    // Parameter on this line of its point nearest to the other line; the largest value of T when parallel.
    T ProjectRayToRay(const BRay& other) const
    {
        Vec3<T> n = direction.Cross(other.direction);
        T n2 = n.Dot(n);
        if (n.Length() == T(0)) return std::numeric_limits<T>::max();
        return (other.origin - origin).Cross(other.direction).Dot(n) / n2;
    }

    // Parameter on a + s*(b - a) of its point nearest to this line; the largest value when parallel.
    T ProjectRayToEdge(const Vec3<T>& a, const Vec3<T>& b) const
    {
        Vec3<T> u = b - a;
        Vec3<T> m = u.Cross(direction);
        if (m.Length() == T(0)) return std::numeric_limits<T>::max();
        return (origin - a).Cross(direction).Dot(m) / m.Dot(m);
    }

    // Parameter where this line meets the plane. A parallel plane gives 0, which callers rely on; use the
    // bool form to tell it from a crossing at the origin.
    T IntersectRayPlane(const BRay& plane) const
    {
        T d = direction.Dot(plane.direction);
        if (d >= T(-1e-10) && d <= T(1e-10)) return T(0);
        return (plane.origin - origin).Dot(plane.direction) / d;
    }

    bool IntersectRayPlane(Vec3<T>& out, const Vec3<T>& q, const Vec3<T>& n) const
    {
        T d = direction.Dot(n);
        if (d >= T(-1e-10) && d <= T(1e-10)) return false;
        T t = (q - origin).Dot(n) / d;
        out = origin + direction * t;
        return true;
    }

    void IntersectRayPlaneFast(Vec3<T>& out, const Vec3<T>& q, const Vec3<T>& n) const
    {
        T t = (q - origin).Dot(n) / direction.Dot(n);
        out = origin + direction * t;
    }

    void ProjectRayToPlaneOrRay(Vec3<T>& out, const BRay& plane, const BRay& other) const
    {
        if (IntersectRayPlane(out, plane.origin, plane.direction)) return;
        out = origin + direction * ProjectRayToRay(other);
    }

    // Point of this line where it crosses the other in the projection on the principal plane of axis.
    bool IntersectRayRayAxis(Vec3<T>& out, const BRay& other, int axis) const
    {
        const int X = xpaxis[axis], Y = ypaxis[axis];
        const Vec3<T>& P = origin;
        const Vec3<T>& D = direction;
        const Vec3<T>& Q = other.origin;
        const Vec3<T>& E = other.direction;
        T den = D[Y] * E[X] - D[X] * E[Y];
        if (den > T(-1e-10) && den < T(1e-10)) return false;
        T t = (E[X] * (Q[Y] - P[Y]) - E[Y] * (Q[X] - P[X])) / den;
        out = P + D * t;
        return true;
    }

    static bool IntersectRayRayAxis(T& t1, T& t2, const BRay& r1, const BRay& r2, int axis)
    {
        const int X = xpaxis[axis], Y = ypaxis[axis];
        const Vec3<T>& D1 = r1.direction;
        const Vec3<T>& D2 = r2.direction;
        T den = D1[Y] * D2[X] - D1[X] * D2[Y];
        if (den > T(-1e-10) && den < T(1e-10)) return false;
        Vec3<T> w = r2.origin - r1.origin;
        t1 = (D2[X] * w[Y] - D2[Y] * w[X]) / den;
        t2 = (D1[X] * w[Y] - D1[Y] * w[X]) / den;
        return true;
    }

    // Crossing of this line with the line of the edge a-b in the projection on the principal plane:
    // t on this ray and s on the edge (0 at a, 1 at b). False only for parallel lines; a crossing at the
    // edge's start is a crossing like any other.
    bool IntersectRayEdgAxis(T& t, T& s, const Vec3<T>& a, const Vec3<T>& b, int axis) const
    {
        const int X = xpaxis[axis], Y = ypaxis[axis];
        const Vec3<T>& P = origin;
        const Vec3<T>& D = direction;
        Vec3<T> u = b - a;
        T den = D[Y] * u[X] - D[X] * u[Y];
        if (den > T(-1e-10) && den < T(1e-10)) return false;
        T wx = P[X] - a[X], wy = P[Y] - a[Y];
        t = (u[Y] * wx - u[X] * wy) / den;
        s = (D[Y] * wx - D[X] * wy) / den;
        return true;
    }

    // Common point of three planes; false when their normals are coplanar.
    static bool Intersect3Plane(Vec3<T>& out, const BRay& p1, const BRay& p2, const BRay& p3)
    {
        const Vec3<T>& N1 = p1.direction;
        const Vec3<T>& N2 = p2.direction;
        const Vec3<T>& N3 = p3.direction;
        Vec3<T> c23 = N2.Cross(N3), c31 = N3.Cross(N1), c12 = N1.Cross(N2);
        T det = N1.Dot(c23);
        if (det == T(0)) return false;
        T d1 = N1.Dot(p1.origin), d2 = N2.Dot(p2.origin), d3 = N3.Dot(p3.origin);
        out = (c23 * d1 + c31 * d2 + c12 * d3) / det;
        return true;
    }

    // Two planes or lines of nearly the same direction whose origins lie within dist of each other along
    // the first one's direction (on either side).
    static bool IsParallel(const BRay& r1, const BRay& r2, T dist, T angle)
    {
        T between = T(std::acos(double(Vec3<T>::AngleCos(r1.direction, r2.direction))));
        T offset = ProjectionPntToLineNorm(r2.origin, r1.origin, r1.direction);
        return angle > between && std::fabs(offset) < dist;
    }
};

static_assert(std::is_trivially_copyable_v<BRay<double>>);

// A plan ray: a point and a direction in two dimensions. Ray parameters are in units of the direction,
// so with a unit direction they are signed distances along the ray.
template <class T>
class BRay2 {
public:
    Vec2<T> origin;
    Vec2<T> direction;

    BRay2() = default;
    BRay2(const Vec2<T>& o, const Vec2<T>& d) : origin(o), direction(d) {}

    // Parameter of the foot of q on the line: dir·(q - origin)/|dir|²; 0 for a zero direction.
    T ProjectPntToLineNorm(const Vec2<T>& q) const
    {
        const T dd = direction.Dot(direction);
        if (dd == T(0)) return T(0);
        return direction.Dot(q - origin) / dd;
    }

    // Distance of q from the line, |v - dir (dir·v)| with v = origin - q: Euclidean for a unit
    // direction, the distance from the origin for a zero one.
    T DistPntToLine(const Vec2<T>& q) const
    {
        const Vec2<T> v = origin - q;
        return (v - direction * direction.Dot(v)).Length();
    }

    // Parameters of the crossing of the two lines, t1 on r1 and t2 on r2; false, both untouched,
    // when the directions' cross product is below 1e-10 in magnitude (parallel or degenerate).
    static bool IntersectRayRay(T& t1, T& t2, const BRay2& r1, const BRay2& r2)
    {
        return Vec2<T>::IntSlope(t1, r1.origin, r1.direction, t2, r2.origin, r2.direction);
    }
};

static_assert(std::is_trivially_copyable_v<BRay2<double>>);
