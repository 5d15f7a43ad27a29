// The patch tool's form: the patch kind and the two switches; the tool's end saves them.
#include "core/foundation/Language.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_PatchTool.h"

// Hands out the addresses of the patch values in the shared options, so the form shows the current
// settings and not a copy; the record has to be there but is not read. SetPatch writes the same
// three options and marks the record for update, and PanelPatch joins both to a new form.
void* GetPatch(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o) return nullptr;
    switch (id) {
        case kPatchType:
            return &o->patchType;
        case kPatchDeleteCurves:
            return &o->patchDeleteCurves;
        case kPatchShowOpenEdges:
            return &o->patchShowOpenEdges;
        default:
            return nullptr;
    }
}

int SetPatch(void* inst, std::uint32_t id, void* value)
{
    st_PatchData* d = static_cast<st_PatchData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    const int v = *static_cast<const int*>(value);
    switch (id) {
        // The values 0 and 1 are the positions of Flat and Nurbs. A 2 is refused, and neither the
        // option nor the record changes.
        case kPatchType:
            // Only a name of the list.
            if (v < 0 || v > 1) return 0;
            o->patchType = v;
            break;
        case kPatchDeleteCurves:
            o->patchDeleteCurves = v;
            break;
        case kPatchShowOpenEdges:
            o->patchShowOpenEdges = v;
            break;
        default:
            return 0;
    }
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelPatch(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kPatchType, "Type", "iChoice", "integer"},
        {kPatchDeleteCurves, "Delete Curves", "iBoolean", "integer"},
        {kPatchShowOpenEdges, "Show Open Edges", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<3> tables(kRows);
    // Two names are filled in, and the null left in the third slot ends the list. A new name needs
    // a larger array and a wider range check in SetPatch.
    static const char* names[3] = {};
    names[0] = LWMakeString("Flat");
    names[1] = LWMakeString("Nurbs");
    const LwXPanelHint hints[] = {
        kLwXpStringList, kPatchType, LwFrame::HintWord(names), 0, kLwXpDivider, kPatchDeleteCurves, 0, 0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetPatch, &SetPatch, hints, inst);
}
