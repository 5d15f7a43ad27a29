#pragma once
// 4x4 matrix stored column by column: element (r, c) at index 4c + r. Not polymorphic (value arrays).

#include "core/foundation/VEC.h"

template <class T>
class Mat4 {
public:
    T m[16];

    // Leaves the elements unset; owners set the identity themselves.
    Mat4() = default;

    T& operator()(int r, int c) { return m[4 * c + r]; }
    const T& operator()(int r, int c) const { return m[4 * c + r]; }

    void SetIdentity()
    {
        for (int i = 0; i < 16; ++i) m[i] = T(0);
        m[0] = m[5] = m[10] = m[15] = T(1);
    }

    // Right-handed viewing matrix that looks from eye towards target.
    void SetGLViewLookAt(Vec3<T> target, Vec3<T> eye, Vec3<T> up)
    {
        Vec3<T> f = eye - target;
        f.Normalize();
        Vec3<T> s = up.Cross(f);
        s.Normalize();
        Vec3<T> u = f.Cross(s);
        const Vec3<T>* rows[3] = {&s, &u, &f};
        for (int r = 0; r < 3; ++r) {
            (*this)(r, 0) = rows[r]->x;
            (*this)(r, 1) = rows[r]->y;
            (*this)(r, 2) = rows[r]->z;
            (*this)(r, 3) = -rows[r]->Dot(eye);
        }
        (*this)(3, 0) = T(0);
        (*this)(3, 1) = T(0);
        (*this)(3, 2) = T(0);
        (*this)(3, 3) = T(1);
    }

    Mat4 operator*(const Mat4& o) const
    {
        Mat4 out;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                T s = T(0);
                for (int k = 0; k < 4; ++k) s += (*this)(r, k) * o(k, c);
                out(r, c) = s;
            }
        return out;
    }
};

static_assert(std::is_trivially_copyable_v<Mat4<float>>);
