// The random UV utility's panel description: one group of the four ranges, no material or map
// section.
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/RandUVOpt.h"
#include "core/edit/RandUVUtil.h"
#include "core/edit/panel/UVUtilRows.h"
#include "core/gx/panel/PanelRows.h"

#include <cfloat>
#include <numbers>

namespace {

// Builds the random UV panel as one open group of four number rows, with no conditions between
// them. The cells are DblCell members of the RandUVOpt that RandUVUtil holds as "Data", so the
// paths differ only in their last step. The unit and the range come from the row function, not
// from the path.
void RangePath(TagPath& p, const char* name)
{
    BuildPanelPath<RandUVUtil>(p, PanelStep<RandUVUtil, RandUVOpt>("Data"), PanelStep<RandUVOpt, DblCell>(name));
}
void PosUPath(TagPath& p) { RangePath(p, "PosU"); }
void PosVPath(TagPath& p) { RangePath(p, "PosV"); }
void RotatePath(TagPath& p) { RangePath(p, "Rotate"); }
void ScalePath(TagPath& p) { RangePath(p, "Scale"); }

}  // namespace

void AddRandUVUtilRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell length;
    length.IniRatio(0.0, -DBL_MAX, DBL_MAX);
    DblParamCell angle;
    // The limits are radians: half a turn either way, which together covers a full turn.
    angle.IniRatio(0.0, -std::numbers::pi, std::numbers::pi);
    DblParamCell fraction;
    // The limits are those of a fraction although the row's unit is percent; it cannot go below 0
    // and has no practical upper bound.
    fraction.IniRatio(0.0, 0.0, DBL_MAX);

    panel.AddGroup(TagPath(), false, RowLabel("Random UV"), true);
    panel.AddDblControl(AddRowPath(panel, &PosUPath), e_UnitType_Distance, length, RowLabel("Offset U"), always);
    panel.AddDblControl(AddRowPath(panel, &PosVPath), e_UnitType_Distance, length, RowLabel("Offset V"), always);
    panel.AddDblControl(AddRowPath(panel, &RotatePath), e_UnitType_Angle, angle, RowLabel("Rotate UV"), always);
    panel.AddDblControl(AddRowPath(panel, &ScalePath), e_UnitType_Percent, fraction, RowLabel("Scale UV"), always);
}
