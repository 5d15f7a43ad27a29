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

constexpr Step kModeRow{"ArcTool", ArcTool::kShortKey, ArcTool::kMode, "Mode", ec_TArcMode::kShortKey};
constexpr Step kCenterRow{"ArcTool", ArcTool::kShortKey, CsTool::kToolRayCs, "ToolRayCs", RayDCell::kShortKey};
constexpr Step kSizeRow{"ArcTool", ArcTool::kShortKey, ArcTool::kSize, "Size", ArcToolSize::kShortKey};
constexpr Step kRadiusRow{"ArcToolSize", ArcToolSize::kShortKey, ArcToolSize::kRadius, "Radius", DistCell::kShortKey};
constexpr Step kAngleRow{"ArcToolSize", ArcToolSize::kShortKey, ArcToolSize::kAngle, "Angle", DblCell::kShortKey};
constexpr Step kDepthTypeRow{"CsTool", CsTool::kShortKey, CsTool::kDepthType, "DepthType", ec_2D3D::kShortKey};
constexpr Step kDepthRow{"ArcTool", ArcTool::kShortKey, CsTool::kDepth, "Depth", ExTag::kShortKey};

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

// The depth row is enabled only in 3D.
class ArcDepthTypeIs3D : public ConditionBase {
public:
    ConditionBase* Clone() const override { return new (std::nothrow) ArcDepthTypeIs3D(*this); }
    bool Condition(ObjPanel& panel) const override
    {
        const EnumICell* type = dynamic_cast<const EnumICell*>(&panel.TagPathToCell(&DepthTypePath));
        return type && type->Int() == 1;
    }
};

}  // namespace

void ArcTool::AddArcPanel(ObjPanel& panel, bool withDepth)
{
    const ConditionWrapper always;
    TagPath path;

    panel.AddTagPath(path, 1);
    panel.AddGroup(path, false, LabelString("Tool"), true);

    PathOf(path, kModeRow);
    panel.AddTagPath(path, 1);
    panel.AddEnumControl(path, e_EnumControlType_List,
                         PanStrItems{LabelString("3 point"), LabelString("Tangent"), LabelString("Angle")},
                         LabelString(""), always);

    PathOf(path, kCenterRow);
    panel.AddTagPath(path, 1);
    panel.AddDblVec3Control(path, Cell::kShortKey, LabelString("Center"), always);

    DblParamCell radius;
    radius.IniRatio(0.0, 0.0, DBL_MAX);
    PathOf(path, kSizeRow, kRadiusRow);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Distance, radius, LabelString("Radius"), always);

    DblParamCell angle;
    angle.IniRatio(0.0, -DBL_MAX, DBL_MAX);
    PathOf(path, kSizeRow, kAngleRow);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Angle, angle, LabelString("Angle"), always);

    if (!withDepth) return;
    PathOf(path, kDepthTypeRow);
    panel.AddTagPath(path, 1);
    panel.AddEnumControl(path, e_EnumControlType_List, PanStrItems{LabelString("2D"), LabelString("3D")},
                         LabelString(""), always);

    DblParamCell depth;
    depth.IniRatio(0.0, 0.0, DBL_MAX);
    PathOf(path, kDepthRow);
    panel.AddTagPath(path, 1);
    panel.AddDblControl(path, e_UnitType_Distance, depth, LabelString("Depth"),
                        ConditionWrapper(new (std::nothrow) ArcDepthTypeIs3D()));
}
