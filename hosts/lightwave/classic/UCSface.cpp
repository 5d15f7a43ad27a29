// The UCS face tool's activation and callbacks: the mode auto from the first down, fixed (with
// the face system stored and saved) when a placed tool is dropped.
#include "hosts/lightwave/classic/UCSface.h"

#include "core/foundation/Language.h"
#include "core/gx/viewport/Viewport.h"
#include "core/options/OptionsFile.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/panelSnapOptions.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"

namespace {
using D = st_UCSfaceData;
// Every callback gets the record as the untyped pointer that FillTool was given with the
// callbacks, so this cast holds only for that pointer.
D* Rec(void* inst) { return static_cast<D*>(inst); }

// As used here, mode 1 is auto, set by a down, and 2 is fixed, set by a drop; the help text treats
// 0 as disabled. Without the tag or its cell the mode stays as it was.
void SetMode(int mode)
{
    if (Tag* t = UcsModeTag())
        if (int* cell = t->IntDirt()) *cell = mode;
}

// The draw viewport, made on first use (not before the module's startup).
LwViewport& DrawViewport()
{
    static LwViewport viewport;
    return viewport;
}

// Also the failure path of the activation, so snap, in and tool may still be null. The snap is
// released from the frame before it is deleted, and in goes after it because the snap was built
// over in.
void DoneUCSface(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    ReleaseUCSfaceForm();
    delete d->tool;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    delete d->in;
    delete d;
}

// The frame's help runs for its effect and its result is dropped: text comes back only while the
// mode reads 0, and a missing mode tag gives none.
const char* HelpUCSface(void* inst, LwToolEvent*)
{
    if (!inst) return nullptr;
    LwFrame::Help();
    const Tag* t = UcsModeTag();
    return t && t->Int() == 0 ? LWMakeString("UCS disabled!") : nullptr;
}

int CountUCSface(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleUCSface(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int AdjustUCSface(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    if (!d) return i;
    const int r = LwFrame::Adjust(event, i, d->tool, d->test, d->dirty);
    // Saved after every adjust, so the file follows the drag and does not wait for the drop.
    SaveOptions(options, g_opt);
    return r;
}

void DrawUCSface(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport& viewport = DrawViewport();
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        CSys<double> cs;
        // The axes appear only once the tool is phased and yields a system; before that only the
        // tool itself is drawn.
        if (d->tool->IsPhased() && d->tool->CalcToolCSys(cs)) viewport.DRAW_CSYS(cs, e_Brush(1), 50);
    }
    d->dirty = 0;
}

int DirtyUCSface(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
void EventUCSface(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int TestUCSface(void* inst) { return inst ? Rec(inst)->test : 0; }

int DownUCSface(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    if (!d || !d->tool) return 0;
    // The mode turns auto before the frame handles the click, and so also when an earlier drop had
    // left it fixed.
    SetMode(1);
    LwFrame::Down(event, viewport, d->tool, d->test);
    LwEvent* ev = LwFrame::SceneEvent();
    // The tool gets the event once more as a move after the down, then a refresh, so the click
    // itself already positions it without waiting for a drag.
    if (ev && lw_scene.Obj()) d->tool->MouseMove(*ev, *lw_scene);
    d->tool->Refresh();
    return 1;
}

// Adds no geometry: the build only gives the snapping a current mesh. The tool is refreshed
// whether or not the mesh was read, and test then reports nothing to do.
const char* BuildUCSface(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->in || !d->snap || !d->tool) return nullptr;
    StairReadMesh(*d->in, *d->snap, op);
    d->tool->Refresh();
    d->test = kLwTestNothing;
    return nullptr;
}

void EndUCSface(void* inst, int)
{
    D* d = Rec(inst);
    if (!d || !d->tool) return;
    // Only a placed tool fixes the UCS (written after the tool's reset, which hands its work UCS
    // to the live one); the mode is saved with it.
    CSys<double> cs;
    // The system is taken before the reset below, while the tool still holds it; placed and cs
    // carry it past that point. An unphased tool is not asked for one.
    const bool placed = d->tool->IsPhased() && d->tool->CalcToolCSys(cs);
    // The snap's data goes first, since it was built from the elements that the next line resets.
    if (d->snap) d->snap->FreeSnapObj();
    if (d->in) d->in->Reset(true);
    d->tool->Reset();
    if (placed) {
        StoreUcs(cs);
        SetMode(2);
        SaveOptions(options, g_opt);
    }
    showSNAPpanel(true);
    showSNAPpanel(true);
    d->test = kLwTestUpdate;
}

// The entries are positional and must follow the field order of LwToolFuncs; a null entry is a
// callback this tool does not supply.
LwToolFuncs g_funcs = {&DoneUCSface,   &DrawUCSface,  &HelpUCSface,   &DirtyUCSface, &CountUCSface,
                       &HandleUCSface, nullptr,       &AdjustUCSface, &DownUCSface,  nullptr,
                       nullptr,        &EventUCSface, &PanelUCSface};
}  // namespace

void StoreUcs(const CSys<double>& cs)
{
    Ucs* prev = lw_scene.Obj() ? lw_scene->PrevUcsDefer() : nullptr;
    // Either of the two may be null and is skipped, so the live system is still written when there
    // is no scene.
    for (Ucs* u : {lw_ucs.Obj(), prev})
        if (u) {
            u->m_csys = cs;
            u->m_defined = true;
        }
}

bool StoreUCSface(st_UCSfaceData& d)
{
    CSys<double> cs;
    // False leaves both stored systems untouched, because StoreUcs is reached only with a computed
    // cs.
    if (!d.tool || !d.tool->IsPhased() || !d.tool->CalcToolCSys(cs)) return false;
    StoreUcs(cs);
    return true;
}

int Activate_q_UCSface(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestUCSface, &BuildUCSface, &EndUCSface);
    d->in = new (std::nothrow) LwElements();
    if (d->in) d->snap = new (std::nothrow) CSnap(*d->in, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) PointCsTool();
    }
    // Elements, snap and tool are made in a chain, each only if the one before exists, so a null
    // tool stands for a failure at any step. The record is freed and the host's struct blanked,
    // which leaves it no callback on freed memory.
    if (!d->tool) {
        DoneUCSface(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
