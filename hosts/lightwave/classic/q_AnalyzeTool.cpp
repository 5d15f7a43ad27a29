// The analyze tool: the ends of the primary layer's open curves (mode 0) or only the ends that
// meet no other curve's end (mode 1) marked with rays pointing into their curves; the mesh is
// read, never written.
#include "hosts/lightwave/classic/q_AnalyzeTool.h"

#include <vector>

#include "core/curves/Curs.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_AnalyzeData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

constexpr int kRayPixels = 10;

// The tangent's direction of unit length, reversed for the end that the curve leaves backwards.
void Direct(BRay<double>& ray, double sign)
{
    const double l = ray.direction.Length();
    if (l > 0) ray.direction = ray.direction * (sign / l);
}

void DrawRay(LwViewport& viewport, const BRay<double>& ray)
{
    viewport.DRAW_RAY(ray, BRUSHSIZE_2, kRayPixels, e_Brush(1));
}

// Both ends of every open curve, each along its tangent into the curve.
void DrawOpenEnds(LwViewport& viewport, const Curs& curs)
{
    for (int i = 0; i < curs.curs.Count(); ++i) {
        const Cur* c = curs.curs[i];
        if (!c || c->segs.Count() == 0 || c->IsClosed()) continue;
        BRay<double> ray;
        const BaseSegment<double>& first = *c->segs[0];
        first.CalcTan(ray, first.StartT());
        Direct(ray, 1.0);
        DrawRay(viewport, ray);
        const BaseSegment<double>& last = *c->segs[c->segs.Count() - 1];
        last.CalcTan(ray, last.EndT());
        Direct(ray, -1.0);
        DrawRay(viewport, ray);
    }
}

void DrawUnconnectedEnds(LwViewport& viewport, const Curs& curs)
{
    std::vector<CurEnd> ends;
    curs.CalculateUnconnectedEnds(ends, LwFrame::PickTolerance());
    for (const CurEnd& e : ends) DrawRay(viewport, e.ray);
}

void DoneAnalyze(void* inst)
{
    D* d = Rec(inst);
    // The form goes with the tool: its handles must not outlive it.
    xpanfAnalyze = nullptr;
    panelAnalyze = nullptr;
    if (!d) return;
    delete d->snap;
    delete d->elements;
    delete d;
}

void DrawAnalyze(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && d->snap && o && d->snap->m_curs.curs.Count() > 0) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        // Other modes (a hand-edited file) draw nothing.
        if (o->analyzeShowProblem == 0) DrawOpenEnds(viewport, d->snap->m_curs);
        else if (o->analyzeShowProblem == 1) DrawUnconnectedEnds(viewport, d->snap->m_curs);
    }
    d->dirty = 0;
}

const char* HelpAnalyze(void*, LwToolEvent*) { return nullptr; }
int DirtyAnalyze(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int DownAnalyze(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    return d ? LwFrame::Down(event, viewport, nullptr, d->test) : 0;
}
int TestAnalyze(void* inst) { return inst ? Rec(inst)->test : 0; }

const char* BuildAnalyze(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->elements || !d->snap) return nullptr;
    d->elements->Bind(op);
    if (d->elements->CheckDirty()) {
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
        d->elements->AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(false);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndAnalyze(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) {
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
    }
    if (d->elements) d->elements->Reset(true);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneAnalyze, &DrawAnalyze, &HelpAnalyze, &DirtyAnalyze, nullptr, nullptr,      nullptr,
                       nullptr,      &DownAnalyze, nullptr,      nullptr,       nullptr, &PanelAnalyze};
}  // namespace

int Activate_q_AnalyzeTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestAnalyze, &BuildAnalyze, &EndAnalyze);
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (!d->snap) {
        DoneAnalyze(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->test = kLwTestUpdate;
    d->dirty = 0;
    return 0;
}
