// GObj: the snap candidates an object offers a mouse event, its pivot and its mesh.
#include "core/scene/BEvent.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/Wrap.h"

void GObj::CalcNearSnap(BEvent& ev, const SSlave<Hnd>& hnd, SSlave<Wrap> node, f_PickMask mask) const
{
    const Wrap* w = node.Obj();
    if (!w) return;
    const CSys<double> cs = w->CalcWrapCSys();
    const int before = ev.snapPnts.Count();
    if (mask & PICK_PIVOT) {
        ev.objPivots.Add(cs.origin, BEvent::kGrow);
        // The view-plane coordinates need the viewport.
        if (ev.viewport.Obj()) {
            Vec2<double> q(0.0, 0.0);
            ev.CalcPntVpt(q, cs.origin);
            const Vec2<double> d = q - ev.vptPnt;
            const double reach = ev.SnapRadius();
            if (d.Dot(d) <= reach * reach) ev.AddSnapPnt(hnd, PICK_PIVOT, nullptr, cs.origin, cs.K);
        }
    }
    m_polys.CalcNearSnap(ev, hnd, node, cs, mask);
    // The mesh's candidates address this object's polygons.
    for (int i = before; i < ev.snapPnts.Count(); ++i) {
        EventPick* e = ev.snapPnts[i];
        WrapPick* p = e ? e->wrapPick.Obj() : nullptr;
        if (p && !p->m_obj.Obj()) p->m_obj = this;
    }
}
