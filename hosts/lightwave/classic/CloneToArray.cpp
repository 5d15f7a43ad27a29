// The clone-to-array tool's activation and callbacks.
#include "hosts/lightwave/classic/CloneToArray.h"

#include "hosts/lightwave/classic/CloneHost.h"

namespace {
using D = st_CloneToArrayData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// The scene's engine handle released, then the record: its holders delete clone, gobj, out, snap
// and in in that order.
void DoneArray(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    glvRelease(CloneHost::FormLibrary(d->clone.Obj()));
    LwFrame::ReleaseSnap(d->snap.Obj());
    delete d;
}
void DrawArray(void* inst, LwWireDrawAccess* access) { CloneHost::Draw(Rec(inst), access); }
const char* HelpArray(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyArray(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountArray(void* inst, LwToolEvent*)
{
    return inst ? LwFrame::Count(CloneHost::ToolOf(Rec(inst)->clone.Obj())) : 0;
}
int HandleArray(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(CloneHost::ToolOf(Rec(inst)->clone.Obj()), pos, i) : 0;
}
int AdjustArray(void* inst, LwToolEvent* event, int i) { return CloneHost::Adjust(Rec(inst), event, i); }
// The alternate button keeps what was built (test 4) and starts the next array: the grid is
// reset so the build that follows the commit writes no second set of the same copies.
int DownArray(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    const int answer = CloneHost::Down(d, event, viewport);
    if (d && d->test == kLwTestClone)
        if (BTool* tool = CloneHost::ToolOf(d->clone.Obj())) tool->Reset();
    return answer;
}
void UpClone(void* inst, LwToolEvent* event)
{
    if (D* d = Rec(inst)) CloneHost::Up(event, d->clone.Obj(), d->test, d->dirty);
}
void EventArray(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, CloneHost::ToolOf(d->clone.Obj()), d->test, d->dirty);
}
int TestArray(void* inst) { return inst ? Rec(inst)->test : 0; }
const char* BuildArray(void* inst, LwMeshEditOp* op) { return CloneHost::Build(Rec(inst), op, false); }
void EndArray(void* inst, int) { CloneHost::End(Rec(inst)); }

LwToolFuncs g_funcs = {&DoneArray,   &DrawArray, &HelpArray, &DirtyArray, &CountArray, &HandleArray,      nullptr,
                       &AdjustArray, &DownArray, nullptr,    &UpClone,    &EventArray, &PanelCloneToArray};
}  // namespace

int Activate_CloneToArray(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestArray, &BuildArray, &EndArray);
    if (!CloneHost::CreateOwned(*d, *o, [](LwElements& e, CShapeLibrary* lib) -> ArrayCloneObj* {
            return new (std::nothrow) ArrayCloneObj(e, lib);
        })) {
        DoneArray(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->clone->IniObj();
    CloneHost::IniLibrary(*d->clone, *d->out);
    d->clone->FocusOptTags();
    d->test = kLwTestUpdate;
    return 0;
}
