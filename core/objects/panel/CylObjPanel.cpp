// The cylinder's panel description: the snap rows, the boolean section, the primitive (kind,
// sides, the tube's offset), the circle tool's rows with its depth, and the UV rows.
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/host/CylObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/scene/Ucs.h"

#include <climits>
#include <limits>

namespace {

void PrimPath(TagPath& p) { BuildPanelPath<CylObj>(p, PanelStep<CylObj, ec_CylPrim>("Prim")); }
void SidesPath(TagPath& p) { BuildPanelPath<CylObj>(p, PanelStep<CylObj, IntCell>("Sides")); }
void OffsetPath(TagPath& p) { BuildPanelPath<CylObj>(p, PanelStep<CylObj, DistCell>("Offset")); }

}  // namespace

void AddCylObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell length;
    length.IniRatio(0.0, 0.0, std::numeric_limits<double>::max());
    IntParamCell counts;
    counts.IniRatio(1, 1, INT_MAX);

    Ucs::AddSnapPanel(panel, true, true);
    BoolObj::AddPanel(panel);
    panel.AddGroup(TagPath(), false, RowLabel("Cylinder"), true);
    panel.AddEnumControl(AddRowPath(panel, &PrimPath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Cylinder"), RowLabel("Cone"), RowLabel("Tube")}, RowLabel(""), always);
    panel.AddIntControl(AddRowPath(panel, &SidesPath), counts, RowLabel("Sides"), always);
    panel.AddDblControl(AddRowPath(panel, &OffsetPath), e_UnitType_Distance, length, RowLabel("Offset"),
                        EnabledIf<ec_CylPrim, &PrimPath, &IntEquals<ec_CylPrim, 2>>());
    CircTool::AddCircPanel(panel, true);
    // The UV rows are laid out by an object holding the "UV" tag: a cylinder of its own serves.
    CylObj prototype;
    prototype.AddUvPanel(panel);
}
