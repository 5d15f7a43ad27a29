// Curve group sets: grouping a whole set, the mass offset of all groups (MassOffset), the loop
// exports and the inner loops through a picked segment.
#include "core/curves/CGroups.h"

#include <cmath>
#include <new>

#include "core/foundation/CSys.h"

namespace {

// Also turns away -1, which CalculateHoleLoop uses for a segment id without a source curve.
bool ValidCur(const Curs& s, int i) { return i >= 0 && i < s.curs.Count() && s.curs[i] != nullptr; }

// Runs grouping passes over the candidate list until it is empty.
void GroupAll(Container<CurGroup>& groups, Elements* elements, Points<double>& pool, Container<Cur>& list, e_PAxis axis,
              double tol)
{
    const int K = list.Count();
    DynamicArray<int> curIs;
    // curIs holds the positions in list that no group has taken yet; Alloc shortens it with each
    // pass.
    for (int i = 0; i < K; ++i) curIs.Add(i, K);
    while (curIs.m_count > 0) {
        pool.IniRemap();
        CurGroup* g = new (std::nothrow) CurGroup(elements);
        if (g == nullptr) return NoteAllocFailure();
        const int before = curIs.m_count;
        g->Alloc(curIs, list, axis, tol);
        groups.Move(g, K);
        // Without this exit, a pass that takes nothing would repeat forever on the same
        // candidates.
        if (curIs.m_count >= before) return;  // every pass takes at least its seed
    }
}

// The side of a loop's offset: right (0) of a loop running anticlockwise in cs, so outwards for
// an outline, and left (1) of one running clockwise; an undecided winding counts as anticlockwise.
e_Orient OutwardSide(e_Orient w) { return w == ORIENT_CW ? ORIENT_ACW : ORIENT_CW; }
// Points into the loop whichever way it runs, so an inner loop offset to this side shrinks its
// opening.
e_Orient InwardSide(e_Orient w) { return w == ORIENT_CW ? ORIENT_CW : ORIENT_ACW; }

}  // namespace

CGroups::CGroups(Curs& source, e_PAxis axis, double tol) : src(&source)
{
    source.pnts.IniRemap();
    Alloc(axis, tol);
}

void CGroups::Alloc(e_PAxis axis, double tol)
{
    if (src == nullptr || axis == -1) return;
    // Ids are assigned before grouping because the group loops carry them along; MassOffset and
    // CalculateHoleLoop later use them to get back to the source. An axis of -1 returns earlier
    // and leaves segCur as it was.
    src->SetUniqueSegID(segCur);
    if (axis == 6) axis = static_cast<e_PAxis>(src->CheckAxis());
    // Checked after axis 6 is resolved, so a CheckAxis result outside 0 to 5 also ends without
    // groups, though the ids are already assigned.
    if (axis < 0 || axis > 5) return;
    GroupAll(groups, src->elements, src->pnts, src->curs, axis, tol);
}

void CGroups::AllocOffset(DynamicArray<double>& dists, e_PAxis axis, double tol)
{
    if (src == nullptr) return;
    src->SetUniqueSegID(segCur);
    src->pnts.IniRemap();
    if (axis == 6) axis = static_cast<e_PAxis>(src->CheckAxis());
    if (axis < 0 || axis > 5) return;
    Container<Cur> runs;
    for (int i = 0; i < src->curs.Count(); ++i)
        if (src->curs[i] != nullptr) src->curs[i]->OffsetCurExplode(runs, dists, segCur);
    // The candidates are the runs, not the source curves, so positions in the list differ from
    // those in src. Only the segment ids and segCur lead back to the source.
    GroupAll(groups, src->elements, src->pnts, runs, axis, tol);
}

bool CGroups::MassOffset(Curs& out, DynamicArray<int>* replaced, OffsetMode mode, bool closeEnds,
                         DynamicArray<double>& dists, double tol, double eps)
{
    const int nd = dists.m_count;
    DynamicArray<double> tmp;
    if (nd > 0) {
        tmp.ReAlloc(nd);
        if (tmp.m_count != nd) return true;
    }
    auto offset = [&](Cur& c, DynamicArray<double>& d, e_Orient orient, const CSys<double>& cs) {
        return c.OffsetCurve(out.curs, out.pnts, 0, &d, orient, cs, tol, eps);
    };
    // Rebuilds tmp at the full length of dists, so segment ids still index it. From {2, -3, 0},
    // kind 0 gives {2, 0, 0}, kind 1 gives {0, -3, 0} and kind 2 gives {2, 3, 0}.
    auto fill = [&](int kind) {
        for (int k = 0; k < nd; ++k) {
            const double v = dists.m_array[k];
            tmp.m_array[k] = kind == 0 ? (v < 0 ? 0 : v) : kind == 1 ? (v > 0 ? 0 : v) : std::fabs(v);
        }
    };
    for (int gi = 0; gi < groups.Count(); ++gi) {
        CurGroup* g = groups[gi];
        if (g == nullptr || g->axis < 0 || g->axis > 5) continue;
        CSys<double> cs;
        // Winding and offset side are both taken in this one system, built from the group's own
        // axis; using different systems for the two could swap left and right.
        cs.AllocPAxisLeft(g->axis);
        // A group with an open chain is handled by its first chain alone and never reaches the
        // loop passes below.
        if (g->opens.curs.Count() > 0 && g->opens.curs[0] != nullptr) {
            Cur& C = *g->opens.curs[0];
            const e_Orient w = C.CalculateCurveACWOrient(cs);
            if (mode == OFFSET_SIGNED) {
                offset(C, dists, w != ORIENT_ACW ? ORIENT_ACW : ORIENT_CW, cs);
            } else if (mode == OFFSET_BOTH) {
                const int a = out.curs.Count();
                const int r0 = offset(C, dists, ORIENT_ACW, cs);
                const int b = out.curs.Count();
                const int r1 = offset(C, dists, ORIENT_CW, cs);
                // a and b are the positions where each side's curves begin in out. If out held 5
                // curves and the first side added none, both would be 5 and A would really be the
                // second side's curve; a < b rules that out.
                if (r0 != 0 && r1 != 0 && closeEnds && ValidCur(out, a) && ValidCur(out, b) && a < b) {
                    const Cur& A = *out.curs[a];
                    const Cur& B = *out.curs[b];
                    if (A.segs.Count() > 0 && B.segs.Count() > 0) {
                        Vec3<double> pa, pb, qa, qb;
                        A.segs[0]->CalcPnt(pa, A.segs[0]->StartT());
                        B.segs[0]->CalcPnt(pb, B.segs[0]->StartT());
                        const BaseSegment<double>& la = *A.segs[A.segs.Count() - 1];
                        const BaseSegment<double>& lb = *B.segs[B.segs.Count() - 1];
                        la.CalcPnt(qa, la.EndT());
                        lb.CalcPnt(qb, lb.EndT());
                        // Both offsets come from the same chain, so start is joined to start and
                        // end to end. All four points are computed before out grows.
                        out.AddLine(pa, pb, C.colour, 2);
                        out.AddLine(qa, qb, C.colour, 2);
                    }
                }
            }
            continue;
        }
        if (mode != OFFSET_SIGNED && mode != OFFSET_BOTH) continue;
        for (int pass = 0; pass < 2; ++pass) {
            Curs& loops = pass == 0 ? g->outlines : g->inlines;
            for (int li = 0; li < loops.curs.Count(); ++li) {
                if (loops.curs[li] == nullptr) continue;
                Cur& L = *loops.curs[li];
                const e_Orient w = L.CalculateCurveACWOrient(cs);
                if (mode == OFFSET_SIGNED) {
                    fill(pass);
                    // Outlines and inner loops get the same side here, and the sign does the rest:
                    // an inner loop with -3 keeps it and moves inwards, while an outline with -3
                    // gets 0.
                    offset(L, tmp, w != ORIENT_ACW ? ORIENT_ACW : ORIENT_CW, cs);
                } else {
                    fill(2);
                    // Each loop is offset once, away from the area between outline and inner
                    // loops. Signs are dropped beforehand, so the side alone decides the
                    // direction.
                    offset(L, tmp, pass == 0 ? OutwardSide(w) : InwardSide(w), cs);
                }
            }
        }
    }

    if (replaced == nullptr || mode != OFFSET_BOTH || src == nullptr) return true;
    const int K = src->curs.Count();
    DynamicArray<bool> flag;
    if (K > 0) {
        flag.ReAlloc(K);
        // The offsets are already in out at this point; only the list of replaced curves and the
        // copied segments are left out.
        if (flag.m_count != K) return true;
    }
    for (int i = 0; i < K; ++i) flag.m_array[i] = false;
    // One nonzero distance marks the whole source curve. With segCur {0, 0, 1} and dists {0, 2,
    // 0}, curve 0 is marked, segment 0 is copied below and segment 1 is left to its offset.
    for (int k = 0; k < nd && k < segCur.m_count; ++k)
        if (dists.m_array[k] != 0 && segCur.m_array[k] >= 0 && segCur.m_array[k] < K)
            flag.m_array[segCur.m_array[k]] = true;
    // Started once for all pieces rather than per piece, so pieces meeting at a source point can
    // share its mapping.
    src->pnts.IniRemap();
    for (int i = 0; i < K; ++i) {
        if (!flag.m_array[i] || src->curs[i] == nullptr) continue;
        replaced->Add(i, K);
        const Cur& c = *src->curs[i];
        const int n = c.segs.Count();
        for (int j = 0; j < n; ++j) {
            const int id = c.segs[j]->id;
            const double d = id >= 0 && id < nd ? dists.m_array[id] : 0.0;
            // The limit is eps here but exactly 0 when marking, so a distance within eps marks its
            // curve as replaced and still has its segment copied unmoved.
            if (d < -eps || d > eps) continue;
            const int k = out.AddEmptyCur(c.colour, c.elemI, K);
            if (k < 0) continue;
            Cur& piece = *out.curs[k];
            // A clone goes into the piece because src keeps its own segments.
            piece.MoveSegBB(c.segs[j]->Clone(), true, true, n);
            piece.RemapPnt(src->pnts.remap, src->pnts);
        }
    }
    return true;
}

// Open chains are exported neither here nor by ExportIloops.
void CGroups::ExportOloops(Curs& out)
{
    for (int g = 0; g < groups.Count(); ++g)
        if (groups[g] != nullptr) out.AddCurs(groups[g]->outlines);
}

void CGroups::ExportIloops(Curs& out)
{
    for (int g = 0; g < groups.Count(); ++g)
        if (groups[g] != nullptr) out.AddCurs(groups[g]->inlines);
}

bool CGroups::CalculateHoleLoop(Container<GeomPick<double>>& picks, GeomPick<double>* pick)
{
    if (pick == nullptr || !pick->IsCurSegI()) return false;
    // True means the pick was usable, not that a loop was found; picks may come back unchanged.
    if (groups.Count() == 0) return true;
    if (src == nullptr || !ValidCur(*src, pick->ItemI())) return false;
    const Cur& picked = *src->curs[pick->ItemI()];
    if (pick->EdgI() < 0 || pick->EdgI() >= picked.segs.Count()) return false;
    const int id = picked.segs[pick->EdgI()]->id;
    for (int gi = 0; gi < groups.Count(); ++gi) {
        const CurGroup* g = groups[gi];
        if (g == nullptr) continue;
        const int grow = g->inlines.curs.Count();
        for (int h = 0; h < g->inlines.curs.Count(); ++h) {
            const Cur* H = g->inlines.curs[h];
            if (H == nullptr) continue;
            bool through = false;
            for (int j = 0; j < H->segs.Count() && !through; ++j) through = H->segs[j]->id == id;
            if (!through) continue;
            for (int j = 0; j < H->segs.Count(); ++j) {
                const int k = H->segs[j]->id;
                // An id is unique across the set, but a pick needs a curve and a position in it.
                // If curve 1 holds ids 4, 5 and 6, id 5 becomes c = 1 and s = 1. What cannot be
                // found stays -1 in the pick.
                const int c = k >= 0 && k < segCur.m_count ? segCur.m_array[k] : -1;
                int s = -1;
                if (ValidCur(*src, c))
                    for (int q = 0; q < src->curs[c]->segs.Count() && s < 0; ++q)
                        if (src->curs[c]->segs[q]->id == k) s = q;
                picks.Move(new (std::nothrow) CurPick<double>(c, s, 0, GeomPick<double>::kNoT), grow);
            }
        }
    }
    return true;
}
