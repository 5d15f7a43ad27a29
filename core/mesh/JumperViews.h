#pragma once
// JumperSearch's views: what a hole corner may see (the direction ranges of the edges around it,
// the few narrow open cones between them, the stops along the axis lines), the tests that refuse
// a candidate by them, and the walk of the holes an open cone meets.

#include "core/mesh/JumperSearch.h"

namespace triangulation {
// Internal linkage: a file that includes it keeps its own copy, inlined as its own helpers.
namespace {

template <class T>
inline void JumperSearch<T>::PrepareViews()
{
    m_viewsOn = false;
    // Fewer holes are tried in turn faster than their views are made.
    if (!m_bounds.usable || !m_grid.Ready() || m_nh < kViewHoles) return;
    m_arcs.ReAlloc(kArcs);
    m_arcSorted.ReAlloc(kArcs);
    m_spans.ReAlloc(kArcs);
    m_viewOthers.ReAlloc(m_nh);
    m_coneStamp.ReAlloc(m_nh);
    m_viewStamp.ReAlloc(m_nh);
    m_coneMet.ReAlloc(m_nh);
    m_arcBucket.ReAlloc(kArcBuckets + 1);
    m_candBits.ReAlloc((m_nh + 63) / 64);
    m_ordPos.ReAlloc(m_nh);
    m_mark.ReAlloc(m_nh);
    int corners = 0;
    for (int h = 0; h < m_nh; ++h)
        if (HoleAt(h) != nullptr) corners = std::max(corners, m_holes[h]->m_count);
    m_views.ReAlloc(corners);
    if (m_arcs.m_count != kArcs || m_arcSorted.m_count != kArcs || m_spans.m_count != kArcs ||
        m_viewOthers.m_count != m_nh || m_coneStamp.m_count != m_nh || m_viewStamp.m_count != m_nh ||
        m_coneMet.m_count != m_nh || m_arcBucket.m_count != kArcBuckets + 1 || m_candBits.m_count != (m_nh + 63) / 64 ||
        m_ordPos.m_count != m_nh || m_mark.m_count != m_nh || m_views.m_count != corners)
        return;
    std::fill(m_mark.m_array, m_mark.m_array + m_nh, 0u);
    std::fill(m_candBits.m_array, m_candBits.m_array + m_candBits.m_count, std::uint64_t(0));
    m_candLo = m_candBits.m_count, m_candHi = -1;
    std::fill(m_coneStamp.m_array, m_coneStamp.m_array + m_nh, 0u);
    std::fill(m_viewStamp.m_array, m_viewStamp.m_array + m_nh, 0u);
    m_viewQuery = 0;
    m_markQuery = 0;
    m_viewsOn = true;
    PrepareLines();
    m_connCells.ReAlloc(m_grid.CellCount());
    m_connCellsOn = m_connCells.m_count == m_grid.CellCount();
    if (m_connCellsOn)
        std::fill(m_connCells.m_array, m_connCells.m_array + m_connCells.m_count, std::numeric_limits<int>::max());
    m_connBlockCols = (m_grid.Cells(0) + kConnBlock - 1) / kConnBlock;
    const int blocks = m_connBlockCols * ((m_grid.Cells(1) + kConnBlock - 1) / kConnBlock);
    m_connBlocks.ReAlloc(blocks);
    m_connBlocksOn = m_connBlocks.m_count == blocks;
    if (m_connBlocksOn) std::fill(m_connBlocks.m_array, m_connBlocks.m_array + blocks, std::numeric_limits<int>::max());
    m_jumpCellHead.ReAlloc(m_grid.CellCount());
    m_wallStamp.ReAlloc(m_nh);
    m_wallCellStamp.ReAlloc(m_grid.CellCount());
    m_jumpCellsOn = m_jumpCellHead.m_count == m_grid.CellCount() && m_wallStamp.m_count == m_nh &&
                    m_wallCellStamp.m_count == m_grid.CellCount();
    if (m_jumpCellsOn) {
        std::fill(m_jumpCellHead.m_array, m_jumpCellHead.m_array + m_jumpCellHead.m_count, -1);
        std::fill(m_wallStamp.m_array, m_wallStamp.m_array + m_nh, 0u);
        std::fill(m_wallCellStamp.m_array, m_wallCellStamp.m_array + m_wallCellStamp.m_count, 0u);
        m_cellJumps.m_count = 0;
    }
}

template <class T>
inline void JumperSearch<T>::PrepareLines()
{
    m_linesOn = false;
    int n = 0;
    for (int h = 0; h < m_nh; ++h)
        if (LineHole(h)) n += m_holes[h]->m_count;
    for (DynamicArray<LinePoint>& line : m_lines) {
        line.ReAlloc(n);
        if (line.m_count != n) return;
    }
    for (int a = 0; a < 2; ++a) {
        LinePoint* out = m_lines[a].m_array;
        for (int h = 0; h < m_nh; ++h) {
            if (!LineHole(h)) continue;
            const Polygon2D<T>& hole = *m_holes[h];
            for (int i = 0; i < hole.m_count; ++i) *out++ = LinePoint{hole.m_array[i][1 - a], hole.m_array[i][a], h, i};
        }
        std::sort(m_lines[a].m_array, m_lines[a].m_array + n, [](const LinePoint& x, const LinePoint& y) {
            return x.across < y.across || (x.across == y.across && x.along < y.along);
        });
    }
    // Past the crossing tests' tolerance at both ends, with room for their rounding.
    m_stopGap = 2.0 * double(m_tol) + 512.0 * double(std::numeric_limits<T>::epsilon()) * m_reach;
    m_linesOn = true;
}

template <class T>
inline typename JumperSearch<T>::EndSeen JumperSearch<T>::Seen(double px, double py, const Vec2<T>& c)
{
    const double x = double(c.x) - px, y = double(c.y) - py, r = std::sqrt(x * x + y * y);
    return EndSeen{x, y, r, r > 0.0 ? Turn(x, y) : 0.0};
}

template <class T>
inline bool JumperSearch<T>::EdgeArc(double px, double py, const Vec2<T>& c, const Vec2<T>& d, bool jumper, double& a,
                                     double& w, double& far) const
{
    // The turns only once the edge is found to block.
    const double cx = double(c.x) - px, cy = double(c.y) - py, dx = double(d.x) - px, dy = double(d.y) - py;
    const EndSeen sc{cx, cy, std::sqrt(cx * cx + cy * cy), 0.0};
    const EndSeen sd{dx, dy, std::sqrt(dx * dx + dy * dy), 0.0};
    return EdgeArcOf<false>(sc, sd, jumper, a, w, far);
}

template <class T>
template <bool kTurned>
inline bool JumperSearch<T>::EdgeArcOf(const EndSeen& c, const EndSeen& d, bool jumper, double& a, double& w,
                                       double& far) const
{
    const double E = m_bounds.err;
    const double D = 3.0 * m_reach + 1.0;  // beyond every candidate's length
    constexpr double kPi = 3.14159265358979323846, kAngle = 1e-12;
    const double cx = c.x, cy = c.y, dx = d.x, dy = d.y;
    const double ux = dx - cx, uy = dy - cy;
    const double lu = std::sqrt(ux * ux + uy * uy), rc = c.r;
    const double rd = d.r;
    // aP bounds |sP| (|u| times P's distance from the edge's line) from below; the
    // determinant of every segment that passes the edge is at least that.
    const double aP = std::fabs(ux * cy - uy * cx) - E;
    if (!(aP > 2.0 * E) || !(lu > 0.0) || !(rc > 0.0) || !(rd > 0.0)) return false;
    const double dist = aP / (lu * (1.0 + 1e-12));
    // The floating determinant is at least aP - E away from zero.
    const double off = (2.0 * E / (aP - E) + 8.0 * m_bounds.eps) * (1.0 + 1e-6) + 1e-12;
    if (!(off < 1e-5)) return false;
    // The test's bound at the ends: 1e-4 of a jumper's parameters, tol of a hole edge's.
    const double end = jumper ? 1e-4 + 1e-9 : 0.0, tol = jumper ? 0.0 : m_bounds.tol;
    // At P: t = |PX| / |PQ| >= dist / |PQ| (X the crossing); clear of the parallel limit.
    if (!(dist >= (tol + (end + off) * D) * 1.01) || !(aP - E > 4e-10 * D * lu)) return false;
    // Along the edge: s >= sin(delta) rc / (rc + rd) for directions delta inside the range.
    const double need = (end + off) * (rc + rd) / std::min(rc, rd) * (1.0 + 1e-9);
    if (!(need < 0.5)) return false;
    // Directions as turns (a turn changes by at most pi/2 per radian). Below 1e-5,
    // asin(x) = x + x^3 / 6 + ... stays under x (1 + x^2), and the factor covers its
    // rounding.
    const double as = need < 1e-5 ? need * (1.0 + need * need) : std::asin(need);
    const double delta = (as * (1.0 + 1e-9) + kAngle) * (0.5 * kPi);
    if constexpr (kTurned) a = c.t, w = d.t - a;
    else a = Turn(cx, cy), w = Turn(dx, dy) - a;
    if (w > kPi) w -= 2.0 * kPi;
    if (w < -kPi) w += 2.0 * kPi;
    if (w < 0.0) {
        a += w;
        w = -w;
    }
    if (!(w < kPi - 1e-6) || !(w > 2.0 * (delta + kAngle))) return false;
    a += delta + kAngle;
    w -= 2.0 * (delta + kAngle);
    if (a >= kPi) a -= 2.0 * kPi;
    if (a < -kPi) a += 2.0 * kPi;
    far = std::max(rc, rd);
    return true;
}

template <class T>
inline bool JumperSearch<T>::MakeView(const Vec2<T>& P, double reach, View& v)
{
    ViewArcs w{double(P.x), double(P.y), m_bounds.err, 2.0 * reach};
    const int others = NearArcs(w, reach);
    // The arcs within twice the reach; the directions they leave open (gaps) must be few and
    // narrow.
    const int made = w.arcs;
    w.arcs = SortArcs(m_arcs.m_array, made, m_arcSorted.m_array, w.limit);
    const Arc* r = m_arcSorted.m_array;
    if (others > 0) r = OtherArcs(w, others, made);
    double used = 0.0;
    if (!Gaps(r, w.arcs, w.limit, v, used)) return false;
    // Past the farthest end by a thousandth: 1 - t stays clear of the test's bounds too.
    v.r = Beyond(used);
    v.reach = reach;
    Sectors(r, w.arcs, v);
    v.P = P;
    v.stops = 0;
    if (m_linesOn)
        for (int d = 0; d < 4; ++d)
            if (LineStop(P, d, v.stop[d], v.stopHole[d])) v.stops |= 1u << d;
    return true;
}

template <class T>
inline void JumperSearch<T>::PushArc(ViewArcs& w, double lo, double hi, double far, int src)
{
    if (lo >= kViewPi) lo -= 2.0 * kViewPi, hi -= 2.0 * kViewPi;
    if (lo < -kViewPi) lo += 2.0 * kViewPi, hi += 2.0 * kViewPi;
    m_arcs.m_array[w.arcs++] = Arc{lo, hi, far, src};
    if (hi > kViewPi) m_arcs.m_array[w.arcs++] = Arc{lo - 2.0 * kViewPi, hi - 2.0 * kViewPi, far, src};
}

template <class T>
inline void JumperSearch<T>::EdgeArcs(ViewArcs& w, const Vec2<T>& c, const Vec2<T>& d, int src)
{
    constexpr double kAngle = 1e-12;
    if (w.arcs + 4 > kArcs) return;
    const double px = w.px, py = w.py, limit = w.limit;
    double a, wd, far;
    if (!EdgeArc(px, py, c, d, src <= -2, a, wd, far)) return;
    m_arcs.m_array[w.arcs++] = Arc{a, a + wd, far, src};
    if (a + wd > kViewPi) m_arcs.m_array[w.arcs++] = Arc{a - 2.0 * kViewPi, a + wd - 2.0 * kViewPi, far, src};
    if (!(far > limit)) return;
    const double cx = double(c.x) - px, cy = double(c.y) - py, dx = double(d.x) - px, dy = double(d.y) - py;
    const double ux = dx - cx, uy = dy - cy, lu = std::sqrt(ux * ux + uy * uy);
    // An edge reaching beyond twice the reach (a long side of the outer loop) also holds the
    // directions in which its points lie within that distance, about its nearest point: there
    // P's distance from its line over the cosine of the turn from the normal stays below it.
    const double line = (std::fabs(ux * cy - uy * cx) + w.E) / lu * (1.0 + 1e-12);
    if (!(line < limit)) return;
    const double beta = std::acos(line / limit) * (1.0 - 1e-6) - 1e-9;
    if (!(beta > 0.0)) return;
    const double t0 = -(cx * ux + cy * uy) / (lu * lu);
    const double nx = cx + t0 * ux, ny = cy + t0 * uy, cb = std::cos(beta), sb = std::sin(beta);
    // The turns of the normal turned by -beta and beta, kept a hair inside.
    const double mid = a + 0.5 * wd;
    auto near = [&](double t) {
        if (t > mid + kViewPi) t -= 2.0 * kViewPi;
        if (t < mid - kViewPi) t += 2.0 * kViewPi;
        return t;
    };
    const double n0 = near(Turn(nx * cb + ny * sb, ny * cb - nx * sb));
    double n1 = near(Turn(nx * cb - ny * sb, ny * cb + nx * sb));
    if (n1 < n0) n1 += 2.0 * kViewPi;
    const double lo = std::max(a, n0 + kAngle), hi = std::min(a + wd, n1 - kAngle);
    if (hi > lo) PushArc(w, lo, hi, limit, src);
}

template <class T>
inline int JumperSearch<T>::NearArcs(ViewArcs& w, double reach)
{
    const double px = w.px, py = w.py;
    const double lo[2] = {px - reach, py - reach}, hi[2] = {px + reach, py + reach};
    const double nearD = 1.5 * std::max(m_grid.CellSize(0), m_grid.CellSize(1)), near2 = nearD * nearD;
    int others = 0;
    if (++m_viewQuery == 0) {
        std::fill(m_viewStamp.m_array, m_viewStamp.m_array + m_viewStamp.m_count, 0u);
        m_viewQuery = 1;
    }
    m_grid.Near(lo, hi, [&](int h) {
        const BBox2D<T, false>& b = m_holes[h]->box;
        const double ex = std::max(std::max(double(b.min.x) - px, px - double(b.max.x)), 0.0);
        const double ey = std::max(std::max(double(b.min.y) - py, py - double(b.max.y)), 0.0);
        if (ex * ex + ey * ey > near2) {
            m_viewOthers.m_array[others++] = h;
            return;
        }
        const Polygon2D<T>* hole = m_holes[h];
        const int n = hole->m_count;
        for (int i = 0; i < n; ++i) EdgeArcs(w, hole->m_array[i], hole->m_array[i + 1 < n ? i + 1 : 0], h);
        m_viewStamp.m_array[h] = m_viewQuery;
        for (int j = m_jumpHead.m_array[h]; j >= 0; j = m_jumpNext.m_array[j])
            if (!SeenEnd(j)) EdgeArcs(w, m_seg.rows[j >> 1][0], m_seg.rows[j >> 1][1], -2 - (j >> 1));
    });
    if (m_no <= kViewOuter) {
        // An edge whose box lies beyond the arcs' limit gives only arcs that no sweep takes.
        const bool boxes = m_outer.edgBoxes.m_count >= m_no;
        const double far2 = w.limit * w.limit * (1.0 + 1e-6);
        for (int i = 0; i < m_no; ++i) {
            if (boxes) {
                const BBox2D<T, false>& b = m_outer.edgBoxes.m_array[i];
                const double ex = std::max(std::max(double(b.min.x) - px, px - double(b.max.x)), 0.0);
                const double ey = std::max(std::max(double(b.min.y) - py, py - double(b.max.y)), 0.0);
                if (ex * ex + ey * ey > far2) continue;
            }
            EdgeArcs(w, m_outer.m_array[i], m_outer.m_array[i + 1 < m_no ? i + 1 : 0], -1);
        }
    }
    return others;
}

template <class T>
inline auto JumperSearch<T>::OtherArcs(ViewArcs& w, int others, int made) -> const Arc*
{
    const double px = w.px, py = w.py;
    const int spans = CoverSpans(w.arcs), first = w.arcs;
    w.arcs = made;  // the arcs of the others follow the near ones'
    for (int k = 0; k < others; ++k) {
        const int h = m_viewOthers.m_array[k];
        const Polygon2D<T>* hole = m_holes[h];
        if (!BoxCovered(px, py, hole->box, spans)) {
            const int n = hole->m_count;
            for (int i = 0; i < n; ++i) {
                const Vec2<T>& c = hole->m_array[i];
                const Vec2<T>& d = hole->m_array[i + 1 < n ? i + 1 : 0];
                if (!SegmentCovered(px, py, c, d, spans)) EdgeArcs(w, c, d, h);
            }
        }
        m_viewStamp.m_array[h] = m_viewQuery;
        for (int j = m_jumpHead.m_array[h]; j >= 0; j = m_jumpNext.m_array[j]) {
            if (SeenEnd(j)) continue;
            const Vec2<T>& c = m_seg.rows[j >> 1][0];
            const Vec2<T>& d = m_seg.rows[j >> 1][1];
            if (!SegmentCovered(px, py, c, d, spans)) EdgeArcs(w, c, d, -2 - (j >> 1));
        }
    }
    if (!(w.arcs > made)) {
        w.arcs = first;
        return m_arcSorted.m_array;
    }
    // The arcs added sorted, then merged after the near ones (ties: the near ones first).
    const int added = SortArcs(m_arcs.m_array + made, w.arcs - made, m_arcSorted.m_array + first, w.limit);
    std::merge(m_arcSorted.m_array, m_arcSorted.m_array + first, m_arcSorted.m_array + first,
               m_arcSorted.m_array + first + added, m_arcs.m_array,
               [](const Arc& x, const Arc& y) { return x.a < y.a; });
    w.arcs = first + added;
    return m_arcs.m_array;
}

template <class T>
inline bool JumperSearch<T>::Gaps(const Arc* r, int arcs, double limit, View& v, double& used) const
{
    double covered = -kViewPi;
    double open[kGaps + 1][2];
    int count = 0;
    auto gap = [&](double g0, double g1) {
        if (count == kGaps + 1) return false;
        open[count][0] = g0, open[count][1] = g1;
        ++count;
        return true;
    };
    for (int i = 0; i < arcs && !(covered > kViewPi); ++i) {
        if (r[i].r > limit) continue;
        if (!(r[i].a < covered) && !gap(covered, std::min(r[i].a, kViewPi))) return false;
        covered = std::max(covered, r[i].b);
        used = std::max(used, r[i].r);
    }
    if (!(covered > kViewPi) && !gap(covered, kViewPi)) return false;
    if (count >= 2 && open[0][0] == -kViewPi && open[count - 1][1] == kViewPi)
        open[0][0] = open[--count][0] - 2.0 * kViewPi;
    // A gap of a quarter turn or more as cones side by side, each under 0.45 pi (neighbours share
    // a ray before it is turned outwards).
    double cut[kGaps][2];
    int cuts = 0;
    for (int i = 0; i < count; ++i) {
        const double g0 = open[i][0], g1 = open[i][1], width = g1 - g0;
        if (!(width < 2.0 * kViewPi + 1e-9)) return false;
        const int n = width < 0.5 * kViewPi ? 1 : int(width / (0.45 * kViewPi)) + 1;
        if (cuts + n > kGaps) return false;
        for (int p = 0; p < n; ++p) {
            cut[cuts][0] = p == 0 ? g0 : g0 + width * p / n;
            cut[cuts][1] = p == n - 1 ? g1 : g0 + width * (p + 1) / n;
            ++cuts;
        }
    }
    count = cuts;
    v.gaps = count;
    for (int k = 0; k < count; ++k) {
        const double* piece = cut[k];
        // The cone's rays turned outwards by far more than the rounding of the turns (twice
        // kGapTurn as a turn is at least kGapTurn as an angle).
        double* g = v.gap[k];
        Ray(piece[0] - 2.0 * kGapTurn, g);
        Ray(piece[1] + 2.0 * kGapTurn, g + 2);
        v.cone[k][0] = piece[0] - 3.0 * kGapTurn;
        v.cone[k][1] = piece[1] + 3.0 * kGapTurn;
        v.coneFar[k] = std::numeric_limits<double>::infinity();
        v.coneSrcs[k] = 0;
    }
    return true;
}

template <class T>
inline bool JumperSearch<T>::SeenEnd(int j) const
{
    const int o = m_ends.m_array[j >> 1][(j & 1) ^ 1];
    return o >= 0 && m_viewStamp.m_array[o] == m_viewQuery;
}

template <class T>
inline void JumperSearch<T>::Sectors(const Arc* r, int arcs, View& v) const
{
    constexpr double kPi = 3.14159265358979323846, kMargin = 1e-9, kWidth = 2.0 * kPi / kSectors,
                     kScale = kSectors / (2.0 * kPi);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double far[kSectors];
    std::fill(far, far + kSectors, kInf);
    std::fill(v.sectorSrc, v.sectorSrc + kSectors, -1);
    for (int i = 0; i < arcs; ++i) {
        // The sectors wholly inside the arc's part within -pi .. pi.
        const double lo = std::max(r[i].a, -kPi) + kMargin + kPi, hi = std::min(r[i].b, kPi) - kMargin + kPi;
        if (!(hi - lo >= kWidth)) continue;
        // Both at least 0: the sectors from the first at or past lo to the last ending by hi.
        const double q0 = lo * kScale, q1 = hi * kScale;
        const int f0 = int(q0), k0 = f0 + (double(f0) < q0 ? 1 : 0), k1 = std::min(int(q1), kSectors);
        for (int k = k0; k < k1; ++k)
            if (r[i].r < far[k]) far[k] = r[i].r, v.sectorSrc[k] = r[i].src;
    }
    for (int k = 0; k < kSectors; ++k) {
        const double d = far[k] < kInf ? Beyond(far[k]) : kInf;
        v.sector[k] = d * d;
    }
}

template <class T>
inline bool JumperSearch<T>::LineStop(const Vec2<T>& P, int d, T& at, int& hole) const
{
    const int a = d & 1, dir = d < 2 ? 1 : -1;
    const LinePoint* b = m_lines[a].m_array;
    const LinePoint* e = b + m_lines[a].m_count;
    const T across = P[1 - a], along = P[a];
    const LinePoint* lo = std::lower_bound(b, e, across, [](const LinePoint& x, T v) { return x.across < v; });
    const LinePoint* hi = std::upper_bound(lo, e, across, [](T v, const LinePoint& x) { return v < x.across; });
    if (lo == hi) return false;
    const LinePoint* at0 = dir > 0
                               ? std::upper_bound(lo, hi, along, [](T v, const LinePoint& x) { return v < x.along; })
                               : std::lower_bound(lo, hi, along, [](const LinePoint& x, T v) { return x.along < v; });
    // A few corners on: beyond them the line is left open.
    for (int k = 0; k < kStopScan; ++k) {
        const LinePoint* c;
        if (dir > 0) {
            if (at0 + k >= hi) return false;
            c = at0 + k;
        } else {
            if (at0 - k <= lo) return false;
            c = at0 - k - 1;
        }
        if (!((double(c->along) - double(along)) * dir >= m_stopGap)) continue;
        if (Leaves(*c, a)) {
            at = c->along;
            hole = c->hole;
            return true;
        }
    }
    return false;
}

template <class T>
inline bool JumperSearch<T>::Leaves(const LinePoint& c, int a) const
{
    const Polygon2D<T>& hole = *m_holes[c.hole];
    const int n = hole.m_count;
    const Vec2<T>& C = hole.m_array[c.corner];
    const Vec2<T>* ends[2] = {&hole.m_array[c.corner + 1 < n ? c.corner + 1 : 0],
                              &hole.m_array[c.corner > 0 ? c.corner - 1 : n - 1]};
    for (const Vec2<T>* o : ends) {
        const double ua = std::fabs(double((*o)[a]) - double(C[a])),
                     ux = std::fabs(double((*o)[1 - a]) - double(C[1 - a]));
        if (ux >= 1e-6 * (ua + ux) && ux >= m_stopGap) return true;
    }
    return false;
}

template <class T>
inline bool JumperSearch<T>::BeyondStop(const View& v, const Vec2<T>& Q) const
{
    if (v.stops == 0) return false;
    for (int a = 0; a < 2; ++a) {
        if (Q[1 - a] != v.P[1 - a]) continue;
        const double q = double(Q[a]);
        for (int d = a; d < 4; d += 2) {
            if ((v.stops & (1u << d)) == 0 || !((q - double(v.stop[d])) * (d < 2 ? 1.0 : -1.0) >= m_stopGap)) continue;
            KALDO_ASSERT_VALID(StopRefuses, *this, v, Q, d);
            return true;
        }
    }
    return false;
}

template <class T>
inline bool JumperSearch<T>::StopRefuses(const JumperSearch& s, const View& v, const Vec2<T>& Q, int d,
                                         const char** why)
{
    Candidate<T> c{v.P, Q, BBox2D<T, false>(), double((Q - v.P).Length()), T(0), 0};
    c.sb.Set2Pnt(v.P, Q);
    c.e = c.len > 0.0 ? T(double(s.m_tol) / c.len) : T(0);
    if (!(c.len > 0.0) || !s.CrossesHole(c, v.stopHole[d])) return *why = "a stop passes a candidate", false;
    return true;
}

template <class T>
inline bool JumperSearch<T>::SourceRefuses(const Vec2<T>& P, const Vec2<T>& Q, int src) const
{
    Candidate<T> c{P, Q, BBox2D<T, false>(), double((Q - P).Length()), T(0), 0};
    c.sb.Set2Pnt(P, Q);
    c.e = c.len > 0.0 ? T(double(m_tol) / c.len) : T(0);
    if (!(c.len > 0.0)) return false;
    if (src >= 0) return CrossesHole(c, src);
    if (src == -1) return IntersectPolygonOpenEdge2D(m_outer, m_outer.edgBoxes, m_outerRuns, P, Q, double(m_tol)) != 0;
    return JumpersCross(P, Q, m_seg.rows[-2 - src][0], m_seg.rows[-2 - src][1], double(m_tol));
}

template <class T>
inline bool JumperSearch<T>::SectorRefuses(const JumperSearch& s, const View& v, const Vec2<T>& Q, int k,
                                           const char** why)
{
    if (!s.SourceRefuses(v.P, Q, v.sectorSrc[k])) return *why = "a sector of a view passes a candidate", false;
    return true;
}

template <class T>
inline int JumperSearch<T>::SortArcs(const Arc* in, int arcs, Arc* out, double limit)
{
    constexpr double kPi = 3.14159265358979323846, kLo = -3.0 * kPi;
    // About one bucket per arc, from 16 to kArcBuckets.
    int buckets = 16;
    while (buckets < arcs && buckets < kArcBuckets) buckets *= 2;
    const double scale = buckets / (4.0 * kPi);
    int* at = m_arcBucket.m_array;
    std::fill(at, at + buckets + 1, 0);
    auto bucket = [&](double a) {
        const double q = (a - kLo) * scale;
        return q >= 0.0 ? (q < double(buckets) ? int(q) : buckets - 1) : 0;
    };
    for (int i = 0; i < arcs; ++i)
        if (!(in[i].r > limit)) ++at[bucket(in[i].a) + 1];
    for (int b = 0; b < buckets; ++b) at[b + 1] += at[b];
    const int kept = at[buckets];
    for (int i = 0; i < arcs; ++i)
        if (!(in[i].r > limit)) out[at[bucket(in[i].a)]++] = in[i];
    // The buckets follow in order of direction: each arc moves within its own.
    for (int i = 1; i < kept; ++i) {
        const Arc x = out[i];
        int j = i;
        for (; j > 0 && x.a < out[j - 1].a; --j) out[j] = out[j - 1];
        out[j] = x;
    }
    return kept;
}

template <class T>
inline int JumperSearch<T>::CoverSpans(int arcs)
{
    const Arc* in = m_arcSorted.m_array;
    Arc* out = m_spans.m_array;
    int n = 0;
    for (int i = 0; i < arcs; ++i) {
        if (n == 0 || !(in[i].a < out[n - 1].b)) out[n++] = in[i];
        else out[n - 1].b = std::max(out[n - 1].b, in[i].b);
    }
    return n;
}

template <class T>
inline bool JumperSearch<T>::SegmentTurns(double px, double py, const Vec2<T>& c, const Vec2<T>& d, double& t0,
                                          double& t1)
{
    constexpr double kPi = 3.14159265358979323846, kMargin = 1e-9;
    const double cx = double(c.x) - px, cy = double(c.y) - py, dx = double(d.x) - px, dy = double(d.y) - py;
    if (!(std::fabs(cx) + std::fabs(cy) > 0.0) || !(std::fabs(dx) + std::fabs(dy) > 0.0)) return false;
    t0 = Turn(cx, cy), t1 = Turn(dx, dy);
    if (t1 < t0) std::swap(t0, t1);
    if (t1 - t0 > kPi) {
        const double t = t0 + 2.0 * kPi;
        t0 = t1, t1 = t;
    }
    if (!(t1 - t0 < 0.5 * kPi)) return false;
    t0 -= kMargin, t1 += kMargin;
    // The sweep's directions: -3 pi .. pi, those past pi also a whole turn lower.
    if (t1 > kPi) t0 -= 2.0 * kPi, t1 -= 2.0 * kPi;
    return true;
}

template <class T>
inline bool JumperSearch<T>::InSpans(double t0, double t1, int spans) const
{
    const Arc* b = m_spans.m_array;
    const Arc* it = std::upper_bound(b, b + spans, t0, [](double v, const Arc& x) { return v < x.a; });
    if (it == b) return false;
    --it;
    return it->a < t0 && t1 < it->b;
}

template <class T>
inline bool JumperSearch<T>::SegmentCovered(double px, double py, const Vec2<T>& c, const Vec2<T>& d, int spans) const
{
    double t0, t1;
    if (!SegmentTurns(px, py, c, d, t0, t1)) return false;
    return InSpans(t0, t1, spans);
}

template <class T>
inline bool JumperSearch<T>::BoxTurns(double px, double py, const BBox2D<T, false>& box, double& t0, double& t1)
{
    const double x0 = double(box.min.x), x1 = double(box.max.x), y0 = double(box.min.y), y1 = double(box.max.y);
    const int sx = px < x0 ? 0 : (px > x1 ? 2 : 1), sy = py < y0 ? 0 : (py > y1 ? 2 : 1);
    if (sx == 1 && sy == 1) return false;
    // Per side of the box the corner pair that bounds it as seen from there.
    const Vec2<T> lo = box.min, hi = box.max, lh(box.min.x, box.max.y), hl(box.max.x, box.min.y);
    const Vec2<T>* pair[3][3][2] = {{{&hl, &lh}, {&lo, &lh}, {&lo, &hi}},
                                    {{&lo, &hl}, {nullptr, nullptr}, {&lh, &hi}},
                                    {{&lo, &hi}, {&hl, &hi}, {&hl, &lh}}};
    const Vec2<T>* const* p = pair[sx][sy];
    return SegmentTurns(px, py, *p[0], *p[1], t0, t1);
}

template <class T>
inline bool JumperSearch<T>::BoxCovered(double px, double py, const BBox2D<T, false>& box, int spans) const
{
    double t0, t1;
    if (!BoxTurns(px, py, box, t0, t1)) return false;
    return InSpans(t0, t1, spans);
}

template <class T>
inline double JumperSearch<T>::Turn(double x, double y)
{
    constexpr double kQuarter = 0.5 * 3.14159265358979323846;
    const double q = y / (std::fabs(x) + std::fabs(y));
    if (x >= 0.0) return kQuarter * q;
    return y >= 0.0 ? 2.0 * kQuarter - kQuarter * q : -2.0 * kQuarter - kQuarter * q;
}

template <class T>
inline void JumperSearch<T>::Ray(double t, double* g)
{
    constexpr double kPi = 3.14159265358979323846, kQuarter = 0.5 * kPi;
    if (t >= kPi) t -= 2.0 * kPi;
    if (t < -kPi) t += 2.0 * kPi;
    double x, y;
    if (std::fabs(t) <= kQuarter) {
        y = t / kQuarter, x = 1.0 - std::fabs(y);
    } else if (t > 0.0) {
        y = (kPi - t) / kQuarter, x = -(1.0 - y);
    } else {
        y = -(t + kPi) / kQuarter, x = -(1.0 + y);
    }
    const double l = std::sqrt(x * x + y * y);
    g[0] = x / l, g[1] = y / l;
}

template <class T>
inline bool JumperSearch<T>::Unseen(const View& v, const BBox2D<T, false>& box)
{
    const double px = double(v.P.x), py = double(v.P.y);
    if (double(box.max.x) >= px - v.r && double(box.min.x) <= px + v.r && double(box.max.y) >= py - v.r &&
        double(box.min.y) <= py + v.r)
        return false;
    for (int k = 0; k < v.gaps; ++k) {
        const double* g = v.gap[k];
        bool right = true, left = true;
        for (int c = 0; c < 4; ++c) {
            const double x = double(c & 1 ? box.max.x : box.min.x) - px;
            const double y = double(c & 2 ? box.max.y : box.min.y) - py;
            right = right && g[0] * y - g[1] * x < 0.0;
            left = left && g[2] * y - g[3] * x > 0.0;
        }
        if (!right && !left) return false;
    }
    return true;
}

template <class T>
inline bool JumperSearch<T>::Hidden(const View& v, const Vec2<T>& Q) const
{
    const double px = double(v.P.x), py = double(v.P.y), qx = double(Q.x), qy = double(Q.y);
    const double x = qx - px, y = qy - py;
    if (qx >= px - v.r && qx <= px + v.r && qy >= py - v.r && qy <= py + v.r) {
        constexpr double kPi = 3.14159265358979323846, kScale = kSectors / (2.0 * kPi);
        if (!(std::fabs(x) + std::fabs(y) > 0.0)) return false;
        const int k = std::min(int((Turn(x, y) + kPi) * kScale), kSectors - 1);
        if (!(x * x + y * y > v.sector[k])) return false;
        KALDO_ASSERT_VALID(SectorRefuses, *this, v, Q, k);
        return true;
    }
    for (int k = 0; k < v.gaps; ++k) {
        const double* g = v.gap[k];
        if (g[0] * y - g[1] * x < 0.0 || g[2] * y - g[3] * x > 0.0) continue;
        // In the cone: seen but beyond the edges that close it.
        if (!(x * x + y * y > v.coneFar[k])) return false;
        KALDO_ASSERT_VALID(ConeRefuses, *this, v, Q, k);
    }
    return true;
}

template <class T>
template <class F>
inline void JumperSearch<T>::NearView(View& v, F&& visit)
{
    const double px = double(v.P.x), py = double(v.P.y);
    const double L = 3.0 * m_reach + 1.0;
    const double step = std::max(kConeStep * std::max(m_grid.CellSize(0), m_grid.CellSize(1)), L / 4096.0);
    const double pad = 1e-9 * (L + 1.0);
    // Past the grid's farthest point (and a step more) no part of a cone meets a cell.
    const double end = std::min(L, m_grid.Farthest(px, py) * (1.0 + 1e-9) + step);
    for (int k = 0; k < v.gaps; ++k) {
        const double* g = v.gap[k];
        auto cone = [&](int h) { visit(h, k); };
        // The axis directions inside the cone (it is narrower than a half turn).
        const double axes[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        bool inside[4];
        int axis = -1, count = 0;
        for (int a = 0; a < 4; ++a) {
            inside[a] = g[0] * axes[a][1] - g[1] * axes[a][0] >= 0.0 && g[2] * axes[a][1] - g[3] * axes[a][0] <= 0.0;
            if (inside[a]) axis = a, ++count;
        }
        // A thin cone about an axis: its corners from the lines near the axis.
        if (m_linesOn && count == 1) {
            const double across0 = std::fabs(axis & 1 ? g[0] : g[1]), across1 = std::fabs(axis & 1 ? g[2] : g[3]);
            const double width = end * std::max(across0, across1) * (1.0 + 1e-6) + pad;
            if (std::max(across0, across1) < 0.5 && width < 0.5 * std::min(m_grid.CellSize(0), m_grid.CellSize(1))) {
                NearLine(v, axis, width, pad, cone);
                continue;
            }
        }
        // A cone narrower than a cell at its end, along a direction within a cell per step of
        // an axis, is walked in longer steps: each box stays a cell wide across that axis.
        const double chord = std::hypot(g[0] - g[2], g[1] - g[3]);
        const double minor =
            std::max(std::min(std::fabs(g[0]), std::fabs(g[1])), std::min(std::fabs(g[2]), std::fabs(g[3])));
        const double cell = std::min(m_grid.CellSize(0), m_grid.CellSize(1));
        double far = step;
        if (chord * end < 0.5 * cell) far = minor * end < 0.5 * cell ? end : std::max(step, 0.5 * cell / minor);
        // The cone between the distances d0 and d1 lies in the box of its rays' points at both
        // and of the axis directions inside it at d1.
        if (++m_coneQuery == 0) {
            std::fill(m_coneStamp.m_array, m_coneStamp.m_array + m_coneStamp.m_count, 0u);
            std::fill(m_wallStamp.m_array, m_wallStamp.m_array + m_wallStamp.m_count, 0u);
            std::fill(m_wallCellStamp.m_array, m_wallCellStamp.m_array + m_wallCellStamp.m_count, 0u);
            m_coneQuery = 1;
        }
        m_coneArcCount = 0;
        double closed = std::numeric_limits<double>::infinity();
        int steps = 0, run = kRunSteps;
        // The box of the cone between the distances d0 and d1, widened by pad.
        auto section = [&](double d0, double d1, double* cl, double* ch) {
            cl[0] = ch[0] = px + d0 * g[0], cl[1] = ch[1] = py + d0 * g[1];
            auto add = [&](double dx, double dy) {
                cl[0] = std::min(cl[0], px + dx), ch[0] = std::max(ch[0], px + dx);
                cl[1] = std::min(cl[1], py + dy), ch[1] = std::max(ch[1], py + dy);
            };
            add(d0 * g[2], d0 * g[3]);
            add(d1 * g[0], d1 * g[1]);
            add(d1 * g[2], d1 * g[3]);
            for (int a = 0; a < 4; ++a)
                if (inside[a]) add(d1 * axes[a][0], d1 * axes[a][1]);
            cl[0] -= pad, cl[1] -= pad, ch[0] += pad, ch[1] += pad;
        };
        for (double d0 = 0.0; d0 < end;) {
            // Past the steps that may close the cone, kRunSteps steps at once where the box of
            // their part of the cone (which holds each step's box) meets no cell with a connected
            // hole: their walks would visit none.
            // Each run passed over doubles the next.
            if (steps >= kCloseSteps) {
                // No connected hole before the bound in the rest of the cone: nothing left to visit.
                double el[2], eh[2];
                section(d0, end, el, eh);
                if (NoneConnectedIn(el, eh, m_posBound)) break;
                double dn = d0;
                for (int i = 0; i < run && dn < end; ++i) dn = std::min(dn + far, L);
                double rl[2], rh[2];
                section(d0, dn, rl, rh);
                if (NoneConnectedIn(rl, rh, m_posBound)) {
                    d0 = dn;
                    run = std::min(2 * run, kLongRun);
                    if (m_jumpCellsOn && WallCloses(v, k, rl, rh))
                        closed = std::min(closed, std::sqrt(v.coneFar[k]) * (1.0 + 1e-9) + pad);
                    if (!(d0 < closed)) break;
                    continue;
                }
                run = kRunSteps;
            }
            const double d1 = std::min(d0 + far, L);
            double cl[2], ch[2];
            section(d0, d1, cl, ch);
            int met = 0;
            m_grid.Near(
                cl, ch,
                [&](int h) {
                    visit(h, k);
                    if (m_coneStamp.m_array[h] != m_coneQuery) {
                        m_coneStamp.m_array[h] = m_coneQuery;
                        m_coneMet.m_array[met++] = h;
                    }
                },
                [this, bound = m_posBound](int cell) { return NoneConnected(cell, bound); });
            d0 = d1;
            // Once the edges met close the cone, the walk ends past the distance beyond which
            // they hide all of it.
            if (++steps <= kCloseSteps && !(v.coneFar[k] < std::numeric_limits<double>::infinity()) &&
                CloseCone(v, k, met))
                closed = std::sqrt(v.coneFar[k]) * (1.0 + 1e-9) + pad;
            // Closed already within the step: a jumper would only close it nearer.
            if (m_jumpCellsOn && d0 < closed && WallCloses(v, k, cl, ch))
                closed = std::min(closed, std::sqrt(v.coneFar[k]) * (1.0 + 1e-9) + pad);
            if (!(d0 < closed)) break;
        }
    }
}

template <class T>
inline bool JumperSearch<T>::CloseCone(View& v, int k, int met)
{
    constexpr double kPi = 3.14159265358979323846;
    const double px = double(v.P.x), py = double(v.P.y), c0 = v.cone[k][0], c1 = v.cone[k][1];
    const double* g = v.gap[k];
    const int before = m_coneArcCount;
    // Wholly on the far side of a ray's line: outside the cone (narrower than a half turn).
    auto outside = [&](const Vec2<T>& c, const Vec2<T>& d) {
        const double cx = double(c.x) - px, cy = double(c.y) - py, dx = double(d.x) - px, dy = double(d.y) - py;
        return (g[0] * cy - g[1] * cx < 0.0 && g[0] * dy - g[1] * dx < 0.0) ||
               (g[2] * cy - g[3] * cx > 0.0 && g[2] * dy - g[3] * dx > 0.0);
    };
    auto take = [&](const Vec2<T>& c, const Vec2<T>& d, int src) {
        double a, w, far;
        if (m_coneArcCount == kConeArcs || outside(c, d) || !EdgeArc(px, py, c, d, src <= -2, a, w, far)) return;
        for (double shift = -2.0 * kPi; shift < 3.0 * kPi && m_coneArcCount < kConeArcs; shift += 2.0 * kPi)
            if (a + shift < c1 && a + w + shift > c0)
                m_coneArcs[m_coneArcCount++] = Arc{a + shift, a + w + shift, far, src};
    };
    for (int i = 0; i < met; ++i) {
        const int h = m_coneMet.m_array[i];
        const Polygon2D<T>* hole = m_holes[h];
        // The holes the view was made of (and their jumpers) hold no direction of its cones.
        const BBox2D<T, false>& b = hole->box;
        const double grow = v.reach + m_grid.Margin();
        if (double(b.max.x) >= px - grow && double(b.min.x) <= px + grow && double(b.max.y) >= py - grow &&
            double(b.min.y) <= py + grow)
            continue;
        const int n = hole->m_count;
        for (int e = 0; e < n; ++e) take(hole->m_array[e], hole->m_array[e + 1 < n ? e + 1 : 0], h);
        for (int j = m_jumpHead.m_array[h]; j >= 0; j = m_jumpNext.m_array[j])
            take(m_seg.rows[j >> 1][0], m_seg.rows[j >> 1][1], -2 - (j >> 1));
    }
    // The arcs taken before are in order: the new ones put in place among them.
    Arc* in = m_coneArcs;
    const int n = m_coneArcCount;
    for (int i = std::max(before, 1); i < n; ++i) {
        const Arc x = in[i];
        int j = i;
        for (; j > 0 && x.a < in[j - 1].a; --j) in[j] = in[j - 1];
        in[j] = x;
    }
    // A sweep from the cone's first direction: each arc taken extends what is covered.
    double covered = c0, far = 0.0;
    int srcs = 0;
    for (int i = 0; i < n && !(covered > c1); ++i) {
        if (!(in[i].a < covered)) return false;
        if (!(in[i].b > covered)) continue;
        if (srcs == kConeSrc) return false;
        covered = in[i].b;
        far = std::max(far, in[i].r);
        v.coneSrc[k][srcs++] = in[i].src;
    }
    if (!(covered > c1)) return false;
    const double d = Beyond(far);
    v.coneFar[k] = d * d;
    v.coneSrcs[k] = srcs;
    return true;
}

template <class T>
inline bool JumperSearch<T>::WallCloses(View& v, int k, const double lo[2], const double hi[2])
{
    constexpr double kPi = 3.14159265358979323846, kInf = std::numeric_limits<double>::infinity();
    int r[4];
    if (!m_grid.CellRange(lo, hi, r)) return false;
    const double px = double(v.P.x), py = double(v.P.y), c0 = v.cone[k][0], c1 = v.cone[k][1];
    const double* g = v.gap[k];
    const int nx = m_grid.Cells(0);
    bool closed = false;
    for (int y = r[2]; y <= r[3]; ++y)
        for (int x = r[0]; x <= r[1]; ++x) {
            // Each cell once per cone walk: its jumpers were tried.
            unsigned& seen = m_wallCellStamp.m_array[y * nx + x];
            if (seen == m_coneQuery) continue;
            seen = m_coneQuery;
            for (int n = m_jumpCellHead.m_array[y * nx + x]; n >= 0; n = m_cellJumps.m_array[n].y) {
                const int j = m_cellJumps.m_array[n].x;
                if (m_wallStamp.m_array[j] == m_coneQuery) continue;
                m_wallStamp.m_array[j] = m_coneQuery;
                const Vec2<T>& c = m_seg.rows[j][0];
                const Vec2<T>& d = m_seg.rows[j][1];
                const double cx = double(c.x) - px, cy = double(c.y) - py, dx = double(d.x) - px, dy = double(d.y) - py;
                // One end outside the first ray, the other outside the second.
                const bool across = (g[0] * cy - g[1] * cx < 0.0 && g[2] * dy - g[3] * dx > 0.0) ||
                                    (g[0] * dy - g[1] * dx < 0.0 && g[2] * cy - g[3] * cx > 0.0);
                double a, w, far;
                if (!across || !EdgeArc(px, py, c, d, true, a, w, far)) continue;
                bool holds = false;
                for (double shift = -2.0 * kPi; shift < 3.0 * kPi; shift += 2.0 * kPi)
                    holds = holds || (a + shift < c0 && c1 < a + w + shift);
                if (!holds) continue;
                // Between the rays the line lies no farther than where it meets them.
                const double ux = dx - cx, uy = dy - cy, s = cx * uy - cy * ux;
                const double l0 = s / (g[0] * uy - g[1] * ux), l1 = s / (g[2] * uy - g[3] * ux);
                if (l0 > 0.0 && l1 > 0.0 && l0 < kInf && l1 < kInf)
                    far = std::min(far, std::max(l0, l1) * (1.0 + 1e-6));
                const double b = Beyond(far);
                if (!(b * b < v.coneFar[k])) continue;
                v.coneFar[k] = b * b;
                v.coneSrc[k][0] = -2 - j;
                v.coneSrcs[k] = 1;
                closed = true;
            }
        }
    return closed;
}

template <class T>
inline bool JumperSearch<T>::ConeRefuses(const JumperSearch& s, const View& v, const Vec2<T>& Q, int k,
                                         const char** why)
{
    for (int i = 0; i < v.coneSrcs[k]; ++i)
        if (s.SourceRefuses(v.P, Q, v.coneSrc[k][i])) return true;
    return *why = "a closed cone of a view passes a candidate", false;
}

template <class T>
template <class F>
inline void JumperSearch<T>::NearLine(const View& v, int d, double width, double pad, F&& visit) const
{
    const int a = d & 1;
    const double dir = d < 2 ? 1.0 : -1.0;
    const LinePoint* b = m_lines[a].m_array;
    const LinePoint* e = b + m_lines[a].m_count;
    const T across = v.P[1 - a];
    const double pc = double(across), pa = double(v.P[a]);
    const LinePoint* lo =
        std::lower_bound(b, e, pc - width, [](const LinePoint& x, double c) { return double(x.across) < c; });
    const LinePoint* on = std::lower_bound(lo, e, across, [](const LinePoint& x, T c) { return x.across < c; });
    const LinePoint* off = std::upper_bound(on, e, across, [](T c, const LinePoint& x) { return c < x.across; });
    auto side = [&](const LinePoint* from, const LinePoint* to) {
        for (const LinePoint* it = from; it != to; ++it)
            if ((double(it->along) - pa) * dir >= -pad) visit(it->hole);
    };
    side(lo, on);
    const LinePoint* hi =
        std::upper_bound(off, e, pc + width, [](double c, const LinePoint& x) { return c < double(x.across); });
    side(off, hi);
    // On the line itself: from the corner on, up to the stop.
    const bool stop = (v.stops & (1u << d)) != 0;
    const double at = stop ? double(v.stop[d]) : 0.0;
    if (dir > 0) {
        for (const LinePoint *it =
                 std::lower_bound(on, off, pa - pad, [](const LinePoint&x, double c) { return double(x.along) < c; });
             it != off && !(stop && double(it->along) - at >= m_stopGap); ++it)
            visit(it->hole);
    } else {
        for (const LinePoint *it =
                 std::upper_bound(on, off, pa + pad, [](double c, const LinePoint&x) { return c < double(x.along); });
             it != on && !(stop && at - double((it - 1)->along) >= m_stopGap); --it)
            visit((it - 1)->hole);
    }
}

template <class T>
inline bool JumperSearch<T>::FreeCornerInCone(int h, const View& v, int k) const
{
    const Polygon2D<T>& he = *m_holes[h];
    const double px = double(v.P.x), py = double(v.P.y);
    const double* g = v.gap[k];
    for (int o = 0; o < he.m_count; ++o) {
        if (m_holeJ.m_rows[h][o] != -1) continue;
        const double x = double(he.m_array[o].x) - px, y = double(he.m_array[o].y) - py;
        if (!(g[0] * y - g[1] * x < 0.0) && !(g[2] * y - g[3] * x > 0.0) && !(x * x + y * y > v.coneFar[k]) &&
            !BeyondStop(v, he.m_array[o]))
            return true;
    }
    return false;
}

template <class T>
inline std::uint64_t JumperSearch<T>::SeenPairs(int h) const
{
    const Polygon2D<T>* he = HoleAt(h);
    if (he == nullptr) return 0;
    if (he->m_count > 8 || m_viewCount > 8) return kAllPairs;
    std::uint64_t seen = 0;
    for (int f = 0; f < m_viewCount; ++f) {
        const View& v = m_views.m_array[f];
        if (!(v.r >= 0.0)) continue;
        for (int o = 0; o < he->m_count; ++o)
            if (m_holeJ.m_rows[h][o] == -1 && !Unseen(v, he->m_array[o])) seen |= std::uint64_t(1) << (8 * f + o);
    }
    return seen;
}

template <class T>
inline bool JumperSearch<T>::ViewHole(int j, const Polygon2D<T>& hole, View* views)
{
    const double reach = 2.0 * std::max(m_grid.CellSize(0), m_grid.CellSize(1));
    m_viewCount = hole.m_count;
    for (int f = 0; f < hole.m_count; ++f) {
        views[f].r = -1.0;
        if (m_holeJ.m_rows[j][f] != -1) continue;
        if (!MakeView(hole.m_array[f], reach, views[f])) return false;
    }
    return true;
}

}  // namespace
}  // namespace triangulation
