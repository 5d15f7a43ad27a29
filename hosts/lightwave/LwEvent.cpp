// LwEvent: Modeler's tool events turned into the core's mouse event.
#include "hosts/lightwave/LwEvent.h"

#include "core/cell/values/ValueCells.h"
#include "core/foundation/StepRound.h"
#include "core/foundation/SysIO.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/SnapOpt.h"
#include "hosts/lightwave/LwViewport.h"

#include <cmath>

namespace {
using V3 = Vec3<double>;

V3 FromHost(const double* v) { return V3(v[0], v[1], v[2]); }

// One NaN or infinite component is enough to reject the whole vector.
bool Finite(const V3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The snapped vector is the position only in Modeler's own grid mode.
constexpr int kHostGridMode = 1;

// Null when there is no options object, or when its snap item is missing or not an HCell; the
// length snap then leaves its input as it is.
const HCell* SnapItems()
{
    const Opt* opt = g_opt.Obj();
    return opt ? dynamic_cast<const HCell*>(opt->Item(Opt::kSnapData)) : nullptr;
}
}  // namespace

void LwEvent::FillRay(const LwToolEvent& ev)
{
    const V3 origin = FromHost(ev.rawPos);
    ray.origin = origin;
    // An axis of 0 to 2 gives a ray parallel to that world axis, always in the positive sense:
    // axis 1 gives (0, 1, 0). Any other value takes the perspective branch, which needs a
    // viewport; without one the direction stays as it was.
    if (ev.axis >= 0 && ev.axis <= 2) {
        V3 d(0, 0, 0);
        d[ev.axis] = 1.0;
        ray.direction = d;
    } else if (const Viewport* v = viewport.Obj()) {
        // The direction runs from the eye to the cursor's point, while the ray's origin stays at
        // that point and not at the eye.
        V3 d = origin - v->m_eye.origin;
        const double len = d.Length();
        // At the eye there is no direction to take: the previous one stays.
        if (len > 0.0 && std::isfinite(len)) ray.direction = d * (1.0 / len);
    }
    const OPTIONS* o = options.Obj();
    // Only the position follows the grid. The ray keeps the raw point in either mode, so the plane
    // point cut from it is not grid-snapped. Without options the raw point is used.
    m_position = o && o->snapOptions.snapGridMode == kHostGridMode ? FromHost(ev.snapPos) : origin;
    outPnt = m_position;
}

bool LwEvent::CutPlane(Vec2<double>& out) const
{
    const Viewport* v = viewport.Obj();
    if (!v) return false;
    const double c = ray.direction.Dot(v->m_view.K);
    // Written as a negated >= so that a NaN cosine also fails; a plain < would let it through to
    // the intersection.
    if (!(std::fabs(c) >= kMinPlaneCos)) return false;
    // The cut goes into a local first, so a result that is not finite never reaches out.
    Vec2<double> p(0.0, 0.0);
    v->m_view.IntersectPerspEventCSysCsFast(p, ray);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    out = p;
    return true;
}

// The order matters: the viewport is bound and refreshed before FillRay and CutPlane, since both
// read the eye or the view through it. Without an event only the type changes, and the axis of the
// previous down is returned.
e_PAxis LwEvent::Down(LwToolEvent* ev, LwViewport* vp)
{
    KALDO_ASSERT(ev, "a mouse callback always has its event");
    type = MOUSE_DOWN;
    if (!ev) return m_pAxis;
    if (vp && viewport.Obj() != vp) viewport = vp->m_self;
    if (vp) vp->RefreshDown(ev);

    const bool shift = SysIO::IsKeyPressed(Key_Shift);
    const bool constrain = (ev->flags & kLwToolFlagConstrain) != 0;
    // Both bits are cleared before they are set, so a key released since the last down does not
    // linger. With Shift up and constrain on, keys of 5 (binary 101) become 6 (110): bit 2
    // survives.
    keys = (keys & ~(kKeyShift | kKeyCtrl)) | (shift ? kKeyShift : 0u) | (constrain ? kKeyCtrl : 0u);

    FillRay(*ev);
    // The result is not checked: when the ray cannot be cut, vptPnt keeps its earlier value, and
    // the down copy below takes that same value.
    CutPlane(vptPnt);
    vptDownPnt = vptPnt;

    V3 dir = FromHost(ev->viewAxis);
    const double len = dir.Length();
    // A zero or non-finite length gives the zero vector instead of a division by it. The
    // reciprocal of an extremely small length can still overflow, which is why the result is
    // tested again before the axis is recognised.
    dir = len > 0.0 && std::isfinite(len) ? dir * (1.0 / len) : V3(0, 0, 0);
    m_pAxis = Finite(dir) ? dir.RecognizePAxis(kAxisTol) : PAXIS_NONE;
    return m_pAxis;
}

// Relies on an earlier Down for the viewport and the axis. vptDownPnt is left alone, so it still
// marks where the drag began while vptPnt moves.
void LwEvent::Adjust(LwToolEvent* ev)
{
    KALDO_ASSERT(ev, "a mouse callback always has its event");
    type = MOUSE_DRAG;
    if (!ev) return;
    FillRay(*ev);
    const Viewport* v = viewport.Obj();
    if (!v) return;
    // The comparison treats PAXIS_X to PAXIS_NZ as one unbroken run of enumerators holding the
    // recognised axes. Anything outside it, PAXIS_NONE included, falls back to the viewport's work
    // plane.
    if (m_pAxis >= PAXIS_X && m_pAxis <= PAXIS_NZ) {
        Vec2<double> p(0.0, 0.0);
        v->m_view.IntersectEventCSysCsFast(p, ray, m_pAxis);
        // A cut that is not finite is dropped, so the drag stays at its last good point.
        if (std::isfinite(p.x) && std::isfinite(p.y)) vptPnt = p;
    } else {
        CutPlane(vptPnt);
    }
}

void LwEvent::SnapPlatfLenght(double& length) const
{
    const HCell* s = SnapItems();
    if (!s) return;
    const Tag* modeTag = s->TagValueAt(SnapOpt::kMode);
    const Tag* gridTag = s->TagValueAt(SnapOpt::kGrid);
    const Tag* stepTag = s->TagValueAt(SnapOpt::kGridUnit);
    // A missing mode tag reads as 0, which is not a snapping mode, so it has the same effect as
    // snapping switched off.
    const int mode = modeTag ? modeTag->Int() : 0;
    // The casts give null for a value of another cell type, and the test below then leaves the
    // length alone.
    const BoolCell* on = gridTag ? dynamic_cast<const BoolCell*>(gridTag->Value()) : nullptr;
    const DblCell* step = stepTag ? dynamic_cast<const DblCell*>(stepTag->Value()) : nullptr;
    if ((mode != 1 && mode != 2) || !on || !on->Value() || !step) return;
    // With a step of 0.25, a length of 1.125 is 4.5 steps and becomes 1.25; -1.125 becomes -1.25.
    RoundToStep(length, step->Value());
}
