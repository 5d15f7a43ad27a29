// The box tree's event queries filled from a mouse event.

#include "core/scene/EventTree.h"

#include "core/mesh/Pol.h"
#include "core/options/Opt.h"
#include "core/options/SnapOpt.h"
#include "core/scene/BEvent.h"

namespace {

constexpr double kPixelNoViewport = 1.0 / 6300.0;

// Falls back to 10 when the options object, its SnapOpt item or the tag at kSnapPix is missing, so
// a query still has a reach.
int SnapPixels()
{
    const Opt* opt = g_opt.Obj();
    const SnapOpt* s = opt ? dynamic_cast<const SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    const Tag* tag = s ? s->TagValueAt(SnapOpt::kSnapPix) : nullptr;
    return tag ? tag->Int() : 10;
}

}  // namespace

TreeEvent MakeTreeEvent(const BEvent& ev)
{
    const Viewport* v = ev.viewport.Obj();
    TreeEvent t;
    t.ray = ev.ray;
    t.viewType = int(ev.NewPAxis());
    t.eye = v ? v->m_eye.origin : ev.ray.origin;
    // Without a viewport and with the fallback of 10 pixels the reach is 10 / 6300, about 0.0016.
    t.tol = double(SnapPixels()) * (v ? v->m_pixelSize : kPixelNoViewport);
    return t;
}

void CalculateEventPols(DynamicArray<int>& out, const BBtree<Pol>& tree, const BEvent& ev)
{
    tree.CalculateEvent(out, MakeTreeEvent(ev));
}
