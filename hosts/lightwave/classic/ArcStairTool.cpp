// The Arc Stair tool's activation, callbacks and build.
#include "hosts/lightwave/classic/ArcStairTool.h"

#include <algorithm>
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
using D = st_ArcStairData;

// Builds a curved stair from an arc drawn in the views and a height pulled with the depth handle.
// Activation links the tool to the stair options, and each build reads the mesh into the one
// element set, lets Stair make the flights, and writes the result back through that same set.
// Depending on the options the result is polygons or surfaces, with any curves written besides.
// The record has no GObj and no second element set, so it is set up and taken down here step by
// step.
bool BoolOpt(int position)
{
    const BoolCell* c = form_cells::BoolOf(StairsOptTag(position));
    return c && c->Value();
}

void DoneArcStair(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    // The order is fixed: the snap is released from the frame before it is deleted, and deleted
    // before the elements it was constructed on.
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->in;
    d->in = nullptr;
    ReleaseArcStairForm();
    delete d;
}

void DrawArcStair(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false, BoolOpt(StairsOpt::kArcShowDim), BoolOpt(StairsOpt::kArcShowangle));
    }
    d->dirty = 0;
}

const char* BuildArcStair(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    const OPTIONS* o = options.Obj();
    Tag* stepsTag = OptItemTag(Opt::kSteps);
    const StepsOpt* steps = StairStepsOpt();
    // The steps are needed twice, as the tag Stair is built from and as the object that holds the
    // reduce switch, so both are checked.
    if (!d || !d->in || !d->snap || !d->tool || !o || !stepsTag || !steps) return nullptr;
    StairReadMesh(*d->in, *d->snap, op);
    ArcTool& tool = *d->tool;
    // The magnitude serves only the range test. A sweep of -1.57 passes as 1.57, but the signed
    // value goes to AllocArc and picks the anticlockwise orientation.
    const double a = std::fabs(tool.AngleValue());
    CSys<double> cs;
    Tag* height = tool.DepthTagP();
    const DblCell* h = height ? dynamic_cast<const DblCell*>(height->Value()) : nullptr;
    // Both limits are exclusive, so a full turn of about 6.28319 builds nothing. The height must
    // be a finite double as well.
    if (tool.IsValidArc() && a > kArcStairMinAngle && a < kArcStairMaxAngle && tool.CalcToolCSys(cs) && h &&
        std::isfinite(h->Value())) {
        tool.Refresh();
        const double t = LwFrame::PickTolerance(), angle = tool.AngleValue();
        Stair stair(*d->in, *stepsTag);
        stair.AllocArc(tool.RadiusValue(), angle, h->Value(), &cs, t);
        // The null test matters: without it a tool with neither a depth handle nor an active one
        // would compare equal and count as driven.
        const bool driven = tool.m_depthHnd.Obj() && tool.m_activeHnd.Obj() == tool.m_depthHnd.Obj();
        // A positive sweep's flights turn clockwise, a negative one's anticlockwise (each closed).
        stair.BuildStair(driven, *height, angle > 0 ? ORIENT_CW : ORIENT_ACW, t);
        // The tool is left alone while its depth handle is the active one; otherwise it is
        // refreshed after the build, which was given the height as a tag rather than a number.
        if (!driven) tool.Refresh();
        Polys& p = stair.PolysM();
        p.FSurfToPolys();
        // For polygons the surfaces are tessellated. Their point and edge topology is allocated
        // first and reset afterwards.
        if (LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0) == 0) {
            p.surfTopo.AllocPntSurfI();
            p.surfTopo.AllocEdges();
            // A count from the options file outside the form's range is taken into it.
            p.SurfToPolys(std::clamp(o->sidesPerSegment, 2, 1024));
            // Without this reset the surfaces would still be counted below and written in addition
            // to the polygons made from them.
            p.surfs.Reset();
            p.surfTopo.Reset();
        }
        if (steps->IntAt(StepsOpt::kReduce) != 0) p.ReducePolysUV(true, true, kArcStairReduceAngle);
        // The three writes are independent, so one stair can give polygons or surfaces and curves
        // as well; an empty set is skipped.
        if (p.pols.Count() > 0) d->in->WritePolys(p.pols, p.uvMaps, nullptr);
        if (p.surfs.Count() > 0) d->in->DrawSurfaces(p.surfs, p.pnts);
        Curs& curs = stair.CursM();
        curs.RefreshNewPnt(false);
        if (curs.curs.Count() > 0) d->in->WriteCurs(curs.curs, curs.pnts, "Nurbs Curve", nullptr);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndArcStair(void* inst, int)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    // The casts give the null arguments a type: this tool has no GObj and no second element set to
    // end.
    LwFrame::End(static_cast<GObj*>(nullptr), d->snap, d->in, static_cast<LwElements*>(nullptr), d->tool, d->test);
}

// The form slot stays empty until the arc stair's form is part of the module.
LwToolFuncs g_funcs = {&DoneArcStair,
                       &DrawArcStair,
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
                       &PanelArcStair};
}  // namespace

int Activate_q_ArcStairTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    // The options are required up front because the snap is constructed on their snapOptions.
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildArcStair, &EndArcStair);
    // Each allocation depends on the one before it, so a failure anywhere leaves d->tool null and
    // the single test below catches it.
    d->in = new (std::nothrow) LwElements();
    if (d->in) d->snap = new (std::nothrow) CSnap(*d->in, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) ArcTool();
    }
    Tag* mode = StairsOptTag(StairsOpt::kArcMode);
    Tag* heightType = StairsOptTag(StairsOpt::kHeightType);
    Tag* height = StairsOptTag(StairsOpt::kHeight);
    Tag* snap = StairsOptTag(StairsOpt::kSnap);
    StepsOpt* steps = StairStepsOpt();
    Tag* stepDepth = steps ? steps->TagValueAt(StepsOpt::kStepDepth) : nullptr;
    // A missing tag fails the activation just as a failed allocation does. DoneArcStair accepts
    // the half-built record, and the host's structure is then cleared of pointers to it.
    if (!d->tool || !mode || !heightType || !height || !snap || !stepDepth) {
        DoneArcStair(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    ArcTool& tool = *d->tool;
    tool.IniMode(*mode, false);
    tool.IniDepthType(*heightType, *height);
    tool.SetStepSnap(*snap, *stepDepth, Vec2<int>(2, 2));
    // steps cannot be null here, because stepDepth was fetched through it and has been tested.
    steps->SetTool(d->tool);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
