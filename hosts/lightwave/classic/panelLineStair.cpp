// The Line Stair tool's form: the stair forms' step rows, the stair's side, width and height,
// and the walking line's chain rows.
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/objects/StepsOpt.h"
#include "core/tools/CsTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineStairTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/panelSpiralStair.h"
#include "hosts/lightwave/classic/viewportApi.h"

// The form and its function table while the tool's form lives (each accepted Set refreshes it).
LwXPanelFuncs* xpanfLineStair = nullptr;
// Set by PanelLineStair at each build, null if the build failed. SetLineStair refreshes this form,
// so it must be cleared when the form goes, which ReleaseLineStairForm does.
LwXPanel* panelLineStair = nullptr;

namespace {
using namespace form_cells;

// Values Get hands out, live until the next Get.
int g_lockedOut = 0;
// The converted position of the active handle, copied here as three doubles in a row for the
// "distance3" row.
double g_posOut[3] = {0.0, 0.0, 0.0};

// Fetches the steps options anew at every call and keeps no pointer between calls; null when there
// are none.
Tag* StepsTag(int position)
{
    StepsOpt* s = StairStepsOpt();
    return s ? s->TagValueAt(position) : nullptr;
}
}  // namespace

// Answers a row's value from one of three places: the shared stair step rows, the tool's own tags,
// or the walking line's chain. Null means the row has no value now. What the pointer leads to must
// fit the row's type in kRows.
void* GetLineStair(void* inst, std::uint32_t id)
{
    st_LineStairData* d = static_cast<st_LineStairData*>(inst);
    if (!d || !d->tool) return nullptr;
    // This form has no geometry and sides per segment rows.
    if (id == 0x8404 || id == 0x8405) return nullptr;
    // The shared rows have no case in the switch below, so they must be handed on before it. The
    // two ids refused above have to be caught earlier still, or they could be passed on here;
    // SetLineStair refuses the same two.
    if (IsStairStepsRow(id)) return GetStairStepsRow(id);
    NetTool& tool = *d->tool;
    switch (id) {
        case kLineStairPlatforms:
            // The platforms choice is kept in the steps options, not in the tool, though it has
            // this form's own row id.
            return IntOf(StepsTag(StepsOpt::kPlatf));
        case kLineStairSide:
            return IntOf(tool.TagValueAt(NetTool::kSide));
        case kLineStairWidth:
            // The width has a value only while the tool has a tag linked at kWidthOpt; otherwise
            // the row is empty.
            return tool.LinkedTag(NetTool::kWidthOpt) ? DblOf(tool.TagValueAt(NetTool::kWidth)) : nullptr;
        case kLineStairDepthType:
            return IntOf(tool.TagValueAt(CsTool::kDepthType));
        case kLineStairHeight:
            // In 2D there is no height to show, so the row answers null.
            return StairFormIn2D() ? nullptr : DblOf(tool.DepthTagP());
        case kLineStairLocked:
            // LockedValue answers by value, so the result is kept in a static whose address
            // outlives this call.
            g_lockedOut = tool.LockedValue();
            return &g_lockedOut;
        case kLineStairAutoLock:
            // Comes from the program's options, not from the tool. The Line tool's form uses the
            // same tag, so a change made in one form shows in the other.
            return IntOf(OptItemTag(Opt::kAutoLock));
        case kLineStairPoint:
            return const_cast<int*>(tool.ChainI_MP());
        case kLineStairPosition: {
            const Hnd* h = tool.m_activeHnd.Obj();
            if (!h) return nullptr;
            // Converted for display only; SetLineStair turns an entered position back with
            // ConvHndPosUCStoLW. Without an active handle, or when the conversion answers null,
            // the row is empty.
            const double p[3] = {h->m_pos.x, h->m_pos.y, h->m_pos.z};
            const double* ucs = tool.ConvHndPosLWtoUCS(p);
            if (!ucs) return nullptr;
            for (int k = 0; k < 3; ++k) g_posOut[k] = ucs[k];
            return g_posOut;
        }
        case kLineStairDistance:
            return const_cast<double*>(tool.DistanceMP());
        case kLineStairAngle:
            return const_cast<double*>(tool.AngleMP());
        case kLineStairShowDist:
            // The three show flags go out through BoolOut and come back through StoreBool, not
            // through the integer helpers of the other rows. Reading and writing must change
            // together.
            return BoolOut(StairsOptTag(StairsOpt::kChainShowDist));
        case kLineStairShowAng:
            return BoolOut(StairsOptTag(StairsOpt::kChainShowAng));
        case kLineStairShowId:
            return BoolOut(StairsOptTag(StairsOpt::kChainShowId));
        default:
            return nullptr;
    }
}

// Routes the value as GetLineStair does: shared step rows first, then the switch. A refused value
// returns 0 at once; an accepted one falls through to Accepted and a refresh of the form.
int SetLineStair(void* inst, std::uint32_t id, void* value)
{
    st_LineStairData* d = static_cast<st_LineStairData*>(inst);
    if (!d || !d->tool || !value) return 0;
    NetTool& tool = *d->tool;
    // The same pointer seen as int and as double. Each case may use only the view that fits its
    // row's type in kRows.
    const int* iv = static_cast<const int*>(value);
    const double* dv = static_cast<const double*>(value);
    if (IsStairStepsRow(id)) {
        // The untyped value is passed on as it came, since the type depends on the shared row. A
        // false answer refuses the change.
        if (id == 0x8404 || id == 0x8405 || !SetStairStepsRow(id, value, true)) return 0;
    } else {
        switch (id) {
            case kLineStairPlatforms:
                // The count given to StairFoldStore is the number of names in the row's list in
                // PanelLineStair: 4 platforms here, 3 sides and 2 depth types below. A name added
                // to a list needs its count raised too.
                if (!StairFoldStore(StepsTag(StepsOpt::kPlatf), *iv, 4)) return 0;
                break;
            case kLineStairSide:
                if (!StairFoldStore(tool.TagValueAt(NetTool::kSide), *iv, 3)) return 0;
                // Has to follow the store, so that the width handle is refreshed with the new side
                // in place.
                tool.RefreshWidthHnd();
                break;
            case kLineStairWidth:
                if (!StoreDblDirt(tool.TagValueAt(NetTool::kWidth), *dv)) return 0;
                break;
            case kLineStairDepthType:
                if (!StairFoldStore(tool.TagValueAt(CsTool::kDepthType), *iv, 2)) return 0;
                break;
            case kLineStairHeight:
                // Both checks come first because the result of the store below is not looked at:
                // the number must be storable and the depth tag must have a double cell. Nothing
                // has been changed yet when either fails.
                if (!LwFrame::Storable(*dv) || !DblOf(tool.DepthTagP())) return 0;
                // The depth handle is made active before its value is written, so a refused height
                // leaves the active handle as it was.
                tool.SetDepthHndActive();
                StoreDblDirt(tool.DepthTagP(), *dv);
                break;
            case kLineStairLocked:
                // The sent value is ignored: each accepted Set of this row makes one LockUnLock
                // call, whatever number came with it.
                tool.LockUnLock();
                break;
            case kLineStairAutoLock:
                // Any number other than 0 is stored as 1, so an entry of 5 reads back as 1.
                if (!StoreDirt(OptItemTag(Opt::kAutoLock), *iv != 0 ? 1 : 0)) return 0;
                break;
            case kLineStairPoint:
                tool.ChangeIndex(*iv);
                break;
            case kLineStairPosition: {
                // One bad component refuses the whole position before the tool is touched.
                if (!LwFrame::Storable3(dv)) return 0;
                const double* w = tool.ConvHndPosUCStoLW(dv);
                if (!w) return 0;
                // The converted point is copied into a vector of its own, so ChangePos does not
                // work on the buffer that the conversion returned.
                tool.ChangePos(Vec3<double>(w[0], w[1], w[2]));
                break;
            }
            case kLineStairDistance:
                // Distance and angle are checked here because the tool's methods get the bare
                // number and give no answer that this code could pass on.
                if (!LwFrame::Storable(*dv)) return 0;
                tool.ChangeDistance(*dv);
                break;
            case kLineStairAngle:
                if (!LwFrame::Storable(*dv)) return 0;
                tool.ChangeAngle(*dv);
                break;
            case kLineStairShowDist:
                if (!StoreBool(StairsOptTag(StairsOpt::kChainShowDist), *iv != 0)) return 0;
                break;
            case kLineStairShowAng:
                if (!StoreBool(StairsOptTag(StairsOpt::kChainShowAng), *iv != 0)) return 0;
                break;
            case kLineStairShowId:
                if (!StoreBool(StairsOptTag(StairsOpt::kChainShowId), *iv != 0)) return 0;
                break;
            default:
                return 0;
        }
    }
    // The answer is kept in a local so that the form can be refreshed after the record is marked
    // and before returning.
    const int answer = LwFrame::Accepted(d->tool, d->test, d->dirty);
    // One change can alter what GetLineStair answers for other rows, so the whole form is read
    // again. Refused values have returned before this point and cause no refresh. The table, the
    // form and the function pointer are each tested, since the form may already have been cleared.
    if (xpanfLineStair && panelLineStair && xpanfLineStair->viewRefresh) xpanfLineStair->viewRefresh(panelLineStair);
    return answer;
}

// Both buttons find the record in the user data of "Delete last".
void BtnLineStairCloseClickFunc(LwXPanel* panel, std::uint32_t)
{
    // The callback gets only the panel, so the record has to come from the user data that
    // PanelLineStair attached. A click does nothing when there is no record or no tool.
    st_LineStairData* d =
        static_cast<st_LineStairData*>(LwFrame::FormData(xpanfLineStair, panel, kLineStairDeleteLast));
    if (!d || !d->tool) return;
    d->tool->Close();
    // Clicks do not go through SetLineStair, so the update is asked for here. The form itself is
    // not refreshed on this path.
    d->test = kLwTestUpdate;
}

// Takes back the last point of the walking line through DeleteLast; otherwise it runs as the Close
// button does.
void BtnLineStairUndoClickFunc(LwXPanel* panel, std::uint32_t)
{
    st_LineStairData* d =
        static_cast<st_LineStairData*>(LwFrame::FormData(xpanfLineStair, panel, kLineStairDeleteLast));
    if (!d || !d->tool) return;
    d->tool->DeleteLast();
    d->test = kLwTestUpdate;
}

// Must name the control that PanelLineStair attached the record to, so that a later click cannot
// reach a record whose tool is done.
void ReleaseLineStairForm() { LwFrame::ClearForm(xpanfLineStair, panelLineStair, kLineStairDeleteLast); }

// Builds the form over the record and leaves three things behind for the other functions: the
// function table in xpanfLineStair, the record as user data of "Delete last", and the form in
// panelLineStair. A null record gives null.
LwXPanel* PanelLineStair(void* inst)
{
    st_LineStairData* d = static_cast<st_LineStairData*>(inst);
    if (!d) return nullptr;
    // Rows with a bare number as id are the shared stair rows, which have no case in this form's
    // switches. Two rows are labelled "Offset": 0x8016 follows the railing heights and 0x8019 the
    // beam count, so only the id tells them apart.
    static constexpr LwFrame::FormRow kRows[] = {
        {0x8400, "Sketch Color", "iPopChoice", "integer"},
        {0x8402, "Surface", "iPopChoice", "integer"},
        {0x8001, "Type", "iChoice", "integer"},
        {0x8002, "Reduce", "iBoolean", "integer"},
        {kLineStairPlatforms, "Platforms", "iChoice", "integer"},
        {0x8008, "Step Depth (aprox)", "distance", "distance"},
        {0x8009, "Step Snap", "iBoolean", "integer"},
        {0x8010, "Step Height", "distance", "distance"},
        {0x8011, "Step Thickness", "distance", "distance"},
        {0x8012, "Step Depth Offset", "distance", "distance"},
        {0x8013, "Railing", "iChoice", "integer"},
        {0x8014, "High", "distance", "distance"},
        {0x8015, "Low", "distance", "distance"},
        {0x8016, "Offset", "distance", "distance"},
        {0x8017, "Beams", "iChoice", "integer"},
        {0x8018, "Count", "integer", "integer"},
        {0x8019, "Offset", "distance", "distance"},
        {kLineStairSide, "Side", "iChoice", "integer"},
        {kLineStairWidth, "Width", "distance", "distance"},
        {kLineStairDepthType, "", "iChoice", "integer"},
        {kLineStairHeight, "Height", "distance", "distance"},
        {kLineStairLocked, "Locked", "iBoolean", "integer"},
        {kLineStairAutoLock, "Auto Lock", "iBoolean", "integer"},
        {kLineStairClose, "Close", "vButton", "vButton"},
        {kLineStairDeleteLast, "Delete last", "vButton", "vButton"},
        {kLineStairPoint, "Point", "integer", "integer"},
        {kLineStairPosition, "Position", "distance3", "distance3"},
        {kLineStairDistance, "Distance", "distance", "distance"},
        {kLineStairAngle, "Angle", "angle", "angle"},
        {kLineStairShowDist, "Show Distance", "iBoolean", "integer"},
        {kLineStairShowAng, "Show Angle", "iBoolean", "integer"},
        {kLineStairShowId, "show point indexes", "iBoolean", "integer"},
    };
    // The 32 must equal the number of rows above. The tables are built at the first call and
    // reused by every later form.
    static const LwFrame::FormTables<32> tables(kRows);
    static const char* stair_type[] = {LWMakeString("box"), LWMakeString("slab"), LWMakeString("steps"), nullptr};
    static const char* wallside[] = {LWMakeString("left"), LWMakeString("right"), LWMakeString("center"), nullptr};
    // The position in the list is the stored number: none 0, corner 1, even 2, odd 3. Reordering
    // the names would change what stored options mean. The closing null ends the list.
    static const char* platform[] = {LWMakeString("none"), LWMakeString("corner"), LWMakeString("even"),
                                     LWMakeString("odd"), nullptr};
    // Serves both the Railing and the Beams row, so a change here alters both.
    static const char* railMode[] = {LWMakeString("None"), LWMakeString("Curve"), LWMakeString("Surface"), nullptr};
    static const char* dim2d3d[] = {LWMakeString("2D"), LWMakeString("3D"), nullptr};
    // Words are read by position, each keyword with its control and arguments, and a last 0 ends
    // the list. The surface pop-up asks two functions for its count and names, while the other
    // choices use fixed name lists. The kLwXpMin entry gives the beam count a lower limit of 1.
    const LwXPanelHint hints[] = {kLwXpPopFuncs,
                                  0x8402,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpStringList,
                                  0x8400,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpStringList,
                                  0x8001,
                                  LwFrame::HintWord(stair_type),
                                  0,
                                  kLwXpStringList,
                                  kLineStairPlatforms,
                                  LwFrame::HintWord(platform),
                                  0,
                                  kLwXpStringList,
                                  0x8013,
                                  LwFrame::HintWord(railMode),
                                  0,
                                  kLwXpStringList,
                                  0x8017,
                                  LwFrame::HintWord(railMode),
                                  0,
                                  kLwXpStringList,
                                  kLineStairSide,
                                  LwFrame::HintWord(wallside),
                                  0,
                                  kLwXpStringList,
                                  kLineStairDepthType,
                                  LwFrame::HintWord(dim2d3d),
                                  0,
                                  kLwXpMin,
                                  0x8018,
                                  1,
                                  kLwXpButton,
                                  kLineStairClose,
                                  LwFrame::HintWord(&BtnLineStairCloseClickFunc),
                                  kLwXpButton,
                                  kLineStairDeleteLast,
                                  LwFrame::HintWord(&BtnLineStairUndoClickFunc),
                                  kLwXpDivider,
                                  0x8016,
                                  0x8019,
                                  0x8402,
                                  0x8002,
                                  0x8012,
                                  kLineStairHeight,
                                  kLineStairDeleteLast,
                                  kLineStairAngle,
                                  0,
                                  0};
    LwXPanel* panel =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetLineStair, &SetLineStair, hints, d, &xpanfLineStair);
    // Runs after CreateForm because that call is given xpanfLineStair to fill. Both buttons depend
    // on this one piece of user data, though it sits on "Delete last" alone.
    if (panel && xpanfLineStair && xpanfLineStair->setData) xpanfLineStair->setData(panel, kLineStairDeleteLast, d);
    panelLineStair = panel;
    return panel;
}
