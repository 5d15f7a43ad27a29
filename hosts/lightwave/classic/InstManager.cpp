// The instance manager's activation, callbacks and build.
#include "hosts/lightwave/classic/InstManager.h"

#include <new>
#include <utility>

#include "core/library/Shape3D.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/servmain.h"

st_InstManagerData* instManager_ref = nullptr;
LwViewport instManager_draw_viewport;

ShpInst TransformedInstance(const ShpInst& read, int rotation, int flipH, int flipV)
{
    ShpInst t = read;
    CSys<double>& cs = t.cs;
    for (int r = 0; r < rotation; ++r) {
        // A quarter turn about the third axis that keeps the footprint in place.
        cs.origin = cs.origin + cs.I * t.size.x;
        const Vec3<double> first = cs.J;
        cs.J = cs.I * -1.0;
        cs.I = first;
        std::swap(t.size.x, t.size.y);
    }
    if (flipH) {
        cs.origin = cs.origin + cs.I * t.size.x;
        cs.I = cs.I * -1.0;
    }
    if (flipV) {
        cs.origin = cs.origin + cs.J * t.size.y;
        cs.J = cs.J * -1.0;
    }
    return t;
}

namespace {
using D = st_InstManagerData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

int FoldedLibType(int v) { return ((v % kInstLibTypes) + kInstLibTypes) % kInstLibTypes; }

void DoneInstManager(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    if (instManager_ref == d) instManager_ref = nullptr;
    glvRelease(d->library);
    delete d->library;
    delete d->snap;
    delete d->elements;
    delete d;
}

void DrawInstManager(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) instManager_draw_viewport.RefreshDraw(access, d->snap);
    d->dirty = 0;
}

const char* HelpInstManager(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyInstManager(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestInstManager(void* inst) { return inst ? Rec(inst)->test : 0; }

// The replacement of one transformed instance by the library's current shape (type, folder and
// name), when the shape has as many snap points as the instance has extra points.
ShpInst Replaced(const ShpInst& t, const Shape3D& shape, e_LibType type, const char* folder, const char* name)
{
    if (shape.m_pivots.m_count != t.pivots.m_count) return t;
    ShpInst n(t.cs, t.size, &t.pivots, &t.cornerAngles, type, folder, name);
    switch (type) {
        case LIB_WINDOW:
        case LIB_DOOR:
            if (shape.m_kind == 0) n.size.z = shape.m_size.z;
            break;
        case LIB_FENCE:
            n.size.z = shape.m_size.z;
            break;
        case LIB_COLUMN:
            n.size.x = shape.m_size.x;
            n.size.z = shape.m_size.z;
            break;
        default:
            break;
    }
    return n;
}

// The selected instances read again: the library follows the first one.
void Reread(D& d, LwMeshEditOp* op)
{
    OPTIONS* o = options.Obj();
    d.snap->FreeSnapObj();
    d.elements->AddLwMesh(LwElements::kReadSelected, kLwTypeSHP3, kLwLayerPrimary, op);
    d.snap->AllocObjectTopo(true);
    const Container<ShpInst>& read = d.snap->m_polys.insts;
    const ShpInst* first = read.Count() > 0 ? read[0] : nullptr;
    if (!first || !o) return;
    const int index = d.library->ChangeFileIndex_LOCK(first->type, first->folder.Text(), first->name.Text());
    if (index >= 0 && index < kInstLibTypes) o->archLibraryType = index;
    else d.library->ChangeLibIndex_LOCK(FoldedLibType(o->archLibraryType), true);
}

const char* BuildInstManager(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->elements || !d->snap || !d->library) return nullptr;
    d->elements->Bind(op);
    if (d->elements->CheckDirty()) Reread(*d, op);
    CShapeLibrary& library = *d->library;
    const int n = library.PresetCount();
    if (n > 0) {
        const int current = ((library.CurPreset() % n) + n) % n;
        library.SetCurPreset(current);
        Shape3D* shape = library.IsPresetValid(current) ? library.ShapeM() : nullptr;
        const st_LIB_OPTIONS* block = library.m_current;
        const bool named =
            block && block->folder >= 0 && block->folder < library.m_dirs.Count() && current < library.m_files.Count();
        if (shape && named) {
            const e_LibType type = e_LibType(block->kind);
            const char* folder = library.m_dirs[block->folder]->name;
            const char* name = library.m_files[current]->name;
            Polys& polys = d->snap->m_polys;
            if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
            polys.RemInst();
            for (int k = 0; k < polys.insts.Count(); ++k) {
                const ShpInst* read = polys.insts[k];
                if (!read) continue;
                ShpInst placed =
                    Replaced(TransformedInstance(*read, d->rotation, d->flipH, d->flipV), *shape, type, folder, name);
                d->elements->WriteShpInst(placed);
            }
        }
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndInstManager(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneInstManager, &DrawInstManager, &HelpInstManager, &DirtyInstManager, nullptr,
                       nullptr,          nullptr,          nullptr,          nullptr,           nullptr,
                       nullptr,          nullptr,          &PanelInstManager};
}  // namespace

int Activate_InstManager(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestInstManager, &BuildInstManager, &EndInstManager);
    const char* root = RefreshClassicLibraryRoot();
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (d->snap) d->library = new (std::nothrow) CShapeLibrary();
    if (!d->library) {
        DoneInstManager(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->library->IniElemRootPathNotify(d->elements, root, SSlave<Cell>());
    st_LIB_OPTIONS* blocks[kInstLibTypes] = {&o->windowLibrary,   &o->doorLibrary,    &o->fenceLibrary,
                                             &o->columnLibrary,   &o->shingleLibrary, &o->elementLibrary,
                                             &o->furnitureLibrary};
    for (st_LIB_OPTIONS* b : blocks) d->library->m_records.Add(b, 16);
    o->archLibraryType = FoldedLibType(o->archLibraryType);
    d->library->ChangeLibIndex_LOCK(o->archLibraryType, true);
    d->test = kLwTestUpdate;
    return 0;
}
