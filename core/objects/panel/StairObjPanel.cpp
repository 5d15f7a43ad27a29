// The stair objects' panel descriptions: the snap rows, the steps section, then each stair's own
// rows (its tool's, the depth type and "Height", enabled in 3D).
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/AngleTool.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/StepsOpt.h"
#include "core/objects/host/ArcStairObj.h"
#include "core/objects/host/LineStairObj.h"
#include "core/objects/host/RectStairObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/scene/Ucs.h"
#include "core/tools/ArcTool.h"
#include "core/tools/ArcToolSize.h"
#include "core/tools/NetTool.h"
#include "core/tools/RectTool.h"

#include <limits>

namespace {

// Lays out the property rows of the rectangular, arc, line and spiral stairs. Each function adds
// the snap rows, then the shared steps section with flags that choose its optional rows, then the
// rows of the tool that draws the stair. The arc, line and spiral stairs also call AddHeightRows,
// where the height is enabled by the depth type; the rectangular stair leaves its remaining rows
// to RectTool. The path functions serve both the rows and the condition on the height.
constexpr double kTwoPi = 6.283185307179586;

// Rooted at CsTool and not at a stair class, so one function serves every stair that calls
// AddHeightRows.
void DepthTypePath(TagPath& p) { BuildPanelPath<CsTool>(p, PanelStep<CsTool, ec_2D3D>("DepthType")); }
// The height belongs to the stair object itself, hence the template, while the depth type belongs
// to the tool.
template <class Obj>
void HeightPath(TagPath& p)
{
    BuildPanelPath<Obj>(p, PanelStep<Obj, DistCell>("Height"));
}
void ArcModePath(TagPath& p) { BuildPanelPath<ArcTool>(p, PanelStep<ArcTool, ec_TArcMode>("Mode")); }
void ArcCenterPath(TagPath& p) { BuildPanelPath<ArcTool>(p, PanelStep<ArcTool, RayDCell>("ToolRayCs")); }
// Radius and angle of the arc sit in the tool's "Size" cell, one step deeper than its mode and
// center.
void ArcRadiusPath(TagPath& p)
{
    BuildPanelPath<ArcTool>(p, PanelStep<ArcTool, ArcToolSize>("Size"), PanelStep<ArcToolSize, DistCell>("Radius"));
}
void ArcAnglePath(TagPath& p)
{
    BuildPanelPath<ArcTool>(p, PanelStep<ArcTool, ArcToolSize>("Size"), PanelStep<ArcToolSize, DblCell>("Angle"));
}
void SidePath(TagPath& p) { BuildPanelPath<NetTool>(p, PanelStep<NetTool, ec_LRC>("Side")); }
void WidthPath(TagPath& p) { BuildPanelPath<NetTool>(p, PanelStep<NetTool, DistCell>("Width")); }
// Unlike the arc tool, this tool holds its angle and radius directly, so one step is enough.
void AngleAnglePath(TagPath& p) { BuildPanelPath<AngleTool>(p, PanelStep<AngleTool, DblCell>("Angle")); }
void AngleRadiusPath(TagPath& p) { BuildPanelPath<AngleTool>(p, PanelStep<AngleTool, DistCell>("Radius")); }

// Builds a range from lo to hi with both ends given by the caller; the first argument of IniRatio
// stays 0 throughout.
DblParamCell RowRange(double lo, double hi)
{
    DblParamCell r;
    r.IniRatio(0.0, lo, hi);
    return r;
}

// The depth type and the height, enabled in 3D.
template <class Obj>
void AddHeightRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    // 2D must stay first and 3D second, since the height is enabled by the value 1.
    panel.AddEnumControl(AddRowPath(panel, &DepthTypePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("2D"), RowLabel("3D")}, RowLabel(""), always);
    // Starts at lowest(), not min(): for a double, min() is the smallest positive normal number
    // and would shut out 0 and every negative height. With depth type 0 (2D) the row is disabled,
    // with 1 (3D) it is enabled.
    panel.AddDblControl(AddRowPath(panel, &HeightPath<Obj>), e_UnitType_Distance,
                        RowRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()),
                        RowLabel("Height"), EnabledIf<ec_2D3D, &DepthTypePath, &IntEquals<ec_2D3D, 1>>());
}

}  // namespace

// Asks for neither the platform nor the sides per segment row, and AddHeightRows is not called
// here.
void AddRectStairObjRows(ObjPanel& panel)
{
    Ucs::AddSnapPanel(panel, true, true);
    StepsOpt::AddStepsPanel(panel, false, false);
    RectTool::AddRectPanel(panel, true);
}

void AddArcStairObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    Ucs::AddSnapPanel(panel, false, true);
    // No platform row, but the sides per segment row is wanted, since the flight is curved.
    StepsOpt::AddStepsPanel(panel, false, true);
    panel.AddGroup(TagPath(), false, RowLabel("Tool"), true);
    panel.AddEnumControl(AddRowPath(panel, &ArcModePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("3 point"), RowLabel("Tangent"), RowLabel("Angle")}, RowLabel(""),
                         always);
    panel.AddDblVec3Control(AddRowPath(panel, &ArcCenterPath), Cell::kShortKey, RowLabel("Center"), always);
    panel.AddDblControl(AddRowPath(panel, &ArcRadiusPath), e_UnitType_Distance,
                        RowRange(0.0, std::numeric_limits<double>::max()), RowLabel("Radius"), always);
    // One full turn either way, in radians: -6.283 to 6.283. The sign is allowed, so the arc can
    // run in both directions.
    panel.AddDblControl(AddRowPath(panel, &ArcAnglePath), e_UnitType_Angle, RowRange(-kTwoPi, kTwoPi),
                        RowLabel("Angle"), always);
    AddHeightRows<ArcStairObj>(panel);
}

void AddLineStairObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    Ucs::AddSnapPanel(panel, true, true);
    // The one stair here that asks for the platform row. It is laid along a chain of points, and
    // the platform choices include "Corner".
    StepsOpt::AddStepsPanel(panel, true, false);
    panel.AddGroup(TagPath(), false, RowLabel("Stairs"), true);
    panel.AddEnumControl(AddRowPath(panel, &SidePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Left"), RowLabel("Right"), RowLabel("Center")}, RowLabel(""), always);
    panel.AddDblControl(AddRowPath(panel, &WidthPath), e_UnitType_Distance,
                        RowRange(0.0, std::numeric_limits<double>::max()), RowLabel("Width"), always);
    AddHeightRows<LineStairObj>(panel);
    panel.AddSeparator();
    // Follows the height rows, so the chain's own rows close the panel.
    NetTool::AddChainPanel(panel);
}

void AddSpiralStairObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    Ucs::AddSnapPanel(panel, false, true);
    StepsOpt::AddStepsPanel(panel, false, true);
    panel.AddGroup(TagPath(), false, RowLabel("Tool"), true);
    // Has no limit in turns, unlike the arc stair: two turns, about 12.566 radians, are in range
    // here but would exceed the arc's 6.283.
    panel.AddDblControl(AddRowPath(panel, &AngleAnglePath), e_UnitType_Angle,
                        RowRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()),
                        RowLabel("Angle"), always);
    panel.AddDblControl(AddRowPath(panel, &AngleRadiusPath), e_UnitType_Distance,
                        RowRange(0.0, std::numeric_limits<double>::max()), RowLabel("Radius"), always);
    // Instantiated with the spiral's class, so "Height" is looked up on the spiral stair while the
    // depth type path stays the shared one.
    AddHeightRows<SpiralStairObj>(panel);
}
