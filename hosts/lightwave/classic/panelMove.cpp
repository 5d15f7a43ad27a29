// The move tool's form: the vector, its end points in UCS coordinates, the copy switch and the
// copies (shown while copying).
#include "core/foundation/Language.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/ModifyTools.h"
#include "hosts/lightwave/classic/q_MoveTool.h"

// Serves the move tool's rows from the tool itself: the clone switch goes through the tool's clone
// tag, and other ids pass to VectorGet and VectorSet. PanelMove wires both callbacks to a new form
// and adds one to moveToolForms for each form it asks for. A refused set returns 0 before Accepted
// runs, leaving test and dirty as they were.
int moveToolForms = 0;

namespace {
using namespace ModifyTool;

void* GetMove(void* inst, std::uint32_t id)
{
    st_MoveData* d = static_cast<st_MoveData*>(inst);
    if (!d || !d->tool) return nullptr;
    if (id == kVecCloned) return form_cells::IntOf(CloneTag(*d->tool, CsCloned::kCloned));
    return VectorGet(*d->tool, id, true);
}

int SetMove(void* inst, std::uint32_t id, void* value)
{
    st_MoveData* d = static_cast<st_MoveData*>(inst);
    if (!d || !d->tool || !value) return 0;
    if (id == kVecCloned) {
        if (!form_cells::StoreDirt(CloneTag(*d->tool, CsCloned::kCloned), *static_cast<const int*>(value) != 0))
            return 0;
    } else if (!VectorSet(*d->tool, id, value)) {
        return 0;
    }
    // Only the count row hands its value on: setting kVecCount to 3 passes a pointer to that 3,
    // while setting kVecOffset passes null.
    return Accepted(*d->tool, id == kVecCount ? static_cast<const int*>(value) : nullptr, d->test, d->dirty);
}
}  // namespace

LwXPanel* PanelMove(void* inst)
{
    st_MoveData* d = static_cast<st_MoveData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kVecOffset, "Offset", "distance3", "distance3"},
        {kVecDistance, "Distance", "distance", "distance"},
        {kVecStart, "Start Point", "distance3", "distance3"},
        {kVecEnd, "End Point", "distance3", "distance3"},
        {kVecCloned, "Cloned <ShiftKey>", "iBoolean", "integer"},
        {kVecCount, "Clone Count", "integer", "integer"},
        {kVecMode, "Clone Mode", "iChoice", "integer"},
        {kVecShowDistance, "Show Distance", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<8> tables(kRows);
    // The hints carry only the address of this list, so it is static and outlives the call. The
    // null ends it.
    static const char* modes[] = {LWMakeString("Segment"), LWMakeString("Full"), nullptr};
    const LwXPanelHint hints[] = {
        kLwXpStringList, kVecMode, LwFrame::HintWord(modes), 0, kLwXpDivider, kVecDistance, kVecEnd, kVecMode, 0, 0};
    ++moveToolForms;
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetMove, &SetMove, hints, d);
}
