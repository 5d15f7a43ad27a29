// The steps section of the stair panels: the kind of steps, merging, the division of curved parts
// and the platforms when the caller asks, depth, the stair snap of the options, height, thickness
// and offset, then the railing and the beams.
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"

#include <climits>
#include <limits>
#include <new>

namespace {

// Lays out the steps, railing and beams groups shared by the stair panels. StepsPath and the small
// functions built on it name the cells of StepsOpt by value class and tag name; only the step snap
// is reached elsewhere, in the options. Rows depend on two kinds of choice: the caller's flags
// decide once, at layout, whether a row exists, while the conditions read the current cells and
// decide whether an existing row is enabled.
template <class Value>
void StepsPath(TagPath& p, const char* name)
{
    BuildPanelPath<StepsOpt>(p, PanelStep<StepsOpt, Value>(name));
}
void TypePath(TagPath& p) { StepsPath<ec_StepsType>(p, "Type"); }
void ReducePath(TagPath& p) { StepsPath<IntCell>(p, "Reduce"); }
void SidesPerSegPath(TagPath& p) { StepsPath<IntCell>(p, "SidesPerSeg"); }
void PlatfPath(TagPath& p) { StepsPath<ec_StairPlatf>(p, "Platf"); }
void StepDepthPath(TagPath& p) { StepsPath<DistCell>(p, "StepDepth"); }
// Starts from Opt and not from StepsOpt: the snap is a setting of the options, so the row edits
// that setting and not a value of the stair.
void SnapPath(TagPath& p)
{
    BuildPanelPath<Opt>(p, PanelStep<Opt, StairsOpt>("Stairs"), PanelStep<StairsOpt, IntCell>("Snap"));
}
void StepHeightPath(TagPath& p) { StepsPath<DistCell>(p, "StepHeight"); }
void ThicknessPath(TagPath& p) { StepsPath<DistCell>(p, "Thickness"); }
void StepOffsetPath(TagPath& p) { StepsPath<DistCell>(p, "StepOffset"); }
void RailPath(TagPath& p) { StepsPath<ec_StairRail>(p, "Rail"); }
void RailHighPath(TagPath& p) { StepsPath<DistCell>(p, "RailHigh"); }
void RailLowPath(TagPath& p) { StepsPath<DistCell>(p, "RailLow"); }
void RailOffsetPath(TagPath& p) { StepsPath<DistCell>(p, "RailOffset"); }
void BeamPath(TagPath& p) { StepsPath<ec_StairBeam>(p, "Beam"); }
void BeamCountPath(TagPath& p) { StepsPath<IntCell>(p, "BeamCount"); }
void BeamOffsetPath(TagPath& p) { StepsPath<DistCell>(p, "BeamOffset"); }

// Reads a cell's integer and reports whether it was found. When the path leads to a cell of
// another class it returns false and leaves value untouched, so callers must test the result
// before using the number.
template <class CellT>
bool ReachedInt(ObjPanel& panel, void (*build)(TagPath&), int& value)
{
    const Cell& reached = panel.TagPathToCell(build);
    // The key test comes first, and the cast below is checked as well, so a mismatch in either
    // ends in false.
    if (!PanelCellIsOf(reached, CellT::kShortKey)) return false;
    const CellT* cell = dynamic_cast<const CellT*>(&reached);
    if (!cell) return false;
    value = cell->Int();
    return true;
}

// Beam count and offset: separate treads with beams.
class BeamsIf final : public ConditionBase {
public:
    // Nothing to copy, so a new object will do; null when memory runs out.
    ConditionBase* Clone() const override { return new (std::nothrow) BeamsIf(); }
    bool Condition(ObjPanel& panel) const override
    {
        // The starting values only keep the variables defined; each is used after its own
        // ReachedInt has succeeded.
        int type = 0, beam = 0;
        // Steps with beams set to Curve (1) gives true; Steps with None (0) gives false. For Box
        // or Slab the first line already fails and the beam cell is not read.
        return ReachedInt<ec_StepsType>(panel, &TypePath, type) && type == StepsOpt::TYPE_STEPS &&
               ReachedInt<ec_StairBeam>(panel, &BeamPath, beam) && beam != 0;
    }
};

}  // namespace

// Called on the class without an object, so it can use only the panel and the flags. The flags
// affect one row each; all other rows are laid out for every stair.
void StepsOpt::AddStepsPanel(ObjPanel& panel, bool withPlatform, bool withSidesPerSeg)
{
    const ConditionWrapper always;
    // lowest() is the most negative double; min() would be a tiny positive number and would
    // exclude negative values.
    const double lowest = std::numeric_limits<double>::lowest(), largest = std::numeric_limits<double>::max();
    DblParamCell depth;
    // The step depth may not be negative, in contrast to the range below.
    depth.IniRatio(0.0, 0.0, largest);
    DblParamCell any;
    // For values where the sign matters: height, thickness and the offsets may go either way from
    // 0.
    any.IniRatio(0.0, lowest, largest);
    IntParamCell sides;
    // A segment has at least 2 sides here, while the beam count below starts at 1.
    sides.IniRatio(0, 2, INT_MAX);
    IntParamCell beams;
    beams.IniRatio(0, 1, INT_MAX);
    // One list for both railing and beams. None must stay first, because the conditions take 0 as
    // "nothing to adjust".
    const PanStrItems noneCurveSurface{RowLabel("None"), RowLabel("Curve"), RowLabel("Surface")};

    panel.AddGroup(TagPath(), false, RowLabel("Steps"), true);
    // The "Steps" choice is the one the conditions below compare with TYPE_STEPS, so the labels
    // must keep the order of the stored values.
    panel.AddEnumControl(AddRowPath(panel, &TypePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Box"), RowLabel("Slab"), RowLabel("Steps")}, RowLabel(""), always);
    panel.AddBoolControl(AddRowPath(panel, &ReducePath), RowLabel("Reduce"), always);
    // The arc and spiral stairs ask for this row; for the others it is never added, which differs
    // from being shown disabled.
    if (withSidesPerSeg)
        panel.AddIntControl(AddRowPath(panel, &SidesPerSegPath), sides, RowLabel("Sides per Segment"), always);
    // Asked for by the line stair only. The rows after it simply move up when it is left out.
    if (withPlatform)
        panel.AddEnumControl(AddRowPath(panel, &PlatfPath), e_EnumControlType_List,
                             PanStrItems{RowLabel("None"), RowLabel("Corner"), RowLabel("Even"), RowLabel("Odd")},
                             RowLabel("Platform"), always);
    panel.AddDblControl(AddRowPath(panel, &StepDepthPath), e_UnitType_Distance, depth, RowLabel("Step Depth"), always);
    // A checkbox over an integer cell, enabled for every kind of steps.
    panel.AddBoolControl(AddRowPath(panel, &SnapPath), RowLabel("Step Snap"), always);
    panel.AddDblControl(AddRowPath(panel, &StepHeightPath), e_UnitType_Distance, any, RowLabel("Step Height"), always);
    // Thickness and offset apply to separate treads, so Box and Slab leave both rows disabled.
    panel.AddDblControl(AddRowPath(panel, &ThicknessPath), e_UnitType_Distance, any, RowLabel("Thickness"),
                        EnabledIf<ec_StepsType, &TypePath, &IntEquals<ec_StepsType, TYPE_STEPS>>());
    panel.AddDblControl(AddRowPath(panel, &StepOffsetPath), e_UnitType_Distance, any, RowLabel("Step Offset"),
                        EnabledIf<ec_StepsType, &TypePath, &IntEquals<ec_StepsType, TYPE_STEPS>>());

    panel.AddGroup(TagPath(), false, RowLabel("Railing"), true);
    // Needs no particular kind of steps: a railing can be chosen for Box and Slab as well, unlike
    // the beams.
    panel.AddEnumControl(AddRowPath(panel, &RailPath), e_EnumControlType_List, noneCurveSurface, RowLabel("Railing"),
                         always);
    // Disabled for None (0), enabled for Curve (1) and Surface (2); the two rows below follow the
    // same rule.
    panel.AddDblControl(AddRowPath(panel, &RailHighPath), e_UnitType_Distance, any, RowLabel("High"),
                        EnabledIf<ec_StairRail, &RailPath, &IntNotZero<ec_StairRail>>());
    panel.AddDblControl(AddRowPath(panel, &RailLowPath), e_UnitType_Distance, any, RowLabel("Low"),
                        EnabledIf<ec_StairRail, &RailPath, &IntNotZero<ec_StairRail>>());
    panel.AddDblControl(AddRowPath(panel, &RailOffsetPath), e_UnitType_Distance, any, RowLabel("Offset"),
                        EnabledIf<ec_StairRail, &RailPath, &IntNotZero<ec_StairRail>>());

    panel.AddGroup(TagPath(), false, RowLabel("Beams"), true);
    // Disabling this row does not reset its value: beams set to Surface stay 2 after a switch to
    // Box. That is why BeamsIf tests the kind of steps again and not just the beam choice.
    panel.AddEnumControl(AddRowPath(panel, &BeamPath), e_EnumControlType_List, noneCurveSurface, RowLabel("Beams"),
                         EnabledIf<ec_StepsType, &TypePath, &IntEquals<ec_StepsType, TYPE_STEPS>>());
    panel.AddIntControl(AddRowPath(panel, &BeamCountPath), beams, RowLabel("Count"),
                        ConditionWrapper(new (std::nothrow) BeamsIf()));
    // Gets its own BeamsIf, equal to the one for the count, so the two rows are enabled and
    // disabled together.
    panel.AddDblControl(AddRowPath(panel, &BeamOffsetPath), e_UnitType_Distance, any, RowLabel("Offset"),
                        ConditionWrapper(new (std::nothrow) BeamsIf()));
}
