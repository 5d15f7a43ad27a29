// RectTool::AddRectPanel: the rectangle tool's rows in its owners' panels (the mode, the centre,
// the two sizes and, with a depth, the 2D/3D switch and the height).
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/Language.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/tools/RectTool.h"
#include "core/tools/panel/ToolPathRows.h"

#include <cfloat>
#include <new>

namespace {

// Lays out the rectangle tool's rows: a group, the mode, the centre and two sizes, followed on
// request by the 2D/3D switch and the height. Each row rebuilds the same TagPath from the constant
// steps, registers it and then adds its control, so these three actions must not be reordered or
// mixed between rows. The height row is enabled through a condition that reads the switch from the
// panel.
constexpr ToolPathStep kModeRow{"RectTool", RectTool::kShortKey, RectTool::kMode, "Mode", ec_TRectMode::kShortKey};
constexpr ToolPathStep kCenterRow{"RectTool", RectTool::kShortKey, CsTool::kToolRayCs, "ToolRayCs",
                                  RayDCell::kShortKey};
// First step of both size paths; the second must be owned by RectToolSize, the class named by this
// step's value key.
constexpr ToolPathStep kSizeRow{"RectTool", RectTool::kShortKey, RectTool::kSize, "Size", RectToolSize::kShortKey};
constexpr ToolPathStep kSizeXRow{"RectToolSize", RectToolSize::kShortKey, RectToolSize::kX, "X", DistCell::kShortKey};
constexpr ToolPathStep kSizeYRow{"RectToolSize", RectToolSize::kShortKey, RectToolSize::kY, "Y", DistCell::kShortKey};
constexpr ToolPathStep kDepthRow{"CsTool", CsTool::kShortKey, CsTool::kDepth, "Depth", DistCell::kShortKey};

}  // namespace

void RectTool::AddRectPanel(ObjPanel& panel, bool withDepth)
{
    const ConditionWrapper always;
    TagPath path;
    DblParamCell size;
    // One range serves both sizes: from 0 upwards, so neither can be negative.
    size.IniRatio(0.0, 0.0, DBL_MAX);

    panel.AddTagPath(path, 1);
    panel.AddGroup(path, false, LWMakeString("Tool"), true);

    ToolStepPath(path, kModeRow);
    panel.AddTagPath(path, 1);
    panel.AddEnumControl(path, e_EnumControlType_List,
                         PanStrItems{LWMakeString("Center"), LWMakeString("Corner"), LWMakeString("Rotate")}, "",
                         always);

    ToolStepPath(path, kCenterRow);
    panel.AddTagPath(path, 1);
    panel.AddDblVec3Control(path, Cell::kShortKey, LWMakeString("Center"), always);

    // Two steps give RectTool / Size / X; the next row differs only in its last step, Y.
    ToolStepPath(path, kSizeRow, kSizeXRow);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Distance, size, LWMakeString("Size X"), always);
    ToolStepPath(path, kSizeRow, kSizeYRow);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Distance, size, LWMakeString("Size Y"), always);

    // Without a depth the panel ends here, and neither the switch nor the height is registered.
    if (!withDepth) return;
    ToolDepthTypePath(path);
    panel.AddTagPath(path, 1);
    // The order matters: 3D is at index 1, the value the height row's condition tests for.
    panel.AddEnumControl(path, e_EnumControlType_List, PanStrItems{LWMakeString("2D"), LWMakeString("3D")}, "", always);

    DblParamCell height;
    // Unlike the sizes, the height may be negative, so the shape can extend to either side of its
    // base.
    height.IniRatio(0.0, -DBL_MAX, DBL_MAX);
    ToolStepPath(path, kDepthRow);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Distance, height, LWMakeString("Height"),
                        ConditionWrapper(new (std::nothrow) ToolDepthTypeIs3D()));
}
