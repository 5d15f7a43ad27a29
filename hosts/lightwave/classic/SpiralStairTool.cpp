// The Spiral Stair tool's activation, callbacks and build.
#include "hosts/lightwave/classic/SpiralStairTool.h"

#include <algorithm>
#include <cmath>

#include "core/cell/values/ValueCells.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"

// Builds a spiral stair from a radius, sweep angle and scale set in the views and a height kept in
// the options. Activation creates the elements, a snap over them and the angle tool, then connects
// the tool to the stair options' tags. The build rereads a changed mesh, checks the tool's values,
// lets Stair lay out the steps, and writes curves and then polygons or surfaces. The record's test
// and dirty flags tell the host when to build and redraw.
StepsOpt* StairStepsOpt()
{
    Opt* opt = g_opt.Obj();
    return opt ? dynamic_cast<StepsOpt*>(opt->Item(Opt::kSteps)) : nullptr;
}

Tag* StairsOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    StairsOpt* s = opt ? dynamic_cast<StairsOpt*>(opt->Item(Opt::kStairs)) : nullptr;
    return s ? s->TagValueAt(position) : nullptr;
}

// Returns whether the mesh was read again. When it has not changed, the elements and the snap's
// topology stay as they are.
bool StairReadMesh(LwElements& elements, CSnap& snap, LwMeshEditOp* op)
{
    elements.Bind(op);
    if (!elements.CheckDirty()) return false;
    const OPTIONS* o = options.Obj();
    const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
    // The snap's topology is made from the elements, so it is freed before they are refilled and
    // allocated again afterwards.
    snap.FreeSnapObj();
    elements.AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
    snap.AllocObjectTopo(false);
    return true;
}

namespace {
using D = st_SpiralStairData;

// The single-precision 1e-5 under which the stair's polygons merge.
constexpr double kReduceAngle = 9.999999747378752e-06;

// A missing tag, or one whose value is not a BoolCell, reads as false, so the draw just leaves
// that dimension out.
bool BoolOpt(int position)
{
    const Tag* t = StairsOptTag(position);
    const BoolCell* c = t ? dynamic_cast<const BoolCell*>(t->Value()) : nullptr;
    return c && c->Value();
}

void DoneSpiralStair(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    // The snap was constructed over the elements, so it is released and deleted before them.
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->elements;
    d->elements = nullptr;
    ReleaseSpiralStairForm();
    delete d;
}

void DrawSpiralStair(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, BoolOpt(StairsOpt::kSpiralShowDim), BoolOpt(StairsOpt::kSpiralShowAng));
    }
    d->dirty = 0;
}

const char* BuildSpiralStair(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    const OPTIONS* o = options.Obj();
    // The same option item is needed in two forms: Stair takes the tag, while the reduce setting
    // is read through the StepsOpt.
    Tag* stepsTag = OptItemTag(Opt::kSteps);
    const StepsOpt* steps = StairStepsOpt();
    if (!d || !d->elements || !d->snap || !d->tool || !o || !stepsTag || !steps) return nullptr;
    StairReadMesh(*d->elements, *d->snap, op);
    AngleTool& tool = *d->tool;
    CSys<double> cs;
    // A sweep of exactly 0 builds nothing, while a negative one is allowed and sets the turning
    // direction below. A NaN differs from 0 and gets past this line; the finite test stops it.
    if (tool.IsPhased() && tool.AngleValue() != 0.0 && tool.CalcToolCSys(cs)) {
        // The frame is calculated a second time after this refresh, so the stair is placed by the
        // refreshed tool.
        tool.Refresh();
        Tag* height = tool.DepthTagP();
        const DblCell* h = height ? dynamic_cast<const DblCell*>(height->Value()) : nullptr;
        const double r = tool.RadiusValue(), a = tool.AngleValue(), s = tool.ScaleValue();
        // A radius, sweep, scale or height that is not a number builds nothing.
        if (h && std::isfinite(r) && std::isfinite(a) && std::isfinite(s) && std::isfinite(h->Value()) &&
            tool.CalcToolCSys(cs)) {
            if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
            Stair stair(*d->elements, *stepsTag);
            const double t = LwFrame::PickTolerance();
            // The second radius is the first times the scale: a radius of 2 with scale 0.5 gives 2
            // and 1.
            stair.AllocSpiral(r, r * s, a, h->Value(), &cs, t);
            // True only while the depth handle is the active one. The first test matters because
            // two empty handles would otherwise compare equal.
            const bool forced = tool.m_depthHnd.Obj() && tool.m_activeHnd.Obj() == tool.m_depthHnd.Obj();
            // Sweep 0 was ruled out above, so the second orientation stands for negative sweeps
            // only.
            stair.BuildStair(forced, *height, a > 0 ? ORIENT_CW : ORIENT_ACW, t);
            // BuildStair was given the height tag itself, so the tool is refreshed to follow it,
            // except while the depth handle is active.
            if (!forced) tool.Refresh();
            Curs& curs = stair.CursM();
            if (curs.curs.Count() > 0) d->elements->WriteCurs(curs.curs, curs.pnts, "Nurbs Curve", nullptr);
            Polys& p = stair.PolysM();
            p.FSurfToPolys();
            // Setting 0 means polygons: the surfaces are converted through their topology.
            // Otherwise they are kept and written by DrawSurfaces at the end.
            if (LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0) == 0) {
                p.surfTopo.AllocPntSurfI();
                p.surfTopo.AllocEdges();
                // A count from the options file outside the form's range is taken into it.
                p.SurfToPolys(std::clamp(o->sidesPerSegment, 2, 1024));
                // Emptied after the conversion; left in place, they would be written by
                // DrawSurfaces on top of their own polygons.
                p.surfs.Reset();
                p.surfTopo.Reset();
            }
            // Follows the conversion, so the polygons made from surfaces are merged as well.
            if (steps->IntAt(StepsOpt::kReduce) != 0) p.ReducePolysUV(true, true, kReduceAngle);
            if (p.pols.Count() > 0) d->elements->WritePolys(p.pols, p.uvMaps, nullptr);
            if (p.surfs.Count() > 0) d->elements->DrawSurfaces(p.surfs, p.pnts);
        }
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndSpiralStair(void* inst, int)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    // The nulls stand for the volumes and the second element set, which this record does not have.
    LwFrame::End(static_cast<GObj*>(nullptr), d->snap, d->elements, static_cast<LwElements*>(nullptr), d->tool,
                 d->test);
}

LwToolFuncs g_funcs = {&DoneSpiralStair,
                       &DrawSpiralStair,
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
                       &PanelSpiralStair};
}  // namespace

int Activate_q_SpiralStairTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildSpiralStair, &EndSpiralStair);
    // Each object is made only if the previous one exists. A failure leaves d->tool null, which
    // makes modeValue null and leads to the shared cleanup.
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) AngleTool();
    }
    Tag* mode = d->tool ? d->tool->TagValueAt(AngleTool::kMode) : nullptr;
    Tag* heightType = StairsOptTag(StairsOpt::kHeightType);
    Tag* height = StairsOptTag(StairsOpt::kHeight);
    Tag* snap = StairsOptTag(StairsOpt::kSnap);
    StepsOpt* steps = StairStepsOpt();
    Tag* stepDepth = steps ? steps->TagValueAt(StepsOpt::kStepDepth) : nullptr;
    // Only the pointer is fetched here; the mode is written after the test, once everything else
    // the tool needs is known to exist.
    int* modeValue = mode ? mode->IntDirt() : nullptr;
    if (!modeValue || !heightType || !height || !snap || !stepDepth) {
        DoneSpiralStair(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    *modeValue = AngleTool::kModeScale;
    d->tool->IniDepthType(*heightType, *height);
    d->tool->SetStepSnap(*snap, *stepDepth, Vec2<int>(2, 2));
    steps->SetTool(d->tool);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
