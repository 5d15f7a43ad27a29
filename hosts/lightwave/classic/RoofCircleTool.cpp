// The N-gon Roof tool's activation, callbacks, build and form.
#include "hosts/lightwave/classic/RoofCircleTool.h"

#include <algorithm>
#include <cmath>

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/objects/Roof.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/CylinderTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/RoofRectangleTool.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using D = st_RoofCircleData;
using namespace form_cells;

// The form's slope bound: a vertical side.
constexpr double kMaxFormSlope = 1.5707963267948966;
// Fewer edges make no n-gon.
constexpr int kMinSides = 3;

// Values Get hands out live until the next Get.
double g_posOut[3] = {0.0, 0.0, 0.0};

// Serves the failed activation as well, where the tool may not have been made yet.
void DoneRoofCircle(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    LwFrame::DeleteRecord(d);
}

// Draws the tool's handles over the refreshed view, with dimensions only if that option is on. The
// dirty mark is cleared even when there is no access or no tool, so one request leads to one
// redraw.
void DrawRoofCircle(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false, LineOptInt(CylOptTag(CylObjOpt::kShowDim), 0) != 0);
    }
    d->dirty = 0;
}

// Reads the selected faces and the snapping mesh again, then writes the roof from the current
// shape of the tool. A circle not yet laid out produces nothing, but the build still counts as
// done.
const char* BuildRoofCircle(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    OPTIONS* o = options.Obj();
    RoofOpt* roofOpt = RoofOptP();
    if (!d || !d->elements || !d->tool || !o || !roofOpt) return nullptr;
    LwFrame::Reread(*d->elements, *d->snapElements, *d->gobj, *d->snap, op, kLwTypeFACE, true, false);
    CircTool& tool = *d->tool;
    CSys<double> cs;
    // Both must hold: the user has started a shape, and a coordinate system can be worked out from
    // it. The roof is placed by that system in RoofWrite.
    if (tool.IsPhased() && tool.CalcToolCSys(cs)) {
        // Built on the same element set that holds the selected faces, which is also where the
        // output goes.
        Roof roof(*d->elements);
        if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
        // Comes before the radii are read below, so that they follow the latest handle or form
        // change.
        tool.Refresh();
        // Takes two options with similar names: kRoofCircMode is the way the circle is laid out,
        // kRoofCircTipEdge is the Tip or Edge choice. The fallbacks of 0 and -1 apply when an
        // option has no value to read.
        roof.AllocCircRoofUV(*roofOpt, LineOptInt(OptItemTag(Opt::kRoofCircMode), 0),
                             LineOptInt(OptItemTag(Opt::kRoofCircTipEdge), 0), tool.RadiusAValue(), tool.RadiusB_MP(),
                             LineOptInt(OptItemTag(Opt::kRoofCircSides), 0),
                             LineOptInt(OptItemTag(Opt::kSketchColor), -1), get_active_UVmap_name(), o->roofUV);
        RoofWrite(roof, cs, d->gobj, tool, LwFrame::PickTolerance());
    }
    // Set on the path without a roof too; otherwise an unfinished shape would keep asking for
    // builds.
    d->test = kLwTestNothing;
    return nullptr;
}

void EndRoofCircle(void* inst, int)
{
    if (D* d = PrimTool::Rec<D>(inst)) LwFrame::End(*d);
}

// Slots are found by position. The shared primitive callbacks are instantiated on this record type
// and reach its fields by name, so renaming a field in st_RoofCircleData can break them.
LwToolFuncs g_funcs = {&DoneRoofCircle,
                       &DrawRoofCircle,
                       &PrimTool::Help,
                       &PrimTool::Dirty<D>,
                       &PrimTool::Count<D>,
                       &PrimTool::Handle<D>,
                       nullptr,
                       &PrimTool::Adjust<D>,
                       &PrimTool::Down<D>,
                       nullptr,
                       nullptr,
                       &PrimTool::Event<D>,
                       &PanelRoofCircle};

}  // namespace

// Most rows hand out the address of the stored value itself, so the form reads what the build will
// use. Null means the row has no value at present.
void* GetRoofCircle(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o) return nullptr;
    CircTool& tool = *d->tool;
    st_UV_OPTIONS& uv = o->roofUV;
    switch (id) {
        case kRoofCircSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kRoofCircSurface:
            // Only the active surface's name is kept, so its index is looked up at each call.
            return get_surfindex(get_active_surface_name());
        case kRoofCircMode:
            // The form's Mode row is the Tip or Edge option, not Opt::kRoofCircMode. The layout
            // mode has its own row, kRoofCircBaseMode, and is read from the tool.
            return IntOf(OptItemTag(Opt::kRoofCircTipEdge));
        case kRoofCircSlope:
            return DblOf(RoofOptTag(RoofOpt::kSideSlope));
        case kRoofCircSides:
            return IntOf(OptItemTag(Opt::kRoofCircSides));
        case kRoofCircBaseMode:
            return IntOf(tool.TagValueAt(CircTool::kMode));
        case kRoofCircCenter: {
            const CsHnd* h = tool.m_centreHnd.Obj();
            // Converted from the host's coordinates to the user coordinate system shown in the
            // form; SetRoofCircle converts back. Without a centre handle the row has no value.
            const double* p = h ? tool.ConvHndPosLWtoUCS(&h->m_pos.x) : nullptr;
            if (!p) return nullptr;
            // Copied out so that the form's pointer does not depend on the conversion's own result
            // storage.
            for (int k = 0; k < 3; ++k) g_posOut[k] = p[k];
            return g_posOut;
        }
        case kRoofCircRadiusA:
            return CircRadiusA(tool);
        case kRoofCircRadiusB:
            return tool.RadiusB_MP();
        case kRoofCircUVActive:
            return &uv.Active;
        case kRoofCircUVRealWorld:
            // The UV rows open in steps: with mapping on and real-world size off, this row has a
            // value while both size rows are null.
            return uv.Active ? &uv.RealWorld : nullptr;
        case kRoofCircUVSizeU:
            return uv.Active && uv.RealWorld ? &uv.SizeU : nullptr;
        case kRoofCircUVSizeV:
            return uv.Active && uv.RealWorld ? &uv.SizeV : nullptr;
        case kRoofCircShowDim:
            return IntOf(CylOptTag(CylObjOpt::kShowDim));
        default:
            return nullptr;
    }
}

// Stores one form value in an option, the tool or the UV settings. A refused value returns 0
// before the tool is marked for update. Slope, edge count and UV sizes are corrected inside the
// caller's buffer as well as in the store.
int SetRoofCircle(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o || !value) return 0;
    CircTool& tool = *d->tool;
    // Both pointers view the same buffer; the control id decides which type it really holds, so
    // each case must use only the matching one.
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    st_UV_OPTIONS& uv = o->roofUV;
    int folded = 0;
    switch (id) {
        case kRoofCircSketchColor:
            // The range is tested first, so an index outside the colour list never reaches the
            // option.
            if (*iv < 0 || *iv >= kSketchColorCount || !StoreDirt(OptItemTag(Opt::kSketchColor), *iv)) return 0;
            break;
        case kRoofCircSurface:
            // The name goes to the module's override; the host's surface text stays as it is.
            if (*iv < 0 || *iv >= get_surfcount(nullptr)) return 0;
            set_active_surface_name(get_surfname(nullptr, *iv));
            break;
        case kRoofCircMode:
            // The folded index is what gets stored, not the raw one; the 2 matches the Tip and
            // Edge list in the panel.
            if (!LwFrame::FoldChoice(*iv, 2, folded) || !StoreDirt(OptItemTag(Opt::kRoofCircTipEdge), folded)) return 0;
            break;
        case kRoofCircSlope:
            if (!LwFrame::Storable(*dv)) return 0;
            *dv = std::clamp(*dv, 0.0, kMaxFormSlope);
            // Stores the clamped angle in radians: an entry of 2.0 becomes about 1.5708, a
            // vertical side, and -0.1 becomes 0.
            if (!StoreDblDirt(RoofOptTag(RoofOpt::kSideSlope), *dv)) return 0;
            break;
        case kRoofCircSides:
            // An entry of 2 turns into 3, in the caller's buffer too. There is no upper bound
            // here.
            if (*iv < kMinSides) *iv = kMinSides;
            if (!StoreDirt(OptItemTag(Opt::kRoofCircSides), *iv)) return 0;
            break;
        case kRoofCircBaseMode:
            if (!LwFrame::FoldChoice(*iv, 4, folded)) return 0;
            // Goes through the tool instead of writing an option directly, because the handles
            // depend on the layout mode.
            tool.ChangeMode(folded);
            break;
        case kRoofCircCenter: {
            if (!LwFrame::Storable3(dv)) return 0;
            // The reverse of the conversion in GetRoofCircle. A failed conversion refuses the
            // entry before anything has moved.
            const double* w = tool.ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            // The tool is marked dirty before its origin is moved to the new centre.
            tool.DirtyRecur();
            tool.ToolCSysOriginModif(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kRoofCircRadiusA:
            if (!LwFrame::Storable(*dv)) return 0;
            // Only the check for a storable number is made here; any further limit on a radius is
            // up to the tool.
            tool.ChangeRadiusA(*dv);
            break;
        case kRoofCircRadiusB:
            if (!LwFrame::Storable(*dv)) return 0;
            tool.ChangeRadiusB(*dv);
            break;
        case kRoofCircUVActive:
            uv.Active = *iv != 0 ? 1 : 0;
            break;
        case kRoofCircUVRealWorld:
            // Mirrors GetRoofCircle: a row that shows no value also takes none.
            if (!uv.Active) return 0;
            uv.RealWorld = *iv != 0 ? 1 : 0;
            break;
        case kRoofCircUVSizeU:
        case kRoofCircUVSizeV:
            // A negative size is stored as 0, in the value handed in too.
            if (!uv.Active || !uv.RealWorld || !LwFrame::Storable(*dv)) return 0;
            if (*dv < 0.0) *dv = 0.0;
            (id == kRoofCircUVSizeU ? uv.SizeU : uv.SizeV) = *dv;
            break;
        case kRoofCircShowDim:
            if (!StoreDirt(CylOptTag(CylObjOpt::kShowDim), *iv != 0 ? 1 : 0)) return 0;
            break;
        default:
            return 0;
    }
    // Reached only by accepted values; takes the test and dirty fields so that a rebuild and
    // redraw can follow.
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// Builds the form from the row table, name lists and hints; its values then flow through the get
// and set above.
LwXPanel* PanelRoofCircle(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kRoofCircSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kRoofCircSurface, "Surface", "iPopChoice", "integer"},
        {kRoofCircMode, "Mode", "iChoice", "integer"},
        {kRoofCircSlope, "Slope", "angle", "angle"},
        {kRoofCircSides, "Edge Count", "integer", "integer"},
        {kRoofCircBaseMode, "Base Mode", "iChoice", "integer"},
        {kRoofCircCenter, "Center", "distance3", "distance3"},
        {kRoofCircRadiusA, "Radius A", "distance", "distance"},
        {kRoofCircRadiusB, "Radius B", "distance", "distance"},
        {kRoofCircUVActive, "Make UV Map", "iBoolean", "integer"},
        {kRoofCircUVRealWorld, "Real-World Size", "iBoolean", "integer"},
        {kRoofCircUVSizeU, "U Size", "distance", "distance"},
        {kRoofCircUVSizeV, "V Size", "distance", "distance"},
        {kRoofCircShowDim, "Show Dimension", "iBoolean", "integer"},
    };
    // The 14 must match the number of rows above.
    static const LwFrame::FormTables<14> tables(kRows);
    // Made once, at the first opening, and ended by null. List order gives the stored number: Tip
    // is 0 and Edge is 1, and the base modes below run from 0 to 3.
    static const char* modes[] = {LWMakeString("Tip"), LWMakeString("Edge"), nullptr};
    static const char* bases[] = {LWMakeString("Radius"), LWMakeString("Diameter"), LWMakeString("3point"),
                                  LWMakeString("Elliptic"), nullptr};
    // The surface popup gets functions instead of a fixed list. They are the same two
    // SetRoofCircle uses, so an index picked there means the same surface when it is stored.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kRoofCircSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpPopFuncs,
                                  kRoofCircSurface,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpStringList,
                                  kRoofCircMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpStringList,
                                  kRoofCircBaseMode,
                                  LwFrame::HintWord(bases),
                                  0,
                                  kLwXpValue,
                                  kRoofCircBaseMode,
                                  1,
                                  kLwXpDivider,
                                  kRoofCircSurface,
                                  kRoofCircSides,
                                  kRoofCircRadiusB,
                                  kRoofCircUVSizeV,
                                  0,
                                  0};
    return LwFrame::CreateForm(tables.ctl, tables.cdata, &GetRoofCircle, &SetRoofCircle, hints, d);
}

// Fills the host's struct first, then makes the sets and the tool; any failure after that has to
// free the record and blank the struct again.
int Activate_q_RoofCircleTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildRoofCircle, &EndRoofCircle);
    bool made = LwFrame::CreateSets(*d);
    // The tool is tried only if the sets exist, and made then stands for both steps.
    if (made) {
        d->tool = new (std::nothrow) CircTool();
        made = d->tool != nullptr;
    }
    // The option cells are fetched before the check because the calls below dereference them.
    Tag* mode = OptItemTag(Opt::kRoofCircMode);
    Tag* unify = RoofOptTag(RoofOpt::kUnify);
    if (!made || !mode || !unify) {
        DoneRoofCircle(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->tool->IniMode(*mode, false);
    // The toggle works on the roof options' unify cell, the one that decides between a separate
    // roof and one added to the selected faces.
    d->tool->AddBToolButton(0, 0, BUTSIZE_25, BUTTYPE_TOGGLE, 1, LWMakeStringOld("add"), *unify);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
