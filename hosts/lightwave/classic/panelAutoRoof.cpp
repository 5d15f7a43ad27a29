// The Auto Roof tool's form: surface, plane, slope and cycle limit.
#include <cmath>

#include "core/foundation/Language.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/classic/AutoRoof.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using namespace form_cells;

// A quarter turn in radians, the steepest slope that StoreSlope keeps.
constexpr double kHalfPi = 1.5707963267948966;

st_AutoRoofData* Rec(void* inst) { return static_cast<st_AutoRoofData*>(inst); }

// The roof options are an item of the general ones. The cast gives null if that item is absent or
// of another type, so callers need only test the tag.
Tag* RoofOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    RoofOpt* roof = opt ? dynamic_cast<RoofOpt*>(opt->Item(Opt::kRoof)) : nullptr;
    return roof ? roof->TagValueAt(position) : nullptr;
}

// The roof's tag and the option it is linked with, both dirtied; false without either.
bool StoreSlope(st_AutoRoofData& d, double v)
{
    // Both tags are fetched and tested before either is written, so a missing one leaves the roof
    // and the option unchanged and still equal.
    Tag* own = d.roof->TagValueAt(AutoRoofObj::kSideSlope);
    Tag* opt = RoofOptTag(RoofOpt::kSideSlope);
    // A value that is not finite is refused, not clamped.
    if (!DblOf(own) || !DblOf(opt) || !LwFrame::Storable(v)) return false;
    // Keeps the slope between flat and vertical: -0.2 becomes 0, 2.0 becomes kHalfPi and 0.6
    // stays.
    const double kept = v < 0.0 ? 0.0 : v > kHalfPi ? kHalfPi : v;
    return StoreDblDirt(own, kept) && StoreDblDirt(opt, kept);
}

// Works like StoreSlope, with the roof's tag and the linked option checked first and then given
// the same number.
bool StoreCycles(st_AutoRoofData& d, int v)
{
    Tag* own = d.roof->TagValueAt(AutoRoofObj::kMaxIter);
    Tag* opt = RoofOptTag(RoofOpt::kMaxIter);
    if (!IntOf(own) || !IntOf(opt)) return false;
    // At least one cycle is kept, so 0 and -4 both become 1; larger values are stored unchanged.
    const int kept = v < 1 ? 1 : v;
    return StoreDirt(own, kept) && StoreDirt(opt, kept);
}
}  // namespace

// Slope and cycles are read from the roof, not from the options that a set also writes.
void* GetAutoRoof(void* inst, std::uint32_t id)
{
    st_AutoRoofData* d = Rec(inst);
    if (!d || !d->roof) return nullptr;
    switch (id) {
        case kAutoRoofSurface:
            // The record holds no surface. The active surface's name is looked up for its index at
            // each call, so the row follows a change made elsewhere.
            return get_surfindex(get_active_surface_name());
        case kAutoRoofViewport:
            return &d->plane;
        case kAutoRoofSlope:
            return DblOf(d->roof->TagValueAt(AutoRoofObj::kSideSlope));
        case kAutoRoofMaxCycles:
            return IntOf(d->roof->TagValueAt(AutoRoofObj::kMaxIter));
        default:
            return nullptr;
    }
}

int SetAutoRoof(void* inst, std::uint32_t id, void* value)
{
    st_AutoRoofData* d = Rec(inst);
    if (!d || !d->roof || !value) return 0;
    const int iv = *static_cast<const int*>(value);
    switch (id) {
        case kAutoRoofSurface:
            // The bound is asked for at each set because it is the current number of surfaces;
            // with none, every index is refused.
            if (iv < 0 || iv >= get_surfcount(nullptr)) return 0;
            // The choice is kept as a name and not as an index, matching the way GetAutoRoof finds
            // it.
            set_active_surface_name(get_surfname(nullptr, iv));
            break;
        case kAutoRoofViewport:
            // Seven places, as the list's six planes and none (built as top).
            if (!LwFrame::FoldChoice(iv, 7, d->plane)) return 0;
            break;
        case kAutoRoofSlope:
            if (!StoreSlope(*d, *static_cast<const double*>(value))) return 0;
            break;
        case kAutoRoofMaxCycles:
            if (!StoreCycles(*d, iv)) return 0;
            break;
        default:
            return 0;
    }
    // With nullptr in place of a tool, only the record's test and dirty fields are handed over.
    return LwFrame::Accepted(nullptr, d->test, d->dirty);
}

LwXPanel* PanelAutoRoof(void* inst)
{
    st_AutoRoofData* d = Rec(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kAutoRoofSurface, "Surface", "iPopChoice", "integer"},
        {kAutoRoofViewport, "Viewport", "iPopChoice", "integer"},
        {kAutoRoofSlope, "Slope", "angle", "angle"},
        {kAutoRoofMaxCycles, "Max. Cycles", "integer", "integer"},
    };
    // The argument 4 must equal the number of rows above.
    static const LwFrame::FormTables<4> tables(kRows);
    // The position in the list is the number kept in the record's plane, from 0 for Right to 5 for
    // Back. The null entry ends the list, so the seventh value, 6, has no name here.
    static const char* planes[] = {LWMakeString("Right"),
                                   LWMakeString("Top"),
                                   LWMakeString("Front"),
                                   LWMakeString("Left"),
                                   LWMakeString("Bottom"),
                                   LWMakeString("Back"),
                                   nullptr};
    // The surface names come from functions, since their number can change, while the planes are a
    // fixed list. The same get_surfcount also bounds the index in SetAutoRoof.
    const LwXPanelHint hints[] = {kLwXpPopFuncs,
                                  kAutoRoofSurface,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpStringList,
                                  kAutoRoofViewport,
                                  LwFrame::HintWord(planes),
                                  0,
                                  kLwXpDivider,
                                  kAutoRoofViewport,
                                  0,
                                  0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetAutoRoof, &SetAutoRoof, hints, d);
}
