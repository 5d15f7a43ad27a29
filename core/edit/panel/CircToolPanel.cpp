// CircTool::AddCircPanel: the circle tool's rows in its owners' panels (the mode, the centre, the
// two radii and, with a depth, the 2D/3D switch and the depth).
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/options/OptionCells.h"

#include <cfloat>

namespace {

// Builds the circle tool's section of a panel from cell paths: each small function fills a TagPath
// with the named steps from a tool to one stored value, and AddCircPanel hands these functions to
// the panel as it adds the rows from top to bottom. Two of the functions also serve the enabling
// conditions, so a row can depend on the value that another row edits. The radius and depth rows
// share the distance unit but not their limits.
void ModePath(TagPath& p) { BuildPanelPath<CircTool>(p, PanelStep<CircTool, ec_TCirMode>("Mode")); }
void CenterPath(TagPath& p) { BuildPanelPath<CircTool>(p, PanelStep<CircTool, RayDCell>("ToolRayCs")); }
void RadiusAPath(TagPath& p)
{
    // Two steps are needed because the radii sit inside the tool's "Size" cell, not on the tool
    // itself.
    BuildPanelPath<CircTool>(p, PanelStep<CircTool, CircToolSize>("Size"),
                             PanelStep<CircToolSize, DistCell>("RadiusA"));
}
void RadiusBPath(TagPath& p)
{
    BuildPanelPath<CircTool>(p, PanelStep<CircTool, CircToolSize>("Size"),
                             PanelStep<CircToolSize, DistCell>("RadiusB"));
}
void DepthTypePath(TagPath& p) { BuildPanelPath<CsTool>(p, PanelStep<CsTool, ec_2D3D>("DepthType")); }
void DepthPath(TagPath& p) { BuildPanelPath<CsTool>(p, PanelStep<CsTool, DistCell>("Depth")); }

}  // namespace

void CircTool::AddCircPanel(ObjPanel& panel, bool withDepth)
{
    const ConditionWrapper always;
    DblParamCell radius;
    radius.IniRatio(0.0, 0.0, DBL_MAX);

    panel.AddGroup(TagPath(), false, RowLabel("Tool"), true);
    panel.AddEnumControl(
        AddRowPath(panel, &ModePath), e_EnumControlType_List,
        PanStrItems{RowLabel("Radius"), RowLabel("Diameter"), RowLabel("3 points"), RowLabel("Elliptic")}, "", always);
    panel.AddDblVec3Control(AddRowPath(panel, &CenterPath), Cell::kShortKey, RowLabel("Center"), always);
    panel.AddDblControl(AddRowPath(panel, &RadiusAPath), e_UnitType_Distance, radius, RowLabel("Radius A"), always);
    // The condition reads the mode through ModePath and enables this row only at kModeElliptic,
    // while Radius A is enabled in every mode.
    panel.AddDblControl(AddRowPath(panel, &RadiusBPath), e_UnitType_Distance, radius, RowLabel("Radius B"),
                        EnabledIf<ec_TCirMode, &ModePath, &IntEquals<ec_TCirMode, kModeElliptic>>());
    if (!withDepth) return;
    DblParamCell depth;
    // Unlike the radii, the depth may be negative, so its range reaches down to -DBL_MAX.
    depth.IniRatio(0.0, -DBL_MAX, DBL_MAX);
    panel.AddEnumControl(AddRowPath(panel, &DepthTypePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("2D"), RowLabel("3D")}, "", always);
    panel.AddDblControl(AddRowPath(panel, &DepthPath), e_UnitType_Distance, depth, RowLabel("Depth"),
                        EnabledIf<ec_2D3D, &DepthTypePath, &IntEquals<ec_2D3D, 1>>());
}
