// ArcTool::AddArcPanel: the arc tool's rows in its owners' panels (the mode, the centre, the
// radius, the angle and, with a depth, the 2D/3D switch and the depth).
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/options/OptionCells.h"
#include "core/tools/ArcTool.h"
#include "core/tools/panel/ToolPathRows.h"

#include <cfloat>
#include <new>

namespace {

// Lays out the arc tool's rows on a panel the caller passes in. The constant steps below say where
// each value lives; a path is built from one or two of them, registered with AddTagPath and then
// handed to the control that edits the value. One TagPath object is rebuilt for row after row, so
// building, registering and adding must stay together in that order. The depth rows come last, so
// the shorter panel is simply the first part of the longer one.
constexpr ToolPathStep kModeRow{"ArcTool", ArcTool::kShortKey, ArcTool::kMode, "Mode", ec_TArcMode::kShortKey};
constexpr ToolPathStep kCenterRow{"ArcTool", ArcTool::kShortKey, CsTool::kToolRayCs, "ToolRayCs", RayDCell::kShortKey};
// Used only as the first of two steps: with kRadiusRow it gives ArcTool / Size / Radius. Its value
// key, ArcToolSize, has to match the owner key of the step that follows.
constexpr ToolPathStep kSizeRow{"ArcTool", ArcTool::kShortKey, ArcTool::kSize, "Size", ArcToolSize::kShortKey};
constexpr ToolPathStep kRadiusRow{"ArcToolSize", ArcToolSize::kShortKey, ArcToolSize::kRadius, "Radius",
                                  DistCell::kShortKey};
constexpr ToolPathStep kAngleRow{"ArcToolSize", ArcToolSize::kShortKey, ArcToolSize::kAngle, "Angle",
                                 DblCell::kShortKey};
constexpr ToolPathStep kDepthRow{"ArcTool", ArcTool::kShortKey, CsTool::kDepth, "Depth", DistCell::kShortKey};

}  // namespace

void ArcTool::AddArcPanel(ObjPanel& panel, bool withDepth)
{
    const ConditionWrapper always;
    TagPath path;

    // The path still names no tag here. It is registered all the same, so the panel holds one path
    // per row: five without the depth, seven with it.
    panel.AddTagPath(path, 1);
    panel.AddGroup(path, false, LabelString("Tool"), true);

    // The enumerations sit under the group's title: an empty label, never looked up.
    ToolStepPath(path, kModeRow);
    panel.AddTagPath(path, 1);
    panel.AddEnumControl(path, e_EnumControlType_List,
                         PanStrItems{LabelString("3 point"), LabelString("Tangent"), LabelString("Angle")}, "", always);

    ToolStepPath(path, kCenterRow);
    panel.AddTagPath(path, 1);
    panel.AddDblVec3Control(path, Cell::kShortKey, LabelString("Center"), always);

    DblParamCell radius;
    // The last two arguments are the minimum and the maximum: a radius cannot go below 0, while
    // the angle further down is open in both directions.
    radius.IniRatio(0.0, 0.0, DBL_MAX);
    ToolStepPath(path, kSizeRow, kRadiusRow);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Distance, radius, LabelString("Radius"), always);

    DblParamCell angle;
    angle.IniRatio(0.0, -DBL_MAX, DBL_MAX);
    ToolStepPath(path, kSizeRow, kAngleRow);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Angle, angle, LabelString("Angle"), always);

    if (!withDepth) return;
    ToolDepthTypePath(path);
    panel.AddTagPath(path, 1);
    // 3D has to stay second: ToolDepthTypeIs3D compares the stored value with 1. The switch itself
    // is always enabled, otherwise choosing 2D would leave no way back to 3D.
    panel.AddEnumControl(path, e_EnumControlType_List, PanStrItems{LabelString("2D"), LabelString("3D")}, "", always);

    DblParamCell depth;
    depth.IniRatio(0.0, 0.0, DBL_MAX);
    ToolStepPath(path, kDepthRow);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Distance, depth, LabelString("Depth"),
                        ConditionWrapper(new (std::nothrow) ToolDepthTypeIs3D()));
}
