// The quad-to-NURBS tool's form: the conversion mode, saved at once.
#include "core/foundation/Language.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/QuadNurbsTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Shows the quad conversion mode as a choice of two names: PanelQuadNurbs builds the form,
// GetQuadNurbs lends the stored number and SetQuadNurbs checks, stores and saves it. The value
// lives in the shared options; the tool's record just receives the update request and the dirty
// mark.
LwXPanelFuncs* xpanfQuadNurbs = nullptr;

void* GetQuadNurbs(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o || id != kQuadNurbsMode) return nullptr;
    return &o->quadNurbsConversionMode;
}

int SetQuadNurbs(void* inst, std::uint32_t id, void* value)
{
    st_QuadNurbsData* d = static_cast<st_QuadNurbsData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value || id != kQuadNurbsMode) return 0;
    const int v = *static_cast<const int*>(value);
    // Only a name of the list.
    if (v < 0 || v > 1) return 0;
    o->quadNurbsConversionMode = v;
    SaveOptions(options, g_opt);
    // The record is marked here directly, without the shared closing step, and 2 reports a stored
    // value where 0 means refused.
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelQuadNurbs(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kQuadNurbsMode, "Conversion Mode", "iChoice", "integer"},
    };
    static const LwFrame::FormTables<1> tables(kRows);
    // Three slots for two names: the third stays null and ends the list.
    static const char* names[3] = {};
    names[0] = LWMakeString("Control Points");
    names[1] = LWMakeString("Interpolated");
    const LwXPanelHint hints[] = {kLwXpValue,     kQuadNurbsMode,           1, kLwXpStringList,
                                  kQuadNurbsMode, LwFrame::HintWord(names), 0, 0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetQuadNurbs, &SetQuadNurbs, hints, inst, &xpanfQuadNurbs);
}
