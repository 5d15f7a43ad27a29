// The add-to-1D-library tool's activation and callbacks.
#include "hosts/lightwave/classic/q_lib1D.h"

#include <new>

#include "core/library/Shape2D.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/panelLibrary.h"

namespace {
using D = st_LIB1D;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// The form's hold released, then the library before the elements it was given.
void Donelib1d(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    ReleaseLibraryPanel(d);
    delete d->library;
    delete d->snap;
    delete d->out;
    delete d;
}

const char* Helplib1d(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

// The guide of the curve "add shape" takes next: its box's bottom rectangle ("Freeform") or the
// line from its start to its end ("Aligned"); nothing without curves.
void Drawlib1d(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && o && d->out && d->snap) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        Shape1D shape(*d->out, e_LibType(o->library1D.kind));
        shape.drawShapeViewport(&viewport, o->library1D.shapeType, d->snap, &d->curveIndex);
    }
    d->dirty = 0;
}

int Dirtylib1d(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }

// The selection read again at every build; nothing written.
const char* Buildlib1d(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->out || !d->snap) return nullptr;
    d->snap->FreeSnapObj();
    d->out->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    d->snap->AllocObjectTopo(false);
    d->test = kLwTestNothing;
    return nullptr;
}

int Downlib1d(void*, LwToolEvent*) { return 1; }
int Testlib1d(void* inst) { return inst ? Rec(inst)->test : 0; }

// The form saves at every edit: nothing saved here.
void Endlib1d(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->out) d->out->Reset(true);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&Donelib1d, &Drawlib1d, &Helplib1d, &Dirtylib1d, nullptr, nullptr,    nullptr,
                       nullptr,    &Downlib1d, nullptr,    nullptr,     nullptr, &Panel1dlib};
}  // namespace

int Activate_q_lib1d(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    const char* root = RefreshClassicLibraryRoot();
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &Testlib1d, &Buildlib1d, &Endlib1d);
    d->out = new (std::nothrow) LwElements();
    if (d->out) d->snap = new (std::nothrow) CSnap(*d->out, o->snapOptions);
    if (d->snap) d->library = new (std::nothrow) CShapeLibrary();
    if (!d->library) {
        Donelib1d(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->library->IniElemRootPathNotify(d->out, root, SSlave<Cell>());
    d->library->m_records.Add(&o->library1D, 16);
    d->library->ChangeLibIndex_LOCK(0, true);
    d->curveIndex = 0;
    d->test = kLwTestUpdate;
    return 0;
}
