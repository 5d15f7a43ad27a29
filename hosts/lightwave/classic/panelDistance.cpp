// The distance tool's form: the sketch colour, the offset and distance of the measurement, the
// "flip side" button, the running total over the selected dimensions, the unit system of
// dimensions and the permanent dimension switch.
#include <algorithm>

#include "core/foundation/Language.h"
#include "core/foundation_cells/UnitsData.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/ModifyTools.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_DistanceTool.h"

namespace {
using D = st_DistanceData;
// Passed to FoldChoice as the number of choices; it follows the unit systems the cell can hold, so
// a longer or shorter string list in PanelDistance does not change it.
constexpr int kUnitSystems = 13;

// Filled through the address PanelDistance passes to CreateForm. The flip button and the release
// need it together with panelDistance to reach the data attached to the form.
LwXPanelFuncs* xpanfDistance = nullptr;
// Kept for comparison as well: BtnDistaceFlip ignores a press that comes with another panel.
LwXPanel* panelDistance = nullptr;

// Looks the tag up by name at each call and keeps no pointer between calls. Null without a units
// cell or tag, which the getter hands on and the setter turns into a decline.
Tag* UnitSystemTag()
{
    UnitsData* u = LwFrame::UnitsCell();
    return u ? u->TagValueAt(u->FindTag("System")) : nullptr;
}

// The summed lengths of the selected two-point dimensions of the snapped mesh (0 before a read).
double SelectedSum(const D& d) { return d.in ? d.in->CalculateTotalDistance() : 0.0; }
}  // namespace

// Answers with the address of a row's value, so whatever it points at has to outlive the call: an
// option field, a tag's integer or a static. Null means the row has no value to show.
void* GetDistance(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o) return nullptr;
    switch (id) {
        case kDistSketchColor:
            // A stored colour outside -1 .. kSketchColorCount - 1 gives null and stays stored as
            // it is; the setter keeps to the same range.
            if (o->measureSketchColor < -1 || o->measureSketchColor >= kSketchColorCount) return nullptr;
            return &o->measureSketchColor;
        case kDistOffset:
            return ModifyTool::VectorGet(*d->tool, ModifyTool::kVecOffset, false);
        case kDistDistance:
            return ModifyTool::VectorGet(*d->tool, ModifyTool::kVecDistance, false);
        case kDistTotal: {
            // Static because its address is used after the return; each read overwrites it.
            static double total = 0.0;
            // With selected dimensions adding up to 3.0 and a measured distance of 2.0 the row
            // shows 5.0. SetDistance takes this sum apart again, so the two must change together.
            total = SelectedSum(*d) + d->tool->DistValue();
            return &total;
        }
        case kDistUnit: {
            Tag* t = UnitSystemTag();
            return t ? t->IntM() : nullptr;
        }
        case kDistPermanent:
            return &o->distancePermanentDimension;
        default:
            return nullptr;
    }
}

// Each decline returns 0 before Accepted is reached, so the record's test and dirty are handed on
// only after a row has taken its value.
int SetDistance(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o || !value) return 0;
    const int iv = *static_cast<const int*>(value);
    switch (id) {
        case kDistSketchColor:
            if (iv < -1 || iv >= kSketchColorCount) return 0;
            o->measureSketchColor = iv;
            break;
        case kDistOffset:
            if (!ModifyTool::VectorSet(*d->tool, ModifyTool::kVecOffset, value)) return 0;
            break;
        case kDistDistance:
            if (!ModifyTool::VectorSet(*d->tool, ModifyTool::kVecDistance, value)) return 0;
            break;
        case kDistTotal: {
            const double total = *static_cast<const double*>(value);
            if (!LwFrame::Storable(total)) return 0;
            // The selected lengths are given, so a typed total can only change the tool's own
            // distance: with 3.0 selected, a total of 5.0 passes 2.0. A total of 1.0 would leave
            // -2.0 and is raised to 0.0.
            d->tool->ChangeDist(std::max(0.0, total - SelectedSum(*d)));
            break;
        }
        case kDistUnit: {
            // Every unit system of the cell, not only the two the list names.
            Tag* t = UnitSystemTag();
            int* cell = t ? t->IntDirt() : nullptr;
            // FoldChoice writes straight into the integer behind the tag, so no separate store
            // follows; without that integer the row is declined.
            if (!cell || !LwFrame::FoldChoice(iv, kUnitSystems, *cell)) return 0;
            break;
        }
        case kDistPermanent:
            o->distancePermanentDimension = iv;
            break;
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// The host calls this through the kLwXpButton hint with no record, so the record is fetched from
// the data PanelDistance attached to kDistFlip.
void BtnDistaceFlip(LwXPanel* panel, std::uint32_t)
{
    if (!panel || panel != panelDistance) return;
    D* d = static_cast<D*>(LwFrame::FormData(xpanfDistance, panelDistance, kDistFlip));
    if (!d || !d->tool) return;
    d->tool->FlipOrientation();
    // Only test is raised here; dirty stays as it was, while the setter passes both to Accepted.
    d->test = kLwTestUpdate;
}

// Has to name the same control the record was attached to in PanelDistance.
void ReleaseDistanceForm() { LwFrame::ClearForm(xpanfDistance, panelDistance, kDistFlip); }

LwXPanel* PanelDistance(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kDistSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kDistOffset, "Offset", "distance3", "distance3"},
        {kDistDistance, "Distance", "distance", "distance"},
        {kDistFlip, "flip side", "vButton", "integer"},
        {kDistTotal, "Total Distance", "distance", "distance"},
        {kDistUnit, "dimension unit", "iChoice", "integer"},
        {kDistPermanent, "permanent dimension", "iBoolean", "integer"},
    };
    // Not const, since the name of entry 6 is replaced just below. That index counts from zero in
    // kRows, so it means the permanent dimension row only while that row stays seventh.
    static LwFrame::FormTables<7> tables(kRows);
    // The data description names the switch apart from its control.
    tables.cdata[6].name = LWMakeString("Show Distance");
    // Static because the hints carry its address as a plain word. The third entry stays null and
    // ends the list.
    static const char* units[3] = {};
    units[0] = LWMakeString("SI");
    units[1] = LWMakeString("English");
    // Read in order as a code, a control and that code's arguments. The divider's controls run up
    // to the first of the two closing zeros; the second ends the whole list.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kDistSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpStringList,
                                  kDistUnit,
                                  LwFrame::HintWord(units),
                                  0,
                                  kLwXpButton,
                                  kDistFlip,
                                  LwFrame::HintWord(&BtnDistaceFlip),
                                  kLwXpDivider,
                                  kDistSketchColor,
                                  kDistFlip,
                                  kDistTotal,
                                  0,
                                  0};
    panelDistance = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetDistance, &SetDistance, hints, d, &xpanfDistance);
    if (!panelDistance) return nullptr;
    // Comes after CreateForm, which supplies both the panel and the function table that setData
    // needs.
    if (xpanfDistance && xpanfDistance->setData) xpanfDistance->setData(panelDistance, kDistFlip, d);
    return panelDistance;
}
