// The Rectangle Roof tool's activation, callbacks and build.
#include "hosts/lightwave/classic/RoofRectangleTool.h"

#include <algorithm>
#include <cmath>

#include "core/foundation/Language.h"
#include "core/objects/Roof.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Turns a rectangle dragged in the views into a roof. Activation fills the host's tool with a
// record and a callback table, and that record carries the element sets, snap, rectangle tool and
// the test and dirty flags from call to call. The shared PrimTool callbacks take the events, the
// draw clears dirty, and the build rereads the mesh, shapes the roof and hands it to RoofWrite.
// The roof settings stay in the global options tree, so a tree without them shows up as null
// pointers, which the build and the activation test before going on.
RoofOpt* RoofOptP()
{
    Opt* opt = g_opt.Obj();
    return opt ? dynamic_cast<RoofOpt*>(opt->Item(Opt::kRoof)) : nullptr;
}

Tag* RoofOptTag(int position)
{
    RoofOpt* r = RoofOptP();
    return r ? r->TagValueAt(position) : nullptr;
}

// False means that no integer cell was found at the position and nothing was written. The value is
// not checked against a range here.
bool StoreRoofInt(int position, int v)
{
    int* cell = form_cells::IntOf(RoofOptTag(position));
    if (!cell) return false;
    *cell = v;
    return true;
}

bool StoreRoofSlope(int position, double& v)
{
    double* cell = form_cells::DblOf(RoofOptTag(position));
    // The refusal has to come before the clamp: comparisons with a NaN are false, so std::clamp
    // would pass it through unchanged.
    if (!cell || !LwFrame::Storable(v)) return false;
    // v is a reference, so the caller sees the slope that was kept: 2.0 comes back as about 1.5708
    // and -0.3 as 0.
    v = std::clamp(v, 0.0, 1.5707963267948966);
    *cell = v;
    return true;
}

void RoofWrite(Roof& roof, const CSys<double>& toolCs, GObj* gobj, const BTool& tool, double tol)
{
    // The platform move leaves LightWave's faces clockwise, in every frame; the mesh the solid
    // tools write, and the volumes "add" joins the roof to, face outward anticlockwise.
    roof.m_polys.TransfRightCStoPlatfCS(toolCs);
    roof.m_polys.FlipPolysUV();
    // With no Unify tag the fallback 0 applies and the roof is written alone.
    const bool unify = LineOptInt(RoofOptTag(RoofOpt::kUnify), 0) != 0;
    roof.Draw(true, unify ? RTBOOL_ADD : RTBOOL_OFF, 1.0, 1, gobj, PrimTool::WorkPlane(tool), false, tol, nullptr);
}

namespace {
using D = st_RoofRectangleData;

void DoneRoofRectangle(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    // The form's globals are cleared before the record goes, so they do not outlive it.
    if (d) ReleaseRoofRectangleForm();
    LwFrame::DeleteRecord(d);
}

void DrawRoofRectangle(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false, o && o->roofRectangleShowDimension != 0);
    }
    d->dirty = 0;
}

const char* BuildRoofRectangle(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    OPTIONS* o = options.Obj();
    RoofOpt* roofOpt = RoofOptP();
    if (!d || !d->elements || !d->tool || !o || !roofOpt) return nullptr;
    // Runs ahead of the size test, so the sets and the snap are brought up to date even by a build
    // that makes no roof.
    LwFrame::Reread(*d->elements, *d->snapElements, *d->gobj, *d->snap, op, kLwTypeFACE, true, false);
    RectTool& tool = *d->tool;
    const double t = LwFrame::PickTolerance();
    CSys<double> cs;
    // Both sides must exceed the pick tolerance, so a bare click or a drag along one axis builds
    // nothing, and neither does a NaN size. CalcToolCSys fills cs, which the roof's move needs, so
    // its failure stops the build too.
    if (tool.SizeXValue() > t && tool.SizeYValue() > t && tool.IsPhased() && tool.CalcToolCSys(cs)) {
        Roof roof(*d->elements);
        if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
        tool.Refresh();
        // The sizes were tested unsigned; the sign now adds the side the rectangle lies on. A size
        // of 4 with sign -1 goes in as -4.
        roof.AllocRectRoofUV(*roofOpt, tool.ModeValue(), tool.SizeXValue() * tool.SignXValue(),
                             tool.SizeYValue() * tool.SignYValue(), LineOptInt(OptItemTag(Opt::kSketchColor), -1),
                             get_active_UVmap_name(), o->roofUV);
        RoofWrite(roof, cs, d->gobj, tool, t);
    }
    // Set with or without a roof, so the same build is not asked for again until something
    // changes.
    d->test = kLwTestNothing;
    return nullptr;
}

void EndRoofRectangle(void* inst, int)
{
    if (D* d = PrimTool::Rec<D>(inst)) LwFrame::End(*d);
}

LwToolFuncs g_funcs = {&DoneRoofRectangle,
                       &DrawRoofRectangle,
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
                       &PanelRoofRectangle};
}  // namespace

int Activate_q_RoofRectangleTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    // The host's struct points at the record from here on, which is why the failure path below
    // blanks it after deleting the record.
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildRoofRectangle, &EndRoofRectangle);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) RectTool();
        made = d->tool != nullptr;
    }
    Opt* opt = g_opt.Obj();
    RectObjOpt* rect = opt ? dynamic_cast<RectObjOpt*>(opt->Item(Opt::kRect)) : nullptr;
    Tag* mode = rect ? rect->TagValueAt(RectObjOpt::kMode) : nullptr;
    Tag* size = OptItemTag(Opt::kRectSize);
    Tag* type = RoofOptTag(RoofOpt::kType);
    Tag* unify = RoofOptTag(RoofOpt::kUnify);
    Tag* orient = RoofOptTag(RoofOpt::kOrientHV);
    // The tags are gathered first and tested once, so a failed allocation and a missing option
    // share one cleanup. Past this test the references taken from them are valid.
    if (!made || !mode || !size || !type || !unify || !orient) {
        DoneRoofRectangle(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    RectTool& tool = *d->tool;
    tool.IniModeSize(*mode, false, *size);
    // The three choice buttons share the type tag and differ in the value they stand for: 0, 1 or
    // 2. The fourth is a toggle on the unify tag that RoofWrite reads.
    tool.AddBToolButton(1, 1, BUTSIZE_25, BUTTYPE_CHOICE, 0, LWMakeStringOld("gab"), *type);
    tool.AddBToolButton(1, 2, BUTSIZE_25, BUTTYPE_CHOICE, 1, LWMakeStringOld("hip"), *type);
    tool.AddBToolButton(1, 3, BUTSIZE_25, BUTTYPE_CHOICE, 2, LWMakeStringOld("side"), *type);
    tool.AddBToolButton(1, 4, BUTSIZE_25, BUTTYPE_TOGGLE, 1, LWMakeStringOld("add"), *unify);
    tool.SetOrientHV(*orient);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
