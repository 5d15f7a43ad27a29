// Solids swept along a straight vector (ExtrudeSolidUV): a mesh's polygons and surfaces into closed
// bodies with caps and walls on their open edges, curves into walls of polygons or NURBS surfaces.
#include <new>

#include "core/curves/Curs.h"
#include "core/foundation/GridArray.h"
#include "core/mesh/Polys.h"
#include "core/mesh/PolysExtrude.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"

namespace {

using V3 = Vec3<double>;

// The ruled NURBS wall between two segments, appended to out with src's attributes.
void AddRuledWall(Container<Surf>& out, SurfPoints& pnts, const Surf& src, const BaseSegment<double>& a,
                  const BaseSegment<double>& b)
{
    // The wall is built on the mesh's own point list, so its control points land beside those of a
    // and b. Running out of memory drops this one wall and leaves out unchanged.
    NSurf* w = new (std::nothrow) NSurf(pnts);
    if (!w || !w->surface) {
        delete w;
        return;
    }
    w->CopyAttributes(src);
    w->surface->Add2SegU(a, b, true);
    w->surface->AllocEdgSeg();
    out.Move(w, 4);
}

// Winding of a base surface: a free-form one by its outer loop in its own plane, others anticlockwise.
bool IsSurfAcw(const Surf& s) { return !s.IsFSurf() || s.CalcOrient(0) == ORIENT_ACW; }

}  // namespace

// Everything after the set-up relies on one index layout: bases at 0 to P-1, caps at P to 2P-1,
// walls from 2P on, and likewise with S for surfaces. Steps that would shift indices must wait
// until the end.
void Polys::ExtrudeSolidUV(const Polys* src, const V3& vec, int removeBase, double minLen, st_UV_OPTIONS* uv)
{
    // Tested before src is appended, so a vector that is too short leaves the mesh unchanged.
    if (minLen > vec.Length()) return;
    V3 dir = vec;
    if (!dir.Normalize()) dir = V3(0, 0, 0);
    if (src) AddPolysNurbsUV(*src, true, true, false);
    // The caps are found by index: the lists hold no empty slot.
    ShrinkPolNull();
    ShrinkContNull(surfs.m_array, surfs.m_count);

    // The bases are turned against the sweep here and the caps along it near the end, so both face
    // out of the body.
    const V3 down = dir * -1.0;
    for (int p = 0; p < pols.Count(); ++p) AlignPolygonUV(p, down);
    for (int s = 0; s < surfs.Count(); ++s) surfs[s]->AlignSurf(down);

    const int n = pnts.Count();
    // The bound is the old count, as pnts grows in the loop. Point k gets its copy at k + n: with
    // n = 8, point 3 is copied to 11.
    for (int k = 0; k < n; ++k) pnts.AddPoint(pnts.pos[k] + vec, -1, n);
    // A single failed append would break the k + n rule that the caps and walls use, so nothing is
    // built on a partial copy.
    if (pnts.Count() != 2 * n) return;

    // The topology is taken while only the bases exist. Walls run along the same edges, so open
    // edges have to be judged from the state before them.
    ReAllocEdgSeg();
    polTopo.Reset();
    polTopo.AllocPntPolI();
    surfTopo.Reset();
    surfTopo.AllocPntSurfI();
    // Short of memory the open edges cannot be told: no walls on a guess.
    if (!IsTopoCurrent() || !IsSurfTopoCurrent(false)) return;

    // Caps: base j's cap is j + P (polygons) and j + S (surfaces).
    const int P = pols.Count(), S = surfs.Count();
    DynamicArray<int> chain;
    for (int j = 0; j < P; ++j) {
        const Pol& b = *pols[j];
        chain.m_count = 0;
        for (int k = 0; k < b.chain.m_count; ++k) chain.Add(b.chain[k] + n, b.chain.m_count);
        Pol* c = NewPol(chain.m_array, chain.m_count);
        if (!c) return;
        c->SetElemSketchMat(b);
        RefreshPolBox(*c);
        const int at = pols.Count();
        pols.Move(c, P);
        // A missing cap would shift the later ones away from j + P, so a list that did not grow
        // ends the work.
        if (pols.Count() == at) return;
        uvMaps.AddUvPol(j, P);
    }
    for (int j = 0; j < S; ++j) {
        Surf* c = surfs[j]->Clone(pnts);
        if (!c) return;
        // The clone still refers to the base's points; adding n to its indices moves it onto the
        // swept copies.
        c->ArithmeticAddPnt(n);
        c->RefreshPwBox();
        const int at = surfs.Count();
        surfs.Move(c, S);
        if (surfs.Count() == at) return;
    }

    // Walls on the open edges of the bases.
    for (int j = 0; j < P; ++j) {
        // The reference is to the polygon itself, not to its list slot, so it outlives the growth
        // of pols as walls are appended.
        Pol& b = *pols[j];
        // Only the orientation is needed: no projection is kept on the base for it.
        const bool acw = b.IsAcw2d();
        const int m = b.chain.m_count;
        for (int k = 0; k < m; ++k) {
            if (!IsPolEdgOpen(j, k, true)) continue;
            const int a = b.chain[k], e = b.chain[(k + 1) % m];
            // Both quads join edge a-e to its copy and differ only in direction. For edge 0-1 with
            // n = 8 they are 0, 1, 9, 8 and 1, 0, 8, 9, chosen by the base's winding.
            const int acwQuad[4] = {a, e, e + n, a + n};
            const int cwQuad[4] = {e, a, a + n, e + n};
            if (!AddPol(acw ? acwQuad : cwQuad, 4, P)) continue;
            Pol& w = *pols[pols.Count() - 1];
            w.SetElemSketchMat(b);
            RefreshPolBox(w);
            uvMaps.AddEmptyUVPol(4, P);
        }
    }
    for (int j = 0; j < S; ++j) {
        const Surf& b = *surfs[j];
        const Surf& c = *surfs[S + j];
        const bool acw = IsSurfAcw(b);
        for (int ih = 0; ih < b.IhCount() && ih < c.IhCount(); ++ih)
            for (int e = 0; e < b.EdgCount(ih) && e < c.EdgCount(ih); ++e) {
                if (!IsSurfEdgOpen(j, ih, e, true)) continue;
                const BaseSegment<double>* bs = b[ih][e];
                const BaseSegment<double>* cs = c[ih][e];
                if (!bs || !cs) continue;
                // Swapping the two segments reverses the wall's ruled direction and thereby the
                // side it faces, as the two quad orders do for polygons.
                if (acw) AddRuledWall(surfs, pnts, b, *cs, *bs);
                else AddRuledWall(surfs, pnts, b, *bs, *cs);
            }
    }

    // Removed bases only become null slots here, because the loops below still address the caps
    // from P and S. The UV maps are nulled at the same index to stay in step with pols.
    if (removeBase) {
        for (int j = 0; j < P; ++j) {
            uvMaps.SetPolNull(j);
            SetNullInCont(pols.m_array, pols.m_count, j);
        }
        for (int j = 0; j < S; ++j) SetNullInCont(surfs.m_array, surfs.m_count, j);
    }
    if (!src) {
        // Covers bases and caps but not walls; the null test skips bases that were just removed.
        for (int p = 0; p < 2 * P; ++p) {
            if (!pols[p]) continue;
            MergePolyPointsUV(p, 1e-10);
            FixPolygonCracksUV(p);
            bool remove = false;
            FixDegeneratePolyUV(p, remove);
        }
    }
    // The caps are turned only after the walls are built: the surface walls pair edge e of a base
    // with edge e of its cap, which needs both loops in the same order.
    for (int p = P; p < 2 * P; ++p) AlignPolygonUV(p, dir);
    for (int s = S; s < 2 * S; ++s)
        if (surfs[s]) surfs[s]->AlignSurf(dir);

    // The grids below start from the base chains, so this mapping needs the bases to be kept.
    if (uv && uv->Active != 0 && !removeBase) {
        polTopo.Reset();
        polTopo.AllocPntPolI();
        GridArray<int> grid;
        GridArray<Vec2<double>> dist;
        for (int mI = 0; mI < uvMaps.Count(); ++mI) {
            PolysUVMap* map = uvMaps.MapAt(mI);
            if (!map) continue;
            uv->StretchMode.SetValue(1);
            for (int j = 0; j < P; ++j) {
                const Pol* b = pols[j];
                if (!b) continue;
                const int m = b->chain.m_count;
                // One row more than there are corners, so the first corner comes again as the
                // closing row and the last wall has its own end distance. A triangle with sides 3,
                // 4 and 5 gives x = 0, 3, 7, 12 down the rows, and y = 0 and the length of vec
                // across them.
                if (m < 1 || !grid.Alloc(m + 1, 2)) continue;
                for (int r = 0; r <= m; ++r) {
                    grid(r, 0) = b->chain[r % m];
                    grid(r, 1) = b->chain[r % m] + n;
                }
                CalculateDistancesFromPntGrid(dist, pnts.pos, grid);
                map->MapQuadGrid(grid, dist, nullptr, *this, *uv);
            }
        }
    }
    polTopo.Reset();
    surfTopo.Reset();
    // No empty slot is left behind: the removed bases are compacted away.
    if (removeBase) {
        ShrinkPolNull();
        ShrinkContNull(surfs.m_array, surfs.m_count);
    }
}

void Polys::ExtrudeCursPolys(Curs& curs, double freezeErr, const V3& vec)
{
    // Freezing is done on a copy, so the curves passed in keep their shape.
    Curs copy(curs.elements);
    copy.AddCurs(curs);
    copy.FreezeCurs(freezeErr);
    DynamicArray<int> b, t;
    VectorArray<V3, double> basePos;
    for (int i = 0; i < copy.curs.Count(); ++i) {
        const Cur* c = copy.curs[i];
        if (!c || c->segs.Count() == 0) continue;
        const int m = c->segs.Count();
        const bool closed = c->IsClosed();
        b.m_count = 0;
        t.m_count = 0;
        basePos.m_count = 0;
        V3 p;
        for (int k = 0; k < m; ++k) {
            // Only the first control point of each segment is used, so the walls run straight from
            // one segment start to the next and are as fine as the frozen curve.
            c->segs[k]->CalcCP(p, 0);
            b.Add(pnts.AddPoint(p, -1, 2 * m + 2), m + 1);
            t.Add(pnts.AddPoint(p + vec, -1, 2 * m + 2), m + 1);
            basePos.Add(p, m + 2);
        }
        // Either way b and t end with m + 1 entries, so wall l can read l + 1. A closed curve with
        // m = 4 repeats its first index as entry 4; an open one adds the end of its last segment.
        if (closed) {
            b.Add(b[0], 1);
            t.Add(t[0], 1);
        } else {
            const BaseSegment<double>& last = *c->segs[m - 1];
            last.CalcCP(p, last.Count() - 1);
            b.Add(pnts.AddPoint(p, -1, 2), 1);
            t.Add(pnts.AddPoint(p + vec, -1, 2), 1);
        }
        bool acw = false;
        if (closed && m >= 3) {
            const int baseI = pols.Count();
            // Passing m leaves out the repeated closing index. Open curves and loops of fewer than
            // three segments get walls but no caps.
            if (AddPol(b.m_array, m, 2)) {
                uvMaps.AddEmptyUVPol(m, 2);
                RefreshPolBox(*pols[baseI]);
                if (AddPol(t.m_array, m, 2)) {
                    uvMaps.AddEmptyUVPol(m, 2);
                    RefreshPolBox(*pols[baseI + 1]);
                    AlignPolygonUV(baseI + 1, vec);
                }
                AlignPolygonUV(baseI, vec * -1.0);
                const Pol& cap = *pols[baseI];
                CSys<double> cs;
                const VectorArray<V3, double>& q = pnts.pos;
                const int cm = cap.chain.m_count;
                // The frame comes from the first corner and its two neighbours, after the base cap
                // was turned against vec, so the winding is measured as seen from outside. Without
                // a frame acw stays false.
                if (cs.AllocPol(q[cap.chain[0]], q[cap.chain[1]], q[cap.chain[cm - 1]])) {
                    // The loop closed, so that every corner turns.
                    basePos.Add(basePos[0], 2);
                    basePos.Add(basePos[1], 2);
                    acw = cs.CalcAcwWorld(basePos) == 1;
                }
            }
        }
        for (int l = 0; l < m; ++l) {
            const int fwd[4] = {b[l], b[l + 1], t[l + 1], t[l]};
            const int rev[4] = {b[l + 1], b[l], t[l], t[l + 1]};
            // A rejected quad also skips its UV entry, which keeps the UV maps parallel to pols.
            if (!AddPol(acw ? fwd : rev, 4, m)) continue;
            Pol& w = *pols[pols.Count() - 1];
            w.sketchColor = c->colour;
            RefreshPolBox(w);
            uvMaps.AddEmptyUVPol(4, m);
        }
    }
}

// Keeps the curves exact: each segment becomes one surface whose two columns are its control
// points and their copies moved by vec.
void Polys::ExtrudeCursNurbs(Curs& curs, const V3& vec)
{
    DynamicArray<int> order, base;
    for (int i = 0; i < curs.curs.Count(); ++i) {
        const Cur* c = curs.curs[i];
        if (!c || c->segs.Count() == 0) continue;
        order.m_count = 0;
        c->ExportPnt(order);
        // Curve point to its base point here (its top point follows it).
        base.m_count = 0;
        FitRemapTable(base, curs.pnts.Count());
        for (int k = 0; k < order.m_count; ++k) {
            const int q = order[k];
            // A negative entry means not placed yet. A point shared by two segments is added once,
            // so neighbouring walls meet in the same mesh points.
            if (q < 0 || q >= curs.pnts.Count() || base[q] >= 0) continue;
            base[q] = pnts.AddPoint(curs.pnts.pos[q], -1, 2 * order.m_count);
            // Must directly follow the base point's append, as the grid takes the top as base[q] +
            // 1: a base point at 20 has its top at 21.
            pnts.AddPoint(curs.pnts.pos[q] + vec, -1, 2 * order.m_count);
        }
        for (int j = 0; j < c->segs.Count(); ++j) {
            const BaseSegment<double>& s = *c->segs[j];
            const int cnt = s.Count();
            GridArray<int> grid;
            GridArray<double> w;
            if (cnt < 2 || !grid.Alloc(cnt, 2) || !w.Alloc(cnt, 2)) continue;
            bool ok = true;
            for (int r = 0; r < cnt && ok; ++r) {
                const int q = s[r];
                // One control point without a placed copy drops the whole segment; the others
                // still get their walls.
                ok = q >= 0 && q < base.m_count && base[q] >= 0;
                if (!ok) break;
                grid(r, 0) = base[q];
                grid(r, 1) = base[q] + 1;
                // Moving a curve does not change its weights, so both columns carry the same ones.
                w(r, 0) = w(r, 1) = s.Weight(r);
            }
            if (!ok) continue;
            NSurf* ns = new (std::nothrow) NSurf(pnts);
            if (!ns || !ns->surface || !ns->surface->AddCP(grid, &w)) {
                delete ns;
                continue;
            }
            ns->surface->AllocEdgSeg();
            ns->sketch = c->colour;
            surfs.Move(ns, c->segs.Count());
        }
    }
}
