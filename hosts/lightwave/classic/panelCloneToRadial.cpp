// The clone-to-radial tool's form: its rows, get and set.
#include <vector>

#include "core/edit/AngleTool.h"
#include "core/foundation/Language.h"
#include "core/objects/PipeObjOpt.h"
#include "hosts/lightwave/classic/CloneForm.h"
#include "hosts/lightwave/classic/CloneToRadial.h"
#include "hosts/lightwave/classic/FormCells.h"

namespace {
using namespace form_cells;
using D = st_CloneToRadialData;

// Drives the clone-to-radial form, whose values are spread over three objects of the clone: the
// angle tool, the clone's data and its rail. GetRadial and SetRadial offer each id to clone_form
// first and then reach the right object through small tag helpers that give null when it is
// missing. Spacing, priority, spiral and the segment count decide which rows have a value; a row
// that does not apply reads null. PanelCloneToRadial builds the form and keeps the function table
// and panel of the latest one for SetRadial to pass on.
enum : std::uint32_t {
    kRadius = 0x8014,
    kAngle = 0x8015,
    kAngleSeg = 0x8016,
    kDepthType = 0x8017,
    kDepth = 0x8019,
    kSpiral = 0x801A,
    kRadiusEnd = 0x801B,
    kScaleEnd = 0x801C,
    kSpacing = 0x8020,
    kPriority = 0x8021,
    kScaling = 0x8022,
    kCount = 0x8023,
    kGap = 0x8024,
    kAlign = 0x8025,
};

// Filled by CreateForm through its address, and null before the first build.
LwXPanelFuncs* xpanfRadial = nullptr;
LwXPanel* panelRadial = nullptr;

// Radius, angle, segment angle and depth type come from the tool; the spiral settings come from
// DataTag, and spacing, priority, scaling, count, gap and align from RailTag.
Tag* ToolTag(const RadialCloneObj& c, int position) { return c.ToolP() ? c.ToolP()->TagValueAt(position) : nullptr; }
Tag* DataTag(const RadialCloneObj& c, int position) { return c.DataP() ? c.DataP()->TagValueAt(position) : nullptr; }
Tag* RailTag(const RadialCloneObj& c, int position) { return c.RailP() ? c.RailP()->TagValueAt(position) : nullptr; }
// A missing cell reads as 0, so without a rail the spacing counts as "Pivot" and without data the
// spiral counts as off.
int IntAt(const Tag* t) { return t ? t->Int() : 0; }
bool Bound(const RadialCloneObj& c) { return IntAt(RailTag(c, CloneRailOpt::kSpacing)) == 1; }
// Needs both cells at 1, "Bound" and "Spacing" in the lists below. A priority of 1 left over from
// earlier is ignored while spacing is 0.
bool GapFirst(const RadialCloneObj& c) { return Bound(c) && IntAt(RailTag(c, CloneRailOpt::kPriority)) == 1; }
bool Spiral(const RadialCloneObj& c) { return IntAt(DataTag(c, RadialCloneOpt::kSpiral)) != 0; }
// The tool is asked for its depth cell on each call instead of using a fixed position, so reads
// and writes of the depth always go to the cell the tool names at that moment.
Tag* DepthTag(const RadialCloneObj& c) { return c.ToolP() ? c.ToolP()->DepthTagP() : nullptr; }

void* GetRadial(void* inst, std::uint32_t id)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->clone) return nullptr;
    RadialCloneObj& c = *d->clone;
    bool shared = false;
    // A null value can belong to a shared row, so the flag, not the pointer, tells whether the
    // search goes on.
    void* value = clone_form::Get(c, id, shared);
    if (shared) return value;
    switch (id) {
        case kRadius:
            return DblOf(ToolTag(c, AngleTool::kRadius));
        case kAngle:
            return DblOf(ToolTag(c, AngleTool::kAngle));
        case kAngleSeg: {
            int n = 0;
            // The segment angle has a value only for more than one segment: a count of 1 gives
            // null, 2 shows the row. The order matters, since n is meaningful only after
            // SegCountValue has succeeded.
            return c.ToolP() && c.ToolP()->SegCountValue(n) && n > 1 ? DblOf(ToolTag(c, AngleTool::kAngleSeg))
                                                                     : nullptr;
        }
        case kDepthType:
            return IntOf(ToolTag(c, CsTool::kDepthType));
        case kDepth:
            return DblOf(DepthTag(c));
        case kSpiral:
            return IntOf(DataTag(c, RadialCloneOpt::kSpiral));
        case kRadiusEnd:
            // The end radius and end scale apply to a spiral only. SetRadial does not test this,
            // so a value sent while the spiral is off is kept and shows once it is on.
            return Spiral(c) ? DblOf(DataTag(c, RadialCloneOpt::kRadiusEnd)) : nullptr;
        case kScaleEnd:
            return Spiral(c) ? DblOf(DataTag(c, RadialCloneOpt::kScaleEnd)) : nullptr;
        case kSpacing:
            return IntOf(RailTag(c, CloneRailOpt::kSpacing));
        case kPriority:
            return Bound(c) ? IntOf(RailTag(c, CloneRailOpt::kPriority)) : nullptr;
        case kScaling:
            return GapFirst(c) ? IntOf(RailTag(c, CloneRailOpt::kScaling)) : nullptr;
        case kCount:
            // Count and gap exclude each other: with spacing 1 and priority 1 the gap is shown and
            // the count is null, and with any other pair it is the other way round.
            return GapFirst(c) ? nullptr : IntOf(RailTag(c, CloneRailOpt::kCount));
        case kGap:
            return GapFirst(c) ? DblOf(RailTag(c, CloneRailOpt::kGap)) : nullptr;
        case kAlign:
            return IntOf(RailTag(c, CloneRailOpt::kAlign));
        default:
            return nullptr;
    }
}

// Fixed to two choices, which fits each list of this form: depth type, spacing, priority and
// align. A list with a third text would need a larger count here.
bool StoreChoice(Tag* t, int v)
{
    int folded = 0;
    return LwFrame::FoldChoice(v, 2, folded) && StoreDirt(t, folded);
}

int SetRadial(void* inst, std::uint32_t id, void* value)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->clone || !value) return 0;
    RadialCloneObj& c = *d->clone;
    // A positive result means clone_form has stored the value, and control skips the switch and
    // goes to Accepted; a negative one means the id is this form's own.
    const int shared = clone_form::Set(c, id, value, xpanfRadial, panelRadial);
    if (shared == 0) return 0;
    if (shared < 0) {
        const int iv = *static_cast<int*>(value);
        // Read only for the rows that carry a double.
        auto dv = [value] { return *static_cast<const double*>(value); };
        bool stored = false;
        switch (id) {
            case kRadius:
                // The radius goes through the tool's ChangeRadius instead of straight into its
                // cell. That call gives no result to test, so the tool and the number are both
                // checked first and stored is settled before the change.
                stored = c.ToolP() && LwFrame::Storable(dv());
                if (stored) c.ToolP()->ChangeRadius(dv());
                break;
            case kAngle:
                stored = StoreDblDirt(ToolTag(c, AngleTool::kAngle), dv());
                break;
            case kAngleSeg:
                stored = StoreDblDirt(ToolTag(c, AngleTool::kAngleSeg), dv());
                break;
            case kDepthType:
                stored = StoreChoice(ToolTag(c, CsTool::kDepthType), iv);
                break;
            case kDepth:
                stored = StoreDblDirt(DepthTag(c), dv());
                break;
            case kSpiral:
                // Stored as 0 or 1 whatever nonzero number arrives. Turning it on makes the two
                // end rows readable.
                stored = StoreDirt(DataTag(c, RadialCloneOpt::kSpiral), iv != 0 ? 1 : 0);
                break;
            case kRadiusEnd:
                stored = StoreDblDirt(DataTag(c, RadialCloneOpt::kRadiusEnd), dv());
                break;
            case kScaleEnd:
                stored = StoreDblDirt(DataTag(c, RadialCloneOpt::kScaleEnd), dv());
                break;
            case kSpacing:
                stored = StoreChoice(RailTag(c, CloneRailOpt::kSpacing), iv);
                break;
            case kPriority:
                stored = StoreChoice(RailTag(c, CloneRailOpt::kPriority), iv);
                break;
            case kAlign:
                stored = StoreChoice(RailTag(c, CloneRailOpt::kAlign), iv);
                break;
            case kScaling:
                stored = StoreDirt(RailTag(c, CloneRailOpt::kScaling), iv != 0 ? 1 : 0);
                break;
            case kCount:
                stored = StoreDirt(RailTag(c, CloneRailOpt::kCount), iv);
                break;
            case kGap:
                stored = StoreDblDirt(RailTag(c, CloneRailOpt::kGap), dv());
                break;
            default:
                break;
        }
        // Nothing was stored, so the record's test and dirty fields stay as they are.
        if (!stored) return 0;
    }
    return clone_form::Accepted(c, d->test, d->dirty);
}
}  // namespace

// Returns null without a clone, as UseLibrary needs one before the form exists. A null panel from
// CreateForm is returned to the caller too.
LwXPanel* PanelCloneToRadial(void* inst)
{
    D* d = static_cast<D*>(inst);
    if (!d || !d->clone) return nullptr;
    using namespace clone_form;
    static constexpr LwFrame::FormRow kRows[] = {
        {kSource, "Source", "iChoice", "integer"},
        {kSourceViewport, "Source Viewport", "iPopChoice", "integer"},
        {kPivotX, "Pivot X", "percent", "percent"},
        {kPivotY, "Pivot Y", "percent", "percent"},
        {kPivotZ, "Pivot Z", "percent", "percent"},
        {kScale, "Scale", "percent", "percent"},
        {kLibType, "Lib Type", "iChoice", "integer"},
        {kInstances, "Instances", "iBoolean", "integer"},
        {kThumbnail, "dThumbnail", "dThumbnail", "dThumbnail"},
        {kShape, "Shape", "iPopChoice", "integer"},
        {kLibrary, "Library", "iPopChoice", "integer"},
        {kPreviewRows, "preview rows", "integer", "integer"},
        {kRadius, "Radius", "distance", "distance"},
        {kAngle, "Angle", "angle", "angle"},
        {kAngleSeg, "Angle Segment", "angle", "angle"},
        {kDepthType, "", "iChoice", "integer"},
        {kDepth, "Depth", "distance", "distance"},
        {kSpiral, "Spiral", "iBoolean", "integer"},
        {kRadiusEnd, "Radius End", "percent", "percent"},
        {kScaleEnd, "Scale End", "percent", "percent"},
        {kSpacing, "Spacing", "iChoice", "integer"},
        {kPriority, "Priority", "iChoice", "integer"},
        {kScaling, "Clone Scaling", "iBoolean", "integer"},
        {kCount, "Count", "integer", "integer"},
        {kGap, "Gap", "distance", "distance"},
        {kAlign, "Align", "iChoice", "integer"},
        {kRandom, "Random", "iBoolean", "integer"},
        {kRandPos, "Pos", "distance3", "distance3"},
        {kRandRot, "Rotate", "angle", "angle"},
        {kRandScale, "Scale", "percent", "percent"},
        {kCollision, "Collision", "iChoice", "integer"},
        {kRatio, "Ratio", "percent", "percent"},
        {kSelf, "Self", "iChoice", "integer"},
        {kScene, "Scene", "iChoice", "integer"},
    };
    // The 34 must equal the number of entries in kRows. The tables are static, so later forms
    // reuse those of the first call.
    static const LwFrame::FormTables<34> tables(kRows);
    static const char* depthTypes[] = {LWMakeString("2D"), LWMakeString("3D"), nullptr};
    // The order of the texts fixes the stored numbers: Bound and GapFirst compare with 1, so
    // "Bound" and "Spacing" must stay second in their lists.
    static const char* spacings[] = {LWMakeString("Pivot"), LWMakeString("Bound"), nullptr};
    static const char* priorities[] = {LWMakeString("Count"), LWMakeString("Spacing"), nullptr};
    static const char* aligns[] = {LWMakeString("Rail"), LWMakeString("Ucs"), nullptr};
    std::vector<LwXPanelHint> hints;
    // The shared hints go in first because the block below ends the list.
    AppendHints(hints, true);
    hints.insert(hints.end(), {kLwXpStringList,
                               kDepthType,
                               LwFrame::HintWord(depthTypes),
                               0,
                               kLwXpStringList,
                               kSpacing,
                               LwFrame::HintWord(spacings),
                               0,
                               kLwXpStringList,
                               kPriority,
                               LwFrame::HintWord(priorities),
                               0,
                               kLwXpStringList,
                               kAlign,
                               LwFrame::HintWord(aligns),
                               0,
                               kLwXpDivider,
                               kPreviewRows,
                               kScaleEnd,
                               kAlign,
                               kRandScale,
                               0,
                               0});
    // Runs before and after CreateForm: the first build has no function table yet at this point,
    // and the second call gets the one that CreateForm has set.
    UseLibrary(*d->clone, xpanfRadial);
    LwXPanel* panel =
        LwFrame::CreateForm(tables.ctl, tables.cdata, &GetRadial, &SetRadial, hints.data(), d, &xpanfRadial);
    UseLibrary(*d->clone, xpanfRadial);
    // Stored even when creation failed, so a null replaces the pointer to an earlier panel.
    panelRadial = panel;
    return panel;
}
