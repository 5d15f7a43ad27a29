// The scale tool's activation, callbacks and build: the selection scaled about the vector tool's
// pivot by its factor, in one, two or three dimensions chosen by the viewport buttons.
#include "hosts/lightwave/classic/q_ScaleTool.h"

#include <cmath>

#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/ModifyTools.h"

// Scales the selection through callbacks sharing one st_ScaleData record. Activation creates the
// sets and the vector tool, puts the tool in scale mode and adds buttons tied to the scale type
// option. Input callbacks hand events to shared helpers that work on the tool, test and dirty; a
// build reads the mesh again, takes pivot, reference and factor from the tool and scales the
// object, then resets test. The counter rises once per scaling done.
int scaleToolBuilds = 0;

namespace {
using D = st_ScaleData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// The type lives in the option tree, not in the record, so buttons and build see the same value.
// Null when there is no tree.
Tag* ScaleTypeTag()
{
    Opt* opt = g_opt.Obj();
    return opt ? opt->TagValueAt(Opt::kScaleType) : nullptr;
}

void DoneScale(void* inst)
{
    D* d = Rec(inst);
    LwFrame::DeleteRecord(d);
}
void DrawScale(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        const OPTIONS* o = options.Obj();
        d->tool->DrawHelpers(viewport, o && o->scaleShowDistance != 0);
    }
    d->dirty = 0;
}
const char* HelpScale(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyScale(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountScale(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleScale(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int AdjustScale(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    // Without a record the handle index is returned unchanged.
    return d ? ModifyTool::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}
int DownScale(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}
void EventScale(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int TestScale(void* inst) { return inst ? Rec(inst)->test : 0; }

const char* BuildScale(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->tool || !d->elements || !d->snapElements || !d->gobj || !d->snap) return nullptr;
    ModifyTool::Read(*d->elements, *d->snapElements, *d->gobj, *d->snap, op);
    VectorTool& tool = *d->tool;
    CSys<double> cs;
    const Hnd* pivot = tool.m_pivotHnd.Obj();
    const Hnd* reference = tool.m_dirHnd.Obj();
    if (tool.IsPhased() && pivot && reference && tool.CalcToolCSys(cs)) {
        tool.Refresh();
        // A factor that is not a number would write such points: nothing is built.
        const double factor = tool.ScaleValue();
        // Infinite factors are refused as well; zero and negative ones pass.
        if (std::isfinite(factor)) {
            // The type is the button index, so 1 stands for "2D". The fallback 2 equals the index
            // of "3D", used when the option cannot be read.
            d->gobj->Scale(pivot->m_pos, reference->m_pos, LineOptInt(ScaleTypeTag(), 2), factor, cs);
            ++scaleToolBuilds;
        }
    }
    // Reached by skipped builds too, so a tool that is not yet placed does not keep asking for
    // another build.
    d->test = kLwTestNothing;
    return nullptr;
}

void EndScale(void* inst, int)
{
    if (D* d = Rec(inst)) LwFrame::End(*d);
}

LwToolFuncs g_funcs = {&DoneScale,   &DrawScale, &HelpScale, &DirtyScale, &CountScale, &HandleScale, nullptr,
                       &AdjustScale, &DownScale, nullptr,    nullptr,     &EventScale, &PanelScale};
}  // namespace

int Activate_q_ScaleTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestScale, &BuildScale, &EndScale);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) VectorTool();
        made = d->tool != nullptr;
    }
    Tag* type = ScaleTypeTag();
    // The type tag is required because the buttons below dereference it, and made is tested first
    // so that a null tool is not touched.
    if (!made || !type || !form_cells::StoreDirt(d->tool->TagValueAt(VectorTool::kMode), VectorTool::kModeScale)) {
        // Deletes the record; the host struct filled earlier is then blanked so it holds no
        // pointer to it.
        DoneScale(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    static const char* const kLabels[] = {"1D", "2D", "3D"};
    // Each button's index is also its choice value, so the order of the labels must match the
    // values the build passes to Scale.
    for (int i = 0; i < 3; ++i)
        d->tool->AddBToolButton(i, 0, BUTSIZE_25, BUTTYPE_CHOICE, i, LWMakeStringOld(kLabels[i]), *type);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
