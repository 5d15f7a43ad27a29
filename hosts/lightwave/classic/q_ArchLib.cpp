// The architectural library tool's activation and callbacks: a box placed around the selected
// faces, previewed as the shape they make for the current architectural library.
#include <new>

#include "core/library/Shape3D.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_ArchLib.h"
#include "hosts/lightwave/classic/q_lib3D.h"

namespace {
using D = st_ARCHLIB;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// The form's hold, then the library before the tool and the sets it was given.
void DoneArchLib(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // Goes first because it releases slots that belong to the record's library, which must still
    // exist at that point.
    ReleaseArchLibForm(d);
    delete d->library;
    // Cleared so that DeleteRecord does not meet a pointer to the deleted library.
    d->library = nullptr;
    LwFrame::DeleteRecord(d);
}

const char* HelpArchLib(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

// The tool and its guides; once the box is placed, the shape the faces make in it.
void DrawArchLib(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && o && d->tool && d->out && d->gobj) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport);
        CSys<double> frame;
        if (d->tool->IsPhased() && d->tool->CalcToolCSys(frame)) {
            d->tool->RefreshToolCsys();
            // Without a current block the shape is made with the kind LIB_NONE.
            const st_LIB_OPTIONS* block = d->library ? d->library->m_current : nullptr;
            // The preview shape is a local built anew at each redraw from the faces in gobj and
            // the tool's frame, variant and settings; nothing of it is kept, so a changed setting
            // shows at the next redraw.
            Shape3D shape(*d->out, e_LibType(block ? block->kind : LIB_NONE));
            CSys<double> placement;
            if (shape.CreateFromScene(ClassicLibraryRoot(), d->gobj, nullptr, 1, d->tool->m_variant, placement, frame,
                                      d->tool->m_settings, false))
                shape.drawShapeViewport(&viewport, placement);
        }
    }
    d->dirty = 0;
}

int DirtyArchLib(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int HandleArchLib(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}

// The frame's result is dropped and 0 is returned in every case. The box is refreshed from the
// scene after the frame has moved the handle, and test and dirty are then overwritten, whatever
// the frame left in them.
int AdjustArchLib(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    if (!d) return 0;
    LwFrame::Adjust(event, i, d->tool, d->test, d->dirty);
    if (d->tool) d->tool->RefreshToolBoxFromScene(d->gobj);
    d->dirty = 3;
    d->test = kLwTestUpdate;
    return 0;
}

// Answers 1 whenever there is a record, whatever the frame's Down returned, and asks for both an
// update and a redraw.
int DownArchLib(void* inst, LwToolEvent* event)
{
    static LwViewport down_viewport;
    D* d = Rec(inst);
    if (!d) return 0;
    LwFrame::Down(event, down_viewport, d->tool, d->test);
    if (d->tool) d->tool->RefreshToolBoxFromScene(d->gobj);
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 1;
}

void UpArchLib(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    if (!d) return;
    // The event comes from the frame, not from the host's parameter; without it or the scene the
    // tool's MouseUp is skipped, but the update is still requested.
    LwEvent* ev = LwFrame::SceneEvent();
    if (d->tool && ev && lw_scene.Obj()) d->tool->MouseUp(*ev, *lw_scene.Obj());
    d->test = kLwTestUpdate;
    d->dirty = 1;
}

// Drop, reset and activate: the box reset and the library type's mode applied again.
void EventArchLib(void* inst, int code)
{
    D* d = Rec(inst);
    const OPTIONS* o = options.Obj();
    if (!d || !o || code < 0 || code > 2) return;
    if (d->tool) {
        d->tool->Reset();
        // Follows the reset so that the mode is set on the cleared tool; it is the same call, with
        // the same option, that activation makes.
        d->tool->ChangeMode(o->archLibraryType);
    }
    d->test = kLwTestUpdate;
    d->dirty = 3;
}

int TestArchLib(void* inst) { return inst ? Rec(inst)->test : 0; }

// The faces and the snapping input read again when the mesh changed; the materials every time.
const char* BuildArchLib(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    const OPTIONS* o = options.Obj();
    if (!d || !o || !d->out || !d->in || !d->gobj || !d->snap) return nullptr;
    d->out->Bind(op);
    d->in->Bind(op);
    // The dirt of the selected faces decides for both sets: the snapping input is not asked, and
    // is read again only along with them.
    if (d->out->CheckDirty()) {
        d->snap->FreeSnapObj();
        d->out->AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary, op);
        const int layer = o->snapOptions.snapBackgroundLayers ? kLwLayerAll : kLwLayerPrimary;
        d->in->AddLwMesh(LwElements::kReadAll, 0, layer, op);
        // Each topology is allocated after the set beneath it has been filled: gobj lies over out,
        // snap over in.
        d->gobj->AllocObjectTopo(true);
        d->gobj->AllocVolumesUV(true, false);
        d->snap->AllocObjectTopo(true);
    }
    GiveMaterials(*d->out, *d->gobj);
    d->test = kLwTestNothing;
    return nullptr;
}

void EndArchLib(void* inst, int)
{
    if (D* d = Rec(inst)) LwFrame::End(*d);
}

LwToolFuncs g_funcs = {&DoneArchLib,   &DrawArchLib,  &HelpArchLib,   &DirtyArchLib, nullptr,
                       &HandleArchLib, nullptr,       &AdjustArchLib, &DownArchLib,  nullptr,
                       &UpArchLib,     &EventArchLib, &PanelArchLib};
}  // namespace

int Activate_q_ArchLib(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    // Refreshed before the record exists; the path goes to the library below, and DrawArchLib
    // later asks ClassicLibraryRoot for it.
    const char* root = RefreshClassicLibraryRoot();
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestArchLib, &BuildArchLib, &EndArchLib);
    // Each step runs only if the one before it succeeded, so the single test of the library below
    // catches a failure of the sets, the tool or the library itself.
    if (LwFrame::CreateSets(*d)) d->tool = new (std::nothrow) AddLibTool();
    if (d->tool) d->library = new (std::nothrow) CShapeLibrary();
    if (!d->library) {
        // The host's structure already refers to this record, so it is blanked after the record is
        // gone.
        DoneArchLib(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->library->IniElemRootPathNotify(d->out, root, SSlave<Cell>());
    // The library is given the addresses of blocks inside the options object, so that object must
    // stay in place as long as the library uses them. They are added before ChangeLibIndex_LOCK,
    // which needs the records to select from.
    for (st_LIB_OPTIONS* block : {&o->windowLibrary, &o->doorLibrary, &o->fenceLibrary, &o->columnLibrary,
                                  &o->shingleLibrary, &o->elementLibrary, &o->furnitureLibrary})
        d->library->m_records.Add(block, 16);
    d->library->ChangeLibIndex_LOCK(o->archLibraryType, true);
    // The tool only borrows the library, which the record owns and DoneArchLib deletes. It is set
    // before ChangeMode so that the tool already has its library when the mode is applied.
    d->tool->m_lib = d->library;
    d->tool->ChangeMode(o->archLibraryType);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
