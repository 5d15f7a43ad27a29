// The loft tool's form: "Flip", "Closed" and the two switches.
#include "core/foundation/Language.h"
#include "core/options/Options.h"
#include "core/tools/EditTool.h"
#include "hosts/lightwave/classic/Loft.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Links the loft tool's record to a host panel: the panel reads its rows through GetLoft, writes
// them through SetLoft and runs BtnLoftFlipFunc for the button. "Closed" lives in the tool, while
// the two switches live in the shared options. PanelLoft attaches the record to the kLoftFlip
// control, where the button looks it up until ReleaseLoftForm clears the form.
LwXPanelFuncs* xpanfLoft = nullptr;
LwXPanel* panelLoft = nullptr;

namespace {
st_LoftData* Rec(void* inst) { return static_cast<st_LoftData*>(inst); }

// The host reads "Closed" as an int: the tool's flag is copied here.
int g_closed = 0;

// "Closed" has no value once an end section is a surface edge.
bool ClosedShown(const LoftTool& tool)
{
    // The count is tested first because an empty zone list has no element 0.
    const Zone* first = tool.m_zones.Count() > 0 ? tool.m_zones[0] : nullptr;
    return !(first && first->Type() == ZONE_EDG) && !tool.IsEndSurf();
}
}  // namespace

// A null result means the row has no value. The two switches are handed out as addresses inside
// the options, so the row shows the current setting without a copy.
void* GetLoft(void* inst, std::uint32_t id)
{
    st_LoftData* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o) return nullptr;
    switch (id) {
        case kLoftClosed:
            if (!d->tool || !ClosedShown(*d->tool)) return nullptr;
            g_closed = d->tool->m_closed ? 1 : 0;
            return &g_closed;
        case kLoftDeleteCurves:
            return &o->loftDeleteCurves;
        case kLoftEdgeNormals:
            return &o->loftEdgeNormals;
        default:
            return nullptr;
    }
}

// An unknown id or a missing record, options or value returns 0 before test and dirty are touched.
int SetLoft(void* inst, std::uint32_t id, void* value)
{
    st_LoftData* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    const int v = *static_cast<const int*>(value);
    switch (id) {
        case kLoftClosed:
            if (!d->tool) return 0;
            d->tool->m_closed = v != 0;
            break;
        case kLoftDeleteCurves:
            o->loftDeleteCurves = v;
            break;
        case kLoftEdgeNormals:
            o->loftEdgeNormals = v;
            break;
        default:
            return 0;
    }
    return LwFrame::Accepted(nullptr, d->test, d->dirty);
}

void BtnLoftFlipFunc(LwXPanel* panel, std::uint32_t)
{
    if (!panel || panel != panelLoft) return;
    st_LoftData* d = Rec(LwFrame::FormData(xpanfLoft, panelLoft, kLoftFlip));
    if (!d || !d->tool) return;
    for (int k = 0; k < d->tool->m_zones.Count(); ++k)
        if (Zone* z = d->tool->m_zones[k]) z->Reverse();
    // The flip does not pass through SetLoft, so the test value has to be set here.
    d->test = kLwTestUpdate;
}

void ReleaseLoftForm() { LwFrame::ClearForm(xpanfLoft, panelLoft, kLoftFlip); }

LwXPanel* PanelLoft(void* inst)
{
    st_LoftData* d = Rec(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kLoftFlip, "Flip", "vButton", "integer"},
        {kLoftClosed, "Closed", "iBoolean", "integer"},
        {kLoftDeleteCurves, "Delete Curves", "iBoolean", "integer"},
        {kLoftEdgeNormals, "Edge Normals", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<4> tables(kRows);
    static const LwXPanelHint hints[] = {
        kLwXpButton, kLoftFlip, LwFrame::HintWord(&BtnLoftFlipFunc), kLwXpDivider, kLoftFlip, 0, 0};
    panelLoft = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetLoft, &SetLoft, hints, d, &xpanfLoft);
    if (!panelLoft) return nullptr;
    // This needs the created panel, and it is the data from which BtnLoftFlipFunc gets its record.
    if (xpanfLoft && xpanfLoft->setData) xpanfLoft->setData(panelLoft, kLoftFlip, d);
    return panelLoft;
}
