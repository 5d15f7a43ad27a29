// The Line Stair tool's activation, callbacks and build.
#include "hosts/lightwave/classic/LineStairTool.h"

#include <cmath>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"

namespace {
using D = st_LineStairData;

// A missing tag and a cell that is not a BoolCell both read as false, so callers can pass the
// result straight on without a check.
bool BoolOpt(int position)
{
    const Tag* t = StairsOptTag(position);
    const BoolCell* c = t ? dynamic_cast<const BoolCell*>(t->Value()) : nullptr;
    return c && c->Value();
}

// Activate_q_LineStairTool also calls this to undo a partial activation, so every pointer may
// still be null here. The order runs from user to used: the tool, then the snap engine, then the
// elements the engine was constructed over.
void DoneLineStair(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    // ReleaseSnap takes back what InstallSnap set up in the activation and needs the engine alive,
    // so it comes before the delete.
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->elements;
    d->elements = nullptr;
    // The form's "Delete last" button has this record attached; it is detached before the record
    // is freed.
    ReleaseLineStairForm();
    delete d;
}

void DrawLineStair(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        const LwEvent* ev = LwFrame::SceneEvent();
        const bool shift = ev && (ev->keys & BEvent::kKeyShift) != 0;
        // The fixed false stands where the Line tool passes its kShowWi option, and the closing
        // true where that tool tests for its mode 1.
        d->tool->DrawHelpers(viewport, shift, BoolOpt(StairsOpt::kChainShowDist), BoolOpt(StairsOpt::kChainShowAng),
                             false, BoolOpt(StairsOpt::kChainShowId), true);
    }
    d->dirty = 0;
}

// Null is the host's "no error" result and is returned on every path, so a build that cannot run
// stays silent. The chain goes from the tool through the stair layout into curves, polygons and
// surfaces, and each set is written only when it is not empty.
const char* BuildLineStair(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    Tag* stepsTag = OptItemTag(Opt::kSteps);
    const StepsOpt* steps = StairStepsOpt();
    if (!d || !d->elements || !d->snap || !d->tool || !stepsTag || !steps) return nullptr;
    StairReadMesh(*d->elements, *d->snap, op);
    NetTool& tool = *d->tool;
    tool.Refresh();
    VectorArray<Vec3<double>, double> chain;
    Tag* height = tool.DepthTagP();
    const DblCell* h = height ? dynamic_cast<const DblCell*>(height->Value()) : nullptr;
    // A line that does not export, or a height that is not a number, writes nothing.
    if (tool.IsPhased() && h && std::isfinite(h->Value()) && tool.ExportChain(chain, nullptr, nullptr, nullptr)) {
        // A locked line is closed by repeating its first point: A, B, C reaches the layout as A,
        // B, C, A. The point is copied out first, so Add never receives a reference into the array
        // it is extending.
        if (tool.LockedValue() != 0 && chain.m_count > 0) {
            const Vec3<double> first = chain.m_array[0];
            chain.Add(first, 1);
        }
        Stair stair(*d->elements, *stepsTag);
        const double t = LwFrame::PickTolerance();
        const CSys<double> cs = PrimTool::WorkPlane(tool);
        // BuildBegin and the writes sit behind this test, so a chain the layout refuses puts
        // nothing into the mesh.
        if (stair.AllocChain(chain, tool.SideValue(), tool.WidthValue(), h->Value(), &cs, t)) {
            if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
            // True while the active handle is the height handle. The null test is needed because
            // with neither handle present the two pointers would compare equal.
            const bool forced = tool.m_depthHnd.Obj() && tool.m_activeHnd.Obj() == tool.m_depthHnd.Obj();
            // The chain layout's flights turn clockwise: the other sense leaves the body open.
            stair.BuildStair(forced, *height, ORIENT_CW, t);
            // The unforced build set the height from the steps: the handles follow it.
            if (!forced) tool.Refresh();
            Curs& curs = stair.CursM();
            if (curs.curs.Count() > 0) d->elements->WriteCurs(curs.curs, curs.pnts, "Nurbs Curve", nullptr);
            Polys& p = stair.PolysM();
            // Converted before the optional reduction, so that polygons made from free-form
            // surfaces are reduced too. Surfaces still listed afterwards go out through
            // DrawSurfaces.
            p.FSurfToPolys();
            if (steps->IntAt(StepsOpt::kReduce) != 0) p.ReducePolysUV(true, true, kLineStairReduceAngle);
            if (p.pols.Count() > 0) d->elements->WritePolys(p.pols, p.uvMaps, nullptr);
            if (p.surfs.Count() > 0) d->elements->DrawSurfaces(p.surfs, p.pnts);
        }
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndLineStair(void* inst, int)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    // This tool keeps no object set and no second element set; the typed nulls fill those two
    // places.
    LwFrame::End(static_cast<GObj*>(nullptr), d->snap, d->elements, static_cast<LwElements*>(nullptr), d->tool,
                 d->test);
}

// The entries are positional and must follow the member order of LwToolFuncs; null marks a
// callback this tool does not supply.
LwToolFuncs g_funcs = {&DoneLineStair,
                       &DrawLineStair,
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
                       &PanelLineStair};
}  // namespace

int Activate_q_LineStairTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildLineStair, &EndLineStair);
    // Each allocation runs only if the one before it succeeded, which relies on NewRecord
    // returning null pointers. A failure anywhere leaves toolSide null, so the single test below
    // covers all three.
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) NetTool();
    }
    Tag* heightType = StairsOptTag(StairsOpt::kHeightType);
    Tag* height = StairsOptTag(StairsOpt::kHeight);
    Tag* side = StairsOptTag(StairsOpt::kChainSide);
    Tag* width = StairsOptTag(StairsOpt::kChainWidth);
    Tag* snap = StairsOptTag(StairsOpt::kSnap);
    StepsOpt* steps = StairStepsOpt();
    Tag* stepDepth = steps ? steps->TagValueAt(StepsOpt::kStepDepth) : nullptr;
    Tag* platform = steps ? steps->TagValueAt(StepsOpt::kPlatf) : nullptr;
    Tag* toolSide = d->tool ? d->tool->TagValueAt(NetTool::kSide) : nullptr;
    if (!toolSide || !heightType || !height || !side || !width || !snap || !stepDepth || !platform) {
        // The record is freed here, so the host structure that FillTool pointed at it is blanked
        // as well.
        DoneLineStair(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    NetTool& tool = *d->tool;
    tool.IniMode(1);
    tool.IniDepthType(*heightType, *height);
    tool.IniWidth(*side, *width);
    tool.SetStepSnap(*snap, *stepDepth, Vec2<int>(2, 2));
    tool.SetPlatform(*platform);
    steps->SetTool(d->tool);
    // The three buttons form one choice on the same tag; the argument before the label is the
    // value each stands for, 0, 1 or 2.
    tool.AddBToolButton(1, 0, BUTSIZE_25, BUTTYPE_CHOICE, 0, LWMakeStringOld("left"), *toolSide);
    tool.AddBToolButton(1, 1, BUTSIZE_25, BUTTYPE_CHOICE, 1, LWMakeStringOld("right"), *toolSide);
    tool.AddBToolButton(1, 2, BUTSIZE_25, BUTTYPE_CHOICE, 2, LWMakeStringOld("cent"), *toolSide);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
