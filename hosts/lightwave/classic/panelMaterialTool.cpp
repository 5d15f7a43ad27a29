// The Material picker's form: the mode and the picked name.
#include "core/foundation/Language.h"
#include "hosts/lightwave/classic/MaterialTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
// Shows a two-way mode choice and a popup of material names for one st_MaterialData record. The
// popup pulls its entries from the record through the count and name functions, so PanelMaterial
// attaches the record to that control once the form exists. Only the mode can be set; a change
// flips it, updates the tool's pick tag and resets the tool.
LwXPanelFuncs* xpanfMaterial = nullptr;
LwXPanel* panelMaterial = nullptr;
int g_item = 0;

st_MaterialData* Rec(void* data) { return static_cast<st_MaterialData*>(data); }
}  // namespace

int get_matpick_surfcount(void* data)
{
    const st_MaterialData* d = Rec(data);
    return d ? int(d->names.size()) : 0;
}

// The text belongs to the record's list, so the pointer lasts only while that entry is unchanged.
// Indices run from 0 to size - 1; others give null.
const char* get_matpick_surfname(void* data, int index)
{
    const st_MaterialData* d = Rec(data);
    if (!d || index < 0 || index >= int(d->names.size())) return nullptr;
    return d->names[std::size_t(index)].c_str();
}

void* GetMaterial(void* inst, std::uint32_t id)
{
    st_MaterialData* d = Rec(inst);
    if (!d) return nullptr;
    switch (id) {
        case kMaterialMode:
            return &d->mode;
        case kMaterialName:
            // Reading the row puts the popup back on entry 0; an empty list has no such entry and
            // gives null.
            g_item = 0;
            return d->names.empty() ? nullptr : &g_item;
        default:
            return nullptr;
    }
}

int SetMaterial(void* inst, std::uint32_t id, void* value)
{
    st_MaterialData* d = Rec(inst);
    if (!d || !value || id != kMaterialMode) return 0;
    const int v = *static_cast<const int*>(value);
    if (v != d->mode) {
        // The mode flips rather than taking v. From mode 0, a value of 1 gives mode 1 and writes 0
        // to the pick tag; going back gives mode 0 and writes 1.
        d->mode = (d->mode + 1) % 2;
        if (d->tool) {
            if (Tag* t = d->tool->TagValueAt(SurfTool::kPickMode))
                if (int* cell = t->IntDirt()) *cell = d->mode == 0 ? 1 : 0;
            d->tool->Reset();
        }
    }
    const int answer = LwFrame::Accepted(d->tool, d->test, d->dirty);
    if (xpanfMaterial && panelMaterial && xpanfMaterial->viewRefresh) xpanfMaterial->viewRefresh(panelMaterial);
    return answer;
}

void ReleaseMaterialForm() { LwFrame::ClearForm(xpanfMaterial, panelMaterial, kMaterialName); }

LwXPanel* PanelMaterial(void* inst)
{
    st_MaterialData* d = Rec(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kMaterialMode, "Mode", "iChoice", "integer"},
        {kMaterialName, "Material", "iPopChoice", "integer"},
    };
    static const LwFrame::FormTables<2> tables(kRows);
    static const char* modes[] = {LWMakeString("Pick"), LWMakeString("Apply"), nullptr};
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kMaterialMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpPopFuncs,
                                  kMaterialName,
                                  LwFrame::HintWord(&get_matpick_surfcount),
                                  LwFrame::HintWord(&get_matpick_surfname),
                                  0};
    panelMaterial = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetMaterial, &SetMaterial, hints, d, &xpanfMaterial);
    if (panelMaterial && xpanfMaterial && xpanfMaterial->setData)
        xpanfMaterial->setData(panelMaterial, kMaterialName, d);
    return panelMaterial;
}
