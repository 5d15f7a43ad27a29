// The Edge To Stair tool's activation, callbacks and build.
#include "hosts/lightwave/classic/EdgToStair.h"

#include <algorithm>
#include <cmath>

#include "core/cell/values/FlagsCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "core/tools/But.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"

// Wraps the stored value into 0 to 6, negatives included, and takes 6 as the Y axis: 8 gives 1,
// while -1 gives 6 and so PAXIS_Y.
int EdgStairAxis(int stored)
{
    const int a = ((stored % 7) + 7) % 7;
    return a == 6 ? int(PAXIS_Y) : a;
}

// Null when there are no zones or when the last one is not a SegValZone; the build then makes no
// stair.
Tag* EdgStairLastHeight(SegTool& tool)
{
    const int n = tool.m_zones.Count();
    SegValZone* z = n > 0 ? dynamic_cast<SegValZone*>(tool.m_zones[n - 1]) : nullptr;
    return z ? z->TagValueAt(SegValZone::kOffset) : nullptr;
}

namespace {
using D = st_EdgToStairData;

// A missing option or one that is not a boolean reads as false.
bool BoolOpt(int position)
{
    const BoolCell* c = form_cells::BoolOf(StairsOptTag(position));
    return c && c->Value();
}

// Taken down in reverse order of making: the tool was built on the snapping object, and that on
// the elements. The snapping object is released from the frame before it is deleted. Activation
// also comes here with a partly filled record.
void DoneEdgToStair(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->in;
    d->in = nullptr;
    ReleaseEdgToStairForm();
    delete d;
}

void DrawEdgToStair(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        // The qualified name calls EditTool's own Draw even if SegTool has one; the height option
        // is read at each draw.
        d->tool->EditTool::Draw(viewport, BoolOpt(StairsOpt::kShowHeight));
    }
    d->dirty = 0;
}

// Down and adjust with the alternate button never reach the tool.
int DownEdgToStair(void* inst, LwToolEvent* event)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return 0;
    if (event && (event->flags & kLwToolFlagAltButton)) {
        // The press asks the host for a clone and is reported as taken, without placing or picking
        // anything in the tool.
        d->test = kLwTestClone;
        return 1;
    }
    return PrimTool::Down<D>(inst, event);
}

int AdjustEdgToStair(void* inst, LwToolEvent* event, int i)
{
    // Returning i unchanged keeps the host on the handle it already has.
    if (event && (event->flags & kLwToolFlagAltButton)) return i;
    return PrimTool::Adjust<D>(inst, event, i);
}

void UpEdgToStair(void* inst, LwToolEvent*)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    LwEvent* ev = LwFrame::SceneEvent();
    if (d->tool && ev && lw_scene.Obj()) d->tool->MouseUp(*ev, *lw_scene.Obj());
    // Set even when no event or scene was there for MouseUp, so releasing the button always leads
    // to a new build and a redraw.
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

// The whole mesh read when it changed; the snapping object's polygons become faceted surfaces,
// on which the edges are picked.
void ReadAllLayers(D& d, LwMeshEditOp* op)
{
    // Binding comes first, before the early return, because the build writes its result through
    // these elements even when nothing needs reading.
    d.in->Bind(op);
    if (!d.in->CheckDirty()) return;
    d.snap->ResetGeom();
    d.in->AddLwMesh(LwElements::kReadAll, 0, kLwLayerAll, op);
    d.snap->Alloc(true, false, true, false, false, false);
    d.snap->m_polys.PolysToFSurf(nullptr);
    // The polygons are dropped once converted, which leaves only their surfaces to pick on.
    d.snap->m_polys.pols.Reset();
}

const char* BuildEdgToStair(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    const OPTIONS* o = options.Obj();
    Tag* stepsTag = OptItemTag(Opt::kSteps);
    const StepsOpt* steps = StairStepsOpt();
    if (!d || !d->in || !d->snap || !d->tool || !o || !stepsTag || !steps) return nullptr;
    // Read before the zones are used, so the snapping surfaces match the mesh of this edit.
    ReadAllLayers(*d, op);
    SegTool& tool = *d->tool;
    const e_PAxis axis = e_PAxis(EdgStairAxis(LineOptInt(StairsOptTag(StairsOpt::kPortAxis), 1)));
    Tag* force = StairsOptTag(StairsOpt::kForceHeight);
    if (BoolOpt(StairsOpt::kAutoHeight)) {
        // Automatic height works out the zone heights along the chosen axis and switches the
        // stored force option on. It must run before that option is read below, or this build
        // would still use the old setting.
        Stair::RefreshAutoEdgHeight(tool.m_zones, axis);
        form_cells::StoreBool(force, true);
    }
    const bool forced = BoolOpt(StairsOpt::kForceHeight);
    Stair::RefreshEdgHnds(tool.m_zones, forced);
    // The last zone carries the height for the whole stair.
    Tag* height = EdgStairLastHeight(tool);
    // A stair needs at least two picked edges; with fewer, the build only ends its edit.
    if (tool.m_zones.Count() >= 2 && height) {
        const double t = LwFrame::PickTolerance();
        Stair stair(*d->in, *stepsTag);
        // When the edges cannot be turned into a stair, nothing is written.
        if (stair.AllocEdgToStair(tool.m_zones, axis, t)) {
            stair.BuildStair(forced, *height, ORIENT_CW, t);
            Polys& p = stair.PolysM();
            // Faceted surfaces become polygons for both output types; only the surfaces that
            // remain are treated by type below.
            p.FSurfToPolys();
            if (LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0) == 0) {
                // The conversion needs the links between points, surfaces and edges, so they are
                // built first. They are cleared afterwards together with the surfaces they
                // describe.
                p.surfTopo.AllocPntSurfI();
                p.surfTopo.AllocEdges();
                // A count from the options file outside the form's range is taken into it.
                p.SurfToPolys(std::clamp(o->sidesPerSegment, 2, 1024));
                p.surfs.Reset();
                p.surfTopo.Reset();
                p.ShrinkPolNull();
            }
            // Runs after the conversion, so polygons made from surfaces are reduced too.
            if (steps->IntAt(StepsOpt::kReduce) != 0) p.ReducePolysUV(true, true, kEdgStairReduceAngle);
            if (p.pols.Count() > 0) d->in->WritePolys(p.pols, p.uvMaps, nullptr);
            // One build may write both polygons and surfaces. With output type 0 the surfaces were
            // cleared above, so only polygons and curves are left.
            if (p.surfs.Count() > 0) d->in->DrawSurfaces(p.surfs, p.pnts);
            Curs& curs = stair.CursM();
            if (curs.curs.Count() > 0) d->in->WriteCurs(curs.curs, curs.pnts, "Nurbs Curve", nullptr);
        }
    }
    // The build ends its edit itself, the selection cleared.
    LwFrame::EndCommandEdit(op, 1);
    d->test = kLwTestNothing;
    return nullptr;
}

void EndEdgToStair(void* inst, int)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    // The snapping object is reset here because End below is given null in its place; the casts
    // only give each null its parameter type.
    if (d->snap) d->snap->ResetGeom();
    LwFrame::End(static_cast<GObj*>(nullptr), static_cast<CSnap*>(nullptr), d->in, static_cast<LwElements*>(nullptr),
                 d->tool, d->test);
}

// Down, adjust and up are the tool's own, to catch the alternate button and to rebuild on release;
// start and move stay null.
LwToolFuncs g_funcs = {&DoneEdgToStair,
                       &DrawEdgToStair,
                       &PrimTool::Help,
                       &PrimTool::Dirty<D>,
                       &PrimTool::Count<D>,
                       &PrimTool::Handle<D>,
                       nullptr,
                       &AdjustEdgToStair,
                       &DownEdgToStair,
                       nullptr,
                       &UpEdgToStair,
                       &PrimTool::Event<D>,
                       &PanelEdgToStair};
}  // namespace

int Activate_q_EdgToStairTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildEdgToStair, &EndEdgToStair);
    d->in = new (std::nothrow) LwElements();
    // Each object is made only if the one before it exists, so a failed allocation leaves the tool
    // null, and the test of flag and group below catches it.
    if (d->in) d->snap = new (std::nothrow) CSnap(*d->in, o->snapOptions);
    if (d->snap) {
        // Installed before the tool is made on it; DoneEdgToStair undoes this through ReleaseSnap.
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) SegTool(*d->snap);
    }
    Tag* axis = StairsOptTag(StairsOpt::kPortAxis);
    Tag* zoneFlag = d->tool ? d->tool->TagValueAt(EditTool::kDrawZoneFlag) : nullptr;
    FlagsCell* flag = zoneFlag ? dynamic_cast<FlagsCell*>(zoneFlag->Value()) : nullptr;
    ButGroup* group =
        d->tool && axis ? d->tool->m_buttons.AddGrpM(BUTGRP_TOOL, e_Cage9(4), e_Cage9(6), Vec2<int>(0, -30)) : nullptr;
    // The conditions run left to right, so the axis button is made only when its group exists. A
    // refused button fails the activation like a missing object.
    if (!flag || !group || !group->AddBut(new (std::nothrow) PAxisBut(*axis, Vec2<int>(0, 0)))) {
        DoneEdgToStair(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    zoneFlag->Dirty();
    // Replaces the whole flag value, so zone numbers become the only thing drawn by this setting.
    flag->UIntM() = DRAW_ZONE_NUMBER;
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
