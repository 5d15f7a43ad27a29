// The Curves to Surface tool's activation, callbacks and build.
#include "hosts/lightwave/classic/q_CursToSurfTool.h"

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

namespace {
using D = st_CursToSurfData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Activation also calls this on a half-built record, so either pointer may still be null, which
// delete accepts. The snap goes before the elements it was constructed over.
void DoneCursToSurf(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->snap;
    delete d->elements;
    delete d;
}

const char* HelpCursToSurf(void*, LwToolEvent*) { return LwFrame::Help(); }

void DrawCursToSurf(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
    }
    // Outside the access test, so the surface colours are set even on a call that brings no draw
    // access.
    setSketchSurfacesColor();
    d->dirty = 0;
}

int DirtyCursToSurf(void* inst)
{
    const D* d = Rec(inst);
    return d ? LwFrame::Dirty(d->dirty) : 0;
}

int TestCursToSurf(void* inst)
{
    const D* d = Rec(inst);
    return d ? d->test : kLwTestNothing;
}

int DownCursToSurf(void* inst, LwToolEvent*)
{
    D* d = Rec(inst);
    return d ? LwFrame::RunDown(d->test, d->run) : 0;
}

// A frame whose third axis is the world axis the curves lie across: the regions are found in its
// XY plane, where the hole tests of the meshes look.
CSys<double> PlaneFrame(int axis)
{
    // The axes are permuted cyclically, which keeps the frame right-handed. For axis 0 the world
    // point (5, 2, 3) has plane coordinates (2, 3) and depth 5. Any value other than 0 or 1 keeps
    // the world frame, whose third axis is already Z.
    CSys<double> cs = CSys<double>::World();
    if (axis == 0) {
        cs.I = Vec3<double>(0, 1, 0);
        cs.J = Vec3<double>(0, 0, 1);
        cs.K = Vec3<double>(1, 0, 0);
    } else if (axis == 1) {
        cs.I = Vec3<double>(0, 0, 1);
        cs.J = Vec3<double>(1, 0, 0);
        cs.K = Vec3<double>(0, 1, 0);
    }
    return cs;
}

// The regions of the groups as polygons, split convex when asked; the count written.
int WritePolygons(LwElements& e, CGroups& groups, const CSys<double>& cs, const Vec3<double>& dir, bool holes,
                  bool convex, int colour, double tol)
{
    const double* freeze = form_cells::DblOf(OptItemTag(Opt::kFreezeErr));
    Polys out(e);
    GObj::CONVERT_Groups_Polys(out, groups, freeze ? *freeze : 0.0, holes, dir, tol, nullptr);
    out.TransfCStoWORLD(cs);
    out.polTopo.AllocPntPolI();
    out.SetSketchColor(colour);
    if (convex) {
        // The count is taken before splitting, so the loop visits only the polygons that were
        // there at the start.
        const int n = out.pols.Count();
        for (int p = 0; p < n; ++p) {
            // A polygon of three points or fewer cannot be concave, so only larger ones are split.
            if (!out.pols[p] || out.pols[p]->chain.m_count <= 3) continue;
            DynamicArray<int> pieces;
            out._ConvertPolygonUV(pieces, p, 0x7FFFFFFF, tol, 0);
        }
    }
    // Null slots are left out: the caller removes the source curves only when this total is above
    // 0.
    int written = 0;
    for (int p = 0; p < out.pols.Count(); ++p) written += out.pols[p] ? 1 : 0;
    e.WritePolys(out.pols, out.uvMaps, nullptr);
    return written;
}

const char* BuildCursToSurf(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    const OPTIONS* o = options.Obj();
    if (!d || !d->elements || !d->snap || !o) return nullptr;
    LwElements& e = *d->elements;
    CSnap& snap = *d->snap;
    e.Bind(op);
    // The geometry is read again only after a change; otherwise the curves of the previous read
    // are used.
    if (e.CheckDirty()) {
        snap.ResetGeom();
        e.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        snap.AllocObjectTopo(true);
    }
    Curs& source = snap.m_curs;
    Wrap* wrap = lw_wrap.Obj();
    // This test comes after the read, so a build with run at 0 still refreshes the geometry but
    // writes nothing.
    if (!d->run || source.curs.Count() == 0 || !wrap) {
        d->test = kLwTestNothing;
        return nullptr;
    }
    e.BuildBegin(*wrap);
    const double tol = LwFrame::PickTolerance();
    const int axis = source.CheckAxis();
    Container<Index> cuts;
    // The order matters: the curves are cut in world space across their own axis and divided into
    // pieces, and only then are the pieces moved into the plane frame. There the normal is the
    // third axis whatever the world axis was, hence PAXIS_Z for the grouping.
    source.CutCurs(cuts, tol, e_PAxis(axis));
    Curs pieces(&e);
    source.DivideCutCurs(pieces, false, true, tol);
    const CSys<double> cs = PlaneFrame(axis);
    pieces.TransfPointsWorldToCs(cs);
    CGroups groups(pieces, PAXIS_Z, tol);
    // Facing along the axis, towards its negative side unless flipped.
    const Vec3<double> dir(0, 0, o->curvesToSurfaceFlip ? 1.0 : -1.0);
    const bool holes = o->curvesToSurfaceHoles != 0;
    const bool nurbs = LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0) == 1;
    const int colour = LineOptInt(OptItemTag(Opt::kSketchColor), 0);
    // Both branches take the regions from plane coordinates back to world before writing, and
    // return how many polygons or surfaces were made.
    const auto convert = [&](CGroups& set) {
        if (!nurbs) return WritePolygons(e, set, cs, dir, holes, o->curvesToSurfaceConvex != 0, colour, tol);
        Polys out(e);
        GObj::CONVERT_Groups_Nurbs(out, set, holes, dir, tol);
        out.TransfCStoWORLD(cs);
        out.SetSketchColor(colour);
        int n = 0;
        for (int s = 0; s < out.surfs.Count(); ++s) n += out.surfs[s] ? 1 : 0;
        e.DrawSurfaces(out.surfs, out.pnts);
        return n;
    };
    int written = 0;
    // With holes on, the groups are converted in one set, so that a group can punch the one around
    // it.
    if (holes) {
        written = convert(groups);
    } else {
        // Without holes a group's regions are not punched by the groups inside them: each group
        // is converted alone (lent to a set of its own, taken back before that set goes).
        for (int g = 0; g < groups.groups.Count(); ++g) {
            if (!groups.groups[g]) continue;
            CGroups one(pieces);
            if (!one.groups.Move(groups.groups[g], 1)) continue;
            written += convert(one);
            // The group still belongs to groups. Clearing the slot and the count keeps the
            // temporary set from freeing it, which would leave groups with a dangling pointer.
            one.groups.m_array[0] = nullptr;
            one.groups.m_count = 0;
        }
    }
    // An open curve alone fills nothing: it stays.
    if (o->curvesToSurfaceRemoveCurves && written > 0) source.RemCurs();
    d->test = kLwTestNothing;
    return nullptr;
}

// The geometry is emptied and run cleared, so a later build writes nothing until run is set again.
void EndCursToSurf(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    d->test = kLwTestUpdate;
    d->run = 0;
}

// Slots are positional. The count, handle and adjust entries are null because this tool has no
// handles to drag; only the press and the form drive it.
LwToolFuncs g_funcs = {&DoneCursToSurf, &DrawCursToSurf, &HelpCursToSurf, &DirtyCursToSurf, nullptr,
                       nullptr,         nullptr,         nullptr,         &DownCursToSurf,  nullptr,
                       nullptr,         nullptr,         &PanelCursToSurf};
}  // namespace

// Returns 0 when the tool is ready and 1 on failure.
int Activate_q_CursToSurfTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestCursToSurf, &BuildCursToSurf, &EndCursToSurf);
    d->elements = new (std::nothrow) LwElements();
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    // One test covers both allocations, since the snap is only made over existing elements. On
    // failure the record is freed and the host's struct blanked, so that it keeps no pointer to
    // freed memory.
    if (!d->snap) {
        DoneCursToSurf(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->test = kLwTestUpdate;
    // Lets the first build run at activation, before a press.
    d->run = 1;
    return 0;
}
