// The Divide tool's form: the one "Count" row over the options record.
#include "hosts/lightwave/classic/Divide.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Shows and edits one number, the curve divide count: Get hands out the option's own address, and
// Set stores what CurDivideCount makes of the typed value.
void* GetCurDivide(void*, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    return o && id == kCurDivideCount ? &o->curveDivideCount : nullptr;
}

int SetCurDivide(void* inst, std::uint32_t id, void* value)
{
    st_CurDivideData* d = static_cast<st_CurDivideData*>(inst);
    OPTIONS* o = options.Obj();
    // A foreign id is refused before anything is written.
    if (!d || !o || !value || id != kCurDivideCount) return 0;
    o->curveDivideCount = CurDivideCount(*static_cast<const int*>(value));
    return LwFrame::Accepted(nullptr, d->test, d->dirty);
}

LwXPanel* PanelCurDivide(void* inst)
{
    static constexpr LwFrame::FormRow kRows[] = {{kCurDivideCount, "Count", "integer", "integer"}};
    static const LwFrame::FormTables<1> tables(kRows);
    // A lone 0 ends the list at once: this form needs no hints.
    static const LwXPanelHint hints[] = {0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetCurDivide, &SetCurDivide, hints, inst);
}
