// The wall's panel description: the snap rows, the boolean section, the wall's side surfaces,
// side, width, depth type and height (those four labels English in every language), then the chain
// rows and the UV rows.
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/host/WallObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"

#include <limits>

namespace {

void CustSurfPath(TagPath& p) { BuildPanelPath<WallObj>(p, PanelStep<WallObj, IntCell>("CustSurf")); }
void SidePath(TagPath& p) { BuildPanelPath<NetTool>(p, PanelStep<NetTool, ec_LRC>("Side")); }
void WidthPath(TagPath& p) { BuildPanelPath<NetTool>(p, PanelStep<NetTool, DistCell>("Width")); }
void DepthTypePath(TagPath& p) { BuildPanelPath<CsTool>(p, PanelStep<CsTool, ec_2D3D>("DepthType")); }
void HeightPath(TagPath& p) { BuildPanelPath<WallObj>(p, PanelStep<WallObj, DistCell>("Height")); }

}  // namespace

void AddWallObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell width;
    width.IniRatio(0.0, 0.0, std::numeric_limits<double>::max());
    DblParamCell height;
    height.IniRatio(0.0, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());

    Ucs::AddSnapPanel(panel, true, true);
    BoolObj::AddPanel(panel);
    panel.AddGroup(TagPath(), false, RowLabel("Wall"), true);
    panel.AddBoolControl(AddRowPath(panel, &CustSurfPath), "Side Surfaces", always);
    panel.AddEnumControl(AddRowPath(panel, &SidePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Left"), RowLabel("Right"), RowLabel("Center")}, "Side", always);
    panel.AddDblControl(AddRowPath(panel, &WidthPath), e_UnitType_Distance, width, "Width", always);
    panel.AddEnumControl(AddRowPath(panel, &DepthTypePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("2D"), RowLabel("3D")}, RowLabel(""), always);
    panel.AddDblControl(AddRowPath(panel, &HeightPath), e_UnitType_Distance, height, "Height",
                        EnabledIf<ec_2D3D, &DepthTypePath, &IntEquals<ec_2D3D, 1>>());
    NetTool::AddChainPanel(panel);
    // The UV rows are laid out by an object holding the "UV" tag: a wall of its own serves.
    WallObj prototype;
    prototype.AddUvPanel(panel);
}
