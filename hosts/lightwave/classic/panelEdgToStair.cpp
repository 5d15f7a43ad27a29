// The Edge To Stair tool's form: the stair forms' step rows, the view axis and the height rows.
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "hosts/lightwave/classic/EdgToStair.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/panelSpiralStair.h"
#include "hosts/lightwave/classic/viewportApi.h"

// The form and its function table while the tool's form lives (each accepted Set refreshes it).
LwXPanelFuncs* xpanfEdgToStair = nullptr;
// Set by PanelEdgToStair and cleared by ReleaseEdgToStairForm; while it is null, SetEdgToStair
// stores values but skips the refresh.
LwXPanel* panelEdgToStair = nullptr;

namespace {
using namespace form_cells;
}  // namespace

// Rows draw on three places: the step rows go to the shared stair code, the height comes from the
// tool, and the axis and the two switches come from option tags. An id that none of these claims
// gives null.
void* GetEdgToStair(void* inst, std::uint32_t id)
{
    st_EdgToStairData* d = static_cast<st_EdgToStairData*>(inst);
    if (!d || !d->tool) return nullptr;
    // This form has no step snap.
    if (id == 0x8009) return nullptr;
    // Stands after the test for 0x8009, so the shared code is not asked for that row even if
    // IsStairStepsRow claims it.
    if (IsStairStepsRow(id)) return GetStairStepsRow(id);
    switch (id) {
        case kEdgStairViewport:
            return IntOf(StairsOptTag(StairsOpt::kPortAxis));
        case kEdgStairTotalHeight:
            return DblOf(EdgStairLastHeight(*d->tool));
        case kEdgStairAutoHeight:
            return BoolOut(StairsOptTag(StairsOpt::kAutoHeight));
        case kEdgStairShowHeight:
            return BoolOut(StairsOptTag(StairsOpt::kShowHeight));
        default:
            return nullptr;
    }
}

// Handles the step rows first and its own four rows in the switch. A refused value returns 0
// before Accepted and before the refresh, so neither happens for it.
int SetEdgToStair(void* inst, std::uint32_t id, void* value)
{
    st_EdgToStairData* d = static_cast<st_EdgToStairData*>(inst);
    if (!d || !d->tool || !value) return 0;
    // Two views of the same pointer; the row decides which may be read. In the switch the total
    // height uses dv and the other three rows use iv.
    const int* iv = static_cast<const int*>(value);
    const double* dv = static_cast<const double*>(value);
    if (IsStairStepsRow(id)) {
        // The order of the two tests matters: 0x8009 is refused before SetStairStepsRow can store
        // anything for it.
        if (id == 0x8009 || !SetStairStepsRow(id, value, true)) return 0;
    } else {
        switch (id) {
            case kEdgStairViewport:
                // Stored as typed; the build takes it onto a view axis.
                if (!StoreDirt(StairsOptTag(StairsOpt::kPortAxis), *iv)) return 0;
                break;
            case kEdgStairTotalHeight:
                // The height goes first, and the switches below change only once it is stored, so
                // a refused number leaves the automatic height as it was.
                if (!StoreDblDirt(EdgStairLastHeight(*d->tool), *dv)) return 0;
                // Typing 3.0 while the automatic height is on ends with the height at 3.0,
                // kAutoHeight false and kForceHeight true.
                StoreBool(StairsOptTag(StairsOpt::kAutoHeight), false);
                StoreBool(StairsOptTag(StairsOpt::kForceHeight), true);
                break;
            case kEdgStairAutoHeight:
                // Any nonzero integer counts as on.
                if (!StoreBool(StairsOptTag(StairsOpt::kAutoHeight), *iv != 0)) return 0;
                break;
            case kEdgStairShowHeight:
                if (!StoreBool(StairsOptTag(StairsOpt::kShowHeight), *iv != 0)) return 0;
                break;
            default:
                return 0;
        }
    }
    // Kept in a local so that the refresh runs after Accepted and the form is redrawn from the
    // state it leaves.
    const int answer = LwFrame::Accepted(d->tool, d->test, d->dirty);
    // One row can change another: a typed total height also clears the automatic height switch.
    // The form is therefore refreshed as a whole, provided it is still known and the table has the
    // function.
    if (xpanfEdgToStair && panelEdgToStair && xpanfEdgToStair->viewRefresh)
        xpanfEdgToStair->viewRefresh(panelEdgToStair);
    return answer;
}

// Forgets the pointers and destroys nothing. It has to run when the form goes away, because
// SetEdgToStair would otherwise refresh a panel that no longer exists.
void ReleaseEdgToStairForm()
{
    xpanfEdgToStair = nullptr;
    panelEdgToStair = nullptr;
}

// Builds the form and remembers it for the refresh in SetEdgToStair. Without a record it returns
// null and leaves both pointers untouched.
LwXPanel* PanelEdgToStair(void* inst)
{
    st_EdgToStairData* d = static_cast<st_EdgToStairData*>(inst);
    if (!d) return nullptr;
    // The plain numbers are ids of the shared step rows; one that neither IsStairStepsRow nor the
    // switches here know would show no value. Two rows are labelled "Offset": 0x8016 belongs with
    // the railing and 0x8019 with the beams, so only the id tells them apart.
    static constexpr LwFrame::FormRow kRows[] = {
        {0x8400, "Sketch Color", "iPopChoice", "integer"},
        {0x8402, "Surface", "iPopChoice", "integer"},
        {kEdgStairViewport, "Viewport", "iPopChoice", "integer"},
        {0x8404, "Geometry Type", "iChoice", "integer"},
        {0x8002, "Reduce", "iBoolean", "integer"},
        {0x8405, "Sides per Segment", "integer", "integer"},
        {0x8001, "Type", "iChoice", "integer"},
        {0x8008, "Step Depth (aprox)", "distance", "distance"},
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
        {kEdgStairTotalHeight, "Total Height", "distance", "distance"},
        {kEdgStairAutoHeight, "Auto Edge Height", "iBoolean", "integer"},
        {kEdgStairShowHeight, "Show Dimension", "iBoolean", "integer"},
    };
    // The 21 is the number of entries in kRows and changes with them.
    static const LwFrame::FormTables<21> tables(kRows);
    // The position in the list is the number the row stores: Right 0, Top 1, Front 2, Left 3,
    // Bottom 4, Back 5. Reordering the names would change the meaning of stored values. Being
    // static, the labels are translated once, at the first call.
    static const char* portaxis[] = {LWMakeString("Right"),
                                     LWMakeString("Top"),
                                     LWMakeString("Front"),
                                     LWMakeString("Left"),
                                     LWMakeString("Bottom"),
                                     LWMakeString("Back"),
                                     nullptr};
    static const char* polygonnurbs[] = {LWMakeString("polygons"), LWMakeString("nurbs"), nullptr};
    static const char* stair_type[] = {LWMakeString("box"), LWMakeString("slab"), LWMakeString("steps"), nullptr};
    // Serves both the railing row 0x8013 and the beams row 0x8017, so a mode added here appears in
    // both.
    static const char* railMode[] = {LWMakeString("None"), LWMakeString("Curve"), LWMakeString("Surface"), nullptr};
    // Hints refer to controls by id, not by position in kRows. The count row 0x8018 gets a minimum
    // of 1, and the divider takes the six ids up to the first closing zero.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  0x8400,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpPopFuncs,
                                  0x8402,
                                  LwFrame::HintWord(&get_surfcount),
                                  LwFrame::HintWord(&get_surfname),
                                  kLwXpStringList,
                                  kEdgStairViewport,
                                  LwFrame::HintWord(portaxis),
                                  0,
                                  kLwXpStringList,
                                  0x8404,
                                  LwFrame::HintWord(polygonnurbs),
                                  0,
                                  kLwXpStringList,
                                  0x8001,
                                  LwFrame::HintWord(stair_type),
                                  0,
                                  kLwXpStringList,
                                  0x8013,
                                  LwFrame::HintWord(railMode),
                                  0,
                                  kLwXpStringList,
                                  0x8017,
                                  LwFrame::HintWord(railMode),
                                  0,
                                  kLwXpMin,
                                  0x8018,
                                  1,
                                  kLwXpDivider,
                                  0x8016,
                                  0x8019,
                                  kEdgStairViewport,
                                  0x8405,
                                  0x8012,
                                  kEdgStairAutoHeight,
                                  0,
                                  0};
    LwXPanel* panel =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetEdgToStair, &SetEdgToStair, hints, d, &xpanfEdgToStair);
    // A failed creation stores null here, which also keeps SetEdgToStair from refreshing.
    panelEdgToStair = panel;
    return panel;
}
