#pragma once
// Coordinate system: axes I, J, K and an origin in world coordinates. World to local is the dot product
// of p - origin with each axis; local to world is origin + x*I + y*J + z*K. The building operations make
// left-handed systems (K = J x I) except AllocIRight. Anticlockwise (ACW) turns I towards J.

#include <climits>
#include <cmath>
#include <new>

#include "core/foundation/Bbox.h"
#include "core/foundation/CornerBisector.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Mat3.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/foundation/Ray.h"
#include "core/foundation/StaticArray.h"
#include "core/foundation/StepRound.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

template <class T>
class CSys {
public:
    using V3 = Vec3<T>;
    using V2 = Vec2<T>;

    V3 I;
    V3 J;
    V3 K;
    V3 origin;

    // Sets nothing: a new system holds no defined values until it is built, imported or copied.
    CSys() = default;

    // X = (1, 0, 0), Y = (0, 1, 0), Z = (0, 0, 1), origin 0.
    static CSys World()
    {
        CSys cs;
        cs.I = V3(T(1), T(0), T(0));
        cs.J = V3(T(0), T(1), T(0));
        cs.K = V3(T(0), T(0), T(1));
        cs.origin = V3(T(0), T(0), T(0));
        return cs;
    }

    // Whether other turns the other way (one system left-handed, the other right-handed): a mesh
    // carried from one into the other is mirrored.
    bool IsOtherHand(const CSys& other) const
    {
        return (K.Dot(I.Cross(J)) < 0) != (other.K.Dot(other.I.Cross(other.J)) < 0);
    }

    bool operator==(const CSys& o) const { return I == o.I && J == o.J && K == o.K && origin == o.origin; }
    bool operator!=(const CSys& o) const { return !(*this == o); }

    // A new heap copy owned by the caller; null when memory is short.
    CSys* Clone() const { return new (std::nothrow) CSys(*this); }

    bool Export(MemBlockWriter& writer) const;
    bool Import(MemBlockReader& reader);

    // ---- transforms ----
    void CalcPntWorldToCs(V3& out, const V3& p) const
    {
        V3 w = p - origin;
        out = V3(I.Dot(w), J.Dot(w), K.Dot(w));
    }
    void CalcPntWorldToCs(V2& out, const V3& p) const
    {
        V3 w = p - origin;
        out = V2(I.Dot(w), J.Dot(w));
    }
    void _TRANSF_XY(V2& out, const V3& p) const { CalcPntWorldToCs(out, p); }
    void CalcVectorWorldToCs(V3& out, const V3& v) const { out = V3(I.Dot(v), J.Dot(v), K.Dot(v)); }
    void CalcPntCsToWorld(V3& out, const V3& l) const { CalcPntCsToWorld(out, l.x, l.y, l.z); }
    void CalcPntCsToWorld(V3& out, T x, T y, T z) const { out = origin + I * x + J * y + K * z; }
    void CalcVectorCsToWorld(V3& out, const V3& l) const { CalcVectorCsToWorld(out, l.x, l.y, l.z); }
    void CalcVectorCsToWorld(V3& out, T x, T y, T z) const { out = I * x + J * y + K * z; }

    void CalcPntsWorldToCs(VectorArray<V3, T>& points) const
    {
        for (int k = 0; k < points.m_count; ++k) CalcPntWorldToCs(points.m_array[k], V3(points.m_array[k]));
    }
    void CalcPntsWorldToCs(VectorArray<V3, T>& out, const VectorArray<V3, T>& points) const
    {
        const int n = points.m_count;
        out.ReAlloc(n);
        if (out.m_count != n) return;
        for (int k = 0; k < n; ++k) CalcPntWorldToCs(out.m_array[k], points.m_array[k]);
    }
    void CalcPntsWorldToCs(VectorArray<V2, T>& out, const VectorArray<V3, T>& points) const
    {
        const int n = points.m_count;
        out.ReAlloc(n);
        if (out.m_count != n) return;
        for (int k = 0; k < n; ++k) CalcPntWorldToCs(out.m_array[k], points.m_array[k]);
    }
    void CalcPntsWorldToCs(VectorArray<V2, T>& out, const VectorArray<V3, T>& points,
                           const DynamicArray<int>& indices) const
    {
        const int n = indices.m_count;
        out.ReAlloc(n);
        if (out.m_count != n) return;
        for (int k = 0; k < n; ++k) CalcPntWorldToCs(out.m_array[k], points.m_array[indices.m_array[k]]);
    }
    void CalculatePntsWorldToCs_XY(VectorArray<V3, T>& out, const VectorArray<V3, T>& points) const
    {
        CalcPntsWorldToCs(out, points);
        for (int k = 0; k < out.m_count; ++k) out.m_array[k].z = T(0);
    }
    void CalcPntsCsToWorld(VectorArray<V3, T>& points) const
    {
        for (int k = 0; k < points.m_count; ++k) CalcPntCsToWorld(points.m_array[k], V3(points.m_array[k]));
    }
    void CalcPntsCsToWorld(VectorArray<V3, T>& points, const Interval1D& iv) const
    {
        for (int k = iv.first; k < iv.first + iv.length; ++k)
            CalcPntCsToWorld(points.m_array[k], V3(points.m_array[k]));
    }

    void CalcCSysWorldToCs(CSys& out, const CSys& sys) const
    {
        CSys r;
        CalcPntWorldToCs(r.origin, sys.origin);
        CalcVectorWorldToCs(r.I, sys.I);
        CalcVectorWorldToCs(r.J, sys.J);
        CalcVectorWorldToCs(r.K, sys.K);
        out = r;
    }
    void CalcCSysCsToWorld(CSys& out, const CSys& sys) const
    {
        CSys r;
        CalcPntCsToWorld(r.origin, sys.origin);
        CalcVectorCsToWorld(r.I, sys.I);
        CalcVectorCsToWorld(r.J, sys.J);
        CalcVectorCsToWorld(r.K, sys.K);
        out = r;
    }
    void CalcCSysCsToWorld(CSys& sys) const { CalcCSysCsToWorld(sys, CSys(sys)); }

    void CalcBoxWorldToCs(BBox<T, false>& box, const StaticArray<V3, 8>& corners) const
    {
        box.set = true;
        box.SetInverted();
        V3 l;
        for (int k = 0; k < 8; ++k) {
            CalcPntWorldToCs(l, corners[k]);
            box.AddPnt(l);
        }
    }
    void CalcBoxCsToWorld(BBox<T, false>& box, const StaticArray<V3, 8>& corners) const
    {
        box.set = true;
        box.SetInverted();
        V3 w;
        for (int k = 0; k < 8; ++k) {
            CalcPntCsToWorld(w, corners[k]);
            box.AddPnt(w);
        }
    }
    void CalcBoxWorldToCs(BBox<T, false>& box, const VectorArray<V3, T>& points) const
    {
        box.set = true;
        box.SetInverted();
        V3 l;
        for (int k = 0; k < points.m_count; ++k) {
            CalcPntWorldToCs(l, points.m_array[k]);
            box.AddPnt(l);
        }
    }

    void OutlineBOXbottom(VectorArray<V3, T>& out, const BBox<T, false>& box) const { Outline(out, box, box.min.z); }
    void OutlineBOXtop(VectorArray<V3, T>& out, const BBox<T, false>& box) const { Outline(out, box, box.max.z); }

    // ---- building ----
    bool AllocI(const V3& o, const V3& i, const V3& k)
    {
        origin = o;
        I = i;
        I.Normalize();
        J = I.Cross(k);
        J.Normalize();
        K = J.Cross(I);
        return K.Normalize();
    }
    bool AllocIRight(const V3& o, const V3& i, const V3& k)
    {
        origin = o;
        I = i;
        I.Normalize();
        J = k.Cross(I);
        J.Normalize();
        K = I.Cross(J);
        return K.Normalize();
    }
    bool AllocJ(const V3& o, const V3& j, const V3& k)
    {
        origin = o;
        J = j;
        J.Normalize();
        I = k.Cross(J);
        I.Normalize();
        K = J.Cross(I);
        return K.Normalize();
    }
    bool AllocK(const V3& o, const V3& k, const V3& j)
    {
        origin = o;
        K = k;
        K.Normalize();
        I = K.Cross(j);
        if (!I.Normalize()) {
            I = J = K = origin = V3(T(0), T(0), T(0));
            return false;
        }
        J = I.Cross(K);
        J.Normalize();
        return true;
    }
    bool AllocKport(const V3& o, const V3& k, const V3& j) { return AllocK(o, k, j); }

    // K = the unit normal of the corner a, o, b; the world's ground plane at (0, 0, 0) when it fails.
    bool AllocPol(const V3& o, const V3& a, const V3& b)
    {
        V3 n;
        if (!CalculatePolNormTempl(o, a, b, n)) {
            origin = V3(T(0), T(0), T(0));
            I = V3(T(1), T(0), T(0));
            J = V3(T(0), T(0), T(1));
            K = V3(T(0), T(1), T(0));
            return false;
        }
        origin = o;
        K = n;
        I = a - o;
        I.Normalize();
        J = I.Cross(K);
        J.Normalize();
        return true;
    }

    // J is not made perpendicular to I.
    bool AllocUV(const V3& o, const V3& u, const V3& v)
    {
        origin = o;
        I = u - o;
        I.Normalize();
        J = v - o;
        J.Normalize();
        K = J.Cross(I);
        return K.Normalize();
    }
    bool Alloc2PntIK(const V3& o, const V3& p, const V3& k)
    {
        origin = o;
        K = k;
        I = p - o;
        I.Normalize();
        J = I.Cross(K);
        return J.Normalize();
    }
    bool Alloc2PntIKport(const V3& o, const V3& p, const V3& k) { return Alloc2PntIK(o, p, k); }
    bool Alloc2PntJK(const V3& o, const V3& p, const V3& k)
    {
        origin = o;
        K = k;
        J = p - o;
        J.Normalize();
        I = K.Cross(J);
        return I.Normalize();
    }
    bool SetIJ(const V3& i, const V3& j)
    {
        I = i;
        J = j;
        K = J.Cross(I);
        return K.Normalize();
    }

    // Left-handed principal system whose K points along axis 0 to 5, at the origin; other values only
    // move the origin.
    void AllocPAxisLeft(int axis)
    {
        origin = V3(T(0), T(0), T(0));
        static constexpr signed char tab[6][9] = {
            {0, 0, 1, 0, 1, 0, 1, 0, 0},   {1, 0, 0, 0, 0, 1, 0, 1, 0},   {-1, 0, 0, 0, 1, 0, 0, 0, 1},
            {0, 0, -1, 0, 1, 0, -1, 0, 0}, {1, 0, 0, 0, 0, -1, 0, -1, 0}, {1, 0, 0, 0, 1, 0, 0, 0, -1},
        };
        if (axis < 0 || axis > 5) return;
        const signed char* t = tab[axis];
        I = V3(T(t[0]), T(t[1]), T(t[2]));
        J = V3(T(t[3]), T(t[4]), T(t[5]));
        K = V3(T(t[6]), T(t[7]), T(t[8]));
    }

    // Turns the system by the smallest rotation so that K becomes v (v of length 1).
    void AlignK(const V3& v)
    {
        T theta = T(std::acos(double(V3::AngleCos(K, v))));
        if (!(theta > T(0.001))) return;
        CSys h;
        V3 a = v.Cross(K);
        a.Normalize();
        h.I = v;
        h.J = v.Cross(a);
        h.J.Normalize();
        h.K = a;
        h.origin = V3(T(0), T(0), T(0));
        h.RotateVectorACW(I, theta);
        h.RotateVectorACW(J, theta);
        K = v;
    }

    // Scales each axis by its component of s; a component of exactly 0 leaves its axis unchanged.
    void Scale2(const V3& s)
    {
        if (s.x != T(0)) I *= s.x;
        if (s.y != T(0)) J *= s.y;
        if (s.z != T(0)) K *= s.z;
    }

    void _RotateCSys(T angle)
    {
        V3 i = I, j = J;
        RotateVectorACW(i, angle);
        RotateVectorACW(j, angle);
        I = i;
        J = j;
    }

    // ---- queries ----
    void CalcDim(V3& out) const { out = V3(I.Length(), J.Length(), K.Length()); }

    bool IsRight() const { return I.Cross(J).Angle(K) < T(1.5707963267948966); }

    e_PAxis RecognizePAxis(T tol) const
    {
        if (!(tol > std::fabs(origin.x) && tol > std::fabs(origin.y) && tol > std::fabs(origin.z))) return PAXIS_NONE;
        if (!(std::fabs(I.x) == T(1) || std::fabs(I.y) == T(1) || std::fabs(I.z) == T(1))) return PAXIS_NONE;
        return K.RecognizePAxis(tol);
    }

    // +1 on the side K points to, -1 otherwise (a point on the plane gives -1, the origin +1).
    double CheckPlaneSide(const V3& p) const
    {
        V3 d = p - origin;
        d.Normalize();
        return d.Angle(K) < T(1.5707963267948966) ? 1.0 : -1.0;
    }

    int CheckQuadrant(const V3& v) const
    {
        const T h = T(1.5707963267948966);
        T a = v.Angle(I), b = v.Angle(J);
        if (a <= h && b <= h) return 0;
        if (a > h && b <= h) return 1;
        if (a >= h && b > h) return 2;
        return 3;
    }

    bool IsPntsOnPlane(const VectorArray<V3, T>& points, T tol) const
    {
        for (int k = 0; k < points.m_count; ++k) {
            T d = ProjectionPntToLineNorm(points.m_array[k], origin, K);
            if (std::fabs(d) > tol) return false;
        }
        return true;
    }

    // 1 when direction b lies anticlockwise of a, 0 clockwise, -1 neither.
    int CalcAcwWorld(const V3& a, const V3& b) const
    {
        T c = I.Dot(a) * J.Dot(b) - J.Dot(a) * I.Dot(b);
        return c > T(0) ? 1 : (c < T(0) ? 0 : -1);
    }

    // 1 when the polyline turns anticlockwise in the drawing plane, 0 clockwise, -1 undecided.
    int CalcAcwWorld(const VectorArray<V3, T>& points) const
    {
        return Orient(points, [this](const V3& e) { return V2(I.Dot(e), J.Dot(e)); });
    }
    static int CalcOrient2D(const VectorArray<V3, T>& points)
    {
        return Orient(points, [](const V3& e) { return V2(e.x, e.y); });
    }

    // Anticlockwise angle of v from I, 0 to 2pi; -1 for a vector with no part in the drawing plane.
    double AngleAcwVectorWorld(const V3& v) const
    {
        double x = double(I.Dot(v)), y = double(J.Dot(v));
        double l = std::sqrt(x * x + y * y);
        if (l > 1e-10) {
            x /= l;
            y /= l;
        } else {
            x = y = 0;
        }
        double th = Vec2<double>(1, 0).Angle(Vec2<double>(x, y));
        return y < 0 ? VEC_2PI - th : th;
    }

    // Anticlockwise angle of p about the origin, continued from reference so that a dragged angle can
    // grow beyond one turn: the value congruent to the measured angle within pi of the reference's
    // half-turn centre.
    double AngleAcwPntWorld(const V3& p, double reference) const
    {
        V3 w = p - origin;
        double x = double(I.Dot(w)), y = double(J.Dot(w));
        double a = Vec2<double>(1, 0).Angle(Vec2<double>(x, y));
        if (y < 0) a = VEC_2PI - a;
        double b = a > VEC_PI ? a - VEC_2PI : a;
        if (b > -1e-10 && b < 1e-10) b = 0;
        else if (b > 3.141592653489793 && b < 3.141592653689793) b = VEC_PI;
        double n = std::trunc(reference / VEC_PI);
        double c = (reference > 0 || (reference == 0 && b > 0)) ? (n + 0.5) * VEC_PI : (n - 0.5) * VEC_PI;
        double r = b + VEC_2PI * std::round((c - b) / VEC_2PI);
        if (r <= c - VEC_PI) r += VEC_2PI;
        else if (r >= c + VEC_PI) r -= VEC_2PI;
        return r;
    }

    // ---- rotation and mirroring ----
    void RotatePntACW(V3& p, T angle) const
    {
        V3 l;
        CalcPntWorldToCs(l, p);
        T c = T(std::cos(double(angle))), s = T(std::sin(double(angle)));
        CalcPntCsToWorld(p, l.x * c - l.y * s, l.x * s + l.y * c, l.z);
    }
    void RotateVectorACW(V3& v, T angle) const
    {
        V3 l;
        CalcVectorWorldToCs(l, v);
        T c = T(std::cos(double(angle))), s = T(std::sin(double(angle)));
        CalcVectorCsToWorld(v, l.x * c - l.y * s, l.x * s + l.y * c, l.z);
    }
    void RotateCSysACW(CSys& sys, T angle) const
    {
        RotateVectorACW(sys.I, angle);
        RotateVectorACW(sys.J, angle);
        RotateVectorACW(sys.K, angle);
        RotatePntACW(sys.origin, angle);
        sys.I.Normalize();
        sys.J.Normalize();
        sys.K.Normalize();
    }
    void RotateCSysACWlegacy(CSys& sys, T angle) const
    {
        RotateVectorACW(sys.I, angle);
        RotateVectorACW(sys.J, angle);
        RotateVectorACW(sys.K, angle);
    }

    // out's axes = the rows of Rz*Ry*Rx in this system (an angle of exactly 0 adds no factor); out's origin
    // is not written, except that three zero angles copy the whole system.
    void _RotateCSysXYZ(CSys& out, const Vec3<double>& angles) const
    {
        if (angles.x == 0 && angles.y == 0 && angles.z == 0) {
            out = *this;
            return;
        }
        Mat3<double> m;
        bool have = false;
        auto apply = [&](const Mat3<double>& r) {
            if (have) m.DotMatrix(m, r);  // m = r * m
            else m = r;
            have = true;
        };
        if (angles.x != 0) {
            const double c = std::cos(angles.x), s = std::sin(angles.x);
            apply(Make3(1, 0, 0, 0, c, s, 0, -s, c));
        }
        if (angles.y != 0) {
            const double c = std::cos(angles.y), s = std::sin(angles.y);
            apply(Make3(c, 0, -s, 0, 1, 0, s, 0, c));
        }
        if (angles.z != 0) {
            const double c = std::cos(angles.z), s = std::sin(angles.z);
            apply(Make3(c, s, 0, -s, c, 0, 0, 0, 1));
        }
        CalcVectorCsToWorld(out.I, T(m.m[0]), T(m.m[1]), T(m.m[2]));
        CalcVectorCsToWorld(out.J, T(m.m[3]), T(m.m[4]), T(m.m[5]));
        CalcVectorCsToWorld(out.K, T(m.m[6]), T(m.m[7]), T(m.m[8]));
    }

    // Mirror plane through a containing b - a and K.
    void MirrorPnts(VectorArray<V3, T>& points, const V3& a, const V3& b) const
    {
        V3 n = MirrorNormal(a, b);
        for (int k = 0; k < points.m_count; ++k) points.m_array[k] = Mirror(points.m_array[k], a, n);
    }
    bool MirrorCSys(CSys& sys, const V3& a, const V3& b) const
    {
        V3 n = MirrorNormal(a, b);
        V3 o = Mirror(sys.origin, a, n);
        V3 i = Mirror(sys.origin + sys.I, a, n) - o;
        V3 j = Mirror(sys.origin + sys.J, a, n) - o;
        V3 k = Mirror(sys.origin + sys.K, a, n) - o;
        sys.origin = o;
        i.Normalize();
        j.Normalize();
        bool ok = k.Normalize();
        sys.I = i;
        sys.J = j;
        sys.K = k;
        return ok;
    }

    // ---- events ----
    // Crossing of the ray with the drawing plane; a ray running along the plane is dropped onto it along K.
    // The right-angle window is tested in double, since in float its two bounds round to one value.
    T IntersectEventCSys(V3& out, const BRay<T>& ray) const
    {
        V3 d = ray.direction;
        const Vec3<double> dd(d.x, d.y, d.z), kd(K.x, K.y, K.z);
        const double a = dd.Angle(kd);
        if (a > 1.5707963266948965 && a < 1.5707963268948966) d = K;
        return intersectLinePlaneNorm(out, ray.origin, d, origin, K);
    }
    void IntersectPerspEventCSysCsFast(Vec2<double>& out, const BRay<T>& ray) const
    {
        V3 p;
        ray.IntersectRayPlaneFast(p, origin, K);
        V3 w = p - origin;
        out = Vec2<double>(double(I.Dot(w)), double(J.Dot(w)));
    }
    // Local x, y of p for the principal system AllocPAxisLeft(axis) without a general transform.
    void IntersectOrthoEventCSysCsFast(Vec2<double>& out, const V3& p, int axis) const
    {
        static constexpr signed char sx[6] = {1, 1, -1, -1, 1, 1};
        static constexpr signed char sy[6] = {1, 1, 1, 1, -1, 1};
        if (axis < 0 || axis > 5) {
            V3 w = p - origin;
            out = Vec2<double>(double(I.Dot(w)), double(J.Dot(w)));
            return;
        }
        const int cx = xpaxis[axis], cy = ypaxis[axis];
        out = Vec2<double>(double(sx[axis] * (p[cx] - origin[cx])), double(sy[axis] * (p[cy] - origin[cy])));
    }
    void IntersectEventCSysCsFast(Vec2<double>& out, const BRay<T>& ray, int axis) const
    {
        if (axis >= 0 && axis <= 5) IntersectOrthoEventCSysCsFast(out, ray.origin, axis);
        else IntersectPerspEventCSysCsFast(out, ray);
    }

    // ---- snapping of directions (a under the cursor, b the start) ----
    // Snaps the direction to a multiple of step from I (RoundToStep). A step RoundToStep refuses (not
    // above 1e-10, not finite, or a multiple beyond 32 bits) leaves the direction unsnapped.
    void AngleSnap(V3& out, const V3& a, const V3& b, T step) const
    {
        V3 d = a - b;
        d.Normalize();
        T th = d.Angle(I);
        double q = double(th);
        int32_t k = 0;
        if (!(th > T(0) && th < T(VEC_PI)) || !RoundToStep(q, double(step), &k)) {
            out = d;
            return;
        }
        T ths = T(k) * step;
        if (CalcAcwWorld(I, d) != 1) ths = -ths;
        CalcVectorCsToWorld(out, T(std::cos(double(ths))), T(std::sin(double(ths))), T(0));
    }
    void CrossSnap(V3& out, const V3& a, const V3& b) const
    {
        switch (CheckQuadrant(a - b)) {
            case 0:
                out = I + J;
                break;
            case 1:
                out = J - I;
                break;
            case 2:
                out = -I - J;
                break;
            default:
                out = I - J;
                break;
        }
        out.Normalize();
    }
    void CrossSnapShape(V3& out, const V3& a, const V3& b, const Vec3<double>& size, int swap) const
    {
        T u = T(size.x), v = T(size.y);
        if (swap != 0) {
            u = T(size.y);
            v = T(size.x);
        }
        switch (CheckQuadrant(a - b)) {
            case 0:
                out = I * u + J * v;
                break;
            case 1:
                out = I * (-u) + J * v;
                break;
            case 2:
                out = I * (-u) - J * v;
                break;
            default:
                out = I * u - J * v;
                break;
        }
        out.Normalize();
    }

    // ---- offsetting ----
    // The two edges of a band width wide along the polyline (side as ec_LRC: 0 left, 1 right, 2 centre).
    // Fewer than two points give empty outputs. A mitreLimit above 0 caps each corner's factor (the
    // lengthening of its offset), so that a near reversal stays within mitreLimit widths; 0 leaves
    // the factor as the corner gives it.
    void Offset(VectorArray<V3, T>& outA, VectorArray<V3, T>& outB, const VectorArray<V3, T>& points, int side, T width,
                T mitreLimit = T(0))
    {
        const int n = points.m_count;
        if (n < 2) {
            outA.ReAlloc(0);
            outB.ReAlloc(0);
            return;
        }
        outA.ReAlloc(n);
        outB.ReAlloc(n);
        if (outA.m_count != n || outB.m_count != n) return;
        const bool closed = points.IsClosed();
        const V3* p = points.m_array;
        for (int j = 0; j < n; ++j) {
            V3 d;
            T f = T(1);
            if (j > 0 && j < n - 1) {
                f = normalizeVector3PntFwd(d, p[j - 1], p[j], p[j + 1]);
            } else if (j == 0) {
                if (closed) f = normalizeVector3PntFwd(d, p[n - 2], p[0], p[1]);
                else {
                    d = p[1] - p[0];
                    d.Normalize();
                }
            } else {
                if (closed) f = normalizeVector3PntFwd(d, p[n - 2], p[n - 1], p[1]);
                else {
                    d = p[n - 1] - p[n - 2];
                    d.Normalize();
                }
            }
            if (mitreLimit > T(0) && !(f <= mitreLimit)) f = mitreLimit;
            V3 s = K.Cross(d);
            s.Normalize();
            V3 o = s * (f * width);
            switch (side) {
                case 0:
                    outA.m_array[j] = p[j];
                    outB.m_array[j] = p[j] - o;
                    break;
                case 1:
                    outA.m_array[j] = p[j] + o;
                    outB.m_array[j] = p[j];
                    break;
                case 2:
                    outA.m_array[j] = p[j] + o * T(0.5);
                    outB.m_array[j] = p[j] - o * T(0.5);
                    break;
                default:
                    outA.m_array[j] = p[j];
                    outB.m_array[j] = p[j];
                    break;
            }
        }
    }

private:
    static Mat3<double> Make3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
    {
        Mat3<double> m;
        const double v[9] = {a, b, c, d, e, f, g, h, i};
        for (int k = 0; k < 9; ++k) m.m[k] = v[k];
        return m;
    }

    void Outline(VectorArray<V3, T>& out, const BBox<T, false>& box, T z) const
    {
        out.ReAlloc(5);
        if (out.m_count != 5) return;
        CalcPntCsToWorld(out.m_array[0], box.min.x, box.min.y, z);
        CalcPntCsToWorld(out.m_array[1], box.max.x, box.min.y, z);
        CalcPntCsToWorld(out.m_array[2], box.max.x, box.max.y, z);
        CalcPntCsToWorld(out.m_array[3], box.min.x, box.max.y, z);
        out.m_array[4] = out.m_array[0];
    }

    template <class F>
    static int Orient(const VectorArray<V3, T>& points, F local)
    {
        const int n = points.m_count;
        if (n <= 2) return -1;
        const V3* p = points.m_array;
        T sum = T(0);
        for (int k = 0; k + 2 < n; ++k) {
            V2 e1 = local(p[k + 1] - p[k]);
            V2 e2 = local(p[k + 2] - p[k + 1]);
            T th = e1.Angle(e2);
            T c = e1.x * e2.y - e1.y * e2.x;
            if (c > T(0)) sum += th;
            else if (c < T(0)) sum -= th;
        }
        return sum > T(0) ? 1 : (sum < T(0) ? 0 : -1);
    }

    V3 MirrorNormal(const V3& a, const V3& b) const
    {
        V3 d = b - a;
        d.Normalize();
        V3 n = K.Cross(d);
        n.Normalize();
        return n;
    }
    static V3 Mirror(const V3& p, const V3& a, const V3& n)
    {
        T t = ProjectionPntToLineNorm(p, a, n);
        return p - n * (T(2) * t);
    }
};

static_assert(std::is_trivially_copyable_v<CSys<double>> && sizeof(CSys<double>) == 96);
