// The add-to-3D-library tool's activation and callbacks.
#include "hosts/lightwave/classic/q_lib3D.h"

#include <new>

#include "core/library/Shape3D.h"
#include "core/mesh/CVolumes.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/panelLibrary.h"

namespace {
using D = st_LIB3D;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// The form's hold released, then the library before the elements it was given.
void Donelib3d(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    ReleaseLibraryPanel(d);
    delete d->library;
    delete d->snap;
    delete d->out;
    delete d;
}

const char* Helplib3d(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

// Once a down gave the scene event a viewport: the shape the selection makes in that viewport's
// frame, drawn where it was made (an empty selection reports at every draw).
void Drawlib3d(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    const LwEvent* ev = LwFrame::SceneEvent();
    if (access && o && d->out && d->snap) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        if (const Viewport* clicked = ev ? ev->viewport.Obj() : nullptr) {
            Shape3D shape(*d->out, e_LibType(o->library3D.kind));
            int counter = d->curveIndex;
            CSys<double> placement;
            if (shape.CreateFromScene(ClassicLibraryRoot(), d->snap, &counter, o->library3D.shapeType, -1, placement,
                                      clicked->m_view, Shape3dSettings(), true))
                shape.drawShapeViewport(&viewport, placement);
        }
    }
    d->dirty = 0;
}

int Dirtylib3d(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }

// The selection with its volumes and materials read again when the mesh changed.
const char* Buildlib3d(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->out || !d->snap) return nullptr;
    d->out->Bind(op);
    if (d->out->CheckDirty()) {
        d->snap->FreeSnapObj();
        d->out->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(true);
        d->snap->AllocVolumesUV(true, false);
        GiveMaterials(*d->out, *d->snap);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

// The scene event takes the viewport of the click; no framework tool.
int Downlib3d(void* inst, LwToolEvent* event)
{
    static LwViewport down_viewport;
    D* d = Rec(inst);
    if (!d) return 0;
    LwFrame::Down(event, down_viewport, nullptr, d->test);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 1;
}

int Testlib3d(void* inst) { return inst ? Rec(inst)->test : 0; }

void Endlib3d(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->out) d->out->Reset(true);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&Donelib3d, &Drawlib3d, &Helplib3d, &Dirtylib3d, nullptr, nullptr,    nullptr,
                       nullptr,    &Downlib3d, nullptr,    nullptr,     nullptr, &Panel3dlib};
}  // namespace

void GiveMaterials(LwElements& out, GObj& gobj)
{
    DynamicArray<int> mats, groups;
    out.ReadMat(mats, groups);
    gobj.m_polys.SetMaterials(mats, groups);
    if (CVolumes* volumes = gobj.m_volumes)
        for (int k = 0; k < volumes->objs.Count(); ++k)
            if (CutEdg* volume = volumes->objs[k]) volume->SetMaterials(mats, groups);
}

int Activate_q_lib3d(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    const char* root = RefreshClassicLibraryRoot();
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &Testlib3d, &Buildlib3d, &Endlib3d);
    d->out = new (std::nothrow) LwElements();
    if (d->out) d->snap = new (std::nothrow) CSnap(*d->out, o->snapOptions);
    if (d->snap) d->library = new (std::nothrow) CShapeLibrary();
    if (!d->library) {
        Donelib3d(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->library->IniElemRootPathNotify(d->out, root, SSlave<Cell>());
    d->library->m_records.Add(&o->library3D, 16);
    d->library->ChangeLibIndex_LOCK(0, true);
    d->curveIndex = 0;
    // A viewport another tool's click left in the scene event is not this run's.
    if (LwEvent* ev = LwFrame::SceneEvent()) ev->viewport = SSlave<Viewport>();
    d->test = kLwTestUpdate;
    return 0;
}
