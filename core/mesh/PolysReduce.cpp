// Mesh reduction: neighbouring polygons that agree in normal merged into outlines, and corners where
// an outline runs straight on dropped, with the UV chains following.
#include "core/mesh/Polys.h"

#include "core/mesh/geometry_common.h"

#include <algorithm>
#include <new>

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

constexpr int kGrow = 16;

// A member polygon and its first position in the member list.
struct MemberRank {
    int pol, rank;
};

// Unit vector from a to b; the zero vector for a zero-length edge.
V3 UnitDir(const V3& a, const V3& b)
{
    V3 d = b - a;
    const double l = d.Length();
    return l > 0 ? d * (1 / l) : V3(0, 0, 0);
}

// Marks every corner of the chain at which the turn between its edges is above angle.
void FixTurningCorners(DynamicArray<unsigned char>& fixed, const VectorArray<V3, double>& pos,
                       const DynamicArray<int>& c, double angle)
{
    const int n = c.m_count;
    for (int k = 0; k < n; ++k) {
        const int a = c.m_array[(k + n - 1) % n], b = c.m_array[k], d = c.m_array[(k + 1) % n];
        if (a < 0 || a >= pos.m_count || b < 0 || b >= pos.m_count || d < 0 || d >= pos.m_count) {
            if (b >= 0 && b < fixed.m_count) fixed[b] = 1;
            continue;
        }
        const V3 d1 = UnitDir(pos[a], pos[b]), d2 = UnitDir(pos[b], pos[d]);
        if (d1.Angle(d2) > angle) fixed[b] = 1;
    }
}

// The chain positions whose points are fixed.
void KeptPositions(DynamicArray<int>& out, const DynamicArray<unsigned char>& fixed, const DynamicArray<int>& c)
{
    out.m_count = 0;
    for (int k = 0; k < c.m_count; ++k) {
        const int pt = c.m_array[k];
        if (pt >= 0 && pt < fixed.m_count && fixed[pt]) out.Add(k, c.m_count);
    }
}

}  // namespace

bool Polys::UnifyPolys(Polys& out, DynamicArray<int>& members, DynamicArray<int>* groups,
                       Container<VectorArray<V2, double>>* uvWork, const DynamicArray<V3>& normals)
{
    if (members.m_count <= 0 || &out == this) return false;
    const int first = members[0];
    if (first < 0 || first >= pols.Count() || !pols[first]) return false;
    DynamicArray<int> outline;
    polTopo.UnifyPolys(outline, members, groups);
    // Each outline point takes its UV from the first member using it, at that member's first use of
    // it: among the point's incidences, the one whose polygon comes first in members.
    DynamicArray<MemberRank> ranks;
    if (uvWork) {
        ranks.ReAlloc(members.m_count);
        if (ranks.m_count != members.m_count) return false;
        for (int i = 0; i < members.m_count; ++i) ranks[i] = MemberRank{members[i], i};
        std::sort(ranks.m_array, ranks.m_array + ranks.m_count, [](const MemberRank& a, const MemberRank& b) {
            return a.pol != b.pol ? a.pol < b.pol : a.rank < b.rank;
        });
    }
    // An outline of fewer than 3 corners would replace the group by nothing that has an area.
    if (outline.m_count < 3 || !out.AddPol(outline, kGrow)) return false;
    const int np = out.pols.Count() - 1;
    if (uvWork) {
        const auto rankOf = [&ranks](int pol) {
            const MemberRank* at = std::lower_bound(ranks.m_array, ranks.m_array + ranks.m_count, pol,
                                                    [](const MemberRank& r, int p) { return r.pol < p; });
            return at != ranks.m_array + ranks.m_count && at->pol == pol ? at->rank : -1;
        };
        for (int k = 0; k < outline.m_count; ++k) {
            const int pt = outline[k];
            const DynamicArray<PolPntI>* incid =
                pt >= 0 && pt < polTopo.pntPolI.Count() ? polTopo.pntPolI[pt] : nullptr;
            if (!incid) continue;
            int best = -1, pos = -1;
            for (int i = 0; i < incid->m_count; ++i) {
                const int r = rankOf(incid->m_array[i].pol);
                if (r >= 0 && (best < 0 || r < best)) {
                    best = r;
                    pos = incid->m_array[i].pos;
                }
            }
            if (best >= 0) uvMaps.EvalPnt(*uvWork, pt, members[best], pos);
        }
        out.uvMaps.AddUVPol_pntUVext(*uvWork, outline, kGrow, first, uvMaps);
    } else {
        // No UVs to carry, but chain i must still belong to polygon i.
        out.uvMaps.AddEmptyUVPol(0, kGrow);
    }
    out.pols[np]->SetElemSketchMat(*pols[first]);
    if (first < normals.m_count) out.AlignPolygonUV(np, normals[first]);
    return true;
}

void Polys::ReducePolysUV(Polys& out, DynamicArray<int>& removed, bool reducePoints, bool mergePolys, double angle)
{
    if (&out == this) return;
    const int np = pols.Count();
    DynamicArray<int> groups;
    DynamicArray<V3> normals;
    DynamicArray<unsigned char> hasNormal, inGroup;
    if (np > 0) {
        groups.ReAlloc(np);
        normals.ReAlloc(np);
        hasNormal.ReAlloc(np);
        inGroup.ReAlloc(np);
        if (groups.m_count != np || normals.m_count != np || hasNormal.m_count != np || inGroup.m_count != np) return;
    }
    if (!IsTopoCurrent()) {
        polTopo.Reset();
        polTopo.AllocPntPolI();
    }
    // A polygon whose first corner yields no normal takes that of the first corner that does; one
    // without any never merges.
    for (int p = 0; p < np; ++p) {
        groups[p] = -1;
        inGroup[p] = 0;
        normals[p] = V3(0, 0, 0);
        hasNormal[p] = IsChainValid(p) && pols[p]->chain.m_count >= 3 && pols[p]->CalcPolNorm(normals[p]) ? 1 : 0;
    }

    Container<DynamicArray<int>> rows;
    if (mergePolys) {
        for (int p = 0; p < np; ++p)
            if (pols[p] && pols[p]->chain.m_count < 3) {
                polTopo.RemovePol(p);
                RemovePolUV(p);
            }
        DynamicArray<int> incid;
        for (int p = 0; p < np; ++p) {
            if (!pols[p] || !hasNormal[p]) continue;
            if (groups[p] == -1) {
                DynamicArray<int>* row = new (std::nothrow) DynamicArray<int>();
                if (!row) continue;
                row->Add(p, 4);
                const int before = rows.Count();
                rows.Move(row, kGrow);
                if (rows.Count() == before) continue;
                groups[p] = before;
            }
            for (int e = 0; e < pols[p]->chain.m_count; ++e) {
                incid.m_count = 0;
                PolEdgI edge;
                edge.pol = p;
                edge.edg = e;
                polTopo.PolEdgIncidPolys(edge, incid);
                for (int k = 0; k < incid.m_count; ++k) {
                    const int q = incid[k];
                    if (q < 0 || q >= np || !pols[q] || !hasNormal[q] || groups[q] == groups[p]) continue;
                    const int ep = pols[p]->elemI, eq = pols[q]->elemI;
                    if (ep != -1 && eq != -1 && elem->IsElemSel(ep) != elem->IsElemSel(eq)) continue;
                    if (!(normals[p].Angle(normals[q]) < angle)) continue;
                    const int g = groups[p];
                    if (groups[q] == -1) {
                        rows[g]->Add(q, 4);
                        groups[q] = g;
                        continue;
                    }
                    const int h = groups[q];
                    DynamicArray<int>& from = *rows[g];
                    for (int i = 0; i < from.m_count; ++i) {
                        groups[from[i]] = h;
                        rows[h]->Add(from[i], 4);
                    }
                    from.m_count = 0;
                    if (g == rows.Count() - 1) rows.DeleteLast();
                }
            }
        }
    }

    out.pnts.AddPnts(pnts, false);
    out.uvMaps.Unify(uvMaps, out.pols.Count());
    Container<VectorArray<V2, double>> uvWork;
    for (int j = 0; j < uvMaps.Count(); ++j) {
        VectorArray<V2, double>* a = new (std::nothrow) VectorArray<V2, double>();
        if (a && pnts.Count() > 0) {
            a->ReAlloc(pnts.Count());
            for (int k = 0; k < a->m_count; ++k) (*a)[k] = V2(0, 0);
        }
        uvWork.Move(a, uvMaps.Count());
    }

    // A group whose outline fails keeps its members here.
    for (int g = 0; g < rows.Count(); ++g) {
        DynamicArray<int>* row = rows[g];
        if (!row || row->m_count < 2) continue;
        if (!UnifyPolys(out, *row, &groups, uvMaps.Count() > 0 ? &uvWork : nullptr, normals)) continue;
        for (int i = 0; i < row->m_count; ++i) {
            inGroup[(*row)[i]] = 1;
            removed.Add((*row)[i], np);
        }
    }

    if (!reducePoints) return;
    const int n = pnts.Count();
    DynamicArray<unsigned char> fixed;
    if (n <= 0) return;
    fixed.ReAlloc(n);
    if (fixed.m_count != n) return;
    for (int k = 0; k < n; ++k) fixed[k] = 0;

    // Host points used by a host polygon outside this mesh stay.
    const int hostPols = elem->PolCount();
    DynamicArray<unsigned char> own;
    if (hostPols > 0) {
        own.ReAlloc(hostPols);
        if (own.m_count == hostPols) {
            for (int e = 0; e < hostPols; ++e) own[e] = 0;
            for (int p = 0; p < np; ++p)
                if (pols[p] && pols[p]->elemI >= 0 && pols[p]->elemI < hostPols) own[pols[p]->elemI] = 1;
            for (int k = 0; k < n; ++k) {
                const int h = pnts.elemI[k];
                if (!elem->pntElems.HasRow(h)) continue;
                const int* users = elem->pntElems.Row(h);
                for (int u = 0, nu = elem->pntElems.Count(h); u < nu && !fixed[k]; ++u)
                    if (users[u] >= 0 && users[u] < hostPols && !own[users[u]]) fixed[k] = 1;
            }
        }
    }
    for (int p = 0; p < out.pols.Count(); ++p)
        if (out.pols[p]) FixTurningCorners(fixed, pnts.pos, out.pols[p]->chain, angle);
    for (int p = 0; p < np; ++p)
        if (pols[p] && !inGroup[p]) FixTurningCorners(fixed, pnts.pos, pols[p]->chain, angle);

    DynamicArray<int> kept, chain;
    const int made = out.pols.Count();
    for (int p = 0; p < made; ++p) {
        Pol* pol = out.pols[p];
        if (!pol) continue;
        KeptPositions(kept, fixed, pol->chain);
        if (kept.m_count == pol->chain.m_count || kept.m_count < 3) continue;
        V3 nrm;
        const bool hasNrm = pol->CalcPolNorm(nrm);
        chain.m_count = 0;
        for (int i = 0; i < kept.m_count; ++i) chain.Add(pol->chain[kept[i]], kept.m_count);
        pol->chain = chain;
        pol->pol2D.ResetObj();
        out.RefreshPolBox(*pol);
        out.uvMaps.RepositionUVPolPnt(p, kept);
        if (hasNrm) out.AlignPolygonUV(p, nrm);
    }
    for (int p = 0; p < np; ++p) {
        const Pol* src = pols[p];
        if (!src || inGroup[p]) continue;
        KeptPositions(kept, fixed, src->chain);
        if (kept.m_count == src->chain.m_count || kept.m_count < 3) continue;
        chain.m_count = 0;
        for (int i = 0; i < kept.m_count; ++i) chain.Add(src->chain[kept[i]], kept.m_count);
        if (!out.AddPol(chain, kGrow)) continue;
        const int q = out.pols.Count() - 1;
        out.uvMaps.AddUVPol_pntext(p, kGrow, uvMaps);
        out.uvMaps.RepositionUVPolPnt(q, kept);
        out.pols[q]->SetElemSketchMat(*src);
        if (hasNormal[p]) out.AlignPolygonUV(q, normals[p]);
        removed.Add(p, np);
    }
}

void Polys::ReducePolysUV(bool reducePoints, bool mergePolys, double angle)
{
    Polys out(*elem);
    DynamicArray<int> removed;
    ReducePolysUV(out, removed, reducePoints, mergePolys, angle);
    for (int k = 0; k < removed.m_count; ++k) RemovePolUV(removed[k]);
    DiscardPolTopo();
    ShrinkPolNull();
    AddPolysEqualPntsUV(out);
}
