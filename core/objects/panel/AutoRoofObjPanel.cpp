// The automatic roof's panel description: the automatic-parent section, then the slope and the
// largest number of elimination passes. No snapping and no UV rows.
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/host/AutoRoofObj.h"
#include "core/objects/panel/ObjectPanels.h"

#include <climits>

namespace {

constexpr double kHalfPi = 1.5707963267948966;

void SideSlopePath(TagPath& p) { BuildPanelPath<AutoRoofObj>(p, PanelStep<AutoRoofObj, DblCell>("SideSlope")); }
void MaxIterPath(TagPath& p) { BuildPanelPath<AutoRoofObj>(p, PanelStep<AutoRoofObj, IntCell>("MaxIter")); }

}  // namespace

void AddAutoRoofObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell angle;
    angle.IniRatio(0.0, 0.0, kHalfPi);
    IntParamCell cycles;
    cycles.IniRatio(1, 1, INT_MAX);

    panel.AddGroup(TagPath(), false, RowLabel("Auto Parent"), true);
    AddPickAutoParentRows(panel);
    panel.AddGroup(TagPath(), false, RowLabel("Auto Roof"), true);
    panel.AddDblControl(AddRowPath(panel, &SideSlopePath), e_UnitType_Angle, angle, RowLabel("Slope"), always);
    panel.AddIntControl(AddRowPath(panel, &MaxIterPath), cycles, RowLabel("Max. Cycles"), always);
}
