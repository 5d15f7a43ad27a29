// The snap candidates a mesh offers to a mouse event: the polygons near the cursor, culled by
// their bounding spheres, each offering its own corners, edges and face.
#include "core/curves/BBubble.h"
#include "core/foundation/Bbox.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Pol.h"
#include "core/mesh/Polys.h"
#include "core/scene/BEvent.h"
#include "core/scene/EventPick.h"

void Polys::CalcNearSnap(BEvent& ev, const SSlave<Hnd>& hnd, SSlave<Wrap>& wrap, CSys<double> cs, f_PickMask mask) const
{
    const int np = pols.Count();
    if (!(mask & (PICK_POL | PICK_EDG | PICK_PNT)) || np == 0) return;
    const double r = ev.SnapRadius(), r2 = r * r;
    const int axis = int(ev.NewPAxis());
    const bool persp = !ev.viewport.Obj() || axis < 0 || axis >= Viewport::kPerspective;
    const int ax = persp ? 0 : Viewport::xpaxis[axis], ay = persp ? 0 : Viewport::ypaxis[axis];
    BBubble<double> world;
    BBox2D<double, false> square;
    square.set = true;
    for (int i = 0; i < np; ++i) {
        const Pol* p = pols[i];
        if (!p) continue;
        // A polygon without its sphere cannot be culled: it is asked.
        if (p->bubble.IsSet()) {
            world = p->bubble;
            cs.CalcPntCsToWorld(world.center, p->bubble.center);
            if (persp) {
                if (!ev.IsIntersectBubble(world, r2)) continue;
            } else {
                const double rad = p->bubble.radius;
                square.min = Vec2<double>(world.center[ax] - rad, world.center[ay] - rad);
                square.max = Vec2<double>(world.center[ax] + rad, world.center[ay] + rad);
                if (!ev.IsIntersectBox2D(square, r)) continue;
            }
        }
        p->CalcNearSnap(ev, hnd, wrap, cs, i, mask, r2);
    }
}
