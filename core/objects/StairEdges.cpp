// Stair::AllocEdgToStair and the handle routines of the zones it reads.
#include <new>
#include <utility>

#include "core/curves/BaseSegment2.h"
#include "core/curves/Curs.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/objects/Stair.h"
#include "core/scene/GObj.h"
#include "core/tools/SegTool.h"

namespace {

using V3 = Vec3<double>;
using V2 = Vec2<double>;
using Seg = BaseSegment<double>;
// Used only for the final AllocLength calls; matching and intersection tests use the caller's tol
// instead.
constexpr double kLengthTol = 1e-10;

// The first segment of obj's curves, then of its surfaces' boundary edges, joining a and b in the
// plane of axis: projected onto cs's plane and turned to run from a to b; else the straight line.
Seg* SideOf(const GObj* obj, const V3& a, const V3& b, e_PAxis axis, const CSys<double>& cs, double tol)
{
    // Returns null both for a mismatch and for a failed clone, so the loops below simply go on to
    // the next candidate. The projected copy is what gets reversed, so the picked object keeps its
    // own segment.
    auto take = [&](const Seg* s) -> Seg* {
        if (!s) return nullptr;
        // Negative means the ends do not match a and b; 1 means they match in opposite order,
        // which is why the copy is turned below.
        const int match = s->IsEqualEndCP(a, b, axis, tol);
        if (match < 0) return nullptr;
        Seg* copy = s->CloneProject(cs);
        if (copy && match == 1) copy->Reverse();
        return copy;
    };
    if (obj) {
        const Container<Cur>& curs = obj->m_curs.curs;
        for (int c = 0; c < curs.Count(); ++c)
            if (const Cur* cur = curs[c])
                for (int k = 0; k < cur->segs.Count(); ++k)
                    if (Seg* s = take(cur->segs[k])) return s;
        const Container<Surf>& surfs = obj->m_polys.surfs;
        for (int i = 0; i < surfs.Count(); ++i) {
            const Surf* f = surfs[i];
            if (!f) continue;
            for (int ih = 0; ih < f->IhCount(); ++ih)
                for (int e = 0; e < f->EdgCount(ih); ++e)
                    if (f->IsEdgOuterNotSing(ih, e))
                        if (Seg* s = take((*f)[ih][e])) return s;
        }
    }
    // a and b come from cross lines already projected onto cs, so the line needs no projection of
    // its own.
    LineSegment<double>* line = new (std::nothrow) LineSegment<double>(a, b, -1);
    return line;
}

// The pair made compatible when either is a NURBS segment.
void UnifyPair(Seg*& left, Seg*& right)
{
    if (!left || !right || (!left->IsNSEG() && !right->IsNSEG())) return;
    Container<Seg> pair;
    pair.Move(left, 2);
    pair.Move(right, 2);
    NurbsSegment<double>::Unify(pair);
    // Unify works on the container's slots, so the pointers are read back from there. Clearing the
    // slots afterwards keeps pair from freeing segments that the caller now holds.
    left = pair.ArrayM()[0];
    right = pair.ArrayM()[1];
    pair.ArrayM()[0] = pair.ArrayM()[1] = nullptr;
}

// Reverses the order and each segment's direction together: sides c0→c1, c1→c2 become c2→c1,
// c1→c0. A null entry keeps its mirrored place, so indices still agree between lists.
void ReverseList(Container<Seg>& list)
{
    Container<Seg> out;
    for (int k = list.Count() - 1; k >= 0; --k) {
        Seg* s = list.ArrayM()[k];
        list.ArrayM()[k] = nullptr;
        if (s) s->Reverse();
        out.Move(s, list.Count());
    }
    list.Swap(out);
}

const SegZone* SegZoneAt(const Container<Zone>& zones, int k)
{
    return zones[k] ? dynamic_cast<const SegZone*>(zones[k]) : nullptr;
}

}  // namespace

bool Stair::AllocEdgToStair(Container<Zone>& zones, e_PAxis axis, double tol)
{
    const int n = zones.Count();
    if (n < 2) return false;
    // Every zone is checked before anything is built, which lets the code below use SegZoneAt and
    // PickSeg without testing for null.
    for (int k = 0; k < n; ++k) {
        const SegZone* z = SegZoneAt(zones, k);
        if (!z || !z->PickSeg()) return false;
    }
    const SegValZone* last = dynamic_cast<const SegValZone*>(zones[n - 1]);
    V3 origin;
    if (!last || !SegZoneAt(zones, 0)->CalcEndCp(origin)) return false;
    const double H = last->Offset();
    CSys<double> cs;
    cs.AllocPAxisLeft(axis);
    cs.origin = origin;
    if (H < 0) cs.origin = origin + cs.K * H;

    // The work happens in local lists, so a return of false halfway leaves the stair as it was.
    Container<Seg> cross, left, right;
    cross.Move(SegZoneAt(zones, 0)->PickSeg()->CloneProject(cs), n);
    for (int b = 1; b < n; ++b) {
        const SegZone* z = SegZoneAt(zones, b);
        Seg* cb = z->PickSeg()->CloneProject(cs);
        Seg* ca = cross.ArrayM()[b - 1];
        if (!cb || !ca) {
            // cb is not in cross yet and must be freed here; ca already belongs to cross.
            delete cb;
            return false;
        }
        cross.Move(cb, n);
        // If the start-to-start and end-to-end lines cross, the two segments run in opposite
        // directions. With ca (0,0)→(1,0) and cb (1,2)→(0,2) they meet at (0.5,1), so cb is turned
        // to (0,2)→(1,2).
        V2 s0, s1, e0, e1;
        cs.CalcPntWorldToCs(s0, ca->StartCP());
        cs.CalcPntWorldToCs(s1, cb->StartCP());
        cs.CalcPntWorldToCs(e0, ca->EndCP());
        cs.CalcPntWorldToCs(e1, cb->EndCP());
        if (LineSegment2D<double>::CalcIntersect(LineSegment2D<double>(s0, s1), LineSegment2D<double>(e0, e1), tol))
            cb->Reverse();
        // The outline goes backwards along cb, then forwards along ca: (1,2), (0,2), (0,0), (1,0)
        // in the example above, which is anticlockwise with the starts on the left.
        VectorArray<V3, double> loop;
        V3 p;
        for (int k = cb->Count() - 1; k >= 0; --k) {
            cb->CalcCP(p, k);
            loop.Add(p, cb->Count() + ca->Count());
        }
        for (int k = 0; k < ca->Count(); ++k) {
            ca->CalcCP(p, k);
            loop.Add(p, cb->Count() + ca->Count());
        }
        // Both are turned together, so starts still face starts while left and right change
        // places.
        if (cs.CalcAcwWorld(loop) == 0) {
            ca->Reverse();
            cb->Reverse();
        }
        // The sides of flight b - 1 are sought on the object picked at its far end, zone b. This
        // has to follow the turning above, since the sides join start to start and end to end.
        const GObj* obj = z->GObjC();
        Seg* l = SideOf(obj, ca->StartCP(), cb->StartCP(), axis, cs, tol);
        Seg* r = SideOf(obj, ca->EndCP(), cb->EndCP(), axis, cs, tol);
        UnifyPair(l, r);
        left.Move(l, n);
        right.Move(r, n);
    }
    for (int k = 0; k < cross.Count(); ++k)
        if (Seg* c = cross.ArrayM()[k]) c->ClearPnt();
    // Cross lines are unified as one set because neighbouring flights share them; sides were only
    // matched in pairs.
    NurbsSegment<double>::Unify(cross);
    // Reversing the cross lines makes their old ends the new starts, so the side lists must be
    // swapped too for each cross line to keep running from left to right.
    if (H < 0) {
        ReverseList(left);
        ReverseList(right);
        left.Swap(right);
        ReverseList(cross);
    }
    // Lengths come last, after unifying and reversing have settled the segments.
    for (Container<Seg>* list : {&left, &right})
        for (int k = 0; k < list->Count(); ++k)
            if (Seg* s = list->ArrayM()[k]) s->AllocLength(kLengthTol);
    for (int k = 0; k < cross.Count(); ++k)
        if (Seg* c = cross.ArrayM()[k]) c->AllocLength(kLengthTol);
    // Reset leaves the frame alone, so the frame is replaced separately after the lists are
    // swapped in.
    Reset();
    m_cross.Swap(cross);
    m_left.Swap(left);
    m_right.Swap(right);
    m_cs.SetObj(new CSys<double>(cs));
    return true;
}

void Stair::RefreshEdgHnds(Container<Zone>& zones, bool lastOnly)
{
    const int n = zones.Count();
    for (int k = 0; k < n; ++k)
        if (Zone* z = zones.ArrayM()[k]) z->EnableSubHnd(lastOnly && k == n - 1);
}

void Stair::RefreshAutoEdgHeight(Container<Zone>& zones, e_PAxis axis)
{
    const int n = zones.Count();
    if (n < 2) return;
    const SegZone* first = SegZoneAt(zones, 0);
    const SegZone* lastSeg = SegZoneAt(zones, n - 1);
    Zone* last = zones.ArrayM()[n - 1];
    V3 e0, en;
    if (!first || !lastSeg || !first->CalcEndCp(e0) || !lastSeg->CalcEndCp(en)) return;
    CSys<double> cs{};  // zero until AllocPAxisLeft fills it (it leaves an unknown axis alone)
    cs.AllocPAxisLeft(axis);
    // Dividing by K·K gives the rise in multiples of K, the same measure AllocEdgToStair applies
    // as K * H. A rise of 3 along z gives 3 for K = (0,0,1) and 6 / 4 = 1.5 for K = (0,0,2).
    const double zz = cs.K.Dot(cs.K);
    last->SetValue(zz == 0 ? 0 : (en - e0).Dot(cs.K) / zz);
}
