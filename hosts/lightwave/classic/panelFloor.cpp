// The Floor tool's form and its reset.
#include "core/foundation/Language.h"
#include "core/objects/host/FloorObj.h"
#include "core/options/OptionCells.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/FloorTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Shows and edits the floor options and resets the tool's working state. PanelFloor builds the
// form around the tool record; GetFloor then answers each row with a pointer to its value, and
// SetFloor checks an edit, stores it and marks the record. Floor settings live in the shared
// options and, while the record holds a floor object, are copied to that object as well, so both
// must be written together. ResetFloor clears the started flag and resets whichever of the output,
// the graphic object and the floor exist, leaving the options alone.
void ResetFloor(st_FloorData* d)
{
    if (!d) return;
    d->started = 0;
    if (d->out) d->out->Reset(true);
    if (d->gobj) d->gobj->ResetGeom();
    if (d->floor) d->floor->ResetGeom();
}

namespace {
using namespace form_cells;

// Both are set by PanelFloor and cleared by ReleaseFloorForm.
LwXPanelFuncs* xpanfFloor = nullptr;
LwXPanel* panelFloor = nullptr;

st_FloorData* Rec(void* inst) { return static_cast<st_FloorData*>(inst); }

// The UV block while polygons are built (null with NURBS or without the record).
st_UV_OPTIONS* PolygonUV()
{
    OPTIONS* o = options.Obj();
    return o && !OptNurbsGeometry() ? &o->floorUV : nullptr;
}

// A choice of count items folded into its range and stored.
bool StoreChoice(Tag* t, int v, int count)
{
    // The store runs only when FoldChoice accepts the value, so a refused choice leaves the tag as
    // it was.
    int folded = 0;
    return LwFrame::FoldChoice(v, count, folded) && StoreDirt(t, folded);
}

// Writes the option first and then the current floor object. When the option can't be stored the
// floor is left alone, so the two don't drift apart; without a floor the option alone is enough
// for success.
bool StoreFloorInt(st_FloorData& d, int position, int v)
{
    if (!StoreDirt(FloorOptTag(position), v)) return false;
    if (d.floor) StoreDirt(d.floor->FloorItem(position), v);
    return true;
}
}  // namespace

// Finds a floor option's tag by its position. The cast gives null for a missing item as well as
// for one of another type, so both cases, like missing options, end in a null tag.
Tag* FloorOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    FloorObjOpt* f = opt ? dynamic_cast<FloorObjOpt*>(opt->Item(Opt::kFloor)) : nullptr;
    return f ? f->TagValueAt(position) : nullptr;
}

// The double counterpart of StoreFloorInt, with the same order: option first, then the floor
// object if there is one. It stands outside the unnamed namespace, so other sources can call it.
bool StoreFloorDbl(st_FloorData& d, int position, double v)
{
    if (!StoreDblDirt(FloorOptTag(position), v)) return false;
    if (d.floor) StoreDblDirt(d.floor->FloorItem(position), v);
    return true;
}

// Rows that make no sense under the current settings answer null, and the conditions are read
// afresh at each call. Changing the geometry, the geometry mode or a UV switch therefore changes
// which other rows have a value.
void* GetFloor(void* inst, std::uint32_t id)
{
    st_FloorData* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o) return nullptr;
    st_UV_OPTIONS* uv = PolygonUV();
    switch (id) {
        case kFloorSurface:
            return get_surfindex(get_active_surface_name());
        case kFloorViewport:
            return &d->axis;
        case kFloorGeometry:
            return IntOf(OptItemTag(Opt::kPolygonsNurbs));
        case kFloorFreezeTol:
            // The freeze tolerance has a value only while polygons are built.
            return OptNurbsGeometry() ? nullptr : DblOf(OptItemTag(Opt::kFreezeErr));
        case kFloorMode:
            return IntOf(FloorOptTag(FloorObjOpt::kMode));
        case kFloorReduce:
            return IntOf(FloorOptTag(FloorObjOpt::kReduce));
        case kFloorCount:
            return IntOf(FloorOptTag(FloorObjOpt::kCount));
        case kFloorOffset:
            return DblOf(FloorOptTag(FloorObjOpt::kOffset));
        // Reading this row can write the option. The negated comparison also catches a NaN, which
        // a plain "less than" test would let through.
        case kFloorOffsetTol:
            // A smaller stored value is shown, and kept, as the least one.
            if (!(o->offsetTolerance >= kFloorMinTolerance)) o->offsetTolerance = kFloorMinTolerance;
            return &o->offsetTolerance;
        case kFloorGeomMode:
            return IntOf(FloorOptTag(FloorObjOpt::kMode2D3D));
        case kFloorThickness:
            // Thickness has a value only in mode 1, "3D"; in mode 0, "2D", the row gets null.
            return LineOptInt(FloorOptTag(FloorObjOpt::kMode2D3D), 0) != 0 ? DblOf(FloorOptTag(FloorObjOpt::kThickness))
                                                                           : nullptr;
        case kFloorUVActive:
            return uv ? &uv->Active : nullptr;
        case kFloorUVRealWorld:
            // The UV rows form a chain: real-world size needs the map switched on, and the two
            // sizes need both switches. With NURBS geometry uv is null and the whole chain is
            // empty.
            return uv && uv->Active ? &uv->RealWorld : nullptr;
        case kFloorUVSizeU:
            return uv && uv->Active && uv->RealWorld ? &uv->SizeU : nullptr;
        case kFloorUVSizeV:
            return uv && uv->Active && uv->RealWorld ? &uv->SizeV : nullptr;
        case kFloorShowDim:
            return IntOf(FloorOptTag(FloorObjOpt::kShowDim));
        default:
            return nullptr;
    }
}

// Checks and stores one edited row. Refusals return 0 from inside the switch, so the record's test
// and dirty fields are handed to Accepted only after a successful store.
int SetFloor(void* inst, std::uint32_t id, void* value)
{
    st_FloorData* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    // Creating this pointer reads nothing. Integer rows dereference it and distance rows call
    // real() instead, so each row reads only the type it was given.
    int* iv = static_cast<int*>(value);
    // The distance rows hand a double, the others an int.
    const auto real = [value] { return *static_cast<const double*>(value); };
    st_UV_OPTIONS& uv = o->floorUV;
    switch (id) {
        case kFloorSurface:
            // The index must name an existing surface: with five surfaces, 0 to 4 pass while -1
            // and 5 are refused.
            if (*iv < 0 || *iv >= get_surfcount(nullptr)) return 0;
            set_active_surface_name(get_surfname(nullptr, *iv));
            break;
        case kFloorViewport:
            // Seven places, as the list's six planes and none (built as top).
            if (!LwFrame::FoldChoice(*iv, 7, d->axis)) return 0;
            break;
        case kFloorGeometry:
            if (!StoreChoice(OptItemTag(Opt::kPolygonsNurbs), *iv, 2)) return 0;
            break;
        case kFloorFreezeTol: {
            Opt* opt = g_opt.Obj();
            // The order matters here: the typed tolerance is stored, FreezeErrFix may adjust it,
            // and the tag is then read again. The floor object gets the value read back, not the
            // typed one, and so agrees with the option.
            if (!opt || !StoreDblDirt(OptItemTag(Opt::kFreezeErr), real())) return 0;
            opt->FreezeErrFix(LwViewport::kDefaultPixel);
            const double* fixed = DblOf(OptItemTag(Opt::kFreezeErr));
            if (d->floor && fixed) StoreDblDirt(d->floor->TagValueAt(FloorObj::kFreezeErr), *fixed);
            break;
        }
        case kFloorMode:
            // Values other than 0, "Floor", and 1, "Ceiling", are refused, not folded as the
            // geometry choice is.
            if (*iv < 0 || *iv > 1 || !StoreFloorInt(*d, FloorObjOpt::kMode, *iv)) return 0;
            break;
        case kFloorReduce:
            if (!StoreFloorInt(*d, FloorObjOpt::kReduce, *iv != 0 ? 1 : 0)) return 0;
            break;
        // Counts below one are raised: 0 and -3 become 1, while 12 is stored as 12.
        case kFloorCount:
            // Larger counts are the floor object's to refuse.
            if (!StoreFloorInt(*d, FloorObjOpt::kCount, *iv < 1 ? 1 : *iv)) return 0;
            break;
        case kFloorOffset:
            if (!StoreFloorDbl(*d, FloorObjOpt::kOffset, real())) return 0;
            break;
        case kFloorOffsetTol:
            // The value is tested before it is compared with the minimum. Smaller values are
            // raised to kFloorMinTolerance, the same limit that GetFloor applies. This setting
            // goes to the options only, with no copy in the floor object.
            if (!LwFrame::Storable(real())) return 0;
            o->offsetTolerance = real() < kFloorMinTolerance ? kFloorMinTolerance : real();
            break;
        case kFloorGeomMode:
            if (*iv < 0 || *iv > 1 || !StoreFloorInt(*d, FloorObjOpt::kMode2D3D, *iv)) return 0;
            break;
        case kFloorThickness:
            if (!StoreFloorDbl(*d, FloorObjOpt::kThickness, real())) return 0;
            break;
        case kFloorUVActive:
            uv.Active = *iv != 0 ? 1 : 0;
            break;
        case kFloorUVRealWorld:
            // Follows the chain in GetFloor: the switch can't be changed while no UV map is made.
            if (!uv.Active) return 0;
            uv.RealWorld = *iv != 0 ? 1 : 0;
            break;
        case kFloorUVSizeU:
        case kFloorUVSizeV:
            // Sizes need both switches on. A negative size becomes zero: -2.5 is stored as 0.0.
            if (!uv.Active || !uv.RealWorld || !LwFrame::Storable(real())) return 0;
            (id == kFloorUVSizeU ? uv.SizeU : uv.SizeV) = real() < 0.0 ? 0.0 : real();
            break;
        case kFloorShowDim:
            if (!StoreFloorInt(*d, FloorObjOpt::kShowDim, *iv != 0 ? 1 : 0)) return 0;
            break;
        default:
            return 0;
    }
    return LwFrame::Accepted(nullptr, d->test, d->dirty);
}

// Only forgets the two pointers; it does not destroy the panel.
void ReleaseFloorForm()
{
    xpanfFloor = nullptr;
    panelFloor = nullptr;
}

LwXPanel* PanelFloor(void* inst)
{
    st_FloorData* d = Rec(inst);
    if (!d) return nullptr;
    // SetFloor relies on the last column: "integer" rows are read as an int, "distance" rows as a
    // double.
    static constexpr LwFrame::FormRow kRows[] = {
        {kFloorSurface, "Surface", "iPopChoice", "integer"},
        {kFloorViewport, "Viewport", "iPopChoice", "integer"},
        {kFloorGeometry, "Geometry Type", "iChoice", "integer"},
        {kFloorFreezeTol, "Freeze Tolerance", "distance", "distance"},
        {kFloorMode, "Floor Mode", "iChoice", "integer"},
        {kFloorReduce, "Reduce", "iBoolean", "integer"},
        {kFloorCount, "Count", "integer", "integer"},
        {kFloorOffset, "Offset", "distance", "distance"},
        {kFloorOffsetTol, "Offset Tolerance", "distance", "distance"},
        {kFloorGeomMode, "Geom Mode", "iChoice", "integer"},
        {kFloorThickness, "Thickness", "distance", "distance"},
        {kFloorUVActive, "Make UV Map", "iBoolean", "integer"},
        {kFloorUVRealWorld, "Real-World Size", "iBoolean", "integer"},
        {kFloorUVSizeU, "U Size", "distance", "distance"},
        {kFloorUVSizeV, "V Size", "distance", "distance"},
        {kFloorShowDim, "Show Dimension", "iBoolean", "integer"},
    };
    // The number is the count of rows above and must change with them.
    static const LwFrame::FormTables<16> tables(kRows);
    // The position in the list is the value kept in the record's axis: 0 is Right, 1 is Top, 5 is
    // Back. Reordering the names would change the meaning of stored values. These labels are made
    // once, at the first call.
    static const char* planes[] = {LWMakeString("Right"),
                                   LWMakeString("Top"),
                                   LWMakeString("Front"),
                                   LWMakeString("Left"),
                                   LWMakeString("Bottom"),
                                   LWMakeString("Back"),
                                   nullptr};
    static const char* geometries[] = {LWMakeString("polygons"), LWMakeString("nurbs"), nullptr};
    static const char* modes[] = {LWMakeString("Floor"), LWMakeString("Ceiling"), nullptr};
    static const char* dims[] = {LWMakeString("2D"), LWMakeString("3D"), nullptr};
    // These can be static because the lists and functions they point to keep their addresses
    // between calls.
    static const LwXPanelHint hints[] = {kLwXpPopFuncs,
                                         kFloorSurface,
                                         LwFrame::HintWord(&get_surfcount),
                                         LwFrame::HintWord(&get_surfname),
                                         kLwXpStringList,
                                         kFloorViewport,
                                         LwFrame::HintWord(planes),
                                         0,
                                         kLwXpStringList,
                                         kFloorGeometry,
                                         LwFrame::HintWord(geometries),
                                         0,
                                         kLwXpStringList,
                                         kFloorMode,
                                         LwFrame::HintWord(modes),
                                         0,
                                         kLwXpStringList,
                                         kFloorGeomMode,
                                         LwFrame::HintWord(dims),
                                         0,
                                         kLwXpDivider,
                                         kFloorViewport,
                                         kFloorFreezeTol,
                                         kFloorOffsetTol,
                                         kFloorThickness,
                                         kFloorUVSizeV,
                                         0,
                                         0};
    // The record comes back as inst in GetFloor and SetFloor, and xpanfFloor is handed over by
    // address to receive the panel functions.
    panelFloor = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetFloor, &SetFloor, hints, d, &xpanfFloor);
    return panelFloor;
}
