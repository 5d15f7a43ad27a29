// C4dEvent: the fill from host mouse calls and the host's snapping per document.
#include "hosts/c4d/C4dEvent.h"

#include <cmath>

#include "core/foundation/SysIO.h"
#include "core/gx/viewport/Viewport.h"

namespace {

using V3 = Vec3<double>;

V3 Of(const Vector& v) { return V3(v.x, v.y, v.z); }
bool Finite(const V3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void C4dEvent::RefreshC4dSystem(const Vector& mouse, Int32, e_MouseEventType eventType, BaseObject* object,
                                BaseDocument* document, BaseDraw* view, Viewport& vp)
{
    type = eventType;
    // Only the Control and Shift bits are set or cleared; other bits in keys keep their state.
    keys = SysIO::IsKeyPressed(Key_Control) ? keys | kKeyCtrl : keys & ~kKeyCtrl;
    keys = SysIO::IsKeyPressed(Key_Shift) ? keys | kKeyShift : keys & ~kKeyShift;
    if (viewport.Obj() != &vp) viewport = &vp;

    // Reset first, so that without a view, or with a point that is not finite, the event holds a
    // zero ray and not the one of the previous call.
    ray = BRay<double>(V3(0, 0, 0), V3(0, 0, 0));
    if (view) {
        // The same pixel is taken at depths 0 and 1; the difference gives the direction. A
        // difference of (0, 0, 5) becomes (0, 0, 1), and one of zero length stays zero instead of
        // being divided by 0.
        const V3 o = Of(view->SW(Vector{mouse.x, mouse.y, 0})), p = Of(view->SW(Vector{mouse.x, mouse.y, 1}));
        if (Finite(o) && Finite(p)) {
            const V3 d = p - o;
            const double l = d.Length();
            ray.origin = o;
            ray.direction = l > 0 && std::isfinite(l) ? V3(d.x / l, d.y / l, d.z / l) : V3(0, 0, 0);
        }
    }

    m_lastType = eventType;
    if (eventType == MOUSE_DOWN) m_down = mouse;

    // SnapPlatfPnt looks up its core through m_doc, and RefreshC4dSnapCore returns without a
    // record, so both are set up before those calls.
    m_doc = document;
    if (!FindSnapCore(document)) m_snap.push_back(std::make_unique<C4dSnapCore>(document));
    if (object) RefreshC4dSnapCore(object, document, view);
    RefreshSystem();
    // The tools read the cursor's point from the output point: the host's snap of the ray's
    // origin (the origin itself when nothing snaps).
    outPnt = SnapPlatfPnt();
}

C4dSnapCore* C4dEvent::FindSnapCore(const BaseDocument* doc) const
{
    for (const auto& r : m_snap)
        if (r->doc == doc) return r.get();
    return nullptr;
}

void C4dEvent::RefreshC4dSnapCore(BaseObject* object, BaseDocument* document, BaseDraw* view)
{
    C4dSnapCore* r = FindSnapCore(document);
    if (!r || !r->core || !r->exclude) return;
    // Already prepared for this view and object, so an update is enough. Otherwise the list is
    // flushed before the object is added, which leaves the current object as the sole exclusion.
    if (r->view == view && r->exclude->Find(object) >= 0) {
        r->core->Update();
        return;
    }
    r->view = view;
    r->exclude->Flush();
    r->exclude->Append(object);
    r->core->Init(document, view, r->exclude);
    r->core->SetToolObject(object);
    r->core->Update();
}

void C4dEvent::SnapPlatfLenght(double&) const {}

Vec3<double> C4dEvent::SnapPlatfPnt() const
{
    C4dSnapCore* r = FindSnapCore(m_doc);
    if (!r || !r->core || !m_doc) return ray.origin;
    SnapResult res;
    const Vector p{ray.origin.x, ray.origin.y, ray.origin.z};
    // A failed snap or a result that is not finite falls back to the ray's origin.
    if (!r->core->Snap(p, res, 0)) return ray.origin;
    const V3 at = Of(res.mat.off);
    return Finite(at) ? at : ray.origin;
}
