// The add-to-2D-library tool's activation and callbacks.
#include "hosts/lightwave/classic/lib2d.h"

#include <new>

#include "core/library/Shape2D.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using D = st_LIB2D;
// Keeps the mesh selection as curves and draws the outline box of the shape the form would add to
// the 2D library. Activate_q_lib2d builds one record and gives it to the host with the callback
// table; the callbacks take it back as inst. Buildlib2d fills elements and snap from the mesh,
// Drawlib2d reads them and Endlib2d empties them, while test and dirty hold the answers for
// Testlib2d and Dirtylib2d.
D* Rec(void* inst) { return static_cast<D*>(inst); }

void Donelib2d(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The form is released first, while the record's library still exists; snap then goes before
    // elements, which it was built over.
    ReleaseLib2dForm(d);
    delete d->library;
    delete d->snap;
    delete d->elements;
    delete d;
}

const char* Helplib2d(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

// The outline box of the shape "add shape" would make: one curve's ("Single", the working index
// modulo the curve count) or all curves' ("Multiple"), nothing without curves.
void Drawlib2d(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && o && d->elements && d->snap) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        Shape2D shape(*d->elements, e_LibType(o->library2D.kind));
        // drawShapeViewport gets the address of a copy, so a draw leaves the record's curveIndex
        // as it was.
        int index = d->curveIndex;
        shape.drawShapeViewport(&viewport, o->library2D.shapeType, d->snap, &index);
    }
    d->dirty = 0;
}

int Dirtylib2d(void* inst) { return inst ? LwFrame::Dirty(int(Rec(inst)->dirty)) : 0; }

// The selection read again when the mesh changed; nothing written.
const char* Buildlib2d(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->elements || !d->snap) return nullptr;
    d->elements->Bind(op);
    if (d->elements->CheckDirty()) {
        // The snap objects stand on the old elements, so they are freed before the mesh is read
        // and built again after it. An unchanged mesh skips all three steps.
        d->snap->FreeSnapObj();
        d->elements->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

int Downlib2d(void*, LwToolEvent*) { return 1; }
int Testlib2d(void* inst) { return inst ? int(Rec(inst)->test) : 0; }

// The form saves at every edit: nothing saved here.
void Endlib2d(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&Donelib2d, &Drawlib2d, &Helplib2d, &Dirtylib2d, nullptr, nullptr,    nullptr,
                       nullptr,    &Downlib2d, nullptr,    nullptr,     nullptr, &Panel2dlib};
}  // namespace

int Activate_q_lib2d(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    const char* root = RefreshClassicLibraryRoot();
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &Testlib2d, &Buildlib2d, &Endlib2d);
    d->elements = new (std::nothrow) LwElements();
    // Each object is made only when the one before it exists, so the one test of library below
    // catches a failure at any step. This relies on NewRecord handing out null pointers.
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (d->snap) d->library = new (std::nothrow) CShapeLibrary();
    if (!d->library) {
        // FillTool has already put d into the host's table, so the table is emptied once d is
        // deleted.
        Donelib2d(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->library->IniElemRootPathNotify(d->elements, root, SSlave<Cell>());
    d->library->m_records.Add(&o->library2D, 1);
    d->library->ChangeLibIndex_LOCK(0, true);
    d->curveIndex = 0;
    d->test = kLwTestUpdate;
    return 0;
}
