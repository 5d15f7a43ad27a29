// The Engraver's activation, callbacks and build.
#include "hosts/lightwave/classic/q_EngraverTool.h"

#include <algorithm>
#include <cmath>

#include "core/curves/Curs.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/Messages.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/ProfileTool.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using D = st_EngraverData;
using V3 = Vec3<double>;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Active flag 0, repeat count 1, the plates and handles freed.
void ResetEngraver(D& d)
{
    // Freeing the handles matters as much as clearing the flag: allocEngraverHandles does nothing
    // while plates exist, so without it the next build would keep the old plates and depths.
    d.active = 0;
    d.repeatCount = 1;
    freeEngraverHandles(&d);
    d.currentPlate = -1;
}

// What a build reads besides the mesh: the per-plate values, the repeat count, the options and
// the library selection.
std::vector<double> BuildInputs(const D& d)
{
    // The values go into one flat list in a fixed order, so two lists can be compared with a plain
    // !=. Two plates with options present give 3 + 2 * 3 + 5 = 14 entries. An input added to the
    // build needs an entry here too, or a change of it will not make DrawEngraver ask for an
    // update.
    std::vector<double> in;
    in.push_back(d.active);
    in.push_back(d.repeatCount);
    in.push_back(d.plateArrayCount);
    for (int j = 0; j < d.plateArrayCount; ++j) {
        // An array not made yet counts as 0, which keeps three entries per plate whatever is
        // allocated.
        in.push_back(d.plateOffset ? d.plateOffset[j] : 0.0);
        in.push_back(d.plateAlongV ? d.plateAlongV[j] : 0);
        in.push_back(d.plateFlip ? d.plateFlip[j] : 0);
    }
    if (const OPTIONS* o = options.Obj()) {
        in.push_back(o->engraverClosedEnds);
        in.push_back(o->engraverBasePolygons);
        in.push_back(o->engraverMaxFreezeError);
        in.push_back(o->engraverLibrary.folder);
        in.push_back(o->engraverLibrary.file);
    }
    return in;
}

void DoneEngraver(void* inst)
{
    // Also the clean-up of a failed activation, so the record may be half filled; deleting a null
    // member does nothing. The form goes first because it still works on the record's library, and
    // elements goes last because both gobj and library were set up on it.
    D* d = Rec(inst);
    if (!d) return;
    ReleaseEngraverForm(d);
    freeEngraverHandles(d);
    delete d->library;
    d->library = nullptr;
    delete d->gobj;
    d->gobj = nullptr;
    delete d->elements;
    d->elements = nullptr;
    delete d;
}

const char* HelpEngraver(void*, LwToolEvent*) { return LwFrame::Help(); }
int CountEngraver(void* inst, LwToolEvent*) { return inst && Rec(inst)->active ? 3 : 0; }
int DirtyEngraver(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestEngraver(void* inst) { return inst ? Rec(inst)->test : 0; }

// The grid of a plate lifted by depth, each line a move-to (with the line style) and a line-to.
void DrawProfile(LwWireDrawAccess* access, const st_PLATE& p, double depth, int style)
{
    if (!access || !access->moveTo || !access->lineTo || !p.positions || !p.normals) return;
    if (p.pointCountU < 1 || p.pointCountV < 1) return;
    const auto line = [&](int r0, int c0, int r1, int c1) {
        // Each grid point moves along its own normal, so on a curved plate the lifted grid spreads
        // or shrinks instead of keeping its size.
        const V3 a = p.positions[r0][c0] + p.normals[r0][c0] * depth;
        const V3 b = p.positions[r1][c1] + p.normals[r1][c1] * depth;
        const float fa[3] = {float(a.x), float(a.y), float(a.z)};
        const float fb[3] = {float(b.x), float(b.y), float(b.z)};
        access->moveTo(access->data, fa, style);
        access->lineTo(access->data, fb, 0);
    };
    // The modulo closes a wrapped plate and leaves an open one alone. With 4 quads along V and 4
    // points, c = 4 becomes column 0; with 5 points it stays column 4.
    for (int r = 0; r < p.pointCountU; ++r)
        for (int c = 1; c <= p.quadCountV; ++c) line(r, c - 1, r, c % p.pointCountV);
    for (int c = 0; c < p.pointCountV; ++c)
        for (int r = 0; r < p.quadCountU; ++r) line(r, c, (r + 1) % p.pointCountU, c);
}

void DrawEngraver(void* inst, LwWireDrawAccess* access)
{
    // Besides drawing, this callback notices changed inputs: it compares them with builtFrom and
    // sets test, which TestEngraver then reports to the host.
    D* d = Rec(inst);
    if (!d) return;
    const OPTIONS* o = options.Obj();
    if (access && o && d->active) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        // A current plate outside the array counts as all plates, the same rule MoveEngraver
        // applies. Otherwise the current plate is drawn solid and the others dashed.
        const bool all = d->currentPlate < 0 || d->currentPlate >= d->plateArrayCount;
        // The array checks stand in the loop condition because a reset frees the arrays, and draws
        // can come before the next build makes them again.
        for (int j = 0; d->plates && d->plateOffset && o->engraverShowHelpers && j < d->plateArrayCount; ++j) {
            if (all || j == d->currentPlate) DRAW_PROFILE_SOLID(access, d->plates[j], d->plateOffset[j]);
            else DRAW_PROFILE_DASH(access, d->plates[j], d->plateOffset[j]);
        }
        // Only a change since the last build asks for another.
        if (BuildInputs(*d) != d->builtFrom) d->test = kLwTestUpdate;
        for (int j = 0; d->plates && d->plateOffset && o->engraverShowDimensions && j < d->plateArrayCount; ++j) {
            const st_PLATE& p = d->plates[j];
            if (!p.positions || !p.normals || p.pointCountU < 1 || p.pointCountV < 1) continue;
            const double h = d->plateOffset[j];
            // The label sits at the first grid point, a fixed 20 pixel sizes beyond the lifted
            // corner. With a pixel size of 0.01 and a depth of 0.5 that is 0.2 + 0.5 = 0.7 along
            // the normal.
            viewport.DRAW_DISTANCE(p.positions[0][0] + p.normals[0][0] * (20.0 * viewport.m_pixelSize + h), h);
        }
    }
    d->dirty = 0;
}

int DownEngraver(void* inst, LwToolEvent* event)
{
    D* d = Rec(inst);
    if (!d) return 0;
    // Static because the event is handed its address, and so the viewport still exists after this
    // callback returns.
    static LwViewport viewport;
    if (LwEvent* ev = LwFrame::SceneEvent(); ev && event) ev->Down(event, &viewport);
    d->active = 1;
    // The reset also undoes the active flag set just above, so a build that follows writes no
    // relief until the tool is activated again.
    if (event && (event->flags & kLwToolFlagAltButton)) {
        // Accept what is built; the next build analyses the mesh afresh.
        ResetEngraver(*d);
        d->test = kLwTestAccept;
        return 1;
    }
    // The depths at the press are the base of the whole drag; MoveEngraver adds the movement to
    // them and not to the running depths.
    for (int j = 0; d->plateOffset && d->plateOffsetDown && j < d->plateArrayCount; ++j)
        d->plateOffsetDown[j] = d->plateOffset[j];
    const OPTIONS* o = options.Obj();
    if (o && o->engraverShowHelpers && d->plates && event) {
        // The regions follow the lifted quads, so they are brought up to the current depths before
        // the hit test. Otherwise a click would be tested against where the plates stood earlier.
        refreshProfileHREGION(d);
        const int hit = isSnapHREGION(d->regions, d->regionCount, event);
        if (hit >= 0 && hit < d->regionCount) {
            // Picking a plate only chooses what the next drag changes. The mesh result stays the
            // same, so no update is requested here.
            d->currentPlate = d->regionPlate[hit];
            return 1;
        }
    }
    // A press beside the regions, or with the helpers hidden, selects all plates for the drag.
    d->currentPlate = -1;
    d->test = kLwTestUpdate;
    return 1;
}

void MoveEngraver(void* inst, LwToolEvent* event)
{
    D* d = Rec(inst);
    if (!d || !event || !d->active) return;
    const double dx = event->movement[0];
    // A drag distance that is not a number moves nothing.
    if (!std::isfinite(dx)) return;
    // The movement counts from the press, so repeated events do not add up: a depth of 0.2 with
    // movements 0.1 and then 0.3 becomes 0.3 and then 0.5.
    if (d->plateOffset && d->plateOffsetDown) {
        if (d->currentPlate >= 0 && d->currentPlate < d->plateArrayCount)
            d->plateOffset[d->currentPlate] = d->plateOffsetDown[d->currentPlate] + dx;
        else
            for (int j = 0; j < d->plateArrayCount; ++j) d->plateOffset[j] = d->plateOffsetDown[j] + dx;
    }
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
    d->test = kLwTestUpdate;
}

void EventEngraver(void* inst, int code)
{
    D* d = Rec(inst);
    if (!d) return;
    // Drop and reset throw the plates and depths away; activation keeps them and only raises the
    // flag. Other codes leave before dirty is touched.
    if (code == kLwToolEventDrop || code == kLwToolEventReset) {
        ResetEngraver(*d);
        d->test = kLwTestUpdate;
    } else if (code == kLwToolEventActivate) {
        d->test = kLwTestUpdate;
        d->active = 1;
    } else {
        return;
    }
    d->dirty = kLwDirtyWireframe | kLwDirtyHelp;
}

void EndEngraver(void* inst, int)
{
    // The record outlives the end of an edit and is freed only in DoneEngraver, so everything tied
    // to the mesh just edited is cleared here, while the options are saved for later use.
    D* d = Rec(inst);
    if (!d) return;
    ResetEngraver(*d);
    if (d->gobj) d->gobj->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    SaveOptions(options, g_opt);
    d->test = kLwTestNothing;
}

// Step 7.1 to 7.4: the shape's curves frozen, mirrored and repeated; false without a curve.
bool ProfileCurve(D& d, const OPTIONS& o, int plate, Curs& profile)
{
    const Curs* shape = d.library->CurShapeCurs();
    if (!shape || shape->curs.Count() == 0) return false;
    // The work is done on a copy, so flipping, freezing and repeating leave the library's shape as
    // it was for the other side and later builds.
    profile.AddCurs(*shape);
    for (int k = 0; k < profile.curs.Count(); ++k)
        for (int s = 0; s < profile.curs[k]->segs.Count(); ++s) profile.curs[k]->segs[s]->ClearPnt();
    if (d.plateFlip && d.plateFlip[plate]) {
        // Reversed as a whole (segments and their direction), so the chain stays joined.
        profile.curs[0]->FlipNorm();
        for (int k = 0; k < profile.curs.Count(); ++k) profile.curs[k]->MirrorX(0.5);
    }
    profile.RefreshNewPnt(false);
    // The form's floor of a tenth of a pixel holds here too (a stored 0 or a non-number would
    // freeze without end).
    const double least = ProfileMinFreezeError(), error = o.engraverMaxFreezeError;
    profile.FreezeCurs(std::isfinite(error) && error > least ? error : least);
    // Checked again because freezing may leave no curve, and the next line as well as the sweep in
    // BuildEngraver use curve 0.
    if (profile.curs.Count() == 0) return false;
    // The build raises the repeat count to at least 1 before it calls this.
    profile.curs[0]->Multiply(d.repeatCount);
    profile.RefreshNewPnt(false);
    return true;
}

// A plate over a compact copy of its own points (the sweep copies its whole source first, which
// over the mesh would cost every plate the mesh's size). at maps mesh points to the copy and is
// left all -1 again.
bool CompactPlate(const Polys& src, const st_PLATE& plate, Polys& local, st_PLATE& view, std::vector<int>& cells,
                  std::vector<int*>& rows, std::vector<int>& at)
{
    // The copy of the plate gets its points replaced by rows, which point into cells. The view is
    // therefore good only until the next call refills both vectors; the caller keeps them alive
    // during the sweep.
    view = plate;
    if (!plate.points || plate.pointCountU < 1 || plate.pointCountV < 1) return false;
    const int nu = plate.pointCountU, nv = plate.pointCountV;
    cells.assign(std::size_t(nu) * std::size_t(nv), -1);
    rows.assign(std::size_t(nu), nullptr);
    bool ok = true;
    for (int u = 0; u < nu; ++u) {
        // The grid is stored row after row: in a plate of 3 by 4 points, point (2, 1) lies in cell
        // 2 * 4 + 1 = 9.
        rows[std::size_t(u)] = cells.data() + std::size_t(u) * std::size_t(nv);
        for (int v = 0; v < nv; ++v) {
            const int pt = plate.points[u][v];
            if (pt < 0 || pt >= src.pnts.Count()) {
                // The loop goes on after a bad index so that the clean-up below sees the same grid
                // in every case; the plate is refused at the end.
                ok = false;
                continue;
            }
            // A point met twice, as on a plate that touches itself, is copied once and its cells
            // share the index. The copy keeps the host's element id, or -1 where there is none.
            if (at[std::size_t(pt)] < 0) {
                const int host = pt < src.pnts.elemI.m_count ? src.pnts.elemI.m_array[pt] : -1;
                at[std::size_t(pt)] = local.pnts.AddPoint(src.pnts.pos.m_array[pt], host, nu * nv);
            }
            rows[std::size_t(u)][v] = at[std::size_t(pt)];
            ok = ok && at[std::size_t(pt)] >= 0;
        }
    }
    // Only the entries this plate touched are put back, so the cost follows the plate and not the
    // mesh. A stale entry would point the next plate into a copy that has since been emptied.
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const int pt = plate.points[u][v];
            if (pt >= 0 && pt < src.pnts.Count()) at[std::size_t(pt)] = -1;
        }
    view.points = rows.data();
    return ok;
}

const char* BuildEngraver(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->elements || !d->gobj || !d->library || !o) return nullptr;
    // Recorded before the early returns, so that a build which stops with a message is not
    // requested again by each draw.
    d->builtFrom = BuildInputs(*d);
    d->elements->Bind(op);
    // The mesh is read again only when the elements report a change; otherwise the polygons of the
    // last read serve, as while a depth is dragged.
    if (d->elements->CheckDirty()) {
        d->gobj->ResetGeom();
        d->elements->AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary, op);
        d->gobj->AllocObjectTopo(false);
    }
    Polys& src = d->gobj->m_polys;
    d->test = kLwTestNothing;
    if (src.pols.Count() <= 0) {
        msg.AddMessageToQueue(Messages::kError, LWMakeString("No polygons in primary layer!"));
        return nullptr;
    }
    // The plates are grids of quads, so one polygon with another point count stops the whole
    // build.
    if (!isFourPointPolygonONLY(src)) {
        msg.AddMessageToQueue(Messages::kError, LWMakeString("Only polygons with four points!"));
        return nullptr;
    }
    if (src.polTopo.pntPolI.Count() != src.pnts.Count()) src.polTopo.AllocPntPolI();
    allocEngraverHandles(d);
    // Recorded a second time because the call above may just have made the per-plate arrays.
    // Without this the next draw would find a longer list and ask for a needless build.
    d->builtFrom = BuildInputs(*d);
    // An inactive tool stops here, after the plates were made, so the handles exist before any
    // relief is written.
    if (!d->active || d->plateCount <= 0 || !d->plateOffset || !PrimTool::WrapPreset(*d->library)) return nullptr;
    Wrap* wrap = lw_wrap.Obj();
    if (wrap) d->elements->BuildBegin(*wrap);
    if (d->repeatCount < 1) d->repeatCount = 1;
    bool any = false;
    // One entry per mesh point, filled once; CompactPlate hands it back all -1 for the next plate.
    std::vector<int> cells, at(std::size_t(src.pnts.Count()), -1);
    std::vector<int*> rows;
    // The profile depends on the plate only through its flip: made once per side.
    Curs profiles[2] = {Curs(d->elements), Curs(d->elements)};
    int made[2] = {0, 0};  // 0 not yet, 1 made, -1 none
    // One plate's points and relief, emptied per plate: the relief's polygons are taken again.
    Polys local(*d->elements), relief(*d->elements);
    for (int j = 0; j < d->plateCount; ++j) {
        if (d->plateOffset[j] == 0.0) continue;
        const int side = d->plateFlip && d->plateFlip[j] ? 1 : 0;
        // The -1 keeps a side without a curve from being tried again. Five raised plates with
        // flips 0, 1, 0, 0, 1 call ProfileCurve twice.
        if (made[side] == 0) made[side] = ProfileCurve(*d, *o, j, profiles[side]) ? 1 : -1;
        if (made[side] < 0) continue;
        Curs& profile = profiles[side];
        local.Reset();
        st_PLATE view{};
        if (!CompactPlate(src, d->plates[j], local, view, cells, rows, at)) continue;
        relief.RecyclePols();
        extrudePat1DwithPLATE(relief, local, view, *profile.curs[0], d->plateOffset[j], d->plateAlongV[j],
                              o->engraverClosedEnds);
        d->elements->WritePolys(relief.pols, relief.uvMaps, nullptr);
        any = true;
    }
    // Without a relief the faces below are not removed, so the mesh stays as it is.
    if (!any) return nullptr;
    DynamicArray<int> kept;
    for (int j = 0; j < d->plateCount; ++j) {
        const st_PLATE& p = d->plates[j];
        if (d->plateOffset[j] == 0.0 || !p.quads) continue;
        for (int k = 0; k < p.quadCountU; ++k)
            for (int l = 0; l < p.quadCountV; ++l) {
                const int q = p.quads[k][l];
                if (q < 0 || q >= src.pols.Count()) continue;
                // Removal names the host's element only; src still holds the polygon, which the
                // base below is copied from.
                d->elements->Remove(src.pols[q]->elemI);
                if (o->engraverBasePolygons == 0) kept.Add(q, 16);
            }
    }
    if (kept.m_count > 0) {
        // The base turned over, so that relief, caps and base close.
        Polys base(*d->elements);
        // All points are copied in order with their host ids, so the kept polygons can use their
        // point indices unchanged.
        base.pnts.AddPntPos(src.pnts.pos, src.pnts.elemI);
        base.uvMaps.Unify(src.uvMaps, 0);
        base.AddPolysEqualPntsUV(src, kept);
        base.FlipPolysUV();
        d->elements->WritePolys(base.pols, base.uvMaps, nullptr);
    }
    // The edit ends here; the host keeps it open for the run (one done inside a build).
    if (op && op->done) op->done(op->state, kLwEditOk, 1);
    return nullptr;
}

// One table serves all instances; the state lives in the record passed as inst. The order is that
// of the host's structure, with null for callbacks the tool does not supply.
LwToolFuncs g_funcs = {&DoneEngraver, &DrawEngraver,  &HelpEngraver, &DirtyEngraver, &CountEngraver,
                       nullptr,       nullptr,        nullptr,       &DownEngraver,  &MoveEngraver,
                       nullptr,       &EventEngraver, &PanelEngraver};
}  // namespace

void DRAW_PROFILE_SOLID(LwWireDrawAccess* access, const st_PLATE& plate, double depth)
{
    DrawProfile(access, plate, depth, 0);
}

void DRAW_PROFILE_DASH(LwWireDrawAccess* access, const st_PLATE& plate, double depth)
{
    DrawProfile(access, plate, depth, 1);
}

int Activate_q_EngraverTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestEngraver, &BuildEngraver, &EndEngraver);
    ResetEngraver(*d);
    const char* root = RefreshClassicLibraryRoot();
    d->elements = new (std::nothrow) LwElements();
    // Each allocation depends on the one before, so a failure anywhere leaves library null and the
    // single test below catches it.
    if (d->elements) d->gobj = new (std::nothrow) GObj(*d->elements);
    if (d->gobj) d->library = new (std::nothrow) CShapeLibrary();
    if (!d->library) {
        // The host structure was already filled with the record, so it is emptied after the record
        // is freed and keeps no pointer to it.
        DoneEngraver(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->library->IniElemRootPathNotify(d->elements, root, SSlave<Cell>());
    // The selection record lives in the options and has to be registered before index 0 is chosen.
    d->library->m_records.Add(&o->engraverLibrary, 1);
    d->library->ChangeLibIndex_LOCK(0, true);
    d->test = kLwTestUpdate;
    return 0;
}
