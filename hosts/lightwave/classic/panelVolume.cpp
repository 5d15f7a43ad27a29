// The volume tool's form: the sketch colour and its mode, the unit system of the dimension texts
// and the permanent dimension switch. A change saves the options and does not refresh the tool.
#include "core/foundation/Language.h"
#include "core/foundation_cells/UnitsData.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_VolumeTool.h"

// Edits three plain fields of OPTIONS and one cell of the units data through a single form.
// GetVolume returns pointers into that storage, or null for a row that does not apply. SetVolume
// checks or folds the value, and only a stored one reaches the common tail that saves the options
// and marks the record.
LwXPanelFuncs* xpanfVolume = nullptr;

namespace {
// Number of unit systems SetVolume folds over; the form's own list names just the first two.
constexpr int kUnitSystems = 13;

// Finds the tag by its name on each call and gives null when there is no units cell, which makes
// GetVolume return null and SetVolume refuse the unit row.
Tag* UnitSystemTag()
{
    UnitsData* u = LwFrame::UnitsCell();
    return u ? u->TagValueAt(u->FindTag("System")) : nullptr;
}
}  // namespace

void* GetVolume(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o) return nullptr;
    switch (id) {
        case kVolumeColorMode:
            return &o->volumeSketchColorMode;
        case kVolumeSketchColor:
            // Only in "user" mode, and only an index of the colour table (or -1, none).
            if (o->volumeSketchColorMode != 0 || o->measureSketchColor < -1 ||
                o->measureSketchColor >= kSketchColorCount)
                return nullptr;
            return &o->measureSketchColor;
        case kVolumeUnit: {
            Tag* t = UnitSystemTag();
            return t ? t->IntM() : nullptr;
        }
        case kVolumePermanent:
            return &o->volumePermanentDimension;
        default:
            return nullptr;
    }
}

int SetVolume(void* inst, std::uint32_t id, void* value)
{
    st_VolumeData* d = static_cast<st_VolumeData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    const int v = *static_cast<const int*>(value);
    switch (id) {
        case kVolumeColorMode:
            // Out-of-range modes are refused, not folded as the unit is: 2 returns 0 and the old
            // mode stays.
            if (v < 0 || v > 1) return 0;
            o->volumeSketchColorMode = v;
            break;
        case kVolumeSketchColor:
            // -1 is accepted as "none". The mode is not looked at here, so a colour can be stored
            // while GetVolume withholds the row.
            if (v < -1 || v >= kSketchColorCount) return 0;
            o->measureSketchColor = v;
            break;
        case kVolumeUnit: {
            // (v + 13) mod 13 over every unit system of the cell: -1 is the last.
            Tag* t = UnitSystemTag();
            int* cell = t ? t->IntDirt() : nullptr;
            // FoldChoice writes straight into the unit cell. With 13 systems, 13 gives (13 + 13)
            // mod 13 = 0 and -1 gives 12.
            if (!cell || !LwFrame::FoldChoice(v, kUnitSystems, *cell)) return 0;
            break;
        }
        case kVolumePermanent:
            o->volumePermanentDimension = v;
            break;
        default:
            return 0;
    }
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelVolume(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kVolumeColorMode, "sketch color mode", "iChoice", "integer"},
        {kVolumeSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kVolumeUnit, "dimension unit", "iChoice", "integer"},
        {kVolumePermanent, "permanent dimension", "iBoolean", "integer"},
    };
    // Not const, unlike the row list, because one data name is replaced below. Index 3 is the
    // place of kVolumePermanent in kRows, so moving that row means changing the index.
    static LwFrame::FormTables<4> tables(kRows);
    // The data description names the switch apart from its control.
    tables.cdata[3].name = LWMakeString("show volume");
    // Three slots for two names: the last stays null and ends the list. Both arrays are static
    // because the hints carry only their addresses.
    static const char* colourModes[3] = {};
    static const char* units[3] = {};
    // The order fixes the stored number: "user" is 0, the mode GetVolume requires before it shows
    // the sketch colour.
    colourModes[0] = LWMakeString("user");
    colourModes[1] = LWMakeString("random");
    units[0] = LWMakeString("SI");
    units[1] = LWMakeString("English");
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kVolumeColorMode,
                                  LwFrame::HintWord(colourModes),
                                  0,
                                  kLwXpStringList,
                                  kVolumeSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpStringList,
                                  kVolumeUnit,
                                  LwFrame::HintWord(units),
                                  0,
                                  kLwXpDivider,
                                  kVolumeSketchColor,
                                  0,
                                  0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetVolume, &SetVolume, hints, inst, &xpanfVolume);
}
