// The line magnet tool's form: the magnet distance, saved at every change; the tool is not
// refreshed.
#include "core/options/Options.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_LineMagnet.h"

LwXPanelFuncs* xpanfLineMagnet = nullptr;

void* GetLineMagnet(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o || id != kLineMagnetThreshold) return nullptr;
    return &o->lineMagnetThreshold;
}

int SetLineMagnet(void* inst, std::uint32_t id, void* value)
{
    st_LineMagnetData* d = static_cast<st_LineMagnetData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value || id != kLineMagnetThreshold) return 0;
    // A distance that is not finite is refused: the magnet would catch every point or none.
    const double v = *static_cast<const double*>(value);
    if (!LwFrame::Storable(v)) return 0;
    o->lineMagnetThreshold = v;
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelLineMagnet(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {{kLineMagnetThreshold, "Threshold", "distance", "distance"}};
    static const LwFrame::FormTables<1> tables(kRows);
    static const LwXPanelHint hints[] = {0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetLineMagnet, &SetLineMagnet, hints, inst, &xpanfLineMagnet);
}
