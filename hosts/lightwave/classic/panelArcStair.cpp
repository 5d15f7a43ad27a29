// The Arc Stair tool's form: the stair forms' step rows and the arc's own.
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/tools/CsTool.h"
#include "hosts/lightwave/classic/ArcLwTool.h"
#include "hosts/lightwave/classic/ArcStairTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/panelSpiralStair.h"
#include "hosts/lightwave/classic/viewportApi.h"

// The form and its function table while the tool's form lives (each accepted Set refreshes it).
LwXPanelFuncs* xpanfArcStair = nullptr;
// Null until PanelArcStair has created a form, and null again after ReleaseArcStairForm.
// SetArcStair tests it together with the function table before asking for a redraw, so the two are
// set and cleared as a pair.
LwXPanel* panelArcStair = nullptr;

using namespace form_cells;

// Answers a row with the address of the cell that holds its value, or nullptr when the row has no
// value to show. Radius, angle, depth type and height come from the tool's own tags; mode and the
// two show switches come from the stair options.
void* GetArcStair(void* inst, std::uint32_t id)
{
    st_ArcStairData* d = static_cast<st_ArcStairData*>(inst);
    if (!d || !d->tool) return nullptr;
    // The step rows shared with the other stair forms are answered first, so the switch below
    // handles only the arc's own ids.
    if (IsStairStepsRow(id)) return GetStairStepsRow(id);
    ArcTool& tool = *d->tool;
    switch (id) {
        case kArcStairMode:
            return IntOf(StairsOptTag(StairsOpt::kArcMode));
        case kArcStairRadius:
            return DblOf(ArcSizeTag(tool, ArcToolSize::kRadius));
        case kArcStairAngle:
            return DblOf(ArcSizeTag(tool, ArcToolSize::kAngle));
        case kArcStairDepthType:
            return IntOf(tool.TagValueAt(CsTool::kDepthType));
        case kArcStairHeight:
            // In 2D there is no height to show, so the row gets no value even if the tool has a
            // depth tag.
            return StairFormIn2D() ? nullptr : DblOf(tool.DepthTagP());
        case kArcStairShowDim:
            return BoolOut(StairsOptTag(StairsOpt::kArcShowDim));
        case kArcStairShowAng:
            return BoolOut(StairsOptTag(StairsOpt::kArcShowangle));
        default:
            return nullptr;
    }
}

// Stores one row's new value. A refused value returns 0 at once, before the tool's update and the
// form's redraw; every accepted path runs on to the shared ending below the switch.
int SetArcStair(void* inst, std::uint32_t id, void* value)
{
    st_ArcStairData* d = static_cast<st_ArcStairData*>(inst);
    if (!d || !d->tool || !value) return 0;
    ArcTool& tool = *d->tool;
    // Two views of the same untyped value. The row's data type decides which one may be read:
    // integer for choices and switches, double for distances and the angle. A new row must use the
    // view that matches its entry in kRows.
    const int* iv = static_cast<const int*>(value);
    const double* dv = static_cast<const double*>(value);
    if (IsStairStepsRow(id)) {
        if (!SetStairStepsRow(id, value)) return 0;
    } else {
        switch (id) {
            case kArcStairMode: {
                int mode = 0;
                // The result of the fold is not tested; mode starts at 0, so ChangeMode gets a
                // defined choice even if nothing is written to it.
                LwFrame::FoldChoice(*iv, ArcTool::kModeCount, mode);
                tool.ChangeMode(mode);
                break;
            }
            case kArcStairRadius:
                // Both the number and the radius cell are checked here because ChangeRadius
                // reports nothing back to this function, and a refusal has to leave the tool as it
                // was.
                if (!LwFrame::Storable(*dv) || !DblOf(ArcSizeTag(tool, ArcToolSize::kRadius))) return 0;
                tool.ChangeRadius(*dv);
                break;
            case kArcStairAngle:
                if (!StoreDblDirt(ArcSizeTag(tool, ArcToolSize::kAngle), *dv)) return 0;
                break;
            case kArcStairDepthType:
                // The 2 is the number of entries in the depths list of PanelArcStair, 2D and 3D; a
                // further depth name needs both places changed.
                if (!StairFoldStore(tool.TagValueAt(CsTool::kDepthType), *iv, 2)) return 0;
                break;
            case kArcStairHeight:
                // Checked before SetDepthHndActive, so a refused height does not change which
                // handle is active. It also covers the store further down, whose result is
                // ignored.
                if (!LwFrame::Storable(*dv) || !DblOf(tool.DepthTagP())) return 0;
                // Without a height handle (2D, or before the third click) none becomes active.
                tool.SetDepthHndActive();
                StoreDblDirt(tool.DepthTagP(), *dv);
                break;
            case kArcStairShowDim:
                // Any nonzero integer counts as on, so a value of 5 is stored as true.
                if (!StoreBool(StairsOptTag(StairsOpt::kArcShowDim), *iv != 0)) return 0;
                break;
            case kArcStairShowAng:
                if (!StoreBool(StairsOptTag(StairsOpt::kArcShowangle), *iv != 0)) return 0;
                break;
            default:
                return 0;
        }
    }
    // Reached only after a row has been stored. Accepted receives the tool as well as the record's
    // test and dirty fields, unlike forms that pass nullptr there.
    const int answer = LwFrame::Accepted(d->tool, d->test, d->dirty);
    // One change can alter what other rows show, as height has no value in 2D, so the whole form
    // is redrawn and not just the edited row. Without a living form the value is still stored and
    // only the redraw is skipped.
    if (xpanfArcStair && panelArcStair && xpanfArcStair->viewRefresh) xpanfArcStair->viewRefresh(panelArcStair);
    return answer;
}

// Forgets the form without destroying it. It has to run when the form goes away, or a later
// SetArcStair would call viewRefresh on a panel that no longer exists.
void ReleaseArcStairForm()
{
    xpanfArcStair = nullptr;
    panelArcStair = nullptr;
}

LwXPanel* PanelArcStair(void* inst)
{
    st_ArcStairData* d = static_cast<st_ArcStairData*>(inst);
    if (!d) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {0x8400, "Sketch Color", "iPopChoice", "integer"},
        {0x8402, "Surface", "iPopChoice", "integer"},
        {0x8404, "Geometry Type", "iChoice", "integer"},
        {0x8002, "Reduce", "iBoolean", "integer"},
        {0x8405, "Sides per Segment", "integer", "integer"},
        {0x8001, "Type", "iChoice", "integer"},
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
        {kArcStairMode, "Mode", "iChoice", "integer"},
        {kArcStairRadius, "Radius", "distance", "distance"},
        {kArcStairAngle, "Angle", "angle", "angle"},
        {kArcStairDepthType, "", "iChoice", "integer"},
        {kArcStairHeight, "Height", "distance", "distance"},
        {kArcStairShowDim, "Show Dimension", "iBoolean", "integer"},
        {kArcStairShowAng, "Show Angle", "iBoolean", "integer"},
    };
    // The template argument must equal the number of rows above: 18 step rows and 7 of the arc
    // make 25. The tables are static, so they are built once and stay valid after this function
    // returns.
    static const LwFrame::FormTables<25> tables(kRows);
    // The lists are static because the hints carry their addresses. Each ends with nullptr, and an
    // entry's position is the integer its row gets and sets. The names are translated once, at the
    // first call.
    static const char* geometries[] = {LWMakeString("polygons"), LWMakeString("nurbs"), nullptr};
    static const char* types[] = {LWMakeString("box"), LWMakeString("slab"), LWMakeString("steps"), nullptr};
    // Used by two rows, Railing (0x8013) and Beams (0x8017), so a change to the list changes both.
    static const char* rails[] = {LWMakeString("None"), LWMakeString("Curve"), LWMakeString("Surface"), nullptr};
    // The order gives the mode number: 0 is 3point, 1 is tangent and 2 is angle. SetArcStair folds
    // by ArcTool::kModeCount, so the list and that count belong together.
    static const char* kinds[] = {LWMakeString("3point"), LWMakeString("tangent"), LWMakeString("angle"), nullptr};
    static const char* depths[] = {LWMakeString("2D"), LWMakeString("3D"), nullptr};
    // A flat run of words in which each tag is followed by a control id and the arguments of that
    // tag. A missing or extra word shifts the meaning of all that follow. The divider tag takes a
    // list of ids closed by its own 0, and the last 0 ends the hints.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  0x8400,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpPopFuncs,
                                  0x8402,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpStringList,
                                  0x8404,
                                  LwFrame::HintWord(geometries),
                                  0,
                                  kLwXpStringList,
                                  0x8001,
                                  LwFrame::HintWord(types),
                                  0,
                                  kLwXpStringList,
                                  0x8013,
                                  LwFrame::HintWord(rails),
                                  0,
                                  kLwXpStringList,
                                  0x8017,
                                  LwFrame::HintWord(rails),
                                  0,
                                  kLwXpMin,
                                  0x8018,
                                  1,
                                  kLwXpStringList,
                                  kArcStairMode,
                                  LwFrame::HintWord(kinds),
                                  0,
                                  kLwXpStringList,
                                  kArcStairDepthType,
                                  LwFrame::HintWord(depths),
                                  0,
                                  kLwXpDivider,
                                  0x8402,
                                  0x8405,
                                  0x8012,
                                  0x8016,
                                  0x8019,
                                  kArcStairHeight,
                                  0,
                                  0};
    // CreateForm is given the address of xpanfArcStair, while the panel pointer is kept from the
    // result. If no panel is made, panelArcStair stays null and SetArcStair skips its redraw.
    LwXPanel* panel =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetArcStair, &SetArcStair, hints, d, &xpanfArcStair);
    panelArcStair = panel;
    return panel;
}
