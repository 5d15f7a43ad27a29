#pragma once
// Array of points or vectors: a DynamicArray of Vec2/Vec3/Vec4 with the geometric queries of polylines
// and polygons. The geometry is written for the double Vec3 and Vec2 instances; the others are plain arrays.

#include <cmath>
#include <cstdint>
#include <new>

#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"

// Corners of a 2D box: smallest x and y, largest x and smallest y, largest x and y, smallest x and largest y.
enum e_Corn4 : int { CORN4_LB = 0, CORN4_RB = 1, CORN4_RT = 2, CORN4_LT = 3 };

template <class V, class T>
class VectorArray : public DynamicArray<V> {
public:
    using DynamicArray<V>::DynamicArray;
    using DynamicArray<V>::operator=;

    // At least three points and the last exactly equal to the first.
    bool IsClosed() const
    {
        const int n = this->m_count;
        if (n < 3) return false;
        return this->m_array[n - 1] == this->m_array[0];
    }

    // Every point within maxAngle of the ray from the first point through the first point distinct
    // from it (points on the first count as on the ray).
    bool IsCollinear(T maxAngle) const
    {
        const int n = this->m_count;
        if (n < 3) return true;
        const V* p = this->m_array;
        int f = 1;
        while (f < n && p[f] == p[0]) ++f;
        if (f == n) return true;
        V d0 = p[f] - p[0];
        d0.Normalize();
        for (int k = f + 1; k < n; ++k) {
            V dk = p[k] - p[0];
            dk.Normalize();
            if (d0.Angle(dk) > maxAngle) return false;
        }
        return true;
    }

    // 0: all points within tol of one plane; 1: some point is not; -1: no plane can be chosen.
    int IsFlatness(T tol) const
    {
        const int n = this->m_count;
        if (n < 3) return -1;
        const V* p = this->m_array;
        const T tol2 = tol * tol;
        int far = -1;
        T best = T(0);
        for (int k = 1; k < n; ++k) {
            T d2 = (p[k] - p[0]).Length2();
            if (far < 0 || d2 > best) {
                far = k;
                best = d2;
            }
        }
        if (best < tol2) return -1;
        V u = p[far] - p[0];
        u.Normalize();
        int off = -1;
        T bestOff = T(0);
        V v{};
        for (int k = 1; k < n; ++k) {
            V w = p[k] - p[0];
            T uw = u.Dot(w);
            T d2 = w.Length2() - uw * uw;
            if (off < 0 || d2 > bestOff) {
                off = k;
                bestOff = d2;
                v = w;
            }
        }
        if (bestOff < tol2) return -1;
        v.Normalize();
        V nrm = v.Cross(u);
        nrm.Normalize();
        for (int k = 1; k < n; ++k) {
            T d = ProjectionPntToLineNorm(p[k], p[0], nrm);
            if (d > tol || d < -tol) return 1;
        }
        return 0;
    }

    // Index of the point nearest to p (the lowest index on a tie); -1 for an empty array.
    int FindNearestPnt(const V& p) const
    {
        const int n = this->m_count;
        if (n <= 0) return -1;
        int best = 0;
        T bestD = (this->m_array[0] - p).Length();
        for (int k = 1; k < n; ++k) {
            T d = (this->m_array[k] - p).Length();
            if (d < bestD) {
                bestD = d;
                best = k;
            }
        }
        return best;
    }

    // Index of the point nearest to a corner (e_Corn4) of the points' extent; -1 for an empty array.
    int FindCornerPoint2D(int corner) const
    {
        const int n = this->m_count;
        if (n <= 0) return -1;
        const V* p = this->m_array;
        T minx = p[0].x, maxx = p[0].x, miny = p[0].y, maxy = p[0].y;
        for (int k = 1; k < n; ++k) {
            if (p[k].x < minx) minx = p[k].x;
            if (p[k].x > maxx) maxx = p[k].x;
            if (p[k].y < miny) miny = p[k].y;
            if (p[k].y > maxy) maxy = p[k].y;
        }
        V target = p[0];
        switch (corner) {
            case CORN4_LB:
                target.x = minx;
                target.y = miny;
                break;
            case CORN4_RB:
                target.x = maxx;
                target.y = miny;
                break;
            case CORN4_RT:
                target.x = maxx;
                target.y = maxy;
                break;
            case CORN4_LT:
                target.x = minx;
                target.y = maxy;
                break;
            default:
                break;
        }
        return FindNearestPnt(target);
    }

    // Up to three mutually different directions (angle above 0.001); their indices go to out.
    int Find3DifferentNormals(DynamicArray<int>& out) const
    {
        const int n = this->m_count;
        const V* p = this->m_array;
        out.ReAlloc(3);
        if (out.m_count < 3) return 0;
        out.m_array[0] = 0;
        if (n < 2) {
            out.ReAlloc(1);
            return 1;
        }
        auto differ = [](const V& a, const V& b) { return a.Angle(b) > T(0.001); };
        int k = 1;
        while (k < n && !differ(p[k], p[0])) ++k;
        if (k >= n) {
            out.ReAlloc(1);
            return 1;
        }
        out.m_array[1] = k;
        for (int m = k + 1; m < n; ++m)
            if (differ(p[m], p[0]) && differ(p[m], p[k])) {
                out.m_array[2] = m;
                return 3;
            }
        out.ReAlloc(2);
        return 2;
    }

    // Number of the shortest edge of the polyline or polygon given by point indices (lowest on a tie).
    int FindShortestEdg(const DynamicArray<int>& indices, bool closed) const
    {
        if (this->m_count < 2) return -1;
        const int c = indices.m_count;
        const int m = closed ? c : c - 1;
        if (m < 2) return 0;
        const V* p = this->m_array;
        const int* l = indices.m_array;
        int best = 0;
        T bestLen = (p[l[1 % c]] - p[l[0]]).Length();
        for (int k = 1; k < m; ++k) {
            T len = (p[l[(k + 1) % c]] - p[l[k]]).Length();
            if (len < bestLen) {
                bestLen = len;
                best = k;
            }
        }
        return best;
    }

    // Removes spike points (where the polyline turns back sharper than minAngle). The point that moves
    // into a removed place is not tested again.
    void FixScratch(T minAngle)
    {
        if (this->m_count < 3) return;
        for (int j = 1; j < this->m_count - 1; ++j) {
            const V* p = this->m_array;
            T a = V::Angle3pnt(p[j - 1], p[j], p[j + 1]);
            if (a < minAngle) this->m_array = DeleteItemInArray(this->m_array, this->m_count, j);
        }
    }

    void AritmeticMul(const V& s)
    {
        for (int k = 0; k < this->m_count; ++k) this->m_array[k] = this->m_array[k].Mul(s);
    }
    void AritmeticMul(const V& s, const Interval1D& iv)
    {
        for (int k = 0; k < iv.length; ++k) this->m_array[iv.first + k] = this->m_array[iv.first + k].Mul(s);
    }
    void AritmeticSub(const V& v)
    {
        for (int k = 0; k < this->m_count; ++k) this->m_array[k] -= v;
    }
    void AritmeticSub(const V& v, const Interval1D& iv)
    {
        for (int k = 0; k < iv.length; ++k) this->m_array[iv.first + k] -= v;
    }

    // 2D forms over an index list (an index listed twice is processed twice).
    void AritmeticAdd(const V& v, const DynamicArray<int>& indices)
    {
        for (int k = 0; k < indices.m_count; ++k) this->m_array[indices.m_array[k]] += v;
    }
    void AritmeticMul(const V& s, const DynamicArray<int>& indices)
    {
        for (int k = 0; k < indices.m_count; ++k) {
            V& e = this->m_array[indices.m_array[k]];
            e.x *= s.x;
            e.y *= s.y;
        }
    }
    void AritmeticRotAcw(T angle, const DynamicArray<int>& indices)
    {
        const T c = T(std::cos(double(angle))), s = T(std::sin(double(angle)));
        for (int k = 0; k < indices.m_count; ++k) {
            V& e = this->m_array[indices.m_array[k]];
            T x = e.x * c - e.y * s;
            T y = e.x * s + e.y * c;
            e.x = x;
            e.y = y;
        }
    }

    // Number of crossings of the ray from p in the +x direction with the polygon (closed implicitly);
    // odd means inside. Vertices within tol (a squared distance) of the ray are flagged; a run of
    // consecutive flagged vertices counts one crossing when the boundary enters it from one side of the
    // ray and leaves it to the other, which also gives the right parity along horizontal edges.
    int IntersectPntInPol(const V& p, T tol) const
    {
        const int n = this->m_count;
        if (n <= 0) return 0;
        const V* v = this->m_array;
        uint8_t* flag = new (std::nothrow) uint8_t[n];
        if (!flag) return 0;
        for (int j = 0; j < n; ++j) {
            T dy = v[j].y - p.y;
            T dx = v[j].x - p.x;
            T d2 = dx >= T(0) ? dy * dy : dx * dx + dy * dy;
            flag[j] = d2 <= tol ? 1 : 0;
        }
        auto side = [&](int j) { return v[j].y > p.y ? 1 : (v[j].y < p.y ? -1 : 0); };
        int crossings = 0;
        for (int j = 0; j < n; ++j) {
            const int k = (j + 1) % n;
            if (!flag[j] && !flag[k]) {
                T dy = v[k].y - v[j].y;
                if (dy == T(0)) continue;
                T dx = v[k].x - v[j].x;
                T u = (p.y - v[j].y) / dy;
                T s = v[j].x + u * dx - p.x;
                if (s >= T(0) && u >= T(0) && u <= T(1)) ++crossings;
            } else if (!flag[j] && flag[k]) {
                // k starts a run of flagged vertices; find the first unflagged vertex after it.
                int m = k, steps = 0;
                while (flag[m] && steps < n) {
                    m = (m + 1) % n;
                    ++steps;
                }
                if (side(j) * side(m) < 0) ++crossings;
            }
        }
        delete[] flag;
        return crossings;
    }
};

static_assert(sizeof(VectorArray<Vec3<double>, double>) == sizeof(DynamicArray<Vec3<double>>));
