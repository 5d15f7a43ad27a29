// The drag tool: its tags, presses that pick curve and surface points, weight drags and drawing.
#include "core/tools/DragTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/curves/BaseSegment.h"
#include "core/curves/NurbsSurface.h"
#include "core/curves/SurfPick.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/scene/BEvent.h"
#include "core/scene/CSnap.h"
#include "core/scene/Ucs.h"
#include "core/scene/ValType.h"
#include "core/sort/Compiler.h"

#include <cstdio>
#include <new>

// Turns mouse presses and drags on NURBS curves and surfaces into a handle position and a weight
// value, and draws what the drag affects. A press copies the snapping engine's picks into two
// lists and puts one handle on the best point; mouse moves then shift that handle or adjust its
// value. The modification lists come from the owner and point back into the pick lists through
// pickI, so picks and modifications have to stay in step. Picked parameters are evaluated on the
// snapping engine's geometry, while moved points are read from the edited geometry. Movement and
// drawing therefore need a press first and filled modification lists after it.
const s_TagDecl DragTool::kTags[] = {
    ValueTag<DblCell>("DragVal"),
    ValueTag<ValType>("DragValType"),
};

namespace {

// The weight of pool point p in seg; 1.0 when seg does not hold it.
double WeightOfPnt(const BaseSegment<double>& seg, int p)
{
    // The segment holds pool indices, so the search compares indices, not positions. If p occurs
    // twice, the first occurrence supplies the weight.
    for (int k = 0; k < seg.Count(); ++k)
        if (seg[k] == p) return seg.Weight(k);
    return 1.0;
}

// Curve c's segment s of curves; null when either index is out of range.
const BaseSegment<double>* SegAt(const Curs& curves, int c, int s)
{
    // The curve index is tested before it is used to reach the segments, so a stale pick index
    // ends in null rather than an out-of-range read.
    if (c < 0 || c >= curves.curs.Count() || !curves.curs[c]) return nullptr;
    const auto& segs = curves.curs[c]->segs;
    if (s < 0 || s >= segs.Count()) return nullptr;
    return segs[s];
}

// Edge edg of loop ih of a trimmed surface when it is a boundary edge that does not collapse to
// a point; null otherwise (also for indices out of range).
const BaseSegment<double>* FSurfEdgeAt(const Surf& s, int ih, int edg)
{
    // The order of the tests matters: EdgCount(ih) is asked only once ih is known to be in range.
    if (ih < 0 || ih >= s.IhCount() || edg < 0 || edg >= s.EdgCount(ih)) return nullptr;
    if (!s.IsEdgOuterNotSing(ih, edg)) return nullptr;
    return s[ih][edg];
}

const Surf* SurfAt(const Polys& polys, int i)
{
    if (i < 0 || i >= polys.surfs.Count()) return nullptr;
    return polys.surfs[i];
}

// Pool point i of pnts; false when out of range.
bool PntAt(const Points<double>& pnts, int i, Vec3<double>& out)
{
    // On failure out keeps its former value, so callers have to test the answer before using the
    // point.
    if (i < 0 || i >= pnts.pos.m_count) return false;
    out = pnts.pos.m_array[i];
    return true;
}

// Every point a modification list moves, as a green point of size 2.
void DrawMovedPnts(Viewport& v, const ModifData<double>& list, const Points<double>& pnts)
{
    for (int e = 0; e < list.Count(); ++e) {
        const ModifPick<double>* m = list[e];
        if (!m) continue;
        Vec3<double> a;
        for (int k = 0; k < m->pntIs.m_count; ++k)
            if (PntAt(pnts, m->pntIs.m_array[k], a)) v.DRAW_PNT(a, BRUSHSIZE_2, BRUSH_GREEN);
    }
}

}  // namespace

DragTool::DragTool(CSnap& snap, Curs& curs, Polys& polys) : m_snap(&snap), m_curs(&curs), m_polys(&polys)
{
    // The tags must exist before a handle can be made, because MakeDragHnd builds it on two of
    // them. Inside a constructor both calls resolve to this class's versions, even for a derived
    // object.
    AllocTags();
    Reset();
}

DragTool::~DragTool()
{
    m_surfModif.Reset();
    m_surfPicks.Reset();
    m_curModif.Reset();
    m_curPicks.Reset();
    // The handle was built on this tool's tags, so it is deleted here, before the base part is
    // destroyed.
    m_dragHnd.ResetObj();
}

void DragTool::Reset()
{
    m_curPicks.Reset();
    m_surfPicks.Reset();
    // The handle has to go before the base reset, which then finds its entry in the handle list
    // dead and drops it.
    m_dragHnd.ResetObj();
    BTool::Reset();
}

bool DragTool::CalcToolCSys(CSys<double>& out) const
{
    out = Ucs::GroundCSys();
    return false;
}

double DragTool::DragVal() const
{
    const Tag* t = TagValueAt(kDragVal);
    // A missing tag and a value cell of another type both end as null here, and the answer is then
    // 0.0.
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

// Both tags are fetched before anything is allocated, so a failure up to that point leaves the
// earlier handle in place and active. m_dragHnd owns the new handle; the list and m_activeHnd
// refer to it through slaves.
Hnd* DragTool::MakeDragHnd(const Vec3<double>& p)
{
    Tag* val = TagValueAt(kDragVal);
    Tag* type = TagValueAt(kDragValType);
    KALDO_ASSERT(val && type, "the drag tool has its value tags");
    if (!val || !type) return nullptr;
    Hnd* h = new (std::nothrow) Hnd(p, *val, *type);
    if (!h) return nullptr;
    // Deletes the handle of the press before; its entry reads empty until the next Reset.
    m_dragHnd.SetObj(h);
    // If this allocation fails, the handle is missing from the list but still becomes the active
    // one.
    if (SSlave<Hnd>* s = new (std::nothrow) SSlave<Hnd>()) {
        *s = static_cast<const Hnd*>(h);
        m_hnds.Move(s, 4);
    }
    m_activeHnd = static_cast<const Hnd*>(h);
    h->SetInvisible(true);
    return h;
}

// Curves are handled before surfaces, and each kind that yields a best point calls MakeDragHnd.
// When both do, the surface handle replaces the curve handle. New picks are appended to those of
// earlier presses, so existing pickI values keep their meaning until Reset empties the lists.
int DragTool::MouseDown(BEvent& event, Scene&)
{
    ValType* type = dynamic_cast<ValType*>(TagValueAt(kDragValType) ? TagValueAt(kDragValType)->Value() : nullptr);
    // The kind is reset before picking because the branches below set the weight kind only for a
    // picked control point and otherwise leave it alone.
    if (type) type->ResetDirt();
    CSnap& snap = *m_snap;
    Container<GeomPick<double>> picks;
    // Curves.
    if (snap.PickGeom(picks, kCurMask, event)) {
        const SnapRes& res = snap.SnapResult();
        for (int i = 0; i < res.pnts.Count(); ++i) {
            if (!res.IsCurSnap(i)) continue;
            const GeomPick<double>* p = res.pnts[i]->pick.Obj();
            if (!p || !p->IsCurPick()) continue;
            // The cast relies on the IsCurPick test just above. The copy belongs to m_curPicks
            // once moved in, and a null copy is not stored.
            if (CurPick<double>* c = static_cast<CurPick<double>*>(p->Clone())) m_curPicks.Move(c, 4);
        }
        if (const SnapPnt* best = res.Current()) {
            if (Hnd* h = MakeDragHnd(best->pos)) {
                const GeomPick<double>* p = best->pick.Obj();
                if (p && p->IsCurSegPntI()) {
                    // The pick's indices refer to the snapping engine's curves, so the starting
                    // weight is looked up there and not in m_curs.
                    if (const BaseSegment<double>* seg = SegAt(snap.m_curs, p->ItemI(), p->EdgI());
                        seg && p->EdgPntI() < seg->Count()) {
                        h->SetValue(seg->Weight(p->EdgPntI()));
                        if (type) type->SetWeightDirt(ec_ValAdjust(1));
                    }
                }
            }
        }
    }
    // Surfaces.
    picks.Reset();
    if (snap.PickGeom(picks, kSurfMask, event)) {
        const SnapRes& res = snap.SnapResult();
        for (int i = 0; i < res.pnts.Count(); ++i) {
            const GeomPick<double>* p = res.pnts[i]->pick.Obj();
            if (!p || !p->IsSurfPick()) continue;
            if (GeomPick<double>* c = p->Clone()) m_surfPicks.Move(c, 4);
        }
        if (const SnapPnt* best = res.Current()) {
            if (Hnd* h = MakeDragHnd(best->pos)) {
                const GeomPick<double>* p = best->pick.Obj();
                if (p && p->IsSurfCP()) {
                    if (const Surf* s = SurfAt(snap.m_polys, p->ItemI())) {
                        h->SetValue(s->PickPntWght(*p));
                        if (type) type->SetWeightDirt(ec_ValAdjust(1));
                    }
                }
            }
        }
    }
    // When nothing was picked, a handle still active from an earlier press gets this call instead.
    if (Hnd* a = m_activeHnd.Obj()) a->DownHnd();
    return kDownAnswer;
}

// Drops h perpendicularly onto the infinite line through a and b; the factor is not clamped, so h
// may land beyond either end. For a = (0, 0, 0), b = (2, 0, 0) and h = (1, 3, 0), d·d is 4 and (h
// - a)·d is 2, so the factor is 0.5 and h becomes (1, 0, 0).
void DragTool::ProjectOnLine(Vec3<double>& h, const Vec3<double>& a, const Vec3<double>& b)
{
    const Vec3<double> d = b - a;
    const double len2 = d.Dot(d);
    // Coinciding points give no direction, and the division below would be by zero.
    if (len2 == 0.0) {
        h = a;
        return;
    }
    h = a + d * ((h - a).Dot(d) / len2);
}

int DragTool::MouseMove(BEvent& event, Scene& scene)
{
    if (const int r = BTool::MouseMove(event, scene); r != 0) return r;
    Hnd* h = m_activeHnd.Obj();
    if (!h) return 0;
    m_snap->SnapPoint(event, m_activeHnd, nullptr);
    // The active handle slave was handed to the snapping call, so the pointer is read again before
    // it is used.
    h = m_activeHnd.Obj();
    if (!h) return 0;
    const bool shift = (event.keys & BEvent::kKeyShift) != 0;
    const ValType* type =
        dynamic_cast<const ValType*>(TagValueAt(kDragValType) ? TagValueAt(kDragValType)->Value() : nullptr);
    // Shift with another kind than weight still moves the handle, and the line projection below
    // then applies to it as well.
    if (shift && type && type->Type() == ValType::kWeight) h->AdjustValue(event);
    else h->MoveHnd(event);
    if (!shift) return 0;
    // A weight change moves the curve or surface point along the line towards its control point.
    const Curs& snapCurs = m_snap->m_curs;
    // The loop stops at the shorter of the two counts, so a modification list that does not match
    // the geometry is tolerated.
    for (int j = 0; j < m_curModif.Count() && j < m_curs->curs.Count(); ++j) {
        const ModifData<double>* list = m_curModif[j];
        if (!list) continue;
        for (int e = 0; e < list->Count(); ++e) {
            const ModifPick<double>* m = (*list)[e];
            // A weight line needs exactly one moved control point as its start; entries that move
            // several points define no single line and are skipped.
            if (!m || m->pntIs.m_count != 1 || m->pickI < 0 || m->pickI >= m_curPicks.Count()) continue;
            const CurPick<double>* p = m_curPicks[m->pickI];
            if (!p || !p->IsCurSegT()) continue;
            const BaseSegment<double>* seg = SegAt(snapCurs, p->ItemI(), p->EdgI());
            Vec3<double> a;
            if (!seg || !PntAt(m_curs->pnts, m->pntIs.m_array[0], a)) continue;
            Vec3<double> b;
            seg->CalcPnt(b, p->EdgT());
            // Each qualifying entry projects the result of the one before, so with several entries
            // the handle ends on the line of the last.
            ProjectOnLine(h->m_pos, a, b);
        }
    }
    for (int j = 0; j < m_surfModif.Count() && j < m_polys->surfs.Count(); ++j) {
        const ModifData<double>* list = m_surfModif[j];
        const Surf* s = m_polys->surfs[j];
        if (!list || !s || !s->IsFSurf()) continue;
        for (int e = 0; e < list->Count(); ++e) {
            const ModifPick<double>* m = (*list)[e];
            if (!m || m->pntIs.m_count != 1 || m->pickI < 0 || m->pickI >= m_surfPicks.Count()) continue;
            const GeomPick<double>* p = m_surfPicks[m->pickI];
            // A picked control point has no separate surface point to span a line with, so it is
            // passed over.
            if (!p || p->IsSurfCP()) continue;
            const Surf* src = SurfAt(m_snap->m_polys, p->ItemI());
            Vec3<double> a, b;
            if (!src || !src->CalcPnt(b, *p) || !PntAt(m_polys->pnts, m->pntIs.m_array[0], a)) continue;
            ProjectOnLine(h->m_pos, a, b);
        }
    }
    return 0;
}

void DragTool::DrawHelpers(Viewport& v, bool withWeights)
{
    if (!m_activeHnd.Obj()) return;
    char label[64];
    const Curs& snapCurs = m_snap->m_curs;
    // Drawing requires equal counts, which is stricter than the loop in MouseMove: while the lists
    // do not match the curves, no curve helpers appear.
    if (m_curPicks.Count() > 0 && m_curs->curs.Count() == m_curModif.Count()) {
        for (int j = 0; j < m_curModif.Count(); ++j) {
            const ModifData<double>* list = m_curModif[j];
            if (!list) continue;
            const Points<double>& pnts = m_curs->pnts;
            auto pickOf = [&](const ModifPick<double>& m) -> const CurPick<double>* {
                return m.pickI >= 0 && m.pickI < m_curPicks.Count() ? m_curPicks[m.pickI] : nullptr;
            };
            if (withWeights) {
                for (int e = 0; e < list->Count(); ++e) {
                    const ModifPick<double>* m = (*list)[e];
                    const CurPick<double>* p = m ? pickOf(*m) : nullptr;
                    Vec3<double> a;
                    if (!p || m->pntIs.m_count != 1 || !PntAt(pnts, m->pntIs.m_array[0], a)) continue;
                    // The weight shown is the edited one, so the segment comes from m_curs at list
                    // position j, whereas the line's far end below uses the pick's own ItemI in
                    // the snapping curves. A weight of 0.7071 reads "wi: 0.71".
                    const BaseSegment<double>* own = SegAt(*m_curs, j, p->EdgI());
                    std::snprintf(label, sizeof label, "wi: %.2f", own ? WeightOfPnt(*own, m->pntIs.m_array[0]) : 1.0);
                    v.DRAW_TEXT_RIGHT(a, 10, label, BRUSH_GREEN);
                    if (!p->IsCurSegT()) continue;
                    if (const BaseSegment<double>* seg = SegAt(snapCurs, p->ItemI(), p->EdgI())) {
                        Vec3<double> b;
                        seg->CalcPnt(b, p->EdgT());
                        v.DRAW_HAXIS(a, b, BRUSH_DARK_GREEN);
                    }
                }
            }
            // Moved points and picked parameter points are drawn with or without weights.
            DrawMovedPnts(v, *list, pnts);
            for (int e = 0; e < list->Count(); ++e) {
                const ModifPick<double>* m = (*list)[e];
                const CurPick<double>* p = m ? pickOf(*m) : nullptr;
                if (!p || !p->IsCurSegT()) continue;
                if (const BaseSegment<double>* seg = SegAt(snapCurs, p->ItemI(), p->EdgI())) {
                    Vec3<double> b;
                    seg->CalcPnt(b, p->EdgT());
                    v.DRAW_PNT(b, BRUSHSIZE_0, BRUSH_GREEN);
                }
            }
        }
    }
    if (m_surfPicks.Count() > 0 && m_polys->surfs.Count() == m_surfModif.Count()) {
        for (int j = 0; j < m_surfModif.Count(); ++j) {
            const ModifData<double>* list = m_surfModif[j];
            const Surf* s = m_polys->surfs[j];
            if (!list || !s) continue;
            const Points<double>& pnts = m_polys->pnts;
            auto pickOf = [&](const ModifPick<double>& m) -> const GeomPick<double>* {
                return m.pickI >= 0 && m.pickI < m_surfPicks.Count() ? m_surfPicks[m.pickI] : nullptr;
            };
            if (withWeights) {
                for (int e = 0; e < list->Count(); ++e) {
                    const ModifPick<double>* m = (*list)[e];
                    const GeomPick<double>* p = m ? pickOf(*m) : nullptr;
                    Vec3<double> a;
                    if (!p || m->pntIs.m_count != 1 || !PntAt(pnts, m->pntIs.m_array[0], a)) continue;
                    double w = 1.0;
                    if (s->IsFSurf()) {
                        // A trimmed surface's weights live in its edge curves: only an entry on a
                        // real boundary edge has one to show.
                        const BaseSegment<double>* edge = FSurfEdgeAt(*s, p->Ih(), p->EdgI());
                        if (!edge) continue;
                        w = WeightOfPnt(*edge, m->pntIs.m_array[0]);
                    } else if (s->IsNSurf()) {
                        const NSurf* n = static_cast<const NSurf*>(s);
                        // When the surface object is absent, w keeps its 1.0 and the label still
                        // appears.
                        if (n->surface.Obj()) w = n->surface.Obj()->FindPntWeight(m->pntIs.m_array[0]);
                    }
                    std::snprintf(label, sizeof label, "wi: %.2f", w);
                    v.DRAW_TEXT_RIGHT(a, 10, label, BRUSH_GREEN);
                    Vec3<double> b;
                    // CalcPnt fills b and reports success, so it has to stay ahead of the draw
                    // call in this condition.
                    if (s->IsFSurf() && !p->IsSurfCP() && s->CalcPnt(b, *p)) v.DRAW_HAXIS(a, b, BRUSH_DARK_GREEN);
                }
            }
            DrawMovedPnts(v, *list, pnts);
            for (int e = 0; e < list->Count(); ++e) {
                const ModifPick<double>* m = (*list)[e];
                const GeomPick<double>* p = m ? pickOf(*m) : nullptr;
                Vec3<double> b;
                // Unlike the weight lines above, these points are drawn for every surface kind
                // that can evaluate the pick.
                if (p && !p->IsSurfCP() && s->CalcPnt(b, *p)) v.DRAW_PNT(b, BRUSHSIZE_0, BRUSH_GREEN);
            }
        }
    }
}

const Vec3<double>& DragTool::DragOffset(e_PAxis axis) const
{
    // The buffer is shared by all drag tools, so a caller that needs two offsets at once has to
    // copy the first.
    static Vec3<double> s_offset;
    s_offset = Vec3<double>(0.0, 0.0, 0.0);
    const Hnd* h = m_activeHnd.Obj();
    if (!h) return s_offset;
    s_offset = h->m_pos - h->m_downPos;
    const int a = int(axis);
    // Both ranges clear one component: with a travel of (3, 5, 2), axis 1 and axis 4 each give (3,
    // 0, 2).
    if (a >= 0 && a <= 2) s_offset[a] = 0.0;
    else if (a >= 3 && a <= 5) s_offset[a - 3] = 0.0;
    return s_offset;
}
