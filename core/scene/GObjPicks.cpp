// GObj: picks from the element selection, and picks resolved against and compared on the geometry.
#include "core/curves/NurbsCurve.h"
#include "core/curves/SurfPick.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/scene/GObj.h"

#include <new>

namespace {

using Seg = BaseSegment<double>;
constexpr double kNoT = GeomPick<double>::kNoT;

// A curve's host element is selected; a curve the host does not hold (new, or an element the
// elements no longer have) is not.
bool IsCurSel(const Elements& elem, const Cur& c)
{
    return c.elemI >= 0 && c.elemI < elem.PolCount() && elem.IsElemSel(c.elemI);
}

bool IsSurfSel(const Elements& elem, const Surf& s)
{
    return s.elem >= 0 && s.elem < elem.PolCount() && elem.IsElemSel(s.elem);
}

// The curve of a curve pick's item; null outside the curve set.
const Cur* PickCur(const Curs& curs, const GeomPick<double>& pick)
{
    const int i = pick.ItemI();
    return i >= 0 && i < curs.curs.Count() ? curs.curs[i] : nullptr;
}

bool IsPntIndex(const Points<double>& pnts, int i) { return i >= 0 && i < pnts.Count(); }

// Segments match in either direction. A null on either side is never equal, so two picks that fail
// to resolve do not count as the same edge.
bool IsEqualSegs(const Seg* a, const Seg* b) { return a && b && (a->IsEqualFwd(*b) || a->IsEqualRev(*b)); }

}  // namespace

// Adds one pick per segment of each selected curve, but only for a partial selection: with no
// curve or every curve selected, out is left untouched.
void GObj::CalcSelCurSegPics(Container<GeomPick<double>>& out) const
{
    const int n = m_curs.curs.Count();
    int selected = 0;
    for (int i = 0; i < n; ++i)
        if (const Cur* c = m_curs.curs[i]; c && IsCurSel(m_elem, *c)) ++selected;
    if (selected == 0 || selected == n) return;
    for (int i = 0; i < n; ++i) {
        const Cur* c = m_curs.curs[i];
        if (!c || !IsCurSel(m_elem, *c)) continue;
        // The picks name a whole segment, with -1 for the point and no parameter. A failed
        // allocation skips that segment and the loop goes on.
        for (int j = 0; j < c->segs.Count(); ++j)
            if (CurPick<double>* p = new (std::nothrow) CurPick<double>(i, j, -1, kNoT)) out.Move(p, 16);
    }
}

// Adds the edges of the selected surfaces, each topology edge once, and leaves out untouched when
// every surface is selected.
void GObj::CalcSelSurfEdgPics(Container<GeomPick<double>>& out) const
{
    const Container<Surf>& surfs = m_polys.surfs;
    // Stays true for an empty surface set too, so that case also returns early.
    bool all = true;
    for (int i = 0; i < surfs.Count() && all; ++i) all = surfs[i] && IsSurfSel(m_elem, *surfs[i]);
    if (all) return;
    // Per topology edge: listed already.
    const int edges = m_polys.surfTopo.EdgCount();
    DynamicArray<unsigned char> listed;
    for (int k = 0; k < edges; ++k) listed.Add(0, edges);
    // The flags are indexed by topology edge below, so a list that did not reach full size ends
    // the call.
    if (listed.m_count != edges) return;
    for (int s = 0; s < surfs.Count(); ++s) {
        const Surf* surf = surfs[s];
        if (!surf || !IsSurfSel(m_elem, *surf)) continue;
        for (int ih = 0; ih < surf->IhCount(); ++ih) {
            const Container<Seg>& loop = (*surf)[ih];
            for (int e = 0; e < loop.Count(); ++e) {
                if (!loop[e]) continue;
                const int u = m_polys.surfTopo.FindEdg(*loop[e]).index;
                // An edge shared by selected surfaces 0 and 1 is listed for surface 0 and skipped
                // when surface 1 reaches it. Edges the topology does not know are skipped as well.
                if (u < 0 || u >= edges || listed[u]) continue;
                listed[u] = 1;
                SurfPick<double>* p = new (std::nothrow) SurfPick<double>(s, e, kNoT);
                if (!p) continue;
                // The edge index e counts within one loop, so the pick needs the loop index as
                // well to be resolved by PickSeg.
                p->m_ih = ih;
                out.Move(p, 16);
            }
        }
    }
}

// Resolves a pick to its segment, or null when the pick is of another kind or an index no longer
// fits the geometry. The segment still belongs to the curve or surface, so the caller must not
// delete it.
const BaseSegment<double>* GObj::PickSeg(const GeomPick<double>& pick) const
{
    if (pick.IsCurSegI()) {
        const Cur* c = PickCur(m_curs, pick);
        const int e = pick.EdgI();
        return c && e >= 0 && e < c->segs.Count() ? c->segs[e] : nullptr;
    }
    if (pick.IsSurfEdgI()) {
        const int i = pick.ItemI(), ih = pick.Ih(), e = pick.EdgI();
        const Surf* s = i >= 0 && i < m_polys.surfs.Count() ? m_polys.surfs[i] : nullptr;
        if (!s || ih < 0 || ih >= s->IhCount()) return nullptr;
        const Container<Seg>& loop = (*s)[ih];
        return e >= 0 && e < loop.Count() ? loop[e] : nullptr;
    }
    return nullptr;
}

// Returns an index into m_curs.pnts for a curve pick but into m_polys.pnts for a surface pick, so
// the caller has to keep the pick's kind in mind. Anything unresolved gives -1.
int GObj::PickPnt(const GeomPick<double>& pick) const
{
    if (pick.IsCurSegPntI()) {
        const Seg* seg = PickSeg(pick);
        const int k = pick.EdgPntI();
        if (!seg || k < 0 || k >= seg->Count()) return -1;
        // k is a position within the segment and p the point stored there: in a segment holding
        // points 7 and 9, k = 1 gives 9.
        const int p = (*seg)[k];
        return IsPntIndex(m_curs.pnts, p) ? p : -1;
    }
    if (pick.IsSurfCP()) {
        const int i = pick.ItemI();
        if (i < 0 || i >= m_polys.surfs.Count() || !m_polys.surfs[i]) return -1;
        const int p = m_polys.PickPnt(pick);
        return IsPntIndex(m_polys.pnts, p) ? p : -1;
    }
    return -1;
}

// Gives direct access to the stored position, so writing through it moves the point for everything
// that shares it, even though the method is const. The pointer lasts only as long as the position
// array is not reallocated.
Vec3<double>* GObj::PickPntPos(const GeomPick<double>& pick) const
{
    int i = -1;
    if (pick.IsCurSegPntI() || pick.IsPntCurPick()) {
        // A point pick carries the point index as its item, while a segment point has to be
        // resolved through its segment first.
        i = pick.IsPntCurPick() ? pick.ItemI() : PickPnt(pick);
        return IsPntIndex(m_curs.pnts, i) ? &m_curs.pnts.pos.m_array[i] : nullptr;
    }
    if (pick.IsSurfCP() || pick.IsPntSurfPick()) {
        i = pick.IsPntSurfPick() ? pick.ItemI() : PickPnt(pick);
        return IsPntIndex(m_polys.pnts, i) ? &m_polys.pnts.pos.m_array[i] : nullptr;
    }
    return nullptr;
}

void GObj::FlipEndSegPntI(GeomPick<double>& pick) const
{
    if (pick.IsCurSegPntI()) {
        const Seg* seg = PickSeg(pick);
        if (!seg) return;
        // On a segment of four points, 0 becomes 3 and 3 becomes 0; an inner point such as 2 also
        // goes to 0.
        pick.SetEdgPntI(pick.EdgPntI() == 0 ? seg->Count() - 1 : 0);
    } else if (pick.IsSurfCP()) {
        m_polys.FlipEndSegPntI(pick);
    }
}

// Curve picks are aligned by their own segment and surface picks by m_polys. An unresolved curve
// pick stays unchanged.
void GObj::AlignToEndSegPntI(GeomPick<double>& pick) const
{
    if (pick.IsCurSegI()) {
        if (const Seg* seg = PickSeg(pick)) seg->CalcPickAlignToEnd(pick);
    } else if (pick.IsSurfEdgI()) {
        m_polys.AlignToEndSegPntI(pick);
    }
}

// Picks on the same item are compared by their indices alone. Surface edge picks on different
// items can still be equal when their segments match, as where two surfaces meet along an edge.
bool GObj::IsEqualPick(const GeomPick<double>& a, const GeomPick<double>& b) const
{
    if (a.IsEqualItem(b)) {
        if (a.IsCurI()) return a.EdgI() == b.EdgI() && a.EdgPntI() == b.EdgPntI();
        if (a.IsSurf()) return a.EdgPntI() == b.EdgPntI() && a.EdgI() == b.EdgI() && a.Ih() == b.Ih();
        if (a.IsPol()) return a.EdgI() == b.EdgI();
        return false;
    }
    return a.IsSurfEdgI() && b.IsSurfEdgI() && IsEqualSegs(PickSeg(a), PickSeg(b));
}

// Compares edges without regard to the picked point. Surface edges are always compared by segment,
// so two edges of one surface whose segments match are equal here, while IsEqualPick tells them
// apart by index.
bool GObj::IsEqualPickEdg(const GeomPick<double>& a, const GeomPick<double>& b) const
{
    if (a.IsCurPick()) return a.IsEqualItemEdg(b);
    return a.IsSurfEdgI() && b.IsSurfEdgI() && IsEqualSegs(PickSeg(a), PickSeg(b));
}
