// Measures, tests and small changes of one polygon, and the export of its edges.
#include <algorithm>
#include <cmath>
#include <new>

#include "core/curves/LineSegment.h"
#include "core/mesh/Pol.h"
#include "core/mesh/geometry_common.h"

namespace {

// Quarter turn in radians, 45 degrees: the widest angle between two normals that IsEqual still
// accepts, the bound itself included.
constexpr double kQuarterPi = 0.7853981633974483;

// An unset or end parameter places no new point on an edge.
bool IsInnerPickT(double t) { return t != 0 && t != 1 && t != -1 && t != GeomPick<double>::kNoT; }

}  // namespace

// ---- measures and points ----

bool Pol::CalcPolNorm(Vec3<double>& n, int* corner) const
{
    const int c = chain.m_count;
    if (c < 3 || !IsChainValid()) return false;
    const Vec3<double>* p = pnts->pos.m_array;
    // Corners are tried in chain order, each with its next and previous vertex, and the first that
    // yields a normal decides. For a warped polygon the result is therefore the normal of one
    // corner, not an average, and it depends on where the chain starts. On failure neither n nor
    // corner is written.
    for (int k = 0; k < c; ++k) {
        Vec3<double> m;
        if (CalculatePolNormTempl(p[chain[k]], p[chain[(k + 1) % c]], p[chain[(k + c - 1) % c]], m)) {
            n = m;
            if (corner) *corner = k;
            return true;
        }
    }
    return false;
}

// The mean of the chain's vertices, not the centroid of the area: closely spaced vertices pull it
// towards them, and a vertex listed twice counts twice. An empty or invalid chain leaves c as the
// caller set it.
void Pol::CalculatePolCenter(Vec3<double>& c) const
{
    const int n = chain.m_count;
    if (n < 1 || !IsChainValid()) return;
    Vec3<double> s(0, 0, 0);
    for (int k = 0; k < n; ++k) s = s + pnts->pos.m_array[chain[k]];
    c = s * (1.0 / n);
}

bool Pol::CalculatePolCorner(Vec3<double>& p, const CSys<double>& cs) const
{
    const int n = chain.m_count;
    if (n < 1 || !IsChainValid()) return false;
    const Vec3<double> dir = cs.I + cs.J;
    int best = 0;
    double bestT = ProjectionPntToLineNorm(pnts->pos.m_array[chain[0]], cs.origin, dir);
    for (int k = 1; k < n; ++k) {
        const double t = ProjectionPntToLineNorm(pnts->pos.m_array[chain[k]], cs.origin, dir);
        // The corner lying least far along the diagonal I + J wins; the strict comparison keeps
        // the earliest one on a tie.
        if (t < bestT) {
            bestT = t;
            best = k;
        }
    }
    p = pnts->pos.m_array[chain[best]];
    return true;
}

// Also 0 when the polygon has no usable normal, so a zero result alone does not prove that the
// polygon is flat.
double Pol::CalcPlanarDist() const
{
    const int n = chain.m_count;
    if (n <= 3) return 0;
    Vec3<double> nrm;
    int c = 0;
    if (!CalcPolNorm(nrm, &c)) return 0;
    const Vec3<double>* p = pnts->pos.m_array;
    const Vec3<double> o = p[chain[c]];
    double d = 0;
    // The plane passes through corner c and its two neighbours, so steps 0, 1 and n - 1 are
    // skipped. With n = 5 and c = 1, s takes 2 and 3 and measures chain positions 3 and 4.
    for (int s = 2; s <= n - 2; ++s) d = std::max(d, std::fabs((p[chain[(c + s) % n]] - o).Dot(nrm)));
    return d;
}

int Pol::CalcNearestPntI(const Vec3<double>& p) const
{
    if (chain.m_count < 1 || !IsChainValid()) return -1;
    return CalculateNearestPnt3D(pnts->pos, chain, p);
}

int Pol::calculateNearestEdgIndex(const Vec3<double>& p) const
{
    const int n = chain.m_count;
    if (n < 1 || !IsChainValid()) return -1;
    DynamicArray<PntT<double>> d;
    d.ReAlloc(n);
    if (d.m_count != n) return -1;
    for (int k = 0; k < n; ++k) {
        Vec3<double> a(0, 0, 0), b(0, 0, 0);
        EdgPnts(a, b, k);
        d[k] = PntT<double>{k, DistPntEdg(p, a, b)};
    }
    // Ordering by distance brings the nearest edge to the front; the last argument is the
    // inclusive end index.
    SortArray(d.m_array, 0, n - 1);
    return d[0].idx;
}

// t is not clamped, so values outside 0 to 1 give points beyond the edge. From (0,0,0) to (4,0,0),
// t = 0.25 gives (1,0,0).
void Pol::CalculateEdgPntPos(Vec3<double>& p, int k, double t) const
{
    Vec3<double> a(0, 0, 0), b(0, 0, 0);
    EdgPnts(a, b, k);
    p = a + (b - a) * t;
}

bool Pol::CalcEdgPerpOut(BRay<double>& ray, int k, double t) const
{
    // The projection must already be cached; it is not built here. On any false return the ray
    // stays unwritten.
    if (!pol2D) return false;
    Vec3<double> e;
    if (!CalcEdgTan(e, k)) return false;
    const Vec3<double>& n = pol2D->cs.K;
    // K is the normal at the frame's corner, so the product is swapped when acw marks that corner
    // as reflex. With e = (1,0,0) and K = (0,0,1), e x K gives (0,-1,0), while acw turns it to
    // (0,1,0).
    Vec3<double> dir = pol2D->acw ? n.Cross(e) : e.Cross(n);
    if (!dir.Normalize()) return false;
    CalculateEdgPntPos(ray.origin, k, t);
    ray.direction = dir;
    return true;
}

void Pol::CalculatePnt2PolDist(double& d1, double& d2, const Vec3<double>& p1, const Vec3<double>& p2) const
{
    // Both distances stay 0 when no normal is found. They are unsigned, so points on opposite
    // sides of the plane are not told apart.
    d1 = d2 = 0;
    Vec3<double> nrm;
    int c = 0;
    if (!CalcPolNorm(nrm, &c)) return;
    const Vec3<double>& o = pnts->pos.m_array[chain[c]];
    d1 = std::fabs((p1 - o).Dot(nrm));
    d2 = std::fabs((p2 - o).Dot(nrm));
}

// ---- tests ----

bool Pol::IsPntInsidePolygon(const Vec3<double>& p, double tol) const
{
    if (!pol2D || pol2D->m_count < 3) return false;
    Vec2<double> q;
    // Only the two in-plane coordinates survive, so a point far above the polygon can still count
    // as inside. IsPntOnPolygonCS tests the height.
    pol2D->cs.CalcPntWorldToCs(q, p);
    return pol2D->IsPntInsidePolygon2D(q, tol);
}

bool Pol::IsPntOnPolygonCS(const Vec3<double>& p, double tol) const
{
    if (!pol2D) return false;
    const CSys<double>& cs = pol2D->cs;
    const double len = cs.K.Length();
    if (len == 0) return false;
    // Dividing by the length lets K be of any size: with K = (0,0,2) and a point 3 above the
    // origin, 6 / 2 = 3. The comparison is strict, so a tol of 0 accepts nothing.
    return std::fabs((p - cs.origin).Dot(cs.K)) / len < tol;
}

bool Pol::IsPntOnEdgePolygon(const Vec3<double>& p, double tol) const
{
    int k;
    double t;
    return IsPntOnEdgePolygon(p, k, t, tol);
}

bool Pol::IsPntOnEdgePolygon(const Vec3<double>& p, int& k, double& t, double tol) const
{
    k = -1;
    t = -1;
    const int n = chain.m_count;
    if (!IsChainValid()) return false;
    for (int j = 0; j < n; ++j) {
        Vec3<double> a(0, 0, 0), b(0, 0, 0);
        EdgPnts(a, b, j);
        // The first edge within tol is taken, not the nearest; calculateNearestEdgIndex finds that
        // one. At the vertex shared by edges 1 and 2 the answer is edge 1. Without a hit, k and t
        // both stay -1.
        if (DistPntEdg(p, a, b) < tol) {
            k = j;
            t = CalculateEdg_t(j, p);
            return true;
        }
    }
    return false;
}

bool Pol::IsPolOnCS(const CSys<double>& cs, double tol) const
{
    if (!IsChainValid()) return false;
    for (int k = 0; k < chain.m_count; ++k)
        if (std::fabs(ProjectionPntToLineNorm(pnts->pos.m_array[chain[k]], cs.origin, cs.K)) > tol) return false;
    return true;
}

bool Pol::IsPolEdgOnLine(int k, const Vec3<double>& a, const Vec3<double>& b, double tol) const
{
    const int n = chain.m_count;
    if (k < 0 || k >= n || !IsChainValid() || (b - a).Length() == 0) return false;
    const Vec3<double>& p = pnts->pos.m_array[chain[k]];
    const Vec3<double>& q = pnts->pos.m_array[chain[(k + 1) % n]];
    // Testing the two ends is enough, since no point between them is farther from a straight line
    // than the farther end.
    return p.DistLine(a, b) < tol && q.DistLine(a, b) < tol;
}

bool Pol::IsEqual(const Pol& other, const PolPntI& a, const PolPntI& b) const
{
    if (chain.m_count != other.chain.m_count) return false;
    if (!IsEqualArrayFwdLoop(chain, other.chain, a.pos, b.pos) &&
        !IsEqualArrayRevLoop(chain, other.chain, a.pos, b.pos))
        return false;
    // Sharing the same cycle of points is not enough: polygons whose normals differ by more than
    // 45 degrees count as different, and so does one without a normal.
    Vec3<double> n1, n2;
    if (!CalcPolNorm(n1) || !other.CalcPolNorm(n2)) return false;
    const double angle = n1.Angle(n2);
    return angle >= 0 && angle <= kQuarterPi;
}

// ---- changes ----

bool Pol::AlignPolToPol(const Pol& other, int i, int j)
{
    const int n = chain.m_count, m = other.chain.m_count;
    // i and j are edge positions in the two chains. True means the loop was flipped; false covers
    // bad positions, edges that do not match and loops that already run in opposite directions.
    if (i < 0 || i >= n || j < 0 || j >= m) return false;
    const int a = chain[i], b = chain[(i + 1) % n], c = other.chain[j], d = other.chain[(j + 1) % m];
    // Neighbours that run alike walk their shared edge in opposite directions. (The orientation a
    // projection caches tells whether its frame's corner is reflex, not how the loop runs.)
    if (a != c || b != d) return false;
    // The cached projection was built from the old vertex order, so it cannot outlive the flip.
    pol2D.ResetObj();
    FlipPolNorm(chain);
    return true;
}

void Pol::FlattenPolygon()
{
    if (!pol2D || !IsChainValid()) return;
    const CSys<double> cs = pol2D->cs;
    for (int k = 0; k < chain.m_count; ++k) {
        // This refers to the mesh's own point, so flattening also moves every other polygon that
        // uses it; only this polygon's projection and box are renewed below.
        Vec3<double>& p = pnts->pos.m_array[chain[k]];
        Vec3<double> q = p;
        // A line through the point along K meets the plane at its perpendicular foot. q starts as
        // the point itself, so it stays put if no intersection is written.
        intersectLinePlaneNorm(q, Vec3<double>(p), cs.K, cs.origin, cs.K);
        p = q;
    }
    pol2D.ResetObj();
    RefreshBox();
}

void Pol::IncludePicks(const Container<ItemObj<int, ItemObj<int, PolPick<double>>>>& picks)
{
    const int n = chain.m_count;
    if (n < 1 || !pnts) return;
    struct NewPnt {
        int edg;
        double t;
        int pnt;
    };
    DynamicArray<NewPnt> add;
    for (int k = 0; k < picks.Count(); ++k) {
        const ItemObj<int, ItemObj<int, PolPick<double>>>* e = picks[k];
        if (!e || !e->Obj() || !e->Obj()->Obj()) continue;
        // The outer key is the edge position, the inner key the mesh point to insert, and the pick
        // supplies only the parameter along the edge.
        const int edg = e->item, pnt = e->Obj()->item;
        const double t = e->Obj()->Obj()->EdgT();
        if (edg < 0 || edg >= n || pnt < 0 || pnt >= pnts->Count() || !IsInnerPickT(t)) continue;
        add.Add(NewPnt{edg, t, pnt}, picks.Count());
    }
    pol2D.ResetObj();
    if (add.m_count == 0) return;
    // The single forward pass below needs the points grouped by edge and ascending along it. Being
    // stable, the sort keeps points with equal parameters in pick order.
    std::stable_sort(add.m_array, add.m_array + add.m_count,
                     [](const NewPnt& x, const NewPnt& y) { return x.edg < y.edg || (x.edg == y.edg && x.t < y.t); });
    DynamicArray<int> out;
    out.ReAlloc(n + add.m_count);
    if (out.m_count != n + add.m_count) return;
    int w = 0;
    for (int k = 0, a = 0; k < n; ++k) {
        out[w++] = chain[k];
        // With chain 5, 6, 7, point 8 at 0.3 and 9 at 0.7 on edge 0, and 10 on edge 2, the result
        // is 5, 8, 9, 6, 7, 10. Points on the last edge end up at the end of the chain.
        for (; a < add.m_count && add[a].edg == k; ++a) out[w++] = add[a].pnt;
    }
    chain = out;
    RefreshBox();
}

bool Pol::MergePolPointsBB(const BBox<double, false>& bx, const DynamicArray<int>& cand, double tol)
{
    if (!IsChainValid() || !box.IsBoxOverlap(bx, tol)) return false;
    // Every candidate is checked before Merge runs, so one bad index refuses the call before
    // anything has changed.
    for (int k = 0; k < cand.m_count; ++k)
        if (cand[k] < 0 || cand[k] >= pnts->Count()) return false;
    if (!pnts->Merge(cand, chain, tol)) return false;
    RefreshBox();
    return true;
}

bool Pol::MergePolPointsBB(const BBox<double, false>& bx, const GridArray<int>& cand, double tol)
{
    if (!IsChainValid() || !box.IsBoxOverlap(bx, tol)) return false;
    // A cell holding -1 is out of range too, so a partly filled grid is refused as a whole.
    for (int i = 0; i < cand.nRows; ++i)
        for (int j = 0; j < cand.nCols; ++j)
            if (cand.rows[i][j] < 0 || cand.rows[i][j] >= pnts->Count()) return false;
    if (!pnts->Merge(cand, chain, tol)) return false;
    RefreshBox();
    return true;
}

// ---- export ----

void Pol::ExportEdges(Container<BaseSegment<double>>& out, bool copyPnts) const
{
    if (chain.m_count < 3 || !IsChainValid()) return;
    Container<DynamicArray<int>> loops;
    SeparateIh(loops, false, false);
    int total = 0;
    for (int l = 0; l < loops.Count(); ++l)
        if (loops[l] && loops[l]->m_count >= 3) total += loops[l]->m_count;
    // The container grows at least by its own size, so exporting a whole mesh stays linear.
    const int step = std::max(total, out.Count());
    const VectorArray<Vec3<double>, double>& pos = pnts->pos;
    for (int l = 0; l < loops.Count(); ++l) {
        const DynamicArray<int>* loop = loops[l];
        if (!loop || loop->m_count < 3) continue;
        const int m = loop->m_count;
        for (int k = 0; k < m; ++k) {
            // The modulo closes the loop: with m = 4, the last edge joins entry 3 to entry 0.
            const int a = (*loop)[k], b = (*loop)[(k + 1) % m];
            LineSegment<double>* s = nullptr;
            if (copyPnts) {
                s = new (std::nothrow) LineSegment<double>();
                if (s) s->AllocLine(pos.m_array[a], pos.m_array[b]);
            } else {
                s = new (std::nothrow) LineSegment<double>(pos, a, b);
            }
            // A segment that cannot be allocated is noted and skipped while the rest are still
            // exported, so out may gain fewer than total.
            if (s) out.Move(s, step);
            else NoteAllocFailure();
        }
    }
}
