// The move utility's panel description: the snap rows, the utility mode, the distance and cloning.
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/MoveUtil.h"
#include "core/edit/panel/UtilPanels.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsArea.h"

#include <cfloat>
#include <climits>

namespace {

void UtilModePath(TagPath& p) { BuildPanelPath<Opt>(p, PanelStep<Opt, ec_UtilMode>("UtilMode")); }
void DistPath(TagPath& p) { BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, DistCell>("Dist")); }
void ClonedPath(TagPath& p)
{
    BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, CsCloned>("Clone"), PanelStep<CsCloned, IntCell>("Cloned"));
}
void CountPath(TagPath& p)
{
    BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, CsCloned>("Clone"), PanelStep<CsCloned, IntCell>("Count"));
}
void SegFullPath(TagPath& p) { BuildPanelPath<Opt>(p, PanelStep<Opt, ec_SegFull>("ModifySegFull")); }

}  // namespace

void AddMoveUtilRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell length;
    length.IniRatio(0.0, 0.0, DBL_MAX);
    IntParamCell count;
    count.IniRatio(1, 1, INT_MAX);

    Ucs::AddSnapPanel(panel, true, true);
    panel.AddGroup(TagPath(), true, RowLabel("Modify"), true);
    panel.AddEnumControl(AddRowPath(panel, &UtilModePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Node"), RowLabel("Mesh")}, RowLabel("Edit Mode"), always);
    panel.AddGroup(TagPath(), false, RowLabel("Move"), true);
    panel.AddDblControl(AddRowPath(panel, &DistPath), e_UnitType_Distance, length, RowLabel("Distance"), always);
    panel.AddGroup(TagPath(), false, RowLabel("Clone"), true);
    panel.AddBoolControl(AddRowPath(panel, &ClonedPath), RowLabel("Clone <ShiftKey>"), always);
    panel.AddIntControl(AddRowPath(panel, &CountPath), count, RowLabel("Clone Count"), always);
    panel.AddEnumControl(AddRowPath(panel, &SegFullPath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Segment"), RowLabel("Full")}, RowLabel("Clone Mode"), always);
}
