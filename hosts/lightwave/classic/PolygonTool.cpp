// The Polygon tool's activation, callbacks and build.
#include "hosts/lightwave/classic/PolygonTool.h"

#include "core/foundation/Bbox.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

VectorArray<Vec3<double>, double> chain;

Tag* PolOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    PolObjOpt* p = opt ? dynamic_cast<PolObjOpt*>(opt->Item(Opt::kPol)) : nullptr;
    return p ? p->TagValueAt(position) : nullptr;
}

namespace {
using D = st_PolygonData;

bool PolOn(int position) { return LineOptInt(PolOptTag(position), 0) != 0; }

void DonePolygon(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    ReleasePolygonForm();
    delete d->tool;
    d->tool = nullptr;
    LwFrame::DeleteSets(d->out, d->in, d->polys, d->snap);
    delete d;
}

void DrawPolygon(void* inst, LwWireDrawAccess* access)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        // Two points make no polygon yet: their segment shows where it starts.
        if (chain.m_count == 2) viewport.DRAW_LINE(chain.m_array[0], chain.m_array[1], BRUSH_DARK_GREEN);
        d->tool->Draw(viewport);
        const LwEvent* ev = LwFrame::SceneEvent();
        const bool constrain = ev && (ev->keys & BEvent::kKeyShift) != 0;
        d->tool->DrawHelpers(viewport, constrain, PolOn(PolObjOpt::kShowDist), PolOn(PolObjOpt::kShowAng), false,
                             PolOn(PolObjOpt::kShowId), false);
    }
    d->dirty = 0;
}

const char* HelpPolygon(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }

// The frame's reads with the polygon set in the place of the volumes: every polygon type of the
// selection, the engine's topology, the polygons with their UVs.
void Reread(D& d, LwMeshEditOp* op)
{
    d.out->Bind(op);
    d.in->Bind(op);
    if (!d.in->CheckDirty()) return;
    const OPTIONS* o = options.Obj();
    const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
    d.snap->FreeSnapObj();
    d.polys->Reset();
    d.in->AddLwMesh(LwElements::kReadAll, 0, background ? kLwLayerAll : kLwLayerPrimary, op);
    d.out->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    d.snap->AllocObjectTopo(false);
    d.polys->AddFromElem(true, true, false, false);
}

// The polygon through the chain with the overlapping polygons: joined into them with Join, turned
// to the view with Align, written with the polygons it changed (Join) or alone.
void WritePolygon(D& d, Wrap& wrap)
{
    const double t = LwFrame::PickTolerance();
    Polys& polys = *d.polys;
    Polys::Box box;
    box.Set(chain.m_array, chain.m_count);
    DynamicArray<int> overlaps;
    polys.CalculateOverlapPolI(overlaps, box, t);

    Polys work(*d.out);
    work.pnts = polys.pnts;
    work.uvMaps.Unify(polys.uvMaps, 0);
    work.AddPolysEqualPntsUV(polys, overlaps);
    DynamicArray<int> order;
    for (int k = 0; k < chain.m_count; ++k) order.Add(k, chain.m_count);
    if (order.m_count != chain.m_count || !work.AddPol(chain, order, 4)) return;
    const int at = work.pols.Count() - 1;
    Pol* made = work.pols[at];
    Vec3<double> normal;
    // Collinear clicks give no face.
    if (!made || !made->CalcPolNorm(normal)) return;
    made->sketchColor = LineOptInt(OptItemTag(Opt::kSketchColor), 0);
    // Turned before the weld, which may compact the set: turning only restarts or reverses the
    // chain, so the weld finds the same corners.
    const LwEvent* ev = LwFrame::SceneEvent();
    const Viewport* v = ev ? ev->viewport.Obj() : nullptr;
    if (v && PolOn(PolObjOpt::kAlign)) made->AlignPol(v->m_view.K);
    const bool join = PolOn(PolObjOpt::kJoin);
    if (join) work.Join(t);

    d.out->BuildBegin(wrap);
    if (join) {
        polys.RemPolys(overlaps);
        d.out->WritePolys(work.pols, work.uvMaps, nullptr);
    } else {
        // The overlapping polygons stay as they are, with their ids and tags.
        DynamicArray<int> only;
        only.Add(at, 1);
        d.out->WritePolys(work.pols, work.uvMaps, &only);
    }
}

const char* BuildPolygon(void* inst, LwMeshEditOp* op)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->out || !d->in || !d->polys || !d->snap || !d->tool) return nullptr;
    Reread(*d, op);
    chain.m_count = 0;
    Wrap* wrap = lw_wrap.Obj();
    if (wrap && d->tool->IsPhased()) {
        // As the line roof's: the chain follows its handles after a refresh.
        d->tool->Refresh();
        d->tool->ExportChain(chain, nullptr, nullptr, nullptr);
        if (chain.m_count >= 3) WritePolygon(*d, *wrap);
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndPolygon(void* inst, int)
{
    D* d = static_cast<D*>(inst);
    if (!d) return;
    if (d->polys) d->polys->Reset();
    if (d->snap) d->snap->ResetGeom();
    if (d->in) d->in->Reset(true);
    if (d->out) d->out->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DonePolygon,
                       &DrawPolygon,
                       &HelpPolygon,
                       &PrimTool::Dirty<D>,
                       &PrimTool::Count<D>,
                       &PrimTool::Handle<D>,
                       nullptr,
                       &PrimTool::Adjust<D>,
                       &PrimTool::Down<D>,
                       nullptr,
                       nullptr,
                       &PrimTool::Event<D>,
                       &PanelPolygon};
}  // namespace

int Activate_q_PolygonTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildPolygon, &EndPolygon);
    bool made = LwFrame::CreateSets(d->out, d->in, d->polys, d->snap);
    if (made) {
        d->tool = new (std::nothrow) NetTool();
        made = d->tool != nullptr;
    }
    if (!made || !PolOptTag(PolObjOpt::kJoin)) {
        DonePolygon(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->tool->IniMode(0);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
