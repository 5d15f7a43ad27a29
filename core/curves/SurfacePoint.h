#pragma once
// Evaluation of a tensor-product rational B-spline surface on its homogeneous net: the point, the
// derivatives of the homogeneous surface and the rational derivatives. Row i of the net runs along u
// (i = 0 .. n), column j along v (j = 0 .. m). Fixed storage of four basis values per direction; no
// allocation. Degrees 1 to 3, derivative orders at most 3.

#include "core/sort/Compiler.h"

#include "core/curves/BKnot.h"

// The rational point of the (p + 1) × (q + 1) block of the net from row r0 and column c0, with the
// basis values Nu along u and Nv along v.
template <class T>
inline Vec3<T> SurfacePointBlock(const Vec4<T>* const* Pw, int r0, int c0, int p, int q, const T* Nu, const T* Nv)
{
    T x = T(0), y = T(0), z = T(0), w = T(0);
    for (int l = 0; l <= q; ++l) {
        T tx = T(0), ty = T(0), tz = T(0), tw = T(0);
        for (int k = 0; k <= p; ++k) {
            const Vec4<T>& P = Pw[r0 + k][c0 + l];
            tx += Nu[k] * P.x;
            ty += Nu[k] * P.y;
            tz += Nu[k] * P.z;
            tw += Nu[k] * P.w;
        }
        x += Nv[l] * tx;
        y += Nv[l] * ty;
        z += Nv[l] * tz;
        w += Nv[l] * tw;
    }
    return Vec3<T>(x / w, y / w, z / w);
}

// S(u, v). n and m are the highest row and column index of the net.
template <class T>
inline void SurfacePoint(int n, const BKnot<T>& U, int m, const BKnot<T>& V, const Vec4<T>* const* Pw, T u, T v,
                         Vec3<T>& S)
{
    (void)n;
    (void)m;
    const int p = U.degree, q = V.degree;
    const int uspan = U.FindSpan(u), vspan = V.FindSpan(v);
    T Nu[4], Nv[4];
    BasisFuns(uspan, u, U, Nu);
    BasisFuns(vspan, v, V, Nv);
    S = SurfacePointBlock(Pw, uspan - p, vspan - q, p, q, Nu, Nv);
}

// Derivatives of the homogeneous surface up to total order d: Aders[k][l] of (x·w, y·w, z·w) and
// wders[k][l] of w, for k + l <= d (entries above the degrees are zero).
template <class T>
inline void SurfaceDerivsAlg1(int n, const BKnot<T>& U, int m, const BKnot<T>& V, const Vec4<T>* const* Pw, T u, T v,
                              int d, Vec3<T>* const* Aders, T* const* wders)
{
    (void)n;
    (void)m;
    KALDO_ASSERT(d >= 0 && d <= 3, "at most the third derivative");
    const int p = U.degree, q = V.degree;
    const int du = d < p ? d : p, dv = d < q ? d : q;
    for (int k = 0; k <= d; ++k)
        for (int l = 0; l <= d - k; ++l)
            if (k > p || l > q) {
                Aders[k][l] = Vec3<T>(T(0), T(0), T(0));
                wders[k][l] = T(0);
            }
    const int uspan = U.FindSpan(u), vspan = V.FindSpan(v);
    T Nu[4][4], Nv[4][4];
    DersBasisFuns(uspan, u, du, U, Nu);
    DersBasisFuns(vspan, v, dv, V, Nv);
    for (int k = 0; k <= du; ++k) {
        Vec4<T> temp[4];
        for (int s = 0; s <= q; ++s) {
            T x = T(0), y = T(0), z = T(0), w = T(0);
            for (int r = 0; r <= p; ++r) {
                const Vec4<T>& P = Pw[uspan - p + r][vspan - q + s];
                x += Nu[k][r] * P.x;
                y += Nu[k][r] * P.y;
                z += Nu[k][r] * P.z;
                w += Nu[k][r] * P.w;
            }
            temp[s] = Vec4<T>(x, y, z, w);
        }
        const int dd = (d - k) < dv ? d - k : dv;
        for (int l = 0; l <= dd; ++l) {
            T x = T(0), y = T(0), z = T(0), w = T(0);
            for (int s = 0; s <= q; ++s) {
                x += Nv[l][s] * temp[s].x;
                y += Nv[l][s] * temp[s].y;
                z += Nv[l][s] * temp[s].z;
                w += Nv[l][s] * temp[s].w;
            }
            Aders[k][l] = Vec3<T>(x, y, z);
            wders[k][l] = w;
        }
    }
}

// Cartesian derivatives SKL[k][l] of the rational surface, k + l <= d.
template <class T>
inline void RatSurfaceDerivs(const Vec3<T>* const* Aders, const T* const* wders, int d, Vec3<T>* const* SKL)
{
    KALDO_ASSERT(d >= 0 && d <= 3, "at most the third derivative");
    for (int k = 0; k <= d; ++k) {
        for (int l = 0; l <= d - k; ++l) {
            Vec3<T> v = Aders[k][l];
            for (int j = 1; j <= l; ++j) v -= SKL[k][l - j] * (T(Bin[l][j]) * wders[0][j]);
            for (int i = 1; i <= k; ++i) {
                v -= SKL[k - i][l] * (T(Bin[k][i]) * wders[i][0]);
                Vec3<T> v2(T(0), T(0), T(0));
                for (int j = 1; j <= l; ++j) v2 += SKL[k - i][l - j] * (T(Bin[l][j]) * wders[i][j]);
                v -= v2 * T(Bin[k][i]);
            }
            SKL[k][l] = v / wders[0][0];
        }
    }
}

// Made once for float and double, in Instances.cpp; including files do not make them again.
#define KALDO_SURFACE_POINT_EXTERN(T)                                                                               \
    extern template void SurfacePoint(int, const BKnot<T>&, int, const BKnot<T>&, const Vec4<T>* const*, T, T,      \
                                      Vec3<T>&);                                                                    \
    extern template void SurfaceDerivsAlg1(int, const BKnot<T>&, int, const BKnot<T>&, const Vec4<T>* const*, T, T, \
                                           int, Vec3<T>* const*, T* const*);                                        \
    extern template void RatSurfaceDerivs(const Vec3<T>* const*, const T* const*, int, Vec3<T>* const*);
KALDO_SURFACE_POINT_EXTERN(float)
KALDO_SURFACE_POINT_EXTERN(double)
#undef KALDO_SURFACE_POINT_EXTERN
