// The transform utilities' shared rows and option paths.
#include "core/edit/panel/TransformUtilRows.h"

#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/options/Opt.h"

#include <climits>

// Supplies the rows that several transform panels have in common and the paths of the options
// behind them. These paths start at Opt, not at a tool, so the panels using them edit the same
// option. What differs between tools, the clone flag and count, is handed in by the caller as path
// builders.
void UtilModePath(TagPath& p) { BuildPanelPath<Opt>(p, PanelStep<Opt, ec_UtilMode>("UtilMode")); }
void ScaleTypePath(TagPath& p) { BuildPanelPath<Opt>(p, PanelStep<Opt, ec_ScaleType>("ScaleType")); }
void MirrorClonePath(TagPath& p) { BuildPanelPath<Opt>(p, PanelStep<Opt, IntCell>("MirrorClone")); }
void ModifySegFullPath(TagPath& p) { BuildPanelPath<Opt>(p, PanelStep<Opt, ec_SegFull>("ModifySegFull")); }

void AddUtilModeRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    panel.AddGroup(TagPath(), true, RowLabel("Modify"), true);
    panel.AddEnumControl(AddRowPath(panel, &UtilModePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Node"), RowLabel("Mesh")}, RowLabel("Edit Mode"), always);
}

void AddCloneRows(ObjPanel& panel, void (*cloned)(TagPath&), void (*count)(TagPath&))
{
    const ConditionWrapper always;
    IntParamCell counts;
    // The count starts at 1, so the row cannot ask for zero or negative copies.
    counts.IniRatio(1, 1, INT_MAX);
    panel.AddGroup(TagPath(), false, RowLabel("Clone"), true);
    panel.AddBoolControl(AddRowPath(panel, cloned), RowLabel("Clone <ShiftKey>"), always);
    panel.AddIntControl(AddRowPath(panel, count), counts, RowLabel("Clone Count"), always);
    // Unlike the flag and the count above, the mode is an option under Opt: choosing "Full" in the
    // move panel also holds for the rotate panel.
    panel.AddEnumControl(AddRowPath(panel, &ModifySegFullPath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Segment"), RowLabel("Full")}, RowLabel("Clone Mode"), always);
}
