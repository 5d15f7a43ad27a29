// The cross walk tool's form: the sketch colour, the geometry type, the marking style and its
// sizes (only the rows of the chosen style show a value), the crossing's length (the tool's
// vector) and the dimension switch. Values are stored as typed; a value that is not finite is
// refused.
#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_CrossWalk.h"

// Shows and edits the cross walk settings. GetCrossWalk and SetCrossWalk both find a field of the
// global options through Integer and Distance, so a row is read and written at the same address;
// the sketch colour goes through an option tag and the length through the tool. Shown hides the
// rows that the current marking style does not use. An accepted value is saved with the options
// and marks the instance data, and a new geometry type or mode also refreshes the panel.
LwXPanelFuncs* xpanfCrossWalk = nullptr;
// Null until PanelCrossWalk has run; RefreshForm does nothing until then.
LwXPanel* panelCrossWalk = nullptr;

namespace {
// The marking styles of "Mode".
enum : int { kSolid, kStandard, kContinental, kDashed, kZebra, kLadder };

// The length Get hands out, live until the next Get.
double g_lengthOut = 0.0;

// The option a distance row edits (null for another id).
double* Distance(OPTIONS& o, std::uint32_t id)
{
    // The address lies inside the options record, so writing through it changes the option at
    // once.
    switch (id) {
        case kCrossWalkWidth:
            return &o.crossWalkWidth;
        case kCrossWalkLineWidth:
            return &o.crossWalkLineWidth;
        case kCrossWalkLineSpace:
            return &o.crossWalkLineSpace;
        case kCrossWalkZebraOffset:
            return &o.crossWalkZebraOffset;
        case kCrossWalkSideLineLength:
            return &o.crossWalkSideLineLength;
        case kCrossWalkSideLineWidth:
            return &o.crossWalkSideLineWidth;
        case kCrossWalkSideLineSpace:
            return &o.crossWalkSideLineSpace;
        default:
            return nullptr;
    }
}
// The counterpart of Distance for the whole-number rows. Null means the id is not one of them, and
// the callers then try Distance.
int* Integer(OPTIONS& o, std::uint32_t id)
{
    switch (id) {
        case kCrossWalkGeometryType:
            return &o.crossWalkGeometryType;
        case kCrossWalkFitToLength:
            return &o.crossWalkFitToLength;
        case kCrossWalkAlign:
            return &o.crossWalkAlignToSidewalk;
        case kCrossWalkMode:
            return &o.crossWalkMode;
        case kCrossWalkShowDimensions:
            return &o.crossWalkShowDimensions;
        default:
            return nullptr;
    }
}

// Whether the style uses the row (rows of every style: true).
bool Shown(std::uint32_t id, int mode)
{
    // With kDashed the three side line rows show, while Cross Line Width, Cross Line Space and
    // Zebra Offset hide. A mode outside the enum, say 6, hides all the style-specific rows but
    // still shows Align To Sidewalk, which only kZebra turns off.
    switch (id) {
        case kCrossWalkAlign:
            return mode != kZebra;
        case kCrossWalkLineWidth:
        case kCrossWalkLineSpace:
            return mode == kContinental || mode == kZebra || mode == kLadder;
        case kCrossWalkZebraOffset:
            return mode == kZebra;
        case kCrossWalkSideLineLength:
        case kCrossWalkSideLineSpace:
            return mode == kDashed;
        case kCrossWalkSideLineWidth:
            return mode == kStandard || mode == kDashed || mode == kZebra || mode == kLadder;
        default:
            return true;
    }
}

// The table, the panel and the table's viewRefresh entry are each tested, since a value may be set
// before the form exists.
void RefreshForm()
{
    if (xpanfCrossWalk && panelCrossWalk && xpanfCrossWalk->viewRefresh) xpanfCrossWalk->viewRefresh(panelCrossWalk);
}
}  // namespace

void* GetCrossWalk(void* inst, std::uint32_t id)
{
    st_CrossWalkData* d = static_cast<st_CrossWalkData*>(inst);
    OPTIONS* o = options.Obj();
    // Tested ahead of all lookups: a hidden row gives null although its option keeps its value.
    if (!d || !o || !Shown(id, o->crossWalkMode)) return nullptr;
    if (id == kCrossWalkSketchColor) return form_cells::IntOf(OptItemTag(Opt::kSketchColor));
    if (id == kCrossWalkLength) {
        if (!d->tool) return nullptr;
        // The tool returns the length by value, so it is parked in g_lengthOut to have an address
        // to hand out.
        g_lengthOut = d->tool->DistValue();
        return &g_lengthOut;
    }
    if (int* v = Integer(*o, id)) return v;
    // The last lookup, so an id that nothing knows ends as null here.
    return Distance(*o, id);
}

// Returns 2 when the value was stored and 0 when it was refused. Each refusal returns before the
// save and the marks at the end.
int SetCrossWalk(void* inst, std::uint32_t id, void* value)
{
    st_CrossWalkData* d = static_cast<st_CrossWalkData*>(inst);
    OPTIONS* o = options.Obj();
    if (!d || !o || !value) return 0;
    bool refresh = false;
    if (id == kCrossWalkSketchColor) {
        const int v = *static_cast<const int*>(value);
        // Accepts -1 up to kSketchColorCount - 1; the count itself is refused.
        if (v < -1 || v >= kSketchColorCount || !form_cells::StoreDirt(OptItemTag(Opt::kSketchColor), v)) return 0;
    } else if (id == kCrossWalkLength) {
        const double v = *static_cast<const double*>(value);
        // The length lives in the tool, so without one there is nowhere to put it and the row is
        // refused.
        if (!d->tool || !LwFrame::Storable(v)) return 0;
        d->tool->ChangeDist(v);
    } else if (int* cell = Integer(*o, id)) {
        *cell = *static_cast<const int*>(value);
        // The mode decides which rows Shown lets through, so the form has to ask for its values
        // again.
        refresh = id == kCrossWalkGeometryType || id == kCrossWalkMode;
    } else if (double* dist = Distance(*o, id)) {
        const double v = *static_cast<const double*>(value);
        // Checked before the assignment, so a refused number leaves the old distance in place.
        if (!LwFrame::Storable(v)) return 0;
        *dist = v;
    } else {
        return 0;
    }
    // The tool is optional from here on: without one the options are still saved and the data
    // still marked.
    if (d->tool) d->tool->Refresh();
    SaveOptions(options, g_opt);
    if (d->tool) d->tool->Refresh();
    d->test = kLwTestUpdate;
    d->dirty = 1;
    // Comes last, so that a Get made during the refresh already sees the new mode.
    if (refresh) RefreshForm();
    return 2;
}

LwXPanel* PanelCrossWalk(void* inst)
{
    if (!inst) return nullptr;
    static constexpr LwFrame::FormRow kRows[] = {
        {kCrossWalkSketchColor, "Sketch Color", "iPopChoice", "integer"},
        {kCrossWalkGeometryType, "Geometry Type", "iChoice", "integer"},
        {kCrossWalkMode, "Mode", "iChoice", "integer"},
        {kCrossWalkFitToLength, "Fit to Length", "iBoolean", "integer"},
        {kCrossWalkAlign, "Align To Sidewalk", "iBoolean", "integer"},
        {kCrossWalkLength, "Length", "distance", "distance"},
        {kCrossWalkWidth, "Width", "distance", "distance"},
        {kCrossWalkLineWidth, "Cross Line Width", "distance", "distance"},
        {kCrossWalkLineSpace, "Cross Line Space", "distance", "distance"},
        {kCrossWalkZebraOffset, "Zebra Offset", "distance", "distance"},
        {kCrossWalkSideLineLength, "Side Line Length", "distance", "distance"},
        {kCrossWalkSideLineWidth, "Side Line Width", "distance", "distance"},
        {kCrossWalkSideLineSpace, "Side Line Space", "distance", "distance"},
        {kCrossWalkShowDimensions, "Show Dimensions", "iBoolean", "integer"},
    };
    // The 14 is the number of rows in kRows.
    static const LwFrame::FormTables<14> tables(kRows);
    // Each array has one slot more than it has labels, and that slot stays null to end the list:
    // two types in three slots, six modes in seven.
    static const char* types[3] = {};
    static const char* modes[7] = {};
    types[0] = LWMakeString("curves");
    types[1] = LWMakeString("polygons");
    // The order must follow the style enum, because the position in the list is the stored mode:
    // "zebra" at index 4 is kZebra, which Shown compares against.
    static const char* const kModes[] = {"solid", "standard", "continental", "dashed", "zebra", "ladder"};
    for (int i = 0; i < 6; ++i) modes[i] = LWMakeString(kModes[i]);
    // Each string list is closed by its own 0. At the end, one 0 closes the divider's ids and the
    // other the hints.
    const LwXPanelHint hints[] = {kLwXpStringList,
                                  kCrossWalkSketchColor,
                                  LwFrame::HintWord(sketchCOLORname),
                                  0,
                                  kLwXpStringList,
                                  kCrossWalkGeometryType,
                                  LwFrame::HintWord(types),
                                  0,
                                  kLwXpStringList,
                                  kCrossWalkMode,
                                  LwFrame::HintWord(modes),
                                  0,
                                  kLwXpValue,
                                  kCrossWalkMode,
                                  1,
                                  kLwXpDivider,
                                  kCrossWalkGeometryType,
                                  kCrossWalkMode,
                                  kCrossWalkWidth,
                                  kCrossWalkZebraOffset,
                                  kCrossWalkSideLineSpace,
                                  0,
                                  0};
    // Kept so that RefreshForm can reach the panel later.
    panelCrossWalk =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetCrossWalk, &SetCrossWalk, hints, inst, &xpanfCrossWalk);
    return panelCrossWalk;
}
