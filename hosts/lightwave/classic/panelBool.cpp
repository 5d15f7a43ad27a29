// The Bool tool's form: the operation and which kinds of geometry a click may pick.
#include "core/foundation/Language.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/BoolTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

void* GetBool(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o) return nullptr;
    switch (id) {
        case kBoolOperation:
            return &o->boolOperation;
        case kBoolKeepCut:
            return o->boolOperation == 1 ? &o->boolKeepCutObject : nullptr;
        case kBoolCurves:
            return &o->boolCurves;
        case kBoolPolygons:
            return &o->boolPolygons;
        default:
            return nullptr;
    }
}

int SetBool(void* inst, std::uint32_t id, void* value)
{
    st_BoolData* d = static_cast<st_BoolData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    const int v = *static_cast<const int*>(value);
    switch (id) {
        case kBoolOperation:
            // Only a name of the list: the tool would clamp anything else.
            if (v < 0 || v > 2) return 0;
            o->boolOperation = v;
            break;
        case kBoolKeepCut:
            // Stored also while "sub" is not chosen: the volume boolean always reads it.
            o->boolKeepCutObject = v != 0;
            break;
        case kBoolCurves:
            o->boolCurves = v != 0;
            break;
        case kBoolPolygons:
            o->boolPolygons = v != 0;
            break;
        default:
            return 0;
    }
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelBool(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kBoolOperation, "boolean", "iChoice", "integer"},
        {kBoolKeepCut, "keep cut object", "iBoolean", "integer"},
        {kBoolCurves, "bool_tool curves", "iBoolean", "integer"},
        {kBoolPolygons, "bool_tool polygons", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<4> tables(kRows);
    static const char* names[4] = {};
    const char* labels[] = {"add", "sub", "int"};
    for (int k = 0; k < 3; ++k) names[k] = LWMakeString(labels[k]);
    const LwXPanelHint hints[] = {
        kLwXpStringList, kBoolOperation, LwFrame::HintWord(names), 0, kLwXpDivider, kBoolKeepCut, 0, 0};
    // The form's functions are not kept: nothing refreshes it from outside.
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetBool, &SetBool, hints, inst);
}
