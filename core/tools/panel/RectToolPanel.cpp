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

#include <cfloat>
#include <new>

namespace {

// One step of a path: the owning class (name and key), the tag's index and its cell's class key.
struct Step {
    const char* owner;
    unsigned long long ownerKey;
    int index;
    const char* name;
    unsigned long long valueKey;
};

constexpr Step kModeRow{"RectTool", RectTool::kShortKey, RectTool::kMode, "Mode", ec_TRectMode::kShortKey};
constexpr Step kCenterRow{"RectTool", RectTool::kShortKey, CsTool::kToolRayCs, "ToolRayCs", RayDCell::kShortKey};
constexpr Step kSizeRow{"RectTool", RectTool::kShortKey, RectTool::kSize, "Size", RectToolSize::kShortKey};
constexpr Step kSizeXRow{"RectToolSize", RectToolSize::kShortKey, RectToolSize::kX, "X", DistCell::kShortKey};
constexpr Step kSizeYRow{"RectToolSize", RectToolSize::kShortKey, RectToolSize::kY, "Y", DistCell::kShortKey};
constexpr Step kDepthTypeRow{"CsTool", CsTool::kShortKey, CsTool::kDepthType, "DepthType", ec_2D3D::kShortKey};
constexpr Step kDepthRow{"CsTool", CsTool::kShortKey, CsTool::kDepth, "Depth", ExTag::kShortKey};

// Owner / tag.
void PathOf(TagPath& path, const Step& a)
{
    path.Reset();
    path.m_by_name = false;
    path.AddItem(a.ownerKey, a.index, a.valueKey, a.name);
    path.m_name = a.name;
    path.SetStringPath(a.owner, a.ownerKey, a.name, a.valueKey);
}

// Owner / tag / item of the tag's cell.
void PathOf(TagPath& path, const Step& a, const Step& b)
{
    path.Reset();
    path.m_by_name = false;
    path.AddItem(a.ownerKey, a.index, a.valueKey, a.name);
    path.AddItem(b.ownerKey, b.index, b.valueKey, b.name);
    path.m_name = b.name;
    path.SetStringPath(a.owner, a.ownerKey, a.name, a.valueKey, b.name, b.valueKey);
}

void DepthTypePath(TagPath& path) { PathOf(path, kDepthTypeRow); }

// The height row is enabled only in 3D.
class DepthTypeIs3D : public ConditionBase {
public:
    ConditionBase* Clone() const override { return new (std::nothrow) DepthTypeIs3D(*this); }
    bool Condition(ObjPanel& panel) const override
    {
        const EnumICell* type = dynamic_cast<const EnumICell*>(&panel.TagPathToCell(&DepthTypePath));
        return type && type->Int() == 1;
    }
};

}  // namespace

void RectTool::AddRectPanel(ObjPanel& panel, bool withDepth)
{
    const ConditionWrapper always;
    TagPath path;
    DblParamCell size;
    size.IniRatio(0.0, 0.0, DBL_MAX);

    panel.AddTagPath(path, 1);
    panel.AddGroup(path, false, LWMakeString("Tool"), true);

    PathOf(path, kModeRow);
    panel.AddTagPath(path, 1);
    panel.AddEnumControl(path, e_EnumControlType_List,
                         PanStrItems{LWMakeString("Center"), LWMakeString("Corner"), LWMakeString("Rotate")},
                         LWMakeString(""), always);

    PathOf(path, kCenterRow);
    panel.AddTagPath(path, 1);
    panel.AddDblVec3Control(path, Cell::kShortKey, LWMakeString("Center"), always);

    PathOf(path, kSizeRow, kSizeXRow);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Distance, size, LWMakeString("Size X"), always);
    PathOf(path, kSizeRow, kSizeYRow);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Distance, size, LWMakeString("Size Y"), always);

    if (!withDepth) return;
    PathOf(path, kDepthTypeRow);
    panel.AddTagPath(path, 1);
    panel.AddEnumControl(path, e_EnumControlType_List, PanStrItems{LWMakeString("2D"), LWMakeString("3D")},
                         LWMakeString(""), always);

    DblParamCell height;
    height.IniRatio(0.0, -DBL_MAX, DBL_MAX);
    PathOf(path, kDepthRow);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Distance, height, LWMakeString("Height"),
                        ConditionWrapper(new (std::nothrow) DepthTypeIs3D()));
}
