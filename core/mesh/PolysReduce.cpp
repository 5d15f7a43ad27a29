// Mesh reduction: neighbouring polygons that agree in normal merged into outlines, and corners where
// an outline runs straight on dropped, with the UV chains following.
#include "core/mesh/Polys.h"

#include "core/curves/Elements.h"
#include "core/mesh/geometry_common.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// The normal of the first corner of c that turns with the whole loop (Newell's area vector): a
// reflex corner's own normal points the other way. Corners are tried from the first on, forward or
// backward (steps: the corners passed). Without an area, or with no corner agreeing, the first
// corner that yields a normal. False when none does.
bool FacingNormal(V3& n, int& steps, const VectorArray<V3, double>& pos, const DynamicArray<int>& c, bool backward)
{
    const int m = c.m_count;
    const V3 area = CalcNewellSum(pos.m_array, c.m_array, m);
    const bool hasArea = area.Length() > 0;
    steps = -1;
    for (int j = 0; j < m; ++j) {
        const int k = backward ? (m - j) % m : j;
        V3 q;
        if (!CalculatePolNormTempl(pos[c[k]], pos[c[(k + 1) % m]], pos[c[(k + m - 1) % m]], q)) continue;
        if (steps < 0) {
            n = q;
            steps = j;
            if (!hasArea) return true;
        }
        if (q.Dot(area) > 0) {
            n = q;
            steps = j;
            return true;
        }
    }
    return steps >= 0;
}

// a.Angle(b) < angle, acos taken only near the bound: a cosine clearly above or below cos(angle)
// decides alone (the margins dwarf the rounding of both the cosine and acos).
bool AngleBelow(const V3& a, const V3& b, double angle, double cosIn, double cosOut)
{
    bool zero = false;
    const double c = vec_detail::ClampedCos<double>(a.Dot(b), a.Length2(), b.Length2(), zero);
    if (zero) return -1 < angle;
    if (c >= cosIn) return true;
    if (c <= cosOut) return false;
    return std::acos(c) < angle;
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
    if (first < normals.m_count) out.FacePolygonUV(np, normals[first]);
    return true;
}

// The per-polygon tables of ReducePolysUV.
struct Polys::ReduceWork {
    int np = 0;
    DynamicArray<int> groups;  // per polygon its row, -1 none
    DynamicArray<V3> normals;
    DynamicArray<unsigned char> hasNormal, inGroup;
    Container<DynamicArray<int>> rows;  // per group its members
    DynamicArray<int> corners;          // per polygon its corner count, for the incidence queries
};

// Polygon p of this mesh starting at a corner that turns with its whole outline and facing dir
// there, its UVs following; unchanged when no corner yields a normal.
void Polys::FacePolygonUV(int p, const V3& dir)
{
    if (p < 0 || p >= pols.Count() || !pols[p] || !IsChainValid(p)) return;
    Pol& pol = *pols[p];
    V3 nrm;
    int shift = -1;
    if (!FacingNormal(nrm, shift, pnts.pos, pol.chain, true)) return;
    if (shift > 0) ShiftArray(pol.chain.m_array, pol.chain.m_count, shift);  // that corner first
    const bool flipped = nrm.Angle(dir) > VEC_PI / 2;
    if (flipped) FlipPolNorm(pol.chain);
    if (IsTopoCurrent()) {
        polTopo.RemovePol(p);
        polTopo.AddPolPntPolI(p);
    }
    if (shift > 0) uvMaps.ShiftPolygonUV(p, shift);
    if (flipped) uvMaps.FlipPolygonUV(p);
    if (shift > 0 || flipped) pol.pol2D.ResetObj();
}

// The tables, current incidences and the polygons' normals (each a corner's turning with the
// polygon's whole outline); false when memory is short. A polygon without any never merges.
bool Polys::StartReduce(ReduceWork& w)
{
    const int np = w.np = pols.Count();
    if (np > 0) {
        w.groups.ReAlloc(np);
        w.normals.ReAlloc(np);
        w.hasNormal.ReAlloc(np);
        w.inGroup.ReAlloc(np);
        if (w.groups.m_count != np || w.normals.m_count != np || w.hasNormal.m_count != np || w.inGroup.m_count != np)
            return false;
    }
    if (!IsTopoCurrent()) {
        polTopo.Reset();
        polTopo.AllocPntPolI();
    }
    for (int p = 0; p < np; ++p) {
        w.groups[p] = -1;
        w.inGroup[p] = 0;
        w.normals[p] = V3(0, 0, 0);
        int corner = -1;
        w.hasNormal[p] = IsChainValid(p) && pols[p]->chain.m_count >= 3 &&
                                 FacingNormal(w.normals[p], corner, pnts.pos, pols[p]->chain, false)
                             ? 1
                             : 0;
    }
    return true;
}

// Polygons of fewer than 3 corners go; the others join their edge neighbours' rows when both have
// normals within angle and neither or both are selected in the host.
void Polys::GroupCoplanar(ReduceWork& w, double angle)
{
    const int np = w.np;
    DynamicArray<int>& groups = w.groups;
    Container<DynamicArray<int>>& rows = w.rows;
    for (int p = 0; p < np; ++p)
        if (pols[p] && pols[p]->chain.m_count < 3) {
            polTopo.RemovePol(p);
            RemovePolUV(p);
        }
    // No chain of this mesh changes from here until the merges are done: the incidence queries
    // read the corner counts from one array meanwhile (the polygons lie apart on the heap).
    w.corners.ReAlloc(np);
    if (w.corners.m_count == np) {
        for (int p = 0; p < np; ++p) w.corners[p] = pols[p] ? pols[p]->chain.m_count : 0;
        polTopo.UseCornerCounts(&w.corners);
    }
    DynamicArray<PolEdgPntI> found;
    // Rows grow by half their size: a row of a large flat side takes many thousands of members.
    const auto join = [](DynamicArray<int>& row, int q) { row.Add(q, std::max(4, row.m_count / 2)); };
    const bool shortcut = angle > 0 && angle < 1.5;
    const double cosIn = shortcut ? std::cos(angle * 0.999) : 2, cosOut = shortcut ? std::cos(angle * 1.001) : -2;
    for (int p = 0; p < np; ++p) {
        if (!pols[p] || !w.hasNormal[p]) continue;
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
            // PolEdgIncidPolys on a work array kept for every edge, read in place.
            const DynamicArray<int>& chain = pols[p]->chain;
            found.m_count = 0;
            polTopo.TwoPntIncidPolys(chain[e], chain[(e + 1) % chain.m_count], found, true);
            for (int k = 0; k < found.m_count; ++k) {
                const int q = found[k].pol;
                if (q < 0 || q >= np || !pols[q] || !w.hasNormal[q] || groups[q] == groups[p]) continue;
                const int ep = pols[p]->elemI, eq = pols[q]->elemI;
                if (ep != -1 && eq != -1 && elem->IsElemSel(ep) != elem->IsElemSel(eq)) continue;
                if (!AngleBelow(w.normals[p], w.normals[q], angle, cosIn, cosOut)) continue;
                const int g = groups[p];
                if (groups[q] == -1) {
                    join(*rows[g], q);
                    groups[q] = g;
                    continue;
                }
                const int h = groups[q];
                DynamicArray<int>& from = *rows[g];
                for (int i = 0; i < from.m_count; ++i) {
                    groups[from[i]] = h;
                    join(*rows[h], from[i]);
                }
                from.m_count = 0;
                if (g == rows.Count() - 1) rows.DeleteLast();
            }
        }
    }
}

// Out gets this mesh's points and maps, and one outline per row of two or more members; a row whose
// outline fails keeps its members here.
void Polys::OutlineGroups(Polys& out, DynamicArray<int>& removed, ReduceWork& w)
{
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
    for (int g = 0; g < w.rows.Count(); ++g) {
        DynamicArray<int>* row = w.rows[g];
        if (!row || row->m_count < 2) continue;
        if (!UnifyPolys(out, *row, &w.groups, uvMaps.Count() > 0 ? &uvWork : nullptr, w.normals)) continue;
        for (int i = 0; i < row->m_count; ++i) {
            w.inGroup[(*row)[i]] = 1;
            removed.Add((*row)[i], w.np);
        }
    }
}

// Per point: kept (1) where a host polygon outside this mesh uses it or an outline of out or a
// polygon left as it was turns there. False when memory is short or there are no points.
bool Polys::FixedPoints(DynamicArray<unsigned char>& fixed, const Polys& out, const ReduceWork& w, double angle) const
{
    const int n = pnts.Count(), np = w.np;
    if (n <= 0) return false;
    fixed.ReAlloc(n);
    if (fixed.m_count != n) return false;
    for (int k = 0; k < n; ++k) fixed[k] = 0;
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
        if (pols[p] && !w.inGroup[p]) FixTurningCorners(fixed, pnts.pos, pols[p]->chain, angle);
    return true;
}

// The corners on free points dropped: from out's outlines in place, and from this mesh's other
// polygons into new polygons of out that replace them (listed in removed).
void Polys::DropFreeCorners(Polys& out, DynamicArray<int>& removed, const DynamicArray<unsigned char>& fixed,
                            const ReduceWork& w) const
{
    DynamicArray<int> kept, chain;
    const int made = out.pols.Count();
    for (int p = 0; p < made; ++p) {
        Pol* pol = out.pols[p];
        if (!pol) continue;
        KeptPositions(kept, fixed, pol->chain);
        if (kept.m_count == pol->chain.m_count || kept.m_count < 3) continue;
        V3 nrm;
        int corner = -1;
        const bool hasNrm = FacingNormal(nrm, corner, out.pnts.pos, pol->chain, false);
        chain.m_count = 0;
        for (int i = 0; i < kept.m_count; ++i) chain.Add(pol->chain[kept[i]], kept.m_count);
        pol->chain = chain;
        pol->pol2D.ResetObj();
        out.RefreshPolBox(*pol);
        out.uvMaps.RepositionUVPolPnt(p, kept);
        if (hasNrm) out.FacePolygonUV(p, nrm);
    }
    for (int p = 0; p < w.np; ++p) {
        const Pol* src = pols[p];
        if (!src || w.inGroup[p]) continue;
        KeptPositions(kept, fixed, src->chain);
        if (kept.m_count == src->chain.m_count || kept.m_count < 3) continue;
        chain.m_count = 0;
        for (int i = 0; i < kept.m_count; ++i) chain.Add(src->chain[kept[i]], kept.m_count);
        if (!out.AddPol(chain, kGrow)) continue;
        const int q = out.pols.Count() - 1;
        out.uvMaps.AddUVPol_pntext(p, kGrow, uvMaps);
        out.uvMaps.RepositionUVPolPnt(q, kept);
        out.pols[q]->SetElemSketchMat(*src);
        if (w.hasNormal[p]) out.FacePolygonUV(q, w.normals[p]);
        removed.Add(p, w.np);
    }
}

void Polys::ReducePolysUV(Polys& out, DynamicArray<int>& removed, bool reducePoints, bool mergePolys, double angle)
{
    if (&out == this) return;
    ReduceWork w;
    if (!StartReduce(w)) return;
    // The corner counts GroupCoplanar hands the incidence queries serve until the merges are done.
    struct Counts {
        PolTopo<double, Pol>& topo;
        ~Counts() { topo.UseCornerCounts(nullptr); }
    } counts{polTopo};
    if (mergePolys) GroupCoplanar(w, angle);
    OutlineGroups(out, removed, w);
    polTopo.UseCornerCounts(nullptr);
    DynamicArray<unsigned char> fixed;
    if (!reducePoints || !FixedPoints(fixed, out, w, angle)) return;
    DropFreeCorners(out, removed, fixed, w);
}

void Polys::ReducePolysUV(bool reducePoints, bool mergePolys, double angle)
{
    Polys out(*elem);
    DynamicArray<int> removed;
    ReducePolysUV(out, removed, reducePoints, mergePolys, angle);
    // The replaced polygons go in the order they were made (much faster than the groups' order
    // when they are many); without room for the flags, in the list's order.
    const int np = pols.Count();
    DynamicArray<unsigned char> gone;
    if (removed.m_count > 0) gone.ReAlloc(np);
    if (removed.m_count > 0 && gone.m_count == np) {
        std::memset(gone.m_array, 0, size_t(np));
        for (int k = 0; k < removed.m_count; ++k)
            if (removed[k] >= 0 && removed[k] < np) gone[removed[k]] = 1;
        for (int p = 0; p < np; ++p)
            if (gone[p]) RemovePolUV(p);
    } else {
        for (int k = 0; k < removed.m_count; ++k) RemovePolUV(removed[k]);
    }
    DiscardPolTopo();
    ShrinkPolNull();
    AddPolysEqualPntsUV(out);
}
