// The rotate tool's activation, callbacks and build.
#include <cmath>

#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/ModifyTools.h"
#include "hosts/lightwave/classic/q_RotTool.h"

// Runs the rotate tool as a set of callbacks sharing one st_RotData record. Activation hands the
// host the record and the callback table, then makes the tool. Input callbacks pass the event to
// shared helpers along with the tool and the record's test and dirty fields; drawing clears dirty.
// A build reads the mesh into the record's sets, turns it by the tool's angle and resets test.
// This counter rises only for builds that reach the rotation.
int rotToolBuilds = 0;

namespace {
using D = st_RotData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

void DoneRot(void* inst)
{
    D* d = Rec(inst);
    LwFrame::DeleteRecord(d);
}

void DrawRot(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        const OPTIONS* o = options.Obj();
        d->tool->DrawHelpers(viewport, false, o && o->rotateShowAngle != 0);
    }
    d->dirty = 0;
}

const char* HelpRot(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyRot(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountRot(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleRot(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int AdjustRot(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    return d ? ModifyTool::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}
int DownRot(void* inst, LwToolEvent* event)
{
    // Static, so the viewport outlives the call, unlike the one DrawRot makes for each draw.
    static LwViewport viewport;
    D* d = Rec(inst);
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}
void EventRot(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int TestRot(void* inst) { return inst ? Rec(inst)->test : 0; }

const char* BuildRot(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->tool || !d->elements || !d->snapElements || !d->gobj || !d->snap) return nullptr;
    ModifyTool::Read(*d->elements, *d->snapElements, *d->gobj, *d->snap, op);
    AngleTool& tool = *d->tool;
    CSys<double> cs;
    // An angle that is not a number would write such points: nothing is built.
    const double angle = tool.AngleValue();
    // NaN compares unequal to 0.0, so the zero test alone would let it through. CalcToolCSys
    // stands last because it fills cs, which is needed only once the angle is usable.
    if (tool.IsPhased() && angle != 0.0 && std::isfinite(angle) && tool.CalcToolCSys(cs)) {
        tool.Refresh();
        const int count = ModifyTool::CopyCount(tool);
        // A refused count skips the rotation, yet test is still reset below.
        if (ModifyTool::CountAllowed(count)) {
            ++rotToolBuilds;
            d->elements->Rotate(cs, angle, 0, count, ModifyTool::SegFull());
        }
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndRot(void* inst, int)
{
    if (D* d = Rec(inst)) LwFrame::End(*d);
}

// Entries are matched by position; a null marks a callback this tool does not supply.
LwToolFuncs g_funcs = {&DoneRot,   &DrawRot, &HelpRot, &DirtyRot, &CountRot, &HandleRot, nullptr,
                       &AdjustRot, &DownRot, nullptr,  nullptr,   &EventRot, &PanelRot};
}  // namespace

int Activate_q_RotTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestRot, &BuildRot, &EndRot);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) AngleTool();
        made = d->tool != nullptr;
    }
    // The order matters: made is tested first, so the tool is not dereferenced when its creation
    // failed.
    if (!made || !ModifyTool::CloneTag(*d->tool, CsCloned::kEnabled) ||
        !form_cells::StoreDirt(d->tool->TagValueAt(AngleTool::kMode), 0)) {
        // FillTool has already given the host this record, so after deleting it the host struct is
        // blanked too; otherwise it would keep pointers to freed memory.
        DoneRot(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    ModifyTool::SetClone(*d->tool, CsCloned::kEnabled, 1);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
