// The curve conversion tool's activation, callbacks and build.
#include "hosts/lightwave/classic/CurveConvert.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/curves/Curs.h"
#include "core/curves/NurbsSegment.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_CurveConvert;
using Pos = VectorArray<Vec3<double>, double>;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// What the last build sampled; Draw shows it.
Pos g_drawPoints;

void Keep(const Pos& samples)
{
    // Grown by at least what it holds: many curves cost no more than one long one.
    const int n = samples.m_count, at = g_drawPoints.m_count;
    if (n <= 0) return;
    if (at + n > g_drawPoints.m_capacity) g_drawPoints.ReAllocMem(at + std::max(n, at));
    if (at + n > g_drawPoints.m_capacity) return;
    std::copy(samples.m_array, samples.m_array + n, g_drawPoints.m_array + at);
    g_drawPoints.m_count = at + n;
}

// Samples that a curve can be built on: all finite, not all on one point.
bool Spread(const Pos& samples)
{
    if (samples.m_count < 2) return false;
    bool apart = false;
    for (int k = 0; k < samples.m_count; ++k) {
        const Vec3<double>& p = samples.m_array[k];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        apart = apart || !(p == samples.m_array[0]);
    }
    return apart;
}

void DoneCurveToLWCurve(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->snap;
    delete d->elements;
    delete d;
}

const char* HelpCurveToLWCurve(void*, LwToolEvent*) { return nullptr; }

void DrawCurveToLWCurve(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        for (int k = 0; k < g_drawPoints.m_count; ++k)
            viewport.DRAW_PNT(g_drawPoints.m_array[k], BRUSHSIZE_1, e_Brush(1));
    }
    d->dirty = 0;
}

int DirtyCurveToLWCurve(void* inst) { return inst && Rec(inst)->dirty ? 3 : 0; }
int TestCurveToLWCurve(void* inst) { return inst ? Rec(inst)->test : 0; }

// Two-point faces over new points, one per consecutive pair, and one back to the first when
// closed; false when the host refused any of them.
bool WritePolyLine(LwElements& e, const Pos& samples, bool closed)
{
    LwMeshEditOp* op = e.MeshEdit();
    if (!op || !op->state || !op->addFace) return false;
    std::vector<LwPntID> ids(std::size_t(samples.m_count));
    for (int k = 0; k < samples.m_count; ++k) {
        ids[std::size_t(k)] = static_cast<LwPntID>(e.DrawPnt(samples.m_array[k]));
        if (!ids[std::size_t(k)]) return false;
    }
    const int pairs = closed ? samples.m_count : samples.m_count - 1;
    for (int k = 0; k < pairs; ++k) {
        const LwPntID pair[2] = {ids[std::size_t(k)], ids[std::size_t((k + 1) % samples.m_count)]};
        if (!op->addFace(op->state, nullptr, 2, pair)) return false;
    }
    return true;
}

// Mode 0: LightWave curves and polyline NURBS curves become interpolating NURBS curves.
void ToNurbs(D& d, int divisions)
{
    LwElements& e = *d.elements;
    Curs& set = d.snap->m_curs;
    // A LightWave curve's replacement is written as soon as it is built, straight from its
    // segment: one curve holding the segment and one set of samples serve them all in turn.
    Curs one(&e);
    Cur* c = one.AddEmptyCurM(1);
    NurbsSegment<double>* seg = new (std::nothrow) NurbsSegment<double>();
    if (c && c->MoveSegBB(seg, false, false, 1) < 0) c = nullptr;
    Pos samples;
    DynamicArray<double> params;
    for (int i = 0; c && i < e.PolCount(); ++i) {
        if (!e.IsLWCurve(i) || e.PolVertCount(i) < 2) continue;
        samples.m_count = 0;
        e.CalculateLWCurvePoints(samples, i, divisions);
        if (!Spread(samples)) continue;
        seg->AllocInterp(params, samples, 3, false);
        if (seg->pw.m_count < 2) continue;
        Keep(samples);
        // The source goes only once its replacement is in the mesh.
        if (e.DrawNSeg2(*seg, e.SketchColor(i), "Nurbs Curve")) e.Remove(i);
    }
    Curs local(&e);
    // Room for every curve and control point at once: the pool grows by one segment otherwise.
    long long room = 0;
    for (int k = 0; k < set.curs.Count(); ++k)
        if (const Cur* src = set.curs[k])
            for (int g = 0; g < src->segs.Count(); ++g) room += src->segs[g] ? src->segs[g]->Count() : 0;
    const int grow = set.curs.Count() + 1;
    if (room < (1LL << 28)) {
        local.pnts.pos.ReAllocMem(int(room) + 1);
        local.pnts.elemI.ReAllocMem(int(room) + 1);
    }
    std::vector<int> sources;  // the element each local curve replaces
    for (int k = 0; k < set.curs.Count(); ++k) {
        Cur* src = set.curs[k];
        if (!src || src->segs.Count() == 0 || !src->IsPolyLine()) continue;
        const bool closed = src->IsClosed();
        Pos points;
        BaseSegment<double>::ExportCP(points, src->segs, closed);
        if (!Spread(points)) continue;
        Cur* made = local.AddEmptyCurM(grow);
        if (!made) continue;
        made->colour = src->colour;
        made->AllocInterp(points, 3, closed);
        sources.resize(std::size_t(local.curs.Count()), -1);
        sources.back() = made->segs.Count() > 0 ? src->elemI : -1;
        Keep(points);
    }
    for (int k = 0; k < local.curs.Count(); ++k) {
        Cur* made = local.curs[k];
        if (!made || made->segs.Count() == 0 || std::size_t(k) >= sources.size()) continue;
        if (e.DrawNCur2(local.pnts, *made, "Nurbs Curve") && sources[std::size_t(k)] >= 0)
            e.Remove(sources[std::size_t(k)]);
    }
}

// Mode 1: every NURBS curve becomes a LightWave curve through its samples.
void ToLwCurves(D& d, int divisions)
{
    LwElements& e = *d.elements;
    Curs& set = d.snap->m_curs;
    for (int k = 0; k < set.curs.Count(); ++k) {
        Cur* src = set.curs[k];
        if (!src || src->segs.Count() == 0) continue;
        Pos samples;
        BaseSegment<double>::CalcIsoDivPoints(samples, src->segs, divisions, false, false);
        if (!Spread(samples)) continue;
        LwPolID curve = e.DrawLWCur(samples);
        if (!curve) continue;
        e.drawSketchColor(curve, src->colour);
        e.Remove(src->elemI);
        Keep(samples);
    }
}

// Mode 2: every curve becomes two-point polygons between its samples.
void ToPolyLines(D& d, int divisions)
{
    LwElements& e = *d.elements;
    for (int i = 0; i < e.PolCount(); ++i) {
        if (!e.IsLWCurve(i) || e.PolVertCount(i) < 2) continue;
        Pos samples;
        e.CalculateLWCurvePoints(samples, i, divisions);
        if (!Spread(samples) || !WritePolyLine(e, samples, false)) continue;
        e.Remove(i);
        Keep(samples);
    }
    Curs& set = d.snap->m_curs;
    for (int k = 0; k < set.curs.Count(); ++k) {
        Cur* src = set.curs[k];
        if (!src || src->segs.Count() == 0) continue;
        const bool closed = src->IsClosed();
        Pos samples;
        BaseSegment<double>::CalcIsoDivPoints(samples, src->segs, divisions, closed, true);
        if (!Spread(samples) || !WritePolyLine(e, samples, closed)) continue;
        e.Remove(src->elemI);
        Keep(samples);
    }
}

const char* BuildCurveToLWCurve(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->elements || !d->snap) return nullptr;
    d->elements->Bind(op);
    if (d->elements->CheckDirty()) {
        d->elements->AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->snap->m_curs.AllocCurs();
    }
    d->dirty = 1;
    g_drawPoints.m_count = 0;
    // The written ids start again from the read: a rebuild would otherwise keep the last one's.
    if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
    if (const OPTIONS* o = options.Obj()) {
        const int divisions = CurveConvertDivisions(o->curveConvertDivisions);
        switch (o->curveConvertMode) {
            case 0:
                ToNurbs(*d, divisions);
                break;
            case 1:
                ToLwCurves(*d, divisions);
                break;
            case 2:
                ToPolyLines(*d, divisions);
                break;
            default:
                break;
        }
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndCurveToLWCurve(void* inst, int)
{
    D* d = Rec(inst);
    g_drawPoints.m_count = 0;
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    d->test = kLwTestUpdate;
    d->dirty = 0;
}

LwToolFuncs g_funcs = {&DoneCurveToLWCurve,
                       &DrawCurveToLWCurve,
                       &HelpCurveToLWCurve,
                       &DirtyCurveToLWCurve,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       &PanelCurveToLWCurve};
}  // namespace

int CurveConvertDivisions(int stored) { return std::clamp(stored, 1, kCurveConvertMaxDivisions); }

const VectorArray<Vec3<double>, double>& CurveConvertDrawPoints() { return g_drawPoints; }

int Activate_q_CurveConvert(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestCurveToLWCurve, &BuildCurveToLWCurve, &EndCurveToLWCurve);
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (!d->snap) {
        DoneCurveToLWCurve(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->test = kLwTestUpdate;
    return 0;
}
