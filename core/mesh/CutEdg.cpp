// Cutting two meshes against each other and cutting a mesh with free segments: the snap before the
// cut (Snap), the search for points earlier cuts made (FindExistingRun) and the edge cut
// (EdgeCutRun).

#include "core/mesh/CutEdg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/mesh/MeshCheck.h"
#include "core/mesh/geometry_common.h"

namespace {

using V3 = Vec3<double>;
using Rec = PNTEDGPARAMPARAM;

// Directions within this of a right angle to the polygon's normal lie in its plane.
constexpr double kSkipAngle = VEC_PI / 2.0 - 0.001;

// The one merge rule of the cutting: no coordinate differs by more than tol (as the weld merges
// points), also where a cut's end meets a crossing.
bool Coincide(const V3& a, const V3& b, double tol)
{
    return IsWithinTol(a.x - b.x, tol) && IsWithinTol(a.y - b.y, tol) && IsWithinTol(a.z - b.z, tol);
}

double Dist(const V3& a, const V3& b) { return (b - a).Length(); }

// Empties every row and makes room for rows rows; the rows grow into the table's pooled blocks,
// which are kept (the rows with buffers of their own keep those).
template <class T, int A, int B>
void EmptyRows(DynamicArray2D<T, A, B>& t, int rows)
{
    t.UsePool(true);
    t.EmptyPooled();
    for (int r = 0; r < t.m_allocated; ++r) t.m_counts[r] = 0;
    if (rows > t.m_allocated) t.ReAllocMem(rows);
    t.m_used = rows < t.m_allocated ? rows : t.m_allocated;
}

// Removes the first entry equal to v by moving the row's last entry into its place.
void RemoveFromRow(DynamicArray2D<int, 1, 16>& t, int row, int v)
{
    const int n = t.Count(row);
    int* items = n > 0 ? t.RowM(row) : nullptr;
    for (int k = 0; k < n; ++k) {
        if (items[k] != v) continue;
        items[k] = items[n - 1];
        t.m_counts[row] = n - 1;
        return;
    }
}

// Unit normal of the polygon's first corner that yields one; zero for a degenerate polygon.
V3 PolNormal(const Pol* p)
{
    V3 n(0.0, 0.0, 0.0);
    if (p == nullptr || !p->CalcPolNorm(n)) return V3(0.0, 0.0, 0.0);
    const double l = n.Length();
    return l > 0.0 ? n * (1.0 / l) : V3(0.0, 0.0, 0.0);
}

// p lies on the polygon's plane within tol, by the rule of the plane crossings.
bool OnPlane(const Pol& pol, const V3& p, double tol)
{
    if (!pol.pol2D) return false;
    const CSys<double>& cs = pol.pol2D->cs;
    const double nn = cs.K.Dot(cs.K);
    return nn > 0.0 && IsWithinTol((p - cs.origin).Dot(cs.K) / nn, tol);
}

int ChainPos(const Pol& p, int pt)
{
    if (pt < 0) return -1;
    for (int k = 0; k < p.chain.m_count; ++k)
        if (p.chain.m_array[k] == pt) return k;
    return -1;
}

}  // namespace

// ---- construction ----

CutEdg::CutEdg(const Polys& src, bool newElems, const CSys<double>* cs) : Polys(src, newElems, cs)
{
    ReAllocEdgesMem();
    AllocMissing2D();
    polTopo.Reset();
    polTopo.AllocPntPolI();
    surfTopo.AllocPntSurfI();
    surfTopo.AllocEdges();
}

CutEdg::CutEdg(Elements& e) : Polys(e, false, false, false) { ReAllocEdgesMem(); }

CutEdg::CutEdg(const CutEdg& src) : Polys(src, false, nullptr)
{
    edgPnts = src.edgPnts;
    pntPolEdgT.CopyToNew(src.pntPolEdgT);
    pntEdgPntI.CopyToNew(src.pntEdgPntI);
    edgPnt0 = src.edgPnt0;
    edgPnt1 = src.edgPnt1;
    polEdgPnts.CopyToNew(src.polEdgPnts);
    polInPnts.CopyToNew(src.polInPnts);
    polCut = src.polCut;
    AllocMissing2D();
    polTopo.Reset();
    polTopo.AllocPntPolI();
}

CutEdg::~CutEdg() = default;

void CutEdg::ReAllocEdgesMem()
{
    const int np = pnts.Count();
    const int nPol = pols.Count();
    edgPnts = pnts.pos;
    EmptyRows(pntPolEdgT, np);
    EmptyRows(pntEdgPntI, np);
    edgPnt0.m_count = 0;
    edgPnt1.m_count = 0;
    edgPnt0.ReAllocMem(nPol);
    edgPnt1.ReAllocMem(nPol);
    EmptyRows(polEdgPnts, nPol);
    EmptyRows(polInPnts, nPol);
    polCut.ReAlloc(nPol);
    for (int k = 0; k < polCut.m_count; ++k) polCut.m_array[k] = false;
}

// ---- records ----

namespace {

// Growth of the lists that take every new point, edge or place: in proportion to their size, so that
// a large cut does not copy them over and over.
int Step(int count, int least) { return count > least ? count : least; }

template <class T, int A, int B>
void AddToRow(DynamicArray2D<T, A, B>& t, int row, const T& v, int least)
{
    t.Add(row, v, Step(t.Count(row), least), Step(t.m_allocated / 2, 64));
}

}  // namespace

void CutEdg::add_pntpoledgt(int pol, int p, int e, double t)
{
    if (pol < 0 || pol >= pols.Count() || pols[pol] == nullptr || p < 0) return;
    const Pol& src = *pols[pol];
    const auto mark = [this](int f) {
        if (f >= 0 && f < polCut.m_count) polCut.m_array[f] = true;
    };
    if (e < 0 || e >= src.chain.m_count) {
        AddToRow(polInPnts, pol, p, 16);
        AddToRow(pntPolEdgT, p, st_POLEDGPARAM{pol, -1, -1.0}, 4);
        mark(pol);
        return;
    }
    const int n = src.chain.m_count;
    const int a = src.chain.m_array[e];
    const int b = src.chain.m_array[(e + 1) % n];
    DynamicArray<PolEdgPntI> incid;
    polTopo.TwoPntIncidPolys(a, b, incid, false);
    if (incid.m_count == 0) incid.Add(PolEdgPntI{pol, e, 0});  // no incidence table: the polygon alone
    for (int k = 0; k < incid.m_count; ++k) {
        const int f = incid.m_array[k].pol;
        const int ef = incid.m_array[k].edg;
        if (f < 0 || f >= pols.Count() || pols[f] == nullptr) continue;
        mark(f);
        if (!OnBoundaryOf(p, f)) AddToRow(polEdgPnts, f, p, 16);
        const double tf = pols[f]->chain.m_array[ef] == a ? t : 1.0 - t;
        AddToRow(pntPolEdgT, p, st_POLEDGPARAM{f, ef, tf}, 4);
    }
}

void CutEdg::remove_pntpoledgt(int p)
{
    const int n = pntPolEdgT.Count(p);
    if (n <= 0) return;
    const st_POLEDGPARAM* recs = pntPolEdgT.Row(p);
    for (int k = 0; k < n; ++k) {
        const int f = recs[k].polI;
        if (recs[k].edgI == -1) RemoveFromRow(polInPnts, f, p);
        else RemoveFromRow(polEdgPnts, f, p);
    }
    pntPolEdgT.m_counts[p] = 0;
}

void CutEdg::modifyExistingEdgPnt(int p, int q, const st_POLEDGPARAM* rec)
{
    if (p < pnts.Count() || p >= edgPnts.m_count || p == q) return;
    if (q != -1) {
        if (q < 0 || q >= edgPnts.m_count) return;
        remove_pntpoledgt(p);
        const int n = pntEdgPntI.Count(p);
        for (int k = 0; k < n; ++k) {
            const EDGPNTI ep = pntEdgPntI.Row(p)[k];
            if (ep.cutEdgI < 0 || ep.cutEdgI >= EdgCount()) continue;
            (ep.isEnd == 0 ? edgPnt0 : edgPnt1).m_array[ep.cutEdgI] = q;
            AddToRow(pntEdgPntI, q, ep, 4);
        }
        if (n > 0) pntEdgPntI.m_counts[p] = 0;
        return;
    }
    if (rec == nullptr) return;
    const st_POLEDGPARAM r = *rec;
    remove_pntpoledgt(p);
    add_pntpoledgt(r.polI, p, r.edgI, r.edg_t);
}

const st_POLEDGPARAM* CutEdg::find_pntpoledgt(int p, int pol) const
{
    const int n = pntPolEdgT.Count(p);
    for (int k = 0; k < n; ++k)
        if (pntPolEdgT.Row(p)[k].polI == pol) return pntPolEdgT.Row(p) + k;
    return nullptr;
}

int CutEdg::findPntInsidePol_threshold(int pol, const Vec3<double>& pos, double tol) const
{
    const int n = polInPnts.Count(pol);
    for (int k = 0; k < n; ++k) {
        const int q = polInPnts.Row(pol)[k];
        if (q >= 0 && q < edgPnts.m_count && Coincide(edgPnts.m_array[q], pos, tol)) return q;
    }
    return -1;
}

int CutEdg::findConnectionPntOnPolygonEdges(int pol, int, const Vec3<double>& pos, double tol) const
{
    const int n = polEdgPnts.Count(pol);
    for (int k = 0; k < n; ++k) {
        const int q = polEdgPnts.Row(pol)[k];
        if (q >= 0 && q < edgPnts.m_count && Coincide(edgPnts.m_array[q], pos, tol)) return q;
    }
    return -1;
}

bool CutEdg::edgeAlreadyExist(int, int p, int q) const
{
    if (p == -1 || q == -1) return false;
    const int n = pntEdgPntI.Count(p);
    for (int k = 0; k < n; ++k) {
        const EDGPNTI ep = pntEdgPntI.Row(p)[k];
        if (ep.cutEdgI < 0 || ep.cutEdgI >= EdgCount()) continue;
        const int other = ep.isEnd == 0 ? edgPnt1.m_array[ep.cutEdgI] : edgPnt0.m_array[ep.cutEdgI];
        if (other == q) return true;
    }
    return false;
}

bool CutEdg::OnBoundaryOf(int p, int pol) const
{
    for (int k = 0; k < pntPolEdgT.Count(p); ++k)
        if (pntPolEdgT.Row(p)[k].polI == pol && pntPolEdgT.Row(p)[k].edgI != -1) return true;
    return false;
}

bool CutEdg::OnFaceBeside(int p, int pol, int e) const
{
    if (pol < 0 || pol >= pols.Count() || pols[pol] == nullptr) return false;
    const Pol& src = *pols[pol];
    const int n = src.chain.m_count;
    if (e < 0 || e >= n) return false;
    DynamicArray<PolEdgPntI> incid;
    polTopo.TwoPntIncidPolys(src.chain.m_array[e], src.chain.m_array[(e + 1) % n], incid, false);
    for (int k = 0; k < incid.m_count; ++k)
        if (incid.m_array[k].pol != pol && OnBoundaryOf(p, incid.m_array[k].pol)) return true;
    return false;
}

int CutEdg::findEquivalentEdgePnt(const CutEdg& partner, int p) const
{
    const int n = partner.pntEdgPntI.Count(p);
    for (int k = 0; k < n; ++k) {
        const EDGPNTI ep = partner.pntEdgPntI.Row(p)[k];
        if (ep.cutEdgI < 0 || ep.cutEdgI >= EdgCount()) continue;
        return ep.isEnd == 0 ? edgPnt0.m_array[ep.cutEdgI] : edgPnt1.m_array[ep.cutEdgI];
    }
    return -1;
}

int CutEdg::addEdge(int pol, Rec& r0, Rec& r1, double)
{
    if (pol < 0 || pol >= pols.Count() || pols[pol] == nullptr) return -1;
    const Pol& src = *pols[pol];
    const int edge = EdgCount();
    if (pol < polCut.m_count) polCut.m_array[pol] = true;
    for (Rec* r : {&r0, &r1}) {
        if (r->pntI == -1 && r->polPntI >= 0 && r->polPntI < src.chain.m_count) r->pntI = src.chain.m_array[r->polPntI];
        if (r->pntI == -1) {
            edgPnts.Add(r->pnt, Step(edgPnts.m_count, 64));
            r->pntI = edgPnts.m_count - 1;
            add_pntpoledgt(pol, r->pntI, r->edgI, r->edg_t);
        } else if (r->pntI < pnts.Count()) {
            DynamicArray<int> incid;
            polTopo.PntIncidPolys(r->pntI, incid);
            for (int k = 0; k < incid.m_count; ++k)
                if (incid.m_array[k] >= 0 && incid.m_array[k] < polCut.m_count) polCut.m_array[incid.m_array[k]] = true;
        }
    }
    AddToRow(pntEdgPntI, r0.pntI, EDGPNTI{edge, 0}, 4);
    AddToRow(pntEdgPntI, r1.pntI, EDGPNTI{edge, 1}, 4);
    edgPnt0.Add(r0.pntI, Step(edge, 64));
    edgPnt1.Add(r1.pntI, Step(edge, 64));
    return edge;
}

// ---- cutting ----

void CutEdg::fixEdgeCuts(Pol& pol, DynamicArray<Rec>& list, double tol)
{
    const int n = list.m_count;
    if (n < 2) return;
    const Rec first = list.m_array[0];
    const Rec last = list.m_array[n - 1];
    int j = 0;
    while (j + 1 < n) {
        Rec& c0 = list.m_array[j];
        Rec& c1 = list.m_array[j + 1];
        if (Coincide(c0.pnt, c1.pnt, tol) && std::abs(c0.edgI - c1.edgI) > 2 &&
            !pol.IsCutEdgInsidePolygon(c0, first, tol) && !pol.IsCutEdgInsidePolygon(c1, last, tol)) {
            const Rec t = c0;
            c0 = c1;
            c1 = t;
            j += 2;
        } else {
            ++j;
        }
    }
}

bool CutEdg::EntersPolygon(int pol, const Rec& from, const Rec& to, double tol)
{
    if (pol < 0 || pol >= pols.Count() || pols[pol] == nullptr) return false;
    // A cut point of this mesh is no chain entry: its record's edge places it.
    if (from.pntI >= pnts.Count()) {
        Rec r = from;
        r.polPntI = -1;
        return pols[pol]->IsCutEdgInsidePolygon(r, to, tol);
    }
    return IsCutEdgInsidePolygon(pol, from, to, tol);
}

namespace {

// Merges the new point p of m into its new point q, q taking p's places too: one place that two
// crossings within tol of each other reached.
void MergeCutPoint(CutEdg& m, int p, int q)
{
    for (int k = 0; k < m.pntPolEdgT.Count(p); ++k) {
        const st_POLEDGPARAM r = m.pntPolEdgT.Row(p)[k];
        bool known = false;
        for (int i = 0; i < m.pntPolEdgT.Count(q) && !known; ++i)
            known = m.pntPolEdgT.Row(q)[i].polI == r.polI && m.pntPolEdgT.Row(q)[i].edgI == r.edgI;
        if (known) continue;
        if (r.edgI == -1) AddToRow(m.polInPnts, r.polI, q, 16);
        else if (!m.OnBoundaryOf(q, r.polI)) AddToRow(m.polEdgPnts, r.polI, q, 16);
        AddToRow(m.pntPolEdgT, q, r, 4);
    }
    m.modifyExistingEdgPnt(p, q, nullptr);
}

// Edge e of polygon pol is a crease: a polygon on it lies in another plane (a diagonal of a face
// given as triangles is none; a cut point along it may move along the face without changing it).
bool Crease(const Polys& m, int pol, int e)
{
    if (pol < 0 || pol >= m.pols.Count() || m.pols[pol] == nullptr) return false;
    const Pol& src = *m.pols[pol];
    const int n = src.chain.m_count;
    if (e < 0 || e >= n) return false;
    const V3 np = PolNormal(&src);
    DynamicArray<PolEdgPntI> incid;
    m.polTopo.TwoPntIncidPolys(src.chain.m_array[e], src.chain.m_array[(e + 1) % n], incid, false);
    for (int k = 0; k < incid.m_count; ++k) {
        const int f = incid.m_array[k].pol;
        if (f != pol && f >= 0 && f < m.pols.Count() && PolNormal(m.pols[f]).Dot(np) < 1.0 - 1e-12) return true;
    }
    return incid.m_count < 2;
}

// The new point p lies on a crease of the mesh.
bool OnCrease(const CutEdg& m, int p)
{
    for (int k = 0; k < m.pntPolEdgT.Count(p); ++k) {
        const st_POLEDGPARAM& r = m.pntPolEdgT.Row(p)[k];
        if (r.edgI >= 0 && Crease(m, r.polI, r.edgI)) return true;
    }
    return false;
}

// The new point p lies on edges of the mesh, none of them a crease.
bool OnDiagonalsOnly(const CutEdg& m, int p)
{
    bool on = false;
    for (int k = 0; k < m.pntPolEdgT.Count(p); ++k) {
        const st_POLEDGPARAM& r = m.pntPolEdgT.Row(p)[k];
        if (r.edgI < 0) continue;
        if (Crease(m, r.polI, r.edgI)) return false;
        on = true;
    }
    return on;
}

}  // namespace

void CutEdg::CacheFaces(bool on)
{
    FaceCache& c = m_faces;
    c.on = false;
    if (!on) return;
    const int n = pols.Count();
    c.normalKnown.ReAlloc(n);
    c.normal.ReAlloc(n);
    c.adjAt.ReAlloc(n);
    c.adjLen.ReAlloc(n);
    c.adjPols.m_count = c.adjNormals.m_count = 0;
    if (c.normalKnown.m_count != n || c.normal.m_count != n || c.adjAt.m_count != n || c.adjLen.m_count != n) return;
    for (int p = 0; p < n; ++p) {
        c.normalKnown.m_array[p] = 0;
        c.adjAt.m_array[p] = -1;
    }
    c.on = true;
}

Vec3<double> CutEdg::FaceNormal(int p)
{
    FaceCache& c = m_faces;
    const Pol* pol = p >= 0 && p < pols.Count() ? pols[p] : nullptr;
    if (!c.on || p < 0 || p >= c.normal.m_count) return PolNormal(pol);
    if (!c.normalKnown.m_array[p]) {
        c.normal.m_array[p] = PolNormal(pol);
        c.normalKnown.m_array[p] = 1;
    }
    return c.normal.m_array[p];
}

void CutEdg::FaceNeighbours(int p, DynamicArray<int>& adj, DynamicArray<V3>& adjN)
{
    FaceCache& c = m_faces;
    const bool cached = c.on && p >= 0 && p < c.adjAt.m_count;
    if (cached && c.adjAt.m_array[p] >= 0) {
        const int at = c.adjAt.m_array[p], len = c.adjLen.m_array[p];
        adj.m_array = AddArrayToArray(adj.m_array, adj.m_count, adj.m_capacity, c.adjPols.m_array + at, len);
        adjN.m_array = AddArrayToArray(adjN.m_array, adjN.m_count, adjN.m_capacity, c.adjNormals.m_array + at, len);
        return;
    }
    polTopo.PolIncidPolys(p, adj);
    for (int k = 0; k < adj.m_count; ++k) adjN.Add(FaceNormal(adj.m_array[k]), adj.m_count);
    if (!cached || adjN.m_count != adj.m_count) return;
    const int at = c.adjPols.m_count;
    if (c.adjPols.m_capacity < at + adj.m_count) {
        // The shared lists grow by half at least.
        const int room = at + adj.m_count + (at > 128 ? at / 2 : 64);
        c.adjPols.ReAllocMem(room);
        c.adjNormals.ReAllocMem(room);
    }
    c.adjPols.m_array =
        AddArrayToArray(c.adjPols.m_array, c.adjPols.m_count, c.adjPols.m_capacity, adj.m_array, adj.m_count);
    c.adjNormals.m_array = AddArrayToArray(c.adjNormals.m_array, c.adjNormals.m_count, c.adjNormals.m_capacity,
                                           adjN.m_array, adjN.m_count);
    if (c.adjPols.m_count != at + adj.m_count || c.adjNormals.m_count != at + adj.m_count) {
        c.adjPols.m_count = c.adjNormals.m_count = at;
        return;
    }
    c.adjAt.m_array[p] = at;
    c.adjLen.m_array[p] = adj.m_count;
}

// The search of solveCutEdgBasePol_FindExisting, run on X for one crossing: the candidates (the
// ends of y's edge, or its vertex, and the points earlier cuts made on them), X's match for each in
// turn, then ry from the point rx took.
struct CutEdg::FindExistingRun {
    CutEdg& X;
    CutEdg& Y;
    const int x, y;
    Rec& rx;
    Rec& ry;
    const double tol;
    const Pol& px;
    const Pol& py;
    const int ny;
    const V3 n;
    V3 d{0.0, 0.0, 0.0};
    FindLists& lists;
    bool adjFound = false;
    V3 creaseAt{0.0, 0.0, 0.0};
    bool onCrease = false;

    FindExistingRun(CutEdg& mx, CutEdg& my, int ix, int iy, Rec& r0, Rec& r1, double t)
        : X(mx),
          Y(my),
          x(ix),
          y(iy),
          rx(r0),
          ry(r1),
          tol(t),
          px(*mx.pols[ix]),
          py(*my.pols[iy]),
          ny(py.chain.m_count),
          n(mx.FaceNormal(ix)),
          lists(mx.m_find)
    {
    }

    void Run();
    void AddCand(int p, const V3& dir, double dist);
    void CollectOnEdge();
    void CollectAtVertex();
    void CollectEarlier();
    bool Match(const PntPosT<double>& cd);
    bool MatchOnNeighbour(int q, const PntPosT<double>& cd);
    void ToCrease(int q);
    void MirrorToY();
    // x's neighbours and their normals, found when a candidate first needs them (nothing before
    // that changes the topology or a face).
    void Neighbours()
    {
        if (adjFound) return;
        adjFound = true;
        X.FaceNeighbours(x, lists.adj, lists.adjN);
    }
};

void CutEdg::FindExistingRun::AddCand(int p, const V3& dir, double dist)
{
    PntPosT<double> c;
    c.pntI = p;
    c.dir = dir;
    c.dist = dist;
    lists.cand.Add(c, 8);
}

void CutEdg::FindExistingRun::CollectOnEdge()
{
    const int a = py.chain.m_array[ry.edgI], b = py.chain.m_array[(ry.edgI + 1) % ny];
    AddCand(a, d, Dist(Y.edgPnts.m_array[a], ry.pnt));
    AddCand(b, d, Dist(Y.edgPnts.m_array[b], ry.pnt));
    py.GetEdgMultiEdg(lists.edges, ry.edgI);
    for (int k = 0; k < lists.edges.m_count; ++k) lists.dirs.Add(d, 2);
    // A point an earlier cut made on a face beside that edge, where it coincides with the crossing
    // (a diagonal of Y passing within tol of Y's edge near their corner crosses x's plane within
    // tol of where that edge does): one place, else the cut line has a gap there.
    DynamicArray<PolEdgPntI>& beside = lists.beside;
    beside.m_count = 0;
    Y.polTopo.TwoPntIncidPolys(a, b, beside, false);
    for (int k = 0; k < beside.m_count; ++k) {
        const int f = beside.m_array[k].pol;
        if (f == y) continue;
        for (int i = 0; i < Y.polEdgPnts.Count(f); ++i) {
            const int q = Y.polEdgPnts.Row(f)[i];
            if (Y.IsNewPnt(q) && Coincide(Y.edgPnts.m_array[q], ry.pnt, tol))
                AddCand(q, d, Dist(Y.edgPnts.m_array[q], ry.pnt));
        }
    }
}

void CutEdg::FindExistingRun::CollectAtVertex()
{
    const int v = ry.polPntI;
    AddCand(py.chain.m_array[v], n, 0.0);
    const int e0 = (v - 1 + ny) % ny;
    for (int e : {e0, v}) {
        V3 t(0.0, 0.0, 0.0);
        py.CalcEdgTan(t, e);
        lists.edges.Add(e, 2);
        lists.dirs.Add(t, 2);
    }
}

void CutEdg::FindExistingRun::CollectEarlier()
{
    const DynamicArray<int>& edges = lists.edges;
    const DynamicArray<V3>& dirs = lists.dirs;
    const int nb = Y.polEdgPnts.Count(y);
    for (int k = 0; k < nb; ++k) {
        const int q = Y.polEdgPnts.Row(y)[k];
        const int nr = Y.pntPolEdgT.Count(q);
        for (int r = 0; r < nr; ++r) {
            const st_POLEDGPARAM& pr = Y.pntPolEdgT.Row(q)[r];
            if (pr.polI != y || pr.edgI < 0) continue;
            // dirs may be short of edges when memory ran short.
            for (int e = 0; e < edges.m_count && e < dirs.m_count; ++e)
                if (edges.m_array[e] == pr.edgI) AddCand(q, dirs.m_array[e], Dist(Y.edgPnts.m_array[q], ry.pnt));
        }
    }
}

// A crossing of a crease of x that takes a point an earlier cut made on diagonals only (a diagonal
// of x's neighbour crossing y within tol of where the crease does) moves that point to the
// crease's place, so the faces on the crease keep their planes.
void CutEdg::FindExistingRun::ToCrease(int q)
{
    if (!onCrease || !X.IsNewPnt(q) || !OnDiagonalsOnly(X, q)) return;
    X.edgPnts.m_array[q] = creaseAt;
    rx.pnt = creaseAt;
    const int r = Y.findEquivalentEdgePnt(X, q);
    if (r >= 0 && r < Y.edgPnts.m_count && Y.IsNewPnt(r)) Y.edgPnts.m_array[r] = creaseAt;
}

bool CutEdg::FindExistingRun::Match(const PntPosT<double>& cd)
{
    // A candidate along a direction in x's plane is another place unless it coincides.
    if (n.Angle(cd.dir) > kSkipAngle && !IsWithinTol(cd.dist, tol)) return false;
    const int q = X.findEquivalentEdgePnt(Y, cd.pntI);
    if (q < 0 || q >= X.edgPnts.m_count) return false;
    const int l = q < X.pnts.Count() ? ChainPos(px, q) : -1;
    if (l >= 0) {
        rx.pntI = q;
        rx.polPntI = l;
        rx.pnt = X.edgPnts.m_array[q];
        rx.edgI = -1;
        rx.edg_t = -1.0;
        return true;
    }
    if (const st_POLEDGPARAM* on = X.find_pntpoledgt(q, x)) {
        rx.pntI = q;
        rx.polPntI = -1;
        rx.pnt = X.edgPnts.m_array[q];
        rx.edgI = on->edgI;
        rx.edg_t = on->edg_t;
        return true;
    }
    // A point an earlier cut made on a face that shares x's edge at the crossing, where it
    // coincides with the crossing: one place, so the crossing takes it and it lies on the edge too.
    if (q >= X.pnts.Count() && rx.polPntI < 0 && rx.edgI >= 0 && rx.edgI < px.chain.m_count &&
        Coincide(X.edgPnts.m_array[q], rx.pnt, tol) && X.OnFaceBeside(q, x, rx.edgI)) {
        ToCrease(q);
        X.add_pntpoledgt(x, q, rx.edgI, rx.edg_t);
        rx.pntI = q;
        rx.pnt = X.edgPnts.m_array[q];
        return true;
    }
    return MatchOnNeighbour(q, cd);
}

bool CutEdg::FindExistingRun::MatchOnNeighbour(int q, const PntPosT<double>& cd)
{
    int nPol = -1;
    const st_POLEDGPARAM* onN = nullptr;
    Neighbours();
    const DynamicArray<int>& adj = lists.adj;
    const DynamicArray<V3>& adjN = lists.adjN;
    for (int k = 0; k < adj.m_count && k < adjN.m_count; ++k) {
        const double ang = adjN.m_array[k].Angle(cd.dir);
        if (!(ang >= 0.0 && ang < kSkipAngle)) continue;
        onN = X.find_pntpoledgt(q, adj.m_array[k]);
        if (onN != nullptr) {
            nPol = adj.m_array[k];
            break;
        }
    }
    if (nPol < 0) return false;
    const Pol& pn = *X.pols[nPol];
    if (onN->edgI == -1) {
        const int k = px.calculateNearestEdgIndex(X.edgPnts.m_array[q]);
        if (k < 0) return false;
        const int a = px.chain.m_array[k], b = px.chain.m_array[(k + 1) % px.chain.m_count];
        if (ArrayFindTwoItemsSequenceFwdRevLoop(pn.chain, a, b) < 0) return false;
        const double t = px.CalculateEdg_t(k, X.edgPnts.m_array[q]);
        // Only a point at the crossing or on that edge is the crossing there: farther along Y's
        // edge it is another place of the line (a line crossing x's plane at an angle meets it
        // once, at rx).
        V3 ea(0.0, 0.0, 0.0), eb(0.0, 0.0, 0.0);
        px.EdgPnts(ea, eb, k);
        if (!Coincide(X.edgPnts.m_array[q], rx.pnt, tol) && !Coincide(ea + (eb - ea) * t, X.edgPnts.m_array[q], tol))
            return false;
        const st_POLEDGPARAM to{x, k, t};
        X.modifyExistingEdgPnt(q, -1, &to);
        rx.pntI = q;
        rx.polPntI = -1;
        rx.pnt = X.edgPnts.m_array[q];
        rx.edgI = k;
        rx.edg_t = t;
        return true;
    }
    const int ne = pn.chain.m_count;
    const int e = onN->edgI;
    for (int u : {pn.chain.m_array[e], pn.chain.m_array[(e + 1) % ne]}) {
        const int lu = ChainPos(px, u);
        // Two records of one place lie within 2 tol of each other (each within tol of it); a
        // vertex farther off is another place, and merging q into it would move the cut line.
        if (lu < 0 || !Coincide(X.edgPnts.m_array[q], X.edgPnts.m_array[u], 2 * tol)) continue;
        X.modifyExistingEdgPnt(q, u, nullptr);
        rx.pntI = u;
        rx.polPntI = lu;
        rx.pnt = X.edgPnts.m_array[u];
        rx.edgI = -1;
        rx.edg_t = -1.0;
        return true;
    }
    return false;
}

void CutEdg::FindExistingRun::MirrorToY()
{
    if (rx.pntI < 0) return;
    const int r = Y.findEquivalentEdgePnt(X, rx.pntI);
    if (r < 0 || r >= Y.edgPnts.m_count) return;
    const int c = r < Y.pnts.Count() ? ChainPos(py, r) : -1;
    if (c >= 0) {
        ry.pntI = r;
        ry.polPntI = c;
        ry.pnt = Y.edgPnts.m_array[r];
        ry.edgI = -1;
        ry.edg_t = -1.0;
    } else if (const st_POLEDGPARAM* on = Y.find_pntpoledgt(r, y)) {
        ry.pntI = r;
        ry.polPntI = -1;
        ry.pnt = Y.edgPnts.m_array[r];
        ry.edgI = on->edgI;
        ry.edg_t = on->edg_t;
    } else if (Y.IsNewPnt(r) && ry.pntI < 0 && ry.polPntI < 0 && ry.edgI >= 0 && ry.edgI < ny &&
               Coincide(Y.edgPnts.m_array[r], ry.pnt, tol) && Y.OnFaceBeside(r, y, ry.edgI)) {
        // The crossing took a point on the face beside y's edge: it lies on that edge too.
        // Where it lay on diagonals only and the crossing is on a crease, the place is the crease's.
        if (X.IsNewPnt(rx.pntI) && !OnCrease(Y, r) && Crease(Y, y, ry.edgI)) {
            Y.edgPnts.m_array[r] = ry.pnt;
            X.edgPnts.m_array[rx.pntI] = ry.pnt;
            rx.pnt = ry.pnt;
        }
        Y.add_pntpoledgt(y, r, ry.edgI, ry.edg_t);
        ry.pntI = r;
        ry.pnt = Y.edgPnts.m_array[r];
    } else if (rx.pntI < X.pnts.Count() && r >= Y.pnts.Count() && ry.pntI < 0 && ry.polPntI < 0 &&
               Dist(ry.pnt, X.edgPnts.m_array[rx.pntI]) <= tol && Coincide(Y.edgPnts.m_array[r], ry.pnt, tol) &&
               Y.OnFaceBeside(r, y, ry.edgI)) {
        // A corner of x within tol of y's edge and of the face beside it (past a corner of two
        // triangles, within tol of both their edges) already has its twin on that face: one
        // place, so the twin lies on y's edge too, else the cut meets the two faces in two points.
        Y.add_pntpoledgt(y, r, ry.edgI, ry.edg_t);
        ry.pntI = r;
        ry.pnt = Y.edgPnts.m_array[r];
    }
}

void CutEdg::FindExistingRun::Run()
{
    py.CalcEdgTan(d, ry.edgI);
    DynamicArray<PntPosT<double>>& cand = lists.cand;
    cand.m_count = 0;
    lists.edges.m_count = lists.dirs.m_count = 0;
    if (ry.polPntI < 0 || ry.polPntI >= ny) CollectOnEdge();
    else CollectAtVertex();
    CollectEarlier();
    if (d.Angle(n) > VEC_PI / 2.0)
        for (int k = 0; k < cand.m_count; ++k) cand.m_array[k].dir = cand.m_array[k].dir * -1.0;
    if (cand.m_count > 1) SortArray<PntPosT<double>>(cand.m_array, 0, cand.m_count - 1);

    lists.adj.m_count = lists.adjN.m_count = 0;
    creaseAt = rx.pnt;
    onCrease = rx.polPntI < 0 && rx.edgI >= 0 && rx.edgI < px.chain.m_count && Crease(X, x, rx.edgI);
    for (int c = 0; c < cand.m_count; ++c)
        if (Match(cand.m_array[c])) break;
    MirrorToY();
}

void CutEdg::solveCutEdgBasePol_FindExisting(int x, CutEdg& Y, int y, Rec& rx, Rec& ry, double tol)
{
    if (x < 0 || x >= pols.Count() || pols[x] == nullptr) return;
    if (y < 0 || y >= Y.pols.Count() || Y.pols[y] == nullptr) return;
    const int ny = Y.pols[y]->chain.m_count;
    if (ny < 2 || ry.edgI < 0 || ry.edgI >= ny) return;
    FindExistingRun run(*this, Y, x, y, rx, ry, tol);
    run.Run();
}

// cutPolygonWithEdge's steps on polygon a of A: the crossings of the segment with it, its ends
// resolved to points earlier cuts made, the twins in B of each crossing, crossings of one place
// merged, then the edges between them (or, with no crossing, the segment inside the polygon).
struct CutEdg::EdgeCutRun {
    CutEdg& A;
    CutEdg& B;
    const int a, b;
    const bool paired;
    const Rec& e0;
    const Rec& e1;
    const double tol;
    Pol& pa;
    DynamicArray<Rec>& cr;
    DynamicArray<Rec>& tw;
    int nc = 0;
    Rec E0, E1;  // the ends in B, resolved to existing points
    Rec s0, s1;  // the ends in A

    EdgeCutRun(CutEdg& ma, CutEdg& mb, int ia, int ib, const Rec& r0, const Rec& r1, double t)
        : A(ma),
          B(mb),
          a(ia),
          b(ib),
          paired(ib != -1),
          e0(r0),
          e1(r1),
          tol(t),
          pa(*ma.pols[ia]),
          cr(ma.m_cuts.edge),
          tw(ma.m_cuts.twins),
          E0(r0),
          E1(r1)
    {
    }

    void Run();
    void ResolveEnds();
    void EndAtEarlierPoint(Rec& r);
    void Twin(const Rec& r, Rec& t) const;
    int AlongEdgeOfB() const;
    void PairCrossings();
    void MergeCoincident();
    void AddCrossingEdges();
    void AddInside();
    // One edge in A and, paired, its twin in B right after, so both get the same number. An edge
    // whose ends coincide would fold to nothing in the split: none is made.
    void AddPair(Rec& r0, Rec& r1, Rec& t0, Rec& t1)
    {
        if ((r0.pntI != -1 && r0.pntI == r1.pntI) || Coincide(r0.pnt, r1.pnt, tol)) return;
        A.addEdge(a, r0, r1, tol);
        if (paired) B.addEdge(b, t0, t1, tol);
    }
    bool Exists(const Rec& r0, const Rec& r1, const Rec& t0, const Rec& t1) const
    {
        return A.edgeAlreadyExist(a, r0.pntI, r1.pntI) || (paired && B.edgeAlreadyExist(b, t0.pntI, t1.pntI));
    }
};

// An end that no point of B led to may lie where an earlier cut made a point of this polygon: one
// place, one point (a diagonal of B passing within tol of B's edge near their corner gives a
// second crossing within tol of the first).
void CutEdg::EdgeCutRun::EndAtEarlierPoint(Rec& r)
{
    if (r.pntI != -1 || r.polPntI >= 0) return;
    int q = A.findConnectionPntOnPolygonEdges(a, r.edgI, r.pnt, tol);
    if (q < 0) q = A.findPntInsidePol_threshold(a, r.pnt, tol);
    if (q < 0) return;
    const st_POLEDGPARAM* on = A.find_pntpoledgt(q, a);
    r.pntI = q;
    r.pnt = A.edgPnts.m_array[q];
    r.edgI = on != nullptr ? on->edgI : -1;
    r.edg_t = on != nullptr ? on->edg_t : -1.0;
}

void CutEdg::EdgeCutRun::ResolveEnds()
{
    s0.pnt = e0.pnt;
    s1.pnt = e1.pnt;
    if (!paired) {
        s0.pntI = A.findPntInsidePol_threshold(a, e0.pnt, tol);
        s1.pntI = A.findPntInsidePol_threshold(a, e1.pnt, tol);
        return;
    }
    if (nc > 0 && Coincide(cr.m_array[0].pnt, e0.pnt, tol)) {
        s0 = cr.m_array[0];
        A.solveCutEdgBasePol_FindExisting(a, B, b, s0, E0, tol);
    } else {
        s0.cut_t = 0.0;
        if (pa.IsPntInsidePolygon(e0.pnt, tol)) A.solveCutEdgBasePol_FindExisting(a, B, b, s0, E0, tol);
    }
    if (nc > 0 && Coincide(cr.m_array[nc - 1].pnt, e1.pnt, tol)) {
        s1 = cr.m_array[nc - 1];
        A.solveCutEdgBasePol_FindExisting(a, B, b, s1, E1, tol);
    } else {
        s1.cut_t = 1.0;
        if (pa.IsPntInsidePolygon(e1.pnt, tol)) A.solveCutEdgBasePol_FindExisting(a, B, b, s1, E1, tol);
    }
    EndAtEarlierPoint(s0);
    EndAtEarlierPoint(s1);
}

// A point of this mesh that already ends a cut edge has its twin in B. Where a new edge from it
// would end on an edge of b while that twin lies inside b within tol (a bridge of b passing within
// tol of the cutter's corner), it ends at the twin: a second point there would leave B's cut line a
// gap.
void CutEdg::EdgeCutRun::Twin(const Rec& r, Rec& t) const
{
    if (!paired || t.pntI != -1 || t.polPntI >= 0 || t.edgI < 0 || !A.IsNewPnt(r.pntI)) return;
    const int q = B.findEquivalentEdgePnt(A, r.pntI);
    if (!B.IsNewPnt(q) || !Coincide(B.edgPnts.m_array[q], t.pnt, tol)) return;
    const st_POLEDGPARAM* on = B.find_pntpoledgt(q, b);
    if (on != nullptr && on->edgI >= 0) return;
    bool inside = false;
    for (int i = 0; !inside && i < B.polInPnts.Count(b); ++i) inside = B.polInPnts.Row(b)[i] == q;
    if (!inside) return;
    t.pntI = q;
    t.pnt = B.edgPnts.m_array[q];
    t.edgI = -1;
    t.edg_t = -1.0;
}

// The edge of b the segment runs along, when its ends are adjacent vertices; else -1.
int CutEdg::EdgeCutRun::AlongEdgeOfB() const
{
    const Pol* pb = paired ? B.pols[b] : nullptr;
    const int nb = pb != nullptr ? pb->chain.m_count : 0;
    int along = -1;
    if (pb == nullptr || E0.polPntI < 0 || E1.polPntI < 0 || nb <= 0) return along;
    if (E1.polPntI == (E0.polPntI + 1) % nb) along = E0.polPntI;
    else if (E0.polPntI == (E1.polPntI + 1) % nb) along = E1.polPntI;
    // A vertex that a bridge visits twice is adjacent to the other end at either visit.
    const int p0 = pb->chain.m_array[E0.polPntI % nb], p1 = pb->chain.m_array[E1.polPntI % nb];
    for (int v = 0; v < nb && along < 0; ++v) {
        const int u = pb->chain.m_array[v], w = pb->chain.m_array[(v + 1) % nb];
        if ((u == p0 && w == p1) || (u == p1 && w == p0)) along = v;
    }
    return along;
}

void CutEdg::EdgeCutRun::PairCrossings()
{
    const Pol* pb = paired ? B.pols[b] : nullptr;
    const int along = AlongEdgeOfB();
    for (int j = 0; j < nc; ++j) {
        Rec& c = cr.m_array[j];
        Rec& t = tw.m_array[j];
        t = Rec{};
        if (!paired) {
            if (c.pntI == -1) c.pntI = A.findConnectionPntOnPolygonEdges(a, c.edgI, c.pnt, tol);
            continue;
        }
        if (Coincide(c.pnt, s0.pnt, tol)) {
            c.pntI = s0.pntI;
            t = E0;
        } else if (Coincide(c.pnt, s1.pnt, tol)) {
            c.pntI = s1.pntI;
            t = E1;
        } else {
            t.pnt = c.pnt;
            if (along >= 0) {
                t.edgI = along;
                t.edg_t = pb->CalculateEdg_t(along, c.pnt);
            }
            B.solveCutEdgBasePol_FindExisting(b, A, a, t, c, tol);
        }
        Twin(c, t);
    }
}

// Two crossings within tol of each other that earlier cuts made as two points are one place
// (diagonals of neighbouring faces passing within tol of their common edge cross this plane within
// tol of it, each met first from its own face): one point, in B too, else the cut line has a gap
// there.
void CutEdg::EdgeCutRun::MergeCoincident()
{
    for (int j = 0; paired && j + 1 < nc; ++j) {
        Rec& c0 = cr.m_array[j];
        Rec& c1 = cr.m_array[j + 1];
        if (c0.pntI == c1.pntI || !A.IsNewPnt(c0.pntI) || !A.IsNewPnt(c1.pntI) ||
            !Coincide(A.edgPnts.m_array[c0.pntI], A.edgPnts.m_array[c1.pntI], tol))
            continue;
        const int r0 = B.findEquivalentEdgePnt(A, c0.pntI), r1 = B.findEquivalentEdgePnt(A, c1.pntI);
        if (r0 < 0 || r1 < 0 || (r0 != r1 && !(B.IsNewPnt(r0) && B.IsNewPnt(r1)))) continue;
        // The place kept is a crease's where one of them lies on a crease and the other not.
        if (OnCrease(A, c1.pntI) && !OnCrease(A, c0.pntI)) {
            const V3 at = A.edgPnts.m_array[c1.pntI];
            A.edgPnts.m_array[c0.pntI] = at;
            c0.pnt = at;
            if (B.IsNewPnt(r0)) B.edgPnts.m_array[r0] = at;
        }
        if (r0 != r1) MergeCutPoint(B, r1, r0);
        const int gone = c1.pntI;
        MergeCutPoint(A, gone, c0.pntI);
        const int kept = c0.pntI;
        const V3 at = c0.pnt;
        for (int k = 0; k < nc; ++k) {
            Rec& c = cr.m_array[k];
            Rec& t = tw.m_array[k];
            if (c.pntI == gone) c.pntI = kept, c.pnt = at;
            if (t.pntI == r1) t.pntI = r0, t.pnt = B.edgPnts.m_array[r0];
        }
        for (Rec* r : {&s0, &s1})
            if (r->pntI == gone) r->pntI = kept, r->pnt = at;
        for (Rec* r : {&E0, &E1})
            if (r->pntI == r1) r->pntI = r0, r->pnt = B.edgPnts.m_array[r0];
    }
}

void CutEdg::EdgeCutRun::AddCrossingEdges()
{
    // The stretches before the first crossing and after the last lie in the polygon only from an
    // end inside it: at a corner narrower than tol the cut may seem to enter it.
    Rec& first = cr.m_array[0];
    if (!Coincide(e0.pnt, first.pnt, tol) && first.cut_t > 0.0 && A.EntersPolygon(a, first, s0, tol) &&
        pa.IsPntInsidePolygon(e0.pnt, tol) && !Exists(s0, first, E0, tw.m_array[0]))
        AddPair(s0, first, E0, tw.m_array[0]);
    for (int j = 0; j + 1 < nc; ++j) {
        Rec& c0 = cr.m_array[j];
        Rec& c1 = cr.m_array[j + 1];
        if (A.EntersPolygon(a, c0, c1, tol)) {
            if (!Exists(c0, c1, tw.m_array[j], tw.m_array[j + 1])) AddPair(c0, c1, tw.m_array[j], tw.m_array[j + 1]);
        } else if (pa.IsJumperEdg(c0.edgI, c1.edgI)) {
            // Both sides of a bridge: one point, in B too.
            c1.pntI = c0.pntI;
            if (paired && tw.m_array[j].pntI != -1) tw.m_array[j + 1] = tw.m_array[j];
        }
    }
    Rec& last = cr.m_array[nc - 1];
    if (!Coincide(e1.pnt, last.pnt, tol) && last.cut_t < 1.0 && A.EntersPolygon(a, last, s1, tol) &&
        pa.IsPntInsidePolygon(e1.pnt, tol) && !Exists(last, s1, tw.m_array[nc - 1], E1))
        AddPair(last, s1, tw.m_array[nc - 1], E1);
}

void CutEdg::EdgeCutRun::AddInside()
{
    if (!pa.IsPntInsidePolygon(e0.pnt, tol) || !pa.IsPntInsidePolygon(e1.pnt, tol) || Exists(s0, s1, E0, E1)) return;
    // b meets the place where two edges of B's polygon lie within tol of each other (past a corner
    // narrower than tol) at one point of this mesh, which an earlier cut made on a face beside one
    // of those edges: its twin there is the crossing of that edge too, else the two faces meet the
    // cut in two places and the sliver between them splits off nothing.
    const int r = paired && s0.pntI >= A.pnts.Count() && s0.pntI == s1.pntI && Coincide(e0.pnt, e1.pnt, tol)
                      ? B.findEquivalentEdgePnt(A, s0.pntI)
                      : -1;
    for (const Rec* en : {&e0, &e1}) {
        if (r < B.pnts.Count() || r >= B.edgPnts.m_count || en->polPntI >= 0 || en->edgI < 0) continue;
        if (B.find_pntpoledgt(r, b) != nullptr || !Coincide(B.edgPnts.m_array[r], en->pnt, tol) ||
            !B.OnFaceBeside(r, b, en->edgI))
            continue;
        B.add_pntpoledgt(b, r, en->edgI, en->edg_t);
    }
    AddPair(s0, s1, E0, E1);
}

void CutEdg::EdgeCutRun::Run()
{
    if (!pa.pol2D) pa.Alloc2d();
    pa.intersectPolygonEdge(cr, e0.pnt, e1.pnt, tol);
    if (cr.m_count >= 2) {
        SortArray<Rec>(cr.m_array, 0, cr.m_count - 1);
        fixEdgeCuts(pa, cr, tol);
    }
    nc = cr.m_count;
    ResolveEnds();
    Twin(s0, E0);
    Twin(s1, E1);
    if (nc == 0) {
        AddInside();
        return;
    }
    tw.ReAlloc(nc);
    if (tw.m_count != nc) return;
    PairCrossings();
    MergeCoincident();
    AddCrossingEdges();
}

void CutEdg::cutPolygonWithEdge(int a, CutEdg& B, int b, const Rec& e0, const Rec& e1, double tol)
{
    if (a < 0 || a >= pols.Count() || pols[a] == nullptr) return;
    if (b != -1 && (b < 0 || b >= B.pols.Count() || B.pols[b] == nullptr)) return;
    EdgeCutRun run(*this, B, a, b, e0, e1, tol);
    run.Run();
}

void CutEdg::cutBwithAPolygon3D(int b, int a, CutEdg& B, CutEdg& A, double tol)
{
    if (b < 0 || b >= B.pols.Count() || B.pols[b] == nullptr) return;
    if (a < 0 || a >= A.pols.Count() || A.pols[a] == nullptr) return;
    Pol& pb = *B.pols[b];
    Pol& pa = *A.pols[a];
    if (!pa.pol2D) pa.Alloc2d();
    if (!pa.pol2D) return;
    DynamicArray<Rec>& cr = B.m_cuts.plane;
    if (!pb.intersectPolygonPlanePrecise(cr, pa.pol2D->cs, tol) || cr.m_count < 2) return;
    SortArray<Rec>(cr.m_array, 0, cr.m_count - 1);
    fixEdgeCuts(pb, cr, tol);
    for (int j = 0; j + 1 < cr.m_count; ++j) {
        Rec c0 = cr.m_array[j];
        Rec c1 = cr.m_array[j + 1];
        if (c0.pntI != -1 && c0.pntI == c1.pntI && !Coincide(c0.pnt, c1.pnt, tol)) {
            c0.pntI = c0.polPntI = -1;
            c1.pntI = c1.polPntI = -1;
        }
        if (B.IsCutEdgInsidePolygon(b, c0, c1, tol)) A.cutPolygonWithEdge(a, B, b, c0, c1, tol);
    }
}

void CutEdg::cutPolysWithPolygon(const DynamicArray<int>& list, CutEdg& A, int a, double tol)
{
    if (a < 0 || a >= A.pols.Count() || A.pols[a] == nullptr) return;
    Pol& pa = *A.pols[a];
    if (!pa.pol2D) pa.Alloc2d();
    for (int k = 0; k < list.m_count; ++k) {
        const int b = list.m_array[k];
        if (b < 0 || b >= pols.Count() || pols[b] == nullptr) continue;
        const Pol& pb = *pols[b];
        const int n = pb.chain.m_count;
        if (n < 3) continue;
        const VectorArray<V3, double>& pos = pnts.pos;
        if (OnPlane(pa, pos.m_array[pb.chain.m_array[0]], tol) && OnPlane(pa, pos.m_array[pb.chain.m_array[1]], tol) &&
            OnPlane(pa, pos.m_array[pb.chain.m_array[n - 1]], tol))
            continue;
        cutBwithAPolygon3D(b, a, *this, A, tol);
    }
}

namespace {

// A plane n·x = c (n of unit length) a point of the tool is to lie on.
struct SnapPlane {
    V3 n;
    double c;
};

// Moves p onto every plane it is to lie on; a plane it lies off by no more than rounding leaves it
// (moving it would only change decisions made on the rounding).
V3 OntoPlanes(const V3& p, const std::vector<SnapPlane>& planes, double tol)
{
    V3 to = p;
    for (int pass = 0; pass < 3 && !planes.empty(); ++pass)
        for (const SnapPlane& q : planes) {
            const double d = q.n.Dot(to) - q.c;
            if (std::fabs(d) > 1e-6 * tol) to = to - q.n * d;
        }
    return Coincide(p, to, tol) ? to : p;
}

bool Same(const V3& a, const V3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Whether polygons b (corners pb) and a (corners pa), on one plane of normal n within tol, overlap
// or come within tol of each other there: a corner of one inside the other, or sides within tol.
// Faces that only share a plane, far apart on it, do not merge.
bool NearOnPlane(const Pol& b, const VectorArray<V3, double>& pb, const Pol& a, const VectorArray<V3, double>& pa,
                 const V3& n, double tol)
{
    const int drop = std::fabs(n.x) >= std::fabs(n.y) && std::fabs(n.x) >= std::fabs(n.z) ? 0
                     : std::fabs(n.y) >= std::fabs(n.z)                                   ? 1
                                                                                          : 2;
    struct Q {
        double u, v;
    };
    const auto flat = [drop](const V3& p) { return drop == 0 ? Q{p.y, p.z} : drop == 1 ? Q{p.z, p.x} : Q{p.x, p.y}; };
    std::vector<Q> qb, qa;
    for (int k = 0; k < b.chain.m_count; ++k) qb.push_back(flat(pb.m_array[b.chain.m_array[k]]));
    for (int k = 0; k < a.chain.m_count; ++k) qa.push_back(flat(pa.m_array[a.chain.m_array[k]]));
    const auto inside = [](const Q& p, const std::vector<Q>& poly) {
        bool in = false;
        for (size_t k = 0, j = poly.size() - 1; k < poly.size(); j = k++) {
            const Q &s = poly[k], &t = poly[j];
            if ((s.v > p.v) != (t.v > p.v) && p.u < (t.u - s.u) * (p.v - s.v) / (t.v - s.v) + s.u) in = !in;
        }
        return in;
    };
    const auto pointSide = [](const Q& p, const Q& s, const Q& t) {
        const double du = t.u - s.u, dv = t.v - s.v, ll = du * du + dv * dv;
        double w = ll > 0 ? ((p.u - s.u) * du + (p.v - s.v) * dv) / ll : 0.0;
        w = std::fmin(1.0, std::fmax(0.0, w));
        const double eu = s.u + w * du - p.u, ev = s.v + w * dv - p.v;
        return std::sqrt(eu * eu + ev * ev);
    };
    const auto cross = [](const Q& o, const Q& s, const Q& t) {
        return (s.u - o.u) * (t.v - o.v) - (s.v - o.v) * (t.u - o.u);
    };
    for (const Q& p : qb)
        if (inside(p, qa)) return true;
    for (const Q& p : qa)
        if (inside(p, qb)) return true;
    for (size_t i = 0; i < qb.size(); ++i) {
        const Q &s = qb[i], &t = qb[(i + 1) % qb.size()];
        for (size_t j = 0; j < qa.size(); ++j) {
            const Q &e = qa[j], &f = qa[(j + 1) % qa.size()];
            const double d1 = cross(s, t, e), d2 = cross(s, t, f), d3 = cross(e, f, s), d4 = cross(e, f, t);
            if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return true;
            if (IsWithinTol(pointSide(s, e, f), tol) || IsWithinTol(pointSide(t, e, f), tol) ||
                IsWithinTol(pointSide(e, s, t), tol) || IsWithinTol(pointSide(f, s, t), tol))
                return true;
        }
    }
    return false;
}

// v into a at pos; false when memory ran short.
bool InsertAt(DynamicArray<int>& a, int pos, int v)
{
    const int n = a.m_count;
    a.Add(v, 8);
    if (a.m_count != n + 1) return false;
    for (int i = n; i > pos; --i) a.m_array[i] = a.m_array[i - 1];
    a.m_array[pos] = v;
    return true;
}

// Point v becomes corner pos of polygon k, on the edge that ended there, at t along it; each UV
// chain of the polygon gets the UV that far between the edge's ends.
void InsertCornerUV(Polys& m, int k, int pos, int v, double t)
{
    const int n = m.pols[k]->chain.m_count;
    for (int j = 0; j < m.uvMaps.Count(); ++j) {
        PolysUVMap* map = m.uvMaps.MapAt(j);
        if (map == nullptr || !map->HasUV(k) || map->Chain(k).m_count != n) continue;
        const UVChainC u = map->Chain(k);
        const int a = u.m_array[pos - 1], b = u.m_array[pos % n];
        int e = -1;
        if (a >= 0 && b >= 0 && a < map->uv.m_count && b < map->uv.m_count)
            e = map->AddUV(map->uv[a] + (map->uv[b] - map->uv[a]) * t);
        if (!map->polUV.Insert(k, pos, e)) return;
    }
    InsertAt(m.pols[k]->chain, pos, v);
}

}  // namespace

bool BoxHits::Reset(const BBtree<Pol>& t, double withTol, int n)
{
    tree = &t;
    tol = withTol;
    items.m_count = 0;
    boxes.ReAlloc(n);
    first.ReAlloc(n);
    count.ReAlloc(n);
    if (boxes.m_count != n || first.m_count != n || count.m_count != n) {
        tree = nullptr;
        return false;
    }
    for (int k = 0; k < n; ++k) count.m_array[k] = -1;
    return true;
}

void BoxHits::Keep(int k, const BBox<double, false>& b, const DynamicArray<int>& found)
{
    if (tree == nullptr || k < 0 || k >= count.m_count) return;
    const int at = items.m_count;
    items.m_array = AddArrayToArray(items.m_array, items.m_count, items.m_capacity, found.m_array, found.m_count);
    if (items.m_count != at + found.m_count) {
        items.m_count = at;
        return;
    }
    boxes.m_array[k] = b;
    first.m_array[k] = at;
    count.m_array[k] = found.m_count;
}

const int* BoxHits::Find(int k, const BBtree<Pol>& t, const BBox<double, false>& b, double withTol, int& n) const
{
    if (tree != &t || !(tol == withTol) || k < 0 || k >= count.m_count || count.m_array[k] < 0) return nullptr;
    const BBox<double, false>& a = boxes.m_array[k];
    for (int i = 0; i < 3; ++i)
        if (!(a.min[i] == b.min[i]) || !(a.max[i] == b.max[i])) return nullptr;
    n = count.m_array[k];
    return items.m_array + first.m_array[k];
}

namespace {

// The snap of a mesh onto B, phase by phase: the planes of B its polygons lie on, each point's
// move, the strips the moves fold onto one line, the moves that would fold an edge undone, the
// strips' removal and the records of the points that moved.
class Snap {
public:
    Snap(CutEdg& m, const Polys& B, const BBtree<Pol>& treeB, double tol)
        : m_m(m),
          m_B(B),
          m_bp(B.pnts.pos),
          m_tree(treeB),
          m_tol(tol),
          m_np(m.pnts.Count()),
          m_planes(static_cast<size_t>(m_np)),
          m_apart(static_cast<size_t>(m_np), false)
    {
    }

    // The planes of B's faces that a polygon of this mesh lies on within tol (every corner), for
    // each of its points, one per direction: the whole polygon moves onto them, so it stays flat.
    void FindPlanes(BoxHits* hits);
    void MovePoints();
    void FindStrips();
    void KeepEdges();
    void RemoveStrips();
    int Finish();
    // The points where they were before MovePoints.
    void PutBack()
    {
        for (size_t i = 0; i < m_before.size(); ++i) m_m.pnts.pos.m_array[i] = m_before[i];
    }

private:
    using Box = BBox<double, false>;

    // Where point p goes: a vertex coinciding with it, an edge, or a face of B.
    V3 Target(int i, const V3& p);
    bool OntoVertex(const V3& p, V3& to) const;
    bool OntoEdge(const V3& p, V3& to) const;
    void OntoFace(const V3& p, V3& to) const;
    // The planes of B's faces in list that polygon b lies on, noted at its points.
    void NotePlanes(const Pol& b);
    // An edge whose ends both moved and now coincide, once they did not, folds to nothing.
    bool Folds(int u, int w) const
    {
        const size_t a = static_cast<size_t>(u), b = static_cast<size_t>(w);
        return m_moved[a] && m_moved[b] && Coincide(m_m.pnts.pos.m_array[u], m_m.pnts.pos.m_array[w], m_tol) &&
               !Coincide(m_before[a], m_before[b], m_tol);
    }
    int Root(int p)
    {
        while (m_weld[size_t(p)] != p) p = m_weld[size_t(p)] = m_weld[size_t(m_weld[size_t(p)])];
        return p;
    }
    // The other polygon on the edge u-w of polygon k, or -1.
    int Across(int k, int u, int w);
    // Unit normal of polygon k where its corners were.
    V3 NormalBefore(int k) const;
    // Polygon k has an edge that folds, and its corners are left within tol of one line.
    bool FoldsFlat(int k) const;
    // The strip of folded polygon k (group[k] -1): its polygons grouped, taken into flat and its
    // folded edges welded when it is a step between faces turned the same way.
    void TakeStrip(int k, std::vector<int>& group, std::vector<int>& members, std::vector<V3>& sides);
    // Strip points left on an edge of polygon k (a face beside the strip) become its corners.
    void CornersFromStrip(int k, const std::vector<int>& strip);

    CutEdg& m_m;
    const Polys& m_B;
    const VectorArray<V3, double>& m_bp;
    const BBtree<Pol>& m_tree;
    const double m_tol;
    const int m_np;
    std::vector<std::vector<SnapPlane>> m_planes;
    // Points inside the box of a polygon whose box meets none of B's: a point's own box, inside
    // it, meets none either, so its search is passed over.
    std::vector<bool> m_apart;
    DynamicArray<int> m_list;
    std::vector<V3> m_before;
    std::vector<bool> m_moved;
    std::vector<int> m_weld;
    DynamicArray<PolEdgPntI> m_inc;
    std::vector<int> m_flat;
};

void Snap::NotePlanes(const Pol& b)
{
    const VectorArray<V3, double>& pos = m_m.pnts.pos;
    for (int m = 0; m < m_list.m_count; ++m) {
        const Pol* a = m_B.pols[m_list.m_array[m]];
        if (a == nullptr || a->chain.m_count < 3) continue;
        const V3 n = PolNormal(a);
        if (n.Dot(n) == 0.0) continue;
        const double c = n.Dot(m_bp.m_array[a->chain.m_array[0]]);
        bool on = true;
        for (int q = 0; q < b.chain.m_count && on; ++q)
            on = IsWithinTol(n.Dot(pos.m_array[b.chain.m_array[q]]) - c, m_tol);
        if (on) on = NearOnPlane(b, pos, *a, m_bp, n, m_tol);
        for (int q = 0; q < b.chain.m_count && on; ++q) {
            std::vector<SnapPlane>& l = m_planes[size_t(b.chain.m_array[q])];
            bool known = l.size() >= 3;
            for (size_t r = 0; r < l.size() && !known; ++r) known = std::fabs(l[r].n.Dot(n)) > 1.0 - 1e-9;
            if (!known) l.push_back({n, c});
        }
    }
}

void Snap::FindPlanes(BoxHits* hits)
{
    if (hits != nullptr && !hits->Reset(m_tree, m_tol, m_m.pols.Count())) hits = nullptr;
    for (int k = 0; k < m_m.pols.Count(); ++k) {
        const Pol* b = m_m.pols[k];
        if (b == nullptr || b->chain.m_count < 3) continue;
        m_list.m_count = 0;
        m_tree.CalculateOverlapedBBox(m_list, b->box, m_tol);
        if (hits != nullptr) hits->Keep(k, b->box, m_list);
        if (m_list.m_count > 0) {
            NotePlanes(*b);
            continue;
        }
        for (int q = 0; q < b->chain.m_count; ++q) {
            const int c = b->chain.m_array[q];
            if (c < 0 || c >= m_np) continue;
            const V3& p = m_m.pnts.pos.m_array[c];
            if (b->box.min.x <= p.x && p.x <= b->box.max.x && b->box.min.y <= p.y && p.y <= b->box.max.y &&
                b->box.min.z <= p.z && p.z <= b->box.max.z)
                m_apart[size_t(c)] = true;
        }
    }
}

bool Snap::OntoVertex(const V3& p, V3& to) const
{
    // The one nearest on its farthest axis.
    double best = -1.0;
    for (int k = 0; k < m_list.m_count; ++k) {
        const Pol* q = m_B.pols[m_list.m_array[k]];
        if (q == nullptr) continue;
        for (int c = 0; c < q->chain.m_count; ++c) {
            const V3& v = m_bp.m_array[q->chain.m_array[c]];
            if (!Coincide(p, v, m_tol)) continue;
            const V3 d = v - p;
            const double m = std::fmax(std::fabs(d.x), std::fmax(std::fabs(d.y), std::fabs(d.z)));
            if (best < 0.0 || m < best) best = m, to = v;
        }
    }
    return best >= 0.0;
}

bool Snap::OntoEdge(const V3& p, V3& to) const
{
    for (int k = 0; k < m_list.m_count; ++k) {
        const Pol* q = m_B.pols[m_list.m_array[k]];
        if (q == nullptr) continue;
        const int n = q->chain.m_count;
        // A point on the polygon's plane (within rounding) is not moved along it onto a diagonal
        // (an edge between faces of one plane): within tol of it on every axis, yet off its line,
        // it would leave the planes of its own faces.
        const V3 qn = PolNormal(q);
        const bool onPlane =
            n >= 3 && qn.Dot(qn) > 0.0 && std::fabs((p - m_bp.m_array[q->chain.m_array[0]]).Dot(qn)) <= 1e-6 * m_tol;
        double near = -1.0;
        for (int c = 0; c < n; ++c) {
            if (onPlane && !Crease(m_B, m_list.m_array[k], c)) continue;
            const V3& a = m_bp.m_array[q->chain.m_array[c]];
            const V3 e = m_bp.m_array[q->chain.m_array[(c + 1) % n]] - a;
            const double ll = e.Dot(e);
            if (!(ll > 0.0)) continue;
            const double t = (p - a).Dot(e) / ll;
            if (!(t > 0.0 && t < 1.0)) continue;
            const V3 f = a + e * t;
            const double d = Dist(p, f);
            if (Coincide(p, f, m_tol) && (near < 0.0 || d < near)) near = d, to = f;
        }
        if (near >= 0.0) return true;
    }
    return false;
}

void Snap::OntoFace(const V3& p, V3& to) const
{
    // The nearest face it lies in within tol.
    double near = -1.0;
    for (int k = 0; k < m_list.m_count; ++k) {
        const Pol* q = m_B.pols[m_list.m_array[k]];
        if (q == nullptr || !q->pol2D || q->chain.m_count == 0) continue;
        const V3 n = PolNormal(q);
        if (n.Dot(n) == 0.0) continue;
        const double d = (p - m_bp.m_array[q->chain.m_array[0]]).Dot(n);
        if (!IsWithinTol(d, m_tol) || (near >= 0.0 && std::fabs(d) >= near)) continue;
        if (!q->IsPntInsidePolygon(p, m_tol)) continue;
        near = std::fabs(d);
        to = p - n * d;
    }
}

V3 Snap::Target(int i, const V3& p)
{
    V3 to = OntoPlanes(p, m_planes[size_t(i)], m_tol);
    if (!Same(to, p) || m_apart[size_t(i)]) return to;
    // Else a vertex coinciding with it, an edge whose point beside it coincides with it, or the
    // nearest face it lies in within tol.
    Box box;
    box.min = p;
    box.max = p;
    m_list.m_count = 0;
    m_tree.CalculateOverlapedBBox(m_list, box, m_tol);
    if (!OntoVertex(p, to) && !OntoEdge(p, to)) OntoFace(p, to);
    return to;
}

void Snap::MovePoints()
{
    m_before.assign(m_m.pnts.pos.m_array, m_m.pnts.pos.m_array + m_np);
    m_moved.assign(static_cast<size_t>(m_np), false);
    for (int i = 0; i < m_np; ++i) {
        const V3 p = m_m.pnts.pos.m_array[i];
        const V3 to = Target(i, p);
        if (Same(to, p)) continue;
        m_m.pnts.pos.m_array[i] = to;
        m_moved[size_t(i)] = true;
    }
}

int Snap::Across(int k, int u, int w)
{
    m_inc.m_count = 0;
    m_m.polTopo.TwoPntIncidPolys(u, w, m_inc, false);
    for (int f = 0; f < m_inc.m_count; ++f)
        if (m_inc[f].pol != k && m_inc[f].pol >= 0 && m_inc[f].pol < m_m.pols.Count() &&
            m_m.pols[m_inc[f].pol] != nullptr)
            return m_inc[f].pol;
    return -1;
}

V3 Snap::NormalBefore(int k) const
{
    const DynamicArray<int>& c = m_m.pols[k]->chain;
    V3 m(0, 0, 0);
    for (int a = 0; a < c.m_count; ++a) {
        const V3 &p = m_before[size_t(c.m_array[a])], &r = m_before[size_t(c.m_array[(a + 1) % c.m_count])];
        m = m + V3((p.y - r.y) * (p.z + r.z), (p.z - r.z) * (p.x + r.x), (p.x - r.x) * (p.y + r.y));
    }
    const double l = m.Length();
    return l > 0.0 ? m * (1.0 / l) : m;
}

bool Snap::FoldsFlat(int k) const
{
    const Pol* q = m_m.pols[k];
    if (q == nullptr || q->chain.m_count < 3) return false;
    const int n = q->chain.m_count;
    bool fold = false;
    for (int c = 0; c < n && !fold; ++c) fold = Folds(q->chain.m_array[c], q->chain.m_array[(c + 1) % n]);
    if (!fold) return false;
    const VectorArray<V3, double>& pos = m_m.pnts.pos;
    const V3 a = pos.m_array[q->chain.m_array[0]];
    V3 d(0, 0, 0);
    for (int c = 1; c < n; ++c) {
        const V3 e = pos.m_array[q->chain.m_array[c]] - a;
        if (e.Dot(e) > d.Dot(d)) d = e;
    }
    const double ll = d.Dot(d);
    for (int c = 1; c < n && ll > 0.0; ++c) {
        const V3 e = pos.m_array[q->chain.m_array[c]] - a;
        if (!IsWithinTol((e - d * (e.Dot(d) / ll)).Length(), m_tol)) return false;
    }
    return true;
}

void Snap::TakeStrip(int k, std::vector<int>& group, std::vector<int>& members, std::vector<V3>& sides)
{
    // The strip's polygons (coplanar where they were, joined across edges that do not fold) and
    // the faces beside it: only a step between faces turned the same way, across the strip, folds
    // so; a slab's end would lay its two faces on each other, and a sliver in a face has no step
    // to fold.
    const V3 nk = NormalBefore(k);
    members.assign(1, k);
    sides.clear();
    group[size_t(k)] = k;
    bool open = false;
    for (size_t m = 0; m < members.size(); ++m) {
        const DynamicArray<int>& ch = m_m.pols[members[m]]->chain;
        for (int c = 0; c < ch.m_count; ++c) {
            const int u = ch.m_array[c], w = ch.m_array[(c + 1) % ch.m_count];
            if (Folds(u, w)) continue;
            const int g = Across(members[m], u, w);
            if (g < 0) open = true;
            else if (group[size_t(g)] == k) continue;
            else if (group[size_t(g)] == -1 && std::fabs(NormalBefore(g).Dot(nk)) > 1.0 - 1e-6) {
                group[size_t(g)] = k;
                members.push_back(g);
            } else sides.push_back(PolNormal(m_m.pols[g]));
        }
    }
    bool step = !open && sides.size() >= 2;
    for (size_t m = 0; m < sides.size() && step; ++m)
        step = sides[m].Dot(sides[0]) > 0.5 && std::fabs(sides[m].Dot(nk)) < 0.5;
    if (!step) return;
    for (const int f : members) {
        m_flat.push_back(f);
        const DynamicArray<int>& ch = m_m.pols[f]->chain;
        for (int c = 0; c < ch.m_count; ++c) {
            const int u = ch.m_array[c], w = ch.m_array[(c + 1) % ch.m_count];
            if (Folds(u, w) && Root(u) != Root(w)) m_weld[size_t(Root(w))] = Root(u);
        }
    }
}

void Snap::FindStrips()
{
    // A polygon that folds leave on one line (a strip between two faces moved onto one plane,
    // whole, as triangles or cut along) has no area left: it goes, and the ends of each folded edge
    // become one point, so the faces beside it join without a step. Kept, its corners would hold
    // those faces off the plane.
    m_weld.resize(static_cast<size_t>(m_np));
    for (int i = 0; i < m_np; ++i) m_weld[size_t(i)] = i;
    std::vector<int> folded;
    for (int k = 0; k < m_m.pols.Count() && m_m.polTopo.pntPolI.Count() == m_np; ++k)
        if (FoldsFlat(k)) folded.push_back(k);
    if (folded.empty()) return;
    std::vector<int> group(static_cast<size_t>(m_m.pols.Count()), -2);  // -2 not flat, -1 not grouped
    for (const int k : folded) group[size_t(k)] = -1;
    std::vector<int> members;
    std::vector<V3> sides;
    for (const int k : folded)
        if (group[size_t(k)] == -1) TakeStrip(k, group, members, sides);
}

void Snap::KeepEdges()
{
    // A move that brings two corners of a polygon within tol of each other would fold its edge to
    // nothing: both stay where they were.
    VectorArray<V3, double>& pos = m_m.pnts.pos;
    for (int k = 0; k < m_m.pols.Count(); ++k) {
        const Pol* q = m_m.pols[k];
        if (q == nullptr) continue;
        const int n = q->chain.m_count;
        for (int c = 0; c < n; ++c) {
            const int u = q->chain.m_array[c], w = q->chain.m_array[(c + 1) % n];
            if (!m_moved[size_t(u)] && !m_moved[size_t(w)]) continue;
            if (Root(u) == Root(w) || !Coincide(pos.m_array[u], pos.m_array[w], m_tol) ||
                Coincide(m_before[size_t(u)], m_before[size_t(w)], m_tol))
                continue;
            pos.m_array[u] = m_before[size_t(u)];
            pos.m_array[w] = m_before[size_t(w)];
        }
    }
}

void Snap::CornersFromStrip(int k, const std::vector<int>& strip)
{
    // A strip's point left on an edge of a face beside it (the strip was cut there, the face was
    // not) becomes a corner of that edge, so the faces meet point for point.
    const Pol* q = m_m.pols[k];
    const VectorArray<V3, double>& pos = m_m.pnts.pos;
    for (int c = 0; c < q->chain.m_count; ++c) {
        const int a = q->chain.m_array[c], b = q->chain.m_array[(c + 1) % q->chain.m_count];
        if (std::find(strip.begin(), strip.end(), a) == strip.end() ||
            std::find(strip.begin(), strip.end(), b) == strip.end())
            continue;
        const V3 pa = pos.m_array[a], e = pos.m_array[b] - pa;
        const double ll = e.Dot(e);
        int best = -1;
        double bestT = 2.0;
        for (const int v : strip) {
            if (v == a || v == b || !(ll > 0.0)) continue;
            const V3 d = pos.m_array[v] - pa;
            const double t = d.Dot(e) / ll;
            if (t > 0.0 && t < 1.0 && t < bestT && Coincide(pa + e * t, pos.m_array[v], m_tol)) best = v, bestT = t;
        }
        if (best >= 0) InsertCornerUV(m_m, k, c + 1, best, bestT);
    }
}

void Snap::RemoveStrips()
{
    if (m_flat.empty()) return;
    Container<Pol>& pols = m_m.pols;
    for (int i = 0; i < m_np; ++i) m_m.pnts.pos.m_array[i] = m_m.pnts.pos.m_array[Root(i)];
    std::vector<int> strip;  // the points the strips leave
    for (const int k : m_flat) {
        for (int c = 0; c < pols[k]->chain.m_count; ++c) {
            const int v = Root(pols[k]->chain.m_array[c]);
            if (std::find(strip.begin(), strip.end(), v) == strip.end()) strip.push_back(v);
        }
        m_m.uvMaps.SetPolNull(k);
        SetNullInCont(pols.m_array, pols.m_count, k);
    }
    for (int k = 0; k < pols.Count(); ++k) {
        Pol* q = pols[k];
        if (q == nullptr) continue;
        bool changed = false;
        for (int c = 0; c < q->chain.m_count; ++c) {
            int& v = q->chain.m_array[c];
            changed = changed || Root(v) != v;
            v = Root(v);
        }
        if (changed) m_m.MergePolyPointsUV(k, 0.0);
        if (q->chain.m_count < 3) {
            // A triangle with both ends of a folded edge: what is left is a segment of the step.
            m_m.uvMaps.SetPolNull(k);
            SetNullInCont(pols.m_array, pols.m_count, k);
            continue;
        }
        const int corners = q->chain.m_count;
        CornersFromStrip(k, strip);
        if (changed || corners != q->chain.m_count) q->Alloc2d();
    }
    m_m.polTopo.Reset();
    m_m.polTopo.AllocPntPolI();
    m_m.surfTopo.AllocPntSurfI();
    m_m.surfTopo.AllocEdges();
}

int Snap::Finish()
{
    int count = 0;
    for (int i = 0; i < m_np; ++i) {
        m_moved[size_t(i)] = !Same(m_m.pnts.pos.m_array[i], m_before[size_t(i)]);
        if (!m_moved[size_t(i)]) continue;
        ++count;
        if (i < m_m.edgPnts.m_count) m_m.edgPnts.m_array[i] = m_m.pnts.pos.m_array[i];
    }
    if (count == 0) return 0;
    m_m.RefreshBB();
    for (int k = 0; k < m_m.pols.Count(); ++k) {
        Pol* q = m_m.pols[k];
        if (q == nullptr) continue;
        for (int c = 0; c < q->chain.m_count; ++c)
            if (m_moved[size_t(q->chain.m_array[c])]) {
                q->Alloc2d();
                break;
            }
    }
    return count;
}

}  // namespace

int CutEdg::SnapOnto(const Polys& B, const BBtree<Pol>& treeB, double tol, BoxHits* hits)
{
    // Short of memory the snap is abandoned: its tables would be read short. Before any polygon
    // goes the points are put back; after that the mesh is the caller's to drop.
    const AllocFailWatch watch;
    Snap snap(*this, B, treeB, tol);
    snap.FindPlanes(hits);
    if (!watch.Failed()) snap.MovePoints();
    if (!watch.Failed()) snap.FindStrips();
    if (!watch.Failed()) snap.KeepEdges();
    if (watch.Failed()) {
        snap.PutBack();
        return -1;
    }
    snap.RemoveStrips();
    const int moved = snap.Finish();
    return watch.Failed() ? -1 : moved;
}

void CutEdg::CUT_A_B(CutEdg& B, const BBtree<Pol>& treeB, double tol, const BoxHits* hits)
{
    KALDO_ASSERT_VALID(CheckPolys, *this);
    KALDO_ASSERT_VALID(CheckPolys, B);
    KALDO_ASSERT_VALID(CheckCutRecords, *this, &B);
    KALDO_ASSERT_VALID(CheckCutRecords, B, this);
    KALDO_ASSERT_VALID(CheckTree, treeB, B.pols);
    // A cut after a failed allocation would read records left short; the caller's watch reports it.
    const AllocFailWatch watch;
    struct Faces {
        CutEdg &a, &b;
        Faces(CutEdg& x, CutEdg& y) : a(x), b(y)
        {
            a.CacheFaces(true);
            b.CacheFaces(true);
        }
        ~Faces()
        {
            a.CacheFaces(false);
            b.CacheFaces(false);
        }
    } faces(*this, B);
    DynamicArray<int> list;
    for (int a = 0; a < pols.Count() && !watch.Failed(); ++a) {
        if (pols[a] == nullptr) continue;
        list.m_count = 0;
        int n = 0;
        const int* kept = hits != nullptr ? hits->Find(a, treeB, pols[a]->box, tol, n) : nullptr;
        if (kept != nullptr) list.m_array = AddArrayToArray(list.m_array, list.m_count, list.m_capacity, kept, n);
        if (kept == nullptr || list.m_count != n) {
            list.m_count = 0;
            treeB.CalculateOverlapedBBox(list, pols[a]->box, tol);
        }
        if (list.m_count > 0) B.cutPolysWithPolygon(list, *this, a, tol);
    }
    KALDO_ASSERT_VALID(CheckCutRecords, *this, &B);
    KALDO_ASSERT_VALID(CheckCutRecords, B, this);
}
