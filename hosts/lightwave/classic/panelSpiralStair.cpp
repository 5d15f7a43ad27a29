// The Spiral Stair tool's form, and the step rows every stair form shares.
#include "hosts/lightwave/classic/panelSpiralStair.h"

#include <algorithm>
#include <cmath>

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "core/tools/CsTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"

// The form and its function table while the tool's form lives (each accepted Set refreshes it).
LwXPanelFuncs* xpanfSpiralStair = nullptr;
// Set together with the function table by PanelSpiralStair and nulled by ReleaseSpiralStairForm.
// There is one pair for the module, so a newly created form replaces the previous one here.
LwXPanel* panelSpiralStair = nullptr;

namespace {
using namespace form_cells;

// Row ids common to the stair forms. A form asks IsStairStepsRow before its own switch, so its own
// ids must differ from all of these.
enum : std::uint32_t {
    kStepsSketchColor = 0x8400,
    kStepsSurface = 0x8402,
    kStepsGeometry = 0x8404,
    kStepsReduce = 0x8002,
    kStepsSidesPerSeg = 0x8405,
    kStepsType = 0x8001,
    kStepsDepth = 0x8008,
    kStepsSnap = 0x8009,
    kStepsHeight = 0x8010,
    kStepsThickness = 0x8011,
    kStepsOffset = 0x8012,
    kStepsRail = 0x8013,
    kStepsRailHigh = 0x8014,
    kStepsRailLow = 0x8015,
    kStepsRailOffset = 0x8016,
    kStepsBeam = 0x8017,
    kStepsBeamCount = 0x8018,
    kStepsBeamOffset = 0x8019,
};
// The membership list behind IsStairStepsRow. An id missing here would be taken for one of the
// form's own rows, end in the default case there and have neither value nor store.
constexpr std::uint32_t kStepRows[] = {
    kStepsSketchColor, kStepsSurface, kStepsGeometry,   kStepsReduce,    kStepsSidesPerSeg, kStepsType,
    kStepsDepth,       kStepsSnap,    kStepsHeight,     kStepsThickness, kStepsOffset,      kStepsRail,
    kStepsRailHigh,    kStepsRailLow, kStepsRailOffset, kStepsBeam,      kStepsBeamCount,   kStepsBeamOffset};
// Sides per segment of the NURBS-to-polygon conversion.
constexpr int kMinSides = 2, kMaxSides = 1024;

// Null while there are no steps options.
Tag* StepsTag(int position)
{
    StepsOpt* s = StairStepsOpt();
    return s ? s->TagValueAt(position) : nullptr;
}
// Without steps options the answer is 0, which the code below reads as no railing or no beams.
int StepsInt(int position)
{
    const StepsOpt* s = StairStepsOpt();
    return s ? s->IntAt(position) : 0;
}
// Without steps options this is false, so a false answer alone does not prove that a 3D stair
// exists.
bool In2D()
{
    const StepsOpt* s = StairStepsOpt();
    return s && Stair::IsTool2d(*s);
}

int FoldStore(Tag* t, int v, int n) { return StairFoldStore(t, v, n); }
}  // namespace

// Makes the file-local test available to other stair forms.
bool StairFormIn2D() { return In2D(); }

// Gives 1 only if the index could be folded into n choices and the tag took it. The && keeps a
// refused index from being stored at all.
int StairFoldStore(Tag* t, int v, int n)
{
    int folded = 0;
    return LwFrame::FoldChoice(v, n, folded) && StoreDirt(t, folded) ? 1 : 0;
}

bool IsStairStepsRow(std::uint32_t id)
{
    return std::find(std::begin(kStepRows), std::end(kStepRows), id) != std::end(kStepRows);
}

// Works in two stages: first the rows that have a value in 2D as well, then, past the 2D test,
// those that exist only in 3D. A null answer means the row has no value at present.
void* GetStairStepsRow(std::uint32_t id)
{
    OPTIONS* o = options.Obj();
    // Checked once for all cases, so later lines can use the options record and the steps options
    // directly.
    if (!o || !StairStepsOpt() || !IsStairStepsRow(id)) return nullptr;
    switch (id) {
        case kStepsSketchColor:
            return IntOf(OptItemTag(Opt::kSketchColor));
        case kStepsSurface:
            // Turns the active surface's name into the index the row shows.
            return get_surfindex(get_active_surface_name());
        case kStepsDepth:
            return DblOf(StepsTag(StepsOpt::kStepDepth));
        case kStepsSnap:
            return IntOf(StairsOptTag(StairsOpt::kSnap));
        default:
            break;
    }
    // The rest have no value in 2D.
    if (In2D()) return nullptr;
    // Read once, because these three settings decide which of the rows below have a value.
    const int type = StepsInt(StepsOpt::kType), rail = StepsInt(StepsOpt::kRail), beam = StepsInt(StepsOpt::kBeam);
    const bool steps = type == StepsOpt::TYPE_STEPS;
    switch (id) {
        case kStepsGeometry:
            return IntOf(OptItemTag(Opt::kPolygonsNurbs));
        case kStepsReduce:
            return IntOf(StepsTag(StepsOpt::kReduce));
        case kStepsSidesPerSeg:
            // Sides per segment matter only when the geometry choice is 0, polygons. The address
            // is that of the options field itself, not of a tag.
            return LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0) == 0 ? &o->sidesPerSegment : nullptr;
        case kStepsType:
            return IntOf(StepsTag(StepsOpt::kType));
        case kStepsHeight:
            return DblOf(StepsTag(StepsOpt::kStepHeight));
        case kStepsThickness:
            return steps ? DblOf(StepsTag(StepsOpt::kThickness)) : nullptr;
        case kStepsOffset:
            return steps ? DblOf(StepsTag(StepsOpt::kStepOffset)) : nullptr;
        case kStepsRail:
            return IntOf(StepsTag(StepsOpt::kRail));
        case kStepsRailHigh:
            // With railing 1, "Curve", the high value and the offset are available but the low one
            // is not; railing 2, "Surface", has all three, and 0 has none.
            return rail != 0 ? DblOf(StepsTag(StepsOpt::kRailHigh)) : nullptr;
        case kStepsRailLow:
            return rail == 2 ? DblOf(StepsTag(StepsOpt::kRailLow)) : nullptr;
        case kStepsRailOffset:
            return rail != 0 ? DblOf(StepsTag(StepsOpt::kRailOffset)) : nullptr;
        case kStepsBeam:
            return steps ? IntOf(StepsTag(StepsOpt::kBeam)) : nullptr;
        case kStepsBeamCount:
            // Needs the steps type and a beam choice other than "None".
            return steps && beam != 0 ? IntOf(StepsTag(StepsOpt::kBeamCount)) : nullptr;
        case kStepsBeamOffset:
            // An offset needs at least two beams: with a count of 1 the row is empty, with 2 it
            // has a value.
            return steps && beam != 0 && StepsInt(StepsOpt::kBeamCount) > 1 ? DblOf(StepsTag(StepsOpt::kBeamOffset))
                                                                            : nullptr;
        default:
            return nullptr;
    }
}

// Stores one shared row and answers 1, or 0 if the value was refused. It does not report the
// change to the tool; the calling form must do that after a 1, as SetSpiralStair does.
int SetStairStepsRow(std::uint32_t id, void* value, bool countAsTyped)
{
    OPTIONS* o = options.Obj();
    StepsOpt* steps = StairStepsOpt();
    if (!o || !steps || !value) return 0;
    // The same memory seen as an integer and as a double; each case must use the one that fits its
    // row's type.
    int* iv = static_cast<int*>(value);
    const double* dv = static_cast<const double*>(value);
    switch (id) {
        case kStepsSketchColor:
            // Valid colours start at 0 here, so -1 is refused.
            return *iv >= 0 && *iv < kSketchColorCount && StoreDirt(OptItemTag(Opt::kSketchColor), *iv) ? 1 : 0;
        case kStepsSurface:
            // Refused before the name lookup if the index is outside the current surface list.
            if (*iv < 0 || *iv >= get_surfcount(nullptr)) return 0;
            set_active_surface_name(get_surfname(nullptr, *iv));
            return 1;
        case kStepsGeometry:
            return FoldStore(OptItemTag(Opt::kPolygonsNurbs), *iv, 2);
        case kStepsReduce:
            return StoreDirt(StepsTag(StepsOpt::kReduce), *iv != 0 ? 1 : 0) ? 1 : 0;
        case kStepsSidesPerSeg:
            // The value is clamped, not refused: 1 or less becomes 2, 5000 becomes 1024, and 12
            // stays 12.
            o->sidesPerSegment = *iv > kMaxSides ? kMaxSides : (*iv <= 1 ? kMinSides : *iv);
            return 1;
        case kStepsType:
            // Three choices, as in the list of types: box, slab, steps.
            return FoldStore(StepsTag(StepsOpt::kType), *iv, 3);
        case kStepsDepth:
            // A negative depth is stored as 0.
            return StoreDblDirt(StepsTag(StepsOpt::kStepDepth), std::max(*dv, 0.0)) ? 1 : 0;
        case kStepsSnap:
            return StoreDirt(StairsOptTag(StairsOpt::kSnap), *iv != 0 ? 1 : 0) ? 1 : 0;
        case kStepsHeight: {
            if (!LwFrame::Storable(*dv)) return 0;
            // Fetched and tested before anything is changed, so without a cell the active handle
            // and the height flags stay as they were.
            DistCell* cell = steps->StepHeightDirtSynap();
            if (!cell) return 0;
            cell->ValueM() = *dv;
            // The height follows the steps again.
            if (steps->IsCsTool()) steps->ToolCastM<CsTool>().m_activeHnd = SSlave<Hnd>();
            else StoreBool(StairsOptTag(StairsOpt::kForceHeight), false);
            // A typed step height also switches the automatic height off, whichever branch was
            // taken above.
            StoreBool(StairsOptTag(StairsOpt::kAutoHeight), false);
            return 1;
        }
        case kStepsThickness:
            return StoreDblDirt(StepsTag(StepsOpt::kThickness), std::max(*dv, 0.0)) ? 1 : 0;
        case kStepsOffset:
            // Unlike the thickness, the offset keeps its sign; the railing values and the beam
            // offset do too.
            return StoreDblDirt(StepsTag(StepsOpt::kStepOffset), *dv) ? 1 : 0;
        case kStepsRail:
            return FoldStore(StepsTag(StepsOpt::kRail), *iv, 3);
        case kStepsRailHigh:
            return StoreDblDirt(StepsTag(StepsOpt::kRailHigh), *dv) ? 1 : 0;
        case kStepsRailLow:
            return StoreDblDirt(StepsTag(StepsOpt::kRailLow), *dv) ? 1 : 0;
        case kStepsRailOffset:
            return StoreDblDirt(StepsTag(StepsOpt::kRailOffset), *dv) ? 1 : 0;
        case kStepsBeam:
            // Beams take the same three choices as the railing, and the form shows both with one
            // list.
            return FoldStore(StepsTag(StepsOpt::kBeam), *iv, 3);
        case kStepsBeamCount:
            // The row's minimum is 1 unless the form stores what is typed.
            return StoreDirt(StepsTag(StepsOpt::kBeamCount), countAsTyped ? *iv : std::max(*iv, 1)) ? 1 : 0;
        case kStepsBeamOffset:
            return StoreDblDirt(StepsTag(StepsOpt::kBeamOffset), *dv) ? 1 : 0;
        default:
            return 0;
    }
}

// Step rows are handed to the shared getter first; only the spiral's own ids reach the switch.
// Most answers are addresses inside the tool's or the options' tags, so they show the live value.
void* GetSpiralStair(void* inst, std::uint32_t id)
{
    st_SpiralStairData* d = static_cast<st_SpiralStairData*>(inst);
    if (!d || !d->tool) return nullptr;
    if (IsStairStepsRow(id)) return GetStairStepsRow(id);
    AngleTool& tool = *d->tool;
    switch (id) {
        case kSpiralAngle:
            return DblOf(tool.TagValueAt(AngleTool::kAngle));
        case kSpiralOuterRadius:
            return DblOf(tool.TagValueAt(AngleTool::kRadius));
        case kSpiralInnerRadius:
            // The inner radius is no length: the row is a percentage and reads the tool's kScale
            // value.
            return DblOf(tool.TagValueAt(AngleTool::kScale));
        case kSpiralDepthType:
            return IntOf(tool.TagValueAt(CsTool::kDepthType));
        case kSpiralHeight:
            // Depth type 1 is "3D"; in 2D the height row has no value.
            return tool.DepthTypeValue() == 1 ? DblOf(tool.DepthTagP()) : nullptr;
        case kSpiralShowDim:
            return BoolOut(StairsOptTag(StairsOpt::kSpiralShowDim));
        case kSpiralShowAng:
            return BoolOut(StairsOptTag(StairsOpt::kSpiralShowAng));
        default:
            return nullptr;
    }
}

// A refused value returns 0 at once. An accepted one, from the shared rows or the spiral's own,
// goes through Accepted and then refreshes the form.
int SetSpiralStair(void* inst, std::uint32_t id, void* value)
{
    st_SpiralStairData* d = static_cast<st_SpiralStairData*>(inst);
    if (!d || !d->tool || !value) return 0;
    AngleTool& tool = *d->tool;
    const int* iv = static_cast<const int*>(value);
    const double* dv = static_cast<const double*>(value);
    if (IsStairStepsRow(id)) {
        // The third argument is left at its default.
        if (!SetStairStepsRow(id, value)) return 0;
    } else {
        switch (id) {
            case kSpiralAngle:
                if (!StoreDblDirt(tool.TagValueAt(AngleTool::kAngle), *dv)) return 0;
                break;
            case kSpiralOuterRadius:
                if (!LwFrame::Storable(*dv)) return 0;
                // The outer radius goes through the tool's ChangeRadius, whereas the angle and the
                // inner radius are written directly to their tags.
                tool.ChangeRadius(*dv);
                break;
            case kSpiralInnerRadius:
                if (!StoreDblDirt(tool.TagValueAt(AngleTool::kScale), *dv)) return 0;
                break;
            case kSpiralDepthType:
                // Two choices, 0 for "2D" and 1 for "3D".
                if (!FoldStore(tool.TagValueAt(CsTool::kDepthType), *iv, 2)) return 0;
                break;
            case kSpiralHeight:
                // Both the number and the presence of a depth value are tested first, so a refusal
                // leaves the active handle alone.
                if (!LwFrame::Storable(*dv) || !DblOf(tool.DepthTagP())) return 0;
                // Without a height handle (2D, or before the third click) none becomes active.
                tool.SetDepthHndActive();
                // The result is not tested; the row is reported as accepted in either case.
                StoreDblDirt(tool.DepthTagP(), *dv);
                break;
            case kSpiralShowDim:
                if (!StoreBool(StairsOptTag(StairsOpt::kSpiralShowDim), *iv != 0)) return 0;
                break;
            case kSpiralShowAng:
                if (!StoreBool(StairsOptTag(StairsOpt::kSpiralShowAng), *iv != 0)) return 0;
                break;
            default:
                return 0;
        }
    }
    // Kept in a variable because the refresh below comes before the return; the host gets this
    // answer whether or not the form could be refreshed.
    const int answer = LwFrame::Accepted(d->tool, d->test, d->dirty);
    // One change can give or take values on other rows. Changing the type from "steps" to "box",
    // for example, empties the thickness, offset and beam rows. Skipped when no form is registered
    // or the host has no viewRefresh.
    if (xpanfSpiralStair && panelSpiralStair && xpanfSpiralStair->viewRefresh)
        xpanfSpiralStair->viewRefresh(panelSpiralStair);
    return answer;
}

// Only forgets the two pointers and destroys nothing. It has to run when the form goes away, or
// the next accepted value would refresh a panel that no longer exists.
void ReleaseSpiralStairForm()
{
    xpanfSpiralStair = nullptr;
    panelSpiralStair = nullptr;
}

// Creates the form from the shared step rows followed by the spiral's own, and records it so that
// SetSpiralStair can refresh it. Without instance data there is no form.
LwXPanel* PanelSpiralStair(void* inst)
{
    st_SpiralStairData* d = static_cast<st_SpiralStairData*>(inst);
    if (!d) return nullptr;
    // The ids decide who answers: the first eighteen rows go to the shared step functions, the
    // last seven to the switches of this form. The type in the last column is the one their
    // pointers must have.
    static constexpr LwFrame::FormRow kRows[] = {
        {kStepsSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kStepsSurface, "Surface", "iPopChoice", "integer"},
        {kStepsGeometry, "Geometry Type", "iChoice", "integer"},
        {kStepsReduce, "Reduce", "iBoolean", "integer"},
        {kStepsSidesPerSeg, "Sides per Segment", "integer", "integer"},
        {kStepsType, "Type", "iChoice", "integer"},
        {kStepsDepth, "Step Depth (aprox)", "distance", "distance"},
        {kStepsSnap, "Step Snap", "iBoolean", "integer"},
        {kStepsHeight, "Step Height", "distance", "distance"},
        {kStepsThickness, "Step Thickness", "distance", "distance"},
        {kStepsOffset, "Step Depth Offset", "distance", "distance"},
        {kStepsRail, "Railing", "iChoice", "integer"},
        {kStepsRailHigh, "High", "distance", "distance"},
        {kStepsRailLow, "Low", "distance", "distance"},
        {kStepsRailOffset, "Offset", "distance", "distance"},
        {kStepsBeam, "Beams", "iChoice", "integer"},
        {kStepsBeamCount, "Count", "integer", "integer"},
        {kStepsBeamOffset, "Offset", "distance", "distance"},
        {kSpiralAngle, "Angle", "angle", "angle"},
        {kSpiralOuterRadius, "Outer Radius", "distance", "distance"},
        {kSpiralInnerRadius, "Inner Radius", "percent", "percent"},
        {kSpiralDepthType, "", "iChoice", "integer"},
        {kSpiralHeight, "Height", "distance", "distance"},
        {kSpiralShowDim, "Show Dimension", "iBoolean", "integer"},
        {kSpiralShowAng, "Show Angle", "iBoolean", "integer"},
    };
    // The number must match the rows above, 18 + 7. Static, so the tables are built once and
    // outlive this call.
    static const LwFrame::FormTables<25> tables(kRows);
    // Like the lists below, filled on the first call only. The order is the meaning: index 0,
    // "polygons", is the value for which the sides row is available.
    static const char* geometries[] = {LWMakeString("polygons"), LWMakeString("nurbs"), nullptr};
    static const char* types[] = {LWMakeString("box"), LWMakeString("slab"), LWMakeString("steps"), nullptr};
    // Used for both railing and beams. Index 0 must stay "None" and 2 "Surface", since
    // GetStairStepsRow compares with these numbers.
    static const char* rails[] = {LWMakeString("None"), LWMakeString("Curve"), LWMakeString("Surface"), nullptr};
    // Index 1 must stay "3D", the value GetSpiralStair tests before it shows the height.
    static const char* depths[] = {LWMakeString("2D"), LWMakeString("3D"), nullptr};
    // Tagged entries in one flat list. The minimum of 1 for the beam count agrees with the clamp
    // in SetStairStepsRow, and each list's length must equal the count used when its row is
    // folded.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kStepsSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpPopFuncs,
                                  kStepsSurface,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpStringList,
                                  kStepsGeometry,
                                  LwFrame::HintWord(geometries),
                                  0,
                                  kLwXpStringList,
                                  kStepsType,
                                  LwFrame::HintWord(types),
                                  0,
                                  kLwXpStringList,
                                  kStepsRail,
                                  LwFrame::HintWord(rails),
                                  0,
                                  kLwXpStringList,
                                  kStepsBeam,
                                  LwFrame::HintWord(rails),
                                  0,
                                  kLwXpMin,
                                  kStepsBeamCount,
                                  1,
                                  kLwXpStringList,
                                  kSpiralDepthType,
                                  LwFrame::HintWord(depths),
                                  0,
                                  kLwXpDivider,
                                  kStepsSurface,
                                  kStepsSidesPerSeg,
                                  kStepsOffset,
                                  kStepsRailOffset,
                                  kStepsBeamOffset,
                                  kSpiralHeight,
                                  0,
                                  0};
    // The last argument lets CreateForm hand back the function table, which the refresh in
    // SetSpiralStair needs besides the panel.
    LwXPanel* panel =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetSpiralStair, &SetSpiralStair, hints, d, &xpanfSpiralStair);
    // Stored even when creation failed; the null then makes SetSpiralStair skip the refresh.
    panelSpiralStair = panel;
    return panel;
}
