#pragma once
// Shared fixtures of the surface tests: nets on a pool from a point function, weights and knots.

#include <functional>

#include "core/curves/NurbsSurface.h"
#include "core/curves/tests/CurveTestUtil.h"

// Fills s (on its pool) with rows × cols control points pt(i, j) and weights wt(i, j). The last
// wrapU rows (wrapV columns) repeat the first ones, pool points included. Every new pool point
// carries its own index as id.
template <class T>
void FillNet(NurbsSurface<T>& s, const BKnot<T>& U, const BKnot<T>& V, int rows, int cols,
             const std::function<Vec3<double>(int, int)>& pt, const std::function<double(int, int)>& wt = nullptr,
             int wrapU = 0, int wrapV = 0)
{
    s.knotU = U;
    s.knotV = V;
    s.Pw.Alloc(rows, cols);
    s.pntIdx.Alloc(rows, cols);
    const int du = rows - wrapU, dv = cols - wrapV;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const int si = i % du, sj = j % dv;
            if (si == i && sj == j) {
                const Vec3<double> p = pt(i, j);
                const int k = s.pnts->Count();
                s.pnts->AddPoint(Vec3<T>(T(p.x), T(p.y), T(p.z)), k, 16);
                s.pntIdx(i, j) = k;
                const T w = T(wt ? wt(i, j) : 1.0);
                s.Pw(i, j) = Vec4<T>(T(p.x) * w, T(p.y) * w, T(p.z) * w, w);
            } else {
                s.pntIdx(i, j) = s.pntIdx(si, sj);
                s.Pw(i, j) = s.Pw(si, sj);
            }
        }
    s.RefreshBox();
}

// Clamped uniform knots of degree p over n control points.
template <class T>
BKnot<T> Clamped(int p, int n)
{
    BKnot<T> k;
    k.AllocDefKnot(p, KNOT_CLAMPED, n);
    return k;
}
template <class T>
BKnot<T> Unclamped(int p, int n)
{
    BKnot<T> k;
    k.AllocDefKnot(p, KNOT_UNCLAMPED, n);
    return k;
}

// A doubly curved rational patch: rows along u, columns along v.
inline Vec3<double> Wavy(int i, int j) { return {1.0 * i + 0.1 * j * j, 1.0 * j, 0.3 * std::sin(1.1 * i + 0.7 * j)}; }
inline double WavyW(int i, int j) { return 1.0 + 0.25 * ((i + 2 * j) % 3); }

template <class T>
double Dist(const Vec3<T>& a, const Vec3<T>& b)
{
    return std::sqrt(double((a - b).Length2()));
}
