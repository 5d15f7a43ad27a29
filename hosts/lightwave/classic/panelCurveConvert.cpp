// The curve conversion tool's form: what the selected curves become and the pieces per segment.
#include "core/foundation/Language.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/CurveConvert.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Shows and edits the two curve conversion options, the mode and the divisions per segment. Get
// hands out the addresses of the option fields, and Set writes them, saves the options and marks
// the instance data for an update.
LwXPanelFuncs* xpanfCurveToLWCurve = nullptr;

void* GetCurveToLWCurve(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o) return nullptr;
    switch (id) {
        case kCurveConvertMode:
            return &o->curveConvertMode;
        case kCurveConvertDivisionsId:
            return &o->curveConvertDivisions;
        default:
            return nullptr;
    }
}

int SetCurveToLWCurve(void* inst, std::uint32_t id, void* value)
{
    st_CurveConvert* d = static_cast<st_CurveConvert*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    // Read before the id is known, which works because both rows hold an integer.
    const int v = *static_cast<const int*>(value);
    switch (id) {
        case kCurveConvertMode:
            // Kept as given: the build converts only the modes it knows.
            o->curveConvertMode = v;
            break;
        case kCurveConvertDivisionsId:
            // At least one piece per segment: 0 and -3 both become 1, while 8 stays 8.
            o->curveConvertDivisions = v < 1 ? 1 : v;
            break;
        default:
            // Returns before the save, so an unknown id changes nothing.
            return 0;
    }
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelCurveToLWCurve(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kCurveConvertMode, "Conversion Mode", "iChoice", "integer"},
        {kCurveConvertDivisionsId, "Segment Divisions", "integer", "integer"},
    };
    static const LwFrame::FormTables<2> tables(kRows);
    // Four slots for three labels; the last one stays null as the end of the list.
    static const char* names[4] = {};
    const char* labels[] = {"NURBS Curve", "LightWave Curve", "Polygon Line"};
    for (int k = 0; k < 3; ++k) names[k] = LWMakeString(labels[k]);
    // The value hint takes three words, the string list ends with its own 0, and the final 0 ends
    // the hints.
    const LwXPanelHint hints[] = {kLwXpValue,        kCurveConvertMode,        1, kLwXpStringList,
                                  kCurveConvertMode, LwFrame::HintWord(names), 0, 0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetCurveToLWCurve, &SetCurveToLWCurve, hints, inst,
                               &xpanfCurveToLWCurve);
}
