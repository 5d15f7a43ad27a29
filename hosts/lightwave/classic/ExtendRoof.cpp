// The Extend Roof tool's activation, callbacks and build.
#include "hosts/lightwave/classic/ExtendRoof.h"

#include <new>

#include "core/objects/host/ExtendRoofObj.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/AutoRoof.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// The axis and the roof object are left alone: the next first click sets the axis again, and the
// build clears the roof before using it.
void ResetExtendRoof(st_ExtendRoofData* d)
{
    if (!d) return;
    d->started = 0;
    if (d->out) d->out->Reset(true);
    if (d->gobj) d->gobj->ResetGeom();
}

namespace {
using D = st_ExtendRoofData;
using namespace form_cells;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Null when the options or their roof entry are missing; the build then skips the roof if the
// extend or thickness value cannot be had.
Tag* RoofOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    RoofOpt* roof = opt ? dynamic_cast<RoofOpt*>(opt->Item(Opt::kRoof)) : nullptr;
    return roof ? roof->TagValueAt(position) : nullptr;
}

// The objects built over out go before it.
void DoneExtendRoof(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->roof;
    delete d->gobj;
    delete d->out;
    delete d;
}

const char* HelpExtendRoof(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

void DrawExtendRoof(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    // There is no wireframe of its own to draw, since the rebuilt mesh is the preview. The dirty
    // flags are cleared even without draw access.
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
    }
    d->dirty = 0;
}

int DirtyExtendRoof(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }

// Drop (once started), reset and activate: back to idle.
void EventExtendRoof(void* inst, int code)
{
    D* d = Rec(inst);
    // Codes are 0 drop, 1 reset, 2 activate. A drop before the first click is ignored, as there is
    // nothing to discard.
    if (!d || code < 0 || code > 2 || (code == 0 && !d->started)) return;
    // The update makes the host build again, and with started back at 0 that build returns before
    // writing anything.
    d->test = kLwTestUpdate;
    ResetExtendRoof(d);
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

// The first click since the reset fixes the up axis: its view's, top for a view along none.
int DownExtendRoof(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    LwEvent* ev = LwFrame::SceneEvent();
    if (!d || !event || !ev) return 1;
    // The event has to take in the click first, because the axis read below comes from it.
    ev->Down(event, &viewport);
    if (!d->started) {
        d->started = 1;
        d->axis = AutoRoofBuildAxis(int(ev->NewPAxis()));
    }
    // The alternate button asks the host to keep the present result and begin another; a plain
    // click reworks the current one.
    d->test = (event->flags & kLwToolFlagAltButton) ? kLwTestClone : kLwTestUpdate;
    return 1;
}

void MoveExtendRoof(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    if (!d) return;
    // The position is not used; a move only asks for a redraw and a rebuild.
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
    d->test = kLwTestUpdate;
}

const char* BuildExtendRoof(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    // Before the first click there is no axis, so the build leaves the mesh untouched. A null
    // result tells the host there was no error.
    if (!d || !d->started || !d->out || !d->gobj || !d->roof || !o) return nullptr;
    LwElements& out = *d->out;
    out.Bind(op);
    // The selection is read again only when the elements report a change; otherwise a new extend
    // or thickness reuses the object from the last read.
    if (out.CheckDirty()) {
        const bool background = o->snapOptions.snapBackgroundLayers != 0;
        d->gobj->ResetGeom();
        out.AddLwMesh(LwElements::kReadSelected, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->gobj->AllocObjectTopo(true);
    }
    GObj& gobj = *d->gobj;
    const double* extend = DblOf(RoofOptTag(RoofOpt::kExtend));
    const double* thickness = DblOf(RoofOptTag(RoofOpt::kThickness));
    const int reduce = LineOptInt(RoofOptTag(RoofOpt::kReduce), 0);
    if (extend && thickness && gobj.m_polys.pols.Count() > 0) {
        if (Wrap* wrap = lw_wrap.Obj()) out.BuildBegin(*wrap);
        ExtendRoofObj& roof = *d->roof;
        roof.ResetGeom();
        // AllocExtendRoof fills this list with the source polygons that the roof takes the place
        // of.
        DynamicArray<int> replaced;
        // A stored axis past the six planes (the form's seventh place) builds as top.
        roof.AllocExtendRoof(replaced, gobj, *extend, *thickness, reduce != 0, e_PAxis(AutoRoofBuildAxis(d->axis)));
        Polys& p = roof.m_polys;
        // The originals are removed only once the roof has polygons, so a selection that yields no
        // roof stays as it is.
        if (p.pols.Count() > 0) {
            gobj.m_polys.RemPolys(replaced);
            roof.m_elem.WritePolys(p.pols, p.uvMaps, nullptr);
            if (p.surfs.Count() > 0) roof.m_elem.DrawSurfaces(p.surfs, p.pnts);
        }
    }
    // Clears the request, so the host does not build again until a callback sets it.
    d->test = kLwTestNothing;
    return nullptr;
}

int TestExtendRoof(void* inst) { return inst ? Rec(inst)->test : 0; }

// Keeping and discarding are handled alike, so the end code is ignored. The form's values are
// saved here, and the tool stays ready for another edit.
void EndExtendRoof(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    ResetExtendRoof(d);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// The entries are positional. The empty handle slots mean this tool shows no handles and works
// from clicks, moves and the form.
LwToolFuncs g_funcs = {&DoneExtendRoof, &DrawExtendRoof,  &HelpExtendRoof, &DirtyExtendRoof, nullptr,
                       nullptr,         nullptr,          nullptr,         &DownExtendRoof,  &MoveExtendRoof,
                       nullptr,         &EventExtendRoof, &PanelExtendRoof};
}  // namespace

int Activate_q_ExtendRoof(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestExtendRoof, &BuildExtendRoof, &EndExtendRoof);
    d->out = new (std::nothrow) LwElements();
    // Each object is built over the one before it, so the single test of roof below covers all
    // three allocations. This relies on NewRecord handing out null pointers.
    if (d->out) d->gobj = new (std::nothrow) GObj(*d->out);
    if (d->gobj) d->roof = new (std::nothrow) ExtendRoofObj(*d->out);
    if (!d->roof) {
        // This frees the record too, so the host's structure is emptied next to keep it from
        // calling back with a dead pointer.
        DoneExtendRoof(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->roof->IniObj();
    ResetExtendRoof(d);
    d->roof->FocusOptTags();
    d->test = kLwTestUpdate;
    return 0;
}
