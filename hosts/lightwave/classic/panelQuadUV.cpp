// The quad mapper UV tool's form: the sketch colour, the applied surface, the tile sizes of the
// options' UV block, the stretch switches, the orientation and the flips.
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/QuadUVTool.h"
#include "hosts/lightwave/classic/UvToolOptions.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Links the quad UV form to the shared options: GetQuadUV reads them, and SetQuadUV checks and
// stores a value, saves the options, refreshes the form and ends in Accepted. The tile sizes and
// the orientation belong to the rectangle UV options, the stretch and flip switches to the quad
// ones. Rows depend on each other: the surface has a value only while applying is on, and a size
// only while its stretch is off. The panel is remembered here so that the setter can refresh it.
LwXPanel* panelQuadUV = nullptr;

namespace {
// "Apply Surface" handed out as an int.
int int_val = 0;

// Shorthand for the stretch and flip switches. The orientation is not reached this way, since its
// tag belongs to kRectUV.
Tag* QuadTag(int position) { return uv_tool::OptTag(Opt::kQuadUV, position); }
}  // namespace

// The record is tested for null but not read, as the values come from the options. Null is
// returned for a row that has no value at the moment.
void* GetQuadUV(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o) return nullptr;
    // Needed twice: as the value of the apply row and as the condition for the surface row.
    const bool apply = uv_tool::BoolOf(Opt::kUtilUV, UVUtilOpt::kApply);
    switch (id) {
        case kQuadUVSketchColor:
            return form_cells::IntOf(OptItemTag(Opt::kSketchColor));
        case kQuadUVApply:
            // The flag is a local bool, so it is copied to a lasting int whose address can be
            // handed out.
            int_val = apply ? 1 : 0;
            return &int_val;
        case kQuadUVSurface:
            return apply ? get_surfindex(get_active_surface_name()) : nullptr;
        case kQuadUVSizeU:
            // A non-zero stretch leaves this axis without a tile size to edit. The stored size is
            // untouched and shows again once the stretch is off.
            return uv_tool::IntOf(Opt::kQuadUV, QuadUVOpt::kStretchU) ? nullptr : &o->rectangleUV.SizeU;
        case kQuadUVSizeV:
            return uv_tool::IntOf(Opt::kQuadUV, QuadUVOpt::kStretchV) ? nullptr : &o->rectangleUV.SizeV;
        case kQuadUVStretchU:
            return form_cells::IntOf(QuadTag(QuadUVOpt::kStretchU));
        case kQuadUVStretchV:
            return form_cells::IntOf(QuadTag(QuadUVOpt::kStretchV));
        case kQuadUVAlign:
            return form_cells::IntOf(uv_tool::OptTag(Opt::kRectUV, RectUVOpt::kOrientHV));
        case kQuadUVFlipU:
            return form_cells::IntOf(QuadTag(QuadUVOpt::kFlipU));
        case kQuadUVFlipV:
            return form_cells::IntOf(QuadTag(QuadUVOpt::kFlipV));
        default:
            return nullptr;
    }
}

// Checks and stores one value. A refused one returns 0 before the save, the refresh and the
// closing step at the end.
int SetQuadUV(void* inst, std::uint32_t id, void* value)
{
    st_QuadUVData* d = static_cast<st_QuadUVData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    // An int for the choices and switches, a double for the sizes only.
    const int iv = *static_cast<const int*>(value);
    switch (id) {
        case kQuadUVSketchColor: {
            // -1 is none; anything outside the colour table is refused.
            int* cell = form_cells::IntOf(OptItemTag(Opt::kSketchColor));
            // The limits are inclusive: -1 and 12 are stored, -2 and 13 are refused.
            if (!cell || iv < -1 || iv > 12) return 0;
            *cell = iv;
            SaveOptions(options, g_opt);
            break;
        }
        case kQuadUVApply:
            if (!form_cells::StoreBool(uv_tool::OptTag(Opt::kUtilUV, UVUtilOpt::kApply), iv != 0)) return 0;
            break;
        case kQuadUVSurface:
            // Keeps get_surfname from being asked for an index outside the current surface list.
            if (iv < 0 || iv >= get_surfcount(nullptr)) return 0;
            set_active_surface_name(get_surfname(nullptr, iv));
            break;
        case kQuadUVSizeU:
        case kQuadUVSizeV: {
            // The double is read in this case alone, because for the other ids the host's memory
            // holds just an int.
            const double dv = *static_cast<const double*>(value);
            // Tested before the clamp below, which turns a negative size such as -1.5 into 0.
            if (!LwFrame::Storable(dv)) return 0;
            (id == kQuadUVSizeU ? o->rectangleUV.SizeU : o->rectangleUV.SizeV) = dv < 0 ? 0 : dv;
            break;
        }
        case kQuadUVStretchU:
        case kQuadUVStretchV: {
            int* cell = form_cells::IntOf(QuadTag(id == kQuadUVStretchU ? QuadUVOpt::kStretchU : QuadUVOpt::kStretchV));
            if (!cell) return 0;
            *cell = iv;
            break;
        }
        case kQuadUVAlign:
            // Folds any int to 0 or 1. In C++ the remainder keeps the sign, so -1 % 2 is -1;
            // adding 2 gives 1, and the last % 2 keeps it. For 2 the steps are 0, 2 and 0.
            if (!form_cells::StoreDirt(uv_tool::OptTag(Opt::kRectUV, RectUVOpt::kOrientHV), ((iv % 2) + 2) % 2))
                return 0;
            break;
        case kQuadUVFlipU:
        case kQuadUVFlipV:
            if (!form_cells::StoreDirt(QuadTag(id == kQuadUVFlipU ? QuadUVOpt::kFlipU : QuadUVOpt::kFlipV), iv))
                return 0;
            break;
        default:
            return 0;
    }
    // Reached by every accepted id, so each change made in the form is saved at once.
    SaveOptions(options, g_opt);
    // The apply and stretch switches decide whether other rows have a value, so the whole form is
    // read again. The panel pointer is null until a form has been built.
    if (glv.xpanf && glv.xpanf->viewRefresh && panelQuadUV) glv.xpanf->viewRefresh(panelQuadUV);
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// Builds the form and has its function table stored in glv.xpanf, the pointer that SetQuadUV uses
// for the refresh.
LwXPanel* PanelQuadUV(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kQuadUVSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kQuadUVApply, "Apply Surface", "iBoolean", "integer"},
        {kQuadUVSurface, "Surface", "iPopChoice", "integer"},
        {kQuadUVSizeU, "U Size", "distance", "distance"},
        {kQuadUVSizeV, "V Size", "distance", "distance"},
        {kQuadUVStretchU, "Stretch U", "iBoolean", "integer"},
        {kQuadUVStretchV, "Stretch V", "iBoolean", "integer"},
        {kQuadUVAlign, "Align UV", "iChoice", "integer"},
        {kQuadUVFlipU, "Flip U", "iBoolean", "integer"},
        {kQuadUVFlipV, "Flip V", "iBoolean", "integer"},
    };
    static const LwFrame::FormTables<10> tables(kRows);
    // The order fixes the stored numbers: 0 is "Horizontal" and 1 is "Vertical", the two results
    // of the fold in SetQuadUV.
    static const char* alignUvMode[] = {LWMakeString("Horizontal"), LWMakeString("Vertical"), nullptr};
    static const LwXPanelHint hints[] = {kLwXpStringList,
                                         kQuadUVSketchColor,
                                         LwFrame::HintWord(sketchCOLORname),
                                         0,
                                         kLwXpStringList,
                                         kQuadUVAlign,
                                         LwFrame::HintWord(alignUvMode),
                                         0,
                                         kLwXpPopFuncs,
                                         kQuadUVSurface,
                                         LwFrame::HintWord(&get_surfcount),
                                         LwFrame::HintWord(&get_surfname),
                                         kLwXpDivider,
                                         kQuadUVSurface,
                                         kQuadUVStretchV,
                                         0,
                                         0};
    panelQuadUV = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetQuadUV, &SetQuadUV, hints, inst, &glv.xpanf);
    return panelQuadUV;
}
