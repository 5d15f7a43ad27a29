// The round tool's form: the geometry type and divisions of rounded surfaces, the round mode, the
// selected handles' radius, the angle threshold and what the tool shows.
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_RoundTool.h"

namespace {
// The tool's own round option, which Opt.Round follows; Opt.Round's without a tool.
Tag* RoundTag(const st_FilletData& d, int position)
{
    // The tool's own tag comes first. A missing tool, a tool without data and a position without a
    // tag all end in RoundOptTag, so callers get null only when that returns null too.
    RoundObjOpt* own = d.tool ? d.tool->DataP() : nullptr;
    Tag* t = own ? own->TagValueAt(position) : nullptr;
    return t ? t : RoundOptTag(position);
}
}  // namespace

// Returns the address of the row's value, an int or a double to match the last column of kRows.
// Null stands for a row without a value: no options, an unknown id, or a row that depends on
// another setting which is off.
void* GetFillet(void* inst, std::uint32_t id)
{
    st_FilletData* d = static_cast<st_FilletData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o) return nullptr;
    Tag* geometry = OptItemTag(Opt::kPolygonsNurbs);
    switch (id) {
        case kFilletGeometry:
            return form_cells::IntOf(geometry);
        case kFilletDivisions:
            // Divisions have a value only while the geometry choice is 0, "polygons"; with 1,
            // "nurbs", the row gets null.
            return LineOptInt(geometry, 0) == 0 ? &o->sidesPerSegment : nullptr;
        case kFilletMode:
            return form_cells::IntOf(RoundTag(*d, RoundObjOpt::kMode));
        case kFilletRadius:
            return d->tool ? d->tool->ValueP() : nullptr;
        case kFilletAngle:
            return form_cells::DblOf(RoundTag(*d, RoundObjOpt::kAngleThresh));
        case kFilletShowHandles:
            return form_cells::IntOf(RoundTag(*d, RoundObjOpt::kShowHnd));
        case kFilletShowDimension:
            // The dimension row depends on the handles: while kShowHnd is 0 it gets null, whatever
            // kShowRadius holds. The stored switch is not changed by this.
            return LineOptInt(RoundTag(*d, RoundObjOpt::kShowHnd), 0)
                       ? form_cells::IntOf(RoundTag(*d, RoundObjOpt::kShowRadius))
                       : nullptr;
        default:
            return nullptr;
    }
}

// Stores one edited row. A refused value leaves through return 0 inside the switch, before the
// options are saved or the tool is marked, so a new case must return early when its store fails
// and break when it succeeds.
int SetFillet(void* inst, std::uint32_t id, void* value)
{
    st_FilletData* d = static_cast<st_FilletData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    const int iv = *static_cast<const int*>(value);
    int folded = 0;
    switch (id) {
        case kFilletGeometry:
            if (!LwFrame::FoldChoice(iv, 2, folded) || !form_cells::StoreDirt(OptItemTag(Opt::kPolygonsNurbs), folded))
                return 0;
            break;
        case kFilletDivisions:
            // Keeps the count within 2 to 1024: 0 and 1 become 2, 12 stays 12, 5000 becomes 1024.
            o->sidesPerSegment = iv > 1024 ? 1024 : iv <= 1 ? 2 : iv;
            break;
        case kFilletMode:
            if (!LwFrame::FoldChoice(iv, 3, folded) || !form_cells::StoreDirt(RoundTag(*d, RoundObjOpt::kMode), folded))
                return 0;
            break;
        case kFilletRadius: {
            const double v = *static_cast<const double*>(value);
            // The radius belongs to the tool and has no option behind it, so without a tool the
            // edit is refused.
            if (!d->tool || !LwFrame::Storable(v)) return 0;
            d->tool->SetValues(v);
            break;
        }
        case kFilletAngle: {
            const double v = *static_cast<const double*>(value);
            // Negative angles are stored as zero: -0.2 becomes 0.0.
            if (!form_cells::StoreDblDirt(RoundTag(*d, RoundObjOpt::kAngleThresh), v < 0 ? 0.0 : v)) return 0;
            // Called after the store, so that the tool works from the new threshold.
            if (d->tool) d->tool->ReduceAngleThresh();
            break;
        }
        case kFilletShowHandles:
            if (!form_cells::StoreDirt(RoundTag(*d, RoundObjOpt::kShowHnd), iv)) return 0;
            break;
        case kFilletShowDimension:
            if (!form_cells::StoreDirt(RoundTag(*d, RoundObjOpt::kShowRadius), iv)) return 0;
            break;
        default:
            return 0;
    }
    // Reached by accepted edits only; the options are saved before the tool is marked for an
    // update.
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelFillet(void* inst)
{
    if (!inst) return nullptr;
    // The last column fixes what SetFillet finds behind its value pointer: an int for "integer", a
    // double for "distance" and "angle". A row's type and its case there must change together.
    static constexpr LwFrame::FormRow kRows[] = {
        {kFilletGeometry, "Geometry Type", "iChoice", "integer"},
        {kFilletDivisions, "Nurbs Divisions", "integer", "integer"},
        {kFilletMode, "Mode", "iChoice", "integer"},
        {kFilletRadius, "Radius-Distance <shift>", "distance", "distance"},
        {kFilletAngle, "Angle Threshold", "angle", "angle"},
        {kFilletShowHandles, "Show Handles", "iBoolean", "integer"},
        {kFilletShowDimension, "Show Dimension", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<7> tables(kRows);
    // The hints carry the addresses of these arrays, so they are static and outlive the call. The
    // labels are filled in again at each call; the extra last element stays null and ends the
    // list.
    static const char* geometry[3] = {};
    static const char* modes[4] = {};
    const char* g[] = {"polygons", "nurbs"};
    const char* m[] = {"fillet", "chamfer", "blend"};
    for (int k = 0; k < 2; ++k) geometry[k] = LWMakeString(g[k]);
    for (int k = 0; k < 3; ++k) modes[k] = LWMakeString(m[k]);
    // The geometry list is given twice, as the form always had it.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kFilletGeometry,
                                  LwFrame::HintWord(geometry),
                                  0,
                                  kLwXpStringList,
                                  kFilletGeometry,
                                  LwFrame::HintWord(geometry),
                                  0,
                                  kLwXpStringList,
                                  kFilletMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpDivider,
                                  kFilletDivisions,
                                  kFilletRadius,
                                  0,
                                  0};
    // The inst given here is what GetFillet and SetFillet cast back to st_FilletData.
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetFillet, &SetFillet, hints, inst);
}
