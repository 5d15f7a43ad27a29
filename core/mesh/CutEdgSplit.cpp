// Splitting cut polygons into faces along their cut edges, and grouping the faces into pieces.
#include "core/mesh/CutEdg.h"

#include <new>

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

struct Arc {
    int from;
    int to;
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
    if (k == c || m.Dot(n) > 0) return;
    for (int i = k + 1; i < c; ++i)
        if (corner(i, m) && m.Dot(n) > 0) {
            ShiftArray(chain.m_array, c, c - i);
            return;
        }
}

}  // namespace

void CutEdg::splitPolysUV(DynamicArray<int>& list, Polys& split, bool fixUV, double tol)
{
    const int nMesh = pnts.Count();
    const int nAll = edgPnts.m_count > nMesh ? edgPnts.m_count : nMesh;
    split.pnts.AddPnts(pnts, false);
    if (edgPnts.m_count > nMesh) split.pnts.AddPntPos(edgPnts, nMesh, edgPnts.m_count - nMesh);
    split.uvMaps.Unify(uvMaps, split.pols.Count());
    if (nAll == 0) return;

    // Working arrays over all points, reused for every polygon.
    VectorArray<V2, double> p2;
    p2.ReAlloc(nAll);
    DynamicArray<int> prep;
    prep.m_array = AddArrayItemToArray(prep.m_array, prep.m_count, prep.m_capacity, -1, nAll);
    Container<VectorArray<V2, double>> uvs;
    for (int m = 0; m < uvMaps.Count(); ++m) {
        VectorArray<V2, double>* a = new (std::nothrow) VectorArray<V2, double>();
        if (a) a->m_array = AddArrayItemToArray(a->m_array, a->m_count, a->m_capacity, V2(0, 0), nAll);
        if (a && a->m_count != nAll) {
            delete a;
            a = nullptr;
        }
        uvs.Move(a, uvMaps.Count());
    }
    DynamicArray2D<int, 1, 4> pntArcs;
    DynamicArray2D<int, 1, 2> ringPos;
    pntArcs.ReAllocMem(nAll);
    ringPos.ReAllocMem(nAll);
    if (p2.m_count != nAll || prep.m_count != nAll || uvs.Count() != uvMaps.Count() || pntArcs.m_allocated < nAll ||
        ringPos.m_allocated < nAll)
        return;

    DynamicArray2D<PntT<double>, 1, 4> buckets;
    DynamicArray<int> ring, loop, newPols;
    DynamicArray<Arc> arcs;
    DynamicArray<bool> taken;
    const auto valid = [nAll](int p) { return p >= 0 && p < nAll; };

    for (int j = 0; j < pols.Count(); ++j) {
        if (j >= polCut.m_count || !polCut[j] || !pols[j] || pols[j]->Count() <= 2) continue;
        Pol& P = *pols[j];
        if (!P.pol2D.Obj()) P.Alloc2d();
        const Polygon2D<double>* pr = P.pol2D.Obj();
        const int n = P.Count();
        if (!pr || pr->m_count != n) continue;
        bool chainOk = true;
        for (int k = 0; k < n && chainOk; ++k) chainOk = valid(P.chain[k]);
        if (!chainOk) continue;
        list.Add(j, Step(list.m_count));

        const auto prepare = [&](int p) {
            prep[p] = j;
            ClearRow(pntArcs, p);
            ClearRow(ringPos, p);
        };
        // Vertices, cut points on the boundary (into their edges' buckets) and inside.
        for (int k = 0; k < n; ++k) {
            const int p = P.chain[k];
            p2[p] = (*pr)[k];
            uvMaps.EvalPnt(uvs, p, j, k);
            prepare(p);
        }
        buckets.ReAllocMem(n);
        for (int k = 0; k < n; ++k) ClearRow(buckets, k);
        for (int i = 0; i < polEdgPnts.Count(j); ++i) {
            const int b = polEdgPnts.Row(j)[i];
            if (!valid(b) || b >= edgPnts.m_count) continue;
            pr->cs.CalcPntWorldToCs(p2[b], edgPnts[b]);
            prepare(b);
            for (int r = 0; r < pntPolEdgT.Count(b); ++r) {
                const st_POLEDGPARAM& rec = pntPolEdgT.Row(b)[r];
                if (rec.polI != j || rec.edgI < 0 || rec.edgI >= n) continue;
                buckets.Add(rec.edgI, PntT<double>{b, rec.edg_t});
                uvMaps.EvalOnPolEdg(uvs, b, j, rec.edgI, rec.edg_t);
            }
        }
        for (int i = 0; i < polInPnts.Count(j); ++i) {
            const int b = polInPnts.Row(j)[i];
            if (!valid(b) || b >= edgPnts.m_count) continue;
            pr->cs.CalcPntWorldToCs(p2[b], edgPnts[b]);
            prepare(b);
            uvMaps.EvalInsidePol(uvs, b, j, *pr, p2[b]);
        }

        // Boundary ring: each vertex, then its edge's points by ascending parameter.
        ring.m_count = 0;
        for (int k = 0; k < n; ++k) {
            ring.Add(P.chain[k], n);
            const int c = buckets.Count(k);
            if (c > 1) SortArray<PntT<double>>(buckets.RowM(k), 0, c - 1);
            for (int i = 0; i < c; ++i) ring.Add(buckets.Row(k)[i].idx, n);
        }
        const int R = ring.m_count;
        for (int m = 0; m < R; ++m) ringPos.Add(ring[m], m);

        // Arcs: the boundary in chain direction, the cut edges in both directions.
        arcs.m_count = 0;
        const auto hasArc = [&](int d, int q) {
            for (int i = 0; i < pntArcs.Count(d); ++i)
                if (arcs[pntArcs.Row(d)[i]].to == q) return true;
            return false;
        };
        const auto addArc = [&](int d, int q) {
            arcs.Add(Arc{d, q}, Step(arcs.m_count));
            pntArcs.Add(d, arcs.m_count - 1);
        };
        const auto other = [&](const EDGPNTI& ep) {
            const int e = ep.cutEdgI;
            if (e < 0 || e >= edgPnt0.m_count || e >= edgPnt1.m_count) return -1;
            return ep.isEnd ? edgPnt0[e] : edgPnt1[e];
        };
        const auto ringNeighbour = [&](int d, int q) {
            for (int i = 0; i < ringPos.Count(d); ++i) {
                const int o = ringPos.Row(d)[i];
                if (ring[(o + 1) % R] == q || ring[(o + R - 1) % R] == q) return true;
            }
            return false;
        };
        for (int m = 0; m < R; ++m) {
            const int d = ring[m], prev = ring[(m + R - 1) % R], next = ring[(m + 1) % R];
            if (d != next) addArc(d, next);
            for (int i = 0; i < pntEdgPntI.Count(d); ++i) {
                const int q = other(pntEdgPntI.Row(d)[i]);
                if (!valid(q) || prep[q] != j || q == d) continue;
                if (ringPos.Count(d) > 1 ? ringNeighbour(d, q) : (q == prev || q == next)) continue;
                if (!hasArc(d, q)) addArc(d, q);
            }
        }
        for (int i = 0; i < polInPnts.Count(j); ++i) {
            const int b = polInPnts.Row(j)[i];
            if (!valid(b) || prep[b] != j) continue;
            for (int k = 0; k < pntEdgPntI.Count(b); ++k) {
                const int q = other(pntEdgPntI.Row(b)[k]);
                if (!valid(q) || prep[q] != j || q == b) continue;
                if (!hasArc(b, q)) addArc(b, q);
            }
        }

        // Faces by the largest turn; a positive angle sum makes a face, any other a hole.
        const bool acw = pr->acw;
        taken.m_count = 0;
        taken.m_array = AddArrayItemToArray(taken.m_array, taken.m_count, taken.m_capacity, false, arcs.m_count);
        if (taken.m_count != arcs.m_count) continue;
        newPols.m_count = 0;
        Container<DynamicArray<int>> holes;
        for (int s = 0; s < arcs.m_count; ++s) {
            if (taken[s]) continue;
            taken[s] = true;
            loop.m_count = 0;
            loop.Add(arcs[s].from, 8);
            int prev = arcs[s].from, cur = arcs[s].to;
            double sum = 0;
            for (;;) {
                int best = -1;
                double bestVal = 0;
                const V2 back = p2[prev] - p2[cur];
                for (int i = 0; i < pntArcs.Count(cur); ++i) {
                    const int a = pntArcs.Row(cur)[i];
                    if (a != s && taken[a]) continue;
                    const double val = DirectedAngle(back, p2[arcs[a].to] - p2[cur], acw) - VEC_PI;
                    if (best == -1 || val > bestVal) {
                        best = a;
                        bestVal = val;
                    }
                }
                if (best == -1 || best == s) break;
                loop.Add(cur, 8);
                prev = cur;
                cur = arcs[best].to;
                taken[best] = true;
                sum += bestVal;
            }
            if (sum > 0) {
                if (loop.m_count > 2 && split.AddPol(loop, Step(split.pols.Count()))) {
                    const int idx = split.pols.Count() - 1;
                    split.pols[idx]->SetElemSketchMat(P);
                    newPols.Add(idx, 8);
                }
            } else if (loop.m_count > 1) {
                holes.Move(new (std::nothrow) DynamicArray<int>(loop), 4);
            }
        }

        // The face orientation: the projection frame's Z, reversed when the outline reads
        // anticlockwise in it (the first corner is then a reflex one).
        CSys<double> frame = pr->cs;
        if (acw) {
            frame.K = -frame.K;
            frame.J = -frame.J;
        }
        if (holes.Count() > 0 || fixUV)
            for (int i = 0; i < newPols.m_count; ++i)
                StartAtConvexCorner(split.pnts.pos, split.pols[newPols[i]]->chain, frame.K);
        if (holes.Count() > 0 && newPols.m_count > 0) split.AddPolysHoles(newPols, holes, false, frame, tol);
        for (int i = 0; i < newPols.m_count; ++i) {
            const int p = newPols[i];
            if (!split.pols[p]) continue;
            split.uvMaps.AddUVPol_pntUVext(uvs, split.pols[p]->chain, Step(split.pols.Count()), j, uvMaps);
            if (fixUV) {
                split.FixPolygonCracksUV_angle(p, tol);
                split.AlignPolygonUV(p, frame.K);
            }
        }
    }
}

void CutEdg::explodeSplitPolys(Container<Polys>& pieces, DynamicArray2D<int, 1, 1>& freePnts,
                               Container<DynamicArray<int>>& edges, Polys& split)
{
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
    if (visited.m_count != nPols || owner.m_count != EdgCount()) return;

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
    // Per split point its number in the piece being built (-1: not yet in it).
    DynamicArray<int> local;
    local.m_array = AddArrayItemToArray(local.m_array, local.m_count, local.m_capacity, -1, nPnts);
    if (local.m_count != nPnts) return;
    DynamicArray<int> stack, cleared;
    DynamicArray<PolEdgPntI> inc;
    for (int i = 0; i < nPols; ++i) {
        if (visited[i] || !split.pols[i]) continue;
        const int pi = pieces.Count();
        Polys* piece = new (std::nothrow) Polys(*split.elem);
        DynamicArray<int>* pe = new (std::nothrow) DynamicArray<int>();
        if (!piece || !pe) {
            delete piece;
            delete pe;
            return;
        }
        piece->uvMaps.Unify(split.uvMaps, 0);
        ClearRow(freePnts, pi);
        visited[i] = true;
        cleared.m_count = 0;
        stack.m_count = 0;
        stack.Add(i, 16);
        while (stack.m_count > 0) {
            const int p = stack[--stack.m_count];
            const Pol& P = *split.pols[p];
            const int n = P.Count();
            for (int k = 0; k < n; ++k) {
                const int b = P.chain[k], c = P.chain[(k + 1) % n];
                if (b < 0 || b >= nPnts || c < 0 || c >= nPnts) continue;
                if (!endsCutEdge(b)) {
                    freePnts.Add(pi, b, 16);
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
            if (piece->AddPol(P, Step(piece->pols.Count()))) {
                // The polygon's points are copied on first use, each remembering its split number.
                DynamicArray<int>& chain = piece->pols[piece->pols.Count() - 1]->chain;
                for (int k = 0; k < chain.m_count; ++k) {
                    int& c = chain.m_array[k];
                    if (c < 0 || c >= nPnts) {
                        c = -1;
                        continue;
                    }
                    int& m = local[c];
                    if (m == -1) {
                        const int step = Step(piece->pnts.Count());
                        m = piece->pnts.AddPoint(split.pnts.pos[c], split.pnts.elemI[c], step);
                        piece->pnts.remap.Add(c, step);
                    }
                    c = m;
                }
                piece->uvMaps.AddUVPol_pntext(p, Step(piece->pols.Count()), split.uvMaps);
            }
        }
        // The host indices are dropped once the piece has its copies, which keep them.
        for (int k = 0; k < cleared.m_count; ++k) split.pnts.elemI[cleared[k]] = -1;
        for (int k = 0; k < piece->pnts.remap.m_count; ++k) local[piece->pnts.remap[k]] = -1;
        if (piece->pnts.remap.m_count != piece->pnts.Count()) {
            delete piece;
            delete pe;
            return;
        }
        if (piece->pols.Count() > 0) {
            pieces.Move(piece, Step(pieces.Count()));
            edges.Move(pe, Step(edges.Count()));
        } else {
            delete piece;
            delete pe;
            ClearRow(freePnts, pi);
        }
    }
    const int np = pieces.Count();
    freePnts.ReAllocMem(np);
    for (int r = np; r < freePnts.m_allocated; ++r) ClearRow(freePnts, r);
    if (np <= freePnts.m_allocated) freePnts.m_used = np;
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
