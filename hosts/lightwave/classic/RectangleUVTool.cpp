// The rectangle mapper UV tool's activation, callbacks, build and drawing.
#include "hosts/lightwave/classic/RectangleUVTool.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <string>

#include "core/mesh/PlanarUVCS.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/tools/CsArea.h"
#include "core/tools/RectToolSize.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/CommandWrites.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/UvToolOptions.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Maps polygons onto the active UV map from a rectangle drawn on the working plane. Activation
// puts a mesh, a snap over it and a rectangle tool into one record that the callbacks share. A
// build rereads the mesh when it is dirty, maps chosen polygons in a copy of the snap's polygons
// and writes those back with a surface. Drawing and building take their planar system from the
// same helper, so the dots on screen show the tiling that the build applies, while m_draw_pol
// carries the mapped outlines from the last build to the draw.
SObject<LwWrap> rectuv_node;
Container<VectorArray<Vec3<double>, double>> m_draw_pol;

void ReleaseRectangleUVNodes()
{
    rectuv_node.ResetObj();
    m_draw_pol.Reset();
}

namespace {
using D = st_RectangleUVData;
using V3 = Vec3<double>;
using Chain = VectorArray<V3, double>;

// The plane tolerance without a picked polygon: only polygons exactly in the plane.
constexpr double kExactPlane = 1e-10;

// A plain cast without a type check; null stays null, so callers test the result.
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Measures the box along the world axes, not along the polygon: points (0,0,0), (3,0,0) and
// (3,4,0) give 5. An empty chain and a single point both give 0.
double BoxDiagonal(const Chain& chain)
{
    if (chain.m_count == 0) return 0;
    V3 lo = chain.m_array[0], hi = lo;
    for (int k = 1; k < chain.m_count; ++k) {
        const V3& p = chain.m_array[k];
        lo = V3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = V3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    return (hi - lo).Length();
}

// The rectangle's sides written into the options' UV block (active 1) and its planar UV system.
void PlanarSystem(RectTool& tool, OPTIONS& o, PlanarUVCS<double>& uv)
{
    // Each call overwrites the options' block, even from a draw. MapPlanar later reads the same
    // block, so this must run before any polygon is mapped.
    o.rectangleUV.Active = 1;
    o.rectangleUV.SizeU = tool.SizeXValue();
    o.rectangleUV.SizeV = tool.SizeYValue();
    tool.CalcUvCSys(uv, o.rectangleUV, nullptr);
}

// Whether a rectangle of both sides above the pixel tolerance is being drawn over polygons.
bool Mapping(const D& d, double t)
{
    // The draw and the build share this test, so the dots appear under the same conditions as a
    // mapping. It dereferences the tool and the snap, which callers must have checked, and a side
    // equal to the tolerance fails.
    return d.tool->IsPhased() && d.tool->SizeXValue() > t && d.tool->SizeYValue() > t &&
           d.snap->m_polys.pols.Count() > 0;
}

void DoneRectangleUV(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    // The wrap in rectuv_node was made over the snap, so it is released before the snap is
    // deleted. The snap in turn goes before the mesh it was constructed on.
    ReleaseRectangleUVNodes();
    ReleaseRectangleUVForm();
    delete d->tool;
    LwFrame::ReleaseSnap(d->snap);
    delete d->snap;
    delete d->out;
    delete d;
}

void DrawRectangleUV(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    OPTIONS* o = options.Obj();
    if (access && d->tool && d->snap && o) {
        RectTool& tool = *d->tool;
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        tool.Draw(viewport);
        tool.DrawHelpers(viewport, false, uv_tool::IntOf(Opt::kRectUV, RectUVOpt::kShowDim) != 0);
        Chain corners;
        // The remainder closes the outline: with four corners, k = 3 joins corner 3 back to corner
        // 0.
        if (tool.CalcRectangle(corners))
            for (int k = 0; k < corners.m_count; ++k)
                viewport.DRAW_LINE(corners.m_array[k], corners.m_array[(k + 1) % corners.m_count], e_Brush(0));
        if (Mapping(*d, LwFrame::PickTolerance())) {
            PlanarUVCS<double> uv;
            PlanarSystem(tool, *o, uv);
            // One step of du or dv is one tile. Both indices run from -15 to 14, giving 900 dots:
            // with the origin at 0 and uPnt 2 units along X, a row spans -30 to 28.
            const V3 du = uv.uPnt - uv.origin, dv = uv.vPnt - uv.origin;
            for (int k = -15; k < 15; ++k)
                for (int l = -15; l < 15; ++l)
                    viewport.DRAW_PNT(uv.origin + du * double(k) + dv * double(l), BRUSHSIZE_0, e_Brush(1));
        }
        // These outlines come from the last build, and show only while a rectangle is in progress.
        if (tool.IsPhased())
            for (int k = 0; k < m_draw_pol.Count(); ++k)
                if (const Chain* c = m_draw_pol[k])
                    for (int j = 0; j < c->m_count; ++j)
                        viewport.DRAW_LINE(c->m_array[j], c->m_array[(j + 1) % c->m_count], e_Brush(1));
    }
    d->dirty = 0;
}

int DownRectangleUV(void* inst, LwToolEvent* event)
{
    // The shared handler's answer is kept for the host, and the tool is refreshed afterwards
    // whatever that answer was.
    const int answer = PrimTool::Down<D>(inst, event);
    if (D* d = Rec(inst))
        if (d->tool) d->tool->Refresh();
    return answer;
}

// The chosen polygons of a copy of snap's polygons mapped, written back and given the surface.
void MapRectangle(D& d, OPTIONS& o, LwMeshEditOp* op)
{
    LwElements& out = *d.out;
    CSnap& snap = *d.snap;
    RectTool& tool = *d.tool;
    if (Wrap* wrap = lw_wrap.Obj()) out.BuildBegin(*wrap);
    // The mapping changes this copy and not the snap's polygons. Indices found in the copy are
    // later used to remove polygons from the snap, so both must keep the same order.
    Polys copy(snap.m_polys, false, nullptr);
    const Ucs* ucs = tool.WorkUcsC();
    // The picked polygon: a pick outside the copy's polygons is none.
    int picked = -1;
    double tol = kExactPlane;
    if (ucs && ucs->IsPickPol()) {
        const int item = ucs->m_pick->m_pick->m_item;
        if (item >= 0 && item < copy.pols.Count() && copy.pols[item]) {
            picked = item;
            Chain chain;
            copy.pols[item]->ExportPolPntChain(chain);
            // The plane tolerance grows with the picked polygon: a diagonal of 5 and an option of
            // 0.01 allow a distance of 0.05.
            tol = BoxDiagonal(chain) * uv_tool::DblOf(Opt::kRectUV, RectUVOpt::kDistPerc);
        }
    }
    const std::string surface = uv_tool::ApplySurface();
    PolysUVMap* map = uv_tool::ActiveMap(copy);
    // Without an active map the build stops here, before anything is removed from the snap or
    // written.
    if (!map) return;
    PlanarUVCS<double> uv;
    PlanarSystem(tool, o, uv);
    DynamicArray<int> list;
    // The polygon index goes into uv before MapPlanar reads it. The chain is swapped out, not
    // copied, so the caller's chain must not be used afterwards. If the allocation fails, the
    // polygon is still mapped and just its outline is lost.
    auto mapOne = [&](int p, Chain& chain) {
        uv.pol = p;
        map->MapPlanar(uv, copy, o.rectangleUV);
        list.Add(p, 16);
        if (Chain* kept = new (std::nothrow) Chain()) {
            kept->Swap(chain);
            m_draw_pol.Move(kept, 16);
        }
    };
    // Mode 0 maps the picked polygon alone. Mode 1 adds the polygons lying in the working plane
    // and mode 2 those facing it; in both, the picked polygon is taken without a test.
    const int mode = uv_tool::IntOf(Opt::kRectUV, RectUVOpt::kUvMode);
    if (mode != 0) {
        const double angle = uv_tool::DblOf(Opt::kRectUV, RectUVOpt::kAngle);
        const bool back = uv_tool::BoolOf(Opt::kRectUV, RectUVOpt::kBack);
        for (int p = 0; p < copy.pols.Count(); ++p) {
            const Pol* pol = copy.pols[p];
            if (!pol) continue;
            Chain chain;
            pol->ExportPolPntChain(chain);
            bool hit = p == picked;
            if (!hit && ucs && mode == 1) hit = ucs->CSysC().IsPntsOnPlane(chain, tol);
            if (!hit && ucs && mode == 2) {
                V3 n(0, 0, 0);
                CalculatePolNormTempl(copy.pnts.pos, pol->chain, n);
                // Rounding can push the dot product of two unit vectors slightly past 1, where
                // acos would return NaN and the polygon would be missed; the clamp prevents that.
                const double a = std::acos(std::clamp(ucs->CSysC().K.Dot(n), -1.0, 1.0));
                // Angles are in radians. With a limit of 0.2, a polygon passes below 0.2, and with
                // back set also above about 2.94, where its normal points the opposite way.
                hit = a < angle || (back && a > std::numbers::pi - angle);
            }
            if (hit) mapOne(p, chain);
        }
    } else if (picked >= 0) {
        Chain chain;
        copy.pols[picked]->ExportPolPntChain(chain);
        mapOne(picked, chain);
    }
    if (list.m_count == 0) return;
    LwCommandWrites::KeepSurfaces(out, copy);
    // The originals leave before their mapped copies are written, or each mapped polygon would be
    // present twice.
    snap.m_polys.RemPolys(list);
    // The output count is taken before writing, so that ApplySurfaceTo knows where the new
    // polygons begin. Passing the list to WritePolys limits the output to the mapped polygons.
    const int first = out.OutPolCount();
    out.WritePolys(copy.pols, copy.uvMaps, &list);
    uv_tool::ApplySurfaceTo(out, op, copy, list, first, surface);
}

const char* BuildRectangleUV(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->out || !d->snap || !d->tool || !o) return nullptr;
    LwElements& out = *d->out;
    out.Bind(op);
    if (out.CheckDirty()) {
        // The old snap contents are freed before the read and the topology is allocated after it,
        // since it describes the polygons just read.
        d->snap->FreeSnapObj();
        out.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
        d->snap->AllocObjectTopo(true);
        if (LwScene* scene = lw_scene.Obj()) rectuv_node.SetObj(new (std::nothrow) LwWrap(*scene, *d->snap));
    }
    // Emptied on each build, even when no mapping follows, so that outlines of an earlier mapping
    // are not drawn again.
    m_draw_pol.Reset();
    if (Mapping(*d, LwFrame::PickTolerance())) MapRectangle(*d, *o, op);
    d->test = kLwTestNothing;
    return nullptr;
}

// Empties the snap, the mesh and the tool but keeps the objects themselves, which done deletes.
// The options are saved here, so values set during the session are kept.
void EndRectangleUV(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->FreeSnapObj();
    if (d->out) d->out->Reset(true);
    if (d->tool) d->tool->Reset();
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

LwToolFuncs g_funcs = {&DoneRectangleUV,
                       &DrawRectangleUV,
                       &PrimTool::Help,
                       &PrimTool::Dirty<D>,
                       &PrimTool::Count<D>,
                       &PrimTool::Handle<D>,
                       nullptr,
                       &PrimTool::Adjust<D>,
                       &DownRectangleUV,
                       nullptr,
                       nullptr,
                       &PrimTool::Event<D>,
                       &PanelRectangleUV};
}  // namespace

int Activate_q_RectangleUVTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildRectangleUV, &EndRectangleUV);
    d->out = new (std::nothrow) LwElements();
    if (d->out) d->snap = new (std::nothrow) CSnap(*d->out, o->snapOptions);
    if (d->snap) {
        LwFrame::InstallSnap(d->snap);
        d->tool = new (std::nothrow) RectTool();
    }
    Tag* mode = uv_tool::OptTag(Opt::kRectUV, RectUVOpt::kRectMode);
    Tag* fix = uv_tool::OptTag(Opt::kRectUV, RectUVOpt::kFix);
    Tag* orient = uv_tool::OptTag(Opt::kRectUV, RectUVOpt::kOrientHV);
    Tag* size = OptItemTag(Opt::kRectSize);
    // The area belongs to the tool, so a failed tool allocation gives a null area, and the check
    // below covers both.
    CsArea* area = d->tool ? d->tool->AreaP() : nullptr;
    if (!d->tool || !mode || !fix || !orient || !size || !area) {
        DoneRectangleUV(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    RectTool& tool = *d->tool;
    tool.IniModeSize(*mode, false, *size);
    tool.IniFix(*fix);
    tool.SetOrientHV(*orient);
    // Switches the area on at each activation, whatever value the option held; a tag that yields
    // no integer is left alone.
    if (Tag* enabled = area->TagValueAt(CsArea::kEnabled))
        if (int* e = enabled->IntDirt()) *e = 1;
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
