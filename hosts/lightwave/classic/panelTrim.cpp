// The Trim tool's form: its two switches, saved at once.
#include "core/options/Options.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_TrimTool.h"

// Backs a two-switch form with the global OPTIONS: the form reads through the pointers GetTrim
// returns into the options, and SetTrim copies the int it is handed in as it stands. PanelTrim
// builds the form around these two callbacks and gives both the same inst.
void* GetTrim(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o) return nullptr;
    switch (id) {
        case kTrimCurves:
            return &o->trimCurves;
        case kTrimPolygons:
            return &o->trimPolygons;
        default:
            return nullptr;
    }
}

// An unknown id returns 0 before Accepted is reached, so a refusal leaves the record's test and
// dirty fields as they were.
int SetTrim(void* inst, std::uint32_t id, void* value)
{
    st_TrimData* d = static_cast<st_TrimData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    const int v = *static_cast<const int*>(value);
    switch (id) {
        case kTrimCurves:
            o->trimCurves = v;
            break;
        case kTrimPolygons:
            o->trimPolygons = v;
            break;
        default:
            return 0;
    }
    return LwFrame::Accepted(nullptr, d->test, d->dirty);
}

LwXPanel* PanelTrim(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kTrimCurves, "trim curves", "iBoolean", "integer"},
        {kTrimPolygons, "trim polygons", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<2> tables(kRows);
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetTrim, &SetTrim, nullptr, inst);
}
