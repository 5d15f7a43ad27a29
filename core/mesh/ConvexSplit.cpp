// The convex split in a polygon's plane (_ConvertPolygon2): convex pieces cut off the loop one by
// one, the best by corner count and NGonRatio's measures.

#include <algorithm>
#include <new>

#include "core/mesh/NGonRatio.h"
#include "core/mesh/Triangulation.h"
#include "core/mesh/TriangulationZero.h"

using namespace triangulation;

// Works on list, the positions of chain not yet cut away. Each round tries every start s and
// corner count k, keeps the best run of neighbouring corners, appends it to both outputs and
// removes its inner corners. Pieces found before an early return stay in the outputs, so a caller
// can receive a split that does not cover the whole loop.
template <class T>
void _ConvertPolygon2(Container<DynamicArray<int>>& outPols, Container<DynamicArray<int>>& outPos,
                      const VectorArray<Vec2<T>, T>& pts, const DynamicArray<int>& chain, int maxCorners, int mode,
                      bool acw)
{
    const int n = chain.m_count;
    if (n < 3 || pts.m_count < n || mode < 0 || mode > 2) return;
    DynamicArray<int> list;
    list.ReAlloc(n);
    if (list.m_count != n) return;
    for (int j = 0; j < n; ++j) list.m_array[j] = j;
    const Vec2<T>* q = pts.m_array;
    Vec2<T> lo, hi;
    if (!PointsBox(q, n, lo, hi)) return;
    const double band = ZeroOfBox(double(hi.x) - double(lo.x), double(hi.y) - double(lo.y)).len;
    // Written as negated comparisons so that a zero turn, a straight corner, passes for either
    // orientation.
    auto turnOk = [acw](double t) { return acw ? !(t < 0.0) : !(t > 0.0); };
    while (list.m_count > 0) {
        const int m = list.m_count;
        const int* L = list.m_array;
        auto at = [&](int i) { return L[(i % m + m) % m]; };
        const int top = std::min(maxCorners, m);
        int bestS = -1, bestK = 0;
        double bestScore = mode == 0 ? -1.0 : 0.0;
        for (int s = 0; s < m; ++s) {
            for (int k = 3; k <= top; ++k) {
                const Vec2<T>& A = q[at(s + k - 3)];
                const Vec2<T>& B = q[at(s + k - 2)];
                const Vec2<T>& C = q[at(s + k - 1)];
                const Vec2<T>& D = q[at(s)];
                const Vec2<T>& E = q[at(s + 1)];
                // Growing the run changes only the turns near its closing edge, so a failure here
                // ends all longer runs from s.
                if (!turnOk(double((B - A).Cross(C - B))) || !turnOk(double((D - C).Cross(E - D)))) break;
                const int eb = chain.m_array[at(s + k - 2)], ec = chain.m_array[at(s + k - 1)],
                          ed = chain.m_array[at(s)];
                const bool triAcw = (C - B).Cross(D - C) > T(0);
                bool blocked = false;
                // Only the triangle B, C, D that this k adds is tested against the corners outside
                // the run; smaller k already tested the rest of the fan around D.
                for (int i = k; i < m && !blocked; ++i) {
                    const int pos = at(s + i);
                    const int v = chain.m_array[pos];
                    // A loop may meet one point index at several positions; such repeats of a
                    // triangle corner do not block it.
                    if (v == eb || v == ec || v == ed) continue;
                    blocked = InsideTriangle(q[pos], B, C, D, triAcw, band);
                }
                if (blocked) break;
                const Interval1D piece{s, k};
                if (mode == 0) {
                    const double u = NGonRatioUniform(pts, list, piece);
                    // Mode 0 puts corner count first and uses the ratio only between equal counts;
                    // the other modes compare the score alone, which must exceed 0.
                    if (k > bestK || (k == bestK && u > bestScore)) {
                        bestS = s;
                        bestK = k;
                        bestScore = u;
                    }
                } else {
                    const double u =
                        mode == 1 ? NGonRatioUniform(pts, list, piece) : NGonRatioQUADTRI_90DEG(pts, list, piece);
                    if (u > bestScore) {
                        bestS = s;
                        bestK = k;
                        bestScore = u;
                    }
                }
            }
        }
        if (bestS < 0) return;
        DynamicArray<int>* pol = new (std::nothrow) DynamicArray<int>();
        DynamicArray<int>* pos = new (std::nothrow) DynamicArray<int>();
        if (pol == nullptr || pos == nullptr) {
            delete pol;
            delete pos;
            return;
        }
        for (int i = 0; i < bestK; ++i) {
            pos->Add(at(bestS + i), bestK);
            pol->Add(chain.m_array[at(bestS + i)], bestK);
        }
        outPols.Move(pol, 8);
        outPos.Move(pos, 8);
        if (bestK == m) return;
        // The run's two end corners stay, as the cut between them becomes an edge of the remaining
        // loop. With m = 6, bestS = 4 and bestK = 4 the interval runs from 5 round to 0, leaving
        // four corners.
        list.m_array = DeleteArrayInterval(list.m_array, list.m_count, (bestS + 1) % m, (bestS + bestK - 2) % m);
    }
}

template void _ConvertPolygon2<double>(Container<DynamicArray<int>>&, Container<DynamicArray<int>>&,
                                       const VectorArray<Vec2<double>, double>&, const DynamicArray<int>&, int, int,
                                       bool);
