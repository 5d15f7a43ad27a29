// The move utility's panel description: the snap rows, the utility mode, the distance and cloning.
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/MoveUtil.h"
#include "core/edit/panel/TransformUtilRows.h"
#include "core/edit/panel/UtilPanels.h"
#include "core/gx/panel/PanelRows.h"
#include "core/scene/Ucs.h"
#include "core/tools/CsArea.h"

#include <cfloat>

namespace {

// Builds the rows of the move utility's panel out of cells that belong to VectorTool. The snap
// rows and the shared mode rows come first, then the distance, then the shared clone rows. The
// path builders travel as function pointers, and AddRowPath turns one into the path its control is
// bound to.
void DistPath(TagPath& p) { BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, DistCell>("Dist")); }
void ClonedPath(TagPath& p)
{
    BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, CsCloned>("Clone"), PanelStep<CsCloned, IntCell>("Cloned"));
}
void CountPath(TagPath& p)
{
    BuildPanelPath<VectorTool>(p, PanelStep<VectorTool, CsCloned>("Clone"), PanelStep<CsCloned, IntCell>("Count"));
}

}  // namespace

void AddMoveUtilRows(ObjPanel& panel)
{
    DblParamCell length;
    // The last two arguments are the range, so the row takes distances from 0 up.
    length.IniRatio(0.0, 0.0, DBL_MAX);

    Ucs::AddSnapPanel(panel, true, true);
    AddUtilModeRows(panel);
    panel.AddGroup(TagPath(), false, RowLabel("Move"), true);
    panel.AddDblControl(AddRowPath(panel, &DistPath), e_UnitType_Distance, length, RowLabel("Distance"),
                        ConditionWrapper());
    // AddCloneRows knows no tool class, so the cloned flag and the count arrive as paths into
    // VectorTool's own "Clone" cell.
    AddCloneRows(panel, &ClonedPath, &CountPath);
}
