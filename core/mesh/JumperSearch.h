#pragma once
// The search for jumpers between a polygon's outer loop and its holes: the crossing proofs of a
// candidate against a hole edge or a jumper, the candidate, and JumperSearch (the tables, the
// blocker caches, the hole order, the walk of the outer corners and the searches); its views are
// in JumperViews.h.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicArray2D.h"
#include "core/foundation/FixArray.h"
#include "core/foundation/GridArray.h"
#include "core/mesh/HoleGrid.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Polygon2D.h"
#include "core/mesh/TriangulationZero.h"
#include "core/mesh/geometry_common.h"
#include "core/sort/Compiler.h"

namespace triangulation {
// Internal linkage: a file that includes it keeps its own copy, inlined as its own helpers.
namespace {

// Two jumpers cross: the open test of the segments (ends within 1e-4 of the parameter excluded),
// or a crossing whose parameters stay more than tol (a distance) from both segments' ends, so that a
// long jumper cannot cross another right beside its end.
template <class T>
bool JumpersCross(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, const Vec2<T>& d, double tol)
{
    if (IntersectOpenEdges(a, b, c, d)) return true;
    const Vec2<T> ab = b - a, cd = d - c, w = c - a;
    const double den = double(ab.Cross(cd)), lab = double(ab.Length()), lcd = double(cd.Length());
    // Parallel within a sine of kTriZero, whatever the jumpers' size.
    if (!(std::fabs(den) > kTriZero * lab * lcd)) return false;
    const double t = double(w.Cross(cd)) / den, s = double(w.Cross(ab)) / den;
    const double et = tol / lab, es = tol / lcd;
    return t >= et && t <= 1.0 - et && s >= es && s <= 1.0 - es;
}

// The segment p-q passes through the box widened by w (a crossing of a loop edge lies within the
// tolerance of the loop's box).
template <class T>
bool SegmentMeetsBox(const Vec2<T>& p, const Vec2<T>& q, const BBox2D<T, false>& box, double w)
{
    double t0 = 0.0, t1 = 1.0;
    for (int a = 0; a < 2; ++a) {
        const double o = double(p[a]), d = double(q[a]) - o;
        const double lo = double(box.min[a]) - w, hi = double(box.max[a]) + w;
        if (d == 0.0) {
            if (o < lo || o > hi) return false;
            continue;
        }
        double ta = (lo - o) / d, tb = (hi - o) / d;
        if (ta > tb) std::swap(ta, tb);
        if (ta > t0) t0 = ta;
        if (tb < t1) t1 = tb;
        if (t0 > t1) return false;
    }
    return true;
}

// An edge a candidate was found to cross: a hole edge or a jumper (default: none, never proven).
template <class T>
struct ProofEdge {
    Vec2<T> c{T(0), T(0)}, d{T(0), T(0)};
    bool jumper = false;
    int src = -1;  // a hole edge's hole, -2 - k for jumper k
};

template <class T>
KALDO_ALWAYS_INLINE bool ProvenBlock(const Vec2<T>& P, const Vec2<T>& Q, const ProofEdge<T>& e, const CrossingProof& b)
{
    return e.jumper ? ProvenOpenEdgesCross(P, Q, e.c, e.d, b) : ProvenOpenEdgeCrossing(P, Q, e.c, e.d, b);
}

// Every segment from P to a point of the box crosses the edge clear of the bounds of the floating
// test that names it (a jumper's, or a hole edge's: then the box lies apart from P), whatever the
// point: the four cross products are affine in the segment's end, so their bounds at the box's
// corners hold inside it; b.err bounds their rounding, and the floating parameters lie within
// 2 err / den + 8 eps of the exact ones.
template <class T>
bool ProvenBoxBlock(const Vec2<T>& P, const BBox2D<T, false>& box, const ProofEdge<T>& e, const CrossingProof& b)
{
    const double px = double(P.x), py = double(P.y), cx = double(e.c.x), cy = double(e.c.y);
    const double dx = double(e.d.x), dy = double(e.d.y), ux = dx - cx, uy = dy - cy;
    const double sP = ux * (py - cy) - uy * (px - cx), E = b.err;
    if (!(std::fabs(sP) > E)) return false;
    constexpr double kHuge = std::numeric_limits<double>::max();
    double qLo = kHuge, qHi = 0.0, cLo = kHuge, cHi = 0.0, dLo = kHuge, dHi = 0.0, far2 = 0.0;
    bool cNeg = false;
    for (int k = 0; k < 4; ++k) {
        const double x = double(k & 1 ? box.max.x : box.min.x), y = double(k & 2 ? box.max.y : box.min.y);
        const double sQ = ux * (y - cy) - uy * (x - cx);
        if ((sQ < 0.0) == (sP < 0.0)) return false;
        const double vx = x - px, vy = y - py;
        const double sc = vx * (cy - py) - vy * (cx - px), sd = vx * (dy - py) - vy * (dx - px);
        if (k == 0) cNeg = sc < 0.0;
        if ((sc < 0.0) != cNeg || (sd < 0.0) == cNeg) return false;
        qLo = std::min(qLo, std::fabs(sQ)), qHi = std::max(qHi, std::fabs(sQ));
        cLo = std::min(cLo, std::fabs(sc)), cHi = std::max(cHi, std::fabs(sc));
        dLo = std::min(dLo, std::fabs(sd)), dHi = std::max(dHi, std::fabs(sd));
        far2 = std::max(far2, vx * vx + vy * vy);
    }
    const double aP = std::fabs(sP) - E, aQ = qLo - E, ac = cLo - E, ad = dLo - E;
    const double den = aP + aQ - E;
    if (!(aQ > 0.0) || !(ac > 0.0) || !(ad > 0.0) || !(den > 0.0) || !(b.eps < 1e-6)) return false;
    // Clear of the parallel limit (1e-10 of the lengths' product), with room.
    const double lc = ux * ux + uy * uy;
    if (!(den * den > 4e-20 * far2 * lc)) return false;
    // t = aP / nt .. 1 - aQ / nt, s = ac / ns .. 1 - ad / ns at worst; each beyond the test's bound
    // by the floating parameters' offset (with room for this code's rounding).
    const double nt = std::fabs(sP) + qHi + 2.0 * E, ns = cHi + dHi + 2.0 * E;
    const double off = (2.0 * E / den + 8.0 * b.eps) * (1.0 + 1e-6) + 1e-12;
    double tEnd = 1e-4 + 1e-9, sEnd = 1e-4 + 1e-9;  // a jumper's open ends
    if (!e.jumper) {
        const double gx = std::max(0.0, std::max(double(box.min.x) - px, px - double(box.max.x)));
        const double gy = std::max(0.0, std::max(double(box.min.y) - py, py - double(box.max.y)));
        const double near = std::sqrt(gx * gx + gy * gy) * (1.0 - 1e-9);
        if (!(near > 0.0)) return false;
        tEnd = b.tol / near * (1.0 + 1e-6);
        sEnd = 0.0;
    }
    const double tMin = (tEnd + off) * nt * (1.0 + 1e-9), sMin = (sEnd + off) * ns * (1.0 + 1e-9);
    return aP >= tMin && aQ >= tMin && ac >= sMin && ad >= sMin;
}

// ProvenBoxBlock for every start P in the box S at once: the cross products are multilinear in the
// coordinates of the start and the end, so their bounds at the 16 pairs of corners hold for every
// pair of points of the boxes, and each bound of the test is one that every start in S meets.
template <class T>
bool ProvenBoxesBlock(const BBox2D<T, false>& S, const BBox2D<T, false>& box, const ProofEdge<T>& e,
                      const CrossingProof& b)
{
    const double cx = double(e.c.x), cy = double(e.c.y), dx = double(e.d.x), dy = double(e.d.y);
    const double ux = dx - cx, uy = dy - cy, E = b.err;
    constexpr double kHuge = std::numeric_limits<double>::max();
    double pLo = kHuge, pHi = 0.0, qLo = kHuge, qHi = 0.0, cLo = kHuge, cHi = 0.0, dLo = kHuge, dHi = 0.0, far2 = 0.0;
    bool pNeg = false, cNeg = false;
    for (int i = 0; i < 4; ++i) {
        const double px = double(i & 1 ? S.max.x : S.min.x), py = double(i & 2 ? S.max.y : S.min.y);
        const double sP = ux * (py - cy) - uy * (px - cx);
        if (i == 0) pNeg = sP < 0.0;
        if ((sP < 0.0) != pNeg || !(std::fabs(sP) > E)) return false;
        pLo = std::min(pLo, std::fabs(sP)), pHi = std::max(pHi, std::fabs(sP));
    }
    for (int k = 0; k < 4; ++k) {
        const double x = double(k & 1 ? box.max.x : box.min.x), y = double(k & 2 ? box.max.y : box.min.y);
        const double sQ = ux * (y - cy) - uy * (x - cx);
        if ((sQ < 0.0) == pNeg) return false;
        qLo = std::min(qLo, std::fabs(sQ)), qHi = std::max(qHi, std::fabs(sQ));
        for (int i = 0; i < 4; ++i) {
            const double px = double(i & 1 ? S.max.x : S.min.x), py = double(i & 2 ? S.max.y : S.min.y);
            const double vx = x - px, vy = y - py;
            const double sc = vx * (cy - py) - vy * (cx - px), sd = vx * (dy - py) - vy * (dx - px);
            if (k == 0 && i == 0) cNeg = sc < 0.0;
            if ((sc < 0.0) != cNeg || (sd < 0.0) == cNeg) return false;
            cLo = std::min(cLo, std::fabs(sc)), cHi = std::max(cHi, std::fabs(sc));
            dLo = std::min(dLo, std::fabs(sd)), dHi = std::max(dHi, std::fabs(sd));
            far2 = std::max(far2, vx * vx + vy * vy);
        }
    }
    const double aP = pLo - E, aQ = qLo - E, ac = cLo - E, ad = dLo - E;
    const double den = aP + aQ - E;
    if (!(aQ > 0.0) || !(ac > 0.0) || !(ad > 0.0) || !(den > 0.0) || !(b.eps < 1e-6)) return false;
    const double lc = ux * ux + uy * uy;
    if (!(den * den > 4e-20 * far2 * lc)) return false;
    const double nt = pHi + qHi + 2.0 * E, ns = cHi + dHi + 2.0 * E;
    const double off = (2.0 * E / den + 8.0 * b.eps) * (1.0 + 1e-6) + 1e-12;
    double tEnd = 1e-4 + 1e-9, sEnd = 1e-4 + 1e-9;  // a jumper's open ends
    if (!e.jumper) {
        // The boxes' distance: no start nearer to the box.
        const double gx = std::max({0.0, double(box.min.x) - double(S.max.x), double(S.min.x) - double(box.max.x)});
        const double gy = std::max({0.0, double(box.min.y) - double(S.max.y), double(S.min.y) - double(box.max.y)});
        const double near = std::sqrt(gx * gx + gy * gy) * (1.0 - 1e-9);
        if (!(near > 0.0)) return false;
        tEnd = b.tol / near * (1.0 + 1e-6);
        sEnd = 0.0;
    }
    const double tMin = (tEnd + off) * nt * (1.0 + 1e-9), sMin = (sEnd + off) * ns * (1.0 + 1e-9);
    return aP >= tMin && aQ >= tMin && ac >= sMin && ad >= sMin;
}

// A jumper candidate from P to Q: its box, the box tolerance as a share of its length and the hint
// slot of its start corner.
template <class T>
struct Candidate {
    const Vec2<T>& P;
    const Vec2<T>& Q;
    BBox2D<T, false> sb;
    double len;
    T e;
    int slot;
};

// The search of CreateJumpers over the caller's tables. Outer jumpers are made hole by hole, then
// holes left over join connected holes; the whole search runs again in other hole orders when it
// leaves holes out. A candidate is tested against what blocked recent candidates first: any blocker
// makes it invalid, so the order of the tests does not change which jumper is valid.
template <class T>
class JumperSearch {
public:
    JumperSearch(const Polygon2D<T>& outer, const Container<Polygon2D<T>>& holes, FixArray<int>& outerJ,
                 DynamicArray2D<int, 1, 1>& holeJ, FixArray<Vec2<int>>& ends, T tol)
        : m_outer(outer),
          m_holes(holes),
          m_outerJ(outerJ),
          m_holeJ(holeJ),
          m_ends(ends),
          m_tol(tol),
          m_nh(holes.Count()),
          m_no(outer.m_count)
    {
    }

    // The work tables; false when memory is short.
    bool Prepare()
    {
        m_connected.ReAlloc(m_nh);
        m_repeated.ReAlloc(m_no);
        if (!m_seg.Alloc(m_nh, 2) || m_connected.m_count != m_nh || m_repeated.m_count != m_no) return false;
        std::fill(m_connected.m_array, m_connected.m_array + m_nh, static_cast<unsigned char>(0));
        std::fill(m_repeated.m_array, m_repeated.m_array + m_no, static_cast<unsigned char>(0));
        MarkRepeatedCorners();
        m_segBox.ReAlloc(m_nh);
        m_segRun.ReAlloc((m_nh + kSegRun - 1) / kSegRun);
        m_jumpHead.ReAlloc(m_nh);
        m_jumpNext.ReAlloc(2 * m_nh);
        if (m_segBox.m_count != m_nh || m_segRun.m_count != (m_nh + kSegRun - 1) / kSegRun ||
            m_jumpHead.m_count != m_nh || m_jumpNext.m_count != 2 * m_nh)
            return false;
        std::fill(m_jumpHead.m_array, m_jumpHead.m_array + m_nh, -1);
        m_connSeq.ReAlloc(m_nh);
        m_failedAt.ReAlloc(m_nh);
        if (m_connSeq.m_count != m_nh || m_failedAt.m_count != m_nh) return false;
        std::fill(m_failedAt.m_array, m_failedAt.m_array + m_nh, 0);
        m_centres.ReAlloc(m_nh);
        if (m_centres.m_count != m_nh) return false;
        for (int h = 0; h < m_nh; ++h) {
            const Polygon2D<T>* hole = m_holes[h];
            m_centres.m_array[h] =
                hole != nullptr && hole->m_count > 0 ? (hole->box.min + hole->box.max) * T(0.5) : Vec2<T>(T(0), T(0));
        }
        m_noBox.min = Vec2<T>(std::numeric_limits<T>::max(), std::numeric_limits<T>::max());
        m_noBox.max = Vec2<T>(-std::numeric_limits<T>::max(), -std::numeric_limits<T>::max());
        CalcEdgeRunBoxes(m_outerRuns, m_outer.edgBoxes);
        // The largest coordinate of all loops bounds the rounding of the crossing proofs.
        Widen(m_outer);
        for (int h = 0; h < m_nh; ++h)
            if (m_holes[h] != nullptr) Widen(*m_holes[h]);
        m_bounds = MakeCrossingProof<T>(m_reach, double(m_tol));
        // The holes near a candidate from a grid; without it, all of them by distance from the hole
        // (or outer corner) the candidate starts at.
        if (m_bounds.usable && m_nh >= 8)
            m_grid.Build(m_holes,
                         2.0 * double(m_tol) + 4e-9 + 256.0 * std::numeric_limits<double>::epsilon() * m_reach);
        PrepareViews();
        PrepareBlocks();
        // Long outer loops: their corners by distance from a grid, not a heap of all of them.
        if (m_no >= kGridOuter) {
            m_walk.ReAlloc(m_no);
            m_walkNext.ReAlloc(m_no);
            m_walkDist.ReAlloc(m_no);
            if (m_walk.m_count == m_no && m_walkNext.m_count == m_no && m_walkDist.m_count == m_no)
                m_outerGrid.Build(m_outer.m_array, m_no);
            if (m_outerGrid.Ready()) {
                // Rings of distance one bucket wide out to the grid's diagonal, at most about four per
                // corner (the last takes every corner beyond).
                const PointGrid<T>& g = m_outerGrid;
                const double w = g.Size(0) * g.Cells(0), h = g.Size(1) * g.Cells(1);
                m_w.bucket = std::min(g.Size(0), g.Size(1));
                const int buckets = int(std::min(std::sqrt(w * w + h * h) / m_w.bucket, 4.0 * m_no + 64.0)) + 3;
                m_walkHead.ReAlloc(buckets);
                const int cells = g.CellCount();
                m_cellBox.ReAlloc(cells);
                m_cellStamp.ReAlloc(cells);
                m_cellState.ReAlloc(cells);
                if (m_walkHead.m_count != buckets || m_cellBox.m_count != cells || m_cellStamp.m_count != cells ||
                    m_cellState.m_count != cells) {
                    m_outerGrid = PointGrid<T>();
                } else {
                    std::fill(m_walkHead.m_array, m_walkHead.m_array + buckets, -1);
                    std::fill(m_cellStamp.m_array, m_cellStamp.m_array + cells, 0u);
                    m_walkStamp = 0;
                    for (int c = 0; c < cells; ++c) m_cellBox.m_array[c] = m_noBox;
                    for (int e = 0; e < m_no; ++e) {
                        BBox2D<T, false>& cb = m_cellBox.m_array[g.CellOfPoint(e)];
                        cb.min.x = std::min(cb.min.x, m_outer.m_array[e].x);
                        cb.min.y = std::min(cb.min.y, m_outer.m_array[e].y);
                        cb.max.x = std::max(cb.max.x, m_outer.m_array[e].x);
                        cb.max.y = std::max(cb.max.y, m_outer.m_array[e].y);
                    }
                }
            }
        }
        return true;
    }

    // The tables of the views (none without the grid or the crossing proofs, with few holes, or when
    // memory is short).
    void PrepareViews();

    // The hole corners by line (m_lines); left off when memory is short.
    void PrepareLines();

    // A hole the crossing tests read (as CrossesHole does).
    bool LineHole(int h) const
    {
        const Polygon2D<T>* hole = m_holes[h];
        return hole != nullptr && hole->m_count >= 2 && hole->edgBoxes.m_count >= hole->m_count;
    }

    // The search in index order can wall a hole in among jumpers whose corners all carry one, which
    // would leave it out of the chain. Then the holes left over are taken first in a new search, and
    // the search that connects most holes stands. Result: the number of jumpers.
    int Run()
    {
        int target = 0;
        for (int h = 0; h < m_nh; ++h) target += HoleAt(h) != nullptr ? 1 : 0;
        DynamicArray<int> ord, next;
        ord.ReAlloc(m_nh);
        next.ReAlloc(m_nh);
        if (ord.m_count != m_nh || next.m_count != m_nh) return 0;
        for (int h = 0; h < m_nh; ++h) ord.m_array[h] = h;
        int corners = 0;
        for (int h = 0; h < m_nh; ++h) corners += m_holeJ.Count(h);
        int best = -1;
        for (int attempt = 0; attempt < kSearches; ++attempt) {
            if (attempt > 0) ResetSearch();
            if (!Search(ord.m_array) || m_k >= target) return m_k;
            if (m_k > best) {  // the tables of the best search so far
                if (!SaveBest(corners)) return m_k;
                best = m_k;
            }
            LeftOverFirst(next, ord);
            ord.Swap(next);
        }
        if (best > m_k) {
            Exchange(false);
            m_k = best;
        }
        return m_k;
    }

private:
    // Blockers kept per kind; recent proof edges; hint slots: 8 start corners by 16 directions.
    static constexpr int kCache = 4, kRecent = 2, kHints = 128, kSearches = 4, kBoxEdges = 8, kWalkHoles = 6,
                         kArcs = 1024, kViewOuter = 64, kGaps = 10, kViewHoles = 256, kConeStep = 4, kGridOuter = 256,
                         kArcBuckets = 256, kSegRun = 32, kStopScan = 4, kSectors = 64, kConeSrc = 8, kConeArcs = 48,
                         kCloseSteps = 1, kBlockHoles = 64, kMapBlockHoles = 4, kMapBlockSide = 3, kManyCorners = 8,
                         kConnBlock = 8, kRunSteps = 4, kLongRun = 64, kMapCorners = 64, kMapArcs = 32, kMapHoles = 16,
                         kMapEdges = 64;
    static constexpr double kGapTurn = 1e-9;
    static constexpr std::uint64_t kAllPairs = ~std::uint64_t(0);

    const Polygon2D<T>& m_outer;
    const Container<Polygon2D<T>>& m_holes;
    FixArray<int>& m_outerJ;
    DynamicArray2D<int, 1, 1>& m_holeJ;
    FixArray<Vec2<int>>& m_ends;
    const T m_tol;
    const int m_nh, m_no;

    int m_k = 0;                              // jumpers of the current search
    GridArray<Vec2<T>> m_seg;                 // per jumper its two ends
    DynamicArray<BBox2D<T, false>> m_segBox;  // the jumpers' boxes: a crossing lies in both boxes
    DynamicArray<BBox2D<T, false>> m_segRun;  // the box of each run of kSegRun jumpers in order made
    // Views: the direction ranges of the edges around a corner, the holes found near it, per hole
    // the last query that found it, per hole its position in the search order.
    struct Arc {
        double a, b, r;  // directions a .. b (b > a), the farther end's distance
        int src;         // the edge's hole, -2 - k for jumper k, -1 for the outer loop
    };
    DynamicArray<Arc> m_arcs, m_arcSorted, m_spans;
    DynamicArray<int> m_viewOthers;  // the holes within a view's reach but not near its corner
    // Per hole the view whose edges took in its jumpers: a jumper between two such holes once.
    DynamicArray<unsigned> m_viewStamp;
    unsigned m_viewQuery = 0;
    // A cone walked: per hole the walk that met it, the holes met in a step, the arcs of their
    // edges that meet the cone.
    DynamicArray<unsigned> m_coneStamp;
    // Per grid cell the jumpers that pass it (a list of jumper and next entry), per jumper and per
    // cell the cone walk that tried it last: a jumper across a cone closes it.
    DynamicArray<int> m_jumpCellHead;
    DynamicArray<Vec2<int>> m_cellJumps;
    DynamicArray<unsigned> m_wallStamp, m_wallCellStamp;
    bool m_jumpCellsOn = false;
    DynamicArray<int> m_coneMet;
    unsigned m_coneQuery = 0;
    Arc m_coneArcs[kConeArcs];
    int m_coneArcCount = 0;
    DynamicArray<int> m_arcBucket;
    DynamicArray<int> m_ordPos;
    // The candidates of a hole by their positions in the search order, a bit each, and the first
    // and last words that hold one.
    DynamicArray<std::uint64_t> m_candBits;
    int m_candLo = 0, m_candHi = -1;
    DynamicArray<unsigned> m_mark;
    // What a corner may see: the points within a radius and those in a few narrow open cones
    // (each as its two boundary rays' directions, anticlockwise); the rest is hidden behind edges.
    struct View {
        Vec2<T> P;
        double r;
        int gaps;
        double gap[kGaps][4];
        // Per axis direction (+x, +y, -x, -y; bit d of stops) the coordinate along the line of the
        // first hole corner on it that blocks every point of the line beyond (LineStop).
        unsigned stops;
        T stop[4];
        int stopHole[4];
        // Per sector of directions (kSectors of the whole turn) the square of the distance beyond
        // which a point in it is hidden by an edge whose range holds the sector (infinite: none).
        double sector[kSectors];
        int sectorSrc[kSectors];  // the source of the arc that gave it (as Arc::src)
        // Per open cone its directions as turns (a little wider than its rays), the square of the
        // distance past which edges met along it hide every point of it (infinite: none found) and
        // the sources of those edges' arcs.
        double reach;  // the half side of the box about P whose holes' edges the view took
        double cone[kGaps][2];
        double coneFar[kGaps];
        int coneSrcs[kGaps];
        int coneSrc[kGaps][kConeSrc];
    };
    DynamicArray<View> m_views;  // per corner of a hole
    // Per corner of the hole searching without views (one of few corners) the directions in which
    // the edges of holes that refused its candidates are proven to refuse every candidate reaching
    // past them (r: the square of that distance): arcs by first direction, and those holes.
    DynamicArray<Arc> m_mapArcs;
    int m_mapCount[kMapCorners] = {};
    int m_mapHoles[kMapCorners][kMapHoles] = {};
    int m_mapHoleCount[kMapCorners] = {};
    int m_mapFor = -1;         // the hole the arcs are of, -1: none
    Arc m_nearArcs[kMapArcs];  // those of one corner that meet the directions to a hole's box
    // TurnsOf's last corner and box (none yet: not a number), and its answer.
    mutable Vec2<T> m_turnsP{std::numeric_limits<T>::quiet_NaN(), std::numeric_limits<T>::quiet_NaN()};
    mutable BBox2D<T, false> m_turnsBox{};
    mutable double m_turns[2] = {0.0, 0.0};
    mutable bool m_turnsOk = false;
    bool m_mapTried = false;
    int m_refusedBy = -1;  // what refused Valid's last candidate (as Arc::src), -1: none known
    // The hole corners by the lines along each axis they lie on: m_lines[a] sorted by the coordinate
    // across axis a, then along it (none when memory is short).
    struct LinePoint {
        T across, along;
        int hole, corner;
    };
    DynamicArray<LinePoint> m_lines[2];
    bool m_linesOn = false;
    // Per grid cell the least search position of the connected holes listed in it (INT_MAX: none):
    // a cone passes over the cells without one before the position it still looks for.
    DynamicArray<int> m_connCells;
    bool m_connCellsOn = false;
    // The same per block of kConnBlock by kConnBlock cells: a cone's run of steps whose blocks
    // hold none is passed over.
    DynamicArray<int> m_connBlocks;
    int m_connBlockCols = 0;
    bool m_connBlocksOn = false;
    int m_posBound = 0;      // a cone walk looks for connected holes before this search position
    double m_stopGap = 0.0;  // the least distance, along a line, past the corners that block it
    int m_viewCount = 0;     // the views made: those of the hole last viewed
    unsigned m_markQuery = 0;
    bool m_viewsOn = false;
    // Per block of holes (by box centre) its holes and the box of their boxes; per hole its block;
    // the blocks a row.
    DynamicArray<int> m_blockStart, m_blockItems, m_blockOf;
    DynamicArray<BBox2D<T, false>> m_blockBox;
    int m_blockSide = 0;
    bool m_blocksOn = false;
    DynamicArray<int> m_jumpHead, m_jumpNext;  // per hole its jumpers, a list through m_jumpNext
    DynamicArray<unsigned char> m_connected;   // per hole
    DynamicArray<unsigned char> m_repeated;    // per outer corner: its point lies on a bridge already
    VectorArray<Vec2<T>, T> m_centres;         // per hole its box centre
    DynamicArray<PntT<T>> m_order;             // outer corners by distance from a hole's centre
    // Per connected hole how many holes were connected before it; per hole not connected how many
    // were connected when its last search for a jumper to one of them failed.
    DynamicArray<int> m_connSeq, m_failedAt;
    int m_connCount = 0;
    // A long outer loop's corners by grid cell, and the walk of the cells about a point ring by
    // ring: the corners found listed by distance in buckets (per bucket a list through m_walkNext,
    // per corner its distance), the bucket being handed out sorted in m_walk.
    PointGrid<T> m_outerGrid;
    // Per grid cell the box of its corners; for the hole walked, per cell whether every jumper from
    // its corners to the hole's box is proven refused (by the walk stamp) and the proofs tried.
    DynamicArray<BBox2D<T, false>> m_cellBox;
    DynamicArray<unsigned> m_cellStamp;
    DynamicArray<unsigned char> m_cellState;
    unsigned m_walkStamp = 0;
    DynamicArray<PntT<T>> m_walk;
    DynamicArray<int> m_walkHead, m_walkNext;
    DynamicArray<T> m_walkDist;
    struct Walk {
        Vec2<T> c;
        int cx = 0, cy = 0, ring = -1;
        int next = 0, top = -1;              // the next bucket to hand out, the last one holding corners
        int at = 0, end = 0;                 // the corners of the bucket handed out, in m_walk
        double below = 0.0;                  // no corner not found yet lies nearer
        double bucket = 0.0;                 // a bucket's width
        bool all = false;                    // every cell walked
        const Polygon2D<T>* hole = nullptr;  // the hole whose hidden cells are left out
    } m_w;
    DynamicArray<BBox2D<T, false>> m_outerRuns;  // boxes of runs of outer edges
    double m_reach = 0.0;                        // the largest coordinate of all loops
    CrossingProof m_bounds;
    HoleGrid<T> m_grid;
    // The holes by distance from the hole a jumper starts at: a blocked jumper mostly meets a
    // neighbour first. Sorted on the first test from a new start (most starts are decided by the
    // blocker caches).
    DynamicArray<PntT<T>> m_near;
    DynamicArray<BBox2D<T, false>> m_nearBox;  // the holes' boxes in that order, in one run of memory
    BBox2D<T, false> m_noBox;                  // overlaps nothing
    Vec2<T> m_nearCentre{T(0), T(0)};
    bool m_nearReady = false;
    // The holes and jumpers that last blocked a candidate, most recent first: the next candidates
    // mostly meet one of them.
    int m_holeBlock[kCache] = {-1, -1, -1, -1};
    int m_jumpBlock[kCache] = {-1, -1, -1, -1};
    // Edges (of holes, or jumpers) that last blocked a candidate, with their end points: a crossing
    // proven on one of them in a few products decides most candidates before the plain tests. Tried
    // first the one remembered for the start corner (by its index mod 8) and direction (one of 16
    // sectors), mostly a neighbour of the start loop on that side, then the most recent ones.
    ProofEdge<T> m_recent[kRecent], m_hint[kHints];
    // Per start corner (by its index mod 8) the edges that last hid a whole box from it.
    ProofEdge<T> m_boxEdge[8][kBoxEdges];
    ProofEdge<T> m_lastBoxEdge, m_lastBoxEdge2;  // the edges that hid the last boxes, the last first
    // Per direction from a hole (one of 16 sectors) the edge that last hid its box from an outer
    // corner that way: mostly it hides the box from the corners of that corner's cell too.
    ProofEdge<T> m_dirEdge[16];
    int m_recentCount = 0;
    int m_lastHole = -1, m_lastEdge = -1;  // the hole edge last proven to refuse a candidate
    DynamicArray<int> m_bestOuter, m_bestHoles;
    DynamicArray<Vec2<int>> m_bestEnds;

    const Polygon2D<T>* HoleAt(int h) const
    {
        const Polygon2D<T>* p = m_holes[h];
        return p != nullptr && p->m_count > 0 && m_holeJ.Count(h) >= p->m_count ? p : nullptr;
    }

    // Outer corners whose point index occurs twice or more already lie on a bridge.
    void MarkRepeatedCorners()
    {
        const DynamicArray<int>* src = m_outer.srcChain;
        if (src == nullptr || src->m_count != m_no) return;
        DynamicArray<int> sorted(*src);
        if (sorted.m_count != m_no) return;
        std::sort(sorted.m_array, sorted.m_array + m_no);
        for (int e = 0; e < m_no; ++e) {
            const auto r = std::equal_range(sorted.m_array, sorted.m_array + m_no, src->m_array[e]);
            m_repeated.m_array[e] = r.second - r.first >= 2 ? 1 : 0;
        }
    }

    void Widen(const Polygon2D<T>& loop)
    {
        for (int i = 0; i < loop.m_count; ++i) {
            const double x = std::fabs(double(loop.m_array[i].x)), y = std::fabs(double(loop.m_array[i].y));
            m_reach = std::max(m_reach, std::max(x, y));
            if (!(x <= 1e300) || !(y <= 1e300)) m_reach = 1e300;  // not finite
        }
    }

    // ---- the blocker caches ----

    static void Remember(int* cache, int at, int v)
    {
        for (int i = at; i > 0; --i) cache[i] = cache[i - 1];
        cache[0] = v;
    }

    static bool InCache(const int* cache, int v)
    {
        for (int c = 0; c < kCache; ++c)
            if (cache[c] == v) return true;
        return false;
    }

    static int HintOf(const Vec2<T>& P, const Vec2<T>& Q, int corner)
    {
        const T dx = Q.x - P.x, dy = Q.y - P.y;
        const T ax = std::fabs(dx), ay = std::fabs(dy);
        const int sector = (dx < T(0) ? 8 : 0) | (dy < T(0) ? 4 : 0) | (ax < ay ? 2 : 0) |
                           ((ax < ay ? ax : ay) * T(2.414) < (ax < ay ? ay : ax) ? 1 : 0);
        return (corner & 7) * 16 + sector;
    }

    void RememberEdge(int at, const ProofEdge<T>& v, int slot)
    {
        if (at >= m_recentCount) at = m_recentCount < kRecent ? m_recentCount++ : kRecent - 1;
        for (int i = at; i > 0; --i) m_recent[i] = m_recent[i - 1];
        m_recent[0] = v;
        m_hint[slot] = v;
    }

    // A hole found blocking (through edge first): keep one of its edges on which the crossing is
    // proven, the one crossed first.
    void LearnHole(const Candidate<T>& c, int h, int first)
    {
        const Polygon2D<T>* hole = m_holes[h];
        if (!m_bounds.usable || hole == nullptr || hole->m_count < 2 || hole->edgBoxes.m_count < hole->m_count) return;
        const int n = hole->m_count;
        if (first >= 0 && first < n) {
            const ProofEdge<T> edge{hole->m_array[first], hole->m_array[first + 1 < n ? first + 1 : 0], false, h};
            if (ProvenBlock(c.P, c.Q, edge, m_bounds)) {
                m_lastHole = h, m_lastEdge = first;
                return RememberEdge(kRecent, edge, c.slot);
            }
        }
        for (int i = 0; i < n; ++i) {
            const ProofEdge<T> edge{hole->m_array[i], hole->m_array[i + 1 < n ? i + 1 : 0], false, h};
            if (hole->edgBoxes.m_array[i].IsBoxOverlap(c.sb, T(0)) && ProvenBlock(c.P, c.Q, edge, m_bounds)) {
                m_lastHole = h, m_lastEdge = i;
                RememberEdge(kRecent, edge, c.slot);
                return;
            }
        }
    }

    // The hole edges on both sides of the last one proven to refuse a candidate (of a hole of many
    // corners): the next candidate from the same corner mostly crosses its neighbour.
    bool NextEdgeBlocks(const Vec2<T>& P, const Vec2<T>& Q, int slot)
    {
        if (m_lastHole < 0) return false;
        const Polygon2D<T>* hole = m_holes[m_lastHole];
        const int n = hole->m_count;
        if (n < kManyCorners) return false;
        for (const int i : {m_lastEdge + 1 < n ? m_lastEdge + 1 : 0, m_lastEdge > 0 ? m_lastEdge - 1 : n - 1}) {
            const ProofEdge<T> edge{hole->m_array[i], hole->m_array[i + 1 < n ? i + 1 : 0], false, m_lastHole};
            if (ProvenBlock(P, Q, edge, m_bounds)) {
                m_lastEdge = i;
                m_hint[slot] = edge;
                return true;
            }
        }
        return false;
    }

    void LearnJumper(const Candidate<T>& c, int i)
    {
        const ProofEdge<T> edge{m_seg.rows[i][0], m_seg.rows[i][1], true, -2 - i};
        if (m_bounds.usable && ProvenBlock(c.P, c.Q, edge, m_bounds)) RememberEdge(kRecent, edge, c.slot);
    }

    // ---- the tests of a candidate ----

    // The edge of hole h the candidate crosses first, -1 when it crosses none.
    int CrossedHoleEdge(const Candidate<T>& c, int h) const
    {
        const Polygon2D<T>* hole = m_holes[h];
        if (hole == nullptr || hole->m_count < 2 || !hole->box.IsBoxOverlap(c.sb, c.e)) return -1;
        if (!SegmentMeetsBox(c.P, c.Q, hole->box, 2 * double(m_tol) + 1e-9)) return -1;
        return FirstPolygonOpenEdge2D(*hole, hole->edgBoxes, c.P, c.Q, double(m_tol));
    }

    bool CrossesHole(const Candidate<T>& c, int h) const { return CrossedHoleEdge(c, h) >= 0; }

    bool HoleBlocks(const Candidate<T>& c, int h)
    {
        const int edge = CrossedHoleEdge(c, h);
        if (edge < 0) return false;
        LearnHole(c, h, edge);
        return true;
    }

    bool JumperBlocks(const Candidate<T>& c, int i)
    {
        if (!m_segBox.m_array[i].IsBoxOverlap(c.sb, T(0)) ||
            !JumpersCross(c.P, c.Q, m_seg.rows[i][0], m_seg.rows[i][1], double(m_tol)))
            return false;
        LearnJumper(c, i);
        return true;
    }

    bool CachedHoleBlocks(const Candidate<T>& c)
    {
        for (int k = 0; k < kCache; ++k)
            if (m_holeBlock[k] >= 0 && HoleBlocks(c, m_holeBlock[k])) {
                Remember(m_holeBlock, k, m_holeBlock[k]);
                return true;
            }
        return false;
    }

    bool CachedJumperBlocks(const Candidate<T>& c)
    {
        for (int k = 0; k < kCache; ++k)
            if (m_jumpBlock[k] >= 0 && JumperBlocks(c, m_jumpBlock[k])) {
                Remember(m_jumpBlock, k, m_jumpBlock[k]);
                return true;
            }
        return false;
    }

    // The holes sorted by distance from m_nearCentre, with their boxes; false when memory is short.
    bool SortNear()
    {
        SortNearestPnt2D(m_near, m_centres, m_nearCentre);
        m_nearBox.ReAlloc(m_near.m_count);
        if (m_nearBox.m_count != m_near.m_count) return false;
        for (int o = 0; o < m_near.m_count; ++o) {
            const Polygon2D<T>* hole = m_holes[m_near.m_array[o].idx];
            m_nearBox.m_array[o] = hole != nullptr && hole->m_count >= 2 ? hole->box : m_noBox;
        }
        m_nearReady = true;
        return true;
    }

    // A hole other than the cached ones blocks the candidate (of non-zero length); also true when
    // memory is short, which makes no jumper.
    bool NearHoleBlocks(const Candidate<T>& c)
    {
        if (m_grid.Ready()) {
            return m_grid.Walk(c.P, c.Q, [&](int h) {
                if (!m_holes[h]->box.IsBoxOverlap(c.sb, c.e) || InCache(m_holeBlock, h) || !HoleBlocks(c, h))
                    return false;
                Remember(m_holeBlock, kCache - 1, h);
                return true;
            });
        }
        if (!m_nearReady && !SortNear()) return true;
        if (m_near.m_count != m_nh || m_nearBox.m_count != m_nh) return true;
        for (int o = 0; o < m_near.m_count; ++o) {
            if (!m_nearBox.m_array[o].IsBoxOverlap(c.sb, c.e)) continue;
            const int h = m_near.m_array[o].idx;
            if (InCache(m_holeBlock, h) || !HoleBlocks(c, h)) continue;
            Remember(m_holeBlock, kCache - 1, h);
            return true;
        }
        return false;
    }

    // Every jumper from P (the start corner corner) to a point of box is refused: an edge that
    // blocked recent candidates, or with search one of the first holes on the way to the box (or a
    // jumper at such a hole), is proven to block them all.
    bool BoxHidden(const Vec2<T>& P, const BBox2D<T, false>& box, int corner, bool search = true)
    {
        if (!m_bounds.usable) return false;
        // Mostly the edge that hid the last box hides the next one too (the next start corner along
        // the loop, or the next corner of the same hole).
        if (ProvenBoxBlock(P, box, m_lastBoxEdge, m_bounds)) return true;
        // Outer corners by distance from a hole come from both sides of the nearest one in turn,
        // each side mostly hidden by an edge of its own.
        if (ProvenBoxBlock(P, box, m_lastBoxEdge2, m_bounds)) {
            std::swap(m_lastBoxEdge, m_lastBoxEdge2);
            return true;
        }
        ProofEdge<T>* own = m_boxEdge[corner & 7];
        for (int c = 0; c < kBoxEdges; ++c)
            if (ProvenBoxBlock(P, box, own[c], m_bounds)) {
                HidBy(own[c]);
                return true;
            }
        const int slot = HintOf(P, (box.min + box.max) * T(0.5), corner);
        if (ProvenBoxBlock(P, box, m_hint[slot], m_bounds)) {
            for (int i = kBoxEdges - 1; i > 0; --i) own[i] = own[i - 1];
            own[0] = m_hint[slot];
            HidBy(own[0]);
            return true;
        }
        for (int c = 0; c < m_recentCount; ++c)
            if (ProvenBoxBlock(P, box, m_recent[c], m_bounds)) {
                m_hint[slot] = m_recent[c];
                for (int i = kBoxEdges - 1; i > 0; --i) own[i] = own[i - 1];
                own[0] = m_recent[c];
                HidBy(own[0]);
                return true;
            }
        // The edges of the first holes on the way to the box, and the jumpers at those holes.
        const Vec2<T> centre = (box.min + box.max) * T(0.5);
        if (!search || !m_grid.Ready() || centre == P) return false;
        ProofEdge<T> hit;
        int visited = 0;
        // The crossings lie in the box of P and the box: an edge whose box is apart hides nothing.
        BBox2D<T, false> span = box;
        span.AddPnt(P);
        const bool found = m_grid.Walk(P, centre, [&](int h) {
            const Polygon2D<T>* hole = m_holes[h];
            const int n = hole->m_count;
            const bool edgeBoxes = hole->edgBoxes.m_count >= n;
            for (int i = 0; i < n; ++i) {
                if (edgeBoxes && !hole->edgBoxes.m_array[i].IsBoxOverlap(span, T(0))) continue;
                hit = ProofEdge<T>{hole->m_array[i], hole->m_array[i + 1 < n ? i + 1 : 0], false, h};
                if (ProvenBoxBlock(P, box, hit, m_bounds)) return true;
            }
            for (int j = m_jumpHead.m_array[h]; j >= 0; j = m_jumpNext.m_array[j]) {
                hit = ProofEdge<T>{m_seg.rows[j >> 1][0], m_seg.rows[j >> 1][1], true, -2 - (j >> 1)};
                if (ProvenBoxBlock(P, box, hit, m_bounds)) return true;
            }
            return ++visited >= kWalkHoles;
        });
        if (!found || visited >= kWalkHoles) return false;
        m_hint[slot] = hit;
        for (int i = kBoxEdges - 1; i > 0; --i) own[i] = own[i - 1];
        own[0] = hit;
        HidBy(hit);
        return true;
    }

    void HidBy(const ProofEdge<T>& e)
    {
        m_lastBoxEdge2 = m_lastBoxEdge;
        m_lastBoxEdge = e;
    }

    // No jumper from a free corner of hole m (not connected) reaches a point of box.
    bool BoxHidden(int m, const Polygon2D<T>& hm, const BBox2D<T, false>& box)
    {
        for (int f = 0; f < hm.m_count; ++f)
            if (m_holeJ.m_rows[m][f] == -1 && !MapHides(f, hm.m_array[f], box) && !BoxHidden(hm.m_array[f], box, f))
                return false;
        return true;
    }

    // The directions that the edges of hole h (of few corners), or jumper -2 - h, block from P,
    // joined into spans, into the map of corner f, once each: it refused one of f's candidates
    // (m_refusedBy).
    void MapHole(int f, const Vec2<T>& P, int h)
    {
        // A full map takes no more spans.
        if (m_mapFor < 0 || h == -1 || f >= kMapCorners || m_mapCount[f] == kMapArcs) return;
        int* holes = m_mapHoles[f];
        int& known = m_mapHoleCount[f];
        for (int i = 0; i < known; ++i)
            if (holes[i] == h) return;
        const bool jumper = h <= -2;
        const int n = jumper ? 1 : m_holes[h]->m_count;
        if (known == kMapHoles || n > kMapEdges) return;
        holes[known++] = h;
        Arc edges[2 * kMapEdges];
        int made = 0;
        const double px = double(P.x), py = double(P.y);
        // A hole's corners as seen from P once each: every corner ends two edges.
        EndSeen seen[kMapEdges];
        if (!jumper)
            for (int i = 0; i < n; ++i) seen[i] = Seen(px, py, m_holes[h]->m_array[i]);
        for (int i = 0; i < n; ++i) {
            double a, w, far;
            const bool arc = jumper ? EdgeArc(px, py, m_seg.rows[-2 - h][0], m_seg.rows[-2 - h][1], true, a, w, far)
                                    : WideEdgeArc(seen[i], seen[i + 1 < n ? i + 1 : 0], a, w, far);
            if (!arc) continue;
            const double r = Beyond(far);
            edges[made++] = Arc{a, a + w, r * r, h};
            if (a + w > kViewPi) edges[made++] = Arc{a - 2.0 * kViewPi, a + w - 2.0 * kViewPi, r * r, h};
        }
        std::sort(edges, edges + made, [](const Arc& x, const Arc& y) { return x.a < y.a; });
        // Spans as a sweep joins them (an arc starting where the span ends starts a new one), each
        // with the farthest distance of its arcs.
        Arc* arcs = m_mapArcs.m_array + f * kMapArcs;
        int& count = m_mapCount[f];
        for (int i = 0; i < made;) {
            Arc x = edges[i++];
            for (; i < made && edges[i].a < x.b; ++i) x.b = std::max(x.b, edges[i].b), x.r = std::max(x.r, edges[i].r);
            if (count == kMapArcs) return;
            int j = count++;
            for (; j > 0 && x.a < arcs[j - 1].a; --j) arcs[j] = arcs[j - 1];
            arcs[j] = x;
        }
    }

    // BoxTurns of a corner and a box, those of the last pair kept.
    bool TurnsOf(const Vec2<T>& P, const BBox2D<T, false>& box, double& t0, double& t1) const
    {
        if (!(P == m_turnsP && box.min == m_turnsBox.min && box.max == m_turnsBox.max)) {
            m_turnsP = P, m_turnsBox = box;
            m_turnsOk = BoxTurns(double(P.x), double(P.y), box, m_turns[0], m_turns[1]);
        }
        t0 = m_turns[0], t1 = m_turns[1];
        return m_turnsOk;
    }

    // Corner f's map (at P) proves every candidate from P to a point of the box refused: the
    // directions of the box lie inside those of arcs whose distances the box lies beyond.
    bool MapHides(int f, const Vec2<T>& P, const BBox2D<T, false>& box) const
    {
        if (m_mapFor < 0 || f >= kMapCorners || m_mapCount[f] == 0) return false;
        const double px = double(P.x), py = double(P.y);
        double t0, t1;
        if (!TurnsOf(P, box, t0, t1)) return false;
        const double gx = std::max({0.0, double(box.min.x) - px, px - double(box.max.x)});
        const double gy = std::max({0.0, double(box.min.y) - py, py - double(box.max.y)});
        const double near2 = (gx * gx + gy * gy) * (1.0 - 1e-9);
        const Arc* arcs = m_mapArcs.m_array + f * kMapArcs;
        double covered = t0;
        for (int i = 0; i < m_mapCount[f]; ++i) {
            const Arc& x = arcs[i];
            if (!(x.b > covered) || !(x.r < near2)) continue;
            if (!(x.a < covered)) return false;
            covered = x.b;
            if (covered > t1) {
                KALDO_ASSERT_VALID(MapRefuses, *this, f, P, box);
                return true;
            }
        }
        return false;
    }

    // BoxHidden for corner f at P; what hid the box into f's map.
    bool HiddenAndMapped(int f, const Vec2<T>& P, const BBox2D<T, false>& box)
    {
        if (!BoxHidden(P, box, f)) return false;
        if (m_mapFor >= 0) MapHole(f, P, m_lastBoxEdge.src);
        return true;
    }

    // The arcs of corner f's map that meet the directions from P to the box, also a whole turn
    // either way, in order, into out (kMapArcs of room); their count, or -1 when BoxTurns has no
    // directions for the box (then every arc may hold a point's).
    int MapArcsNear(int f, const Vec2<T>& P, const BBox2D<T, false>& box, Arc* out) const
    {
        if (m_mapFor < 0 || f >= kMapCorners) return 0;
        double t0, t1;
        if (!TurnsOf(P, box, t0, t1)) return -1;
        const Arc* arcs = m_mapArcs.m_array + f * kMapArcs;
        int n = 0;
        for (int i = 0; i < m_mapCount[f]; ++i) {
            const Arc& a = arcs[i];
            bool meets = false;
            for (const double s : {-2.0 * kViewPi, 0.0, 2.0 * kViewPi}) meets = meets || (a.a < t1 + s && a.b > t0 + s);
            if (meets) out[n++] = a;
        }
        return n;
    }

    // Corner f's map (at P) proves the candidate from P to Q refused: one of the arcs (n of them,
    // by first direction, f's own when n < 0) holds its direction and lies nearer.
    bool MapHidesPoint(int f, const Vec2<T>& P, const Vec2<T>& Q, const Arc* near, int n) const
    {
        if (m_mapFor < 0 || f >= kMapCorners || m_mapCount[f] == 0) return false;
        const double x = double(Q.x) - double(P.x), y = double(Q.y) - double(P.y), d2 = (x * x + y * y) * (1.0 - 1e-9);
        if (!(std::fabs(x) + std::fabs(y) > 0.0)) return false;
        constexpr double kMargin = 1e-9;
        const double t = Turn(x, y), u = t - 2.0 * kViewPi;
        const Arc* arcs = n < 0 ? m_mapArcs.m_array + f * kMapArcs : near;
        const int count = n < 0 ? m_mapCount[f] : n;
        // By first direction: none from t on holds t.
        for (int i = 0; i < count && arcs[i].a < t - kMargin; ++i) {
            const Arc& a = arcs[i];
            if (a.r < d2 && (t + kMargin < a.b || (a.a < u - kMargin && u + kMargin < a.b))) {
                KALDO_ASSERT_VALID(SourceRefusesAt, *this, P, Q, a.src);
                return true;
            }
        }
        return false;
    }

    static bool SourceRefusesAt(const JumperSearch& s, const Vec2<T>& P, const Vec2<T>& Q, int src, const char** why)
    {
        if (!s.SourceRefuses(P, Q, src)) return *why = "a corner's map of blocked directions passes a candidate", false;
        return true;
    }

    // The validator of the sanitizer build: an arc of corner f's map refuses the candidates from P
    // to the box's corners and centre.
    static bool MapRefuses(const JumperSearch& s, int f, const Vec2<T>& P, const BBox2D<T, false>& box,
                           const char** why)
    {
        const Vec2<T> pts[5] = {box.min, box.max, Vec2<T>(box.min.x, box.max.y), Vec2<T>(box.max.x, box.min.y),
                                (box.min + box.max) * T(0.5)};
        const Arc* arcs = s.m_mapArcs.m_array + f * kMapArcs;
        for (const Vec2<T>& Q : pts) {
            const double x = double(Q.x) - double(P.x), y = double(Q.y) - double(P.y), t = Turn(x, y);
            bool refused = false;
            for (int i = 0; i < s.m_mapCount[f] && !refused; ++i) {
                const Arc& a = arcs[i];
                const bool in = (a.a < t && t < a.b) || (a.a < t - 2.0 * kViewPi && t - 2.0 * kViewPi < a.b);
                refused = in && x * x + y * y > a.r && s.SourceRefuses(P, Q, a.src);
            }
            if (!refused) return *why = "a corner's map of blocked directions passes a candidate", false;
        }
        return true;
    }

    bool NewJumperBlocks(const Candidate<T>& c)
    {
        for (int i = 0; i < m_k; ++i) {
            // A run whose box misses the candidate's holds no jumper whose box meets it.
            if (i % kSegRun == 0 && !m_segRun.m_array[i / kSegRun].IsBoxOverlap(c.sb, T(0))) {
                i += kSegRun - 1;
                continue;
            }
            if (m_segBox.m_array[i].IsBoxOverlap(c.sb, T(0)) && !InCache(m_jumpBlock, i) && JumperBlocks(c, i)) {
                Remember(m_jumpBlock, kCache - 1, i);
                return true;
            }
        }
        return false;
    }

    // corner: the start corner's index (any number; it only picks the hint tried first).
    bool Valid(const Vec2<T>& P, const Vec2<T>& Q, int corner)
    {
        const int slot = HintOf(P, Q, corner);
        m_refusedBy = -1;
        const auto refused = [this](int by) {
            m_refusedBy = by;
            return false;
        };
        if (m_bounds.usable) {
            if (ProvenBlock(P, Q, m_hint[slot], m_bounds)) return refused(m_hint[slot].src);
            if (NextEdgeBlocks(P, Q, slot)) return refused(m_lastHole);
            for (int c = 0; c < m_recentCount; ++c)
                if (ProvenBlock(P, Q, m_recent[c], m_bounds)) {
                    m_refusedBy = m_recent[c].src;
                    RememberEdge(c, m_recent[c], slot);
                    return false;
                }
        }
        Candidate<T> c{P, Q, BBox2D<T, false>(), double((Q - P).Length()), T(0), slot};
        c.sb.Set2Pnt(P, Q);
        c.e = c.len > 0.0 ? T(double(m_tol) / c.len) : T(0);
        if (c.len > 0.0 && CachedHoleBlocks(c)) return refused(m_holeBlock[0]);
        if (CachedJumperBlocks(c)) return refused(-2 - m_jumpBlock[0]);
        if (c.len > 0.0 && NearHoleBlocks(c)) return refused(m_holeBlock[0]);
        if (NewJumperBlocks(c)) return refused(-2 - m_jumpBlock[0]);
        return IntersectPolygonOpenEdge2D(m_outer, m_outer.edgBoxes, m_outerRuns, P, Q, double(m_tol)) == 0;
    }

    // ---- views (defined in JumperViews.h) ----

    // The range of directions a .. a + w (a within -pi .. pi, as turns) from (px, py) in which the
    // edge c-d (a jumper when jumper) is proven to block every segment from there that passes it,
    // and the distance of its farther end; false: none.
    bool EdgeArc(double px, double py, const Vec2<T>& c, const Vec2<T>& d, bool jumper, double& a, double& w,
                 double& far) const;

    // An edge's end as seen from a point: its offset, distance and turn (0 at the point itself).
    struct EndSeen {
        double x, y, r, t;
    };
    static EndSeen Seen(double px, double py, const Vec2<T>& c);

    // EdgeArc of the edge between the ends c and d seen from the same point; their turns are
    // taken from them when kTurned, else worked out once the edge is found to block.
    template <bool kTurned>
    bool EdgeArcOf(const EndSeen& c, const EndSeen& d, bool jumper, double& a, double& w, double& far) const;

    // EdgeArcOf of a hole edge for a corner's map, widened past both ends: the crossing test takes
    // the edge's line within tol beyond its ends, and the boxes within tol / len of the segment's,
    // so the spans of two edges meeting at a corner join across it. A ray alpha past an end at
    // distance r meets the line within r^2 sin(alpha) / (dist - r sin(alpha)) of it: within g, a
    // quarter of the least box margin, for sin(alpha) <= g dist / (r (r + g)); a turn changes by
    // at least pi/4 per radian. The farther end's distance grows by g.
    bool WideEdgeArc(const EndSeen& c, const EndSeen& d, double& a, double& w, double& far) const
    {
        if constexpr (sizeof(T) != sizeof(double)) return EdgeArcOf<true>(c, d, false, a, w, far);
        const double E = m_bounds.err, D = 3.0 * m_reach + 1.0, tol = m_bounds.tol;
        constexpr double kPi = 3.14159265358979323846, kAngle = 1e-12;
        const double ux = d.x - c.x, uy = d.y - c.y, lu = std::sqrt(ux * ux + uy * uy);
        const double aP = std::fabs(ux * c.y - uy * c.x) - E;
        if (!(aP > 2.0 * E) || !(lu > 0.0) || !(c.r > 0.0) || !(d.r > 0.0))
            return EdgeArcOf<true>(c, d, false, a, w, far);
        const double dist = aP / (lu * (1.0 + 1e-12));
        const double off = (2.0 * E / (aP - E) + 8.0 * m_bounds.eps) * (1.0 + 1e-6) + 1e-12;
        const double g = 0.25 * tol / D, R = std::max(c.r, d.r);
        // Past an end the floating parameter along the edge stays within the test's tol / |cd|.
        if (!(off < 1e-5) || !(dist >= (tol + off * D) * 1.01) || !(aP - E > 4e-10 * D * lu) ||
            !(g > 64.0 * std::numeric_limits<double>::epsilon() * (m_reach + 1.0)) ||
            !(g + off * lu * (1.0 + 1e-9) <= tol * (1.0 - 1e-6)))
            return EdgeArcOf<true>(c, d, false, a, w, far);
        const double W = g * dist / (R * (R + g)) * (1.0 - 1e-9) * (0.25 * kPi) * (1.0 - 1e-9) - kAngle;
        if (!(W > 0.0)) return EdgeArcOf<true>(c, d, false, a, w, far);
        a = c.t, w = d.t - a;
        if (w > kPi) w -= 2.0 * kPi;
        if (w < -kPi) w += 2.0 * kPi;
        if (w < 0.0) {
            a += w;
            w = -w;
        }
        if (!(w + 2.0 * W < kPi - 1e-6)) return false;
        a -= W;
        w += 2.0 * W;
        if (a >= kPi) a -= 2.0 * kPi;
        if (a < -kPi) a += 2.0 * kPi;
        far = R + g;
        return true;
    }

    // The view from P: edges near it (of the holes within reach, the jumpers at those holes and the
    // outer loop's when it is short) each with its range of directions from P, shrunk to where the
    // edge is proven to block every segment from P that passes it. Every jumper candidate between P
    // and a point beyond the view's radius in a direction some range holds is then refused; the
    // directions no range holds must form a few narrow cones. False: no view.
    bool MakeView(const Vec2<T>& P, double reach, View& v);

    // The arcs of a view being made: from P (px, py), the bound E of the crossing proofs' rounding,
    // twice the reach, and the arcs in m_arcs so far.
    struct ViewArcs {
        double px, py, E, limit;
        int arcs = 0;
    };

    // The arc lo to hi (lo moved into the half turn about 0), with its copy a turn lower when it
    // runs past the half turn.
    void PushArc(ViewArcs& w, double lo, double hi, double far, int src);

    // The arcs of the edge c-d. src: the edge's hole, -2 - k for jumper k, -1 for the outer loop.
    void EdgeArcs(ViewArcs& w, const Vec2<T>& c, const Vec2<T>& d, int src);

    // The arcs of the holes near P (their boxes within 1.5 cells) and of their jumpers, with the
    // outer loop's when it is short; the other holes within reach go to m_viewOthers. Result:
    // their count.
    int NearArcs(ViewArcs& w, double reach);

    // The other holes within reach, each passed over (or each of its edges) where the directions
    // from P to it lie inside those the near arcs (the first made of m_arcs, sorted into
    // m_arcSorted) cover: its arcs would close no gap. Result: the arcs in order, near and others.
    const Arc* OtherArcs(ViewArcs& w, int others, int made);

    // The directions the arcs r (in order) within limit leave open, a cone across the half turn
    // (at both ends of the sweep) as one, into v's gaps and cones (a gap of a quarter turn or more
    // as several); used: the farthest arc taken. False when they make too many cones.
    bool Gaps(const Arc* r, int arcs, double limit, View& v, double& used) const;

    static constexpr double kViewPi = 3.14159265358979323846;

    // The other end of jumper entry j lies at a hole whose jumpers the view took in already.
    bool SeenEnd(int j) const;

    // The distance past which every segment from a view's corner, in a direction an arc holds,
    // passes the arc's edge, when far is the arc's: past its farther end by a thousandth, so that
    // 1 - t stays clear of the test's bounds too.
    double Beyond(double far) const { return (far + double(m_tol)) * (1.0 + 1e-3) * (1.0 + 1e-9) + 1e-9; }

    // Per sector of the view the nearest distance past which an arc holding the whole sector (by
    // far more than the rounding of the turns) hides every point, squared.
    void Sectors(const Arc* r, int arcs, View& v) const;

    // The line through P along axis direction d (+x, +y, -x, -y): the first hole corner C on it (the
    // same coordinate across) at least m_stopGap beyond P, with an edge leaving the line, into at.
    // Every jumper candidate from P to a point Q of the line at least m_stopGap beyond C is then
    // refused by C's hole (CrossesHole): along the line, (Q - P) has no component across it, nor has
    // (C - P), so the floating test along that edge gives s = 0 (C its start) or exactly 1 (C its end,
    // the difference across being the edge's own, negated), t the share of C's distance to within a
    // few roundings of the reach, clear of the tolerance at both ends; the boxes of the segment, the
    // edge and the hole all hold C, which the rounding of each bound keeps (it is monotone).
    bool LineStop(const Vec2<T>& P, int d, T& at, int& hole) const;

    // One of the two edges at the corner leaves the line along axis a: clear of the crossing test's
    // parallel limit, and far enough across that no product in it comes near the underflow.
    bool Leaves(const LinePoint& c, int a) const;

    // Q lies on a line of a view's stops (the same coordinate across as the view's corner) at least
    // m_stopGap beyond the corner that blocks it: refused.
    bool BeyondStop(const View& v, const Vec2<T>& Q) const;

    // The validator of the sanitizer build: the hole of the stop refuses the candidate.
    static bool StopRefuses(const JumperSearch& s, const View& v, const Vec2<T>& Q, int d, const char** why);

    // The edge of source src (as Arc::src) refuses the candidate P-Q: its hole, its jumper or the
    // outer loop crosses it.
    bool SourceRefuses(const Vec2<T>& P, const Vec2<T>& Q, int src) const;

    // The validator of the sanitizer build: the edge whose arc gave the sector refuses the
    // candidate.
    static bool SectorRefuses(const JumperSearch& s, const View& v, const Vec2<T>& Q, int k, const char** why);

    // The arcs in .. in + arcs into out by their first direction, ties in the order made, but for
    // those farther than limit, which no sweep uses; returns how many. The directions lie within
    // -3 pi .. pi: counted into buckets of directions, then each put in place within its bucket.
    int SortArcs(const Arc* in, int arcs, Arc* out, double limit);

    // The sorted arcs (m_arcSorted) joined into spans of directions as the sweep of MakeView joins
    // them (an arc starting where the directions covered so far end starts a span) into m_spans;
    // returns how many.
    int CoverSpans(int arcs);

    // The directions from (px, py) between those to c and d (the shorter way round, under a
    // quarter turn apart) lie strictly inside one of the spans, by far more than the rounding of
    // the turns.
    bool SegmentCovered(double px, double py, const Vec2<T>& c, const Vec2<T>& d, int spans) const;

    // SegmentCovered for the box (not holding the point): between its two outermost corners seen
    // from the point.
    bool BoxCovered(double px, double py, const BBox2D<T, false>& box, int spans) const;

    // The directions t0 .. t1 lie strictly inside one of the spans.
    bool InSpans(double t0, double t1, int spans) const;

    // The directions from (px, py) between those to c and d as SegmentCovered takes them, widened
    // by far more than their rounding, within -3 pi .. pi; false where SegmentCovered is.
    static bool SegmentTurns(double px, double py, const Vec2<T>& c, const Vec2<T>& d, double& t0, double& t1);

    // SegmentTurns of the box's two outermost corners seen from the point; false when it holds it.
    static bool BoxTurns(double px, double py, const BBox2D<T, false>& box, double& t0, double& t1);

    // A direction's turn in -pi .. pi: y / (|x| + |y|) a quarter turn per quadrant, increasing with
    // the angle, pi/4 to pi/2 per radian, a half turn apart for opposite directions.
    static double Turn(double x, double y);

    // The unit direction of a turn (any turn from -3 pi to 3 pi) into g[0], g[1].
    static void Ray(double t, double* g);

    // The box lies beyond the view's radius and outside its open cones: every jumper candidate
    // between the view's corner and a point of the box is refused.
    static bool Unseen(const View& v, const BBox2D<T, false>& box);

    // Unseen for the point Q, or Q beyond a stop of the view.
    bool Unseen(const View& v, const Vec2<T>& Q) const { return Hidden(v, Q) || BeyondStop(v, Q); }

    // The point Q lies beyond the view's radius and outside its open cones, or within the radius
    // beyond the distance of its sector.
    bool Hidden(const View& v, const Vec2<T>& Q) const;

    // Calls visit(h, k) for every hole that may be seen through the view's open cone k: those the
    // boxes of the cone meet (some more than once); the box of its radius is the caller's.
    // A hole meeting no cone nor the radius's box is hidden from the view's corner whatever
    // Unseen says of its box, so the cones are walked in steps of a few cells, each step's part
    // of the cone in a box of its own (widened by far more than its rounding).
    template <class F>
    void NearView(View& v, F&& visit);

    // The edges of the holes met (m_coneMet, met of them) and their jumpers, with those met before
    // on the walk of cone k, cover all of its directions from the view's corner: then the cone
    // holds no point beyond Beyond of their farthest end that is seen (coneFar, coneSrc).
    bool CloseCone(View& v, int k, int met);

    // A jumper passing a cell of the box lo .. hi whose directions from the view's corner hold all
    // of its cone k closes the cone past the farthest point of its line between the cone's rays,
    // when that is nearer than the cone's distance so far: true then.
    bool WallCloses(View& v, int k, const double lo[2], const double hi[2]);

    // The validator of the sanitizer build: an edge that closed the view's cone k refuses the
    // candidate.
    static bool ConeRefuses(const JumperSearch& s, const View& v, const Vec2<T>& Q, int k, const char** why);

    // Calls visit(h) for the holes with a corner within width across the line through the view's
    // corner along axis direction d, on the side d points to (with pad for rounding): every corner
    // of a cone about d within the grid's reach, but for those on the line beyond its stop.
    template <class F>
    void NearLine(const View& v, int d, double width, double pad, F&& visit) const;

    // A free corner of hole h lies in the view's open cone k (as Hidden finds it) and beyond no stop
    // of the view: the view does not hide it.
    bool FreeCornerInCone(int h, const View& v, int k) const;

    // The pairs of a view made and a free corner of hole h (one without a jumper) that the view may
    // see, bit 8 f + o for view f and corner o; all bits (no pair passed over) beyond 8 corners.
    std::uint64_t SeenPairs(int h) const;

    // The view of each free corner of hole j into views; false when a free corner has none.
    bool ViewHole(int j, const Polygon2D<T>& hole, View* views);

    // ---- one search ----

    void Connect(int h)
    {
        m_connected.m_array[h] = 1;
        m_connSeq.m_array[h] = m_connCount++;
        const int pos = m_viewsOn ? m_ordPos.m_array[h] : 0;
        if (m_connCellsOn)
            m_grid.CellsOf(*m_holes[h], [&](int cell) {
                int& least = m_connCells.m_array[cell];
                least = std::min(least, pos);
            });
        if (m_connBlocksOn)
            m_grid.CellsOf(*m_holes[h], [&](int cell) {
                const int nx = m_grid.Cells(0);
                int& least = m_connBlocks.m_array[cell / nx / kConnBlock * m_connBlockCols + cell % nx / kConnBlock];
                least = std::min(least, pos);
            });
    }

    // No cell that HoleGrid::Near walks for the box lo .. hi lists a connected hole before search
    // position bound.
    bool NoneConnectedIn(const double lo[2], const double hi[2], int bound) const
    {
        if (!m_connBlocksOn) return false;
        int r[4];
        if (!m_grid.CellRange(lo, hi, r)) return true;
        for (int y = r[2] / kConnBlock; y <= r[3] / kConnBlock; ++y)
            for (int x = r[0] / kConnBlock; x <= r[1] / kConnBlock; ++x)
                if (m_connBlocks.m_array[y * m_connBlockCols + x] < bound) return false;
        return true;
    }

    // Every hole listed in the grid cell is unconnected or after search position bound: none there
    // takes a jumper from a hole before it.
    bool NoneConnected(int cell, int bound) const { return m_connCellsOn && m_connCells.m_array[cell] >= bound; }

    void MakeJumper(const Vec2<T>& P, const Vec2<T>& Q, int loopA, int loopB)
    {
        m_seg.rows[m_k][0] = P;
        m_seg.rows[m_k][1] = Q;
        m_segBox.m_array[m_k].Set2Pnt(P, Q);
        BBox2D<T, false>& run = m_segRun.m_array[m_k / kSegRun];
        if (m_k % kSegRun == 0) run = m_segBox.m_array[m_k];
        else {
            run.AddPnt(P);
            run.AddPnt(Q);
        }
        m_ends.m_array[m_k] = Vec2<int>(loopA, loopB);
        // Listed at the holes it joins, end j of jumper k as entry 2k + j.
        const int loops[2] = {loopA, loopB};
        for (int j = 0; j < 2; ++j)
            if (loops[j] >= 0) {
                m_jumpNext.m_array[2 * m_k + j] = m_jumpHead.m_array[loops[j]];
                m_jumpHead.m_array[loops[j]] = 2 * m_k + j;
            }
        if (m_jumpCellsOn && !(P == Q))
            m_grid.CellsAlong(P, Q, [&](int cell) {
                const int at = m_cellJumps.m_count;
                m_cellJumps.Add(Vec2<int>(m_k, m_jumpCellHead.m_array[cell]), 1024);
                if (m_cellJumps.m_count == at + 1) m_jumpCellHead.m_array[cell] = at;
            });
        ++m_k;
        // Checked at 1, 2, 4, ... jumpers.
        if ((m_k & (m_k - 1)) == 0) {
            KALDO_ASSERT_VALID(JumperListsFollow, *this);
            KALDO_ASSERT_VALID(CellJumpersPass, *this);
        }
    }

    // The validator of the sanitizer build: each cell lists jumpers made that pass it, each once.
    static bool CellJumpersPass(const JumperSearch& s, const char** why)
    {
        if (!s.m_jumpCellsOn) return true;
        for (int cell = 0; cell < s.m_jumpCellHead.m_count; ++cell)
            for (int n = s.m_jumpCellHead.m_array[cell]; n >= 0; n = s.m_cellJumps.m_array[n].y) {
                const int j = s.m_cellJumps.m_array[n].x;
                if (j < 0 || j >= s.m_k || n >= s.m_cellJumps.m_count)
                    return *why = "a cell lists a jumper not made", false;
                int passes = 0;
                s.m_grid.CellsAlong(s.m_seg.rows[j][0], s.m_seg.rows[j][1], [&](int c) { passes += c == cell; });
                if (passes != 1) return *why = "a cell lists a jumper that does not pass it", false;
                for (int o = s.m_cellJumps.m_array[n].y; o >= 0; o = s.m_cellJumps.m_array[o].y)
                    if (s.m_cellJumps.m_array[o].x == j) return *why = "a cell lists a jumper twice", false;
            }
        return true;
    }

    // The validator of the sanitizer build: each hole lists exactly the ends of the jumpers that
    // join it, each once.
    static bool JumperListsFollow(const JumperSearch& s, const char** why)
    {
        int listed = 0, ends = 0;
        for (int k = 0; k < s.m_k; ++k) ends += (s.m_ends.m_array[k].x >= 0) + (s.m_ends.m_array[k].y >= 0);
        for (int h = 0; h < s.m_nh; ++h)
            for (int j = s.m_jumpHead.m_array[h]; j >= 0; j = s.m_jumpNext.m_array[j]) {
                if (j >= 2 * s.m_k || ++listed > ends) return *why = "a hole lists a jumper not made", false;
                if (s.m_ends.m_array[j >> 1][j & 1] != h)
                    return *why = "a hole lists a jumper that does not join it", false;
            }
        if (listed != ends) return *why = "a jumper is not listed at a hole it joins", false;
        return true;
    }

    static bool Farther(const PntT<T>& x, const PntT<T>& y) { return x.dist > y.dist; }

    void StartWalk(const Vec2<T>& c, const Polygon2D<T>* hole)
    {
        std::fill(m_walkHead.m_array, m_walkHead.m_array + m_w.top + 1, -1);
        const double bucket = m_w.bucket;
        m_w = Walk();
        m_w.hole = hole;
        m_w.bucket = bucket;
        m_w.c = c;
        m_w.cx = m_outerGrid.CellOf(0, double(c.x));
        m_w.cy = m_outerGrid.CellOf(1, double(c.y));
    }

    // The next outer corner by distance from the walk's point (as the heap of all of them gives it
    // but for ties); false when none is left. A corner in a cell beyond ring R of cells lies beyond
    // the ring's square, so farther than the square's nearest side less a cell (far more than the
    // rounding of the cells and distances): a bucket two widths below that holds all its corners.
    bool NextNearest(PntT<T>& out)
    {
        const PointGrid<T>& g = m_outerGrid;
        for (;;) {
            if (m_w.at < m_w.end) {
                out = m_walk.m_array[m_w.at++];
                return true;
            }
            // The next bucket once no corner of it can be left to find (the last one, which takes
            // every corner beyond, once every cell is walked).
            const int last = m_walkHead.m_count - 1;
            while (m_w.next <= m_w.top && (m_w.all || (m_w.next < last && (m_w.next + 2) * m_w.bucket <= m_w.below))) {
                int n = 0;
                for (int e = m_walkHead.m_array[m_w.next]; e >= 0; e = m_walkNext.m_array[e])
                    m_walk.m_array[n++] = PntT<T>{e, m_walkDist.m_array[e]};
                m_walkHead.m_array[m_w.next++] = -1;
                if (n == 0) continue;
                std::sort(m_walk.m_array, m_walk.m_array + n,
                          [](const PntT<T>& x, const PntT<T>& y) { return x.dist < y.dist; });
                m_w.at = 0;
                m_w.end = n;
                break;
            }
            if (m_w.at < m_w.end) continue;
            if (m_w.all) return false;
            const int R = ++m_w.ring, nx = g.Cells(0), ny = g.Cells(1);
            const int x0 = m_w.cx - R, x1 = m_w.cx + R, y0 = m_w.cy - R, y1 = m_w.cy + R;
            auto add = [&](int e) {
                const T d = (m_outer.m_array[e] - m_w.c).Length();
                const double q = double(d) / m_w.bucket;
                const int b = q < double(last) ? int(q) : last;  // NaN: the last
                KALDO_ASSERT(b >= m_w.next, "a corner found nearer than a bucket handed out");
                m_walkDist.m_array[e] = d;
                m_walkNext.m_array[e] = m_walkHead.m_array[b];
                m_walkHead.m_array[b] = e;
                m_w.top = std::max(m_w.top, b);
            };
            // The corners of a cell proven hidden from the hole are left out: none takes a jumper.
            auto visit = [&](int x, int y) {
                if (!g.Empty(x, y) && !(m_w.hole != nullptr && CellHiddenAt(*m_w.hole, y * nx + x))) g.Visit(x, y, add);
            };
            // The ring's rows and columns, jumping over the cells without corners.
            const int xl = std::max(x0, 0), xh = std::min(x1, nx - 1);
            const int yl = std::max(y0 + 1, 0), yh = std::min(y1 - 1, ny - 1);
            for (const int y : {y0, y1}) {
                if (y < 0 || y > ny - 1 || (y == y1 && y1 == y0)) continue;
                for (int x = g.NextInRow(xl, y); x <= xh; x = x + 1 < nx ? g.NextInRow(x + 1, y) : nx) visit(x, y);
            }
            for (const int x : {x0, x1}) {
                if (x < 0 || x > nx - 1 || (x == x1 && x1 == x0) || yl > yh) continue;
                for (int y = g.NextInColumn(x, yl); y <= yh; y = y + 1 < ny ? g.NextInColumn(x, y + 1) : ny)
                    visit(x, y);
            }
            m_w.all = x0 <= 0 && x1 >= nx - 1 && y0 <= 0 && y1 >= ny - 1;
            const double px = double(m_w.c.x), py = double(m_w.c.y);
            constexpr double kFar = std::numeric_limits<double>::max();
            const double lx = x0 > 0 ? px - (g.Lo(0) + g.Size(0) * (x0 + 1)) : kFar;
            const double hx = x1 < nx - 1 ? g.Lo(0) + g.Size(0) * x1 - px : kFar;
            const double ly = y0 > 0 ? py - (g.Lo(1) + g.Size(1) * (y0 + 1)) : kFar;
            const double hy = y1 < ny - 1 ? g.Lo(1) + g.Size(1) * y1 - py : kFar;
            m_w.below = std::min({lx, hx, ly, hy});
        }
    }

    // An outer jumper for hole j from the outer corners nearest its centre, taken from a heap as
    // needed (most holes connect from one of the first few). False when memory is short.
    bool ConnectToOuter(int j)
    {
        const Polygon2D<T>* hole = HoleAt(j);
        if (hole == nullptr) return true;
        const Vec2<T> centre = m_centres.m_array[j];
        m_nearCentre = centre;
        m_nearReady = false;
        if (m_outerGrid.Ready() && m_outerGrid.Inside(double(centre.x), double(centre.y))) {
            // Corners at the same distance come in the heap's order: met before a jumper is made,
            // the heap takes the hole from the start.
            StartWalk(centre, hole);
            if (++m_walkStamp == 0) {
                std::fill(m_cellStamp.m_array, m_cellStamp.m_array + m_cellStamp.m_count, 0u);
                m_walkStamp = 1;
            }
            PntT<T> cur, next;
            bool have = NextNearest(cur), tie = false;
            while (have && !m_connected.m_array[j]) {
                const bool more = NextNearest(next);
                if (more && !(cur.dist < next.dist)) {
                    tie = true;
                    break;
                }
                if (!CellHidden(*hole, cur.idx)) TryOuter(j, *hole, cur.idx);
                cur = next;
                have = more;
            }
            if (!tie) return true;
        }
        m_order.ReAlloc(m_no);
        if (m_order.m_count != m_no) return false;
        for (int e = 0; e < m_no; ++e) m_order.m_array[e] = PntT<T>{e, (m_outer.m_array[e] - centre).Length()};
        std::make_heap(m_order.m_array, m_order.m_array + m_no, Farther);
        for (int left = m_no; left > 0 && !m_connected.m_array[j]; --left) {
            std::pop_heap(m_order.m_array, m_order.m_array + left, Farther);
            TryOuter(j, *hole, m_order.m_array[left - 1].idx);
        }
        return true;
    }

    // Every jumper from the corners of outer corner e's cell to the hole's box is proven refused by
    // one of the edges that hid the last boxes (tried on a cell's first two corners only).
    bool CellHidden(const Polygon2D<T>& hole, int e) { return CellHiddenAt(hole, m_outerGrid.CellOfPoint(e)); }

    bool CellHiddenAt(const Polygon2D<T>& hole, int cell)
    {
        if (!m_bounds.usable) return false;
        if (m_cellStamp.m_array[cell] != m_walkStamp) {
            m_cellStamp.m_array[cell] = m_walkStamp;
            m_cellState.m_array[cell] = 0;
        }
        unsigned char& state = m_cellState.m_array[cell];  // 0, 1: proofs tried; 3: proven
        if (state == 3) return true;
        if (state >= 2) return false;
        ++state;
        const BBox2D<T, false>& cb = m_cellBox.m_array[cell];
        if (ProvenBoxesBlock(cb, hole.box, m_lastBoxEdge, m_bounds) ||
            ProvenBoxesBlock(cb, hole.box, m_lastBoxEdge2, m_bounds) ||
            ProvenBoxesBlock(cb, hole.box, m_dirEdge[DirOf(hole.box, (cb.min + cb.max) * T(0.5))], m_bounds)) {
            state = 3;
            return true;
        }
        return false;
    }

    // The sector of the direction from the box's centre to P.
    static int DirOf(const BBox2D<T, false>& box, const Vec2<T>& P)
    {
        return HintOf((box.min + box.max) * T(0.5), P, 0) & 15;
    }

    // A jumper from outer corner e to hole j (not connected), the hole's corners from the one nearest.
    void TryOuter(int j, const Polygon2D<T>& hole, int e)
    {
        if (m_repeated.m_array[e] || m_outerJ.m_array[e] != -1) return;
        const Vec2<T>& P = m_outer.m_array[e];
        // With the cell walk of a long outer loop, the edge that last hid the hole that way first.
        const bool walk = m_outerGrid.Ready();
        const int dir = walk ? DirOf(hole.box, P) : 0;
        if (walk && ProvenBoxBlock(P, hole.box, m_dirEdge[dir], m_bounds)) return;
        if (BoxHidden(P, hole.box, e, false)) {
            if (walk) m_dirEdge[dir] = m_lastBoxEdge;
            return;
        }
        const int hc = hole.m_count, f0 = CalculateNearestPnt2D(hole, P);
        for (int r = 0, f = f0; r < hc; ++r, f = f + 1 < hc ? f + 1 : 0) {
            if (m_holeJ.m_rows[j][f] != -1 || !Valid(P, hole.m_array[f], e)) continue;
            m_outerJ.m_array[e] = m_k;
            m_holeJ.m_rows[j][f] = m_k;
            Connect(j);
            MakeJumper(P, hole.m_array[f], -1, j);
            return;
        }
    }

    // A jumper from hole m (not connected) to a connected hole, the holes taken in the order ord:
    // the first hole in order that takes one. A hole hidden from all of m's free corners takes
    // none; when every free corner has a view, only the holes one of them may see are tried.
    void ConnectToHole(int m, const int* ord)
    {
        // No hole connected since m's last search: each would refuse it again.
        if (HoleAt(m) == nullptr || m_connected.m_array[m] || m_failedAt.m_array[m] == m_connCount) return;
        const int before = m_connCount;
        ScanHoles(m, ord);
        if (!m_connected.m_array[m]) m_failedAt.m_array[m] = before;
    }

    // ConnectToHole's search of the connected holes for hole m.
    void ScanHoles(int m, const int* ord)
    {
        const Polygon2D<T>* hm = HoleAt(m);
        m_nearCentre = m_centres.m_array[m];
        m_nearReady = false;
        m_mapFor = -1;
        if (!m_mapTried && m_bounds.usable) {  // the maps' room, once, at the first hole to join a hole
            m_mapTried = true;
            m_mapArcs.ReAlloc(kMapCorners * kMapArcs);
        }
        if (!m_viewsOn && hm->m_count >= kManyCorners && hm->m_count <= kMapCorners &&
            m_mapArcs.m_count == kMapCorners * kMapArcs) {
            m_mapFor = m;
            std::fill(m_mapCount, m_mapCount + hm->m_count, 0);
            std::fill(m_mapHoleCount, m_mapHoleCount + hm->m_count, 0);
        }
        if (m_viewsOn && ViewHole(m, *hm, m_views.m_array)) {
            if (++m_markQuery == 0) {
                std::fill(m_mark.m_array, m_mark.m_array + m_nh, 0u);
                m_markQuery = 1;
            }
            auto visit = [&](int h) {
                if (m_mark.m_array[h] == m_markQuery) return;
                m_mark.m_array[h] = m_markQuery;
                // Whether a view sees it is left to TryHole (SeenPairs): most of them come after the
                // hole that takes the jumper.
                if (h != m && m_connected.m_array[h]) AddCandidate(m_ordPos.m_array[h]);
            };
            // The boxes of the views' radii in one query (they mostly overlap), then their cones.
            double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
            double hi[2] = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
            for (int f = 0; f < hm->m_count; ++f) {
                const View& v = m_views.m_array[f];
                if (!(v.r >= 0.0)) continue;
                const double p[2] = {double(v.P.x), double(v.P.y)};
                for (int a = 0; a < 2; ++a) lo[a] = std::min(lo[a], p[a] - v.r), hi[a] = std::max(hi[a], p[a] + v.r);
            }
            if (lo[0] <= hi[0]) m_grid.Near(lo, hi, visit, [this](int cell) { return NoneConnected(cell, m_nh); });
            // The first of those in order that takes a jumper (found, not made): the holes seen
            // through the cones only matter before it.
            int at = m_nh, took = -1, tf = -1, to = -1;
            const auto take = [&](int pos) {
                if (!FindJumper(m, *hm, ord[pos], m_views.m_array, tf, to)) return false;
                at = pos, took = ord[pos];
                return true;
            };
            TakeCandidates(take);
            // A hole found through a cone is a candidate where a free corner of it lies in that cone
            // (then no view hides it) but for those beyond a stop; else it is left for the others.
            m_posBound = at;
            for (int f = 0; f < hm->m_count && m_posBound > 0; ++f) {
                View& v = m_views.m_array[f];
                if (!(v.r >= 0.0)) continue;
                NearView(v, [&](int h, int k) {
                    if (m_mark.m_array[h] == m_markQuery) return;
                    if (h == m || !m_connected.m_array[h] || HoleAt(h) == nullptr) {
                        m_mark.m_array[h] = m_markQuery;
                    } else if (m_ordPos.m_array[h] < at && FreeCornerInCone(h, v, k)) {
                        m_mark.m_array[h] = m_markQuery;
                        AddCandidate(m_ordPos.m_array[h]);
                    }
                });
            }
            m_posBound = m_nh;
            TakeCandidates(take);
            if (took >= 0) MakeHoleJumper(m, *hm, took, tf, to);
            return;
        }
        if (m_blocksOn && m_viewsOn) return TryHolesByBlock(m, *hm, ord);
        if (m_blocksOn && m_mapFor >= 0) return TryHolesNearFirst(m, *hm, ord);
        for (int ei = 0; ei < m_nh && !m_connected.m_array[m]; ++ei) TryHole(m, *hm, ord[ei]);
    }

    // The holes by block for a hole whose corners have no views: those of a block hidden from all
    // of m's free corners are hidden from them too (their boxes lie in the block's), the others
    // tried in the order ord as ConnectToHole tries all of them. Without views, small blocks for
    // the holes whose corners keep maps, when there are enough of them.
    void PrepareBlocks()
    {
        m_blocksOn = false;
        if (!m_viewsOn) {
            if (!m_bounds.usable || m_nh < kMapBlockHoles * kMapBlockSide * kMapBlockSide) return;
            m_candBits.ReAlloc((m_nh + 63) / 64);
            m_ordPos.ReAlloc(m_nh);
            if (m_candBits.m_count != (m_nh + 63) / 64 || m_ordPos.m_count != m_nh) return;
            std::fill(m_candBits.m_array, m_candBits.m_array + m_candBits.m_count, std::uint64_t(0));
            m_candLo = m_candBits.m_count, m_candHi = -1;
        }
        double lo[2] = {0, 0}, hi[2] = {0, 0};
        bool any = false;
        for (int h = 0; h < m_nh; ++h) {
            if (HoleAt(h) == nullptr) continue;
            for (int a = 0; a < 2; ++a) {
                const double c = double(m_centres.m_array[h][a]);
                lo[a] = any ? std::min(lo[a], c) : c;
                hi[a] = any ? std::max(hi[a], c) : c;
            }
            any = true;
        }
        if (!any || !(hi[0] - lo[0] < 1e300) || !(hi[1] - lo[1] < 1e300)) return;
        const int side = std::max(1, int(std::sqrt(double(m_nh) / (m_viewsOn ? kBlockHoles : kMapBlockHoles))));
        if (!m_viewsOn && side < kMapBlockSide) return;
        const int blocks = side * side;
        m_blockSide = side;
        m_blockStart.ReAlloc(blocks + 1);
        m_blockOf.ReAlloc(m_nh);
        m_blockItems.ReAlloc(m_nh);
        m_blockBox.ReAlloc(blocks);
        if (m_blockStart.m_count != blocks + 1 || m_blockOf.m_count != m_nh || m_blockItems.m_count != m_nh ||
            m_blockBox.m_count != blocks)
            return;
        std::fill(m_blockStart.m_array, m_blockStart.m_array + blocks + 1, 0);
        for (int b = 0; b < blocks; ++b) m_blockBox.m_array[b] = m_noBox;
        auto cell = [&](int a, double v) {
            const double w = hi[a] - lo[a];
            const double c = w > 0.0 ? std::floor((v - lo[a]) / w * side) : 0.0;
            return !(c > 0.0) ? 0 : c < double(side - 1) ? int(c) : side - 1;
        };
        for (int h = 0; h < m_nh; ++h) {
            m_blockOf.m_array[h] = -1;
            const Polygon2D<T>* hole = HoleAt(h);
            if (hole == nullptr) continue;
            const int b = cell(1, double(m_centres.m_array[h].y)) * side + cell(0, double(m_centres.m_array[h].x));
            m_blockOf.m_array[h] = b;
            ++m_blockStart.m_array[b + 1];
            BBox2D<T, false>& box = m_blockBox.m_array[b];
            box.min.x = std::min(box.min.x, hole->box.min.x), box.min.y = std::min(box.min.y, hole->box.min.y);
            box.max.x = std::max(box.max.x, hole->box.max.x), box.max.y = std::max(box.max.y, hole->box.max.y);
        }
        for (int b = 0; b < blocks; ++b) m_blockStart.m_array[b + 1] += m_blockStart.m_array[b];
        DynamicArray<int> fill(m_blockStart);
        if (fill.m_count != blocks + 1) return;
        for (int h = 0; h < m_nh; ++h)
            if (m_blockOf.m_array[h] >= 0) m_blockItems.m_array[fill.m_array[m_blockOf.m_array[h]]++] = h;
        m_blocksOn = true;
    }

    void TryHolesByBlock(int m, const Polygon2D<T>& hm, const int* ord)
    {
        for (int b = 0; b + 1 < m_blockStart.m_count; ++b) {
            const int* from = m_blockItems.m_array + m_blockStart.m_array[b];
            const int* to = m_blockItems.m_array + m_blockStart.m_array[b + 1];
            if (from == to || BoxHidden(m, hm, m_blockBox.m_array[b])) continue;
            AddBlockCandidates(b, m, m_nh);
        }
        TakeCandidates([&](int pos) {
            TryHole(m, hm, ord[pos]);
            return m_connected.m_array[m] != 0;
        });
    }

    // TryHolesByBlock without views for hole m whose free corners keep maps: first the holes of the
    // blocks about m's own (a block away at most), found as TryHole would find a jumper, which also
    // maps what refuses m's corners; then the holes before the one found in the other blocks but
    // for those whose box each free corner of m is proven not to reach (by its map, or an edge).
    // The jumper made is the one of the first hole in the order ord that takes one.
    void TryHolesNearFirst(int m, const Polygon2D<T>& hm, const int* ord)
    {
        const int side = m_blockSide, own = m_blockOf.m_array[m], mx = own % side, my = own / side;
        const int x0 = std::max(mx - 1, 0), x1 = std::min(mx + 1, side - 1);
        const int y0 = std::max(my - 1, 0), y1 = std::min(my + 1, side - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) AddBlockCandidates(y * side + x, m, m_nh);
        int at = m_nh, took = -1, tf = -1, to = -1;
        const auto take = [&](int pos) {
            if (!FindJumper(m, hm, ord[pos], nullptr, tf, to)) return false;
            at = pos, took = ord[pos];
            return true;
        };
        TakeCandidates(take);
        for (int b = 0; b < side * side; ++b) {
            const int bx = b % side, by = b / side;
            if (bx >= x0 && bx <= x1 && by >= y0 && by <= y1) continue;
            const int* from = m_blockItems.m_array + m_blockStart.m_array[b];
            const int* to = m_blockItems.m_array + m_blockStart.m_array[b + 1];
            const bool before = std::any_of(from, to, [&](int h) { return IsCandidate(h, m, at); });
            if (before && !MappedHidden(hm, m_blockBox.m_array[b])) AddBlockCandidates(b, m, at);
        }
        TakeCandidates(take);
        if (took >= 0) MakeHoleJumper(m, hm, took, tf, to);
    }

    // No jumper from a free corner of the hole whose corners keep maps (m_mapFor) reaches a point
    // of box; what hid it into the corners' maps.
    bool MappedHidden(const Polygon2D<T>& hm, const BBox2D<T, false>& box)
    {
        for (int f = 0; f < hm.m_count; ++f)
            if (m_holeJ.m_rows[m_mapFor][f] == -1 && !MapHides(f, hm.m_array[f], box) &&
                !HiddenAndMapped(f, hm.m_array[f], box))
                return false;
        return true;
    }

    // Hole h, not m, connected and before bound in the search order.
    bool IsCandidate(int h, int m, int bound) const
    {
        return h != m && m_connected.m_array[h] && m_ordPos.m_array[h] < bound;
    }

    // The holes of block b that are candidates for m before bound.
    void AddBlockCandidates(int b, int m, int bound)
    {
        const int* from = m_blockItems.m_array + m_blockStart.m_array[b];
        const int* to = m_blockItems.m_array + m_blockStart.m_array[b + 1];
        for (const int* it = from; it != to; ++it)
            if (IsCandidate(*it, m, bound)) AddCandidate(m_ordPos.m_array[*it]);
    }

    void AddCandidate(int pos)
    {
        const int w = pos >> 6;
        m_candBits.m_array[w] |= std::uint64_t(1) << (pos & 63);
        m_candLo = std::min(m_candLo, w), m_candHi = std::max(m_candHi, w);
    }

    // Calls take(pos) for the candidates by ascending position until it answers true; clears them.
    template <class F>
    void TakeCandidates(F&& take)
    {
        bool done = false;
        for (int w = m_candLo; w <= m_candHi; ++w) {
            std::uint64_t bits = m_candBits.m_array[w];
            m_candBits.m_array[w] = 0;
            for (; bits != 0 && !done; bits &= bits - 1) done = take(64 * w + std::countr_zero(bits));
        }
        m_candLo = m_candBits.m_count, m_candHi = -1;
    }

    // A jumper from hole m to the connected hole e (unless hidden from m), m's corners in order, e's
    // from the one nearest.
    // With views (of every free corner of m) a corner is passed over where its view hides the hole,
    // and so is each of e's corners its view hides; without, a hole proven hidden from all of m's
    // free corners is (and each later corner of m whose map hides the hole's box, and each of e's
    // corners its map hides).
    // A hole that refused m in m's last search refuses it again.
    void TryHole(int m, const Polygon2D<T>& hm, int e, const View* views = nullptr)
    {
        int f = -1, o = -1;
        if (FindJumper(m, hm, e, views, f, o)) MakeHoleJumper(m, hm, e, f, o);
    }

    // The jumper from corner f of hole m to corner o of hole e.
    void MakeHoleJumper(int m, const Polygon2D<T>& hm, int e, int f, int o)
    {
        const Vec2<T>& Q = m_holes[e]->m_array[o];
        m_holeJ.m_rows[m][f] = m_k;
        m_holeJ.m_rows[e][o] = m_k;
        Connect(m);
        MakeJumper(hm.m_array[f], Q, m, e);
    }

    // TryHole's search, the corners of the jumper it would make into fOut and oOut; false: none.
    // Nothing but the blocker caches changes: the jumpers are the same until one is made.
    bool FindJumper(int m, const Polygon2D<T>& hm, int e, const View* views, int& fOut, int& oOut)
    {
        const Polygon2D<T>* he = HoleAt(e);
        if (e == m || he == nullptr || !m_connected.m_array[e]) return false;
        // Refused when m last searched: jumpers made since only refuse more, and m's corners and
        // e's taken since are no longer free.
        if (m_connSeq.m_array[e] < m_failedAt.m_array[m]) return false;
        // Without views: the free corners before the first one not proven hidden from e's box are.
        int first = 0;
        if (views == nullptr) {
            while (first < hm.m_count &&
                   (m_holeJ.m_rows[m][first] != -1 || MapHides(first, hm.m_array[first], he->box) ||
                    HiddenAndMapped(first, hm.m_array[first], he->box)))
                ++first;
            if (first == hm.m_count) return false;
        }
        const std::uint64_t seen = views != nullptr ? SeenPairs(e) : kAllPairs;
        // The pairs the views may see, when known; else each view tested.
        const bool pairs = views != nullptr && seen != kAllPairs;
        for (int f = first; f < hm.m_count; ++f) {
            if (m_holeJ.m_rows[m][f] != -1) continue;
            if (pairs ? ((seen >> (8 * f)) & 0xffu) == 0 : views != nullptr && Unseen(views[f], he->box)) continue;
            const Vec2<T>& P = hm.m_array[f];
            if (views == nullptr && f > first && MapHides(f, P, he->box)) continue;
            // One corner of e seen: the order of e's corners does not matter.
            const unsigned one = pairs ? unsigned(seen >> (8 * f)) & 0xffu : 3u;
            const int o0 = (one & (one - 1)) == 0 ? 0 : CalculateNearestPnt2D(*he, P), ec = he->m_count;
            // Without views, the arcs of f's map that may hold the direction of one of e's corners
            // (taken again when the map grows).
            int mapped = -1, near = 0;
            for (int r = 0, o = o0; r < ec; ++r, o = o + 1 < ec ? o + 1 : 0) {
                if (m_holeJ.m_rows[e][o] != -1) continue;
                if (pairs ? ((seen >> (8 * f + o)) & 1u) == 0 : views != nullptr && Unseen(views[f], he->m_array[o]))
                    continue;
                if (views == nullptr && m_mapFor >= 0) {
                    if (f < kMapCorners && mapped != m_mapCount[f]) {
                        mapped = m_mapCount[f];
                        near = MapArcsNear(f, P, he->box, m_nearArcs);
                    }
                    if (MapHidesPoint(f, P, he->m_array[o], m_nearArcs, near)) continue;
                }
                if (!Valid(P, he->m_array[o], f)) {
                    if (views == nullptr && m_mapFor >= 0) MapHole(f, P, m_refusedBy);
                    continue;
                }
                fOut = f, oOut = o;
                return true;
            }
        }
        return false;
    }

    // One search with the holes taken in the order ord; false when memory is short.
    bool Search(const int* ord)
    {
        if (m_viewsOn || m_blocksOn)
            for (int i = 0; i < m_nh; ++i) m_ordPos.m_array[ord[i]] = i;
        for (int ji = 0; ji < m_nh; ++ji)
            if (!ConnectToOuter(ord[ji])) return false;
        // Holes left over join holes already connected; a pass that makes no jumper ends the search.
        for (int pass = 0; m_k < m_nh && pass < m_nh * m_nh; ++pass) {
            const int before = m_k;
            for (int mi = 0; mi < m_nh; ++mi) ConnectToHole(ord[mi], ord);
            if (m_k == before) break;
        }
        return true;
    }

    // Empty tables for the next search.
    void ResetSearch()
    {
        m_k = 0;
        std::fill(m_jumpHead.m_array, m_jumpHead.m_array + m_nh, -1);
        std::fill(m_connected.m_array, m_connected.m_array + m_nh, static_cast<unsigned char>(0));
        std::fill(m_failedAt.m_array, m_failedAt.m_array + m_nh, 0);
        m_connCount = 0;
        constexpr int kNone = std::numeric_limits<int>::max();
        if (m_connCellsOn) std::fill(m_connCells.m_array, m_connCells.m_array + m_connCells.m_count, kNone);
        if (m_connBlocksOn) std::fill(m_connBlocks.m_array, m_connBlocks.m_array + m_connBlocks.m_count, kNone);
        if (m_jumpCellsOn) {
            std::fill(m_jumpCellHead.m_array, m_jumpCellHead.m_array + m_jumpCellHead.m_count, -1);
            m_cellJumps.m_count = 0;
        }
        std::fill(m_outerJ.m_array, m_outerJ.m_array + m_no, -1);
        for (int h = 0; h < m_nh; ++h) std::fill(m_holeJ.m_rows[h], m_holeJ.m_rows[h] + m_holeJ.Count(h), -1);
        // Blockers remembered from the last search may name its jumpers.
        std::fill(m_holeBlock, m_holeBlock + kCache, -1);
        std::fill(m_jumpBlock, m_jumpBlock + kCache, -1);
        std::fill(m_hint, m_hint + kHints, ProofEdge<T>());
        for (ProofEdge<T>* own : m_boxEdge) std::fill(own, own + kBoxEdges, ProofEdge<T>());
        m_lastBoxEdge = m_lastBoxEdge2 = ProofEdge<T>();
        std::fill(m_dirEdge, m_dirEdge + 16, ProofEdge<T>());
        m_recentCount = 0;
        m_lastHole = m_lastEdge = -1;
        m_nearReady = false;
    }

    // The order of the next search: the holes left over first, then the others.
    void LeftOverFirst(DynamicArray<int>& next, const DynamicArray<int>& ord) const
    {
        int at = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < m_nh; ++i) {
                const int h = ord.m_array[i];
                if ((HoleAt(h) != nullptr && !m_connected.m_array[h]) == (pass == 0)) next.m_array[at++] = h;
            }
    }

    // ---- the best search so far ----

    template <class U>
    static void Copy(bool save, U* table, U* kept, int n)
    {
        if (save) std::copy(table, table + n, kept);
        else std::copy(kept, kept + n, table);
    }

    // The tables into (save) or back from the copies.
    void Exchange(bool save)
    {
        Copy(save, m_outerJ.m_array, m_bestOuter.m_array, m_no);
        Copy(save, m_ends.m_array, m_bestEnds.m_array, m_nh);
        for (int h = 0, at = 0; h < m_nh; at += m_holeJ.Count(h), ++h)
            Copy(save, m_holeJ.m_rows[h], m_bestHoles.m_array + at, m_holeJ.Count(h));
    }

    // false when memory is short.
    bool SaveBest(int corners)
    {
        m_bestOuter.ReAlloc(m_no);
        m_bestHoles.ReAlloc(corners);
        m_bestEnds.ReAlloc(m_nh);
        if (m_bestOuter.m_count != m_no || m_bestHoles.m_count != corners || m_bestEnds.m_count != m_nh) return false;
        Exchange(true);
        return true;
    }
};

}  // namespace
}  // namespace triangulation

#include "core/mesh/JumperViews.h"
