// The tag paths of the construction tools' panel rows and their 3D-only depth condition.
#include "core/tools/panel/ToolPathRows.h"

#include "core/cell/values/EnumCells.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/tools/CsTool.h"

#include <new>

// Turns constant steps into tag paths for the tools' rows and decides when a depth row is enabled.
// Each builder resets the path first, so callers can reuse one object, and sets the item list and
// the string form from the same steps to keep them in agreement.
void ToolStepPath(TagPath& path, const ToolPathStep& a)
{
    path.Reset();
    path.m_by_name = false;
    path.AddItem(a.ownerKey, a.index, a.valueKey, a.name);
    path.m_name = a.name;
    path.SetStringPath(a.owner, a.ownerKey, a.name, a.valueKey);
}

void ToolStepPath(TagPath& path, const ToolPathStep& a, const ToolPathStep& b)
{
    path.Reset();
    path.m_by_name = false;
    path.AddItem(a.ownerKey, a.index, a.valueKey, a.name);
    path.AddItem(b.ownerKey, b.index, b.valueKey, b.name);
    // The path takes the name of its last step: Size followed by Radius is named Radius.
    path.m_name = b.name;
    path.SetStringPath(a.owner, a.ownerKey, a.name, a.valueKey, b.name, b.valueKey);
}

void ToolDepthTypePath(TagPath& path)
{
    static constexpr ToolPathStep kDepthType{"CsTool", CsTool::kShortKey, CsTool::kDepthType, "DepthType",
                                             ec_2D3D::kShortKey};
    ToolStepPath(path, kDepthType);
}

ConditionBase* ToolDepthTypeIs3D::Clone() const { return new (std::nothrow) ToolDepthTypeIs3D(*this); }

bool ToolDepthTypeIs3D::Condition(ObjPanel& panel) const
{
    // A cell that is not an EnumICell gives null, which counts as not 3D and disables the row.
    const EnumICell* type = dynamic_cast<const EnumICell*>(&panel.TagPathToCell(&ToolDepthTypePath));
    return type && type->Int() == 1;
}
