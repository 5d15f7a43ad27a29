// The clone-to-surface tool's activation and callbacks.
#include "hosts/lightwave/classic/CloneToSurface.h"

#include "core/tools/SurfTool.h"
#include "hosts/lightwave/classic/CloneHost.h"

namespace {
using D = st_CloneToSurfaceData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// The scene's engine handle released, then the record: its holders delete clone, gobj, out, snap
// and in in that order.
void DoneSpray(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The form's globals are cleared while the record still exists. The library and the snap are
    // reached through its members, so both releases must also come before the delete.
    ReleaseCloneToSurfaceForm();
    glvRelease(CloneHost::FormLibrary(d->clone.Obj()));
    LwFrame::ReleaseSnap(d->snap.Obj());
    delete d;
}
void DrawSpray(void* inst, LwWireDrawAccess* access) { CloneHost::Draw(Rec(inst), access); }
const char* HelpSpray(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtySpray(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountSpray(void* inst, LwToolEvent*)
{
    return inst ? LwFrame::Count(CloneHost::ToolOf(Rec(inst)->clone.Obj())) : 0;
}
int HandleSpray(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(CloneHost::ToolOf(Rec(inst)->clone.Obj()), pos, i) : 0;
}
int AdjustSpray(void* inst, LwToolEvent* event, int i) { return CloneHost::Adjust(Rec(inst), event, i); }
int DownSpray(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    return CloneHost::Down(Rec(inst), event, viewport);
}
void UpClone(void* inst, LwToolEvent* event)
{
    if (D* d = Rec(inst)) CloneHost::Up(event, d->clone.Obj(), d->test, d->dirty);
}
// Drop, reset, activate and the fourth tool event reset the picks.
void EventSpray(void* inst, int code)
{
    D* d = Rec(inst);
    // Codes 0 to 3 are all treated alike; -1 or 4, say, leaves the picks and flags untouched.
    // Without a tool there are no picks to reset, but the update and redraw are still requested.
    if (!d || code < 0 || code > 3) return;
    if (BTool* tool = CloneHost::ToolOf(d->clone.Obj())) tool->Reset();
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}
int TestSpray(void* inst) { return inst ? Rec(inst)->test : 0; }

// The mesh read again on a change and turned into faceted surfaces to scatter on (the polygons,
// their point index and the UV maps dropped); with a picked surface the copies made and written
// in the clone's own system.
const char* BuildSpray(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    // The build dereferences these four holders without further checks; gobj is not used here.
    if (!d || !d->in || !d->out || !d->snap || !d->clone) return nullptr;
    d->out->Bind(op);
    d->in->Bind(op);
    // With the source gone a warning is queued and the test code cleared, and the build ends
    // before the mesh is read or a copy written.
    if (!CloneHost::SourceLive(*d->out, op)) {
        msg.AddMessageToQueue(Messages::kWarning, LWMakeString(CloneHost::kSourceGone));
        d->test = kLwTestNothing;
        return nullptr;
    }
    // The surfaces are rebuilt only when the input reports a change; otherwise the build scatters
    // on those already in the snap.
    if (d->in->CheckDirty()) {
        const OPTIONS* o = options.Obj();
        const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
        // The old geometry goes before the new read. The conversions below need the polygons, so
        // the resets can only follow them.
        d->snap->FreeSnapObj();
        d->in->AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->snap->Alloc(true, false, true, false, false, false);
        Polys& polys = d->snap->m_polys;
        polys.PolysToFSurf(nullptr);
        polys.NSurfToFSurf(1e-10);
        polys.pols.Reset();
        polys.polTopo.Reset();
        polys.uvMaps.Reset();
        // The selection is read as the source only while out holds no input points and no first
        // polygon, so a later mesh change does not add the same source again.
        if (d->out->inPnts.m_count == 0 && !d->out->InPolID(0))
            d->out->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    }
    SurfTool* tool = d->clone->ToolP();
    // Without a picked zone nothing is written, yet the test code is still cleared below.
    if (tool && tool->m_zones.Count() > 0) {
        if (Wrap* wrap = lw_wrap.Obj()) d->out->BuildBegin(*wrap);
        // The previous copies are cleared before AllocClone makes new ones over the snap's
        // surfaces; Write comes last, once the copies exist.
        d->clone->ResetGeom();
        d->clone->Refresh();
        d->clone->AllocClone(d->snap.Obj(), LwFrame::PickTolerance());
        tool->EnableSubHnds(false);
        CSys<double> cs;
        d->clone->CalcObjCSys(cs);
        d->clone->Write();
    }
    d->test = kLwTestNothing;
    return nullptr;
}
void EndSpray(void* inst, int) { CloneHost::End(Rec(inst)); }

LwToolFuncs g_funcs = {&DoneSpray,   &DrawSpray, &HelpSpray, &DirtySpray, &CountSpray, &HandleSpray,        nullptr,
                       &AdjustSpray, &DownSpray, nullptr,    &UpClone,    &EventSpray, &PanelCloneToSurface};
}  // namespace

int Activate_CloneToSurface(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    // The options are required here as well, because CreateOwned receives them by dereference.
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestSpray, &BuildSpray, &EndSpray);
    if (!CloneHost::CreateOwned(*d, *o, [](LwElements& e, CShapeLibrary* lib) -> SurfaceCloneObj* {
            return new (std::nothrow) SurfaceCloneObj(e, lib);
        })) {
        // The host already holds d from FillTool, so its structure is blanked once the record is
        // deleted.
        DoneSpray(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // From here on clone, snap and out are used unguarded, which relies on CreateOwned having
    // succeeded. The tool keeps a plain pointer to the snap; that holds because the record
    // declares clone after snap and so destroys it first.
    d->clone->IniObj();
    // The picking tool works on the mesh in reads.
    if (SurfTool* tool = d->clone->ToolP()) tool->m_snap = static_cast<const Snap*>(d->snap.Obj());
    CloneHost::IniLibrary(*d->clone, *d->out);
    d->clone->FocusOptTags();
    d->test = kLwTestUpdate;
    return 0;
}
