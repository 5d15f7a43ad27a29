// The Extend Roof tool's form: surface, up axis, overhang, thickness and reduction.
#include "core/foundation/Language.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/classic/ExtendRoof.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using namespace form_cells;

// Connects the five rows of the form to the state behind them. The host reads a row through
// GetExtendRoof and writes it through SetExtendRoof, both working on the record that
// PanelExtendRoof gives to CreateForm. Overhang, thickness and reduction live in tags of the roof
// object and are mirrored into the roof options; the axis sits in the record itself, and the
// surface is the host's active one. An accepted write ends in LwFrame::Accepted, while a refused
// one returns 0 before reaching it.
st_ExtendRoofData* Rec(void* inst) { return static_cast<st_ExtendRoofData*>(inst); }

// Walks from the global options to their roof item and then to its tag. Any missing link gives
// null, and the dynamic_cast does the same for an item of another type.
Tag* RoofOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    RoofOpt* roof = opt ? dynamic_cast<RoofOpt*>(opt->Item(Opt::kRoof)) : nullptr;
    return roof ? roof->TagValueAt(position) : nullptr;
}

// The roof's tag, then the option the build reads, both dirtied first; false without the tag.
bool StoreRoofDbl(st_ExtendRoofData& d, int own, int option, double v)
{
    if (!StoreDblDirt(d.roof->TagValueAt(own), v)) return false;
    // The result is not looked at: the roof's tag already holds the value, so the edit counts even
    // when there is no option to mirror it.
    StoreDblDirt(RoofOptTag(option), v);
    return true;
}
}  // namespace

void* GetExtendRoof(void* inst, std::uint32_t id)
{
    st_ExtendRoofData* d = Rec(inst);
    // The roof is required for every row, so without one even the surface and axis rows return
    // null, although neither reads it.
    if (!d || !d->roof) return nullptr;
    switch (id) {
        case kExtendRoofSurface:
            return get_surfindex(get_active_surface_name());
        case kExtendRoofViewport:
            return &d->axis;
        case kExtendRoofExtend:
            return DblOf(d->roof->TagValueAt(ExtendRoofObj::kExtend));
        case kExtendRoofThickness:
            return DblOf(d->roof->TagValueAt(ExtendRoofObj::kThickness));
        case kExtendRoofReduce:
            return IntOf(d->roof->TagValueAt(ExtendRoofObj::kReduce));
        default:
            return nullptr;
    }
}

int SetExtendRoof(void* inst, std::uint32_t id, void* value)
{
    st_ExtendRoofData* d = Rec(inst);
    if (!d || !d->roof || !value) return 0;
    // Read before the id is known. The two distance rows carry a double and read the pointer again
    // as such, so iv has a meaning only in the integer rows.
    const int iv = *static_cast<const int*>(value);
    switch (id) {
        case kExtendRoofSurface:
            // With four surfaces 0 to 3 pass and 4 is refused, so get_surfname is asked only for
            // an index inside the list.
            if (iv < 0 || iv >= get_surfcount(nullptr)) return 0;
            set_active_surface_name(get_surfname(nullptr, iv));
            break;
        case kExtendRoofViewport:
            // Seven places, as the list's six planes and none (built as top).
            if (!LwFrame::FoldChoice(iv, 7, d->axis)) return 0;
            break;
        case kExtendRoofExtend:
            if (!StoreRoofDbl(*d, ExtendRoofObj::kExtend, RoofOpt::kExtend, *static_cast<const double*>(value)))
                return 0;
            break;
        case kExtendRoofThickness:
            if (!StoreRoofDbl(*d, ExtendRoofObj::kThickness, RoofOpt::kThickness, *static_cast<const double*>(value)))
                return 0;
            break;
        case kExtendRoofReduce:
            // A nonzero value is kept as 1, so 5 and 1 store the same. Only the roof's tag decides
            // whether the edit is accepted; the option follows.
            if (!StoreDirt(d->roof->TagValueAt(ExtendRoofObj::kReduce), iv != 0 ? 1 : 0)) return 0;
            StoreDirt(RoofOptTag(RoofOpt::kReduce), iv != 0 ? 1 : 0);
            break;
        default:
            return 0;
    }
    // Only rows that stored something get here. There is no tool object to pass, just the record's
    // two flags.
    return LwFrame::Accepted(nullptr, d->test, d->dirty);
}

LwXPanel* PanelExtendRoof(void* inst)
{
    st_ExtendRoofData* d = Rec(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kExtendRoofSurface, "Surface", "iPopChoice", "integer"},
        {kExtendRoofViewport, "Viewport", "iPopChoice", "integer"},
        {kExtendRoofExtend, "Extend", "distance", "distance"},
        {kExtendRoofThickness, "Thickness", "distance", "distance"},
        {kExtendRoofReduce, "Reduce", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<5> tables(kRows);
    // The position in this list is the axis value: Right is 0 and Back is 5. The array is static
    // because the hints carry its address, and its texts are made once, on the first opening.
    static const char* planes[] = {LWMakeString("Right"),
                                   LWMakeString("Top"),
                                   LWMakeString("Front"),
                                   LWMakeString("Left"),
                                   LWMakeString("Bottom"),
                                   LWMakeString("Back"),
                                   nullptr};
    const LwXPanelHint hints[] = {kLwXpPopFuncs,
                                  kExtendRoofSurface,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpStringList,
                                  kExtendRoofViewport,
                                  LwFrame::HintWord(planes),
                                  0,
                                  kLwXpDivider,
                                  kExtendRoofViewport,
                                  0,
                                  0};
    // The form has no library: the shared form record keeps only the service.
    LwXPanel* panel =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetExtendRoof, &SetExtendRoof, hints, d, &glv.xpanf);
    glv.lib = nullptr;
    glv.lib2 = nullptr;
    glv.presetLib = nullptr;
    return panel;
}
