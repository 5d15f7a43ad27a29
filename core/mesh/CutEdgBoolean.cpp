// Classifying the pieces of a split mesh against the other mesh, collecting the uncut polygons
// that go with them, and carrying points across the pairing of two cut meshes.
#include "core/mesh/CutEdg.h"

#include <cmath>

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

// Below this angle (radians) a piece's side lies on a face of the other mesh.
constexpr double kOnAngle = 0.001;

void EnsurePntPolI(Polys& m)
{
    if (m.polTopo.pntPolI.Count() == m.pnts.Count()) return;
    m.polTopo.Reset();
    m.polTopo.AllocPntPolI();
}

// The first side of polygon p (null: none) joining points a and b, in a's chain order: 0 when it
// runs from a to b, 1 from b to a.
bool EdgeInChain(PolEdgPntI& out, const Pol* pol, int p, int a, int b)
{
    if (!pol) return false;
    const int n = pol->Count();
    for (int k = 0; k < n; ++k) {
        if (pol->chain[k] != a) continue;
        for (int j = 0; j < n; ++j) {
            if (pol->chain[j] != b) continue;
            if (j == (k + 1) % n) out = PolEdgPntI{p, k, 0};
            else if (k == (j + 1) % n) out = PolEdgPntI{p, j, 1};
            else continue;
            return true;
        }
    }
    return false;
}

// The first edge joining points a and b in the mesh's polygons, in the order of the incidence
// table (polygon, then a's chain position); from the table when it is current, else by a scan, so
// that a piece need not build one.
bool FirstEdgeAt(PolEdgPntI& out, const Polys& m, int a, int b)
{
    if (m.polTopo.pntPolI.Count() == m.pnts.Count()) {
        DynamicArray<PolEdgPntI> inc;
        m.polTopo.TwoPntIncidPolys(a, b, inc, false);
        if (inc.m_count == 0) return false;
        out = inc[0];
        return true;
    }
    for (int p = 0; p < m.pols.Count(); ++p)
        if (EdgeInChain(out, m.pols[p], p, a, b)) return true;
    return false;
}

// A face at a cut edge: the edge's unit direction in the face's chain, the face's normal and its
// side direction (into the face, across the edge).
struct Side {
    V3 d{0, 0, 0};
    V3 n{0, 0, 0};
    V3 w{0, 0, 0};
    const Pol* pol = nullptr;
};

// Whether a corner of x's polygon lies farther than d from the plane of y's (through its first
// corner, normal y.n).
bool LeavesPlane(const Side& x, const Side& y, double d)
{
    if (x.pol == nullptr || y.pol == nullptr || x.pol->pnts == nullptr || y.pol->pnts == nullptr ||
        y.pol->chain.m_count == 0)
        return false;
    const VectorArray<V3, double>& py = y.pol->pnts->pos;
    const int o = y.pol->chain[0];
    if (o < 0 || o >= py.m_count) return false;
    const V3 origin = py[o];
    const VectorArray<V3, double>& px = x.pol->pnts->pos;
    for (int k = 0; k < x.pol->chain.m_count; ++k) {
        const int c = x.pol->chain[k];
        if (c >= 0 && c < px.m_count && std::fabs((px[c] - origin).Dot(y.n)) > d) return true;
    }
    return false;
}

bool MakeSide(Side& s, Polys& m, const PolEdgPntI& e)
{
    if (e.pol < 0 || e.pol >= m.pols.Count() || !m.pols[e.pol]) return false;
    Pol& p = *m.pols[e.pol];
    const int c = p.Count();
    if (e.edg < 0 || e.edg >= c) return false;
    if (!p.pol2D.Obj()) p.Alloc2d();
    const bool acw = p.pol2D.Obj() && p.pol2D.Obj()->acw;
    const VectorArray<V3, double>& pos = m.pnts.pos;
    const int a = p.chain[e.edg], b = p.chain[(e.edg + 1) % c];
    if (a < 0 || a >= pos.m_count || b < 0 || b >= pos.m_count) return false;
    s.d = pos[b] - pos[a];
    s.d.Normalize();
    if (!CalculatePolNormTempl(pos, p.chain, s.n)) return false;
    s.w = acw ? s.d.Cross(s.n) : s.n.Cross(s.d);
    s.w.Normalize();
    s.pol = &p;
    return s.w.Length2() > 0;
}

// The piece's number of split point pt: through the piece's table of split numbers when it has one
// for every point, else pt itself; -1 when the piece has no such point.
int PieceNumber(const Polys& piece, int pt)
{
    const DynamicArray<int>& split = piece.pnts.remap;
    if (split.m_count != piece.pnts.Count()) return pt;
    for (int i = 0; i < split.m_count; ++i)
        if (split[i] == pt) return i;
    return -1;
}

// Angle from a to b, anticlockwise when acw and clockwise otherwise, 0 to 2 pi.
double DirectedAngle(const V2& a, const V2& b, bool acw)
{
    const double u = a.Angle(b);
    if (u < 0) return u;
    const double c = acw ? a.Cross(b) : -a.Cross(b);
    return c >= 0 ? u : VEC_2PI - u;
}

}  // namespace

namespace {

// The classification of booleanAB: number(pt) gives the piece's number of X's split point pt (-1:
// the piece has none), edgeAt(ex, a, b) the piece's first edge from a to b, side(sx, ex) that
// edge's side.
template <class Number, class EdgeAt, class SideOf>
int Classify(Polys& splitY, const DynamicArray<int>& edges, const CutEdg& X, const CutEdg& Y, double tol,
             Number&& number, EdgeAt&& edgeAt, SideOf&& side)
{
    if (edges.m_count == 0) return CutEdg::BOOL_OUT;
    EnsurePntPolI(splitY);
    DynamicArray<PolEdgPntI> incY;
    int crossing = 0;  // the answer of the first edge where the piece crosses a face of Y at a small angle
    for (int i = 0; i < edges.m_count; ++i) {
        const int e = edges[i];
        if (e < 0 || e >= Y.EdgCount() || e >= X.EdgCount()) continue;
        incY.m_count = 0;
        splitY.polTopo.TwoPntIncidPolys(Y.edgPnt0[e], Y.edgPnt1[e], incY, false);
        if (incY.m_count == 0) continue;
        const int a = number(X.edgPnt0[e]), b = number(X.edgPnt1[e]);
        if (a < 0 || b < 0) continue;
        PolEdgPntI ex;
        Side s1, s2, sx;
        // An edge whose faces have no side direction cannot decide.
        if (!edgeAt(ex, a, b) || !MakeSide(s1, splitY, incY[0]) || !side(sx, ex)) continue;
        if (incY.m_count < 2 || !MakeSide(s2, splitY, incY[1])) s2 = s1;

        // The cross-section normal to the edge.
        const V3 v = s1.w.Cross(s1.d);
        const auto proj = [&](const V3& a) { return V2(a.Dot(s1.w), a.Dot(v)); };
        const V2 w1 = proj(s1.w), w2 = proj(s2.w), wx = proj(sx.w);
        const V2 n1 = proj(s1.n), n2 = proj(s2.n), nx = proj(sx.n);
        // A side along a face of Y lies on it, unless its polygon leaves that face's plane by more
        // than 2 tol: faces crossing at a small angle there, the piece decided at another edge.
        const double on1 = wx.Angle(w1), on2 = wx.Angle(w2);
        const bool along1 = on1 >= 0 && on1 < kOnAngle, along2 = !along1 && on2 >= 0 && on2 < kOnAngle;
        if (along1 || along2) {
            const Side& sy = along1 ? s1 : s2;
            const int code = nx.Angle(along1 ? n1 : n2) < VEC_PI / 2 ? CutEdg::BOOL_ON_SAME : CutEdg::BOOL_ON_OPPOSITE;
            if (!(tol > 0) || !LeavesPlane(sx, sy, 2.0 * tol)) return code;
            if (crossing == 0) crossing = code;
            continue;
        }
        const bool acw = n1.y > 0;
        const double B = DirectedAngle(w1, w2, acw);
        const double A = DirectedAngle(w1, wx, acw);
        return A <= B ? CutEdg::BOOL_OUT : CutEdg::BOOL_IN;
    }
    return crossing != 0 ? crossing : CutEdg::BOOL_OUT;
}

}  // namespace

int CutEdg::booleanAB(Polys& piece, Polys& splitY, const DynamicArray<int>& edges, const CutEdg& X, const CutEdg& Y,
                      double tol)
{
    return Classify(
        splitY, edges, X, Y, tol, [&](int pt) { return PieceNumber(piece, pt); },
        [&](PolEdgPntI& ex, int a, int b) { return FirstEdgeAt(ex, piece, a, b); },
        [&](Side& sx, const PolEdgPntI& ex) { return MakeSide(sx, piece, ex); });
}

int CutEdg::booleanAB(const SplitPieces& pieces, int k, Polys& splitX, Polys& splitY, const DynamicArray<int>& edges,
                      const CutEdg& X, const CutEdg& Y, double tol)
{
    if (k < 0 || k >= pieces.Count()) return BOOL_OUT;
    const int p0 = pieces.polAt[k], p1 = pieces.polAt[k + 1];
    const int q0 = pieces.pntAt[k], q1 = pieces.pntAt[k + 1];
    // Split numbers throughout: a point the piece uses, and its polygons' chains searched in their
    // order as a mesh of the piece (without an incidence table) would be.
    const auto number = [&](int pt) {
        for (int i = q0; i < q1; ++i)
            if (pieces.pnts[i] == pt) return pt;
        return -1;
    };
    const auto edgeAt = [&](PolEdgPntI& out, int a, int b) {
        for (int i = p0; i < p1; ++i) {
            const int p = pieces.pols[i];
            const Pol* pol = p >= 0 && p < splitX.pols.Count() ? splitX.pols[p] : nullptr;
            if (EdgeInChain(out, pol, p, a, b)) return true;
        }
        return false;
    };
    return Classify(splitY, edges, X, Y, tol, number, edgeAt,
                    [&](Side& sx, const PolEdgPntI& ex) { return MakeSide(sx, splitX, ex); });
}

void CutEdg::ExportConnectedPolys_cumulative(DynamicArray<int>& list, const int* points, int n)
{
    const int np = pols.Count();
    if (!points || n <= 0 || np == 0) return;
    if (polCut.m_count < np)
        polCut.m_array =
            AddArrayItemToArray(polCut.m_array, polCut.m_count, polCut.m_capacity, false, np - polCut.m_count);
    if (polCut.m_count < np) return;
    if (polTopo.pntPolI.Count() != pnts.Count()) {
        polTopo.Reset();
        polTopo.AllocPntPolI();
    }
    const int first = list.m_count;
    // Straight through the point's incidences: a polygon met again is already marked (no
    // deduplicating copy, which costs the square of a pole's fan).
    const auto take = [&](int pt) {
        const DynamicArray<PolPntI>* inc = pt >= 0 && pt < polTopo.pntPolI.Count() ? polTopo.pntPolI[pt] : nullptr;
        for (int i = 0; inc != nullptr && i < inc->m_count; ++i) {
            const int p = inc->m_array[i].pol;
            if (p < 0 || p >= np || polCut[p] || !pols[p]) continue;
            polCut[p] = true;
            list.Add(p, list.m_count < 16 ? 16 : list.m_count / 2);
        }
    };
    for (int i = 0; i < n; ++i) take(points[i]);
    for (int i = first; i < list.m_count; ++i) {
        const Pol& p = *pols[list[i]];
        for (int k = 0; k < p.Count(); ++k) take(p.chain[k]);
    }
}

void CutEdg::UnifyPointsAobj_withBobj(const CutEdg& A, Polys& P)
{
    const int nP = P.pnts.Count();
    DynamicArray<int> table;
    table.m_array = AddArrayItemToArray(table.m_array, table.m_count, table.m_capacity, -1, nP);
    if (table.m_count != nP) return;
    const int ne = EdgCount() < A.EdgCount() ? EdgCount() : A.EdgCount();
    const auto pair = [&](int a, int b) {
        if (a >= 0 && a < nP && b >= 0 && b < pnts.Count()) table[a] = b;
    };
    for (int k = 0; k < ne; ++k) {
        pair(A.edgPnt0[k], edgPnt0[k]);
        pair(A.edgPnt1[k], edgPnt1[k]);
    }
    for (int i = 0; i < nP; ++i)
        if (table[i] == -1) table[i] = pnts.AddPoint(P.pnts.pos[i], P.pnts.elemI[i], nP);
    for (int p = 0; p < P.pols.Count(); ++p) {
        Pol* pol = P.pols[p];
        if (!pol) continue;
        for (int k = 0; k < pol->Count(); ++k) {
            int& c = pol->chain[k];
            c = c >= 0 && c < nP ? table[c] : -1;
        }
        pol->pol2D.ResetObj();
    }
}

void CutEdg::copySharedPntID(const CutEdg& X, DynamicArray<int>& dst, const CutEdg& Y, const DynamicArray<int>& src)
{
    const int ne = X.EdgCount();
    if (ne == 0 || ne != Y.EdgCount()) return;
    const auto copy = [&](int x, int y) {
        if (x >= 0 && x < dst.m_count && y >= 0 && y < src.m_count) dst[x] = src[y];
    };
    for (int k = 0; k < ne; ++k) {
        copy(X.edgPnt0[k], Y.edgPnt0[k]);
        copy(X.edgPnt1[k], Y.edgPnt1[k]);
    }
}
