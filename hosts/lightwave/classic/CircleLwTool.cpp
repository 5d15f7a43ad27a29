// The Circle tool's activation, callbacks and build.
#include "hosts/lightwave/classic/CircleLwTool.h"

#include "core/edit/PrimObj.h"
#include "core/options/Opt.h"
#include "core/tools/CsArea.h"
#include "hosts/lightwave/classic/CylinderTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"

// Runs an interactive tool that lays out a circle or ellipse and writes it to the mesh as a curve.
// Activation allocates one record, fills it with element sets, curves and the tool, and hands the
// host a table of callbacks that each get that record back. Mouse callbacks change the tool, a
// build turns its placement into circleCurs, and drawing shows the tool plus the cut points the
// last curve boolean left in circ_cuts. The curve boolean options decide whether a build writes
// the curve alone, cuts the selected curves or works on polygon volumes.
VectorArray<Vec3<double>, double> circ_cuts;

Tag* CircOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    CircObjOpt* c = opt ? dynamic_cast<CircObjOpt*>(opt->Item(Opt::kCirc)) : nullptr;
    return c ? c->TagValueAt(position) : nullptr;
}

namespace {
using D = st_CircleData;

// Also the cleanup of a failed activation, so members may still be null here, which delete
// accepts. Both curve sets were constructed over d->out, so they go before DeleteSets removes the
// element sets.
void DoneCircle(void* inst)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    delete d->circleCurs;
    d->circleCurs = nullptr;
    delete d->inputCurs;
    d->inputCurs = nullptr;
    d->autoBool = AutoBool_cur{};
    LwFrame::DeleteSets(*d);
    delete d;
}

// No help text, and the queued messages stay for the next tool.
const char* HelpCircle(void*, LwToolEvent*) { return nullptr; }

void DrawCircle(void* inst, LwWireDrawAccess* access)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d) return;
    if (access && d->tool) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        d->tool->Draw(viewport);
        d->tool->DrawHelpers(viewport, false, LineOptInt(CylOptTag(CylObjOpt::kShowDim), 0) != 0);
        if (d->tool->IsPhased() && d->circleCurs)
            DrawPrimCur_boolean_helpers(circ_cuts, *d->circleCurs, viewport, access);
    }
    d->dirty = 0;
}

// The curve of the placed tool in cs: an ellipse in mode 3 (both radii above 0), else a circle
// (radius above 0); its index, or -1 when none was made.
int AddShape(CircTool& tool, Curs& curs, const CSys<double>& cs)
{
    if (!tool.IsPhased()) return -1;
    const double a = tool.RadiusAValue();
    const double b = tool.RadiusBValue();
    const int colour = LineOptInt(OptItemTag(Opt::kSketchColor), -1);
    int added = -1;
    // Only mode 3 reads the second radius. With a = 2 and b = 0, mode 3 adds nothing and returns
    // -1, while another mode adds a circle of radius 2.
    if (tool.ModeValue() == 3) {
        if (a > 0 && b > 0) added = curs.AddEllipse(a, b, colour, 1);
    } else if (a > 0) {
        added = curs.AddCircle(a, colour, 1);
    }
    // The shape is made in its own plane and then carried into cs. -1 is no curve index, so a
    // shape that was not made must not reach TransfCurve.
    if (added != -1) curs.TransfCurve(cs, added);
    return added;
}

const char* BuildCircle(void* inst, LwMeshEditOp* op)
{
    D* d = PrimTool::Rec<D>(inst);
    if (!d || !d->out || !d->tool || !d->circleCurs || !d->inputCurs) return nullptr;
    // inputCurs survives between builds and is regrouped only when the re-read reports a change.
    if (LwFrame::Reread(*d->out, *d->in, *d->gobj, *d->snap, op, 0, true, true))
        LwFrame::RegroupCurves(*d->gobj, *d->inputCurs);
    d->autoBool.Refresh_curpol_mode(*d->gobj);
    d->autoBool.RefreshButtons();
    Curs& built = *d->circleCurs;
    // Emptied before the placement is tested, so a tool without a plane or with a zero radius
    // leaves no curve of an earlier build behind.
    EmptyCurs(built);
    d->tool->Refresh();
    CSys<double> cs;
    if (d->tool->CalcToolCSys(cs) && AddShape(*d->tool, built, cs) != -1 && built.curs.Count() > 0) {
        if (Wrap* wrap = lw_wrap.Obj()) d->out->BuildBegin(*wrap);
        d->tool->Refresh();
        const int boolean = LineOptInt(PrimOptTag(PrimOpt::kCurBoolean), 0);
        const int geometry = LineOptInt(PrimOptTag(PrimOpt::kCurPolBoolean), 0);
        // C++ keeps the sign of the dividend in %, so the second step folds negatives into 0 to 4:
        // -1 becomes 4, 5 becomes 0 and 7 becomes 2.
        const e_RTBOOL kind = e_RTBOOL(((boolean % 5) + 5) % 5);
        const double tol = LwFrame::PickTolerance();
        if (kind == RTBOOL_OFF) {
            d->out->WriteCurs(built.curs, built.pnts, "Nurbs Curve", nullptr);
        } else if (geometry == AutoBool_cur::kCurves) {
            // Restarted for each curve boolean, so that points of the previous one are not kept
            // among the new cuts.
            circ_cuts.m_count = 0;
            d->gobj->AddCurs(*d->inputCurs, built, kind, cs, OptFreezeErr(), tol, &circ_cuts);
        } else {
            _PrimObj prim(*d->out);
            prim.m_flat = true;
            built.pnts.IniRemap();
            for (int c = 0; c < built.curs.Count(); ++c)
                if (Cur* cur = built.curs[c]) prim.m_curs.AddCurEx(*cur, true, 1);
            const CsArea* area = d->tool->AreaP();
            prim.Draw(true, kind, OptFreezeErr(), 0, d->gobj, PrimTool::WorkPlane(*d->tool), area && area->IsPolVal(),
                      tol, nullptr);
        }
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndCircle(void* inst, int)
{
    if (D* d = PrimTool::Rec<D>(inst)) LwFrame::End(*d);
}

// Filled by position, so the entries must keep the order of LwToolFuncs; a null marks a callback
// this tool does not supply.
LwToolFuncs g_funcs = {&DoneCircle,
                       &DrawCircle,
                       &HelpCircle,
                       &PrimTool::Dirty<D>,
                       &PrimTool::Count<D>,
                       &PrimTool::Handle<D>,
                       nullptr,
                       &PrimTool::Adjust<D>,
                       &PrimTool::Down<D>,
                       nullptr,
                       nullptr,
                       &PrimTool::Event<D>,
                       &PanelCircle};
}  // namespace

int Activate_q_CircleTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &PrimTool::Test<D>, &BuildCircle, &EndCircle);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->inputCurs = new (std::nothrow) Curs(d->out);
        d->circleCurs = new (std::nothrow) Curs(d->out);
        d->tool = new (std::nothrow) CircTool();
        made = d->inputCurs && d->circleCurs && d->tool;
    }
    Tag* geometry = PrimOptTag(PrimOpt::kCurPolBoolean);
    Tag* boolean = PrimOptTag(PrimOpt::kCurBoolean);
    Tag* polygon = PrimOptTag(PrimOpt::kCurUcsPol);
    Tag* mode = CircOptTag(CircObjOpt::kMode);
    // The four tags are dereferenced below, so a missing option fails the activation just like a
    // failed allocation.
    if (!made || !geometry || !boolean || !polygon || !mode) {
        // The record is freed here, so the host's structure is cleared as well and keeps no
        // pointer to it.
        DoneCircle(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // Linked, not copied: the mode chosen stays for the next activation.
    d->tool->IniMode(*mode, false);
    d->autoBool.Initialize(d->tool, d->snap, *geometry, *boolean, *polygon);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
