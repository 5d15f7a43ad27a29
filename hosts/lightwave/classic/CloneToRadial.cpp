// The clone-to-radial tool's activation and callbacks.
#include "hosts/lightwave/classic/CloneToRadial.h"

#include "hosts/lightwave/classic/CloneHost.h"

namespace {
using D = st_CloneToRadialData;
// Null passes through unchanged, so callers test either inst or the result. The unnamed namespace
// keeps this Rec, UpClone and g_funcs apart from those of the sibling tools.
D* Rec(void* inst) { return static_cast<D*>(inst); }

// The record goes straight to the shared clean-up; there is no form release step before it as in
// the line and surface tools.
void DoneRadial(void* inst) { CloneHost::Done(Rec(inst)); }
void DrawRadial(void* inst, LwWireDrawAccess* access) { CloneHost::Draw(Rec(inst), access); }
const char* HelpRadial(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyRadial(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountRadial(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(CloneHost::ToolOf(Rec(inst)->clone)) : 0; }
int HandleRadial(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(CloneHost::ToolOf(Rec(inst)->clone), pos, i) : 0;
}
int AdjustRadial(void* inst, LwToolEvent* event, int i) { return CloneHost::Adjust(Rec(inst), event, i); }
int DownRadial(void* inst, LwToolEvent* event)
{
    // Being static, the viewport is built on the first press and then shared by all later ones,
    // whichever record they come from.
    static LwViewport viewport;
    return CloneHost::Down(Rec(inst), event, viewport);
}
void UpClone(void* inst, LwToolEvent* event)
{
    if (D* d = Rec(inst)) CloneHost::Up(event, d->clone, d->test, d->dirty);
}
void EventRadial(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, CloneHost::ToolOf(d->clone), d->test, d->dirty);
}
// Reports the stored code without changing it; a null record answers 0.
int TestRadial(void* inst) { return inst ? Rec(inst)->test : 0; }
const char* BuildRadial(void* inst, LwMeshEditOp* op) { return CloneHost::Build(Rec(inst), op, false); }
void EndRadial(void* inst, int) { CloneHost::End(Rec(inst)); }

// Filled by position, with nullptr in the seventh and tenth slots. The table is shared by all
// activations, so anything belonging to one instance has to live in its record.
LwToolFuncs g_funcs = {&DoneRadial,   &DrawRadial, &HelpRadial, &DirtyRadial, &CountRadial, &HandleRadial,      nullptr,
                       &AdjustRadial, &DownRadial, nullptr,     &UpClone,     &EventRadial, &PanelCloneToRadial};
}  // namespace

int Activate_CloneToRadial(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    // Nothing has been allocated up to here, so these early exits need no clean-up.
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestRadial, &BuildRadial, &EndRadial);
    const bool made = CloneHost::Activate(*d, [](LwElements& e, CShapeLibrary* lib) -> RadialCloneObj* {
        return new (std::nothrow) RadialCloneObj(e, lib);
    });
    // The host structure was filled before the objects were made, so a failure has to undo both:
    // the record first, then the host's callbacks and its pointer to that record.
    if (!made) {
        DoneRadial(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    return 0;
}
