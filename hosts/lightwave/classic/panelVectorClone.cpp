// The vector clone tool's form: the vector, its end points in UCS coordinates and the copies.
#include "core/foundation/Language.h"
#include "hosts/lightwave/classic/ModifyTools.h"
#include "hosts/lightwave/classic/VectorClone.h"

// Connects the form to a live tool instead of to the options: GetMove and SetMove fetch the tool
// from the record on every call and leave the row logic to VectorGet and VectorSet. Without a
// tool, reads give null and writes give 0.
LwXPanelFuncs* xpanfVectorClone = nullptr;
int vectorCloneForms = 0;

namespace {
using namespace ModifyTool;

void* GetMove(void* inst, std::uint32_t id)
{
    st_VectorCloneData* d = static_cast<st_VectorCloneData*>(inst);
    return d && d->tool ? VectorGet(*d->tool, id, false) : nullptr;
}

int SetMove(void* inst, std::uint32_t id, void* value)
{
    st_VectorCloneData* d = static_cast<st_VectorCloneData*>(inst);
    // VectorSet comes last in the chain, so it runs only once the record, the tool and the value
    // are known to be there.
    if (!d || !d->tool || !value || !VectorSet(*d->tool, id, value)) return 0;
    // Only the "Clone Count" row hands its typed value on; the other rows pass null.
    return Accepted(*d->tool, id == kVecCount ? static_cast<const int*>(value) : nullptr, d->test, d->dirty);
}
}  // namespace

LwXPanel* PanelVectorClone(void* inst)
{
    st_VectorCloneData* d = static_cast<st_VectorCloneData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kVecOffset, "Offset", "distance3", "distance3"},           {kVecDistance, "Distance", "distance", "distance"},
        {kVecStart, "Start Point", "distance3", "distance3"},       {kVecEnd, "End Point", "distance3", "distance3"},
        {kVecCount, "Clone Count", "integer", "integer"},           {kVecMode, "Clone Mode", "iChoice", "integer"},
        {kVecShowDistance, "Show Distance", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<7> tables(kRows);
    // The position in the list is the mode's number, Segment 0 and Full 1; the null ends the list.
    static const char* modes[] = {LWMakeString("Segment"), LWMakeString("Full"), nullptr};
    const LwXPanelHint hints[] = {
        kLwXpStringList, kVecMode, LwFrame::HintWord(modes), 0, kLwXpDivider, kVecDistance, kVecEnd, kVecMode, 0, 0};
    // Counted before CreateForm runs, whatever its result.
    ++vectorCloneForms;
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetMove, &SetMove, hints, d, &xpanfVectorClone);
}
