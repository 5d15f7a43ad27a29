// The line magnet tool's activation, callbacks, build and draw.
#include "hosts/lightwave/classic/q_LineMagnet.h"

#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_LineMagnetData;
using V3 = Vec3<double>;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// The tool's draw viewport, made on first use (not before the module's startup).
LwViewport& magnet_draw_viewport()
{
    static LwViewport viewport;
    return viewport;
}

double MagnetDistance()
{
    const OPTIONS* o = options.Obj();
    return o ? o->lineMagnetThreshold : 0.0;
}

// The line's two ends and the unit normal across it in the work plane; false without both
// handles, a length or a direction across (a line along the work plane's normal).
bool Line(const VectorTool& tool, V3& a, V3& b, V3& n)
{
    const Ucs* ucs = tool.WorkUcsC();
    if (!ucs || !tool.IsPivot() || !tool.m_dirHnd.Obj() || !(tool.DistValue() > 0.0)) return false;
    a = tool.m_pivotHnd->m_pos;
    b = tool.m_dirHnd->m_pos;
    n = ucs->CSysC().K.Cross(b - a);
    return n.Length() > 1e-10 && n.Normalize();
}

void DoneLineMagnet(void* inst)
{
    D* d = Rec(inst);
    LwFrame::DeleteRecord(d);
}
const char* HelpLineMagnet(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyLineMagnet(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountLineMagnet(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleLineMagnet(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int AdjustLineMagnet(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    return d ? LwFrame::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}
int DownLineMagnet(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}
void EventLineMagnet(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int TestLineMagnet(void* inst) { return inst ? Rec(inst)->test : 0; }

// The tool and its guides, the band's two edges and a mark at each caught point.
void DrawLineMagnet(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport& viewport = magnet_draw_viewport();
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false);
        V3 a, b, n;
        if (Line(*d->tool, a, b, n)) {
            const V3 off = n * MagnetDistance();
            viewport.DRAW_AXIS(a + off, b + off, BRUSH_DARK_GREEN);
            viewport.DRAW_AXIS(a - off, b - off, BRUSH_DARK_GREEN);
        }
        for (int k = 0; k < d->moved.m_count; ++k) viewport.DRAW_PNT(d->moved.m_array[k], BRUSHSIZE_0, BRUSH_GREEN);
    }
    d->dirty = 0;
}

// On a change in out: in reads every element, out the selected faces, both their topology.
// Then, with a line placed, the magnet.
const char* BuildLineMagnet(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->out || !d->in || !d->gobj || !d->snap || !d->tool) return nullptr;
    d->out->Bind(op);
    d->in->Bind(op);
    if (d->out->CheckDirty()) {
        const OPTIONS* o = options.Obj();
        const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
        d->snap->FreeSnapObj();
        d->gobj->ResetGeom();
        d->in->AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
        d->out->AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
        d->gobj->AllocObjectTopo(false);
    }
    d->moved.m_count = 0;
    V3 a, b, n;
    if (Line(*d->tool, a, b, n)) {
        const Ucs* ucs = d->tool->WorkUcsC();
        d->gobj->Magnet(d->moved, a, b, MagnetDistance(), ucs->CSysC());
    }
    d->test = kLwTestNothing;
    return nullptr;
}
// The frame's end; the marks of the last build go with the geometry.
void EndLineMagnet(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    LwFrame::End(*d);
    d->moved.m_count = 0;
}

// The form slot stays empty until the magnet's form exists.
LwToolFuncs g_funcs = {&DoneLineMagnet,   &DrawLineMagnet,  &HelpLineMagnet,   &DirtyLineMagnet, &CountLineMagnet,
                       &HandleLineMagnet, nullptr,          &AdjustLineMagnet, &DownLineMagnet,  nullptr,
                       nullptr,           &EventLineMagnet, &PanelLineMagnet};
}  // namespace

int Activate_q_LineMagnetTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestLineMagnet, &BuildLineMagnet, &EndLineMagnet);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) VectorTool();
        made = d->tool != nullptr;
    }
    if (!made || !form_cells::StoreDirt(d->tool->TagValueAt(VectorTool::kMode), VectorTool::kModeCentre)) {
        DoneLineMagnet(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
