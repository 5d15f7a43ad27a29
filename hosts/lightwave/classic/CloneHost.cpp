// The clone tools' shared host steps.
#include "hosts/lightwave/classic/CloneHost.h"

#include "core/objects/PipeObjOpt.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"

namespace CloneHost {

void IniLibrary(CloneObj& clone, Elements& elements)
{
    BShapeLibrary* library = clone.LibraryP();
    OPTIONS* o = options.Obj();
    if (!library || !o) return;
    {
        SSlave<Cell> none;
        library->IniElemRootPathNotify(&elements, RefreshClassicLibraryRoot(), none);
    }
    // The records are the option blocks themselves, passed by address. Their order fixes the
    // indexes used with ChangeLibIndex_LOCK, so they must all be added before the selection below.
    library->m_records.Add(&o->cloneLibrary1D, 16);
    library->m_records.Add(&o->cloneLibrary2D, 16);
    library->m_records.Add(&o->cloneLibrary3D, 16);
    library->m_records.Add(&o->cloneLibrary0, 16);
    const Tag* type = clone.SrcP() ? clone.SrcP()->TagValueAt(CloneSrcOpt::kType) : nullptr;
    const bool fromLibrary = type && type->Int() == 1;
    library->ChangeLibIndex_LOCK(fromLibrary ? o->cloneLibraryType : 3, true);
}

// Each loop ends at the first null id. Without the host's query functions nothing can be checked,
// and the source counts as live.
bool SourceLive(const LwElements& elements, LwMeshEditOp* op)
{
    if (!op || !op->state || !op->pointInfo || !op->polyInfo) return true;
    for (int i = 0; LwPntID id = elements.InPntID(i); ++i)
        if (!op->pointInfo(op->state, id)) return false;
    for (int p = 0; LwPolID id = elements.InPolID(p); ++p)
        if (!op->polyInfo(op->state, id)) return false;
    return true;
}

void WrapShapeAndMaterials(CloneObj& clone, Elements& elements)
{
    BShapeLibrary* library = clone.LibraryP();
    if (!library) return;
    const int n = library->PresetCount();
    if (n <= 0) return;
    const int v = library->CurPreset();
    // n is above 0 here, so the remainder is defined. With 5 shapes, -1 wraps to 4 and 7 to 2.
    const int wrapped = ((v % n) + n) % n;
    library->SetCurPreset(wrapped);
    if (!library->IsPresetValid(wrapped)) return;
    if (LwScene* scene = lw_scene.Obj()) {
        LwWrap wrap(*scene);
        elements.WriteMat(wrap);
    }
}

void Up(LwToolEvent* event, CloneObj* clone, int& test, int& dirty)
{
    // Static because the event is given its address, which has to stay valid after this call.
    static LwViewport viewport;
    LwEvent* ev = LwFrame::SceneEvent();
    if (event && ev) {
        ev->Down(event, &viewport);
        // Down fills the event as a press, so the type is changed afterwards and before the clone
        // sees it.
        ev->type = MOUSE_UP;
        if (clone) clone->Mouse(*lw_scene.Obj());
    }
    test = kLwTestUpdate;
    dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

}  // namespace CloneHost
