// The Line tool's activation, callbacks, boolean overlay and build.
#include "hosts/lightwave/classic/LineTool.h"

#include "core/curves/Cur.h"
#include "core/edit/PrimObj.h"
#include "core/foundation/Language.h"
#include "core/mesh/CVolumes.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/scene/ValType.h"
#include "core/tools/CsArea.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

// Runs an interactive curve tool: activation makes one record, and the host passes it back as inst
// to the callbacks in g_funcs. Mouse and event callbacks work on the NetTool and update the
// record's test and dirty values. The build exports the tool's chain, makes one curve from it and
// writes that curve or combines it with the selected geometry. It leaves builtCurs and line_cuts
// behind, and the draw callback paints the boolean overlay from them, so the overlay shows the
// last build. The option readers at the top tolerate an absent option tree by returning null or a
// fallback.
st_LineData* line = nullptr;
LwXPanelFuncs* xpanfLine = nullptr;
VectorArray<Vec3<double>, double> line_cuts;

Tag* OptItemTag(int position)
{
    Opt* opt = g_opt.Obj();
    return opt ? opt->TagValueAt(position) : nullptr;
}

// The cast checks the item's class, so another kind of item at that position gives null, just as a
// missing tree does.
Tag* LineOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    LineObjOpt* l = opt ? dynamic_cast<LineObjOpt*>(opt->Item(Opt::kLine)) : nullptr;
    return l ? l->TagValueAt(position) : nullptr;
}

Tag* PrimOptTag(int position)
{
    Opt* opt = g_opt.Obj();
    PrimOpt* p = opt ? dynamic_cast<PrimOpt*>(opt->Item(Opt::kPrim)) : nullptr;
    return p ? p->TagValueAt(position) : nullptr;
}

// The fallback replaces only a missing tag; a stored 0 is returned as 0.
int LineOptInt(Tag* tag, int fallback) { return tag ? tag->Int() : fallback; }

bool OptNurbsGeometry() { return LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0) != 0; }

double OptFreezeErr()
{
    // A tag whose value is not a DblCell also gives the fallback; no conversion is attempted.
    const Tag* t = OptItemTag(Opt::kFreezeErr);
    const DblCell* c = t ? dynamic_cast<const DblCell*>(t->Value()) : nullptr;
    return c ? c->Value() : 0.05;
}

void EmptyCurs(Curs& c)
{
    c.curs.Reset();
    // The three counts are zeroed together, so that no element index or remap entry outlives its
    // position.
    c.pnts.pos.m_count = 0;
    c.pnts.elemI.m_count = 0;
    c.pnts.remap.m_count = 0;
}

void DrawPrimCur_boolean_helpers(const VectorArray<Vec3<double>, double>& cuts, const Curs& built, Viewport& viewport,
                                 LwWireDrawAccess* access)
{
    if (!access) return;
    const int mode = LineOptInt(PrimOptTag(PrimOpt::kCurBoolean), 0);
    const int geometry = LineOptInt(PrimOptTag(PrimOpt::kCurPolBoolean), 0);
    auto curves = [&](e_Brush brush) {
        for (int c = 0; c < built.curs.Count(); ++c)
            if (const Cur* cur = built.curs[c]) viewport.DRAW_CUR(cur->segs, cur->IsClosed(), brush);
    };
    auto points = [&]() {
        for (int k = 0; k < cuts.m_count; ++k) viewport.DRAW_PNT(cuts.m_array[k], BRUSHSIZE_2, e_Brush(1));
    };
    // Adding to curves needs no overlay. Subtracting marks the curve with brush 1 for either
    // geometry, and intersecting shows the curve for polygons but the cut points for curves. kOff
    // lands in the default and draws nothing.
    switch (mode) {
        case AutoBool_cur::kAdd:
            if (geometry == AutoBool_cur::kPolygons) curves(e_Brush(0));
            break;
        case AutoBool_cur::kSub:
            curves(e_Brush(1));
            break;
        case AutoBool_cur::kInt:
            if (geometry == AutoBool_cur::kPolygons) curves(e_Brush(0));
            else points();
            break;
        case AutoBool_cur::kCut:
            curves(e_Brush(0));
            // Only the curves branch of BuildLine fills line_cuts, so after a polygon build of
            // this tool there are no points to add here.
            points();
            break;
        default:
            break;
    }
}

bool LineCloseChain(VectorArray<Vec3<double>, double>& points, DynamicArray<double>& weights, bool locked, int mode,
                    int geometry, int boolean)
{
    // A locked chain counts as closed already and goes on exactly as exported, with no point
    // repeated in any mode.
    if (locked) return true;
    const bool closes = (geometry == AutoBool_cur::kCurves && boolean == AutoBool_cur::kAdd) ||
                        boolean == AutoBool_cur::kSub ||
                        (geometry == AutoBool_cur::kPolygons && boolean == AutoBool_cur::kInt);
    // Two points enclose nothing, so a chain that short stays open whatever the boolean asks for.
    if (points.m_count < 3 || !closes) return false;
    // With curves and add, the chain A, B, C becomes A, B, C, A in mode 0. In modes 1 and 2 it
    // keeps its three points, and only the returned true tells the curve builder to close it.
    if (mode == 0) {
        const Vec3<double> first = points.m_array[0];
        points.Add(first, 1);
        // Weights are optional, but when present they must stay in step with the points, so the
        // first one is repeated too.
        if (weights.m_count > 0) {
            const double w = weights.m_array[0];
            weights.Add(w, 1);
        }
    }
    return true;
}

namespace {
// Also the cleanup of a failed activation, so any pointer may be null. In that case line was never
// set to this record and may name another one, which is why it is compared before it is cleared.
void DoneLine(void* inst)
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    if (!d) return;
    delete d->tool;
    d->tool = nullptr;
    // Both curve sets were constructed over d->elements, so they go before DeleteSets.
    delete d->builtCurs;
    d->builtCurs = nullptr;
    delete d->curs;
    d->curs = nullptr;
    d->autoBool = AutoBool_cur{};
    LwFrame::DeleteSets(*d);
    // The host may call a button after done: the form's user data and the record go together.
    if (line == d) line = nullptr;
    ReleaseLineForm();
    // The cut points are a global and not part of the record; left alone, they would show up in
    // the next activation's overlay.
    line_cuts.m_count = 0;
    delete d;
}

void DrawLine(void* inst, LwWireDrawAccess* access)
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, d->snap);
        if (d->tool) {
            d->tool->Draw(viewport);
            const LwEvent* ev = LwFrame::SceneEvent();
            const bool shift = ev && (ev->keys & BEvent::kKeyShift) != 0;
            d->tool->DrawHelpers(viewport, shift, LineOptInt(LineOptTag(LineObjOpt::kShowDist), 0) != 0,
                                 LineOptInt(LineOptTag(LineObjOpt::kShowAng), 0) != 0,
                                 LineOptInt(LineOptTag(LineObjOpt::kShowWi), 0) != 0,
                                 LineOptInt(LineOptTag(LineObjOpt::kShowId), 0) != 0,
                                 LineOptInt(LineOptTag(LineObjOpt::kMode), 0) == 1);
        }
        if (d->builtCurs) DrawPrimCur_boolean_helpers(line_cuts, *d->builtCurs, viewport, access);
    }
    d->dirty = 0;
}

// The help text of this tool is always empty; the queued messages stay for the next tool.
const char* HelpLine(void* inst, LwToolEvent*)
{
    // Static, because the host reads the text after the function has returned.
    static const char help[1] = "";
    return inst ? help : nullptr;
}

int DirtyLine(void* inst)
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    return d ? LwFrame::Dirty(d->dirty) : 0;
}

int CountLine(void* inst, LwToolEvent*)
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    return d ? LwFrame::Count(d->tool) : 0;
}

int HandleLine(void* inst, LwToolEvent*, int i, double pos[3])
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    return d ? LwFrame::Handle(d->tool, pos, i) : 0;
}

int AdjustLine(void* inst, LwToolEvent* event, int i)
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    return d ? LwFrame::Adjust(event, i, d->tool, d->test, d->dirty) : i;
}

int DownLine(void* inst, LwToolEvent* event)
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    // Static, unlike the local viewport in DrawLine, so it still exists once the callback has
    // returned.
    static LwViewport viewport;
    return d ? LwFrame::Down(event, viewport, d->tool, d->test) : 0;
}

void EventLine(void* inst, int code)
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    if (d) LwFrame::Event(code, d->tool, d->test, d->dirty);
}

int TestLine(void* inst)
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    return d ? d->test : 0;
}

CSys<double> WorkPlane(const NetTool& tool)
{
    const Ucs* ucs = tool.WorkUcsC();
    return ucs ? ucs->CSysC() : Ucs::GroundCSys();
}

// Any missing link in the option chain counts as off, the same as a stored mode of 0.
bool UcsOff()
{
    const Opt* opt = g_opt.Obj();
    const SnapOpt* s = opt ? dynamic_cast<const SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    const Tag* t = s ? s->TagValueAt(SnapOpt::kMode) : nullptr;
    return !t || t->Int() == 0;
}

const char* BuildLine(void* inst, LwMeshEditOp* op)
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    if (!d || !d->elements || !d->tool) return nullptr;
    // d->curs is derived from the geometry in d->gobj, so it is regrouped only when Reread reports
    // a new read. curs and builtCurs need no null test, since activation fails without them.
    if (LwFrame::Reread(*d->elements, *d->snapElements, *d->gobj, *d->snap, op, true))
        LwFrame::RegroupCurves(*d->gobj, *d->curs);
    // Done after the re-read, because the boolean mode is worked out from the geometry now in
    // d->gobj.
    d->autoBool.Refresh_curpol_mode(*d->gobj);
    d->autoBool.RefreshButtons();

    const int mode = LineOptInt(LineOptTag(LineObjOpt::kMode), 0);
    // Only mode 1 passes weights to its curve builder, so weight entry is switched on for that
    // mode and reset for the others.
    if (ValType* vt = d->tool->ValTypeP()) {
        if (mode == 1) vt->SetWeightDirt(ec_ValAdjust(1));
        else vt->ResetDirt();
    }
    d->tool->Refresh();
    if (Wrap* wrap = lw_wrap.Obj()) d->elements->BuildBegin(*wrap);
    // Emptied before the export is tried: if the chain does not export, the overlay shows nothing
    // and not the previous curve.
    EmptyCurs(*d->builtCurs);
    // The cut points are the last build's only.
    line_cuts.m_count = 0;

    VectorArray<Vec3<double>, double> points;
    DynamicArray<double> weights;
    if (d->tool->ExportChain(points, &weights, nullptr, nullptr)) {
        const int boolean = LineOptInt(PrimOptTag(PrimOpt::kCurBoolean), 0);
        const int geometry = LineOptInt(PrimOptTag(PrimOpt::kCurPolBoolean), 0);
        // Must run before the curve is built, as it may append to both points and weights.
        const bool closed = LineCloseChain(points, weights, d->tool->LockedValue() != 0, mode, geometry, boolean);
        const int colour = LineOptInt(OptItemTag(Opt::kSketchColor), -1);
        Curs& built = *d->builtCurs;
        // Mode 2 interpolates the points, mode 1 takes them as weighted control points and mode 0
        // joins them with straight lines. Any other value leaves built empty, hence the count test
        // before curs[0] further down.
        if (mode == 2) built.AddGICur2(points, 3, closed, colour, 1);
        else if (mode == 1) built.AddNCur2(points, &weights, 3, closed, colour, 1);
        else if (mode == 0) built.AddPolyLine(points, closed, colour, 1);

        const double tol = LwFrame::PickTolerance();
        const CSys<double> plane = WorkPlane(*d->tool);
        if (boolean == AutoBool_cur::kOff) {
            d->elements->WriteCurs(built.curs, built.pnts, "Nurbs Curve", nullptr);
        } else if (geometry == AutoBool_cur::kCurves) {
            // For values from -5 up, the remainder keeps the cast within 0 to 4: 2 gives 7 % 5 =
            // 2, and -1 gives 4 % 5 = 4.
            d->gobj->AddCurs(*d->curs, built, e_RTBOOL((boolean + 5) % 5), plane, OptFreezeErr(), tol, &line_cuts);
        } else if (built.curs.Count() > 0 && built.curs[0]) {
            _PrimObj prim(*d->elements);
            prim.m_flat = true;
            // EmptyCurs left the remap array empty, so it is set up again before the curve is
            // copied into prim's own set.
            built.pnts.IniRemap();
            prim.m_curs.AddCurEx(*built.curs[0], true, 1);
            bool polygonFlag = false;
            const CsArea* area = d->tool->AreaP();
            // The first rule that applies wins: an area with a polygon value sets the flag,
            // otherwise a nonzero tool mode clears it, otherwise it is set when the snap option's
            // mode is 0 or missing.
            if (area && area->IsPolVal()) polygonFlag = true;
            else if (d->tool->ModeValue() != 0) polygonFlag = false;
            else polygonFlag = UcsOff();
            prim.Draw(true, e_RTBOOL(boolean), OptFreezeErr(), 0, d->gobj, plane, polygonFlag, tol, nullptr);
        }
    }
    d->test = kLwTestNothing;
    return nullptr;
}

void EndLine(void* inst, int)
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    if (d) LwFrame::End(*d);
}

LwToolFuncs g_funcs = {&DoneLine,   &DrawLine, &HelpLine, &DirtyLine, &CountLine, &HandleLine, nullptr,
                       &AdjustLine, &DownLine, nullptr,   nullptr,    &EventLine, &PanelLine};
}  // namespace

int Activate_q_LineTool(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    if (!host) return 1;
    st_LineData* d = LwFrame::NewRecord<st_LineData>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestLine, &BuildLine, &EndLine);
    bool made = LwFrame::CreateSets(*d);
    if (made) {
        d->curs = new (std::nothrow) Curs(d->elements);
        d->builtCurs = new (std::nothrow) Curs(d->elements);
        d->tool = new (std::nothrow) NetTool();
        // The one flag gathers every allocation, so the test below can undo them all through
        // DoneLine.
        made = d->curs && d->builtCurs && d->tool;
    }
    Tag* geometry = PrimOptTag(PrimOpt::kCurPolBoolean);
    Tag* boolean = PrimOptTag(PrimOpt::kCurBoolean);
    Tag* polygon = PrimOptTag(PrimOpt::kCurUcsPol);
    Tag* lineMode = LineOptTag(LineObjOpt::kMode);
    if (!made || !geometry || !boolean || !polygon || !lineMode) {
        DoneLine(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // Published only after all checks have passed, so the global never names a record that
    // activation then throws away.
    line = d;
    d->tool->IniMode(0);
    d->autoBool.Initialize(d->tool, d->snap, *geometry, *boolean, *polygon);
    // Row first: "Line", "Cur", "Spl" in column 2.
    d->tool->AddBToolButton(1, 2, BUTSIZE_25, BUTTYPE_CHOICE, 0, LWMakeStringOld("Line"), *lineMode);
    // The values 0, 1 and 2 of these buttons are the modes BuildLine branches on; all three write
    // to the one lineMode tag.
    d->tool->AddBToolButton(2, 2, BUTSIZE_25, BUTTYPE_CHOICE, 1, LWMakeStringOld("Cur"), *lineMode);
    d->tool->AddBToolButton(3, 2, BUTSIZE_25, BUTTYPE_CHOICE, 2, LWMakeStringOld("Spl"), *lineMode);
    LwFrame::Finish(d->tool, d->test);
    return 0;
}
