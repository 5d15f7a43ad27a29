// The Arc tool's activation, callbacks and build.
#include "hosts/lightwave/classic/ArcLwTool.h"

#include <cmath>

#include "core/cell/values/ValueCells.h"
#include "core/curves/Cur.h"
#include "core/edit/PrimObj.h"
#include "core/options/Opt.h"
#include "core/scene/Hnd.h"
#include "core/tools/CsArea.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"

// Turns an interactively laid out arc into curve geometry and combines it with the selected curves
// or polygons. Activation allocates one record holding the tool, the element sets and two curve
// sets, then gives the host a table of callbacks that all receive that record. BuildArc rereads
// the mesh, makes the arc in the tool's frame, moves it to world space and writes it plainly or
// through a boolean. DrawArc later reads the built curve and arc_cuts, so both must stay filled
// after a build. arc_cuts belongs to the module, not to the record.
VectorArray<Vec3<double>, double> arc_cuts;

Tag* ArcOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    // The cast gives null for a missing item and for one of another type, so both end as a null
    // tag, which activation treats as failure.
    ArcObjOpt* a = opt ? dynamic_cast<ArcObjOpt*>(opt->Item(Opt::kArc)) : nullptr;
    return a ? a->TagValueAt(position) : nullptr;
}

Tag* ArcSizeTag(const ArcTool& tool, int position)
{
    ArcToolSize* s = tool.SizeP();
    return s ? s->TagValueAt(position) : nullptr;
}

bool ArcClosesFor(int geometry, int boolean)
{
    // Add with curves closes, but add with polygons does not; int is the reverse. Sub closes
    // whatever the geometry is.
    return (geometry == AutoBool_cur::kCurves && boolean == AutoBool_cur::kAdd) || boolean == AutoBool_cur::kSub ||
           (geometry == AutoBool_cur::kPolygons && boolean == AutoBool_cur::kInt);
}

bool ArcCloseSector(Curs& built, const Vec3<double>& centre)
{
    if (built.curs.Count() == 0 || !built.curs[0]) return false;
    Cur& arc = *built.curs[0];
    if (arc.segs.Count() == 0 || arc.IsClosed()) return false;
    // The start is copied out before any line is added, because it is needed twice: for the
    // full-turn test and as the end of the closing line.
    Vec3<double> start;
    arc.segs[0]->CalcPnt(start, arc.segs[0]->StartT());
    // A full turn ends where it starts: no slit through the centre.
    Vec3<double> end;
    arc.segs[arc.segs.Count() - 1]->CalcPnt(end, arc.segs[arc.segs.Count() - 1]->EndT());
    // The tolerance grows with the distance from the origin: a start 99 units away allows a gap of
    // 1e-8, one at the origin 1e-10.
    if ((end - start).Length() <= 1e-10 * (1.0 + start.Length())) return false;
    // The order matters: the first line runs from the arc's end to the centre, the second from the
    // centre back to the start. A negative result from either means failure, and the curve is then
    // not locked.
    if (built.AddLineSeg(0, centre, 2) < 0 || built.AddLineSeg(0, start, 1) < 0) return false;
    return built.curs[0]->LockCurve();
}

namespace {
using D = st_ArcData;

double DblOf(const Tag* t)
{
    // A null tag and a cell that is not a double both read as 0, which BuildArc takes as no depth
    // or a zero end ratio.
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.0;
}

// Also the clean-up of a failed activation, so it must cope with a record whose tool or curve sets
// were not allocated. The curve sets were constructed on d->elements and therefore go before
// DeleteSets.
void DoneArc(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    delete d->builtCurs;
    d->builtCurs = nullptr;
    delete d->curs;
    d->curs = nullptr;
    d->autoBool = AutoBool_cur{};
    LwFrame::DeleteSets(*d);
    // The cut list outlives the record, so it is emptied here; otherwise the next activation would
    // start with this one's points.
    arc_cuts.m_count = 0;
    delete d;
}

void DrawArc(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    // Without draw access nothing is drawn, yet the dirty flags below are still cleared.
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        if (d->tool) {
            d->tool->Draw(viewport);
            d->tool->DrawHelpers(viewport, false, LineOptInt(ArcOptTag(ArcObjOpt::kShowDim), 0) != 0,
                                 LineOptInt(ArcOptTag(ArcObjOpt::kShowAng), 0) != 0);
        }
        if (d->builtCurs) DrawPrimCur_boolean_helpers(arc_cuts, *d->builtCurs, viewport, access);
    }
    d->dirty = 0;
}

const char* BuildArc(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d || !d->elements || !d->tool) return nullptr;
    // The selected curves are regrouped only when the reread reports a change; otherwise d->curs
    // keeps the groups of the earlier read.
    if (LwFrame::Reread(*d->elements, *d->snapElements, *d->gobj, *d->snap, op, true))
        LwFrame::RegroupCurves(*d->gobj, *d->curs);
    d->autoBool.Refresh_curpol_mode(*d->gobj);
    d->autoBool.RefreshButtons();

    CSys<double> toolCs;
    if (d->tool->IsValidArc() && d->tool->CalcToolCSys(toolCs)) {
        if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
        Curs& built = *d->builtCurs;
        // The previous arc and its cuts are dropped together, since DrawArc pairs them when it
        // draws the boolean helpers.
        EmptyCurs(built);
        arc_cuts.m_count = 0;
        d->tool->Refresh();
        const double r = d->tool->RadiusValue();
        const double a = d->tool->AngleValue();
        const bool spiral = LineOptInt(ArcSizeTag(*d->tool, ArcToolSize::kSpiral), 0) != 0;
        // The end radius is stored as a ratio of the start radius: r = 2 with a ratio of 0.5 gives
        // a spring running from 2 to 1.
        const double ratio = DblOf(ArcSizeTag(*d->tool, ArcToolSize::kRadiusEnd));
        const double depth = d->tool->DepthTypeValue() == 1 ? DblOf(d->tool->DepthTagP()) : 0.0;
        const int colour = LineOptInt(OptItemTag(Opt::kSketchColor), -1);
        int added = -1;
        // The spiral switch wins even at zero depth, giving a flat spiral. Without it a nonzero
        // depth gives a helix of constant radius, and zero depth a plain arc.
        if (spiral) added = built.AddSpring(r, r * ratio, a, depth, colour, 1);
        else if (depth != 0.0) added = built.AddSpring(r, r, a, depth, colour, 1);
        else added = built.AddArc(r, a, colour, 1);
        if (added >= 0) {
            // This must come before the sector is closed: the pivot handle's position is used
            // below without any transform, so the arc has to be in the same space by then.
            built.TransfPointsCsToWorld(toolCs);
            const int boolean = LineOptInt(PrimOptTag(PrimOpt::kCurBoolean), 0);
            const int geometry = LineOptInt(PrimOptTag(PrimOpt::kCurPolBoolean), 0);
            if (ArcClosesFor(geometry, boolean))
                if (const Hnd* centre = d->tool->PivotHnd()) ArcCloseSector(built, centre->m_pos);
            const double tol = LwFrame::PickTolerance();
            // Wraps any stored integer into 0 to 4, negatives included: 7 becomes 2, and -1
            // becomes (-1 + 5) % 5 = 4.
            const e_RTBOOL mode = e_RTBOOL(((boolean % 5) + 5) % 5);
            if (boolean == AutoBool_cur::kOff) {
                d->elements->WriteCurs(built.curs, built.pnts, "Nurbs Curve", nullptr);
            } else if (geometry == AutoBool_cur::kCurves) {
                // The curve boolean is the branch that is given arc_cuts to fill; the other two
                // leave it empty from the reset above.
                d->gobj->AddCurs(*d->curs, built, mode, toolCs, OptFreezeErr(), tol, &arc_cuts);
            } else if (built.curs.Count() > 0 && built.curs[0]) {
                _PrimObj prim(*d->elements);
                prim.m_flat = true;
                built.pnts.IniRemap();
                prim.m_curs.AddCurEx(*built.curs[0], true, 1);
                const CsArea* area = d->tool->AreaP();
                prim.Draw(true, mode, OptFreezeErr(), 0, d->gobj, PrimTool::WorkPlane(*d->tool),
                          area && area->IsPolVal(), tol, nullptr);
            }
        }
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndArc(void* inst, int)
{
    if (D* d = PrimTool::Rec<D>(inst)) LwFrame::End(*d);
}

// The initialisers are matched by position, so the null entries hold the places of callbacks this
// tool does not supply and must not be removed.
LwToolFuncs g_funcs = {&DoneArc,
                       &DrawArc,
                       &PrimTool::Help,
                       &PrimTool::Dirty<D>,
                       &PrimTool::Count<D>,
                       &PrimTool::Handle<D>,
                       nullptr,
                       &PrimTool::Adjust<D>,
                       &PrimTool::Down<D>,
                       nullptr,
                       nullptr,
                       &PrimTool::Event<D>,
                       &PanelArc};
}  // namespace

int Activate_q_ArcTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    // The host's structure points at the record from here on, before the allocations that can
    // still fail.
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildArc, &EndArc);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->tool = new (std::nothrow) ArcTool();
        d->curs = new (std::nothrow) Curs(d->elements);
        d->builtCurs = new (std::nothrow) Curs(d->elements);
        made = d->curs && d->builtCurs && d->tool;
    }
    Tag* geometry = PrimOptTag(PrimOpt::kCurPolBoolean);
    Tag* boolean = PrimOptTag(PrimOpt::kCurBoolean);
    Tag* polygon = PrimOptTag(PrimOpt::kCurUcsPol);
    Tag* mode = ArcOptTag(ArcObjOpt::kMode);
    Tag* depthType = ArcOptTag(ArcObjOpt::kDepthType);
    Tag* depth = ArcOptTag(ArcObjOpt::kDepth);
    // One test covers the allocations and the option tags, because the calls below dereference all
    // of them. On failure the record is freed first and the host's structure then blanked, so that
    // it keeps no pointer to freed memory.
    if (!made || !geometry || !boolean || !polygon || !mode || !depthType || !depth) {
        DoneArc(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    d->tool->IniMode(*mode, false);
    d->tool->IniDepthType(*depthType, *depth);
    d->autoBool.Initialize(d->tool, d->snap, *geometry, *boolean, *polygon);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
