// The Rectangle Roof tool's form: colour and surface, the roof's type and slopes, the rectangle's
// layout and sizes, the roof's UV map and the dimensions' display.
#include <cstdint>

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/tools/RectTool.h"
#include "core/tools/RectToolSize.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RoofRectangleTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Connects a host form to the Rectangle Roof tool through a pair of callbacks keyed by control id.
// The get callback answers with a pointer to the current value, or null when the row has none, and
// the set callback checks a value, stores it and then refreshes the whole form. The values live in
// three places: roof options behind tags, the tool's own mode and size cells, and plain fields of
// the global options. Building the form fills this pointer and the one below, the set callback
// uses them for the refresh, and the release function must clear them once the form is gone.
LwXPanelFuncs* xpanfRoofRectangle = nullptr;
LwXPanel* panelRoofRectangle = nullptr;

namespace {
using namespace form_cells;
using D = st_RoofRectangleData;

// Each id appears as a case in both callbacks and as a row of the form, so a new control needs all
// three. Two equal values would not compile, since they are labels of the same switch.
enum : std::uint32_t {
    kSketchColor = 0x8400,
    kSurface = 0x8402,
    kType = 0x8652,
    kSideSlope = 0x8653,
    kCustFrontBack = 0x8654,
    kFrontSlope = 0x8655,
    kBackSlope = 0x8656,
    kBaseMode = 0x8011,
    kWidth = 0x8013,
    kHeight = 0x8014,
    kUVActive = 0x8410,
    kUVRealWorld = 0x8411,
    kUVSizeU = 0x8412,
    kUVSizeV = 0x8413,
    kShowDim = 0x8017,
};

constexpr int kSketchColours = kSketchColorCount;

int RoofInt(int position) { return LineOptInt(RoofOptTag(position), 0); }

// Null when the tool has no size object, which leaves the Width and Height rows without a value;
// the set callback refuses those rows under the same condition.
double* SizeCell(const RectTool& tool, int position)
{
    RectToolSize* size = tool.SizeP();
    return size ? DblOf(size->TagValueAt(position)) : nullptr;
}
}  // namespace

// The UV and dimension rows return the address of the option itself, so a write through that
// pointer would change the option without the checks in SetRoofRectangle. Whether the pointer
// means an int or a double depends on the id and must agree with the data type in the row table.
void* GetRoofRectangle(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o) return nullptr;
    st_UV_OPTIONS& uv = o->roofUV;
    // Two nested gates for the slope rows. With type 0, the first name in the list, both flags are
    // false and the custom switch and its two slopes have no value, even if the switch is still
    // stored as 1. With type 1 and the switch at 0, the switch is offered but the slopes are not.
    const bool typed = RoofInt(RoofOpt::kType) != 0;
    const bool custom = typed && RoofInt(RoofOpt::kCustFrontBack) != 0;
    switch (id) {
        case kSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kSurface:
            // The active surface is known by name, so its position in the list is looked up on
            // each call instead of being remembered.
            return get_surfindex(get_active_surface_name());
        case kType:
            return IntOf(RoofOptTag(RoofOpt::kType));
        case kSideSlope:
            return DblOf(RoofOptTag(RoofOpt::kSideSlope));
        case kCustFrontBack:
            return typed ? IntOf(RoofOptTag(RoofOpt::kCustFrontBack)) : nullptr;
        case kFrontSlope:
            return custom ? DblOf(RoofOptTag(RoofOpt::kFrontSlope)) : nullptr;
        case kBackSlope:
            return custom ? DblOf(RoofOptTag(RoofOpt::kBackSlope)) : nullptr;
        case kBaseMode:
            return IntOf(d->tool->TagValueAt(RectTool::kMode));
        case kWidth:
            return SizeCell(*d->tool, RectToolSize::kX);
        case kHeight:
            return SizeCell(*d->tool, RectToolSize::kY);
        case kUVActive:
            return &uv.Active;
        case kUVRealWorld:
            // Real-world size depends on the UV map being on, and the U and V sizes below depend
            // on both switches.
            return uv.Active ? &uv.RealWorld : nullptr;
        case kUVSizeU:
            return uv.Active && uv.RealWorld ? &uv.SizeU : nullptr;
        case kUVSizeV:
            return uv.Active && uv.RealWorld ? &uv.SizeV : nullptr;
        case kShowDim:
            return &o->roofRectangleShowDimension;
        default:
            return nullptr;
    }
}

// A refused value returns 0 straight from its case, so neither LwFrame::Accepted nor the refresh
// runs. The cases that store something break out of the switch and share the ending.
int SetRoofRectangle(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !value || !o) return 0;
    // Both pointers view the same storage. Only the one matching the id's data type may be read:
    // iv for choices and switches, dv for angles and distances.
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    st_UV_OPTIONS& uv = o->roofUV;
    RectTool& tool = *d->tool;
    int folded = 0;
    switch (id) {
        case kSketchColor:
            // The range test comes first, so an index outside 0 to kSketchColours - 1 never
            // reaches the store.
            if (*iv < 0 || *iv >= kSketchColours || !StoreDirt(OptItemTag(Opt::kSketchColor), *iv)) return 0;
            break;
        case kSurface:
            // The count is asked for at the time of the edit, as the list can change while the
            // form is open. An empty list refuses every index.
            if (*iv < 0 || *iv >= get_surfcount(nullptr)) return 0;
            set_active_surface_name(get_surfname(nullptr, *iv));
            break;
        case kType:
            // The 3 must match the number of names in the roof type list in PanelRoofRectangle.
            // The folded result is stored, not the raw choice.
            if (!LwFrame::FoldChoice(*iv, 3, folded) || !StoreRoofInt(RoofOpt::kType, folded)) return 0;
            break;
        case kSideSlope:
            if (!StoreRoofSlope(RoofOpt::kSideSlope, *dv)) return 0;
            break;
        case kCustFrontBack:
            // Any nonzero value becomes 1, so 5 is stored as 1.
            if (!StoreRoofInt(RoofOpt::kCustFrontBack, *iv != 0 ? 1 : 0)) return 0;
            break;
        case kFrontSlope:
            if (!StoreRoofSlope(RoofOpt::kFrontSlope, *dv)) return 0;
            break;
        case kBackSlope:
            if (!StoreRoofSlope(RoofOpt::kBackSlope, *dv)) return 0;
            break;
        case kBaseMode:
            if (!LwFrame::FoldChoice(*iv, RectTool::kModeCount, folded)) return 0;
            // The mode goes through the tool's own method, not through the cell that
            // GetRoofRectangle hands out.
            tool.ChangeMode(folded);
            break;
        case kWidth:
        case kHeight:
            if (!LwFrame::Storable(*dv) || !tool.SizeP()) return 0;
            if (id == kWidth) tool.SetSizeXDirt(*dv);
            else tool.SetSizeYDirt(*dv);
            break;
        case kUVActive:
            // Switching the map off leaves RealWorld and the sizes as they are, so they return
            // unchanged when it is switched on again.
            uv.Active = *iv != 0 ? 1 : 0;
            break;
        case kUVRealWorld:
            // Repeats the gate of the get callback, so a row without a value cannot be edited
            // either.
            if (!uv.Active) return 0;
            uv.RealWorld = *iv != 0 ? 1 : 0;
            break;
        case kUVSizeU:
        case kUVSizeV:
            // A negative size is stored as 0, in the value handed in too.
            if (!uv.Active || !uv.RealWorld || !LwFrame::Storable(*dv)) return 0;
            if (*dv < 0.0) *dv = 0.0;
            (id == kUVSizeU ? uv.SizeU : uv.SizeV) = *dv;
            break;
        case kShowDim:
            o->roofRectangleShowDimension = *iv != 0 ? 1 : 0;
            break;
        default:
            return 0;
    }
    const int answer = LwFrame::Accepted(d->tool, d->test, d->dirty);
    // One edit can give or take the values of other rows: turning the UV map on makes Real-World
    // Size available. Refreshing the whole panel covers such dependencies. Without a form both
    // pointers are null and the edit still counts.
    if (xpanfRoofRectangle && panelRoofRectangle && xpanfRoofRectangle->viewRefresh)
        xpanfRoofRectangle->viewRefresh(panelRoofRectangle);
    return answer;
}

// Only forgets the pointers; it does not destroy the panel. Later edits still store their values
// but skip the refresh, which would otherwise be called on a panel that no longer exists.
void ReleaseRoofRectangleForm()
{
    xpanfRoofRectangle = nullptr;
    panelRoofRectangle = nullptr;
}

LwXPanel* PanelRoofRectangle(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    // The last column names the data type behind the pointers of both callbacks: "integer" goes
    // with an int, "angle" and "distance" with a double.
    static constexpr LwFrame::FormRow kRows[] = {
        {kSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kSurface, "Surface", "iPopChoice", "integer"},
        {kType, "Roof Type", "iChoice", "integer"},
        {kSideSlope, "Side Slope", "angle", "angle"},
        {kCustFrontBack, "Custom Front-Back", "iBoolean", "integer"},
        {kFrontSlope, "Front Slope", "angle", "angle"},
        {kBackSlope, "Back Slope", "angle", "angle"},
        {kBaseMode, "Base Mode", "iChoice", "integer"},
        {kWidth, "Width", "distance", "distance"},
        {kHeight, "Height", "distance", "distance"},
        {kUVActive, "Make UV Map", "iBoolean", "integer"},
        {kUVRealWorld, "Real-World Size", "iBoolean", "integer"},
        {kUVSizeU, "U Size", "distance", "distance"},
        {kUVSizeV, "V Size", "distance", "distance"},
        {kShowDim, "Show Dimension", "iBoolean", "integer"},
    };
    // The size must equal the number of rows above. Being static, the tables outlast this call.
    static const LwFrame::FormTables<15> tables(kRows);
    // The position in the list is the mode number, so Center is 0, Corner 1 and Rotate 2, and the
    // null ends the list.
    static const char* baseMode[] = {LWMakeString("Center"), LWMakeString("Corner"), LWMakeString("Rotate"), nullptr};
    // The list outlives every panel made from it.
    static const char* types[] = {LWMakeString("gabled"), LWMakeString("hipped"), LWMakeString("side"), nullptr};
    // A flat run of words in which each tag must keep its operands right behind it: kLwXpPopFuncs
    // is followed by the row's id, its count function and its name function. The surface count
    // function is the one SetRoofRectangle uses for its bound, so the popup and the check agree.
    const LwXPanelHint hints[] = {kLwXpPopFuncs,
                                  kSurface,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpStringList,
                                  kSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpStringList,
                                  kType,
                                  LwFrame::HintWord(types),
                                  0,
                                  kLwXpStringList,
                                  kBaseMode,
                                  LwFrame::HintWord(baseMode),
                                  0,
                                  kLwXpMin,
                                  kWidth,
                                  0,
                                  kLwXpMin,
                                  kHeight,
                                  0,
                                  kLwXpDivider,
                                  kSurface,
                                  kBackSlope,
                                  kHeight,
                                  kUVSizeV,
                                  0,
                                  0};
    // The globals hold one form, so building another redirects later refreshes to the newest one.
    panelRoofRectangle = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetRoofRectangle, &SetRoofRectangle, hints, d,
                                             &xpanfRoofRectangle);
    return panelRoofRectangle;
}
