// The Road Lines tool's activation, callbacks, build and form.
#include "hosts/lightwave/classic/RoadLines.h"

#include <algorithm>
#include <cmath>

#include "core/curves/Curs.h"
#include "core/foundation/Log.h"
#include "core/gx/viewport/BMaterial.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Replaces the selected curves with road markings at each build and runs the form that edits the
// marking options. The form's setter writes into the shared options and marks the tool for update.
// The build then reads those options, measures the curves one by one, draws the markings as new
// geometry and removes a source curve once something was written for it. Form and build meet only
// through the options and the record's test and dirty fields. The two globals here hold the open
// form, so that a setter can redraw it, and are cleared with the record.
LwXPanelFuncs* xpanfRoadLines = nullptr;
LwXPanel* panelRoadLines = nullptr;

// The period is one repeat of the pattern along the curve. Dash-dot with length 3, width 0.5 and
// space 1 repeats every 3 + 0.5 + 2 = 5.5, so a curve of length 11 gives 2 pieces. A dot is as
// long as the line is wide.
double RoadLinePieces(int style, double len, double width, double length, double dashSpace, double dotSpace,
                      double dashDotSpace)
{
    double period = 0.0;
    switch (style) {
        case 1:
            period = length + dashSpace;
            break;
        case 2:
            period = width + dotSpace;
            break;
        case 3:
            period = length + width + 2.0 * dashDotSpace;
            break;
        default:
            return 1.0;
    }
    // A zero period, from sizes all set to 0, would divide by zero; the huge result is above any
    // piece limit, so Buildable turns the line down.
    return period > 0.0 ? len / period : HUGE_VAL;
}

namespace {
using D = st_RoadLinesData;
D* Rec(void* inst) { return static_cast<D*>(inst); }

// Also the cleanup path of a failed activation, so either pointer may still be null. The snap goes
// first because it was constructed on the elements.
void DoneRoadLines(void* inst)
{
    D* d = Rec(inst);
    if (!d) return;
    delete d->snap;
    delete d->elements;
    delete d;
    // RefreshForm tests these two, so clearing them keeps a later call from reaching a form whose
    // record is gone.
    xpanfRoadLines = nullptr;
    panelRoadLines = nullptr;
}

// Nothing of the tool's own is drawn: the viewport gets no snap set and only the sketch colour is
// set up. The dirty mark is cleared even without a draw access.
void DrawRoadLines(void* inst, LwWireDrawAccess* access)
{
    D* d = Rec(inst);
    if (!d) return;
    if (access) {
        LwViewport viewport;
        viewport.RefreshDraw(access, nullptr);
        setSketchSurfacesColor();
    }
    d->dirty = 0;
}

const char* HelpRoadLines(void* inst, LwToolEvent*) { return inst ? LwFrame::Help() : nullptr; }
int DirtyRoadLines(void* inst) { return inst ? LwFrame::Dirty(Rec(inst)->dirty) : 0; }
int TestRoadLines(void* inst) { return inst ? Rec(inst)->test : 0; }

// The style of a line, or -1 when it would need more than kRoadMaxPieces pieces (logged).
int Buildable(int style, double len, const OPTIONS& o, int curve)
{
    // With a period of 0.005, a curve of length 1000 would need 200000 pieces and is refused at
    // the limit of 1e5. Solid counts as 1 and passes at any length.
    const double pieces = RoadLinePieces(style, len, o.roadLinesWidth, o.roadLinesLength, o.roadLinesDashSpace,
                                         o.roadLinesDotSpace, o.roadLinesDashDotSpace);
    if (pieces <= kRoadMaxPieces) return style;
    LogPrintf<true>(nullptr, "Road Lines: curve %d, line style %d: %g pieces, not built", curve, style, pieces);
    return -1;
}

// Runs again after each accepted form change. Curves are re-read only when the element set reports
// itself dirty; otherwise the curves already held are marked again with the new options.
const char* BuildRoadLines(void* inst, LwMeshEditOp* op)
{
    D* d = Rec(inst);
    if (!d || !d->elements || !d->snap) return nullptr;
    // Bound before the dirty check because reading the mesh and writing the markings both go
    // through this edit operation.
    d->elements->Bind(op);
    if (d->elements->CheckDirty()) {
        d->snap->FreeSnapObj();
        d->snap->ResetGeom();
        d->elements->AddLwMesh(LwElements::kReadSelected, kLwTypeCUR2, kLwLayerPrimary, op);
        // The topology for the curves' boxes, the curve set from the read curves.
        d->snap->AllocObjectTopo(false);
        d->snap->AllocVolumesUV(false, true);
    }
    // Set even when no curve is selected; EndRoadLines puts it back to 0.
    d->built = 1;
    Curs& curs = d->snap->m_curs;
    const OPTIONS* o = options.Obj();
    Wrap* wrap = lw_wrap.Obj();
    if (curs.curs.Count() > 0 && o && wrap) {
        d->elements->BuildBegin(*wrap);
        const int colour = LineOptInt(OptItemTag(Opt::kSketchColor), -1);
        for (int i = 0; i < curs.curs.Count(); ++i)
            if (Cur* c = curs.curs[i]) c->colour = colour;
        // Worked out once from the whole curve set, so all curves of a build are offset against
        // the same axis.
        const e_PAxis axis = e_PAxis(curs.CheckAxis());
        const double tol = LwFrame::PickTolerance();
        // One curve at a time: a curve is replaced only when markings were written for it.
        for (int i = 0; i < curs.curs.Count(); ++i) {
            Cur* c = curs.curs[i];
            if (!c) continue;
            // Copied over fresh points: a remap would reset the whole pool's table per curve.
            Curs one(d->elements);
            // A curve that cannot be copied is skipped and stays in the mesh unchanged.
            if (one.AddCurEx(*c, false, 1) < 0) continue;
            // The length storage is renewed before CalcLength fills it; the result decides the
            // piece counts below.
            c->ReAllocLength();
            const double len = c->CalcLength();
            const int line1 = Buildable(o->roadLinesLine1, len, *o, i);
            // The second line is checked only in double mode. In single mode its style is passed
            // on as it stands, so an unused line puts no message in the log.
            const int line2 = o->roadLinesMode == 1 ? Buildable(o->roadLinesLine2, len, *o, i) : o->roadLinesLine2;
            // Every marking is drawn over new points.
            const int before = d->elements->OutPntCount();
            d->snap->buildRoadLines(one, o->roadLinesMode, o->offsetTolerance, o->roadLinesSpace, line1, line2,
                                    o->roadLinesWidth, o->roadLinesLength, o->roadLinesDashSpace, o->roadLinesDotSpace,
                                    o->roadLinesDashDotSpace, axis, tol);
            // The point count is the sign that something was written. If it did not grow, for
            // example because the lines were refused, the user's curve is kept.
            if (d->elements->OutPntCount() > before) d->elements->Remove(c->elemI);
        }
    }
    d->test = kLwTestNothing;
    return nullptr;
}

// Drops the geometry but keeps the record, which DoneRoadLines frees. Asking for an update here
// makes the next test report that a build is due.
void EndRoadLines(void* inst, int)
{
    D* d = Rec(inst);
    if (!d) return;
    if (d->snap) d->snap->ResetGeom();
    if (d->elements) d->elements->Reset(true);
    d->built = 0;
    SaveOptions(options, g_opt);
    d->test = kLwTestUpdate;
}

// Slots are found by position. The empty ones are those for handles, dragging, mouse down and
// events: this tool works from the selection and the form alone.
LwToolFuncs g_funcs = {&DoneRoadLines, &DrawRoadLines, &HelpRoadLines, &DirtyRoadLines, nullptr,
                       nullptr,        nullptr,        nullptr,        nullptr,         nullptr,
                       nullptr,        nullptr,        &PanelRoadLines};

// Whether a line in use has the style: line 1, or line 2 of a double marking.
bool InUse(const OPTIONS& o, int style)
{
    return o.roadLinesLine1 == style || (o.roadLinesMode == 1 && o.roadLinesLine2 == style);
}

// Does nothing until PanelRoadLines has filled both globals.
void RefreshForm()
{
    if (xpanfRoadLines && panelRoadLines && xpanfRoadLines->viewRefresh) xpanfRoadLines->viewRefresh(panelRoadLines);
}

}  // namespace

// Hands out pointers into the options themselves, not copies, and null for a row that does not
// apply to the current mode and styles.
void* GetRoadLines(void* inst, std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    if (!inst || !o) return nullptr;
    const bool dbl = o->roadLinesMode != 0;
    switch (id) {
        case kRoadSketchColor: {
            Tag* t = OptItemTag(Opt::kSketchColor);
            return t ? t->IntM() : nullptr;
        }
        case kRoadMode:
            return &o->roadLinesMode;
        case kRoadLinesSpace:
            return dbl ? &o->roadLinesSpace : nullptr;
        case kRoadOffsetError:
            return &o->offsetTolerance;
        case kRoadLine1:
            return &o->roadLinesLine1;
        case kRoadLine2:
            return dbl ? &o->roadLinesLine2 : nullptr;
        case kRoadWidth:
            return &o->roadLinesWidth;
        case kRoadLength:
            // Dash and dash-dot both use the dash length, as in RoadLinePieces; the spacing rows
            // below belong to one style each.
            return InUse(*o, 1) || InUse(*o, 3) ? &o->roadLinesLength : nullptr;
        case kRoadDashSpace:
            return InUse(*o, 1) ? &o->roadLinesDashSpace : nullptr;
        case kRoadDotSpace:
            return InUse(*o, 2) ? &o->roadLinesDotSpace : nullptr;
        case kRoadDashDotSpace:
            return InUse(*o, 3) ? &o->roadLinesDashDotSpace : nullptr;
        default:
            return nullptr;
    }
}

// Returns 0 for a refused value, leaving the options and the tool's state untouched, and 2 once a
// value is stored.
int SetRoadLines(void* inst, std::uint32_t id, void* value)
{
    D* d = Rec(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    // Read before the id is known. For a distance row this is only part of a double, so just the
    // colour and choice rows may use it.
    const int iv = *static_cast<const int*>(value);
    // The distance rows hand a double; the choices an int.
    auto real = [value] { return *static_cast<const double*>(value); };
    // A distance: finite only, a negative value stored as 0.
    auto distance = [&](double& field) {
        const double dv = real();
        if (!LwFrame::Storable(dv)) return false;
        field = dv < 0.0 ? 0.0 : dv;
        return true;
    };
    // Refuses an index outside the list instead of clamping it: with count 4, the values 0 to 3
    // pass.
    auto choice = [&](int32_t& field, int count) {
        if (iv < 0 || iv >= count) return false;
        field = iv;
        return true;
    };
    bool refresh = false;
    switch (id) {
        case kRoadSketchColor: {
            Tag* t = OptItemTag(Opt::kSketchColor);
            int* cell = t ? t->IntM() : nullptr;
            if (!cell || iv < 0 || iv >= kSketchColorCount) return 0;
            // Written without the dirty mark: the save exports the whole tree.
            *cell = iv;
            SaveOptions(options, g_opt);
            break;
        }
        case kRoadMode:
            if (!choice(o->roadLinesMode, 2)) return 0;
            // Mode and line styles decide which rows GetRoadLines answers with null, so the form
            // must be asked again after they change.
            refresh = true;
            break;
        case kRoadLinesSpace:
            if (!distance(o->roadLinesSpace)) return 0;
            break;
        case kRoadOffsetError:
            if (!LwFrame::Storable(real())) return 0;
            // Keeps the offset error above zero by a floor of a tenth of a pixel: at a pixel size
            // of 0.01, an entry of 0 or below is stored as 0.001.
            o->offsetTolerance = std::max(real(), 0.1 * LwFrame::PixelSize());
            break;
        case kRoadLine1:
            if (!choice(o->roadLinesLine1, 4)) return 0;
            refresh = true;
            break;
        case kRoadLine2:
            if (!choice(o->roadLinesLine2, 4)) return 0;
            refresh = true;
            break;
        case kRoadWidth:
            if (!distance(o->roadLinesWidth)) return 0;
            break;
        case kRoadLength:
            if (!distance(o->roadLinesLength)) return 0;
            break;
        case kRoadDashSpace:
            if (!distance(o->roadLinesDashSpace)) return 0;
            break;
        case kRoadDotSpace:
            if (!distance(o->roadLinesDotSpace)) return 0;
            break;
        case kRoadDashDotSpace:
            if (!distance(o->roadLinesDashDotSpace)) return 0;
            break;
        default:
            return 0;
    }
    // Comes after the store, since the refreshed form reads the new values back through
    // GetRoadLines.
    if (refresh) RefreshForm();
    SaveOptions(options, g_opt);
    // Test asks for a new build, dirty for a redraw; a refused value returns before reaching
    // either.
    d->test = kLwTestUpdate;
    d->dirty = 1;
    return 2;
}

LwXPanel* PanelRoadLines(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kRoadSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kRoadMode, "Mode", "iChoice", "integer"},
        {kRoadLinesSpace, "Lines Space", "distance", "distance"},
        {kRoadOffsetError, "max offset error", "distance", "distance"},
        {kRoadLine1, "Line 1", "iChoice", "integer"},
        {kRoadLine2, "Line 2", "iChoice", "integer"},
        {kRoadWidth, "Width", "distance", "distance"},
        {kRoadLength, "Length", "distance", "distance"},
        {kRoadDashSpace, "Dash Space", "distance", "distance"},
        {kRoadDotSpace, "DotSpace", "distance", "distance"},
        {kRoadDashDotSpace, "Dash-Dot Space", "distance", "distance"},
    };
    // The 11 must match the number of rows above.
    static const LwFrame::FormTables<11> tables(kRows);
    // One slot more than there are names, so each list ends in null. They are static because the
    // hints carry their addresses, which must outlive this call.
    static const char* modes[3] = {};
    static const char* styles[5] = {};
    modes[0] = LWMakeString("single");
    modes[1] = LWMakeString("double");
    const char* names[] = {"solid", "dash", "dot", "dash-dot"};
    for (int k = 0; k < 4; ++k) styles[k] = LWMakeString(names[k]);
    // Both line rows share one style list, whose order gives the style numbers that RoadLinePieces
    // switches on. The divider list ends with its own 0, and the last 0 closes the hints.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kRoadSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpStringList,
                                  kRoadMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpStringList,
                                  kRoadLine1,
                                  LwFrame::HintWord(styles),
                                  0,
                                  kLwXpStringList,
                                  kRoadLine2,
                                  LwFrame::HintWord(styles),
                                  0,
                                  kLwXpValue,
                                  kRoadLine1,
                                  1,
                                  kLwXpValue,
                                  kRoadLine2,
                                  1,
                                  kLwXpDivider,
                                  kRoadSketchColor,
                                  kRoadOffsetError,
                                  kRoadLine2,
                                  0,
                                  0};
    // Also fills the function table pointer, which RefreshForm needs together with the panel.
    panelRoadLines =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetRoadLines, &SetRoadLines, hints, inst, &xpanfRoadLines);
    return panelRoadLines;
}

// Returns nonzero when the tool cannot start. The host's struct is filled before the sets are
// allocated, so a later failure has to empty it again.
int Activate_q_RoadLines(int version, LwGlobalFunc global, void* local, void*)
{
    if (!LwFrame::Accept(version, kLwMeshEditToolVersion, global)) return 1;
    LwMeshEditTool* host = static_cast<LwMeshEditTool*>(local);
    OPTIONS* o = options.Obj();
    if (!host || !o) return 1;
    D* d = LwFrame::NewRecord<D>();
    if (!d) return 1;
    LwFrame::FillTool(host, d, &g_funcs, &TestRoadLines, &BuildRoadLines, &EndRoadLines);
    d->elements = new (std::nothrow) LwElements();
    // The snap is made only if the elements exist, so the one test below covers both allocations.
    // That relies on the new record starting out zeroed.
    if (d->elements) d->snap = new (std::nothrow) CSnap(*d->elements, o->snapOptions);
    if (!d->snap) {
        // Frees whatever was made; the host's struct is then blanked so it keeps no pointer to the
        // deleted record.
        DoneRoadLines(d);
        *host = LwMeshEditTool{};
        return 1;
    }
    // Makes the first test ask for a build, so markings appear without any input.
    d->test = kLwTestUpdate;
    return 0;
}
