// The mirror tool's form: "Cloned", the options tree's MirrorClone.
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/MirrorTool.h"

// Shows one switch whose value lives in the options tree, not in the mirror record; the record
// serves only to report an accepted change. PanelMirror hands inst to the form untyped and
// SetMirror casts it back to st_MirrorData, so the caller must pass that type.
LwXPanelFuncs* xpanfMirror = nullptr;

namespace {
void* GetMirror(void*, std::uint32_t id)
{
    return id == kMirrorCloned ? form_cells::IntOf(OptItemTag(Opt::kMirrorClone)) : nullptr;
}

int SetMirror(void* inst, std::uint32_t id, void* value)
{
    st_MirrorData* d = static_cast<st_MirrorData*>(inst);
    if (!d || !value || id != kMirrorCloned) return 0;
    // The value is reduced to on or off first, so 5 and 1 store the same.
    if (!form_cells::StoreDirt(OptItemTag(Opt::kMirrorClone), *static_cast<const int*>(value) != 0)) return 0;
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}
}  // namespace

LwXPanel* PanelMirror(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {{kMirrorCloned, "Cloned", "iBoolean", "integer"}};
    static const LwFrame::FormTables<1> tables(kRows);
    static const LwXPanelHint hints[] = {0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetMirror, &SetMirror, hints, inst, &xpanfMirror);
}
