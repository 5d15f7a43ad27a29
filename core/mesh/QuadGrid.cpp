// Quad grids: rectangular patches of four-sided polygons, and the corners that make one polygon a patch.

#include "core/mesh/QuadGrid.h"

#include <algorithm>
#include <limits>
#include <new>
#include <type_traits>

#include "core/foundation/ArrayFunction.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"
#include "core/sort/Compiler.h"

namespace {

// One quad's working corners (the chain reversed, rotated as the walk lines neighbours up), and
// its neighbour across each side (side k runs from corner k to corner k + 1): kept apart, 16 bytes
// each, so the neighbour search reads only corners and a record never spans two cache lines.
struct QuadCorners {
    int c[4];
};
struct QuadSides {
    int nb[4];
};
static_assert(std::is_trivially_copyable_v<QuadCorners> && std::is_trivially_copyable_v<QuadSides>);

// Position of x in a, -1 when absent.
int PosOf(const DynamicArray<int>& a, int x)
{
    for (int i = 0; i < a.m_count; ++i)
        if (a[i] == x) return i;
    return -1;
}

enum : signed char { kNotQuad = -1, kUnreached = 0, kReached = 1, kPlaced = 2 };

struct QuadWalk {
    DynamicArray<signed char> state;    // per polygon
    DynamicArray<unsigned char> plain;  // per polygon: a quad of four distinct corners
    DynamicArray<QuadCorners> corn;     // per polygon, used for the quads only
    DynamicArray<QuadSides> sides;      // per polygon, used for the quads only
    DynamicArray<int> cells;            // a grid's cells column by column, as its counts walk them
    DynamicArray<int> stack;            // a walk's quads still to visit
    DynamicArray<PolEdgPntI> inc;       // the polygons on a side, when a list holds other kinds
    int steps = 0;                      // bound of every walk: the polygon count

    int* C(int p) { return corn.m_array[p].c; }
    int* N(int p) { return sides.m_array[p].nb; }
    // The neighbour across side k when it is linked and in the reached state, else -1.
    int Next(int p, int k, int stop) const
    {
        const int n = sides.m_array[p].nb[k];
        return n >= 0 && n != stop && state.m_array[n] == kReached ? n : -1;
    }
};

// The neighbour TwoPntIncidPolys(e, f) would list first other than q, read from e's incidences
// when each of them is a plain quad: such a quad has the side e-f at most once, so the polygons
// with it come in e's order and none cancels. -1 for none, -2 when e's list holds another kind.
int PlainNeighbour(const Polys& mesh, const QuadWalk& w, int q, int e, int f)
{
    const PntPolLists& lists = mesh.polTopo.pntPolI;
    if (e < 0 || f < 0 || e >= lists.Count() || f >= lists.Count()) return -1;
    const PntPolLists::List& la = *lists[e];
    const unsigned n = unsigned(w.plain.m_count);
    int h = -1;
    for (int x = 0; x < la.m_count; ++x) {
        const int p = la.m_array[x].pol;
        if (unsigned(p) >= n || !w.plain.m_array[p]) return -2;
        if (h >= 0 || p == q) continue;
        const int* c = w.corn.m_array[p].c;
        const int i = c[0] == e ? 0 : c[1] == e ? 1 : c[2] == e ? 2 : c[3] == e ? 3 : -1;
        if (i >= 0 && (c[(i + 1) & 3] == f || c[(i + 3) & 3] == f)) h = p;
    }
    return h;
}

// The pass over the polygons reads only each one's chain header and chain: the header's line is
// fetched well ahead, the chain once its header is in.
KALDO_ALWAYS_INLINE void FetchChainAhead(const Polys& mesh, int p, int np)
{
    constexpr int kAhead = 16;
    if (p + 2 * kAhead < np)
        if (const Pol* far = mesh.pols[p + 2 * kAhead]) {
            const char* h = reinterpret_cast<const char*>(&far->chain);
            KALDO_PREFETCH(h);
            KALDO_PREFETCH(h + sizeof(far->chain) - 1);
        }
    if (p + kAhead < np)
        if (const Pol* near = mesh.pols[p + kAhead]) KALDO_PREFETCH(near->chain.m_array);
}

void LinkQuads(const Polys& mesh, QuadWalk& w, int start)
{
    DynamicArray<int>& stack = w.stack;
    DynamicArray<PolEdgPntI>& inc = w.inc;
    QuadCorners* const corn = w.corn.m_array;
    QuadSides* const sides = w.sides.m_array;
    signed char* const state = w.state.m_array;
    const int np = w.state.m_count;
    int c[4];  // a neighbour's corners before its rotation
    // A quad's sides are linked only once it is reached, so they are cleared then.
    constexpr QuadSides kNoSides = {{-1, -1, -1, -1}};
    state[start] = kReached;
    sides[start] = kNoSides;
    stack.m_count = 0;
    stack.Add(start, 16);
    while (stack.m_count > 0) {
        const int q = stack[--stack.m_count];
        const int* Q = corn[q].c;
        int* QN = sides[q].nb;
        for (int k = 0; k < 4; ++k) {
            if (QN[k] != -1) continue;
            const int e = Q[k], f = Q[(k + 1) % 4];
            int h = PlainNeighbour(mesh, w, q, e, f);
            if (h == -2) {
                h = -1;
                inc.m_count = 0;
                mesh.polTopo.TwoPntIncidPolys(e, f, inc, true);
                for (int i = 0; i < inc.m_count && h < 0; ++i)
                    if (inc[i].pol != q) h = inc[i].pol;
            }
            if (h < 0 || h >= np || state[h] == kNotQuad) continue;
            const int o = (k + 2) % 4;
            int* H = corn[h].c;
            if (state[h] == kUnreached) {
                for (int i = 0; i < 4; ++i) c[i] = H[i];
                const int s = ArrayFindTwoItemsSequenceFwdRevLoop(c, 4, f, e);
                if (s >= 0) {
                    for (int i = 0; i < 4; ++i) H[(i + o - s + 8) % 4] = c[i];
                    state[h] = kReached;
                    sides[h] = kNoSides;
                    stack.Add(h, stack.m_count > 16 ? stack.m_count : 16);
                }
            }
            if (Q[k] == H[(o + 1) % 4] && Q[(k + 1) % 4] == H[o]) {
                QN[k] = h;
                sides[h].nb[o] = q;
            }
        }
    }
}

// From p, the quad reached by following side k while the neighbours are reached quads other than p.
int Follow(QuadWalk& w, int p, int k)
{
    int cur = p;
    for (int i = 0; i < w.steps; ++i) {
        const int n = w.Next(cur, k, p);
        if (n < 0 || n == cur) break;
        cur = n;
    }
    return cur;
}

bool ExtractGrid(QuadWalk& w, int q, Container<GridArray<int>>& polGrids, Container<GridArray<int>>& pntGrids)
{
    const int c0 = Follow(w, Follow(w, q, 0), 3);
    // Each column's head one step along side 2 from the last one's, each cell one step along
    // side 1 from the one before; the cells are kept as the counts find them.
    DynamicArray<int>& cells = w.cells;
    cells.m_count = 0;
    cells.Add(c0, 64);
    int rows = 1;
    for (int cur = c0; rows <= w.steps;) {
        cur = w.Next(cur, 1, c0);
        if (cur < 0) break;
        ++rows;
        cells.Add(cur, rows);
    }
    int cols = 1;
    for (int head = c0; cols <= w.steps;) {
        head = w.Next(head, 2, c0);
        if (head < 0) break;
        const int mark = cells.m_count;
        cells.Add(head, cells.m_count);
        int run = 0;
        for (int cur = w.N(head)[1]; cur >= 0 && cur != head && run < w.steps && run < rows - 1; cur = w.N(cur)[1]) {
            cells.Add(cur, cells.m_count);
            ++run;
        }
        if (run < rows - 1) {
            cells.m_count = mark;
            break;
        }
        ++cols;
    }
    GridArray<int>* pg = new (std::nothrow) GridArray<int>();
    GridArray<int>* ng = new (std::nothrow) GridArray<int>();
    if (cells.m_count != rows * cols || !pg || !ng || !pg->Alloc(rows, cols) || !ng->Alloc(rows + 1, cols + 1)) {
        delete pg;
        delete ng;
        return false;
    }
    for (int l = 0; l < cols; ++l) {
        const int* column = cells.m_array + l * rows;
        for (int m = 0; m < rows; ++m) {
            const int cell = column[m];
            (*pg)(m, l) = cell;
            w.state[cell] = kPlaced;
            const int* L = w.C(cell);
            (*ng)(m, l) = L[0];
            if (m == rows - 1) (*ng)(rows, l) = L[1];
            if (l == cols - 1) (*ng)(m, cols) = L[3];
            if (m == rows - 1 && l == cols - 1) (*ng)(rows, cols) = L[2];
        }
    }
    const int before = polGrids.Count();
    polGrids.Move(pg, 4);
    if (polGrids.Count() == before) {
        delete ng;
        return false;
    }
    pntGrids.Move(ng, 4);
    return true;
}

}  // namespace

void CalculateQuadGrids(const Polys& mesh, DynamicArray<int>& quads, Container<GridArray<int>>& polGrids,
                        Container<GridArray<int>>& pntGrids)
{
    const int np = mesh.pols.Count();
    if (np <= 0) return;
    QuadWalk w;
    w.steps = np;
    w.state.ReAlloc(np);
    w.plain.ReAlloc(np);
    w.corn.ReAlloc(np);
    w.sides.ReAlloc(np);
    if (w.state.m_count != np || w.plain.m_count != np || w.corn.m_count != np || w.sides.m_count != np) return;
    quads.ReAllocMem(quads.m_count + np);
    // A grid's cells are at most every polygon: their room taken once, not grown by copies.
    w.cells.ReAllocMem(np);
    // The neighbour search reads the corner counts side by side instead of through each polygon.
    const DynamicArray<int>* given = mesh.polTopo.CornerCounts();
    DynamicArray<int> corners;
    if (!given) corners.ReAlloc(np);
    for (int p = 0; p < np; ++p) {
        w.state.m_array[p] = kNotQuad;
        w.plain.m_array[p] = 0;
        FetchChainAhead(mesh, p, np);
        const Pol* pol = mesh.pols[p];
        if (corners.m_count == np) corners.m_array[p] = pol ? pol->Count() : 0;
        if (!pol || pol->Count() != 4) continue;
        int* c = w.C(p);
        for (int i = 0; i < 4; ++i) c[i] = pol->chain[3 - i];
        w.plain.m_array[p] =
            c[0] != c[1] && c[0] != c[2] && c[0] != c[3] && c[1] != c[2] && c[1] != c[3] && c[2] != c[3];
        w.state.m_array[p] = kUnreached;
        quads.Add(p, 64);
    }
    if (corners.m_count == np) mesh.polTopo.UseCornerCounts(&corners);
    for (int p = 0; p < np; ++p)
        if (w.state.m_array[p] == kUnreached) LinkQuads(mesh, w, p);
    mesh.polTopo.UseCornerCounts(given);
    for (int p = 0; p < np; ++p)
        if (w.state.m_array[p] == kReached && !ExtractGrid(w, p, polGrids, pntGrids)) return;
}

namespace {

using V3 = Vec3<double>;

// The four corner positions of a loop of more than four corners by smallest inner angles in the
// projection, hinted positions first; false when a hint is not on the loop.
bool CornersByAngle(int out[4], const Polygon2D<double>& proj, const DynamicArray<int>& pts, const Vec2<int>* hints)
{
    DynamicArray<double> ang;
    proj.CalculateInnerAngles(ang);
    if (ang.m_count != pts.m_count) return false;
    constexpr double kTaken = std::numeric_limits<double>::max();
    int taken = 0;
    if (hints) {
        for (int h : {hints->x, hints->y}) {
            const int at = PosOf(pts, h);
            if (at < 0) return false;
            out[taken++] = at;
            ang[at] = kTaken;
        }
    }
    while (taken < 4) {
        int best = 0;
        for (int i = 1; i < ang.m_count; ++i)
            if (ang[i] < ang[best]) best = i;
        out[taken++] = best;
        ang[best] = kTaken;
    }
    return true;
}

// The same by the loop corners nearest to the corners of the projection's box; a hinted corner
// takes the place of the box corner nearest to it.
bool CornersByBox(int out[4], const Polygon2D<double>& proj, const DynamicArray<int>& pts, const Vec2<int>* hints)
{
    const Vec2<double> lo = proj.box.min, hi = proj.box.max;
    VectorArray<Vec2<double>, double> box;
    AddItemsToArray<Vec2<double>>(box, lo, Vec2<double>(hi.x, lo.y), hi, Vec2<double>(lo.x, hi.y));
    if (box.m_count != 4) return false;
    int taken = 0;
    if (hints) {
        for (int h : {hints->x, hints->y}) {
            const int at = PosOf(pts, h);
            if (at < 0) return false;
            const int b = CalculateNearestPnt2D(box, proj[at]);
            for (int i = b; i + 1 < box.m_count; ++i) box[i] = box[i + 1];
            --box.m_count;
            out[taken++] = at;
        }
    }
    for (int i = 0; i < box.m_count; ++i) out[taken++] = CalculateNearestPnt2D(proj, box[i]);
    return true;
}

// Start of the cycle: the corner where the edge of the hinted pair (either way round) begins; -1
// when the two points are not the ends of one side.
int HintedStart(const int cyc[4], const DynamicArray<int>& pts, const Vec2<int>& h)
{
    for (int i = 0; i < 4; ++i) {
        if (pts[cyc[i]] != h.x) continue;
        if (pts[cyc[(i + 1) % 4]] == h.y) return i;
        if (pts[cyc[(i + 3) % 4]] == h.y) return (i + 3) % 4;
    }
    return -1;
}

}  // namespace

bool CalcQPol(Polys& mesh, QuadPolygon<double>& qp, CSys<double>& cs, int p, int mode, const Vec2<int>* hints, int side)
{
    if (p < 0 || p >= mesh.pols.Count() || !mesh.pols[p]) return false;
    if (hints && (side < 0 || side > 3)) return false;
    Pol& pol = *mesh.pols[p];
    if (!pol.pol2D) pol.Alloc2d();
    if (!pol.pol2D) return false;
    Container<DynamicArray<int>> byPnt, byPos;
    pol.SeparateIh(byPnt, false, false);
    pol.SeparateIh(byPos, false, true);
    if (byPnt.Count() < 1 || byPos.Count() < 1 || !byPnt[0] || !byPos[0]) return false;
    DynamicArray<int> pts(*byPnt[0]), pos(*byPos[0]);
    const int n = pts.m_count;
    if (n < 3 || pos.m_count != n) return false;
    if (!pol.pol2D->acw) {
        FlipPolNorm(pts);
        FlipPolNorm(pos);
    }
    const VectorArray<V3, double>& xyz = mesh.pnts.pos;
    Polygon2D<double> proj(xyz, pts, true, true, false, &cs, false);
    if (proj.m_count != n) return false;

    int c[4] = {0, 1, 2, 3};
    if (n == 3) {
        static constexpr int kTri[3][4] = {{0, 1, 2, 2}, {0, 1, 2, 0}, {0, 1, 1, 2}};
        const int e = xyz.FindShortestEdg(pts, true);
        if (e < 0 || e > 2) return false;
        std::copy(kTri[e], kTri[e] + 4, c);
    } else if (n > 4) {
        if (!(mode == 1 ? CornersByAngle(c, proj, pts, hints) : CornersByBox(c, proj, pts, hints))) return false;
        std::sort(c, c + 4);
    }

    int start = 0, first = 0;
    if (hints) {
        start = HintedStart(c, pts, *hints);
        if (start < 0) return false;
        first = (side + 2) % 4;
    } else {
        double best = std::numeric_limits<double>::max();
        for (int i = 0; i < 4; ++i) {
            const double d = (proj[c[i]] - proj.box.min).Length();
            if (d < best) {
                best = d;
                start = i;
            }
        }
    }
    int cyc[4];
    for (int j = 0; j < 4; ++j) cyc[(first + j) % 4] = c[(start + j) % 4];

    // X toward the first later corner off the origin, kept in the plane of Z.
    const V3 o = xyz[pts[cyc[0]]];
    CSys<double> out = cs;
    out.origin = o;
    for (int j = 1; j < 4; ++j) {
        V3 x = xyz[pts[cyc[j]]] - o;
        x = x - out.K * x.Dot(out.K);
        if (!x.Normalize()) continue;
        out.I = x;
        out.J = x.Cross(out.K);
        out.J.Normalize();
        break;
    }
    qp.pol = p;
    std::copy(cyc, cyc + 4, qp.corn);
    qp.loopPnts = pts;
    qp.loopPolPos = pos;
    cs = out;
    return true;
}

bool CalculateAdjacentQPol(Polys& mesh, QuadPolygon<double>& qp, const QuadPolygon<double>& q,
                           const Container2D<QuadPolygon<double>>& placed, int side, int mode)
{
    if (side < 0 || side > 3) return false;
    DynamicArray<int> sp;
    q.CalcEdgPnts(sp, side, false);
    if (sp.m_count < 2) return false;
    DynamicArray<PolEdgPntI> inc;
    mesh.polTopo.TwoPntIncidPolys(sp[0], sp[1], inc, false);
    auto isPlaced = [&](int pol) {
        for (int r = 0; r < placed.Rows(); ++r)
            for (int c = 0; c < placed.Cols(); ++c)
                if (placed(r, c) && placed(r, c)->pol == pol) return true;
        return false;
    };
    int found = -1;
    for (int i = 0; i < inc.m_count; ++i) {
        const int pol = inc[i].pol;
        if (pol == q.pol || pol == found || isPlaced(pol)) continue;
        if (found >= 0) return false;
        found = pol;
    }
    if (found < 0 || found >= mesh.pols.Count() || !mesh.pols[found]) return false;
    V3 nrm;
    if (!mesh.pols[found]->CalcPolNorm(nrm)) return false;
    const int bI = q.CornPnt(side), aI = q.CornPnt((side + 1) % 4);
    const int np = mesh.pnts.pos.m_count;
    if (bI < 0 || bI >= np || aI < 0 || aI >= np) return false;
    const V3 b = mesh.pnts.pos[bI], a = mesh.pnts.pos[aI];
    CSys<double> cs;
    bool ok = false;
    switch (side) {
        case 0:
            ok = cs.Alloc2PntIK(b, a, nrm);
            break;
        case 1:
            ok = cs.Alloc2PntJK(b, a, nrm);
            break;
        case 2:
            ok = cs.Alloc2PntIK(a, b, nrm);
            break;
        default:
            ok = cs.Alloc2PntJK(a, b, nrm);
            break;
    }
    if (!ok) return false;
    const Vec2<int> hints(bI, aI);
    return CalcQPol(mesh, qp, cs, found, mode, &hints, side);
}
