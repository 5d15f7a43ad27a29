// The Auto Roof tool's activation, callbacks and build.
#include "hosts/lightwave/classic/AutoRoof.h"

#include <new>

#include "core/objects/host/AutoRoofObj.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Accepts a null record and one whose parts were not all created. The roof object is left alone:
// with started at 0 it is not drawn, and the next build empties it before computing. The stored
// plane also stays, until the next first click replaces it.
void ResetAutoRoof(st_AutoRoofData* d)
{
    if (!d) return;
    d->started = 0;
    if (d->elements) d->elements->Reset(true);
    if (d->gobj) d->gobj->ResetGeom();
}

namespace {
using D = st_AutoRoofData;
using namespace form_cells;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// A position of the options' "Roof" (null when the tree lacks it).
Tag* RoofOptTag(int position)
{
    // The dynamic_cast also gives null when the item at that place is of another type, so callers
    // check a single pointer for every kind of absence.
    Opt* opt = g_opt.Obj();
    RoofOpt* roof = opt ? dynamic_cast<RoofOpt*>(opt->Item(Opt::kRoof)) : nullptr;
    return roof ? roof->TagValueAt(position) : nullptr;
}

// The roof and the footprint were constructed on *elements, so the element set is deleted after
// them. Deleting null does nothing, which lets activation use this function for a record that is
// only partly built.
void DoneAutoRoof(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->roof;
    delete d->gobj;
    delete d->elements;
    delete d;
}

const char* HelpAutoRoof(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

// The outlines the last build found, closed, in brush 1.
void DrawAutoRoof(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    // The started test keeps the outlines of a dropped or reset roof off the screen, because the
    // roof object still holds them after a reset.
    if (access && d->started && d->roof) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        const Container<Cur>& curs = d->roof->m_curs.curs;
        for (int c = 0; c < curs.Count(); ++c)
            if (const Cur* cur = curs[c]) viewport.DRAW_CUR(cur->segs, true, e_Brush(1));
    }
    // Cleared even without a draw access, so one pass answers the request and DirtyAutoRoof stops
    // reporting it.
    d->dirty = 0;
}

int DirtyAutoRoof(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }

// Drop (once started), reset and activate: back to idle.
void EventAutoRoof(void* inst, int code)
{
    D* d = Rec(inst);
    // Codes outside 0 to 2 are ignored. Code 0 is the drop and needs a started roof, while 1 and 2
    // take effect in any state.
    if (!d || code < 0 || code > 2 || (code == 0 && !d->started)) return;
    d->test = kLwTestUpdate;
    ResetAutoRoof(d);
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

// The first click since the reset fixes the plane: its view's axis, top for a view along none.
int DownAutoRoof(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    LwEvent* ev = LwFrame::SceneEvent();
    if (!d || !event || !ev) return 1;
    ev->Down(event, &viewport);
    // Later clicks skip this block, so clicking in another view does not turn a roof that is
    // already standing. A reset clears started and lets the next click choose again.
    if (!d->started) {
        d->started = 1;
        d->plane = AutoRoofBuildAxis(int(ev->NewPAxis()));
    }
    // With Alt held the host is asked for a clone, which keeps the roof built so far; otherwise
    // the current one is updated.
    d->test = (event->flags & kLwToolFlagAltButton) ? kLwTestClone : kLwTestUpdate;
    return 1;
}

// The mouse position does not enter the roof. A move just requests a redraw and a rebuild, and
// before the first click that build returns at once.
void MoveAutoRoof(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    if (!d) return;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
    d->test = kLwTestUpdate;
}

const char* BuildAutoRoof(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->started || !d->elements || !d->gobj || !d->roof) return nullptr;
    LwElements& elements = *d->elements;
    // The set is bound to this build's operation before it is checked, read or written, since each
    // build brings its own op.
    elements.Bind(op);
    // The footprint is read again only when the set reports itself dirty, so rebuilds during a
    // mouse move reuse it. The old geometry is emptied first, or the outlines would pile up in
    // gobj.
    if (elements.CheckDirty()) {
        const OPTIONS* o = options.Obj();
        const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
        d->gobj->ResetGeom();
        elements.AddLwMesh(LwElements::kReadSelected, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->gobj->AllocObjectTopo(true);
    }
    // These are pointers into the option cells, null when a tag or its value type is missing. The
    // build needs all three and writes nothing if one is absent.
    const double* slope = DblOf(RoofOptTag(RoofOpt::kSideSlope));
    const int* cycles = IntOf(RoofOptTag(RoofOpt::kMaxIter));
    const double* freeze = DblOf(OptItemTag(Opt::kFreezeErr));
    GObj& gobj = *d->gobj;
    if (slope && cycles && freeze && (gobj.m_polys.pols.Count() > 0 || gobj.m_curs.curs.Count() > 0)) {
        if (Wrap* wrap = lw_wrap.Obj()) elements.BuildBegin(*wrap);
        AutoRoofObj& roof = *d->roof;
        // The roof object lives across builds so that drawing can use its outlines. Last build's
        // geometry must go before a new roof is computed into it.
        roof.ResetGeom();
        const int type = LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0);
        const double t = LwFrame::PickTolerance();
        // A selection without a closed outline gives no roof and nothing is written.
        if (roof.AllocAutoRoof(gobj, type, *slope, *cycles, *freeze, t, e_PAxis(AutoRoofBuildAxis(d->plane)))) {
            // Polygons and surfaces are written separately, each when present, because the output
            // type decides which of the two the roof holds.
            Polys& p = roof.m_polys;
            if (p.pols.Count() > 0) roof.m_elem.WritePolys(p.pols, p.uvMaps, nullptr);
            if (p.surfs.Count() > 0) roof.m_elem.DrawSurfaces(p.surfs, p.pnts);
        }
    }
    // Reports that nothing is pending, so the host does not build again until a callback or the
    // form sets another test code.
    d->test = kLwTestNothing;
    return nullptr;
}

int TestAutoRoof(void* inst) { return inst ? Rec(inst)->test : 0; }

// The options are saved here, and test goes back to update so that the next use of this record
// starts with a build.
void EndAutoRoof(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    ResetAutoRoof(d);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// The table is positional: each callback must stay in the slot the host expects. The empty slots
// are count, handle, start, adjust and up, which this tool does not take part in.
LwToolFuncs g_funcs = {&DoneAutoRoof, &DrawAutoRoof,  &HelpAutoRoof, &DirtyAutoRoof, nullptr,
                       nullptr,       nullptr,        nullptr,       &DownAutoRoof,  &MoveAutoRoof,
                       nullptr,       &EventAutoRoof, &PanelAutoRoof};
}  // namespace

int Activate_q_AutoRoof(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    // The host structure is filled before the parts are created, so the failure path below has to
    // clear it again, or the host would keep pointers to a deleted record.
    LwFrame::FillTool(host, d, &g_funcs, &TestAutoRoof, &BuildAutoRoof, &EndAutoRoof);
    d->elements = new (std::nothrow) LwElements();
    // Each step depends on the one before, and the single test of d->roof covers a failure of any
    // of them. This relies on NewRecord handing out null pointers.
    if (d->elements) d->gobj = new (std::nothrow) GObj(*d->elements);
    if (d->gobj) d->roof = new (std::nothrow) AutoRoofObj(*d->elements);
    if (!d->roof) {
        DoneAutoRoof(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->roof->IniObj();
    ResetAutoRoof(d);
    d->roof->FocusOptTags();
    d->test = kLwTestUpdate;
    return 0;
}
