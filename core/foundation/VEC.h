#pragma once
// Small vector value types: Vec2, Vec3, Vec4, the principal-axis tables and the point-to-line projection.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

class MemBlockWriter;
class MemBlockReader;

static_assert(std::endian::native == std::endian::little, "stream forms assume a little-endian host");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<float>::is_iec559);

// Principal axis of a vector or of a plane's normal.
enum e_PAxis : int {
    PAXIS_X = 0,
    PAXIS_Y = 1,
    PAXIS_Z = 2,
    PAXIS_NX = 3,
    PAXIS_NY = 4,
    PAXIS_NZ = 5,
    PAXIS_NONE = 6,
};

// Coordinate along the axis, and the two coordinates of the plane perpendicular to it (its 2D x and y).
// Entry 6 (no axis) is 0 so that a lookup with PAXIS_NONE stays in bounds.
inline constexpr int zpaxis[7] = {0, 1, 2, 0, 1, 2, 0};
inline constexpr int xpaxis[7] = {2, 0, 0, 2, 0, 0, 0};
inline constexpr int ypaxis[7] = {1, 2, 1, 1, 2, 1, 0};

inline constexpr double VEC_2PI = 6.283185307179586;
inline constexpr double VEC_PI = 3.141592653589793;

namespace vec_detail {
// Angle from the product of the lengths and the dot product; the roots and arccos run in double.
template <class T>
inline T ClampedCos(T dot, T la2, T lb2, bool& zero)
{
    T prod = T(std::sqrt(double(la2)) * std::sqrt(double(lb2)));
    zero = (prod == T(0));
    if (zero) return T(-1);
    T c = dot / prod;
    if (c > T(1)) c = T(1);
    else if (c < T(-1)) c = T(-1);  // a NaN passes unchanged
    return c;
}
template <class T>
inline T AngleOf(T dot, T la2, T lb2)
{
    bool zero;
    T c = ClampedCos(dot, la2, lb2, zero);
    if (zero) return T(-1);
    return T(std::acos(double(c)));
}
}  // namespace vec_detail

template <class T>
struct Vec3;

template <class T>
struct Vec2 {
    T x, y;

    Vec2() = default;
    constexpr Vec2(T x_, T y_) : x(x_), y(y_) {}

    T& operator[](int i) { return i == 0 ? x : y; }
    const T& operator[](int i) const { return i == 0 ? x : y; }

    Vec2 operator+(const Vec2& v) const { return {T(x + v.x), T(y + v.y)}; }
    Vec2 operator-(const Vec2& v) const { return {T(x - v.x), T(y - v.y)}; }
    Vec2 operator-() const { return {T(-x), T(-y)}; }
    Vec2 operator*(T s) const { return {T(x * s), T(y * s)}; }
    Vec2 operator/(T s) const { return {T(x / s), T(y / s)}; }
    Vec2& operator+=(const Vec2& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vec2& operator*=(T s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    Vec2& operator/=(T s)
    {
        x /= s;
        y /= s;
        return *this;
    }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }

    T Dot(const Vec2& v) const { return x * v.x + y * v.y; }
    T Cross(const Vec2& v) const { return x * v.y - y * v.x; }
    T Length2() const { return x * x + y * y; }
    T Length() const { return T(std::sqrt(double(x * x + y * y))); }

    T Angle(const Vec2& v) const { return vec_detail::AngleOf<T>(Dot(v), Length2(), v.Length2()); }

    // Angle to the positive x axis, 0 to pi; -1 for the zero vector.
    T Angle() const
    {
        T l = Length();
        if (l == T(0)) return T(-1);
        T c = x / l;
        if (c > T(1)) c = T(1);
        else if (c < T(-1)) c = T(-1);
        return T(std::acos(double(c)));
    }

    // Anticlockwise angle from the positive x axis, 0 <= angle < 2pi.
    T AngleAcw() const
    {
        if (y > T(0)) return Angle();
        if (y < T(0)) return T(VEC_2PI) - Angle();
        return x < T(0) ? T(VEC_PI) : T(0);
    }

    // Anticlockwise angle from direction a to direction b, 0 < angle <= 2pi.
    static T AngleAcw(const Vec2& a, const Vec2& b)
    {
        T d = b.AngleAcw() - a.AngleAcw();
        if (d <= T(0)) d += T(VEC_2PI);
        return d;
    }

    static T AngleCos(const Vec2& a, const Vec2& b)
    {
        bool zero;
        return vec_detail::ClampedCos<T>(a.Dot(b), a.Length2(), b.Length2(), zero);
    }

    // Parameters of the crossing of p1 + t1*d1 and p2 + t2*d2; false (t1, t2 untouched) for parallel lines.
    static bool IntSlope(T& t1, const Vec2& p1, const Vec2& d1, T& t2, const Vec2& p2, const Vec2& d2)
    {
        T den = d1.y * d2.x - d1.x * d2.y;
        if (den > T(-1e-10) && den < T(1e-10)) return false;
        Vec2 w = p2 - p1;
        t1 = (d2.x * w.y - d2.y * w.x) / den;
        t2 = (d1.x * w.y - d1.y * w.x) / den;
        return true;
    }

    // This = the normalised x, y part of a - b; (0, 0) when that is no longer than 1e-10.
    Vec2& SubNorm(const Vec3<double>& a, const Vec3<double>& b);

    void ProjEdge(Vec2& p, const Vec2& a, const Vec2& b) const
    {
        Vec2 d = b - a;
        T t = (*this - a).Dot(d) / d.Dot(d);
        if (t <= T(0)) p = a;
        else if (t >= T(1)) p = b;
        else p = a + d * t;
    }

    bool Import(MemBlockReader& reader);
    bool Export(MemBlockWriter& writer) const;
};

template <class T>
struct Vec3 {
    T x, y, z;

    Vec3() = default;
    constexpr Vec3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    T& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    const T& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    Vec3 operator+(const Vec3& v) const { return {T(x + v.x), T(y + v.y), T(z + v.z)}; }
    Vec3 operator-(const Vec3& v) const { return {T(x - v.x), T(y - v.y), T(z - v.z)}; }
    Vec3 operator-() const { return {T(-x), T(-y), T(-z)}; }
    Vec3 operator*(T s) const { return {T(x * s), T(y * s), T(z * s)}; }
    Vec3 operator/(T s) const { return {T(x / s), T(y / s), T(z / s)}; }
    Vec3& operator+=(const Vec3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vec3& operator*=(T s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& operator/=(T s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vec3& v) const { return !(*this == v); }

    T Dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    Vec3 Cross(const Vec3& v) const { return {T(y * v.z - z * v.y), T(z * v.x - x * v.z), T(x * v.y - y * v.x)}; }
    // Component-wise product.
    Vec3 Mul(const Vec3& v) const { return {T(x * v.x), T(y * v.y), T(z * v.z)}; }
    T Length2() const { return x * x + y * y + z * z; }
    T Length() const { return T(std::sqrt(double(x * x + y * y + z * z))); }

    // Angle between this and v, 0 to pi; -1 when either has length 0.
    T Angle(const Vec3& v) const { return vec_detail::AngleOf<T>(Dot(v), Length2(), v.Length2()); }

    T Angle2D(const Vec3& v, int i, int j) const
    {
        const Vec3& a = *this;
        return vec_detail::AngleOf<T>(a[i] * v[i] + a[j] * v[j], a[i] * a[i] + a[j] * a[j], v[i] * v[i] + v[j] * v[j]);
    }

    static T AngleCos(const Vec3& a, const Vec3& b)
    {
        bool zero;
        return vec_detail::ClampedCos<T>(a.Dot(b), a.Length2(), b.Length2(), zero);
    }

    // Angle at b between a - b and c - b; pi when either difference has length 0.
    static T Angle3pnt(const Vec3& a, const Vec3& b, const Vec3& c)
    {
        return T(std::acos(double(AngleCos(a - b, c - b))));
    }

    T DistLine(const Vec3& a, const Vec3& b) const
    {
        Vec3 d = b - a;
        Vec3 w = a - *this;
        return d.Cross(w).Length() / d.Length();
    }

    T ProjSlope(Vec3& d, const Vec3& a, const Vec3& b) const
    {
        d = b - a;
        return (*this - a).Dot(d) / d.Dot(d);
    }

    void ProjEdge(Vec3& p, const Vec3& a, const Vec3& b) const
    {
        Vec3 d;
        T t = ProjSlope(d, a, b);
        if (t <= T(0)) p = a;
        else if (t >= T(1)) p = b;
        else p = a + d * t;
    }

    T DistEdg(const Vec3& a, const Vec3& b) const
    {
        Vec3 p;
        ProjEdge(p, a, b);
        return (*this - p).Length();
    }

    bool Normalize()
    {
        T l = Length();
        if (l > T(0)) {
            x /= l;
            y /= l;
            z /= l;
            return true;
        }
        x = y = z = T(0);
        return false;
    }

    // Mitre vector of the directions a and b: bisects them, with projection 1 on each unit direction.
    Vec3& MeanVecScale(const Vec3& a, const Vec3& b)
    {
        *this = a + b;
        Normalize();
        T c = T(std::cos(0.5 * std::acos(double(AngleCos(a, b)))));
        *this /= c;
        return *this;
    }

    void MoveOnLine(const Vec3& a, const Vec3& b, T d)
    {
        Vec3 v = b - a;
        T l = v.Length();
        if (l > T(0)) *this += v * (d / l);
    }

    // Copies the two in-plane coordinates of axis from v; all three when axis is above 5.
    void Copy(const Vec3& v, int axis)
    {
        if (axis < 0 || axis > 5) {
            *this = v;
            return;
        }
        (*this)[xpaxis[axis]] = v[xpaxis[axis]];
        (*this)[ypaxis[axis]] = v[ypaxis[axis]];
    }

    bool IsEqualAxis(const Vec3& v, int axis) const
    {
        if (axis < 0 || axis > 5) return *this == v;
        return (*this)[xpaxis[axis]] == v[xpaxis[axis]] && (*this)[ypaxis[axis]] == v[ypaxis[axis]];
    }

    e_PAxis RecognizePAxis(T tol) const
    {
        const T one = T(1);
        if (one - tol < x && x < one + tol) return PAXIS_X;
        if (-one - tol < x && x < -one + tol) return PAXIS_NX;
        if (one - tol < y && y < one + tol) return PAXIS_Y;
        if (-one - tol < y && y < -one + tol) return PAXIS_NY;
        if (one - tol < z && z < one + tol) return PAXIS_Z;
        if (-one - tol < z && z < -one + tol) return PAXIS_NZ;
        return PAXIS_NONE;
    }

    bool Import(MemBlockReader& reader);
    bool Export(MemBlockWriter& writer) const;
};

template <class T>
struct Vec4 {
    T x, y, z, w;

    Vec4() = default;
    constexpr Vec4(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}

    T& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    const T& operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    Vec4 operator+(const Vec4& v) const { return {T(x + v.x), T(y + v.y), T(z + v.z), T(w + v.w)}; }
    Vec4 operator-(const Vec4& v) const { return {T(x - v.x), T(y - v.y), T(z - v.z), T(w - v.w)}; }
    Vec4 operator*(T s) const { return {T(x * s), T(y * s), T(z * s), T(w * s)}; }
    bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vec4& v) const { return !(*this == v); }

    // The Cartesian point of a homogeneous control point.
    Vec3<T> Cartesian() const { return {T(x / w), T(y / w), T(z / w)}; }

    // Folds the float bit patterns of x, y, z, w into h (Thomas Wang's mix, rotate by one). Stored with
    // NURBS data as a checksum, so the order and the rotation must never change.
    void WangSumF32(uint32_t& h) const requires std::is_same_v<T, float>
    {
        const T c[4] = {x, y, z, w};
        for (T f : c) h = std::rotl(h, 1) + WangMix32(std::bit_cast<uint32_t>(f));
    }

    static constexpr uint32_t WangMix32(uint32_t k)
    {
        k += ~(k << 15);
        k ^= k >> 10;
        k += k << 3;
        k ^= k >> 6;
        k += ~(k << 11);
        k ^= k >> 16;
        return k;
    }

    bool Import(MemBlockReader& reader);
    bool Export(MemBlockWriter& writer) const;
};

static_assert(std::is_trivially_copyable_v<Vec2<double>> && std::is_trivially_copyable_v<Vec3<double>> &&
              std::is_trivially_copyable_v<Vec4<double>> && std::is_trivially_copyable_v<Vec3<float>>);

template <class T>
Vec2<T>& Vec2<T>::SubNorm(const Vec3<double>& a, const Vec3<double>& b)
{
    double dx = a.x - b.x, dy = a.y - b.y;
    double l = std::sqrt(dx * dx + dy * dy);
    if (l > 1e-10) {
        x = T(dx / l);
        y = T(dy / l);
    } else {
        x = y = T(0);
    }
    return *this;
}

// Parameter of the foot of p on the line a + t*d; 0 for a zero direction.
template <class T>
inline T ProjectionPntToLineNorm(const Vec3<T>& p, const Vec3<T>& a, const Vec3<T>& d)
{
    T dd = d.Dot(d);
    if (dd == T(0)) return T(0);
    return (p - a).Dot(d) / dd;
}

template <class T>
inline T ProjectionPntToLineNorm(Vec3<T>& out, const Vec3<T>& p, const Vec3<T>& a, const Vec3<T>& d)
{
    T t = ProjectionPntToLineNorm(p, a, d);
    out = a + d * t;
    return t;
}

// Distance of p from the line through a along d, |(a - p) x d| / |d|; for a zero (or NaN) direction
// the distance to a itself, never a division by zero.
template <class T>
inline T DistPntLineNorm(const Vec3<T>& p, const Vec3<T>& a, const Vec3<T>& d)
{
    const T len = d.Length();
    if (!(len > T(0))) return (a - p).Length();
    return (a - p).Cross(d).Length() / len;
}
