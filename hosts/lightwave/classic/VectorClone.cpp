// The vector clone tool's activation, callbacks and build.
#include "hosts/lightwave/classic/VectorClone.h"

#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/ModifyTools.h"

// Goes up only when MoveBuild reports true, and this file never sets it back to 0.
int vectorCloneBuilds = 0;

namespace {
using D = st_VectorCloneData;
// Callers test inst or the returned pointer, as a null inst comes back as a null record.
D* Rec(void* inst) { return static_cast<D*>(inst); }

void DoneMove(void* inst)
{
    D* d = Rec(inst);
    LwFrame::DeleteRecord(d);
}
void DrawMove(void* inst, LwWireDrawAccess* access)
{
    if (D* d = Rec(inst)) ModifyTool::DrawVector(access, d->snap, d->tool, d->dirty);
}
const char* HelpMove(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyMove(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountMove(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleMove(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int AdjustMove(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    // Without a record the handle index goes back unchanged, as the host passed it in.
    return d ? ModifyTool::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}
int DownMove(void* inst, LwToolEvent* event)
{
    // Static, so the same viewport serves every down.
    static LwViewport viewport;
    D* d = Rec(inst);
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}
void EventMove(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int TestMove(void* inst) { return inst ? Rec(inst)->test : 0; }
// The work is MoveBuild's, which takes the whole record; its result feeds only the counter, and
// the host gets null either way.
const char* BuildMove(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (d && ModifyTool::MoveBuild(*d, op)) ++vectorCloneBuilds;
    return nullptr;
}
void EndMove(void* inst, int)
{
    if (D* d = Rec(inst)) LwFrame::End(*d);
}

// Positional, in the field order of LwToolFuncs; the null entries are callbacks the tool leaves
// out.
LwToolFuncs g_funcs = {&DoneMove,   &DrawMove, &HelpMove, &DirtyMove, &CountMove, &HandleMove,      nullptr,
                       &AdjustMove, &DownMove, nullptr,   nullptr,    &EventMove, &PanelVectorClone};
}  // namespace

int Activate_VectorClone(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestMove, &BuildMove, &EndMove);
    // The tool is created only once the element sets exist, and made records whether both steps
    // succeeded.
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) VectorTool();
        made = d->tool != nullptr;
    }
    Tag* option = OptItemTag(Opt::kVectorCloneCount);
    // count stays null when made is false, so the test below stops at !count before it would reach
    // d->tool.
    Tag* count = made ? ModifyTool::CloneTag(*d->tool, CsCloned::kCount) : nullptr;
    // Storing the vector mode is the last part of the test, so it happens only with both count
    // tags at hand. On failure the record is deleted and the host's struct blanked, leaving no
    // callbacks on freed memory.
    if (!count || !option || !form_cells::StoreDirt(d->tool->TagValueAt(VectorTool::kMode), VectorTool::kModeVector)) {
        DoneMove(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // Both clone switches are set before Finish, so the tool starts out making copies.
    ModifyTool::SetClone(*d->tool, CsCloned::kEnabled, 1);
    ModifyTool::SetClone(*d->tool, CsCloned::kCloned, 1);
    // Ties the tool's own clone count to the count in the options tree; both tags were checked
    // above because this call dereferences them.
    count->ConnectOptRecur(*option);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
