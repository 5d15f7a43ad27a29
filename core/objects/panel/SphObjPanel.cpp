// The sphere's panel description: the snap rows, the boolean section, the sides, the circle tool's
// rows and the depth.
#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/host/SphObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/scene/Ucs.h"

#include <climits>
#include <limits>
#include <new>

namespace {

void SidesPath(TagPath& p) { BuildPanelPath<SphObj>(p, PanelStep<SphObj, IntCell>("Sides")); }
void SizeZPath(TagPath& p) { BuildPanelPath<CircTool>(p, PanelStep<CircTool, DistCell>("SizeZ")); }

// "Depth" in 3D while the tool's depth is linked to a length other than 0. The tags are read by
// index; a missing link or a tag of another class answers false.
class DepthIf final : public ConditionBase {
public:
    ConditionBase* Clone() const override { return new (std::nothrow) DepthIf(); }
    bool Condition(ObjPanel& panel) const override
    {
        const CircTool* tool = dynamic_cast<const CircTool*>(&panel.TagPathToCell(&BuildRootPath<CircTool>));
        if (!tool) return false;
        const Tag* type = tool->TagValueAt(CsTool::kDepthType);
        if (!type || !type->Value() || !PanelCellIsOf(*type->Value(), ec_2D3D::kShortKey) || type->Int() != 1)
            return false;
        const Tag* depth = tool->DepthTagP();
        const Cell* value = depth ? depth->Value() : nullptr;
        if (!value || !PanelCellIsOf(*value, DistCell::kShortKey)) return false;
        const DistCell* length = dynamic_cast<const DistCell*>(value);
        return length && length->Value() != 0.0;
    }
};

}  // namespace

void AddSphObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell length;
    length.IniRatio(0.0, 0.0, std::numeric_limits<double>::max());
    IntParamCell counts;
    counts.IniRatio(1, 1, INT_MAX);

    Ucs::AddSnapPanel(panel, true, true);
    BoolObj::AddPanel(panel);
    panel.AddGroup(TagPath(), false, RowLabel("Sphere"), true);
    panel.AddIntControl(AddRowPath(panel, &SidesPath), counts, RowLabel("Sides"), always);
    CircTool::AddCircPanel(panel, false);
    panel.AddDblControl(AddRowPath(panel, &SizeZPath), e_UnitType_Distance, length, RowLabel("Depth"),
                        ConditionWrapper(new (std::nothrow) DepthIf()));
}
