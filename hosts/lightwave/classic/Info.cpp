// The mesh info tool's activation, callbacks and build: the zones' picked surfaces counted by the
// kind of their source element, their distinct points and surface names, into the InfoOpt report.
#include "hosts/lightwave/classic/Info.h"

#include <vector>

#include "core/mesh/surfaces/Surf.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

InfoOpt* InfoReport()
{
    const Opt* opt = g_opt.Obj();
    const Tag* t = opt ? opt->TagValueAt(Opt::kInfo) : nullptr;
    return t ? dynamic_cast<InfoOpt*>(t->Value()) : nullptr;
}

namespace {
using D = st_InfoData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// One zone's picks into the report's element e; the zone's point indices appended to points.
void CountZone(const D& d, const Zone& zone, InfoOpt& report, int e, LwMeshEditOp* op, std::vector<int>& points)
{
    Container<GeomPick<double>> picks;
    zone.ExportPicks(picks);
    const Container<Surf>& surfs = d.snap->m_polys.surfs;
    DynamicArray<int> loop;
    for (int k = 0; k < picks.Count(); ++k) {
        const GeomPick<double>* pick = picks[k];
        if (!pick || !pick->IsSurfPick()) continue;
        const int s = pick->ItemI();
        const Surf* surf = s >= 0 && s < surfs.Count() ? surfs[s] : nullptr;
        if (!surf) continue;
        const bool face = d.in->InPolType(surf->elem) == kLwTypeFACE;
        const bool flat = !face && surf->IsFSurf();
        const bool nurbs = !face && !flat && surf->IsNSurf();
        report.AddCounts(e, face ? 1 : 0, flat ? 1 : 0, nurbs ? 1 : 0, 0);
        for (int ih = 0; ih < surf->IhCount(); ++ih) {
            loop.ReAlloc(0);
            surf->ExportPnt(loop, ih);
            points.insert(points.end(), loop.m_array, loop.m_array + loop.m_count);
        }
        const LwPolID pol = d.in->InPolID(surf->elem);
        // The host's record is transient: the name is copied by the report at once.
        const LwPolygonInfo* info = pol && op && op->polyInfo ? op->polyInfo(op->state, pol) : nullptr;
        if (info && info->surface) report.AddSurfaceName(e, info->surface);
    }
}

// Each listed point counted once: flags cleared for the list, then set at their first sight.
int DistinctPoints(const std::vector<int>& points, std::vector<unsigned char>& seen)
{
    for (int p : points)
        if (p >= 0 && std::size_t(p) < seen.size()) seen[std::size_t(p)] = 0;
    int count = 0;
    for (int p : points) {
        if (p < 0 || std::size_t(p) >= seen.size() || seen[std::size_t(p)]) continue;
        seen[std::size_t(p)] = 1;
        ++count;
    }
    return count;
}

void DoneInfo(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    ReleaseInfoForm();
    // Reverse creation order: the tool, the engine, then the mesh it reads.
    delete d->tool;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    delete d->in;
    delete d;
}

void DrawInfo(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        if (const InfoOpt* report = InfoReport()) {
            DynamicString<char> label;
            const Container<Zone>& zones = d->tool->m_zones;
            for (int j = 0; j < zones.Count(); ++j) {
                if (!zones[j]) continue;
                BBox<double, false> box;
                zones[j]->CalcBox(box);
                if (!box.IsValid()) continue;
                viewport.DRAW_TEXT((box.min + box.max) * 0.5, report->Label(j, label).Text(), e_Brush(1));
            }
        }
        d->tool->Draw(viewport, false);
    }
    d->dirty = 0;
}

const char* HelpInfo(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyInfo(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int CountInfo(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleInfo(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int AdjustInfo(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    if (!d || (event && (event->flags & kLwToolFlagAltButton))) return i;
    return LwFrame::Adjust(event, i, d->tool, d->test, d->dirty);
}
int DownInfo(void* inst, LwToolEvent* event)
{
    static LwViewport viewport;
    D* d = Rec(inst);
    LwEvent* ev = LwFrame::SceneEvent();
    if (!d || !event || !ev) return 1;
    ev->Down(event, &viewport);
    if (event->flags & kLwToolFlagAltButton) {
        d->test = kLwTestClone;
        return 1;
    }
    if (d->tool) d->tool->MouseDown(*ev, *lw_scene.Obj());
    d->test = kLwTestUpdate;
    return 1;
}
void UpInfo(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    LwEvent* ev = LwFrame::SceneEvent();
    if (!d) return;
    if (d->tool && ev) d->tool->MouseUp(*ev, *lw_scene.Obj());
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}
void EventInfo(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}
int TestInfo(void* inst) { return inst ? Rec(inst)->test : 0; }

const char* BuildInfo(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->in || !d->snap || !d->tool) return nullptr;
    d->in->Bind(op);
    if (d->in->CheckDirty()) {
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
        d->in->AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
        d->snap->Alloc(true, false, true, true, false, false);
        d->surfIndex.ReAlloc(0);
        d->snap->m_polys.PolysToFSurf(&d->surfIndex);
    }
    if (InfoOpt* report = InfoReport()) {
        report->ResetResults();
        std::vector<unsigned char> seen(std::size_t(d->snap->m_polys.pnts.Count()), 0);
        std::vector<int> points;
        const Container<Zone>& zones = d->tool->m_zones;
        for (int j = 0; j < zones.Count(); ++j) {
            const int e = report->AddElement();
            if (e < 0 || !zones[j]) continue;
            points.clear();
            CountZone(*d, *zones[j], *report, e, op, points);
            report->AddCounts(e, 0, 0, 0, DistinctPoints(points, seen));
        }
    }
    LwFrame::EndCommandEdit(op, 1);
    d->test = kLwTestNothing;
    return nullptr;
}

void EndInfo(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    d->surfIndex.ReAlloc(0);
    if (d->in) d->in->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneInfo,   &DrawInfo, &HelpInfo, &DirtyInfo, &CountInfo, &HandleInfo, nullptr,
                       &AdjustInfo, &DownInfo, nullptr,   &UpInfo,    &EventInfo, &PanelInfo};
}  // namespace

int Activate_q_Info(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestInfo, &BuildInfo, &EndInfo);
    d->in = new (std::nothrow) LwElements();
    if (d->in) d->snap = new (std::nothrow) CSnap(*d->in, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) SurfTool(*d->snap, -1);
    }
    if (!d->tool) {
        DoneInfo(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
