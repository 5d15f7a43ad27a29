// Picks in a mesh: the position and the point of a pick, the picks of every item sharing a picked
// edge, the edge-point moves of a pick, and new points inserted at picked edge positions
// (IncludePicks).
#include <cmath>
#include <new>

#include "core/curves/LineSegment.h"
#include "core/foundation/ItemObj.h"
#include "core/foundation/SObject.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/sort/Compiler.h"
#include "core/sort/Sort.h"

namespace {

constexpr double kZero = 1e-10;  // an empty parameter range

using Seg = BaseSegment<double>;

// The picked polygon and its edge, or null.
const Pol* PickPol(const Polys& m, const GeomPick<double>& pick)
{
    const int i = pick.ItemI(), k = pick.EdgI();
    if (i < 0 || i >= m.pols.Count() || !m.pols[i]) return nullptr;
    const Pol* p = m.pols[i];
    // Edge k runs from chain entry k to the next one, so this check lets callers read m_array[k]
    // directly. The point index stored there isn't checked, which is why CalculateEdgIncidPicks
    // tests its two points against the pool itself.
    if (k < 0 || k >= p->chain.m_count) return nullptr;
    return p;
}

// The picked surface edge segment, or null.
const Seg* PickSurfSeg(const Polys& m, const GeomPick<double>& pick)
{
    const int i = pick.ItemI(), ih = pick.Ih(), e = pick.EdgI();
    if (i < 0 || i >= m.surfs.Count() || !m.surfs[i]) return nullptr;
    const Surf& s = *m.surfs[i];
    if (ih < 0 || ih >= s.IhCount() || e < 0 || e >= s.EdgCount(ih)) return nullptr;
    return s[ih][e];
}

// The fraction of t in the segment's parameter range; 0 for an empty range.
double RangeFraction(const Seg& seg, double t)
{
    const double t0 = seg.StartT(), d = seg.EndT() - t0;
    // Written as a negated comparison so that a NaN span also gives 0 and never reaches the
    // division. The absolute value admits ranges that run downwards: from 6 to 2, t = 5 gives (5 -
    // 6) / -4 = 0.25.
    if (!(std::fabs(d) > kZero)) return 0.0;
    return (t - t0) / d;
}

}  // namespace

// On false, pos is not to be used: the pick names no existing polygon edge or surface, or it
// carries neither a parameter nor an end point.
bool Polys::CalculatePickPos(V3& pos, const GeomPick<double>& pick) const
{
    if (pick.IsPolPick()) {
        const Pol* p = PickPol(*this, pick);
        if (!p) return false;
        double t = pick.EdgT();
        // A polygon pick without a parameter can still name an end of its edge. Index 0 or 1 then
        // serves directly as the parameter, since a polygon edge runs from 0 to 1.
        if (t == GeomPick<double>::kNoT) {
            if (pick.EdgPntI() != 0 && pick.EdgPntI() != 1) return false;
            t = pick.EdgPntI();
        }
        p->CalculateEdgPntPos(pos, pick.EdgI(), t);
        return true;
    }
    if (pick.IsSurfPick()) {
        const int i = pick.ItemI();
        if (i < 0 || i >= surfs.Count() || !surfs[i]) return false;
        return surfs[i]->CalcPnt(pos, pick);
    }
    return false;
}

// Returns an index into the point pool, or -1 where the pick stands for no point. A polygon pick
// with only an edge parameter gives -1 even if that parameter lies on a corner, because only the
// end index is read.
int Polys::PickPnt(const GeomPick<double>& pick) const
{
    if (pick.IsPolPick()) {
        const Pol* p = PickPol(*this, pick);
        if (!p) return -1;
        const int n = p->chain.m_count, k = pick.EdgI();
        // The modulo closes the polygon: in a chain of 4, edge 3 ends at entry 0.
        if (pick.EdgPntI() == 1) return p->chain.m_array[(k + 1) % n];
        if (pick.EdgPntI() == 0) return p->chain.m_array[k];
        return -1;
    }
    if (pick.IsSurfPick()) {
        const int i = pick.ItemI();
        if (i < 0 || i >= surfs.Count() || !surfs[i]) return -1;
        return surfs[i]->PickPnt(pick);
    }
    return -1;
}

// Picks are appended to out, which is not cleared first. When an allocation fails, those already
// appended stay. Each resulting pick marks the same place along the shared edge, restated in the
// direction and parameter range of the item it belongs to.
void Polys::CalculateEdgIncidPicks(Container<GeomPick<double>>& out, const GeomPick<double>& pick, bool surfOnly) const
{
    // Only a polygon pick without surfOnly searches the polygons. Other calls search the surfaces,
    // so the caller must have the matching one of the two topology tables current.
    const bool viaSurfaces = surfOnly || !pick.IsPolPick();
    KALDO_ASSERT(!viaSurfaces || IsSurfTopoCurrent(false), "CalculateEdgIncidPicks needs current surface topology");
    KALDO_ASSERT(viaSurfaces || IsTopoCurrent(), "CalculateEdgIncidPicks needs current topology tables");
    const double kNoT = GeomPick<double>::kNoT;
    const double t = pick.EdgT();
    if (viaSurfaces) {
        // The picked edge as a segment: a surface edge, or the straight edge of a polygon.
        const Seg* seg = nullptr;
        // Declared outside the branch because seg may point at the segment it holds, and seg is
        // still read by the incidence query and the parameter conversion below.
        SObject<Seg> line;
        if (pick.IsPolPick()) {
            const Pol* p = PickPol(*this, pick);
            if (!p) return;
            const int n = p->chain.m_count, k = pick.EdgI();
            const int a = p->chain.m_array[k], b = p->chain.m_array[(k + 1) % n];
            if (a < 0 || a >= pnts.Count() || b < 0 || b >= pnts.Count()) return;
            line.SetObj(new (std::nothrow) LineSegment<double>(pnts.pos, a, b));
            seg = line.Obj();
        } else if (pick.IsSurfPick()) {
            seg = PickSurfSeg(*this, pick);
        }
        if (!seg) return;
        // The fraction is independent of either segment's own range, which lets it be carried from
        // one surface to another. The 0 used for a missing parameter is never applied, as te then
        // stays kNoT.
        const double h = t == kNoT ? 0.0 : RangeFraction(*seg, t);
        DynamicArray<SurfEdgI> inc;
        surfTopo.EdgPntIncidNurbs(inc, *seg);
        for (int j = 0; j < inc.m_count; ++j) {
            const SurfEdgI& e = inc[j];
            const SurfPick<double> at(e.surf, e.ih, e.edg, kNoT);
            const Seg* s = PickSurfSeg(*this, at);
            if (!s) continue;
            double te = kNoT;
            if (t != kNoT) {
                // An incident edge running the other way counts the fraction from its far end.
                // With h = 0.25 on a reversed edge of range 2 to 6, f is 0.75 and te = 2 + 0.75 *
                // 4 = 5.
                const double f = e.order == ORDER_REV ? 1.0 - h : h;
                te = s->StartT() + f * (s->EndT() - s->StartT());
            }
            SurfPick<double>* q = new (std::nothrow) SurfPick<double>(e.surf, e.ih, e.edg, te);
            if (!q) return;
            out.Move(q, 4);
        }
        return;
    }
    const Pol* p = PickPol(*this, pick);
    if (!p) return;
    const int n = p->chain.m_count, k = pick.EdgI();
    DynamicArray<PolEdgPntI> inc;
    polTopo.TwoPntIncidPolys(p->chain.m_array[k], p->chain.m_array[(k + 1) % n], inc, true);
    for (int j = 0; j < inc.m_count; ++j) {
        const PolEdgPntI& e = inc[j];
        // Polygon edges share the range 0 to 1, so no rescaling is needed: a neighbour running the
        // other way turns 0.25 into 0.75. A missing parameter must pass unchanged, since 1 - kNoT
        // would look like a real one.
        const double te = t == kNoT || e.dir == 0 ? t : 1.0 - t;
        PolPick<double>* q = new (std::nothrow) PolPick<double>(e.pol, e.edg, -1, te);
        if (!q) return;
        out.Move(q, 4);
    }
}

// Moves a pick from one end of its edge to the other. A polygon edge has ends 0 and 1, a surface
// edge 0 and Count() - 1: with 5 points, 0 and 4 swap while 2 stays as it is.
void Polys::FlipEndSegPntI(GeomPick<double>& pick) const
{
    const int i = pick.EdgPntI();
    if (pick.IsPolPick()) {
        if (i == 0) pick.SetEdgPntI(1);
        else if (i == 1) pick.SetEdgPntI(0);
        return;
    }
    if (!pick.IsSurfPick()) return;
    const Seg* s = PickSurfSeg(*this, pick);
    if (!s || s->Count() < 2) return;
    const int last = s->Count() - 1;
    if (i == 0) pick.SetEdgPntI(last);
    else if (i == last) pick.SetEdgPntI(0);
}

void Polys::AlignToEndSegPntI(GeomPick<double>& pick) const
{
    if (!pick.IsSurfPick()) return;
    const Seg* s = PickSurfSeg(*this, pick);
    if (s) s->CalcPickAlignToEnd(pick);
}

namespace {

using Kept = ItemObj<int, GeomPick<double>>;
using PolEntry = ItemObj<int, ItemObj<int, PolPick<double>>>;
using SurfEntry = ItemObj<int, ItemObj<int, SurfPick<double>>>;

// Takes over pick in every case: the new entry holds it, or it is deleted on failure. Callers can
// therefore pass a fresh Clone() and simply return on false; a null clone counts as a failure too.
bool AddKept(Container<Kept>& kept, int pnt, GeomPick<double>* pick)
{
    if (!pick) return false;
    Kept* k = new (std::nothrow) Kept(pnt, pick);
    if (!k) {
        delete pick;
        return false;
    }
    kept.Move(k, 8);
    return true;
}

template <class E>
void SortByKey(Container<E>& list)
{
    if (list.Count() > 1) SortCont<E>(list.m_array, 0, list.Count() - 1);
}

}  // namespace

// Works in stages: picks become points of out, NURBS insertions spread across the surfaces, each
// touched polygon or surface gets a refined copy in out, and neighbouring edges are matched. The
// items of this mesh stay in place; outPols and outSurfs receive the indexes of those handled.
// Running out of memory ends the work early, leaving in out what was made so far.
void Polys::IncludePicks(Polys& out, DynamicArray<int>& outPols, DynamicArray<int>& outSurfs,
                         const Container<GeomPick<double>>& picks, double tol)
{
    KALDO_ASSERT(IsSurfTopoCurrent(false), "IncludePicks needs current surface topology");
    pnts.IniRemap();
    Container<Kept> kept;
    for (int k = 0; k < picks.Count(); ++k) {
        const GeomPick<double>* p = picks[k];
        V3 pos;
        if (!p || !p->IsEdgT() || !CalculatePickPos(pos, *p)) continue;
        // Looking before adding lets picks that coincide within tol share one point, including one
        // added by an earlier pick in this loop. That index travels with the pick as its entry's
        // item.
        int at = out.pnts.FindPntPos(pos, tol);
        if (at < 0) at = out.pnts.AddPoint(pos, 8);
        if (!AddKept(kept, at, p->Clone())) return;
    }
    // A picked NURBS edge carries the insertion across the opposite edge until a point is met.
    for (int k = 0; k < kept.Count(); ++k) {
        const GeomPick<double>& p = *kept[k]->Obj();
        if (!p.IsSurfPick() || p.IsSurfIsoPick()) continue;
        const int s = p.ItemI();
        if (s < 0 || s >= surfs.Count() || !surfs[s] || !surfs[s]->IsNSurf()) continue;
        SurfPick<double> opp;
        V3 pos;
        if (!surfs[s]->CalculateOppositeEdgPick(opp, static_cast<const SurfPick<double>&>(p))) continue;
        // This test also ends the spreading. Each round that goes on has just added a point, so in
        // a closed ring of surfaces the walk stops once it reaches a position already served.
        if (!CalculatePickPos(pos, opp) || out.pnts.FindPntPos(pos, tol) >= 0) continue;
        const int at = out.pnts.AddPoint(pos, 8);
        Container<GeomPick<double>> inc;
        // As opp is a surface pick, this searches the surfaces even with surfOnly false. The picks
        // found are appended to kept while the loop runs over it, so they are processed in turn
        // and carry the insertion on to the next surface.
        CalculateEdgIncidPicks(inc, opp, false);
        for (int j = 0; j < inc.Count(); ++j) {
            if (!AddKept(kept, at, inc[j]->Clone())) return;
        }
    }
    while (kept.Count() > 0) {
        const GeomPick<double>& last = *kept[kept.Count() - 1]->Obj();
        // Copied out because the gathering below removes the pick that last refers to. That pick
        // always matches its own item, so each pass shortens kept and the outer loop ends.
        const int item = last.ItemI();
        if (last.IsPolPick() && item >= 0 && item < pols.Count() && pols[item]) {
            Container<PolEntry> list;
            // Running downwards keeps the removals from disturbing entries not yet visited.
            for (int k = kept.Count() - 1; k >= 0; --k) {
                const GeomPick<double>& q = *kept[k]->Obj();
                if (!q.IsPolPick() || q.ItemI() != item) continue;
                PolPick<double>* c = new (std::nothrow) PolPick<double>(static_cast<const PolPick<double>&>(q));
                ItemObj<int, PolPick<double>>* in =
                    c ? new (std::nothrow) ItemObj<int, PolPick<double>>(kept[k]->item, c) : nullptr;
                if (!in) delete c;
                // Entries nest two keys: the edge index outside, for the sorting, and the new
                // point's index in out inside, next to the copied pick.
                PolEntry* e = in ? new (std::nothrow) PolEntry(q.EdgI(), in) : nullptr;
                if (!e) {
                    delete in;
                    return;
                }
                list.Move(e, 4);
                kept.DeleteFast(k);
            }
            Pol* c = new (std::nothrow) Pol(out.pnts, *pols[item]);
            if (!c) return;
            // The copied chain still holds this mesh's point indexes, while the list holds indexes
            // of out. The chain must be translated before IncludePicks mixes the two.
            pnts.RemapOldPnt(c->chain, out.pnts);
            SortByKey(list);
            c->IncludePicks(list);
            out.pols.Move(c, 4);
            outPols.Add(item, 4);
            continue;
        }
        if (last.IsSurfPick() && item >= 0 && item < surfs.Count() && surfs[item]) {
            const Surf& src = *surfs[item];
            Container<Container<SurfEntry>> lists;
            lists.ReAlloc(src.IhCount());
            for (int k = kept.Count() - 1; k >= 0; --k) {
                const GeomPick<double>& q = *kept[k]->Obj();
                if (!q.IsSurfPick() || q.ItemI() != item) continue;
                const int ih = q.Ih();
                if (ih >= 0 && ih < lists.Count() && lists[ih]) {
                    SurfPick<double>* c = new (std::nothrow) SurfPick<double>(static_cast<const SurfPick<double>&>(q));
                    ItemObj<int, SurfPick<double>>* in =
                        c ? new (std::nothrow) ItemObj<int, SurfPick<double>>(kept[k]->item, c) : nullptr;
                    if (!in) delete c;
                    SurfEntry* e = in ? new (std::nothrow) SurfEntry(q.EdgI(), in) : nullptr;
                    if (!e) {
                        delete in;
                        return;
                    }
                    lists[ih]->Move(e, 4);
                }
                // Outside the check on ih on purpose: a pick without a list must leave kept as
                // well, or the outer loop would meet it again and never finish.
                kept.DeleteFast(k);
            }
            Surf* c = src.Clone(out.pnts);
            if (!c) return;
            c->RemapOldPnt(pnts);
            for (int ih = 0; ih < lists.Count(); ++ih)
                if (lists[ih]) SortByKey(*lists[ih]);
            if (c->IsFSurf()) {
                static_cast<FSurf*>(c)->IncludePicks(lists);
                out.surfs.Move(c, 4);
            } else if (c->IsNSurf()) {
                Container<NurbsSurface<double>> pieces;
                // Unlike an FSurf, which is refined in place, an NSurf is replaced by the pieces
                // it is split into. Only the picks of list 0 are used here.
                if (lists.Count() > 0 && lists[0]) static_cast<NSurf*>(c)->IncludePicks(pieces, *lists[0], tol);
                for (int j = 0; j < pieces.Count(); ++j) {
                    NSurf* n = new (std::nothrow) NSurf(pieces.m_array[j]);
                    if (!n) continue;
                    pieces.m_array[j] = nullptr;  // the body owns it now
                    // The new surface is built from the piece's geometry alone, so the attributes
                    // come from c, which must live until every piece is done.
                    n->CopyAttributes(*c);
                    out.surfs.Move(n, 4);
                }
                delete c;
            } else {
                delete c;
            }
            outSurfs.Add(item, 4);
            continue;
        }
        // Reached when the pick's item doesn't exist in this mesh; dropping the pick keeps the
        // loop moving.
        kept.DeleteFast(kept.Count() - 1);
    }
    // Neighbours of a refined surface edge take its new points.
    out.ReAllocEdgSeg();
    // The queries by end points below read this table, so it is set up after the last surface has
    // been added and the edge segments have been renewed.
    out.surfTopo.AllocPntSurfI();
    DynamicArray<bool> done;
    done.ReAlloc(out.surfs.Count());
    for (int s = 0; s < done.m_count; ++s) done[s] = false;
    for (int s = 0; s < out.surfs.Count(); ++s) {
        Surf* a = out.surfs[s];
        if (!a) continue;
        // Set before the edges are scanned, so points pass only from a lower-numbered surface to a
        // higher one. Each pair is matched in one direction, and a surface that has already handed
        // out its points is not changed afterwards.
        done[s] = true;
        for (int ih = 0; ih < a->IhCount(); ++ih)
            for (int e = 0; e < a->EdgCount(ih); ++e) {
                if (!a->IsEdgOuterNotSing(ih, e)) continue;
                const Seg* seg = (*a)[ih][e];
                if (!seg || seg->Count() < 2) continue;
                DynamicArray<SurfEdgI> inc;
                // Neighbours are found by the edge's two end points alone, so an edge that shares
                // the ends but has different points between them is found too.
                out.surfTopo.TwoPntIncidNurbs((*seg)[0], (*seg)[seg->Count() - 1], inc);
                for (int j = 0; j < inc.m_count; ++j) {
                    const SurfEdgI& o = inc[j];
                    if (o.surf < 0 || o.surf >= done.m_count || done[o.surf] || !out.surfs[o.surf]) continue;
                    const Surf& b = *out.surfs[o.surf];
                    if (o.ih < 0 || o.ih >= b.IhCount() || o.edg < 0 || o.edg >= b.EdgCount(o.ih)) continue;
                    const Seg* other = b[o.ih][o.edg];
                    // Points are handed over only between edges with equally many: an edge of 5
                    // points leaves a neighbour of 4 untouched.
                    if (other && other->Count() == seg->Count()) out.surfs[o.surf]->SetEdgPnts(*seg, o);
                }
            }
    }
}
