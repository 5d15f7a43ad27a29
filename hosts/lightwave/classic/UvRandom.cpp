// The UV random tool's activation, callbacks and build.
#include "hosts/lightwave/classic/UvRandom.h"

#include <cmath>

#include "core/edit/RandDraw.h"
#include "core/edit/RandUVOpt.h"
#include "core/edit/RandUVUtil.h"
#include "core/mesh/CVolumes.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/CommandWrites.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using D = st_UvRandData;
// Valid only for the record that the activation hands to FillTool; callers test the result or inst
// for null.
D* Rec(void* inst) { return static_cast<D*>(inst); }

// A missing RandUV cell returns the ranges as constructed, while a single missing or non-double
// value reads as 0.
RandUVUtil::Ranges RangesOfOptions()
{
    RandUVUtil::Ranges r;
    Opt* opt = g_opt.Obj();
    HCell* cell = opt ? dynamic_cast<HCell*>(opt->Item(Opt::kRandUV)) : nullptr;
    if (!cell) return r;
    const auto at = [&](int position) {
        const double* v = form_cells::DblOf(cell->TagValueAt(position));
        return v ? *v : 0.0;
    };
    r.posU = at(RandUVOpt::kPosU);
    r.posV = at(RandUVOpt::kPosV);
    r.rotate = at(RandUVOpt::kRotate);
    r.scale = at(RandUVOpt::kScale);
    return r;
}

// Done: gobj, then out, then the record.
void DoneRand(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The GObj was built over the elements, so it has to go while they still exist.
    d->gobj.reset();
    d->out.reset();
    delete d;
}

const char* HelpRand(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
// The tool has no handles in the views: no points are counted, a down is declined and an adjust
// returns its index unchanged. Updates come from the activation, the events and the form.
int CountRand(void*, LwToolEvent*) { return 0; }
int HandleRand(void*, LwToolEvent*, int, double[3]) { return 0; }
int AdjustRand(void*, LwToolEvent*, int i) { return i; }
int DownRand(void*, LwToolEvent*) { return 0; }

// Draws no shape of its own; it refreshes the viewport and clears the redraw request.
void DrawRand(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    LwViewport viewport;
    viewport.RefreshDraw(access, nullptr);
    d->dirty = 0;
}

int DirtyRand(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }

void EventRand(void* inst, int code)
{
    D* d = Rec(inst);
    // Codes 0 to 3 all ask for a new build and a redraw; any other code changes nothing.
    if (!d || code < 0 || code > 3) return;
    d->test = kLwTestUpdate;
    d->dirty = 3;
}

int TestRand(void* inst) { return inst ? Rec(inst)->test : 0; }

// Splits the selected faces into volumes, moves the UVs of each volume as one piece and writes its
// faces back. It returns null in every case, so no error text reaches the host.
const char* BuildRand(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->out || !d->gobj) return nullptr;
    LwElements& out = *d->out;
    out.Bind(op);
    // The mesh is read only when the elements report a change; otherwise the ones already held are
    // used again.
    if (out.CheckDirty()) {
        const OPTIONS* o = options.Obj();
        const bool background = o && o->snapOptions.snapBackgroundLayers != 0;
        out.AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, background ? kLwLayerAll : kLwLayerPrimary, op);
    }
    if (Wrap* wrap = lw_wrap.Obj()) out.BuildBegin(*wrap);
    GObj& gobj = *d->gobj;
    // The volumes and UV chains are derived from the elements, so they are dropped and allocated
    // afresh for each build.
    gobj.ResetGeom();
    gobj.Alloc(ObjAllocFlag(OBJ_ALLOC_VOLUMES | OBJ_ALLOC_UV));
    const char* mapName = get_active_UVmap_name();
    // Without volumes or a named active map no random number is drawn and no face is touched, yet
    // the build still ends normally.
    if (gobj.m_volumes && mapName && *mapName) {
        const RandUVUtil::Ranges ranges = RangesOfOptions();
        Container<CutEdg>& volumes = gobj.m_volumes->objs;
        DynamicArray<int> pols, used;
        DynamicArray<bool> marks;
        for (int v = 0; v < volumes.Count(); ++v) {
            CutEdg* vol = volumes[v];
            if (!vol) continue;
            const int n = vol->pols.Count();
            // Setting the count to 0 empties the list for the next part. A part of three polygons
            // then lists 0, 1, 2, so the UVs of the whole part are collected.
            pols.m_count = 0;
            for (int j = 0; j < n; ++j) pols.Add(j, n);
            // A part without the active map keeps its UVs and takes no draws.
            PolysUVMap* map = vol->uvMaps.MapAt(vol->uvMaps.FindMap(mapName));
            if (!map) continue;
            used.m_count = 0;
            map->CalcObjUv(used, marks, pols);
            // Four draws in the order U, V, angle, scale: one move for the whole part.
            const double t1 = ::DrawRand().Unit();
            const double t2 = ::DrawRand().Unit();
            const double t3 = ::DrawRand().Unit();
            const double t4 = ::DrawRand().Unit();
            const RandUVUtil::Move move = RandUVUtil::MoveOf(ranges, t1, t2, t3, t4);
            // Sine and cosine are the same for all UVs of the part, so they are computed once and
            // handed to Apply.
            const double c = std::cos(move.a), sn = std::sin(move.a);
            for (int i = 0; i < used.m_count; ++i) {
                Vec2<double>& uv = map->uv[used[i]];
                uv = move.Apply(uv, c, sn);
                // marks is shared by all parts, so the entries this part used are set back; a
                // leftover true would carry over into the next part's collection.
                marks[used[i]] = false;
            }
            // The host takes UVs onto the faces a build writes: the part's faces are rewritten with
            // their surfaces.
            LwCommandWrites::KeepSurfaces(out, *vol);
            // The old faces are removed before the same polygons are written with the moved UVs,
            // otherwise the part would be there twice.
            vol->RemPolys();
            out.WritePolys(vol->pols, vol->uvMaps, nullptr);
        }
    }
    // Every build draws new numbers, so test must drop back to nothing here: a repeated update
    // would shift the UVs again without any change by the user.
    d->test = kLwTestNothing;
    return nullptr;
}

// The host's second argument is ignored, so the options are saved however the tool ends. The
// geometry is reset before the elements it was made from.
void EndRand(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->gobj) d->gobj->ResetGeom();
    if (d->out) d->out->Reset(true);
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// Positional, in the field order of LwToolFuncs; null entries are callbacks the tool does not
// supply.
LwToolFuncs g_funcs = {&DoneRand,   &DrawRand, &HelpRand, &DirtyRand, &CountRand, &HandleRand, nullptr,
                       &AdjustRand, &DownRand, nullptr,   nullptr,    &EventRand, &PanelUvRand};
}  // namespace

int Activate_UvRandom(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestRand, &BuildRand, &EndRand);
    d->out.reset(new (std::nothrow) LwElements());
    if (d->out) d->gobj.reset(new (std::nothrow) GObj(*d->out));
    // gobj is made only when out exists, so this one test covers both allocations. DoneRand copes
    // with either being null.
    if (!d->gobj) {
        DoneRand(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // Asks for the first build at once, since no click in a view will ever do it.
    d->test = kLwTestUpdate;
    return 0;
}
