// The Extend tool's form: whether an extended curve replaces its source.
#include "core/options/Options.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_ExtendTool.h"

void* GetExtend(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o || id != kExtendReduce) return nullptr;
    return &o->extendReduce;
}

int SetExtend(void* inst, std::uint32_t id, void* value)
{
    st_ExtendData* d = static_cast<st_ExtendData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value || id != kExtendReduce) return 0;
    o->extendReduce = *static_cast<const int*>(value);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelExtend(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {{kExtendReduce, "Reduce", "iBoolean", "integer"}};
    static const LwFrame::FormTables<1> tables(kRows);
    const LwXPanelHint hints[] = {0};
    // The form's functions are not kept: nothing refreshes it from outside.
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetExtend, &SetExtend, hints, inst);
}
