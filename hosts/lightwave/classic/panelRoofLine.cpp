// The Line Roof tool's form: its rows, get and set, and the Close and Delete last buttons.
#include <algorithm>
#include <cmath>

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/objects/Roof.h"
#include "core/options/Opt.h"
#include "core/scene/Hnd.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RoofLineTool.h"
#include "hosts/lightwave/classic/RoofRectangleTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// Runs the Line Roof form: PanelRoofLine creates it, GetRoofLine and SetRoofLine serve its rows,
// and two button callbacks close the line or delete its last point. Values come from the roof
// option tags, the tool's chain of points and the shared OPTIONS object. Several rows depend on
// others, so a get answers null where the roof type, width link or UV switches rule the row out.
// The buttons are not passed the record; PanelRoofLine stores it in the panel under the "Delete
// last" row, and ReleaseRoofLineForm names the same row when it clears the form.
LwXPanelFuncs* xpanfRoofLine = nullptr;

namespace {
using namespace form_cells;

LwXPanel* panelRoofLine = nullptr;

// Accepted colours run from 0 to 12; SetRoofLine refuses anything else, -1 included.
constexpr int kSketchColours = 13;

// Values Get hands out live until the next Get.
int g_intOut = 0;
double g_posOut[3] = {0.0, 0.0, 0.0};

int RoofInt(int position) { return LineOptInt(RoofOptTag(position), 0); }

// Used only as a yes or no: with no linked tag, the width row has no value and cannot be set. The
// width itself is read from the kWidth tag.
Tag* WidthLink(const NetTool& tool) { return tool.LinkedTag(NetTool::kWidthOpt); }

// Null when there is no tool or no active handle, which leaves the position row empty.
Hnd* Active(const st_RoofLineData& d) { return d.tool ? d.tool->m_activeHnd.Obj() : nullptr; }
}  // namespace

// Most rows return the address of the live value. Results that exist only as a return value or a
// conversion are copied into the statics above, so their contents change with the next get of that
// kind.
void* GetRoofLine(void* inst, std::uint32_t id)
{
    st_RoofLineData* d = static_cast<st_RoofLineData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !o) return nullptr;
    st_UV_OPTIONS& uv = o->roofUV;
    // The front and back slopes apply only to a roof type other than 0, gabled, that also has the
    // custom switch on. If the type goes back to gabled with the switch still at 1, this is false
    // and both slope rows are empty.
    const bool custom = RoofInt(RoofOpt::kType) != 0 && RoofInt(RoofOpt::kCustFrontBack) != 0;
    switch (id) {
        case kRoofLineSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kRoofLineSurface:
            return get_surfindex(get_active_surface_name());
        case kRoofLineSide:
            return IntOf(d->tool->TagValueAt(NetTool::kSide));
        case kRoofLineWidth:
            return WidthLink(*d->tool) ? DblOf(d->tool->TagValueAt(NetTool::kWidth)) : nullptr;
        case kRoofLineType:
            return IntOf(RoofOptTag(RoofOpt::kType));
        case kRoofLineSideSlope:
            return DblOf(RoofOptTag(RoofOpt::kSideSlope));
        case kRoofLineCustFrontBack:
            // Custom front and back has no value for type 0, the first of the two conditions
            // gathered in custom.
            return RoofInt(RoofOpt::kType) != 0 ? IntOf(RoofOptTag(RoofOpt::kCustFrontBack)) : nullptr;
        case kRoofLineFrontSlope:
            return custom ? DblOf(RoofOptTag(RoofOpt::kFrontSlope)) : nullptr;
        case kRoofLineBackSlope:
            return custom ? DblOf(RoofOptTag(RoofOpt::kBackSlope)) : nullptr;
        case kRoofLineLocked:
            // LockedValue returns a plain int, so it is parked in a static to have an address to
            // hand out.
            g_intOut = d->tool->LockedValue();
            return &g_intOut;
        case kRoofLineAutoLock:
            return IntOf(OptItemTag(Opt::kAutoLock));
        case kRoofLinePointIndex:
            // The row interface returns a void pointer, hence the cast. The host should only read
            // through it: a new index goes through ChangeIndex in SetRoofLine, as the distance and
            // angle go through their own Change calls.
            return const_cast<int*>(d->tool->ChainI_MP());
        case kRoofLinePosition: {
            const Hnd* h = Active(*d);
            if (!h) return nullptr;
            // The converter takes three doubles in a row, so the coordinates are laid out in an
            // array first.
            const double p[3] = {h->m_pos.x, h->m_pos.y, h->m_pos.z};
            const double* ucs = d->tool->ConvHndPosLWtoUCS(p);
            if (!ucs) return nullptr;
            // Copied because the host reads the value after this call has returned, while the
            // converter's result belongs to the tool.
            std::copy(ucs, ucs + 3, g_posOut);
            return g_posOut;
        }
        case kRoofLineDistance:
            return const_cast<double*>(d->tool->DistanceMP());
        case kRoofLineAngle:
            return const_cast<double*>(d->tool->AngleMP());
        case kRoofLineUVActive:
            return &uv.Active;
        case kRoofLineUVRealWorld:
            // The UV rows are nested: real-world needs Active, and both sizes need Active and
            // RealWorld. With Active 1 and RealWorld 0, the switch is shown and the sizes are
            // empty.
            return uv.Active ? &uv.RealWorld : nullptr;
        case kRoofLineUVSizeU:
            return uv.Active && uv.RealWorld ? &uv.SizeU : nullptr;
        case kRoofLineUVSizeV:
            return uv.Active && uv.RealWorld ? &uv.SizeV : nullptr;
        case kRoofLineShowId:
            return &o->roofLineShowPointIndex;
        case kRoofLineShowDist:
            return &o->roofLineShowDistance;
        case kRoofLineShowAng:
            return &o->roofLineShowAngle;
        default:
            return nullptr;
    }
}

// Each case checks its value and either returns 0 or breaks to the common Accepted call. The value
// is not const, since the UV size rows also correct the number the host passed in.
int SetRoofLine(void* inst, std::uint32_t id, void* value)
{
    st_RoofLineData* d = static_cast<st_RoofLineData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !d->tool || !value || !o) return 0;
    int* iv = static_cast<int*>(value);
    double* dv = static_cast<double*>(value);
    st_UV_OPTIONS& uv = o->roofUV;
    // Shared by the side and type rows and used only after FoldChoice has succeeded.
    int folded = 0;
    switch (id) {
        case kRoofLineSketchColor:
            if (*iv < 0 || *iv >= kSketchColours || !StoreDirt(OptItemTag(Opt::kSketchColor), *iv)) return 0;
            // The one row that calls SaveOptions in this function, once the new colour has been
            // stored.
            SaveOptions(options, g_opt);
            break;
        case kRoofLineSurface:
            // The index must fit the current surface list before it is turned into a name; with an
            // empty list every index is refused.
            if (*iv < 0 || *iv >= get_surfcount(nullptr)) return 0;
            set_active_surface_name(get_surfname(nullptr, *iv));
            break;
        case kRoofLineSide:
            if (!LwFrame::FoldChoice(*iv, 3, folded) || !StoreDirt(d->tool->TagValueAt(NetTool::kSide), folded))
                return 0;
            // Comes after the store, so the width handle is refreshed with the new side already in
            // place.
            d->tool->RefreshWidthHnd();
            break;
        case kRoofLineWidth:
            // The sign is dropped, so -0.5 is stored as 0.5; which side the width lies on is a row
            // of its own. Without the width link the row is refused, as the get shows nothing for
            // it.
            if (!WidthLink(*d->tool) || !StoreDblDirt(d->tool->TagValueAt(NetTool::kWidth), std::fabs(*dv))) return 0;
            break;
        case kRoofLineType:
            // The 3 matches the types list: 0 gabled, 1 hipped, 2 side.
            if (!LwFrame::FoldChoice(*iv, 3, folded) || !StoreRoofInt(RoofOpt::kType, folded)) return 0;
            break;
        case kRoofLineSideSlope:
            if (!StoreRoofSlope(RoofOpt::kSideSlope, *dv)) return 0;
            break;
        case kRoofLineCustFrontBack:
            if (!StoreRoofInt(RoofOpt::kCustFrontBack, *iv)) return 0;
            break;
        case kRoofLineFrontSlope:
            if (!StoreRoofSlope(RoofOpt::kFrontSlope, *dv)) return 0;
            break;
        case kRoofLineBackSlope:
            if (!StoreRoofSlope(RoofOpt::kBackSlope, *dv)) return 0;
            break;
        case kRoofLineLocked:
            // LockUnLock takes no argument, so the number sent by the host is not used.
            d->tool->LockUnLock();
            break;
        case kRoofLineAutoLock:
            if (!StoreDirt(OptItemTag(Opt::kAutoLock), *iv != 0 ? 1 : 0)) return 0;
            break;
        case kRoofLinePointIndex:
            d->tool->ChangeIndex(*iv);
            break;
        case kRoofLinePosition: {
            // The input is in UCS, the reverse of what the get returns. All three numbers are
            // checked, then converted, and the point is moved only if both steps succeed.
            if (!LwFrame::Storable3(dv)) return 0;
            const double* w = d->tool->ConvHndPosUCStoLW(dv);
            if (!w) return 0;
            d->tool->ChangePos(Vec3<double>(w[0], w[1], w[2]));
            break;
        }
        case kRoofLineDistance:
            // The number is checked here because ChangeDistance gives no answer that this row
            // could test. The angle below is treated the same way.
            if (!LwFrame::Storable(*dv)) return 0;
            d->tool->ChangeDistance(*dv);
            break;
        case kRoofLineAngle:
            if (!LwFrame::Storable(*dv)) return 0;
            d->tool->ChangeAngle(*dv);
            break;
        case kRoofLineUVActive:
            uv.Active = *iv;
            break;
        case kRoofLineUVRealWorld:
            // Refused while no UV map is made, matching the empty row in the get.
            if (!uv.Active) return 0;
            uv.RealWorld = *iv;
            break;
        case kRoofLineUVSizeU:
        case kRoofLineUVSizeV:
            // A negative size is stored as 0, in the value handed in too.
            if (!uv.Active || !uv.RealWorld || !LwFrame::Storable(*dv)) return 0;
            if (*dv < 0.0) *dv = 0.0;
            (id == kRoofLineUVSizeU ? uv.SizeU : uv.SizeV) = *dv;
            break;
        case kRoofLineShowId:
            o->roofLineShowPointIndex = *iv;
            break;
        case kRoofLineShowDist:
            o->roofLineShowDistance = *iv;
            break;
        case kRoofLineShowAng:
            o->roofLineShowAngle = *iv;
            break;
        default:
            return 0;
    }
    return LwFrame::Accepted(d->tool, d->test, d->dirty);
}

// Both buttons find the record in the user data of "Delete last".
void BtnRoofLineCloseClickFunc(LwXPanel* panel, std::uint32_t)
{
    // A callback is given only the panel and an id, so the record is fetched from the panel under
    // the row where PanelRoofLine stored it. If none is found, the click does nothing.
    st_RoofLineData* d = static_cast<st_RoofLineData*>(LwFrame::FormData(xpanfRoofLine, panel, kRoofLineDeleteLast));
    if (!d || !d->tool) return;
    d->tool->Close();
    // A click does not pass through SetRoofLine and its Accepted call, so the update request is
    // set by hand.
    d->test = kLwTestUpdate;
}

// Works like the close button, but takes the last point off the line. Both read the record under
// kRoofLineDeleteLast, not under their own id.
void BtnRoofLineUndoClickFunc(LwXPanel* panel, std::uint32_t)
{
    st_RoofLineData* d = static_cast<st_RoofLineData*>(LwFrame::FormData(xpanfRoofLine, panel, kRoofLineDeleteLast));
    if (!d || !d->tool) return;
    d->tool->DeleteLast();
    d->test = kLwTestUpdate;
}

// The third argument must be the row that holds the record, the same one used with setData when
// the panel is made.
void ReleaseRoofLineForm() { LwFrame::ClearForm(xpanfRoofLine, panelRoofLine, kRoofLineDeleteLast); }

// Creates the panel, then attaches the record for the buttons, and keeps the handle last. Without
// a record it returns null and changes nothing.
LwXPanel* PanelRoofLine(void* inst)
{
    st_RoofLineData* d = static_cast<st_RoofLineData*>(inst);
    if (!d) return nullptr;
    // Close and Delete last are buttons with no value, so neither the get nor the set has a case
    // for them; their work is done in the two callbacks.
    static constexpr LwFrame::FormRow kRows[] = {
        {kRoofLineSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kRoofLineSurface, "Surface", "iPopChoice", "integer"},
        {kRoofLineSide, "Side", "iChoice", "integer"},
        {kRoofLineWidth, "Width", "distance", "distance"},
        {kRoofLineType, "Roof Type", "iChoice", "integer"},
        {kRoofLineSideSlope, "Side Slope", "angle", "angle"},
        {kRoofLineCustFrontBack, "Custom Front-Back", "iBoolean", "integer"},
        {kRoofLineFrontSlope, "Front Slope", "angle", "angle"},
        {kRoofLineBackSlope, "Back Slope", "angle", "angle"},
        {kRoofLineLocked, "Locked", "iBoolean", "integer"},
        {kRoofLineAutoLock, "Auto Lock", "iBoolean", "integer"},
        {kRoofLineClose, "Close", "vButton", "vButton"},
        {kRoofLineDeleteLast, "Delete last", "vButton", "vButton"},
        {kRoofLinePointIndex, "Point Index", "integer", "integer"},
        {kRoofLinePosition, "Position", "distance3", "distance3"},
        {kRoofLineDistance, "Distance", "distance", "distance"},
        {kRoofLineAngle, "Angle", "angle", "angle"},
        {kRoofLineUVActive, "Make UV Map", "iBoolean", "integer"},
        {kRoofLineUVRealWorld, "Real-World Size", "iBoolean", "integer"},
        {kRoofLineUVSizeU, "U Size", "distance", "distance"},
        {kRoofLineUVSizeV, "V Size", "distance", "distance"},
        {kRoofLineShowId, "Show Point Index", "iBoolean", "integer"},
        {kRoofLineShowDist, "Show Distance", "iBoolean", "integer"},
        {kRoofLineShowAng, "Show Angle", "iBoolean", "integer"},
    };
    // The 24 must follow the rows above. Static, so the tables are built once and outlive the
    // call.
    static const LwFrame::FormTables<24> tables(kRows);
    // The position is the stored side: 0 left, 1 right, 2 center. The null ends the list.
    static const char* sides[] = {LWMakeString("left"), LWMakeString("right"), LWMakeString("center"), nullptr};
    // Gabled has to stay first, since the get treats type 0 as the roof without custom front and
    // back slopes.
    static const char* types[] = {LWMakeString("gabled"), LWMakeString("hipped"), LWMakeString("side"), nullptr};
    // Groups of a code, a row id and its arguments. A button takes just its callback, the surface
    // row takes a count and a name function, and the fixed choices take a null-ended list. Six
    // rows follow the divider code, with one zero to end them and another to end the list. No
    // minimums are set, as the width and UV sizes are corrected in SetRoofLine.
    const LwXPanelHint hints[] = {kLwXpPopFuncs,
                                  kRoofLineSurface,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpButton,
                                  kRoofLineClose,
                                  LwFrame::HintWord(&BtnRoofLineCloseClickFunc),
                                  kLwXpButton,
                                  kRoofLineDeleteLast,
                                  LwFrame::HintWord(&BtnRoofLineUndoClickFunc),
                                  kLwXpStringList,
                                  kRoofLineSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpStringList,
                                  kRoofLineSide,
                                  LwFrame::HintWord(sides),
                                  0,
                                  kLwXpStringList,
                                  kRoofLineType,
                                  LwFrame::HintWord(types),
                                  0,
                                  kLwXpDivider,
                                  kRoofLineSurface,
                                  kRoofLineWidth,
                                  kRoofLineBackSlope,
                                  kRoofLineDeleteLast,
                                  kRoofLineAngle,
                                  kRoofLineUVSizeV,
                                  0,
                                  0};
    LwXPanel* panel =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetRoofLine, &SetRoofLine, hints, d, &xpanfRoofLine);
    // Possible only now, as it needs both the new panel and the table that CreateForm was given to
    // fill. Without this step the two buttons would have no record to find.
    if (panel && xpanfRoofLine && xpanfRoofLine->setData) xpanfRoofLine->setData(panel, kRoofLineDeleteLast, d);
    // Kept for ReleaseRoofLineForm, which passes it to ClearForm.
    panelRoofLine = panel;
    return panel;
}
