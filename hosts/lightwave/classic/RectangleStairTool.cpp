// The Rectangle Stair tool's activation, callbacks and build.
#include "hosts/lightwave/classic/RectangleStairTool.h"

#include <cmath>

#include "core/cell/values/ValueCells.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"

namespace {
using D = st_RectangleStairData;

// Runs a stair over a dragged rectangle as an interactive mesh edit tool. Activation allocates a
// record holding the mesh, the snap over it and the rectangle tool, then binds the tool to option
// tags; the callbacks reach everything through that record. Each build rereads the mesh, refreshes
// the tool and turns its sizes, orientation and height option into a stair, which goes back to the
// mesh as curves, polygons and surfaces. The height flows both ways: a dragged depth handle sets
// the option, and an undriven build can set the option that moves the handle.
void DoneRectangleStair(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    // The snap is taken out of the frame before its deletion, since activation installed it there;
    // the mesh goes after it because the snap was constructed over the mesh.
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->in;
    d->in = nullptr;
    ReleaseRectangleStairForm();
    delete d;
}

void DrawRectangleStair(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false, LineOptInt(StairsOptTag(StairsOpt::kRectShowdim), 0) != 0);
    }
    // Cleared even without an access or a tool, so a skipped draw does not leave the flag set.
    d->dirty = 0;
}

const char* BuildRectangleStair(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    Tag* stepsTag = OptItemTag(Opt::kSteps);
    const StepsOpt* steps = StairStepsOpt();
    // A missing part ends the build before the mesh is read and leaves test as it was.
    if (!d || !d->in || !d->snap || !d->tool || !stepsTag || !steps) return nullptr;
    StairReadMesh(*d->in, *d->snap, op);
    RectTool& tool = *d->tool;
    const double t = LwFrame::PickTolerance();
    CSys<double> cs;
    // The tool's depth, connected to the stair's height option.
    Tag* height = tool.DepthTagP();
    int orientation = 0;
    // Both sides must exceed the pick tolerance: at 0.01, a drag of 2 by 0.005 builds nothing.
    // CalcToolCSys stands last, so it runs once the cheaper conditions hold.
    if (height && tool.SizeXValue() > t && tool.SizeYValue() > t && tool.IsPhased() && tool.CalcToolCSys(cs)) {
        // The refresh takes the typed sizes and a dragged depth into the frame and the options.
        tool.Refresh();
        tool.OrientValue(orientation);
        const DblCell* h = dynamic_cast<const DblCell*>(height->Value());
        // The height is read and the frame computed again after Refresh, which may have changed
        // both. A height that is no double, or is infinite or NaN, stops here before the stair
        // allocates anything.
        if (!h || !std::isfinite(h->Value()) || !tool.CalcToolCSys(cs)) {
            d->test = kLwTestNothing;
            return nullptr;
        }
        Stair stair(*d->in, *stepsTag);
        // The sizes go in signed, so a size of 3 with a sign of -1 passes -3 and the stair follows
        // the direction of the drag.
        stair.AllocRectangle(tool.ModeValue(), orientation, tool.SizeXValue() * tool.SignXValue(),
                             tool.SizeYValue() * tool.SignYValue(), h->Value(), &cs);
        // Driven means that the depth handle is the one being dragged. The first test keeps two
        // null handles from comparing equal and passing for a drag.
        const bool driven = tool.m_depthHnd.Obj() && tool.m_activeHnd.Obj() == tool.m_depthHnd.Obj();
        // The rectangle's flight turns clockwise: the other sense leaves the body open.
        stair.BuildStair(driven, *height, ORIENT_CW, t);
        // The height an undriven build sets moves the depth handle.
        if (!driven) tool.Refresh();
        Curs& curs = stair.CursM();
        if (curs.curs.Count() > 0) d->in->WriteCurs(curs.curs, curs.pnts, "Nurbs Curve", nullptr);
        Polys& p = stair.PolysM();
        // The order matters: NURBS surfaces turn free-form first, so that FSurfToPolys finds them
        // and the reduction then works on the resulting polygons.
        p.NSurfToFSurf(t);
        p.FSurfToPolys();
        if (steps->IntAt(StepsOpt::kReduce) != 0) p.ReducePolysUV(true, true, kRectStairReduceAngle);
        if (p.pols.Count() > 0) d->in->WritePolys(p.pols, p.uvMaps, nullptr);
        if (p.surfs.Count() > 0) d->in->DrawSurfaces(p.surfs, p.pnts);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndRectangleStair(void* inst, int)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    LwFrame::End(static_cast<GObj*>(nullptr), d->snap, d->in, static_cast<LwElements*>(nullptr), d->tool, d->test);
}

// The slots are positional, so a callback must stay at its place in LwToolFuncs; a null marks an
// entry this tool does not supply.
LwToolFuncs g_funcs = {&DoneRectangleStair,
                       &DrawRectangleStair,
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
                       &PanelRectangleStair};
}  // namespace

int Activate_q_RectangleStairTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildRectangleStair, &EndRectangleStair);
    d->in = new (std::nothrow) LwElements();
    // Each allocation needs the one before it, so a failure anywhere leaves the tool null and the
    // single check below catches it. This relies on the record's pointers starting out null.
    if (d->in) d->snap = new (std::nothrow) CSnap(*d->in, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) RectTool();
    }
    Tag* mode = StairsOptTag(StairsOpt::kRectMode);
    Tag* size = OptItemTag(Opt::kRectSize);
    Tag* heightType = StairsOptTag(StairsOpt::kHeightType);
    Tag* height = StairsOptTag(StairsOpt::kHeight);
    Tag* orient = StairsOptTag(StairsOpt::kOrientHV);
    Tag* snap = StairsOptTag(StairsOpt::kSnap);
    Tag* fix = OptItemTag(Opt::kFix);
    StepsOpt* steps = StairStepsOpt();
    Tag* stepDepth = steps ? steps->TagValueAt(StepsOpt::kStepDepth) : nullptr;
    if (!d->tool || !mode || !size || !heightType || !height || !orient || !snap || !fix || !stepDepth) {
        // The callbacks were already given to the host, so the host structure is emptied after the
        // record is freed; otherwise it would keep a pointer to deleted memory.
        DoneRectangleStair(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    RectTool& tool = *d->tool;
    tool.IniModeSize(*mode, false, *size);
    tool.IniDepthType(*heightType, *height);
    tool.SetOrientHV(*orient);
    tool.SetStepSnap(*snap, *stepDepth, Vec2<int>(4, 1));
    tool.IniFix(*fix);
    // No null test is needed here: a null steps leaves stepDepth null, which has already returned
    // above.
    steps->SetTool(d->tool);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
