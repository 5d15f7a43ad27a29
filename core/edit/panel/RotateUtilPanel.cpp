// The rotate utility's panel description: the snap rows, the utility mode, the angle and cloning.
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/AngleTool.h"
#include "core/edit/panel/TransformUtilRows.h"
#include "core/edit/panel/UtilPanels.h"
#include "core/gx/panel/PanelRows.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsArea.h"

#include <limits>

namespace {

// Builds the rotate utility's panel on AngleTool: snap rows, shared mode rows, one angle row and
// the shared clone rows. It follows the same order as the move panel, but its clone paths start at
// AngleTool, so the flag and count are reached through that tool's "Clone" cell.
void AnglePath(TagPath& p) { BuildPanelPath<AngleTool>(p, PanelStep<AngleTool, DblCell>("Angle")); }
void ClonedPath(TagPath& p)
{
    BuildPanelPath<AngleTool>(p, PanelStep<AngleTool, CsCloned>("Clone"), PanelStep<CsCloned, IntCell>("Cloned"));
}
void CountPath(TagPath& p)
{
    BuildPanelPath<AngleTool>(p, PanelStep<AngleTool, CsCloned>("Clone"), PanelStep<CsCloned, IntCell>("Count"));
}

}  // namespace

void AddRotateUtilRows(ObjPanel& panel)
{
    Ucs::AddSnapPanel(panel, true, true);
    AddUtilModeRows(panel);
    DblParamCell angles;
    // The lower limit must be lowest(): for a double, min() is the smallest positive normal number
    // and would shut out zero and negative angles. The range is not cut at a full turn.
    angles.IniRatio(0.0, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    panel.AddGroup(TagPath(), false, RowLabel("Rotate"), true);
    panel.AddDblControl(AddRowPath(panel, &AnglePath), e_UnitType_Angle, angles, RowLabel("Angle"), ConditionWrapper());
    AddCloneRows(panel, &ClonedPath, &CountPath);
}
