// The Line tool's form: its rows, get and set, and the Close and Delete last buttons.
#include <cmath>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/scene/Hnd.h"
#include "core/tools/CsArea.h"
#include "hosts/lightwave/classic/CurveBoolRows.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"

namespace {
using form_cells::IntOf;
using form_cells::StoreDirt;
// The form the panel made: done clears its user data.
LwXPanel* panelLine = nullptr;

// SetLine accepts colour indices 0 to 12: 13 and every negative number are refused before anything
// is stored. The index picks a name from sketchCOLORname in the form's pop-up.
constexpr int kSketchColours = 13;

// Values Get hands out live until the next Get.
int g_intOut = 0;
// Filled by the weight row alone, so its content means something only after that row has answered
// with this address.
double g_dblOut = 0.0;
// Three doubles in a row, the layout the "distance3" row hands to the host as one value.
double g_posOut[3] = {0.0, 0.0, 0.0};

// The active handle of the tool, null without one.
Hnd* Active(const st_LineData& d) { return d.tool ? d.tool->m_activeHnd.Obj() : nullptr; }

// Writes v into the tag's integer cell and answers false when the tag is null or has no such cell.
// The degree and the show rows store through it; the mode, colour and auto lock rows go through
// StoreDirt instead.
bool Store(Tag* t, int v)
{
    int* cell = t ? t->IntM() : nullptr;
    if (!cell) return false;
    *cell = v;
    return true;
}
}  // namespace

// Answers the address of a row's current value, or null when the row has none at present. The host
// gets an untyped pointer, so what it points at must fit the row's type in kRows: an int for
// "integer", a double for "distance", three doubles for "distance3".
void* GetLine(void* inst, std::uint32_t id)
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    if (!d || !d->tool) return nullptr;
    // Read once up front because the freeze error, degree and weight rows all depend on it. The
    // numbers follow the kinds list in PanelLine: 0 Line, 1 Curve, 2 Spline.
    const int mode = LineOptInt(LineOptTag(LineObjOpt::kMode), 0);
    switch (id) {
        case kLineSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kLineBoolGeometry:
            return curve_bool_rows::Geometry(d->autoBool, d->gobj);
        case kLineBoolMode:
            return IntOf(PrimOptTag(PrimOpt::kCurBoolean));
        case kLinePolygon:
            return IntOf(curve_bool_rows::PolygonLink(d->tool));
        case kLineMode:
            return IntOf(LineOptTag(LineObjOpt::kMode));
        case kLineFreezeErr: {
            // The freeze error has a value only when the boolean is on, its geometry is polygons
            // and the mode is not Line. With boolean 1 (add), geometry 1 and mode 1 the row is
            // filled; the same with mode 0 answers null.
            const int boolean = LineOptInt(PrimOptTag(PrimOpt::kCurBoolean), 0);
            const int geometry = LineOptInt(PrimOptTag(PrimOpt::kCurPolBoolean), 0);
            if (boolean == 0 || geometry == 0 || mode < 1) return nullptr;
            return curve_bool_rows::FreezeErr();
        }
        case kLineDegree:
            // The degree belongs to Curve mode; in Line and Spline mode the row stays empty, as do
            // the two weight rows.
            return mode == 1 ? IntOf(LineOptTag(LineObjOpt::kDegree)) : nullptr;
        case kLineLocked:
            // LockedValue answers by value, so the result needs a static home before its address
            // can go to the host.
            g_intOut = d->tool->LockedValue();
            return &g_intOut;
        case kLineAutoLock:
            return IntOf(OptItemTag(Opt::kAutoLock));
        case kLinePointIndex:
            // The const is dropped only because the callback answers void*. Changes to the index
            // come in through SetLine and ChangeIndex, not through this pointer.
            return const_cast<int*>(d->tool->ChainI_MP());
        case kLinePosition: {
            const Hnd* h = Active(*d);
            if (!h) return nullptr;
            // The handle's position is converted for display here, and SetLine converts an entered
            // one back with ConvHndPosUCStoLW. The two must stay a matching pair, or a value typed
            // back unchanged would move the point.
            const double p[3] = {h->m_pos.x, h->m_pos.y, h->m_pos.z};
            const double* ucs = d->tool->ConvHndPosLWtoUCS(p);
            if (!ucs) return nullptr;
            g_posOut[0] = ucs[0];
            g_posOut[1] = ucs[1];
            g_posOut[2] = ucs[2];
            return g_posOut;
        }
        case kLineDistance:
            return const_cast<double*>(d->tool->DistanceMP());
        case kLineAngle:
            return const_cast<double*>(d->tool->AngleMP());
        case kLineWeight: {
            const Hnd* h = Active(*d);
            // Value both tests and delivers: it fills g_dblOut when it succeeds, and a false
            // answer leaves the row empty.
            if (mode != 1 || !h || !h->m_val.Value(g_dblOut)) return nullptr;
            return &g_dblOut;
        }
        case kLineShowId:
            return IntOf(LineOptTag(LineObjOpt::kShowId));
        case kLineShowDist:
            return IntOf(LineOptTag(LineObjOpt::kShowDist));
        case kLineShowAng:
            return IntOf(LineOptTag(LineObjOpt::kShowAng));
        case kLineShowWi:
            return mode == 1 ? IntOf(LineOptTag(LineObjOpt::kShowWi)) : nullptr;
        default:
            return nullptr;
    }
}

// Each case checks its value, stores it or passes it to the tool, and breaks to the common ending.
// A refused value returns 0 from inside the switch and so never reaches Accepted.
int SetLine(void* inst, std::uint32_t id, void* value)
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    if (!d || !d->tool || !value) return 0;
    // Two views of one pointer. Only the view that fits the row's type may be read: reading dv for
    // an integer row would run past the host's int.
    const int* iv = static_cast<const int*>(value);
    const double* dv = static_cast<const double*>(value);
    switch (id) {
        case kLineSketchColor:
            // Indices outside the table are refused; the options are saved at once.
            if (*iv < 0 || *iv >= kSketchColours || !StoreDirt(OptItemTag(Opt::kSketchColor), *iv)) return 0;
            SaveOptions(options, g_opt);
            break;
        case kLineBoolGeometry:
            if (!curve_bool_rows::SetGeometry(d->autoBool, *iv)) return 0;
            break;
        case kLineBoolMode:
            if (!curve_bool_rows::SetMode(*iv, true)) return 0;
            break;
        case kLinePolygon:
            if (!curve_bool_rows::SetPolygon(*d->tool, *iv)) return 0;
            break;
        case kLineMode: {
            int folded = 0;
            // The 3 is the number of names in the kinds list of PanelLine; a new mode has to
            // change both.
            if (!LwFrame::FoldChoice(*iv, 3, folded) || !StoreDirt(LineOptTag(LineObjOpt::kMode), folded)) return 0;
            break;
        }
        case kLineFreezeErr:
            if (!curve_bool_rows::SetFreezeErr(*dv)) return 0;
            break;
        case kLineDegree:
            // Keeps the degree at 2 or 3: 4 and above become 3, 1 and below become 2. An entry of
            // 7 is stored as 3, an entry of 0 as 2.
            if (!Store(LineOptTag(LineObjOpt::kDegree), *iv >= 4 ? 3 : (*iv <= 1 ? 2 : *iv))) return 0;
            break;
        case kLineLocked:
            // The sent value is not read. LockUnLock takes no argument, so sending the same value
            // twice calls it twice.
            d->tool->LockUnLock();
            break;
        case kLineAutoLock:
            if (!StoreDirt(OptItemTag(Opt::kAutoLock), *iv != 0 ? 1 : 0)) return 0;
            break;
        case kLinePointIndex:
            d->tool->ChangeIndex(*iv);
            break;
        case kLinePosition: {
            // All three components are checked before the conversion, so a bad one leaves the
            // point where it was.
            if (!LwFrame::Storable3(dv)) return 0;
            const double* w = d->tool->ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            d->tool->ChangePos(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kLineDistance:
            if (!LwFrame::Storable(*dv)) return 0;
            d->tool->ChangeDistance(*dv);
            break;
        case kLineAngle:
            if (!LwFrame::Storable(*dv)) return 0;
            d->tool->ChangeAngle(*dv);
            break;
        case kLineWeight: {
            // A weight not above 0 would make the rational curve divide by zero.
            Hnd* h = Active(*d);
            // Written as a negated "greater than" so that NaN is refused too, since every
            // comparison with NaN is false. 0.5 passes; 0, -1, NaN and infinity are refused.
            if (!(*dv > 0.0) || !std::isfinite(*dv)) return 0;
            if (h) h->SetValue(*dv);
            break;
        }
        case kLineShowId:
            if (!Store(LineOptTag(LineObjOpt::kShowId), *iv)) return 0;
            break;
        case kLineShowDist:
            if (!Store(LineOptTag(LineObjOpt::kShowDist), *iv)) return 0;
            break;
        case kLineShowAng:
            if (!Store(LineOptTag(LineObjOpt::kShowAng), *iv)) return 0;
            break;
        case kLineShowWi:
            if (!Store(LineOptTag(LineObjOpt::kShowWi), *iv)) return 0;
            break;
        default:
            return 0;
    }
    // Common ending of every accepted row: the record's test and dirty go to Accepted, whose
    // result is the answer to the host.
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// Both buttons find the record in the user data of "Delete last".
void BtnLineCloseClickFunc(LwXPanel* panel, std::uint32_t)
{
    st_LineData* d = static_cast<st_LineData*>(LwFrame::FormData(xpanfLine, panel, kLineDeleteLast));
    if (!d || !d->tool) return;
    d->tool->Close();
    // A button does not pass through SetLine and its Accepted call, so it has to set the record's
    // test itself.
    d->test = kLwTestUpdate;
}

// Removes the last point through the tool's DeleteLast, then marks the record as
// BtnLineCloseClickFunc does.
void BtnLineUndoClickFunc(LwXPanel* panel, std::uint32_t)
{
    st_LineData* d = static_cast<st_LineData*>(LwFrame::FormData(xpanfLine, panel, kLineDeleteLast));
    if (!d || !d->tool) return;
    d->tool->DeleteLast();
    d->test = kLwTestUpdate;
}

// The id must be the one PanelLine attached the record to; with another, the buttons would still
// find the old record after the tool is done.
void ReleaseLineForm() { LwFrame::ClearForm(xpanfLine, panelLine, kLineDeleteLast); }

// Builds the form and ties it to the record in two ways: as the instance handed to GetLine and
// SetLine, and as user data for the buttons, which receive only the panel. A null record gives no
// form.
LwXPanel* PanelLine(void* inst)
{
    st_LineData* d = static_cast<st_LineData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kLineSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kLineBoolGeometry, "Boolean Geometry", "iChoice", "integer"},
        {kLineBoolMode, "Boolean Mode", "iChoice", "integer"},
        {kLinePolygon, "Polygon", "iBoolean", "integer"},
        {kLineMode, "Mode", "iChoice", "integer"},
        {kLineFreezeErr, "max freeze error", "distance", "distance"},
        {kLineDegree, "max curve degree", "integer", "integer"},
        {kLineLocked, "Locked", "iBoolean", "integer"},
        {kLineAutoLock, "Auto Lock", "iBoolean", "integer"},
        {kLineClose, "Close", "vButton", "vButton"},
        {kLineDeleteLast, "Delete last", "vButton", "vButton"},
        {kLinePointIndex, "Point Index", "integer", "integer"},
        {kLinePosition, "Position", "distance3", "distance3"},
        {kLineDistance, "Distance", "distance", "distance"},
        {kLineAngle, "Angle", "angle", "float"},
        {kLineWeight, "Weight", "float", "float"},
        {kLineShowId, "Show Point Index", "iBoolean", "integer"},
        {kLineShowDist, "Show Distance", "iBoolean", "integer"},
        {kLineShowAng, "Show Angle", "iBoolean", "integer"},
        {kLineShowWi, "Show Weight", "iBoolean", "integer"},
    };
    // Built once, at the first call, and shared by later forms. The 20 is the number of entries in
    // kRows and has to change with it.
    static const LwFrame::FormTables<20> tables(kRows);
    static const char* geometries[] = {LWMakeString("curves"), LWMakeString("polygons"), nullptr};
    // The position in the list is the stored number, so "off" must stay first: GetLine takes 0 as
    // no boolean.
    static const char* modes[] = {LWMakeString("off"), LWMakeString("add"), LWMakeString("sub"),
                                  LWMakeString("int"), LWMakeString("cut"), nullptr};
    static const char* kinds[] = {LWMakeString("Line"), LWMakeString("Curve"), LWMakeString("Spline"), nullptr};
    // A flat run of words, read by position: each keyword is followed by its control and
    // arguments. String lists and the divider group end with their own 0, button entries do not,
    // and the final 0 ends the whole list. A lost or extra word shifts the meaning of all that
    // follow.
    const LwXPanelHint hints[] = {kLwXpButton,
                                  kLineClose,
                                  LwFrame::HintWord(&BtnLineCloseClickFunc),
                                  kLwXpButton,
                                  kLineDeleteLast,
                                  LwFrame::HintWord(&BtnLineUndoClickFunc),
                                  kLwXpStringList,
                                  kLineSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpStringList,
                                  kLineBoolGeometry,
                                  LwFrame::HintWord(geometries),
                                  0,
                                  kLwXpStringList,
                                  kLineBoolMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpStringList,
                                  kLineMode,
                                  LwFrame::HintWord(kinds),
                                  0,
                                  kLwXpDivider,
                                  kLinePolygon,
                                  kLineDegree,
                                  kLineDeleteLast,
                                  kLineWeight,
                                  0,
                                  0};
    // CreateForm also receives the address of xpanfLine, which the next step needs, so the user
    // data can be set only after this call.
    LwXPanel* panel = LwFrame::CreateForm(tables.ctl, tables.cdata, &GetLine, &SetLine, hints, d, &xpanfLine);
    if (panel && xpanfLine && xpanfLine->setData) xpanfLine->setData(panel, kLineDeleteLast, d);
    // Stored even when null, so that ReleaseLineForm works on the latest result and not on an
    // earlier form.
    panelLine = panel;
    return panel;
}
