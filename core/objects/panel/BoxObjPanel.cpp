// The box's panel description: the snap rows, the boolean section, the box or pyramid, the
// rectangle tool's rows with its depth, and the UV rows.
#include "core/cell/values/EnumCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/host/BoxObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/scene/Ucs.h"
#include "core/tools/RectTool.h"

namespace {

void PrimPath(TagPath& p) { BuildPanelPath<BoxObj>(p, PanelStep<BoxObj, ec_BoxPrim>("Prim")); }

}  // namespace

void AddBoxObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    Ucs::AddSnapPanel(panel, true, true);
    BoolObj::AddPanel(panel);
    panel.AddGroup(TagPath(), false, RowLabel("Box"), true);
    panel.AddEnumControl(AddRowPath(panel, &PrimPath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Box"), RowLabel("Pyramid")}, RowLabel(""), always);
    RectTool::AddRectPanel(panel, true);
    // The UV rows are laid out by an object holding the "UV" tag: a box of its own serves.
    BoxObj prototype;
    prototype.AddUvPanel(panel);
}
