// The rectangle mapper UV tool's form: the sketch colour, the applied surface, the mapping mode
// with its plane threshold and projection, the rectangle's mode, sizes and fix, the dimension.
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/tools/RectToolSize.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RectangleUVTool.h"
#include "hosts/lightwave/classic/UvToolOptions.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Shows and edits the settings of the rectangle UV mapper. PanelRectangleUV creates the form and
// registers GetRectangleUV and SetRectangleUV, which draw on three sources: the tool's own tags,
// the kRectUV and kUtilUV option groups, and the active surface. The mapping mode decides which of
// the threshold and projection rows have a value. The two globals are set when the panel is
// created, let an accepted set redraw the form, and are cleared by ReleaseRectangleUVForm.
LwXPanelFuncs* xpanfRectangleUV = nullptr;
LwXPanel* panelRectangleUV = nullptr;

namespace {
using namespace form_cells;

// The switches handed out as ints, one each: a Get of one never changes what the host holds of
// the other.
int applySurfaceOut = 0;
int backProjectionOut = 0;

Tag* RectUVTag(int position) { return uv_tool::OptTag(Opt::kRectUV, position); }
// The apply switch sits in the kUtilUV group, not in kRectUV with the mapper's other options.
Tag* ApplyTag() { return uv_tool::OptTag(Opt::kUtilUV, UVUtilOpt::kApply); }

// The row is declared "integer", but its cell is a BoolCell, so the address of the cell itself
// cannot be handed out. The value is turned into 0 or 1 in the caller's static int and that
// address is returned. Without a BoolCell the result is null and the int keeps its old value.
int* BoolInto(Tag* t, int& out)
{
    const BoolCell* c = BoolOf(t);
    if (!c) return nullptr;
    out = c->Value() ? 1 : 0;
    return &out;
}
// The current position in the uvModes list: 0 Polygon, 1 Plane, 2 Proj. GetRectangleUV compares
// against these numbers.
int Mode() { return uv_tool::IntOf(Opt::kRectUV, RectUVOpt::kUvMode); }
// Null when the tool has no size object; both the get and the set of the two sizes go through
// here.
Tag* SizeTag(RectTool& tool, int position)
{
    RectToolSize* size = tool.SizeP();
    return size ? size->TagValueAt(position) : nullptr;
}
}  // namespace

// Rows that do not apply in the current state answer null. In Plane mode the threshold has a value
// while the angle and back projection are null; in Proj mode it is the other way round; in Polygon
// mode all three are null.
void* GetRectangleUV(void* inst, std::uint32_t id)
{
    st_RectangleUVData* d = static_cast<st_RectangleUVData*>(inst);
    if (!d || !d->tool) return nullptr;
    RectTool& tool = *d->tool;
    switch (id) {
        case kRectUVSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kRectUVApply:
            return BoolInto(ApplyTag(), applySurfaceOut);
        case kRectUVSurface:
            // The surface is shown only while the apply switch is on. The index is looked up from
            // the active surface's name at each get, since it is the name that is kept and not a
            // position.
            return uv_tool::BoolOf(Opt::kUtilUV, UVUtilOpt::kApply) ? get_surfindex(get_active_surface_name())
                                                                    : nullptr;
        case kRectUVMode:
            return IntOf(RectUVTag(RectUVOpt::kUvMode));
        case kRectUVPlaneThresh:
            return Mode() == 1 ? DblOf(RectUVTag(RectUVOpt::kDistPerc)) : nullptr;
        case kRectUVAngle:
            return Mode() == 2 ? DblOf(RectUVTag(RectUVOpt::kAngle)) : nullptr;
        case kRectUVBack:
            return Mode() == 2 ? BoolInto(RectUVTag(RectUVOpt::kBack), backProjectionOut) : nullptr;
        case kRectUVRectMode:
            return IntOf(tool.TagValueAt(RectTool::kMode));
        case kRectUVSizeU:
            // Size U is the rectangle's kX and Size V its kY, the same pairing the set uses.
            return DblOf(SizeTag(tool, RectToolSize::kX));
        case kRectUVSizeV:
            return DblOf(SizeTag(tool, RectToolSize::kY));
        case kRectUVFix:
            return IntOf(tool.TagValueAt(BTool::kFix));
        case kRectUVShowDim:
            return IntOf(RectUVTag(RectUVOpt::kShowDim));
        default:
            return nullptr;
    }
}

// Values are checked or folded first and stored second. A refusal returns 0 before the tail, so
// the tool is not told of a change and the form is not redrawn.
int SetRectangleUV(void* inst, std::uint32_t id, void* value)
{
    st_RectangleUVData* d = static_cast<st_RectangleUVData*>(inst);
    if (!d || !d->tool || !value) return 0;
    RectTool& tool = *d->tool;
    const int iv = *static_cast<const int*>(value);
    const double* dv = static_cast<const double*>(value);
    switch (id) {
        case kRectUVSketchColor:
            // -1 is none; anything outside the colour table is refused.
            if (iv < -1 || iv >= kSketchColorCount || !StoreDirt(OptItemTag(Opt::kSketchColor), iv)) return 0;
            break;
        case kRectUVApply:
            // The apply and back projection cells hold a bool and go through StoreBool; the fix
            // and dimension switches are ints and are stored as 0 or 1 with StoreDirt. A switch
            // must use the store that fits its cell.
            if (!StoreBool(ApplyTag(), iv != 0)) return 0;
            break;
        case kRectUVSurface:
            // Checked against the list as it is now: with 4 surfaces, 0 to 3 pass and 4 is
            // refused. The test has to come first because the index is then used to fetch the
            // name.
            if (iv < 0 || iv >= get_surfcount(nullptr)) return 0;
            set_active_surface_name(get_surfname(nullptr, iv));
            break;
        case kRectUVMode: {
            int mode = 0;
            // The 3 is the length of uvModes. A mode that cannot be folded or stored refuses the
            // row.
            if (!LwFrame::FoldChoice(iv, 3, mode) || !StoreDirt(RectUVTag(RectUVOpt::kUvMode), mode)) return 0;
            break;
        }
        case kRectUVPlaneThresh:
            // Stored whatever the mapping mode is. Only the get is tied to a mode, and the same
            // holds for the angle and back projection below.
            if (!StoreDblDirt(RectUVTag(RectUVOpt::kDistPerc), *dv)) return 0;
            break;
        case kRectUVAngle:
            if (!StoreDblDirt(RectUVTag(RectUVOpt::kAngle), *dv)) return 0;
            break;
        case kRectUVBack:
            if (!StoreBool(RectUVTag(RectUVOpt::kBack), iv != 0)) return 0;
            break;
        case kRectUVRectMode: {
            // The zero stands for Center and remains if the fold writes nothing, so ChangeMode is
            // called with a defined value in either case.
            int mode = 0;
            LwFrame::FoldChoice(iv, RectTool::kModeCount, mode);
            tool.ChangeMode(mode);
            break;
        }
        case kRectUVSizeU:
        case kRectUVSizeV:
            // One store for both rows, with the id choosing the axis.
            if (!StoreDblDirt(SizeTag(tool, id == kRectUVSizeU ? RectToolSize::kX : RectToolSize::kY), *dv)) return 0;
            break;
        case kRectUVFix:
            if (!StoreDirt(tool.TagValueAt(BTool::kFix), iv != 0 ? 1 : 0)) return 0;
            break;
        case kRectUVShowDim:
            if (!StoreDirt(RectUVTag(RectUVOpt::kShowDim), iv != 0 ? 1 : 0)) return 0;
            break;
        default:
            return 0;
    }
    const int answer = LwFrame::Accepted(d->tool, d->test, d->dirty);
    // All three pointers are tested, since a set can come in while no panel is kept; the value is
    // accepted even then.
    if (xpanfRectangleUV && panelRectangleUV && xpanfRectangleUV->viewRefresh)
        xpanfRectangleUV->viewRefresh(panelRectangleUV);
    return answer;
}

// Drops the pointers so that a later set no longer tries to redraw. Nothing is freed here.
void ReleaseRectangleUVForm()
{
    xpanfRectangleUV = nullptr;
    panelRectangleUV = nullptr;
}

// The record is only tested for null and passed on as it came; the get and the set cast it to
// st_RectangleUVData, so a caller must hand in that type.
LwXPanel* PanelRectangleUV(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kRectUVSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kRectUVApply, "Apply Surface", "iBoolean", "integer"},
        {kRectUVSurface, "Surface", "iPopChoice", "integer"},
        {kRectUVMode, "Mapping Mode", "iChoice", "integer"},
        {kRectUVPlaneThresh, "Plane Thresh", "percent", "percent"},
        {kRectUVAngle, "Project Angle", "angle", "angle"},
        {kRectUVBack, "Back Projection", "iBoolean", "integer"},
        {kRectUVRectMode, "Rect Mode", "iChoice", "integer"},
        {kRectUVSizeU, "Size U", "distance", "distance"},
        {kRectUVSizeV, "Size V", "distance", "distance"},
        {kRectUVFix, "Fix", "iBoolean", "integer"},
        {kRectUVShowDim, "Show Dimension", "iBoolean", "integer"},
    };
    // Built on the first call and kept for the later ones. The 12 must equal the number of rows
    // above.
    static const LwFrame::FormTables<12> tables(kRows);
    // The order carries meaning: Plane has to stay at 1 and Proj at 2, because the get compares
    // Mode() with those numbers. Swapping the names would show the threshold under the wrong mode.
    static const char* uvModes[] = {LWMakeString("Polygon"), LWMakeString("Plane"), LWMakeString("Proj"), nullptr};
    static const char* rectModes[] = {LWMakeString("Center"), LWMakeString("Corner"), LWMakeString("Rotate"), nullptr};
    // Static like the arrays it points to, as nothing in it depends on the record. Threshold,
    // angle and both sizes get a minimum of 0, the surface row fills its list through two
    // callbacks, and dividers go with the surface, back projection and fix rows. The last two
    // zeros end the divider group and the list.
    static const LwXPanelHint hints[] = {kLwXpStringList,
                                         kRectUVSketchColor,
                                         LwFrame::HintWord(sketchCOLORname),
                                         0,
                                         kLwXpStringList,
                                         kRectUVMode,
                                         LwFrame::HintWord(uvModes),
                                         0,
                                         kLwXpStringList,
                                         kRectUVRectMode,
                                         LwFrame::HintWord(rectModes),
                                         0,
                                         kLwXpMin,
                                         kRectUVPlaneThresh,
                                         0,
                                         kLwXpMin,
                                         kRectUVAngle,
                                         0,
                                         kLwXpMin,
                                         kRectUVSizeU,
                                         0,
                                         kLwXpMin,
                                         kRectUVSizeV,
                                         0,
                                         kLwXpPopFuncs,
                                         kRectUVSurface,
                                         LwFrame::HintWord(&get_surfcount),
                                         LwFrame::HintWord(&get_surfname),
                                         kLwXpDivider,
                                         kRectUVSurface,
                                         kRectUVBack,
                                         kRectUVFix,
                                         0,
                                         0};
    // The table's address is handed in because the redraw in SetRectangleUV calls through it.
    panelRectangleUV =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetRectangleUV, &SetRectangleUV, hints, inst, &xpanfRectangleUV);
    return panelRectangleUV;
}
