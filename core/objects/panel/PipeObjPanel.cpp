// The pipe's panel description: the snap rows, the boolean section, the profile (shape, width,
// sides), the path (mode, rail divisions, offset mode and offset), the chain's locking and
// commands, the current point's index, position, adjust mode, weight and radius, and the stored
// points.
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/host/PipeObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/ContNetPnt.h"
#include "core/tools/NetPnt.h"
#include "core/tools/NetTool.h"

#include <climits>
#include <limits>
#include <new>

namespace {

// Lays out the pipe's property rows, pairing each one with a small function that builds the path
// to the cell it shows. AddPipeObjRows hands these functions to AddRowPath, and the conditions
// resolve the same functions again when asked, so a row and the rows depending on it look at the
// same cell. Paths start from the pipe's options, the net tool or the global options. The calls in
// AddPipeObjRows run from top to bottom of the panel, so moving one moves its row.
template <class Value>
void PipePath(TagPath& p, const char* name)
{
    BuildPanelPath<PipeObj>(p, PanelStep<PipeObj, PipeObjOpt>("Pipe"), PanelStep<PipeObjOpt, Value>(name));
}
void ShapePath(TagPath& p) { PipePath<ec_PipeShape>(p, "ShapeType"); }
void WidthPath(TagPath& p) { PipePath<DistCell>(p, "Width"); }
void SidesPath(TagPath& p) { PipePath<IntCell>(p, "Sides"); }
void ModePath(TagPath& p) { PipePath<ec_PipePrim>(p, "Mode"); }
void RailDivPath(TagPath& p) { PipePath<IntCell>(p, "RailDiv"); }
void OfsModePath(TagPath& p) { PipePath<ec_PipeOffset>(p, "OfsMode"); }
void OffsetPath(TagPath& p) { PipePath<DblCell>(p, "Offset"); }
void LockedPath(TagPath& p) { BuildPanelPath<NetTool>(p, PanelStep<NetTool, IntCell>("Locked")); }
// Filled by hand instead of through BuildPanelPath. Reset comes first so that nothing from an
// earlier use of p remains; the step is then given twice, by keys and the Opt::kAutoLock index in
// AddItem and by names in SetStringPath, and both must lead to the same cell.
void AutoLockPath(TagPath& p)
{
    p.Reset();
    p.m_by_name = false;
    p.AddItem(Opt::kShortKey, Opt::kAutoLock, IntCell::kShortKey, "AutoLock");
    p.m_name = "AutoLock";
    p.SetStringPath("Opt", Opt::kShortKey, "AutoLock", IntCell::kShortKey);
}
void PointIPath(TagPath& p) { BuildPanelPath<NetTool>(p, PanelStep<NetTool, IntCell>("PointI")); }
void PointPath(TagPath& p) { BuildPanelPath<NetTool>(p, PanelStep<NetTool, NetPnt>("Point")); }
void SingleAllPath(TagPath& p) { BuildPanelPath<NetTool>(p, PanelStep<NetTool, ec_SingleAll>("SingleAll")); }
// Two steps, through the tool's "Point" to its weight, so the row follows whichever point is held
// there.
void WeightPath(TagPath& p)
{
    BuildPanelPath<NetTool>(p, PanelStep<NetTool, NetPnt>("Point"), PanelStep<NetPnt, DblCell>("Weight"));
}
void RadiusPath(TagPath& p)
{
    BuildPanelPath<NetTool>(p, PanelStep<NetTool, NetPnt>("Point"), PanelStep<NetPnt, DistCell>("Radius"));
}
void PointsPath(TagPath& p) { BuildPanelPath<NetTool>(p, PanelStep<NetTool, ContNetPnt>("Points")); }

// "Locked" while the chain can be locked, or while it is: the tool asked first, its "Locked" read
// only when the tool cannot lock; a panel reaching no tool asks nothing of it.
class LockableIf final : public ConditionBase {
public:
    // The condition has no state, so a fresh object is a full copy. Because of nothrow, a failed
    // allocation returns null instead of throwing.
    ConditionBase* Clone() const override { return new (std::nothrow) LockableIf(); }
    bool Condition(ObjPanel& panel) const override
    {
        // The class key is checked before the cast, and a cell of another class leaves tool null.
        const Cell& reached = panel.TagPathToCell(&BuildRootPath<NetTool>);
        const NetTool* tool =
            PanelCellIsOf(reached, NetTool::kShortKey) ? dynamic_cast<const NetTool*>(&reached) : nullptr;
        if (tool && tool->IsLockable()) return true;
        // Reached when there is no tool or it cannot be locked. A chain already locked keeps its
        // row enabled, so that it can still be unlocked.
        const Cell& locked = panel.TagPathToCell(&LockedPath);
        const IntCell* value =
            PanelCellIsOf(locked, IntCell::kShortKey) ? dynamic_cast<const IntCell*>(&locked) : nullptr;
        // A missing or foreign cell counts as not locked and disables the row.
        return value && value->Int() != 0;
    }
};

}  // namespace

void AddPipeObjRows(ObjPanel& panel)
{
    // Wraps no condition, for rows that are enabled at all times.
    const ConditionWrapper always;
    const double huge = std::numeric_limits<double>::max();
    DblParamCell length;
    // The last two arguments are the ends of the range: 0 up to the largest double.
    length.IniRatio(0.0, 0.0, huge);
    IntParamCell counts;
    // Shared by "Sides" and "Rail Divisions"; 0 lies outside the range for both.
    counts.IniRatio(1, 1, INT_MAX);
    IntParamCell index;
    // Starts at 0, unlike the counts, because the first point may have index 0.
    index.IniRatio(0, 0, INT_MAX);
    const ScriptCell close{PipeObj_Close()};
    const ScriptCell deleteLast{PipeObj_DeleteLast()};

    Ucs::AddSnapPanel(panel, true, true);
    BoolObj::AddPanel(panel);
    // The empty path ties the group heading to no cell.
    panel.AddGroup(TagPath(), false, RowLabel("Primitive"), true);
    // The order of the labels carries meaning: choices count from 0, so Square is 0 and Circle is
    // 1, the value the "Sides" condition compares with. Reordering them would enable "Sides" for
    // the wrong shape.
    panel.AddEnumControl(AddRowPath(panel, &ShapePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Square"), RowLabel("Circle")}, RowLabel(""), always);
    panel.AddDblControl(AddRowPath(panel, &WidthPath), e_UnitType_Distance, length, RowLabel("Width"), always);
    // Enabled for Circle only: shape 1 passes IntEquals, while shape 0 (Square) leaves the row
    // disabled.
    panel.AddIntControl(AddRowPath(panel, &SidesPath), counts, RowLabel("Sides"),
                        EnabledIf<ec_PipeShape, &ShapePath, &IntEquals<ec_PipeShape, 1>>());
    panel.AddGroup(TagPath(), false, RowLabel("Tool"), true);
    panel.AddEnumControl(AddRowPath(panel, &ModePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Line"), RowLabel("Curve"), RowLabel("Round")}, RowLabel(""), always);
    // Line is mode 0 and has nothing to divide; Curve (1) and Round (2) enable the row.
    panel.AddIntControl(AddRowPath(panel, &RailDivPath), counts, RowLabel("Rail Divisions"),
                        EnabledIf<ec_PipePrim, &ModePath, &IntNotZero<ec_PipePrim>>());
    panel.AddEnumControl(AddRowPath(panel, &OfsModePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("off"), RowLabel("Offset"), RowLabel("Handle")}, RowLabel("Offset Mode"),
                         always);
    // Disabled while the offset mode is 0, "off"; both Offset (1) and Handle (2) enable it.
    panel.AddDblControl(AddRowPath(panel, &OffsetPath), e_UnitType_Distance, length, RowLabel("Offset"),
                        EnabledIf<ec_PipeOffset, &OfsModePath, &IntNotZero<ec_PipeOffset>>());
    panel.AddSeparator();
    panel.AddBoolControl(AddRowPath(panel, &LockedPath), RowLabel("Locked"),
                         ConditionWrapper(new (std::nothrow) LockableIf()));
    panel.AddBoolControl(AddRowPath(panel, &AutoLockPath), RowLabel("Auto Lock"), always);
    // Both buttons use the root path, so their script is aimed at the pipe itself and not at one
    // of its values.
    panel.AddBtnControl(AddRowPath(panel, &BuildRootPath<PipeObj>), close, RowLabel("Close"), always);
    panel.AddBtnControl(AddRowPath(panel, &BuildRootPath<PipeObj>), deleteLast, RowLabel("Delete last"), always);
    panel.AddSeparator();
    panel.AddIntControl(AddRowPath(panel, &PointIPath), index, RowLabel("Index"), always);
    panel.AddDblVec3Control(AddRowPath(panel, &PointPath), NetPnt::kShortKey, RowLabel("Position"), always);
    panel.AddSeparator();
    panel.AddEnumControl(AddRowPath(panel, &SingleAllPath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Point"), RowLabel("All")}, RowLabel("Adjust Mode"), always);
    // Meant for Curve, mode 1. A weight is a bare number, hence the plain unit, though it shares
    // the range of the lengths and so starts at 0.
    panel.AddDblControl(AddRowPath(panel, &WeightPath), e_UnitType_Plain, length, RowLabel("Weight"),
                        EnabledIf<ec_PipePrim, &ModePath, &IntEquals<ec_PipePrim, 1>>());
    // Meant for Round, mode 2. Weight and radius are thus never enabled together, and for Line (0)
    // neither is.
    panel.AddDblControl(AddRowPath(panel, &RadiusPath), e_UnitType_Distance, length, RowLabel("Radius"),
                        EnabledIf<ec_PipePrim, &ModePath, &IntEquals<ec_PipePrim, 2>>());
    // Carries the stored points in the panel without a label or a condition.
    panel.AddHiddenDataControl(AddRowPath(panel, &PointsPath));
}
