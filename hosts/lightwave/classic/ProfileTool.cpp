// The profile tool's activation, callbacks and build.
#include "hosts/lightwave/classic/ProfileTool.h"

#include <algorithm>
#include <new>

#include "core/curves/BaseSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/mesh/CRail.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadGrid.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Null when there is no options tree or its profile item has another type; PivotValue then falls
// back to (0, 0).
Tag* ProfilePivotTag()
{
    Opt* opt = g_opt.Obj();
    ProfileObjOpt* p = opt ? dynamic_cast<ProfileObjOpt*>(opt->Item(Opt::kProfile)) : nullptr;
    return p ? p->TagValueAt(ProfileObjOpt::kPivot) : nullptr;
}

// A tenth of a pixel, in model units. BuildPolygons uses it as the floor for the freeze error, so
// a tiny or zero option value cannot divide the profile without limit.
double ProfileMinFreezeError() { return 0.1 * LwFrame::PixelSize(); }

namespace {
using D = st_ProfileData;
using V2 = Vec2<double>;
using V3 = Vec3<double>;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Also the cleanup of a failed activation, so members may still be null. The elements go last
// because the snap and the swept mesh were constructed over them.
void DoneProfile(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    ReleaseProfileForm();
    glvRelease(d->library);
    delete d->library;
    d->library = nullptr;
    delete d->tool;
    d->tool = nullptr;
    delete d->swept;
    d->swept = nullptr;
    delete d->rails;
    d->rails = nullptr;
    delete d->railSegs;
    d->railSegs = nullptr;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    d->snap = nullptr;
    delete d->elements;
    d->elements = nullptr;
    delete d;
}

const char* HelpProfile(void*, LwToolEvent*) { return nullptr; }
int CountProfile(void* inst, LwToolEvent*) { return inst ? LwFrame::Count(Rec(inst)->tool) : 0; }
int HandleProfile(void* inst, LwToolEvent*, int i, double pos[3])
{
    return inst ? LwFrame::Handle(Rec(inst)->tool, pos, i) : 0;
}
int DirtyProfile(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestProfile(void* inst) { return inst ? Rec(inst)->test : 0; }

void DrawProfile(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && d->tool) {
        LwViewport viewport;
        // No snap is passed, so this refresh works from the draw access alone.
        viewport.RefreshDraw(access, nullptr);
        d->tool->Draw(viewport, o && o->profileShowDimensions != 0);
    }
    d->dirty = 0;
}

int AdjustProfile(void* inst, LwToolEvent* event, int i)
{
    D* d = Rec(inst);
    if (!d) return i;
    // An Alt press was answered by DownProfile with a clone request, so the drag that follows must
    // not move a handle; the index goes back unchanged.
    if (event && (event->flags & kLwToolFlagAltButton)) return i;
    return LwFrame::Adjust(event, i, d->tool, d->test, d->dirty);
}

int DownProfile(void* inst, LwToolEvent* event)
{
    D* d = Rec(inst);
    if (!d) return 0;
    if (event && (event->flags & kLwToolFlagAltButton)) {
        // The click is taken without reaching the tool, so no point is added; the host learns of
        // the clone through TestProfile.
        d->test = kLwTestClone;
        return 1;
    }
    static LwViewport viewport;
    return LwFrame::Down(event, viewport, d->tool, d->test);
}

// The tool hears of the release only when both a scene event and a scene exist, but the rebuild
// and the redraw are requested regardless.
void UpProfile(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    if (!d) return;
    LwEvent* ev = LwFrame::SceneEvent();
    if (d->tool && ev && lw_scene.Obj()) d->tool->MouseUp(*ev, *lw_scene.Obj());
    d->test = kLwTestUpdate;
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

void EventProfile(void* inst, int code)
{
    if (D* d = Rec(inst)) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

void EndProfile(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    if (d->tool) d->tool->Reset();
    // The swept mesh, rail frames and rail segments are only caches between builds. They are freed
    // here and made again on demand by SweptMesh, KeptRail and KeepRailSegs, while the library,
    // snap, elements and tool stay for the next use.
    delete d->swept;
    d->swept = nullptr;
    delete d->rails;
    d->rails = nullptr;
    delete d->railSegs;
    d->railSegs = nullptr;
    SaveOptions(options, g_opt);
    d->test = 0;
}

// Step 1: the primary layer read again, its polygons as flat surfaces, the selected curve
// segments and surface edges handed to the tool.
void Reread(D& d, LwMeshEditOp* op)
{
    // The binding is renewed for every build, even when the check below finds nothing to read,
    // because the later writes go through this operation too.
    d.elements->Bind(op);
    if (!d.elements->CheckDirty()) return;
    d.snap->ResetGeom();
    d.elements->AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, op);
    d.snap->Alloc(true, false, true, false, false, false);
    Polys& polys = d.snap->m_polys;
    // The polygons are turned into surfaces first and their lists emptied after, so each face is
    // present once, as a surface whose edges can be picked.
    polys.PolysToFSurf(nullptr);
    polys.pols.Reset();
    polys.polTopo.Reset();
    polys.uvMaps.Reset();
    // Curve segments and surface edges are gathered in one container, so the tool receives the
    // whole selection in a single call.
    Container<GeomPick<double>> picks;
    d.snap->CalcSelCurSegPics(picks);
    d.snap->CalcSelSurfEdgPics(picks);
    d.tool->ProcessingPicks(picks, 3);
}

// Step 2: a zone, a preset and a valid one at the view's index (wrapped into the preset count).
bool Ready(D& d)
{
    if (d.tool->m_zones.Count() <= 0) return false;
    const int n = d.library->PresetCount();
    if (n <= 0) return false;
    st_LIB_OPTIONS* view = d.library->m_current;
    if (!view) return false;
    // The wrapped index is stored in the view's own record, so stepping past either end goes
    // round: with 8 presets, 8 becomes 0 and -1 becomes 7. The count was checked above, so the
    // remainder never divides by zero.
    view->file = ((view->file % n) + n) % n;
    return d.library->IsPresetValid(view->file);
}

// Step 4: the shape's curves, owning their points, flipped as the form asks; the height over
// width ratio of the shape.
double Profile(D& d, Curs& profile, DynamicArray<int>& closed)
{
    const int type = d.library->CurLibType();
    // For a library type other than 0 or 1 the profile stays empty, and the sweeps then have no
    // curve to extrude.
    const Curs* shape = type == 0 || type == 1 ? d.library->CurShapeCurs() : nullptr;
    if (shape) profile.AddCurs(*shape);
    for (int k = 0; k < profile.curs.Count(); ++k) {
        Cur* c = profile.curs[k];
        // One flag per curve at the same index; both builders look the flag up by the curve's
        // index.
        closed.Add(c->IsClosed() ? 1 : 0, 4);
        // The segments let go of their points here, and RefreshNewPnt below gives them new ones
        // once the flips are done.
        for (int s = 0; s < c->segs.Count(); ++s) c->segs[s]->ClearPnt();
        // Mirroring about 0.5 instead of 0 keeps a shape that spans 0 to 1 within that range: 0.2
        // becomes 0.8.
        if (d.flipH) c->MirrorX(0.5);
        if (d.flipV) c->MirrorY(0.5);
    }
    profile.RefreshNewPnt(false);
    Vec3<double> size(1, 1, 0);
    // A shape of unknown size or zero width counts as square, which also avoids the division by
    // zero. A shape 4 wide and 2 high gives 0.5.
    if (!d.library->CurShapeSize(size) || size.x == 0.0) return 1.0;
    return size.y / size.x;
}

V2 PivotValue()
{
    const Tag* t = ProfilePivotTag();
    const Vec2DCell* c = t ? dynamic_cast<const Vec2DCell*>(t->Value()) : nullptr;
    return c ? c->Value() : V2(0, 0);
}

// Step 5.5: a UV map over the swept polygons, its side faces by grid distances, each cap planar.
void MapUV(Polys& polys, OPTIONS& o, const Container<GridArray<int>>& grids,
           Container<DynamicArray<PlanarUVCS<double>>>& caps)
{
    // Without an active map name the coordinates go into a map called "1".
    const char* name = get_active_UVmap_name();
    const int m = polys.uvMaps.AddEmptyMap(name && *name ? name : "1", 2);
    PolysUVMap* map = polys.uvMaps.MapAt(m);
    if (!map) return;
    polys.polTopo.AllocPntPolI();
    // The polygons need their empty entries in the map before the grid and planar mappings below
    // can fill them.
    map->AddEmptyUVPolys(polys);
    // This sets the shared options record, not a copy, so the mode stays set after the build.
    o.profileUV.StretchMode.SetValue(2);
    for (int g = 0; g < grids.Count(); ++g) {
        const GridArray<int>* grid = grids[g];
        if (!grid || grid->nRows <= 0 || grid->nCols <= 0) continue;
        GridArray<Vec2<double>> dist;
        CalculateDistancesFromPntGrid(dist, *grid, polys.pnts.pos);
        map->MapQuadGrid(*grid, dist, nullptr, polys, o.profileUV);
    }
    for (int g = 0; g < caps.Count(); ++g)
        for (int k = 0; k < caps[g]->m_count; ++k) map->MapPlanar(caps[g]->m_array[k], polys, o.profileUV);
}

// Steps 5.6 and 6: unless "Keep Curves" is on, the rail curves go once something was written.
void RemoveRails(D& d, const OPTIONS& o, bool written)
{
    // A sweep that produced nothing leaves the rails in place, so the user's curves are not lost
    // without a result.
    if (o.profileKeepCurves || !written) return;
    DynamicArray<int> used;
    d.tool->ExportCurI(used);
    d.snap->m_curs.RemCurs(used);
}

// The record's sweep mesh emptied, its polygons kept for the sweep to take again (a build after
// a build neither frees nor allocates them); fallback when it cannot be had.
Polys& SweptMesh(D& d, Polys& fallback)
{
    // The mesh is made on the first build and reused until EndProfile. If it cannot be allocated,
    // the caller's own mesh serves for this build and nothing is kept.
    if (!d.swept) d.swept = new (std::nothrow) Polys(*d.elements);
    if (!d.swept) return fallback;
    d.swept->RecyclePols();
    return *d.swept;
}

// The record's frames of rail r, as the last sweep left them; fallback when they cannot be had.
CRail& KeptRail(D& d, int r, CRail& fallback)
{
    if (!d.rails) d.rails = new (std::nothrow) Container<CRail>();
    // Fills the list up to index r, so asking for rail 2 of an empty list makes three entries. The
    // reference returned belongs to the record, except when it is the caller's fallback.
    while (d.rails && d.rails->Count() <= r) {
        CRail* rail = new (std::nothrow) CRail();
        if (!rail || !d.rails->Move(rail, 4)) return fallback;
    }
    return d.rails ? *(*d.rails)[r] : fallback;
}

// The rail curves' segments handed to the record for the next export to refill (the curves
// are left empty); the last export's unused ones go. Without the record's list they stay.
void KeepRailSegs(D& d, Curs& rails)
{
    if (!d.railSegs) d.railSegs = new (std::nothrow) Container<BaseSegment<double>>();
    if (!d.railSegs) return;
    Container<BaseSegment<double>>& kept = *d.railSegs;
    kept.Reset();
    // Counted beforehand so that the list is sized once instead of growing while segments move in.
    int count = 0;
    for (int r = 0; r < rails.curs.Count(); ++r)
        if (const Cur* c = rails.curs[r]) count += c->segs.Count();
    kept.ReAllocMem(count);
    for (int r = 0; r < rails.curs.Count(); ++r) {
        Cur* c = rails.curs[r];
        if (!c) continue;
        BaseSegment<double>** segs = c->segs.ArrayM();
        for (int k = 0; k < c->segs.Count(); ++k) {
            if (!segs[k]) continue;
            BaseSegment<double>* s = segs[k];
            // The slot is cleared before the move so that the segment has one owner; otherwise the
            // curve's destructor would delete what the record now holds.
            segs[k] = nullptr;
            if (!kept.Move(s, count)) return;
        }
    }
}

// Step 5: polygon sweeps along the rails; the rail curves removed unless they are kept.
void BuildPolygons(D& d, OPTIONS& o, Curs& profile, const DynamicArray<int>& closed, double ratio)
{
    Curs rails(d.elements);
    VectorArray<V3, double> hndPos;
    DynamicArray<double> radii, angles;
    Container<DynamicArray<int>> railHnds;
    Polys fallback(*d.elements);
    Polys& polys = SweptMesh(d, fallback);
    Container<GridArray<int>> grids;
    Container<DynamicArray<PlanarUVCS<double>>> caps;
    // The export may take segments from the record's list, filled by KeepRailSegs after the
    // previous build. Those it did not take are dropped right after.
    const bool exported = d.tool->ExportRailsLegacy(rails, hndPos, radii, angles, railHnds, d.railSegs);
    if (d.railSegs) d.railSegs->Reset();
    if (exported) {
        VectorArray<V2, double> sizes;
        // The handle radius sets the width and the shape's ratio the height: with ratio 0.5, a
        // radius of 3 gives (3, 1.5).
        for (int k = 0; k < radii.m_count; ++k)
            sizes.Add(V2(radii.m_array[k], ratio * radii.m_array[k]), radii.m_count);
        // The profile is divided by error, never finer than ProfileMinFreezeError, while the rails
        // below are divided by a count held within 1 and kProfMaxRailDivisions.
        profile.FreezeCurs(std::max(o.profileShapeFreezeError, ProfileMinFreezeError()));
        rails.FreezeCurs(std::clamp(int(o.railDivisions), 1, kProfMaxRailDivisions));
        const V2 pivot = PivotValue();
        // Rail r and its handle list share an index, so the loop stops at the shorter of the two.
        for (int r = 0; r < rails.curs.Count() && r < railHnds.Count(); ++r) {
            CRail own;
            CRail& rail = KeptRail(d, r, own);
            // A kept rail still holds the frames of the last sweep, so they are computed again
            // from the current curve before the sizes and rotations are set.
            rail.RefreshCoordSys(*rails.curs[r]);
            // Sizes and rotations come from this sweep's handles alone, as on a new rail.
            rail.dims.m_count = 0;
            rail.angles.m_count = 0;
            const DynamicArray<int>& h = *railHnds[r];
            rail.SetDimAngleFromHnd(o.profileBuildFlag0, hndPos, sizes, angles, h.m_array, h.m_count);
            for (int c = 0; c < profile.curs.Count(); ++c) {
                const Cur* cur = profile.curs[c];
                const bool shut = c < closed.m_count && closed.m_array[c] != 0;
                VectorArray<V3, double> pts;
                // The profile curves were frozen above, so one division per span is enough here.
                // The result is then flattened to x and y for the extrusion.
                BaseSegment<double>::CalcSpanDivPoints(pts, cur->segs, 1, shut, true);
                VectorArray<V2, double> shape;
                for (int k = 0; k < pts.m_count; ++k) shape.Add(V2(pts.m_array[k].x, pts.m_array[k].y), 8);
                // Each pairing of rail and profile curve gets its own side grid and cap list,
                // which MapUV needs to map them separately. The containers take ownership through
                // Move.
                auto* grid = new GridArray<int>();
                auto* cap = new DynamicArray<PlanarUVCS<double>>();
                rail.ExtrudeShapePnts(polys, *grid, *cap, shape, shut, pivot, o.profileBuildFlag1 != 0, false);
                grids.Move(grid, 4);
                caps.Move(cap, 4);
            }
        }
        // Mapping waits until every rail is swept, since it covers the whole mesh, and comes
        // before the write, which passes the maps on with the polygons.
        if (o.profileUV.Active) MapUV(polys, o, grids, caps);
        if (polys.pols.Count() > 0) d.elements->WritePolys(polys.pols, polys.uvMaps, nullptr);
    }
    // The mesh was emptied at the start, so a count above zero means this sweep made something.
    // After a failed export it is zero and the curves stay.
    RemoveRails(d, o, polys.pols.Count() > 0);
    // Last, because it takes the segments out of the curves that the freeze and the frames above
    // still needed.
    KeepRailSegs(d, rails);
}

// Step 6: a NURBS loft of every profile curve along each zone's chain; flat ones become flat
// surfaces, straight-sided ones polygons.
void BuildNurbs(D& d, OPTIONS& o, Curs& profile, const DynamicArray<int>& closed, double ratio)
{
    // This mesh is local to the build; the record's cached mesh, rails and segments serve only the
    // polygon sweep.
    Polys polys(*d.elements);
    const V2 pivot = PivotValue();
    const int divisions = std::clamp(int(o.railDivisions), 1, kProfMaxRailDivisions);
    for (int z = 0; z < d.tool->m_zones.Count(); ++z) {
        const ProfileZone* zone = dynamic_cast<const ProfileZone*>(d.tool->m_zones[z]);
        if (!zone) continue;
        Container<BaseSegment<double>> segs;
        // A zone whose chain gives no segments, or below no radii, is skipped on its own and the
        // other zones are still lofted.
        if (!ChainHPick::ExportRailNSeg(segs, zone->m_chain)) continue;
        const bool shut = ChainHPick::IsClosed(zone->m_chain);
        Container<DynamicArray<CSys<double>>> frames;
        NurbsSegment<double>::CreateRail(frames, segs, divisions, nullptr, shut, 1e-10);
        VectorArray<V2, double> radAng;
        if (!zone->ExportRadAng(radAng) || radAng.m_count <= 0) continue;
        // The frames and radii belong to the zone, so they are worked out once and shared by all
        // its profile curves.
        for (int c = 0; c < profile.curs.Count(); ++c) {
            const bool closedProfile = c < closed.m_count && closed.m_array[c] != 0;
            Surf::CreateRailLoft(polys.surfs, polys.pnts, frames, radAng, shut, profile.curs[c]->segs, closedProfile,
                                 ratio, pivot);
        }
    }
    // The order matters: flat lofts must become flat surfaces before the next call can turn those
    // into polygons. What remains in surfs is written as surfaces, so one build can write both
    // kinds.
    polys.NSurfToFSurf(1e-10);
    polys.FSurfToPolys();
    if (polys.pols.Count() > 0) d.elements->WritePolys(polys.pols, polys.uvMaps, nullptr);
    if (polys.surfs.Count() > 0) d.elements->DrawSurfaces(polys.surfs, polys.pnts);
    // Either kind of output counts as written.
    RemoveRails(d, o, polys.pols.Count() + polys.surfs.Count() > 0);
}

// Reads the layer if it changed, checks that there is something to sweep, refreshes the tool,
// takes the shape from the library and hands it to one of the two builders. If Ready fails,
// nothing is written and the done callback is not called, but test is still cleared so the host
// does not ask again.
const char* BuildProfile(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->elements || !d->snap || !d->tool || !d->library || !o) return nullptr;
    Reread(*d, op);
    if (Ready(*d)) {
        // Everything is marked dirty first so that the refresh recomputes the zones against the
        // geometry just read.
        d->tool->DirtyRecur();
        d->tool->Refresh();
        if (o->profileShowHandles) d->tool->EnableSubHnds(true);
        if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
        Curs profile(d->elements);
        DynamicArray<int> closed;
        const double ratio = Profile(*d, profile, closed);
        // A missing tag reads as 0 and so gives polygons; a value other than 0 or 1 builds
        // nothing.
        const int geometry = LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0);
        if (geometry == 0) BuildPolygons(*d, *o, profile, closed, ratio);
        if (geometry == 1) BuildNurbs(*d, *o, profile, closed, ratio);
        // Reports the edit as finished, so it has to follow all the writes of both builders.
        if (op && op->done) op->done(op->state, kLwEditOk, 1);
    }
    d->test = 0;
    return nullptr;
}

// The entries are matched by position, so a callback that is not offered needs its nullptr to keep
// the later ones in place.
LwToolFuncs g_funcs = {&DoneProfile,   &DrawProfile,  &HelpProfile,   &DirtyProfile, &CountProfile,
                       &HandleProfile, nullptr,       &AdjustProfile, &DownProfile,  nullptr,
                       &UpProfile,     &EventProfile, &PanelProfile};
}  // namespace

// Returns 0 on success and 1 on refusal or failure.
int Activate_q_ProfileTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestProfile, &BuildProfile, &EndProfile);
    const char* root = RefreshClassicLibraryRoot();
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) ProfileTool(*d->snap);
    }
    if (d->tool) d->library = new (std::nothrow) CShapeLibrary();
    // The library is created last and only if the tool exists, so a null here covers every earlier
    // failure. That relies on NewRecord leaving unset members null, as DoneProfile does too.
    if (!d->library) {
        // The host already points at this record through FillTool, so it is blanked once the
        // record is gone.
        DoneProfile(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->library->IniElemRootPathNotify(d->elements, root, SSlave<Cell>());
    // The library keeps the addresses of these option records, so the options must outlive it.
    // Both are added, 1D before 2D, before the stored library type selects one.
    d->library->m_records.Add(&o->profileLibrary1D, 1);
    d->library->m_records.Add(&o->profileLibrary2D, 1);
    d->library->ChangeLibIndex_LOCK(o->profileLibraryType, true);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
