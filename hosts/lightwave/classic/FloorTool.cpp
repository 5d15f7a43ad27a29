// The Floor tool's activation, callbacks and build.
#include "hosts/lightwave/classic/FloorTool.h"

#include <new>

#include "core/objects/host/FloorObj.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using D = st_FloorData;
using namespace form_cells;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// The fallback is used when the option is missing or its cell does not hold a double.
double FloorDbl(int position, double fallback)
{
    const double* v = DblOf(FloorOptTag(position));
    return v ? *v : fallback;
}

// The objects built over out go before it.
void DoneFloor(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    ReleaseFloorForm();
    delete d->floor;
    delete d->gobj;
    delete d->out;
    delete d;
}

const char* HelpFloor(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

// The outlines of the last build in brush 1.
void DrawFloor(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        // Before the first click after a reset there is nothing to show. The curves are the floor
        // object's own, left there by BuildFloor.
        if (d->started && d->floor) {
            const Container<Cur>& curs = d->floor->m_curs.curs;
            for (int c = 0; c < curs.Count(); ++c)
                if (const Cur* cur = curs[c]) viewport.DRAW_CUR(cur->segs, true, e_Brush(1));
        }
    }
    d->dirty = 0;
}

int DirtyFloor(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }

// Drop (once started), reset and activate: back to idle.
void EventFloor(void* inst, int code)
{
    D* d = Rec(inst);
    // Codes are 0 drop, 1 reset and 2 activate. A drop while idle is ignored, but the other two
    // reset even then.
    if (!d || code < 0 || code > 2 || (code == 0 && !d->started)) return;
    d->test = kLwTestUpdate;
    ResetFloor(d);
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

// Every click takes the offset and thickness as the drag's references; the first one since the
// reset also the plane of its view (top for a view along none).
int DownFloor(void* inst, LwToolEvent* event)
{
    // Static, so it is made at the first click and shared by every record of the tool.
    static LwViewport viewport;
    D* d = Rec(inst);
    LwEvent* ev = LwFrame::SceneEvent();
    if (!d || !event || !ev) return 1;
    ev->Down(event, &viewport);
    if (!d->started) {
        d->started = 1;
        // An axis outside 0 to 5 becomes 1, the top view: 6 gives 1, while 4 stays 4. Later clicks
        // keep the plane until ResetFloor clears started.
        const int axis = int(ev->NewPAxis());
        d->axis = axis >= 0 && axis < 6 ? axis : 1;
    }
    d->downOffset = FloorDbl(FloorObjOpt::kOffset, 0.0);
    d->downThickness = FloorDbl(FloorObjOpt::kThickness, 0.0);
    // With the alt button the host is asked for a clone instead of an update.
    d->test = (event->flags & kLwToolFlagAltButton) ? kLwTestClone : kLwTestUpdate;
    return 1;
}

// Across the view the offset, up and down the thickness; a constraint keeps the other.
void MoveFloor(void* inst, LwToolEvent* event)
{
    D* d = Rec(inst);
    if (!d || !event || !d->started) return;
    // The value is always the click's reference plus this event's movement, so events replace each
    // other and do not add up: from 0.5, movements of 0.2 and then 0.3 store 0.7 and then 0.8.
    if (!(event->flags & kLwToolFlagConstrainAxis2))
        StoreFloorDbl(*d, FloorObjOpt::kOffset, d->downOffset + event->movement[0]);
    // The vertical movement is subtracted: from a thickness of 0.1, a movement of -0.05 stores
    // 0.15. With both constraint flags set neither distance changes.
    if (!(event->flags & kLwToolFlagConstrainAxis1))
        StoreFloorDbl(*d, FloorObjOpt::kThickness, d->downThickness - event->movement[2]);
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
    d->test = kLwTestUpdate;
}

int FloorInt(int position) { return LineOptInt(FloorOptTag(position), 0); }

const char* BuildFloor(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    // Before the first click nothing is built and test keeps its value.
    if (!d || !d->started || !d->out || !d->gobj || !d->floor || !o) return nullptr;
    LwElements& out = *d->out;
    out.Bind(op);
    // The selection is read again only after a change, so a drag that alters just the distances
    // works on the geometry already in gobj. The snap option for background layers also decides
    // whether their selection is read.
    if (out.CheckDirty()) {
        const bool background = o->snapOptions.snapBackgroundLayers != 0;
        d->gobj->ResetGeom();
        out.AddLwMesh(LwElements::kReadSelected, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->gobj->AllocObjectTopo(true);
    }
    GObj& gobj = *d->gobj;
    // Curves, polygons or surfaces, any one kind is enough; an empty selection writes nothing.
    if (gobj.m_curs.curs.Count() > 0 || gobj.m_polys.pols.Count() > 0 || gobj.m_polys.surfs.Count() > 0) {
        if (Wrap* wrap = lw_wrap.Obj()) out.BuildBegin(*wrap);
        FloorObj& floor = *d->floor;
        // The previous build's geometry is cleared first, since this same object is filled on
        // every build and DrawFloor reads its curves afterwards.
        floor.ResetGeom();
        const double* freeze = DblOf(OptItemTag(Opt::kFreezeErr));
        floor.AllocFloor(gobj, LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0), FloorInt(FloorObjOpt::kMode),
                         FloorInt(FloorObjOpt::kReduce), FloorInt(FloorObjOpt::kCount),
                         FloorDbl(FloorObjOpt::kOffset, 0.0), FloorInt(FloorObjOpt::kMode2D3D),
                         FloorDbl(FloorObjOpt::kThickness, 0.0), freeze ? *freeze : 0.0, o->offsetTolerance,
                         LwFrame::PickTolerance(), e_PAxis(d->axis), get_active_UVmap_name(), o->floorUV);
        Polys& p = floor.m_polys;
        // The geometry option can yield polygons or surfaces; each kind is written only when
        // present.
        if (p.pols.Count() > 0) floor.m_elem.WritePolys(p.pols, p.uvMaps, nullptr);
        if (p.surfs.Count() > 0) floor.m_elem.DrawSurfaces(p.surfs, p.pnts);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

int TestFloor(void* inst) { return inst ? Rec(inst)->test : 0; }

// The reset clears started, so the next click picks the plane anew. The record itself lives until
// DoneFloor.
void EndFloor(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    ResetFloor(d);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// Positional slots in the host's order; count, handle, start, adjust and up are null. Dragging
// goes through down and move, with no handles.
LwToolFuncs g_funcs = {&DoneFloor, &DrawFloor, &HelpFloor, &DirtyFloor, nullptr,     nullptr,    nullptr,
                       nullptr,    &DownFloor, &MoveFloor, nullptr,     &EventFloor, &PanelFloor};
}  // namespace

int Activate_q_FloorTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestFloor, &BuildFloor, &EndFloor);
    // Both objects are built over out, so it comes first. Each step runs only if the one before
    // succeeded, which makes a null floor the sign of any failure; this relies on the record
    // starting with null pointers.
    d->out = new (std::nothrow) LwElements();
    if (d->out) d->gobj = new (std::nothrow) GObj(*d->out);
    if (d->gobj) d->floor = new (std::nothrow) FloorObj(*d->out);
    if (!d->floor) {
        // DoneFloor copes with a partly made record, as deleting null does nothing. The host is
        // then blanked because it already points at the record.
        DoneFloor(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->floor->IniObj();
    ResetFloor(d);
    // Focus comes after the object is initialised and reset; from then on StoreFloorDbl has a
    // linked copy in the floor object to keep in step.
    d->floor->FocusOptTags();
    d->test = kLwTestUpdate;
    return 0;
}
