// The Sphere tool's activation, callbacks and build.
#include "hosts/lightwave/classic/SphereTool.h"

#include <cmath>

#include "core/edit/PrimObj.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Builds a sphere or ellipsoid from a circle or ellipse laid out in the views. Activation creates
// the record, its element sets and the circle tool, and ties the boolean buttons to that tool and
// to the boolean mode's tag. The shared PrimTool callbacks take the events; the build rereads the
// mesh, refreshes the buttons, and shapes and writes the primitive in the tool's frame. Settings
// come from the global options tree as tags that may be null.
Tag* SphOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    SphObjOpt* s = opt ? dynamic_cast<SphObjOpt*>(opt->Item(Opt::kSph)) : nullptr;
    return s ? s->TagValueAt(position) : nullptr;
}

// A null pointer from the tool means it has no third radius. A value that is not a number is
// returned as it is, for the build's finite test to stop.
double SphereDepth(CircTool& tool)
{
    const double* z = tool.RadiusC_MP();
    return z ? *z : 0.0;
}

namespace {
using D = st_SphereData;
using form_cells::BoolOptTag;

void DoneSphere(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    // The buttons hold the tool: they go first.
    d->autoBool = AutoBool_pol{};
    delete d->tool;
    d->tool = nullptr;
    LwFrame::DeleteSets(*d);
    delete d;
}

void DrawSphere(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false, LineOptInt(SphOptTag(SphObjOpt::kShowRad), 0) != 0);
    }
    // Cleared even when there was no access or tool to draw with, so the redraw request does not
    // stay pending.
    d->dirty = 0;
}

const char* BuildSphere(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->out || !d->tool || !o) return nullptr;
    LwFrame::Reread(*d->out, *d->in, *d->gobj, *d->snap, op, false);
    const int type = LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0);
    // Done on each build, even one that makes no sphere, because the buttons depend on the volumes
    // just reread and on whether the output is polygons (type 0).
    d->autoBool.RefreshButtons(d->gobj, type == 0);
    CircTool& tool = *d->tool;
    CSys<double> cs;
    const double a = tool.RadiusAValue();
    const double b = tool.RadiusBValue();
    const double z = SphereDepth(tool);
    // A radius or depth that is not a number builds nothing.
    const bool finite = std::isfinite(a) && std::isfinite(b) && std::isfinite(z);
    if (finite && tool.IsPhased() && tool.CalcToolCSys(cs)) {
        _PrimObj prim(*d->out);
        prim.m_flat = true;
        if (Wrap* wrap = lw_wrap.Obj()) d->out->BuildBegin(*wrap);
        tool.Refresh();
        // The second radius goes in as the tool's own pointer; b serves only the finite test
        // above.
        prim.AllocSphere(type, tool.ModeValue(), a, tool.RadiusB_MP(), z, LineOptInt(SphOptTag(SphObjOpt::kSides), 1),
                         LineOptInt(OptItemTag(Opt::kSketchColor), -1), get_active_UVmap_name(), o->primitiveUV);
        // Into the placed frame, its depth axis into the view as the other primitives'.
        cs.K = cs.K * -1.0;
        // With K reversed the frame has the opposite handedness. The change is made on the local
        // cs after CalcToolCSys, so the tool's own frame is not touched.
        prim.m_polys.TransfAuto(cs);
        // Brings a stored mode of either sign into 0 to 3 before the cast: 6 gives 2 and -1 gives
        // 3.
        const int boolMode = ((LineOptInt(BoolOptTag(BoolObjOpt::kBoolMode), 0) % 4) + 4) % 4;
        prim.Draw(true, e_RTBOOL(boolMode), 1.0, 0, d->gobj, PrimTool::WorkPlane(tool), false, LwFrame::PickTolerance(),
                  nullptr);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndSphere(void* inst, int)
{
    if (D* d = PrimTool::Rec<D>(inst)) LwFrame::End(*d);
}

LwToolFuncs g_funcs = {&DoneSphere,
                       &DrawSphere,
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
                       &PanelSphere};
}  // namespace

int Activate_q_SphereTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildSphere, &EndSphere);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) CircTool();
        made = d->tool != nullptr;
    }
    Tag* mode = SphOptTag(SphObjOpt::kMode);
    Tag* boolMode = BoolOptTag(BoolObjOpt::kBoolMode);
    // One test covers a failed allocation and a missing option. DoneSphere copes with a record
    // that has no tool yet, and the buttons are still empty at this point.
    if (!made || !mode || !boolMode) {
        DoneSphere(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->tool->IniMode(*mode, false);
    // The buttons expect a depth tag as well; the sphere hands them an empty one.
    SSlave<Tag> noDepth;
    d->autoBool._Initialize(d->tool, *boolMode, noDepth);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
