// The scale utility's panel description: the snap rows, the utility mode, the scale kind, factor
// and distances.
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/VectorTool.h"
#include "core/edit/panel/TransformUtilRows.h"
#include "core/edit/panel/UtilPanels.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/scene/Ucs.h"

#include <limits>

namespace {

// Builds the scale utility's panel from VectorTool's factor and two distances, plus the scale
// kind, which is an option under Opt. The snap rows and the shared mode rows come before the
// "Scale" group. None of the rows has a condition, so the kind chosen does not enable or disable
// the others.
void ScalePath(TagPath& p) { BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, DblCell>("Scale")); }
void ScaleDistPath(TagPath& p) { BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, DistCell>("ScaleDist")); }
void DistPath(TagPath& p) { BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, DistCell>("Dist")); }

}  // namespace

void AddScaleUtilRows(ObjPanel& panel)
{
    Ucs::AddSnapPanel(panel, true, true);
    AddUtilModeRows(panel);
    const ConditionWrapper always;
    DblParamCell positive;
    // Zero is inside the range despite the variable's name. The same limits serve the factor and
    // both distances; only the unit passed with the row differs.
    positive.IniRatio(0.0, 0.0, std::numeric_limits<double>::max());
    panel.AddGroup(TagPath(), false, RowLabel("Scale"), true);
    panel.AddEnumControl(AddRowPath(panel, &ScaleTypePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("1D"), RowLabel("2D"), RowLabel("3D")}, RowLabel("Scale Mode"), always);
    panel.AddDblControl(AddRowPath(panel, &ScalePath), e_UnitType_Percent, positive, RowLabel("Factor"), always);
    panel.AddDblControl(AddRowPath(panel, &ScaleDistPath), e_UnitType_Distance, positive, RowLabel("Scale Distance"),
                        always);
    // "Full Distance" edits VectorTool's "Dist", the same cell name that the move panel shows as
    // "Distance".
    panel.AddDblControl(AddRowPath(panel, &DistPath), e_UnitType_Distance, positive, RowLabel("Full Distance"), always);
}
