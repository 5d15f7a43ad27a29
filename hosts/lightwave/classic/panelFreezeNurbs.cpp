// The Freeze NURBS tool's form: the divisions per span.
#include <algorithm>

#include "core/options/Options.h"
#include "hosts/lightwave/classic/FreezeNurbs.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Edits the sidesPerSegment option through a one-row form: PanelFreezeNurbs registers the two
// callbacks, GetFreezeNurbs hands out the option's address, and SetFreezeNurbs stores a new count,
// saves the options and then marks the tool for an update.
void* GetFreezeNurbs(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o || id != kFreezeNurbsDivisions) return nullptr;
    return &o->sidesPerSegment;
}

int SetFreezeNurbs(void* inst, std::uint32_t id, void* value)
{
    st_FreezeNurbsData* d = static_cast<st_FreezeNurbsData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value || id != kFreezeNurbsDivisions) return 0;
    // Out-of-range counts are moved to the nearest limit, not refused: 1 becomes 2 and 3000
    // becomes 1024.
    o->sidesPerSegment = std::clamp(*static_cast<const int*>(value), 2, 1024);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelFreezeNurbs(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {{kFreezeNurbsDivisions, "Nurbs Divisions", "integer", "integer"}};
    static const LwFrame::FormTables<1> tables(kRows);
    // The lone zero is the end mark of an empty hint list.
    const LwXPanelHint hints[] = {0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetFreezeNurbs, &SetFreezeNurbs, hints, inst);
}
