// The clone-to-line tool's activation and callbacks.
#include "hosts/lightwave/classic/CloneToLine.h"

#include "core/scene/ValType.h"
#include "core/tools/NetTool.h"
#include "hosts/lightwave/classic/CloneHost.h"

namespace {
using D = st_CloneToLineData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

void DoneClone(void* inst)
{
    if (!inst) return;
    // The form lets go of the record before CloneHost::Done gets it, so its "Close" and "Delete
    // last" buttons cannot reach a record that is gone.
    ReleaseCloneToLineForm();
    CloneHost::Done(Rec(inst));
}
void DrawClone(void* inst, LwWireDrawAccess* access) { CloneHost::Draw(Rec(inst), access); }
const char* HelpClone(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyClone(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountClone(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(CloneHost::ToolOf(Rec(inst)->clone)) : 0; }
int HandleClone(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(CloneHost::ToolOf(Rec(inst)->clone), pos, i) : 0;
}
int AdjustClone(void* inst, LwToolEvent* event, int i) { return CloneHost::Adjust(Rec(inst), event, i); }
int DownClone(void* inst, LwToolEvent* event)
{
    // One viewport serves every press and every instance of the tool, and keeps its state between
    // calls.
    static LwViewport viewport;
    return CloneHost::Down(Rec(inst), event, viewport);
}
void UpClone(void* inst, LwToolEvent* event)
{
    if (D* d = Rec(inst)) CloneHost::Up(event, d->clone, d->test, d->dirty);
}
void EventClone(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, CloneHost::ToolOf(d->clone), d->test, d->dirty);
}
int TestClone(void* inst) { return inst ? Rec(inst)->test : 0; }

// The net tool's value type readied for the copies' build: weights adjusted in curve mode,
// unmarked otherwise.
void PrepareValType(D& d)
{
    // Each link of the chain may be null. Without a value type nothing happens; without a mode tag
    // the type is reset like any other mode, so only a stored 1 leads to SetWeightDirt.
    NetTool* tool = d.clone ? d.clone->ToolP() : nullptr;
    ValType* type = tool ? tool->ValTypeP() : nullptr;
    const Tag* mode = d.clone && d.clone->DataP() ? d.clone->DataP()->TagValueAt(LineCloneOpt::kMode) : nullptr;
    if (!type) return;
    if (mode && mode->Int() == 1) {
        ec_ValAdjust adjust;
        adjust.IntM() = 1;
        type->SetWeightDirt(adjust);
    } else {
        type->ResetDirt();
    }
}
const char* BuildClone(void* inst, LwMeshEditOp* op)
{
    // The extra step is what sets this build apart from the array and radial tools' builds, which
    // pass none.
    return CloneHost::Build(Rec(inst), op, false, [](D& d) { PrepareValType(d); });
}
void EndClone(void* inst, int) { CloneHost::End(Rec(inst)); }

// The entries are positional: a callback must stay in its slot, and nullptr holds the place of one
// the tool does not offer. Test, build and end are passed to FillTool instead.
LwToolFuncs g_funcs = {&DoneClone,   &DrawClone, &HelpClone, &DirtyClone, &CountClone, &HandleClone,     nullptr,
                       &AdjustClone, &DownClone, nullptr,    &UpClone,    &EventClone, &PanelCloneToLine};
}  // namespace

int Activate_CloneToLine(int version, LwGlobalFunc global, void* local, void*)
{
    // Checked before local is cast, since its layout depends on the interface version.
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestClone, &BuildClone, &EndClone);
    // The nothrow new turns a failed allocation into a null pointer rather than an exception.
    const bool made = CloneHost::Activate(
        *d, [](LwElements& e, CShapeLibrary* lib) -> LineCloneObj* { return new (std::nothrow) LineCloneObj(e, lib); });
    if (!made) {
        // FillTool has already put d into the host's structure, so after the clean-up that
        // structure is blanked too, or it would still point at the old record.
        DoneClone(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    return 0;
}
