// The area measuring tool's form: the sketch colour and its mode, the area mode, the unit system
// of dimensions and the permanent dimension switch. A change does not refresh the tool.
#include "core/foundation/Language.h"
#include "core/foundation_cells/UnitsData.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_AreaTool.h"

namespace {
// The limit used when a unit is set. It is larger than the two names in the form's list, so a
// system chosen elsewhere can still be stored.
constexpr int kUnitSystems = 13;

// Finds the tag by its name at each call, so no pointer is kept between calls. Without a units
// cell the result is null, which get and set both handle.
Tag* UnitSystemTag()
{
    UnitsData* u = LwFrame::UnitsCell();
    return u ? u->TagValueAt(u->FindTag("System")) : nullptr;
}
}  // namespace

// Hands out addresses inside the options or the units cell, so nothing is copied. The instance is
// only tested for null; the values shown do not come from it.
void* GetArea(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o) return nullptr;
    switch (id) {
        case kAreaColorMode:
            return &o->areaSketchColorMode;
        case kAreaSketchColor:
            // Only in "user" mode, and only an index of the colour table (or -1, none).
            if (o->areaSketchColorMode != 0 || o->measureSketchColor < -1 || o->measureSketchColor >= kSketchColorCount)
                return nullptr;
            return &o->measureSketchColor;
        case kAreaMode:
            return &o->areaMode;
        case kAreaUnit: {
            Tag* t = UnitSystemTag();
            return t ? t->IntM() : nullptr;
        }
        case kAreaPermanent:
            return &o->areaPermanentDimension;
        default:
            return nullptr;
    }
}

// Each row checks its own range and returns 0 without storing when it fails. Accepted values go to
// the shared options or the units cell, not to the record, which only receives the update marks.
int SetArea(void* inst, std::uint32_t id, void* value)
{
    st_AreaData* d = static_cast<st_AreaData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    const int v = *static_cast<const int*>(value);
    switch (id) {
        case kAreaColorMode:
            // Only a name of the list.
            if (v < 0 || v > 1) return 0;
            o->areaSketchColorMode = v;
            break;
        case kAreaSketchColor:
            // The same range as in GetArea, with -1 for no colour. The colour mode is not tested
            // here, so a colour can be stored while the mode is random, and it shows again once
            // the mode returns to user.
            if (v < -1 || v >= kSketchColorCount) return 0;
            o->measureSketchColor = v;
            break;
        case kAreaMode:
            if (v < 0 || v > 1) return 0;
            o->areaMode = v;
            break;
        case kAreaUnit: {
            // Every unit system of the cell, not only the two the list names.
            Tag* t = UnitSystemTag();
            // The fold writes straight into the units cell, so the pointer must be tested first;
            // the order of the two conditions does that.
            int* cell = t ? t->IntDirt() : nullptr;
            if (!cell || !LwFrame::FoldChoice(v, kUnitSystems, *cell)) return 0;
            break;
        }
        case kAreaPermanent:
            // Stored as it comes, without being reduced to 0 or 1.
            o->areaPermanentDimension = v;
            break;
        default:
            return 0;
    }
    // Runs for every accepted row, including the unit system, whose value lives in the units cell.
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelArea(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kAreaColorMode, "sketch color mode", "iChoice", "integer"},
        {kAreaSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kAreaMode, "area mode", "iChoice", "integer"},
        {kAreaUnit, "dimension unit", "iChoice", "integer"},
        {kAreaPermanent, "permanent dimension", "iBoolean", "integer"},
    };
    // Not const, unlike the tables of similar forms, because one name is replaced below. That
    // replacement uses index 4, the fifth row, kAreaPermanent; moving rows means changing the
    // index too.
    static LwFrame::FormTables<5> tables(kRows);
    // The data description names the switch apart from its control.
    tables.cdata[4].name = LWMakeString("show area");
    // Three slots for two names: the third stays null and ends the list. The arrays are static so
    // their addresses outlast the call, while the names are filled in again each time the form is
    // made.
    static const char* colourModes[3] = {};
    static const char* areaModes[3] = {};
    static const char* units[3] = {};
    colourModes[0] = LWMakeString("user");
    colourModes[1] = LWMakeString("random");
    areaModes[0] = LWMakeString("polygon");
    areaModes[1] = LWMakeString("object");
    units[0] = LWMakeString("SI");
    units[1] = LWMakeString("English");
    // Each string list takes four words, the last being 0. The divider names two rows and is
    // closed by a 0, and a further 0 ends the hints.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kAreaColorMode,
                                  LwFrame::HintWord(colourModes),
                                  0,
                                  kLwXpStringList,
                                  kAreaSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpStringList,
                                  kAreaMode,
                                  LwFrame::HintWord(areaModes),
                                  0,
                                  kLwXpStringList,
                                  kAreaUnit,
                                  LwFrame::HintWord(units),
                                  0,
                                  kLwXpDivider,
                                  kAreaSketchColor,
                                  kAreaMode,
                                  0,
                                  0};
    // No address for a function table is passed, so this form keeps none and a set does not redraw
    // it.
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetArea, &SetArea, hints, inst);
}
