// Splitting cut polygons into faces along their cut edges (splitPolysUV), and grouping the faces
// into pieces (explodeSplitPieces).
#include "core/mesh/CutEdg.h"

#include <cmath>
#include <initializer_list>
#include <new>

#include "core/mesh/MeshCheck.h"

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

struct Arc {
    int from;
    int to;
    int next;  // the next arc leaving from, -1 for its last
};

// Angle from a to b, anticlockwise when acw and clockwise otherwise, from the unsigned angle and the
// sign of the 2D cross product: 0 to 2 pi (-1 when either vector has no length).
double DirectedAngle(const V2& a, const V2& b, bool acw)
{
    const double u = a.Angle(b);
    if (u < 0) return u;
    const double c = acw ? a.Cross(b) : -a.Cross(b);
    return c >= 0 ? u : VEC_2PI - u;
}

template <class T, int A, int B>
void ClearRow(DynamicArray2D<T, A, B>& table, int row)
{
    if (row >= 0 && row < table.m_allocated) table.m_counts[row] = 0;
}

int Step(int count) { return count < 16 ? 16 : count / 2; }

// Restarts the chain at its first corner whose normal agrees with n when the first corner that
// yields a normal points against it, so that aligning the face to n keeps its orientation.
void StartAtConvexCorner(const VectorArray<V3, double>& pos, DynamicArray<int>& chain, const V3& n)
{
    const int c = chain.m_count;
    const auto corner = [&](int k, V3& m) {
        return CalculatePolNormTempl(pos[chain[k]], pos[chain[(k + 1) % c]], pos[chain[(k + c - 1) % c]], m);
    };
    int k = 0;
    V3 m;
    while (k < c && !corner(k, m)) ++k;
    if (k == c) return;
    if (m.Dot(n) > 0) {
        // The alignment reads the first corner that yields a normal walking backwards from the
        // start: when a sliver corner at the start yields none and that one points against n,
        // the chain starts at the corner found here instead.
        int b = c - 1;
        V3 mb;
        while (k > 0 && b > k && !corner(b, mb)) --b;
        if (k > 0 && b > k && mb.Dot(n) <= 0) ShiftArray(chain.m_array, c, c - k);
        return;
    }
    for (int i = k + 1; i < c; ++i)
        if (corner(i, m) && m.Dot(n) > 0) {
            ShiftArray(chain.m_array, c, c - i);
            return;
        }
}

// The faces a cut polygon's cut edges divide it into, polygon by polygon. The work arrays run over
// all points (mesh points, then cut points) and are reused for every polygon: per point its 2D
// position, the polygon last prepared for it, its UVs, its outgoing arcs and its places in the
// boundary ring.
class FaceSplit {
public:
    FaceSplit(CutEdg& m, Polys& split, int nAll, bool fixUV, double tol, const AllocFailWatch& watch)
        : m_m(m), m_split(split), m_fixUV(fixUV), m_tol(tol), m_nAll(nAll), m_watch(watch)
    {
    }

    // The work arrays; false when memory ran short.
    bool Init();
    // Replaces polygon j by its faces in the split mesh when it is cut; list gets j.
    void Polygon(int j, DynamicArray<int>& list);
    // Hole loops enclosing area that no face took or that could not be bridged into the face
    // holding them: the faces would leave that area open.
    int HolesLeft() const { return m_holesLeft; }

private:
    bool Valid(int p) const { return p >= 0 && p < m_nAll; }
    void Prepare(int j, int p)
    {
        m_prep[p] = j;
        m_arcFirst[p] = m_arcLast[p] = -1;
        m_ringFirst[p] = -1;
        m_ringCount[p] = 0;
    }
    // Vertices and cut points in the polygon's frame with their UVs; boundary points into their
    // edges' buckets.
    void Place(int j, const Pol& P, const Polygon2D<double>& pr);
    // Boundary ring: each vertex, then its edge's points by ascending parameter.
    void Ring(const Pol& P);
    // The boundary in chain direction, the cut edges in both directions.
    void Arcs(int j);
    bool HasArc(int d, int q) const;
    void AddArc(int d, int q);
    // The other end of a cut edge that ends at a point; -1 for an edge outside the records.
    int Other(const EDGPNTI& ep) const;
    bool RingNeighbour(int d, int q) const;
    // A chord between two boundary points whose middle lies outside the polygon farther than tol:
    // a cut edge of a neighbouring polygon across a notch of this one.
    bool ChordOutside(int d, int q) const;
    // Faces by the largest turn: a loop of positive angle sum becomes a face of the split mesh,
    // any other a hole. False when memory ran short.
    bool Faces(const Pol& P, bool acw, Container<DynamicArray<int>>& holes);
    // The loop from arc s; its angle sum.
    double Walk(int s, bool acw);
    // A loop in the polygon's frame encloses more than 1e-10 of its box diagonal squared.
    bool EnclosesArea(const DynamicArray<int>& loop) const;
    // Orientation, holes and UVs of the new faces of polygon j.
    void Finish(int j, const Polygon2D<double>& pr, Container<DynamicArray<int>>& holes);

    CutEdg& m_m;
    Polys& m_split;
    const bool m_fixUV;
    const double m_tol;
    const int m_nAll;
    const AllocFailWatch& m_watch;  // a step after a failed allocation would read arrays left short
    int m_holesLeft = 0;
    VectorArray<V2, double> m_p2;
    DynamicArray<int> m_prep;
    Container<VectorArray<V2, double>> m_uvs;
    // Per point its outgoing arcs (through Arc::next) and its places in the ring (through
    // m_ringNext, ascending), as lists threaded through flat arrays instead of a row per point.
    DynamicArray<int> m_arcFirst, m_arcLast, m_ringFirst, m_ringCount, m_ringNext;
    DynamicArray2D<PntT<double>, 1, 4> m_buckets;
    DynamicArray<int> m_ring, m_loop, m_newPols;
    DynamicArray<Arc> m_arcs;
    DynamicArray<bool> m_taken;
};

bool FaceSplit::Init()
{
    const int nAll = m_nAll;
    const PolysUVMaps& maps = m_m.uvMaps;
    m_p2.ReAlloc(nAll);
    m_prep.m_array = AddArrayItemToArray(m_prep.m_array, m_prep.m_count, m_prep.m_capacity, -1, nAll);
    for (int m = 0; m < maps.Count(); ++m) {
        VectorArray<V2, double>* a = new (std::nothrow) VectorArray<V2, double>();
        if (a == nullptr) NoteAllocFailure();
        if (a) a->m_array = AddArrayItemToArray(a->m_array, a->m_count, a->m_capacity, V2(0, 0), nAll);
        if (a && a->m_count != nAll) {
            delete a;
            a = nullptr;
        }
        m_uvs.Move(a, maps.Count());
    }
    bool perPoint = true;
    for (DynamicArray<int>* a : {&m_arcFirst, &m_arcLast, &m_ringFirst, &m_ringCount}) {
        a->m_array = AddArrayItemToArray(a->m_array, a->m_count, a->m_capacity, a == &m_ringCount ? 0 : -1, nAll);
        perPoint = perPoint && a->m_count == nAll;
    }
    return m_p2.m_count == nAll && m_prep.m_count == nAll && m_uvs.Count() == maps.Count() && perPoint;
}

void FaceSplit::Place(int j, const Pol& P, const Polygon2D<double>& pr)
{
    const int n = P.Count();
    for (int k = 0; k < n; ++k) {
        const int p = P.chain[k];
        m_p2[p] = pr[k];
        m_m.uvMaps.EvalPnt(m_uvs, p, j, k);
        Prepare(j, p);
    }
    m_buckets.ReAllocMem(n);
    for (int k = 0; k < n; ++k) ClearRow(m_buckets, k);
    for (int i = 0; i < m_m.polEdgPnts.Count(j); ++i) {
        const int b = m_m.polEdgPnts.Row(j)[i];
        if (!Valid(b) || b >= m_m.edgPnts.m_count) continue;
        pr.cs.CalcPntWorldToCs(m_p2[b], m_m.edgPnts[b]);
        Prepare(j, b);
        for (int r = 0; r < m_m.pntPolEdgT.Count(b); ++r) {
            const st_POLEDGPARAM& rec = m_m.pntPolEdgT.Row(b)[r];
            if (rec.polI != j || rec.edgI < 0 || rec.edgI >= n) continue;
            m_buckets.Add(rec.edgI, PntT<double>{b, rec.edg_t});
            m_m.uvMaps.EvalOnPolEdg(m_uvs, b, j, rec.edgI, rec.edg_t);
        }
    }
    for (int i = 0; i < m_m.polInPnts.Count(j); ++i) {
        const int b = m_m.polInPnts.Row(j)[i];
        if (!Valid(b) || b >= m_m.edgPnts.m_count) continue;
        pr.cs.CalcPntWorldToCs(m_p2[b], m_m.edgPnts[b]);
        Prepare(j, b);
        m_m.uvMaps.EvalInsidePol(m_uvs, b, j, pr, m_p2[b]);
    }
}

void FaceSplit::Ring(const Pol& P)
{
    const int n = P.Count();
    m_ring.m_count = 0;
    for (int k = 0; k < n; ++k) {
        m_ring.Add(P.chain[k], n);
        const int c = m_buckets.Count(k);
        if (c > 1) SortArray<PntT<double>>(m_buckets.RowM(k), 0, c - 1);
        for (int i = 0; i < c; ++i) m_ring.Add(m_buckets.Row(k)[i].idx, n);
    }
    m_ringNext.m_count = 0;
    m_ringNext.m_array =
        AddArrayItemToArray(m_ringNext.m_array, m_ringNext.m_count, m_ringNext.m_capacity, -1, m_ring.m_count);
    if (m_ringNext.m_count != m_ring.m_count) return;
    // Last place first, so that each point's list runs by ascending place.
    for (int m = m_ring.m_count - 1; m >= 0; --m) {
        const int p = m_ring[m];
        m_ringNext[m] = m_ringFirst[p];
        m_ringFirst[p] = m;
        ++m_ringCount[p];
    }
}

bool FaceSplit::HasArc(int d, int q) const
{
    for (int a = m_arcFirst[d]; a != -1; a = m_arcs[a].next)
        if (m_arcs[a].to == q) return true;
    return false;
}

void FaceSplit::AddArc(int d, int q)
{
    const int a = m_arcs.m_count;
    m_arcs.Add(Arc{d, q, -1}, Step(a));
    if (m_arcs.m_count != a + 1) return;
    if (m_arcLast[d] == -1) m_arcFirst[d] = a;
    else m_arcs[m_arcLast[d]].next = a;
    m_arcLast[d] = a;
}

int FaceSplit::Other(const EDGPNTI& ep) const
{
    const int e = ep.cutEdgI;
    if (e < 0 || e >= m_m.edgPnt0.m_count || e >= m_m.edgPnt1.m_count) return -1;
    return ep.isEnd ? m_m.edgPnt0[e] : m_m.edgPnt1[e];
}

bool FaceSplit::RingNeighbour(int d, int q) const
{
    const int R = m_ring.m_count;
    for (int o = m_ringFirst[d]; o != -1; o = m_ringNext[o]) {
        if (m_ring[(o + 1) % R] == q || m_ring[(o + R - 1) % R] == q) return true;
    }
    return false;
}

bool FaceSplit::ChordOutside(int d, int q) const
{
    const V2 m = (m_p2[d] + m_p2[q]) * 0.5;
    const int R = m_ring.m_count;
    bool inside = false;
    for (int k = 0; k < R; ++k) {
        const V2 a = m_p2[m_ring[k]], b = m_p2[m_ring[(k + 1) % R]];
        const V2 ab = b - a, am = m - a;
        const double l2 = ab.Dot(ab);
        const double t = l2 > 0 ? std::fmin(1.0, std::fmax(0.0, am.Dot(ab) / l2)) : 0.0;
        const V2 off = am - ab * t;
        if (!(off.Dot(off) > m_tol * m_tol)) return false;  // on the boundary within tol
        if ((a.y > m.y) != (b.y > m.y) && m.x < a.x + (m.y - a.y) * ab.x / ab.y) inside = !inside;
    }
    return !inside;
}

void FaceSplit::Arcs(int j)
{
    m_arcs.m_count = 0;
    const int R = m_ring.m_count;
    for (int m = 0; m < R; ++m) {
        const int d = m_ring[m], prev = m_ring[(m + R - 1) % R], next = m_ring[(m + 1) % R];
        if (d != next) AddArc(d, next);
        for (int i = 0; i < m_m.pntEdgPntI.Count(d); ++i) {
            const int q = Other(m_m.pntEdgPntI.Row(d)[i]);
            if (!Valid(q) || m_prep[q] != j || q == d) continue;
            if (m_ringCount[d] > 1 ? RingNeighbour(d, q) : (q == prev || q == next)) continue;
            if (m_ringCount[q] > 0 && ChordOutside(d, q)) continue;
            if (!HasArc(d, q)) AddArc(d, q);
        }
    }
    for (int i = 0; i < m_m.polInPnts.Count(j); ++i) {
        const int b = m_m.polInPnts.Row(j)[i];
        if (!Valid(b) || m_prep[b] != j) continue;
        for (int k = 0; k < m_m.pntEdgPntI.Count(b); ++k) {
            const int q = Other(m_m.pntEdgPntI.Row(b)[k]);
            if (!Valid(q) || m_prep[q] != j || q == b) continue;
            if (!HasArc(b, q)) AddArc(b, q);
        }
    }
}

double FaceSplit::Walk(int s, bool acw)
{
    m_taken[s] = true;
    m_loop.m_count = 0;
    m_loop.Add(m_arcs[s].from, 8);
    int prev = m_arcs[s].from, cur = m_arcs[s].to;
    double sum = 0;
    for (;;) {
        int best = -1;
        double bestVal = 0;
        const V2 back = m_p2[prev] - m_p2[cur];
        for (int a = m_arcFirst[cur]; a != -1; a = m_arcs[a].next) {
            if (a != s && m_taken[a]) continue;
            const double val = DirectedAngle(back, m_p2[m_arcs[a].to] - m_p2[cur], acw) - VEC_PI;
            if (best == -1 || val > bestVal) {
                best = a;
                bestVal = val;
            }
        }
        if (best == -1 || best == s) break;
        m_loop.Add(cur, 8);
        prev = cur;
        cur = m_arcs[best].to;
        m_taken[best] = true;
        sum += bestVal;
    }
    return sum;
}

bool FaceSplit::Faces(const Pol& P, bool acw, Container<DynamicArray<int>>& holes)
{
    m_taken.m_count = 0;
    m_taken.m_array = AddArrayItemToArray(m_taken.m_array, m_taken.m_count, m_taken.m_capacity, false, m_arcs.m_count);
    if (m_taken.m_count != m_arcs.m_count) return false;
    m_newPols.m_count = 0;
    for (int s = 0; s < m_arcs.m_count; ++s) {
        if (m_taken[s]) continue;
        const double sum = Walk(s, acw);
        if (sum > 0) {
            if (m_loop.m_count > 2 && m_split.AddPol(m_loop, Step(m_split.pols.Count()))) {
                const int idx = m_split.pols.Count() - 1;
                m_split.pols[idx]->SetElemSketchMat(P);
                m_newPols.Add(idx, 8);
            }
        } else if (m_loop.m_count > 1) {
            DynamicArray<int>* hole = new (std::nothrow) DynamicArray<int>(m_loop);
            if (hole == nullptr) NoteAllocFailure();
            holes.Move(hole, 4);
        }
    }
    return true;
}

bool FaceSplit::EnclosesArea(const DynamicArray<int>& loop) const
{
    if (loop.m_count < 3) return false;
    const V2 o = m_p2[loop[0]];
    double a = 0, x0 = o.x, x1 = o.x, y0 = o.y, y1 = o.y;
    for (int k = 0; k < loop.m_count; ++k) {
        const V2 u = m_p2[loop[k]] - o, v = m_p2[loop[(k + 1) % loop.m_count]] - o;
        a += u.x * v.y - u.y * v.x;
        x0 = std::fmin(x0, o.x + u.x), x1 = std::fmax(x1, o.x + u.x);
        y0 = std::fmin(y0, o.y + u.y), y1 = std::fmax(y1, o.y + u.y);
    }
    return std::fabs(0.5 * a) > 1e-10 * ((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

void FaceSplit::Finish(int j, const Polygon2D<double>& pr, Container<DynamicArray<int>>& holes)
{
    // The face orientation: the projection frame's Z, reversed when the outline reads
    // anticlockwise in it (the first corner is then a reflex one).
    CSys<double> frame = pr.cs;
    if (pr.acw) {
        frame.K = -frame.K;
        frame.J = -frame.J;
    }
    if (holes.Count() > 0 || m_fixUV)
        for (int i = 0; i < m_newPols.m_count; ++i)
            StartAtConvexCorner(m_split.pnts.pos, m_split.pols[m_newPols[i]]->chain, frame.K);
    if (holes.Count() > 0) {
        if (m_newPols.m_count > 0) m_holesLeft += m_split.AddPolysHoles(m_newPols, holes, false, frame, m_tol);
        else
            for (int k = 0; k < holes.Count(); ++k) m_holesLeft += holes[k] != nullptr && EnclosesArea(*holes[k]);
    }
    for (int i = 0; i < m_newPols.m_count; ++i) {
        const int p = m_newPols[i];
        if (!m_split.pols[p]) continue;
        m_split.uvMaps.AddUVPol_pntUVext(m_uvs, m_split.pols[p]->chain, Step(m_split.pols.Count()), j, m_m.uvMaps);
        if (m_fixUV) {
            m_split.FixPolygonCracksUV_angle(p, m_tol);
            m_split.AlignPolygonUV(p, frame.K);
        }
    }
}

void FaceSplit::Polygon(int j, DynamicArray<int>& list)
{
    if (j >= m_m.polCut.m_count || !m_m.polCut[j] || !m_m.pols[j] || m_m.pols[j]->Count() <= 2) return;
    Pol& P = *m_m.pols[j];
    if (!P.pol2D.Obj()) P.Alloc2d();
    const Polygon2D<double>* pr = P.pol2D.Obj();
    const int n = P.Count();
    if (!pr || pr->m_count != n) return;
    for (int k = 0; k < n; ++k)
        if (!Valid(P.chain[k])) return;
    list.Add(j, Step(list.m_count));
    Place(j, P, *pr);
    Ring(P);
    Arcs(j);
    Container<DynamicArray<int>> holes;
    if (m_watch.Failed() || !Faces(P, pr->acw, holes) || m_watch.Failed()) return;
    Finish(j, *pr, holes);
}

}  // namespace

bool CutEdg::splitPolysUV(DynamicArray<int>& list, Polys& split, bool fixUV, double tol)
{
    const AllocFailWatch watch;
    KALDO_ASSERT_VALID(CheckPolys, *this);
    KALDO_ASSERT_VALID(CheckCutRecords, *this, nullptr);
    const int listed = list.m_count;
    const int nMesh = pnts.Count();
    const int nAll = edgPnts.m_count > nMesh ? edgPnts.m_count : nMesh;
    split.pnts.AddPnts(pnts, false);
    if (edgPnts.m_count > nMesh) split.pnts.AddPntPos(edgPnts, nMesh, edgPnts.m_count - nMesh);
    split.uvMaps.Unify(uvMaps, split.pols.Count());
    FaceSplit faces(*this, split, nAll, fixUV, tol, watch);
    // Nothing is built on arrays a failed allocation left short.
    if (nAll > 0 && !watch.Failed() && faces.Init())
        for (int j = 0; j < pols.Count() && !watch.Failed(); ++j) faces.Polygon(j, list);
    if (watch.Failed() || faces.HolesLeft() > 0) {
        // Faces lost to a failed allocation, or a hole no face could take, would leave holes in
        // the result: none at all.
        list.m_count = listed;
        split.Reset();
        return false;
    }
    KALDO_ASSERT_VALID(CheckPolys, split);
    return true;
}

void CutEdg::explodeSplitPieces(SplitPieces& pieces, DynamicArray2D<int, 1, 1>& freePnts,
                                Container<DynamicArray<int>>& edges, Polys& split)
{
    pieces.pols.m_count = pieces.polAt.m_count = pieces.pnts.m_count = pieces.pntAt.m_count = 0;
    pieces.elemI.m_count = 0;
    const int nPols = split.pols.Count();
    if (!split.elem || nPols == 0) return;
    if (split.polTopo.pntPolI.Count() != split.pnts.Count()) {
        split.polTopo.Reset();
        split.polTopo.AllocPntPolI();
    }
    DynamicArray<bool> visited;
    visited.m_array = AddArrayItemToArray(visited.m_array, visited.m_count, visited.m_capacity, false, nPols);
    DynamicArray<int> owner;
    owner.m_array = AddArrayItemToArray(owner.m_array, owner.m_count, owner.m_capacity, -1, EdgCount());
    pieces.polAt.Add(0, 16);
    pieces.pntAt.Add(0, 16);
    if (visited.m_count != nPols || owner.m_count != EdgCount() || pieces.polAt.m_count != 1 ||
        pieces.pntAt.m_count != 1)
        return;

    const int nPnts = split.pnts.Count();
    const auto endsCutEdge = [&](int b) { return pntEdgPntI.Count(b) > 0; };
    // The cut edge joining b and c, or -1.
    const auto cutEdge = [&](int b, int c) {
        for (int i = 0; i < pntEdgPntI.Count(b); ++i) {
            const EDGPNTI& ep = pntEdgPntI.Row(b)[i];
            const int e = ep.cutEdgI;
            if (e < 0 || e >= edgPnt0.m_count || e >= edgPnt1.m_count) continue;
            if ((ep.isEnd ? edgPnt0[e] : edgPnt1[e]) == c) return e;
        }
        return -1;
    };
    // Per split point: it is in the piece being built.
    DynamicArray<bool> inPiece;
    inPiece.m_array = AddArrayItemToArray(inPiece.m_array, inPiece.m_count, inPiece.m_capacity, false, nPnts);
    if (inPiece.m_count != nPnts) return;
    DynamicArray<int> stack, cleared;
    DynamicArray<PolEdgPntI> inc;
    for (int i = 0; i < nPols; ++i) {
        if (visited[i] || !split.pols[i]) continue;
        const int pi = pieces.Count();
        DynamicArray<int>* pe = new (std::nothrow) DynamicArray<int>();
        if (!pe) return NoteAllocFailure();
        const int pols0 = pieces.pols.m_count, pnts0 = pieces.pnts.m_count;
        ClearRow(freePnts, pi);
        visited[i] = true;
        cleared.m_count = 0;
        stack.m_count = 0;
        stack.Add(i, 16);
        bool short_ = false;
        while (stack.m_count > 0) {
            const int p = stack[--stack.m_count];
            const Pol& P = *split.pols[p];
            const int n = P.Count();
            for (int k = 0; k < n; ++k) {
                const int b = P.chain[k], c = P.chain[(k + 1) % n];
                if (b < 0 || b >= nPnts || c < 0 || c >= nPnts) continue;
                if (!endsCutEdge(b)) {
                    freePnts.Add(pi, b, 16, pi + 16);  // the row table grows by half at least
                } else if (endsCutEdge(c)) {
                    const int e = cutEdge(b, c);
                    if (e >= 0) {
                        cleared.Add(b, 16);
                        cleared.Add(c, 16);
                        if (owner[e] != pi) pe->Add(e, 8);
                        owner[e] = pi;
                        continue;
                    }
                }
                inc.m_count = 0;
                split.polTopo.TwoPntIncidPolys(b, c, inc, false);
                for (int f = 0; f < inc.m_count; ++f) {
                    const int q = inc[f].pol;
                    if (q < 0 || q >= nPols || visited[q] || !split.pols[q]) continue;
                    visited[q] = true;
                    stack.Add(q, 16);
                }
            }
            // A mesh of the piece would take polygons of two corners or more.
            if (P.chain.m_count < 2) continue;
            const int np = pieces.pols.m_count;
            pieces.pols.Add(p, Step(np));
            short_ = short_ || pieces.pols.m_count != np + 1;
            for (int k = 0; k < P.chain.m_count; ++k) {
                const int c = P.chain.m_array[k];
                if (c < 0 || c >= nPnts || inPiece[c]) continue;
                inPiece[c] = true;
                const int at = pieces.pnts.m_count;
                pieces.pnts.Add(c, Step(at));
                pieces.elemI.Add(split.pnts.elemI[c], Step(at));
                short_ = short_ || pieces.pnts.m_count != at + 1 || pieces.elemI.m_count != at + 1;
            }
        }
        // The host indices are dropped once the piece has noted them.
        for (int k = 0; k < cleared.m_count; ++k) split.pnts.elemI[cleared[k]] = -1;
        for (int k = pnts0; k < pieces.pnts.m_count; ++k) inPiece[pieces.pnts[k]] = false;
        if (short_) {
            delete pe;
            pieces.pols.m_count = pols0;
            pieces.pnts.m_count = pieces.elemI.m_count = pnts0;
            return;
        }
        if (pieces.pols.m_count > pols0) {
            const int before = edges.Count();
            edges.Move(pe, Step(before));
            pieces.polAt.Add(pieces.pols.m_count, Step(pieces.polAt.m_count));
            pieces.pntAt.Add(pieces.pnts.m_count, Step(pieces.pntAt.m_count));
            if (edges.Count() != before + 1 || pieces.polAt.m_count != pi + 2 || pieces.pntAt.m_count != pi + 2) {
                if (edges.Count() == before + 1) edges.DeleteLast();
                pieces.polAt.m_count = pieces.pntAt.m_count = pi + 1;
                pieces.pols.m_count = pols0;
                pieces.pnts.m_count = pieces.elemI.m_count = pnts0;
                return;
            }
        } else {
            delete pe;
            pieces.pnts.m_count = pieces.elemI.m_count = pnts0;
            ClearRow(freePnts, pi);
        }
    }
    const int np = pieces.Count();
    freePnts.ReAllocMem(np);
    for (int r = np; r < freePnts.m_allocated; ++r) ClearRow(freePnts, r);
    if (np <= freePnts.m_allocated) freePnts.m_used = np;
}

void CutEdg::explodeSplitPolys(Container<Polys>& pieces, DynamicArray2D<int, 1, 1>& freePnts,
                               Container<DynamicArray<int>>& edges, Polys& split)
{
    SplitPieces runs;
    explodeSplitPieces(runs, freePnts, edges, split);
    const int nPnts = split.pnts.Count();
    // Per split point its number in the piece being built (-1: not in it).
    DynamicArray<int> local;
    local.m_array = AddArrayItemToArray(local.m_array, local.m_count, local.m_capacity, -1, nPnts);
    const int np = runs.Count();
    int made = 0;
    for (int k = 0; k < np && local.m_count == nPnts; ++k, ++made) {
        Polys* piece = new (std::nothrow) Polys(*split.elem);
        if (!piece) break;
        piece->uvMaps.Unify(split.uvMaps, 0);
        for (int i = runs.pntAt[k]; i < runs.pntAt[k + 1]; ++i) {
            const int c = runs.pnts[i];
            const int step = Step(piece->pnts.Count());
            local[c] = piece->pnts.AddPoint(split.pnts.pos[c], runs.elemI[i], step);
            piece->pnts.remap.Add(c, step);
        }
        for (int i = runs.polAt[k]; i < runs.polAt[k + 1]; ++i) {
            const int p = runs.pols[i];
            if (!piece->AddPol(*split.pols[p], Step(piece->pols.Count()))) continue;
            DynamicArray<int>& chain = piece->pols[piece->pols.Count() - 1]->chain;
            for (int j = 0; j < chain.m_count; ++j) {
                int& c = chain.m_array[j];
                c = c >= 0 && c < nPnts ? local[c] : -1;
            }
            piece->uvMaps.AddUVPol_pntext(p, Step(piece->pols.Count()), split.uvMaps);
        }
        for (int i = runs.pntAt[k]; i < runs.pntAt[k + 1]; ++i) local[runs.pnts[i]] = -1;
        const int before = pieces.Count();
        if (piece->pnts.remap.m_count != piece->pnts.Count() || piece->pols.Count() == 0) {
            delete piece;
            break;
        }
        pieces.Move(piece, Step(before));
        if (pieces.Count() != before + 1) break;
    }
    // Pieces that could not be made take their rows of cut edges and free points with them.
    while (edges.Count() > made) edges.DeleteLast();
    if (made < np) {
        for (int r = made; r < freePnts.m_allocated; ++r) ClearRow(freePnts, r);
        if (made <= freePnts.m_allocated) freePnts.m_used = made;
    }
}

bool CutEdg::isExplodedPolys_SinglePiece(const Container<Polys>& pieces, const DynamicArray<int>& refEdges) const
{
    const int np = pieces.Count();
    if (np <= 1) return true;
    // pt is a split number; the piece's points carry theirs in remap.
    const auto uses = [](const Polys& m, int pt) {
        const DynamicArray<int>& split = m.pnts.remap;
        for (int p = 0; p < m.pols.Count(); ++p)
            if (m.pols[p])
                for (int k = 0; k < m.pols[p]->Count(); ++k) {
                    const int c = m.pols[p]->chain[k];
                    if (c >= 0 && c < split.m_count && split[c] == pt) return true;
                }
        return false;
    };
    for (int j = 0; j + 1 < np && j < refEdges.m_count; ++j) {
        const int e = refEdges[j];
        if (e < 0 || e >= edgPnt0.m_count || e >= edgPnt1.m_count) continue;
        for (int k = j + 1; k < np; ++k)
            if (pieces[k] && uses(*pieces[k], edgPnt0[e]) && uses(*pieces[k], edgPnt1[e])) return false;
    }
    return true;
}
