// The UCS magnet tool's form: "Threshold", OPTIONS::ucsMagnetThreshold.
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/q_UCSMagnet.h"

namespace {
void* GetUCSMagnet(void*, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    return o && id == kUCSMagnetThreshold ? &o->ucsMagnetThreshold : nullptr;
}

// A value that is not finite is refused; a negative one is kept until the next build.
int SetUCSMagnet(void* inst, std::uint32_t id, void* value)
{
    st_UCSMagnetData* d = static_cast<st_UCSMagnetData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value || id != kUCSMagnetThreshold) return 0;
    const double v = *static_cast<const double*>(value);
    if (!LwFrame::Storable(v)) return 0;
    o->ucsMagnetThreshold = v;
    return LwFrame::Accepted(nullptr, d->test, d->dirty);
}
}  // namespace

LwXPanel* PanelUCSMagnet(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {{kUCSMagnetThreshold, "Threshold", "distance", "distance"}};
    static const LwFrame::FormTables<1> tables(kRows);
    static const LwXPanelHint hints[] = {0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetUCSMagnet, &SetUCSMagnet, hints, inst);
}
