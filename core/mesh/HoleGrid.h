#pragma once
// A uniform grid over the holes of a polygon for the bridge search: each hole is listed in the cells
// that its box, widened by a margin, overlaps. A walk along a segment visits every hole listed in a
// cell the segment passes through, each once, the cells nearest the segment's start first; so every
// hole whose widened box the segment meets is visited. A box query visits the holes of the cells it
// meets. A PointGrid lists points (the outer loop's corners) by cell.

#include <algorithm>
#include <cmath>

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/mesh/Polygon2D.h"

template <class T>
class HoleGrid {
public:
    // Holes of fewer than 2 points are left out. Not ready (memory short, no hole, boxes not finite):
    // the caller tests the holes another way.
    void Build(const Container<Polygon2D<T>>& holes, double margin)
    {
        m_ready = false;
        m_margin = margin;
        const int nh = holes.Count();
        bool any = false;
        double lo[2] = {0, 0}, hi[2] = {0, 0};
        for (int h = 0; h < nh; ++h) {
            const Polygon2D<T>* p = holes[h];
            if (p == nullptr || p->m_count < 2) continue;
            for (int a = 0; a < 2; ++a) {
                const double l = double(p->box.min[a]) - margin, u = double(p->box.max[a]) + margin;
                lo[a] = any ? std::min(lo[a], l) : l;
                hi[a] = any ? std::max(hi[a], u) : u;
            }
            any = true;
        }
        if (!any) return;
        const double w = hi[0] - lo[0], ht = hi[1] - lo[1];
        if (!(w > 0.0) || !(ht > 0.0) || !(w < 1e300) || !(ht < 1e300)) return;
        // About one hole per cell.
        const double side = std::sqrt(w * ht / double(nh));
        for (int a = 0; a < 2; ++a) {
            const double n = std::floor((a == 0 ? w : ht) / side) + 1.0;
            m_n[a] = int(std::min(n, 1024.0));
            m_lo[a] = lo[a];
            m_hi[a] = hi[a];
            m_size[a] = (a == 0 ? w : ht) / double(m_n[a]);
            if (!(m_size[a] > 0.0)) return;
            m_inv[a] = 1.0 / m_size[a];
        }
        const int cells = m_n[0] * m_n[1];
        m_start.ReAlloc(cells + 1);
        m_stamp.ReAlloc(nh);
        if (m_start.m_count != cells + 1 || m_stamp.m_count != nh) return;
        std::fill(m_start.m_array, m_start.m_array + cells + 1, 0);
        std::fill(m_stamp.m_array, m_stamp.m_array + nh, 0);
        m_query = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (int h = 0; h < nh; ++h) {
                const Polygon2D<T>* p = holes[h];
                if (p == nullptr || p->m_count < 2) continue;
                const int x0 = Cell(0, double(p->box.min.x) - margin), x1 = Cell(0, double(p->box.max.x) + margin);
                const int y0 = Cell(1, double(p->box.min.y) - margin), y1 = Cell(1, double(p->box.max.y) + margin);
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        const int c = y * m_n[0] + x;
                        if (pass == 0) ++m_start.m_array[c + 1];
                        else m_items.m_array[m_fill.m_array[c]++] = h;
                    }
            }
            if (pass == 0) {
                for (int c = 0; c < cells; ++c) m_start.m_array[c + 1] += m_start.m_array[c];
                m_items.ReAlloc(m_start.m_array[cells]);
                m_fill = m_start;
                if (m_items.m_count != m_start.m_array[cells] || m_fill.m_count != cells + 1) return;
            }
        }
        m_ready = true;
    }

    bool Ready() const { return m_ready; }

    // Calls visit(h) for the holes near the segment p-q (p != q; needs Ready()) until it answers
    // true; the answer.
    template <class F>
    bool Walk(const Vec2<T>& p, const Vec2<T>& q, F&& visit)
    {
        if (++m_query == 0) {
            std::fill(m_stamp.m_array, m_stamp.m_array + m_stamp.m_count, 0);
            m_query = 1;
        }
        return ForCells(p, q, true, [&](int cell) {
            for (int o = m_start.m_array[cell]; o < m_start.m_array[cell + 1]; ++o) {
                const int h = m_items.m_array[o];
                if (m_stamp.m_array[h] == m_query) continue;
                m_stamp.m_array[h] = m_query;
                if (visit(h)) return true;
            }
            return false;
        });
    }

    // Calls f(cell) for each cell that Walk passes for the segment p-q (p != q; needs Ready()).
    template <class F>
    void CellsAlong(const Vec2<T>& p, const Vec2<T>& q, F&& f) const
    {
        ForCells(p, q, false, [&](int cell) {
            f(cell);
            return false;
        });
    }

    // Calls visit(h) once for each hole listed in a cell that the box lo .. hi meets (so every hole
    // whose widened box meets it); needs Ready().
    template <class F>
    void Near(const double lo[2], const double hi[2], F&& visit)
    {
        Near(lo, hi, visit, [](int) { return false; });
    }

    // Near, passing over the cells for which skip(cell) answers true.
    template <class F, class S>
    void Near(const double lo[2], const double hi[2], F&& visit, S&& skip)
    {
        if (++m_query == 0) {
            std::fill(m_stamp.m_array, m_stamp.m_array + m_stamp.m_count, 0);
            m_query = 1;
        }
        int r[4];
        if (!CellRange(lo, hi, r)) return;
        for (int y = r[2]; y <= r[3]; ++y)
            for (int x = r[0]; x <= r[1]; ++x) {
                const int cell = y * m_n[0] + x;
                if (skip(cell)) continue;
                for (int o = m_start.m_array[cell]; o < m_start.m_array[cell + 1]; ++o) {
                    const int h = m_items.m_array[o];
                    if (m_stamp.m_array[h] == m_query) continue;
                    m_stamp.m_array[h] = m_query;
                    visit(h);
                }
            }
    }

    // The cells Near walks for the box lo .. hi into r (x from r[0] to r[1], y from r[2] to r[3]);
    // false when it walks none.
    bool CellRange(const double lo[2], const double hi[2], int r[4]) const
    {
        if (hi[0] < m_lo[0] || lo[0] > m_hi[0] || hi[1] < m_lo[1] || lo[1] > m_hi[1]) return false;
        r[0] = Cell(0, lo[0]), r[1] = Cell(0, hi[0]), r[2] = Cell(1, lo[1]), r[3] = Cell(1, hi[1]);
        return true;
    }

    // The cells along axis a (a cell's index is y * Cells(0) + x).
    int Cells(int a) const { return m_n[a]; }

    // The margin the holes' boxes are widened by.
    double Margin() const { return m_margin; }

    // The side of a cell along axis a; the number of cells.
    double CellSize(int a) const { return m_size[a]; }
    int CellCount() const { return m_n[0] * m_n[1]; }

    // Calls f(cell) for each cell the hole is listed in (one Build listed, of 2 points or more).
    template <class F>
    void CellsOf(const Polygon2D<T>& p, F&& f) const
    {
        const int x0 = Cell(0, double(p.box.min.x) - m_margin), x1 = Cell(0, double(p.box.max.x) + m_margin);
        const int y0 = Cell(1, double(p.box.min.y) - m_margin), y1 = Cell(1, double(p.box.max.y) + m_margin);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) f(y * m_n[0] + x);
    }

    // The greatest distance from (x, y) to a point of the grid: no box farther off meets a cell.
    double Farthest(double x, double y) const
    {
        const double dx = std::max(std::fabs(x - m_lo[0]), std::fabs(m_hi[0] - x));
        const double dy = std::max(std::fabs(y - m_lo[1]), std::fabs(m_hi[1] - y));
        return std::sqrt(dx * dx + dy * dy);
    }

private:
    // Calls f(cell) for each cell the segment p-q passes with the margin (slabs across the longer
    // axis, p's end first when fromP, else in ascending order) until it answers true; the answer.
    template <class F>
    bool ForCells(const Vec2<T>& p, const Vec2<T>& q, bool fromP, F&& f) const
    {
        const double dx = double(q.x) - double(p.x), dy = double(q.y) - double(p.y);
        // Slabs across the longer axis: the other coordinate changes by at most the slab's width.
        const int ma = std::fabs(dx) >= std::fabs(dy) ? 0 : 1, mi = 1 - ma;
        const double pm = double(p[ma]), qm = double(q[ma]), pn = double(p[mi]), qn = double(q[mi]);
        const double k = (qn - pn) / (qm - pm);
        const double segLo = std::min(pm, qm), segHi = std::max(pm, qm);
        const double nLo = std::min(pn, qn), nHi = std::max(pn, qn);
        // No hole's widened box reaches beyond the grid.
        if (segHi + m_margin < m_lo[ma] || segLo - m_margin > m_hi[ma] || nHi + m_margin < m_lo[mi] ||
            nLo - m_margin > m_hi[mi])
            return false;
        const int s0 = Cell(ma, segLo - m_margin), s1 = Cell(ma, segHi + m_margin);
        const bool up = !fromP || qm >= pm, upN = !fromP || qn >= pn;
        for (int i = 0; i <= s1 - s0; ++i) {
            const int s = up ? s0 + i : s1 - i;
            const double a = std::max(segLo, m_lo[ma] + m_size[ma] * s);
            const double b = std::min(segHi, m_lo[ma] + m_size[ma] * (s + 1));
            double v0, v1;
            if (a <= b) {
                v0 = pn + (a - pm) * k;
                v1 = pn + (b - pm) * k;
                if (v0 > v1) std::swap(v0, v1);
                v0 = std::max(v0, nLo);
                v1 = std::min(v1, nHi);
            } else {
                // Only the margin reaches this slab: the segment's end there.
                v0 = v1 = (a > segHi) == (qm >= pm) ? qn : pn;
            }
            const int c0 = Cell(mi, v0 - m_margin), c1 = Cell(mi, v1 + m_margin);
            for (int j = 0; j <= c1 - c0; ++j) {
                const int c = upN ? c0 + j : c1 - j;
                if (f(ma == 0 ? c * m_n[0] + s : s * m_n[0] + c)) return true;
            }
        }
        return false;
    }

    int Cell(int a, double v) const
    {
        const double c = std::floor((v - m_lo[a]) * m_inv[a]);
        if (!(c > 0.0)) return 0;
        return c < double(m_n[a] - 1) ? int(c) : m_n[a] - 1;
    }

    bool m_ready = false;
    double m_margin = 0.0;
    double m_lo[2] = {0, 0}, m_hi[2] = {0, 0};
    double m_size[2] = {1, 1}, m_inv[2] = {1, 1};
    int m_n[2] = {1, 1};
    unsigned m_query = 0;
    DynamicArray<int> m_start, m_fill, m_items;
    DynamicArray<unsigned> m_stamp;
};

// A uniform grid over points, about one point per cell, each point listed in its cell.
template <class T>
class PointGrid {
public:
    // Not ready (memory short, fewer than 2 points, a point not finite, a flat box): the caller
    // finds the points another way.
    void Build(const Vec2<T>* p, int n)
    {
        m_ready = false;
        if (n < 2) return;
        double lo[2] = {double(p[0].x), double(p[0].y)}, hi[2] = {lo[0], lo[1]};
        for (int i = 0; i < n; ++i)
            for (int a = 0; a < 2; ++a) {
                const double v = double(p[i][a]);
                if (!(std::fabs(v) < 1e300)) return;
                lo[a] = std::min(lo[a], v);
                hi[a] = std::max(hi[a], v);
            }
        const double w = hi[0] - lo[0], ht = hi[1] - lo[1];
        if (!(w > 0.0) || !(ht > 0.0) || !(w < 1e300) || !(ht < 1e300)) return;
        const double side = std::sqrt(w * ht / double(n));
        for (int a = 0; a < 2; ++a) {
            m_n[a] = int(std::min(std::floor((a == 0 ? w : ht) / side) + 1.0, 1024.0));
            m_lo[a] = lo[a];
            m_size[a] = (a == 0 ? w : ht) / double(m_n[a]);
            // Cells far above the rounding of the coordinates.
            if (!(m_size[a] > 1e-9 * (std::fabs(lo[a]) + std::fabs(hi[a])))) return;
            m_inv[a] = 1.0 / m_size[a];
        }
        // Counted at c + 2 and summed, so that c + 1 holds cell c's start; while the cells fill,
        // entry c + 1 runs on to cell c's end, after which c holds its start.
        const int cells = m_n[0] * m_n[1];
        m_start.ReAlloc(cells + 2);
        m_items.ReAlloc(n);
        m_cell.ReAlloc(n);
        if (m_start.m_count != cells + 2 || m_items.m_count != n || m_cell.m_count != n) return;
        std::fill(m_start.m_array, m_start.m_array + cells + 2, 0);
        for (int i = 0; i < n; ++i) {
            m_cell.m_array[i] = CellOf(1, double(p[i].y)) * m_n[0] + CellOf(0, double(p[i].x));
            ++m_start.m_array[m_cell.m_array[i] + 2];
        }
        for (int c = 0; c < cells; ++c) m_start.m_array[c + 2] += m_start.m_array[c + 1];
        for (int i = 0; i < n; ++i) m_items.m_array[m_start.m_array[m_cell.m_array[i] + 1]++] = i;
        // Per cell the next cell holding points along its row and along its column.
        m_rowNext.ReAlloc(cells);
        m_colNext.ReAlloc(cells);
        m_jumps = m_rowNext.m_count == cells && m_colNext.m_count == cells;
        if (m_jumps) {
            const int nx = m_n[0], ny = m_n[1];
            for (int y = 0; y < ny; ++y)
                for (int x = nx - 1, next = nx; x >= 0; --x) {
                    if (!Empty(x, y)) next = x;
                    m_rowNext.m_array[y * nx + x] = next;
                }
            for (int x = 0; x < nx; ++x)
                for (int y = ny - 1, next = ny; y >= 0; --y) {
                    if (!Empty(x, y)) next = y;
                    m_colNext.m_array[y * nx + x] = next;
                }
        }
        m_ready = true;
    }

    // The first x from x on (up to Cells(0)) whose cell in row y holds points, the first y from
    // y on (up to Cells(1)) whose cell in column x does; x, y within the grid.
    int NextInRow(int x, int y) const { return m_jumps ? m_rowNext.m_array[y * m_n[0] + x] : x; }
    int NextInColumn(int x, int y) const { return m_jumps ? m_colNext.m_array[y * m_n[0] + x] : y; }

    bool Ready() const { return m_ready; }

    // Cells along axis a, the first one's lower bound, their side; whether a point lies in the
    // grid's box; the cell of coordinate v (a point at v is listed there; clamped to the grid).
    int Cells(int a) const { return m_n[a]; }
    double Lo(int a) const { return m_lo[a]; }
    double Size(int a) const { return m_size[a]; }
    bool Inside(double x, double y) const
    {
        return x >= m_lo[0] && x <= m_lo[0] + m_size[0] * m_n[0] && y >= m_lo[1] && y <= m_lo[1] + m_size[1] * m_n[1];
    }
    int CellOf(int a, double v) const
    {
        const double c = std::floor((v - m_lo[a]) * m_inv[a]);
        if (!(c > 0.0)) return 0;
        return c < double(m_n[a] - 1) ? int(c) : m_n[a] - 1;
    }

    // The cell point i is listed in (y * Cells(0) + x), and the count of cells.
    int CellOfPoint(int i) const { return m_cell.m_array[i]; }
    int CellCount() const { return m_n[0] * m_n[1]; }

    bool Empty(int x, int y) const
    {
        const int cell = y * m_n[0] + x;
        return m_start.m_array[cell] == m_start.m_array[cell + 1];
    }

    // Calls visit(i) for each point listed in cell (x, y), by ascending index.
    template <class F>
    void Visit(int x, int y, F&& visit) const
    {
        const int cell = y * m_n[0] + x;
        for (int o = m_start.m_array[cell]; o < m_start.m_array[cell + 1]; ++o) visit(m_items.m_array[o]);
    }

private:
    bool m_ready = false;
    double m_lo[2] = {0, 0};
    double m_size[2] = {1, 1}, m_inv[2] = {1, 1};
    int m_n[2] = {1, 1};
    bool m_jumps = false;
    DynamicArray<int> m_start, m_items, m_cell, m_rowNext, m_colNext;
};
