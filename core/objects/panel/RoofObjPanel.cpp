// The roof objects' panel descriptions: the snap rows, the boolean section, the roof's own rows
// (its kind and slopes, then its tool's), then the UV rows.
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/objects/host/LineRoofObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/RectRoofObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/scene/Ucs.h"
#include "core/tools/NetTool.h"
#include "core/tools/RectTool.h"

#include <climits>
#include <limits>
#include <new>

namespace {

// Lays out the property rows of the rectangle, line and polygon roofs. The rectangle and line
// roofs share AddRoofRows, a template on the roof class, and then add the rows of their own tool;
// the polygon roof has a single slope and lists its rows itself. Path functions link each row to
// its cell, and the enabling conditions resolve those same functions, so they follow what the user
// edits. All three end with the UV rows, taken from a temporary roof.
constexpr double kHalfPi = 1.5707963267948966;

// A template on the roof class, so that each roof gets paths rooted at its own key. Each instance
// is an ordinary function whose address can serve as a template argument of EnabledIf.
template <class Obj>
void TypePath(TagPath& p)
{
    BuildPanelPath<Obj>(p, PanelStep<Obj, ec_RoofType>("Type"));
}
template <class Obj>
void SideSlopePath(TagPath& p)
{
    BuildPanelPath<Obj>(p, PanelStep<Obj, DblCell>("SideSlope"));
}
// An on/off flag kept in an IntCell: 0 is off and any other value is on.
template <class Obj>
void CustFrontBackPath(TagPath& p)
{
    BuildPanelPath<Obj>(p, PanelStep<Obj, IntCell>("CustFrontBack"));
}
template <class Obj>
void FrontSlopePath(TagPath& p)
{
    BuildPanelPath<Obj>(p, PanelStep<Obj, DblCell>("FrontSlope"));
}
template <class Obj>
void BackSlopePath(TagPath& p)
{
    BuildPanelPath<Obj>(p, PanelStep<Obj, DblCell>("BackSlope"));
}

void RectModePath(TagPath& p) { BuildPanelPath<RectTool>(p, PanelStep<RectTool, ec_TRectMode>("Mode")); }
// The width is not held by the tool directly but by its "Size" cell, hence the second step.
void RectXPath(TagPath& p)
{
    BuildPanelPath<RectTool>(p, PanelStep<RectTool, RectToolSize>("Size"), PanelStep<RectToolSize, DistCell>("X"));
}
void RectYPath(TagPath& p)
{
    BuildPanelPath<RectTool>(p, PanelStep<RectTool, RectToolSize>("Size"), PanelStep<RectToolSize, DistCell>("Y"));
}
void RectDepthPath(TagPath& p) { BuildPanelPath<RectTool>(p, PanelStep<RectTool, DistCell>("SizeZ")); }
void RectCenterPath(TagPath& p) { BuildPanelPath<RectTool>(p, PanelStep<RectTool, RayDCell>("ToolRayCs")); }
void LineSidePath(TagPath& p) { BuildPanelPath<NetTool>(p, PanelStep<NetTool, ec_LRC>("Side")); }
void LineWidthPath(TagPath& p) { BuildPanelPath<NetTool>(p, PanelStep<NetTool, DistCell>("Width")); }
// Rooted at the polygon roof alone, so no template is needed.
void TipEdgePath(TagPath& p) { BuildPanelPath<NGonRoofObj>(p, PanelStep<NGonRoofObj, ec_RoofTipEdge>("TipEdge")); }
void SidesPath(TagPath& p) { BuildPanelPath<NGonRoofObj>(p, PanelStep<NGonRoofObj, IntCell>("Sides")); }

// The end slopes: a kind with ends that slope (not "Gabled") and custom ends on.
template <class Obj>
class CustomEndsIf final : public ConditionBase {
public:
    // Inside the template the bare name means CustomEndsIf<Obj>, so the copy keeps the roof class.
    // The result is null if the allocation fails.
    ConditionBase* Clone() const override { return new (std::nothrow) CustomEndsIf(); }
    bool Condition(ObjPanel& panel) const override
    {
        // Resolved anew at each call and not remembered, so the answer follows the current values
        // of the two rows above.
        const Cell& type = panel.TagPathToCell(&TypePath<Obj>);
        const Cell& cust = panel.TagPathToCell(&CustFrontBackPath<Obj>);
        // Both cells must be reached with the expected class; if either is missing, the end slopes
        // are disabled.
        if (!PanelCellIsOf(type, ec_RoofType::kShortKey) || !PanelCellIsOf(cust, IntCell::kShortKey)) return false;
        const ec_RoofType* t = dynamic_cast<const ec_RoofType*>(&type);
        const IntCell* c = dynamic_cast<const IntCell*>(&cust);
        // Hipped (1) with the flag at 1 gives true. Gabled (0) with the flag still at 1 gives
        // false, which is why the kind is tested here too: the flag may stay on after its own row
        // has been disabled.
        return t && c && t->Int() != 0 && c->Int() != 0;
    }
};

// Rows 1 to 6 of the rectangle and line roofs: the kind, the slope, the custom ends and their slopes.
template <class Obj>
void AddRoofRows(ObjPanel& panel, const DblParamCell& angle)
{
    const ConditionWrapper always;
    panel.AddGroup(TagPath(), false, RowLabel("Roof"), true);
    // The labels stand in the order of the stored values. Gabled must stay first, as the
    // conditions below treat 0 as the kind without sloping ends.
    panel.AddEnumControl(AddRowPath(panel, &TypePath<Obj>), e_EnumControlType_List,
                         PanStrItems{RowLabel("Gabled"), RowLabel("Hipped"), RowLabel("Side")}, RowLabel(""), always);
    panel.AddDblControl(AddRowPath(panel, &SideSlopePath<Obj>), e_UnitType_Angle, angle, RowLabel("Slope"), always);
    // Disabled for Gabled (0), enabled for Hipped (1) and Side (2).
    panel.AddBoolControl(AddRowPath(panel, &CustFrontBackPath<Obj>), RowLabel("Custom Front-Back"),
                         EnabledIf<ec_RoofType, &TypePath<Obj>, &IntNotZero<ec_RoofType>>());
    // The front and back rows each get a condition object of their own, so neither depends on the
    // other's lifetime.
    panel.AddDblControl(AddRowPath(panel, &FrontSlopePath<Obj>), e_UnitType_Angle, angle, RowLabel("Front Slope"),
                        ConditionWrapper(new (std::nothrow) CustomEndsIf<Obj>()));
    panel.AddDblControl(AddRowPath(panel, &BackSlopePath<Obj>), e_UnitType_Angle, angle, RowLabel("Back Slope"),
                        ConditionWrapper(new (std::nothrow) CustomEndsIf<Obj>()));
}

// The range of a slope in radians, from flat (0) to vertical (half pi, 90 degrees). Angle rows are
// stored in radians, so limits in degrees would be far too wide.
DblParamCell Angles()
{
    DblParamCell angle;
    angle.IniRatio(0.0, 0.0, kHalfPi);
    return angle;
}

// The range of a length: 0 upwards, with no practical upper limit and no negative values.
DblParamCell Lengths()
{
    DblParamCell length;
    length.IniRatio(0.0, 0.0, std::numeric_limits<double>::max());
    return length;
}

}  // namespace

// The shared roof rows come first, then the tool's mode, size and center. The size rows stay
// enabled in every mode, Center, Corner or Rotate alike.
void AddRectRoofObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    const DblParamCell length = Lengths();
    Ucs::AddSnapPanel(panel, true, true);
    BoolObj::AddPanel(panel);
    // The temporary range lives until the call returns, which is long enough for AddRoofRows to
    // use it by reference.
    AddRoofRows<RectRoofObj>(panel, Angles());
    panel.AddGroup(TagPath(), false, RowLabel("Tool"), true);
    panel.AddEnumControl(AddRowPath(panel, &RectModePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Center"), RowLabel("Corner"), RowLabel("Rotate")}, RowLabel(""), always);
    panel.AddDblControl(AddRowPath(panel, &RectXPath), e_UnitType_Distance, length, RowLabel("Width"), always);
    panel.AddDblControl(AddRowPath(panel, &RectYPath), e_UnitType_Distance, length, RowLabel("Height"), always);
    panel.AddDblControl(AddRowPath(panel, &RectDepthPath), e_UnitType_Distance, length, RowLabel("Depth"), always);
    panel.AddDblVec3Control(AddRowPath(panel, &RectCenterPath), Cell::kShortKey, RowLabel("Center"), always);
    // The UV rows are laid out by an object holding the "UV" tag: a roof of its own serves.
    RectRoofObj prototype;
    // The prototype is destroyed when this function returns, so the rows laid out here must not
    // keep a pointer or reference to it.
    prototype.AddUvPanel(panel);
}

// Has the same frame as the rectangle roof, but the tool rows come from NetTool: the side of the
// line on which the roof lies and its width.
void AddLineRoofObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    Ucs::AddSnapPanel(panel, true, true);
    BoolObj::AddPanel(panel);
    AddRoofRows<LineRoofObj>(panel, Angles());
    panel.AddGroup(TagPath(), false, RowLabel("Tool"), true);
    panel.AddEnumControl(AddRowPath(panel, &LineSidePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Left"), RowLabel("Right"), RowLabel("Center")}, RowLabel(""), always);
    panel.AddDblControl(AddRowPath(panel, &LineWidthPath), e_UnitType_Distance, Lengths(), RowLabel("Width"), always);
    // The LightWave panel alone leaves the chain out.
    if (!IsLightWavePanelBuild()) {
        // The separator belongs to the chain rows and is skipped along with them, so no stray line
        // is left before the UV rows.
        panel.AddSeparator();
        NetTool::AddChainPanel(panel);
    }
    LineRoofObj prototype;
    prototype.AddUvPanel(panel);
}

// Does not call AddRoofRows, because this roof is given no kind and no custom ends here: one slope
// serves all sides.
void AddNGonRoofObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    IntParamCell sides;
    // A polygon needs at least 3 sides, so 1 and 2 are out of range.
    sides.IniRatio(3, 3, INT_MAX);
    Ucs::AddSnapPanel(panel, true, true);
    BoolObj::AddPanel(panel);
    panel.AddGroup(TagPath(), false, RowLabel("Roof"), true);
    panel.AddEnumControl(AddRowPath(panel, &TipEdgePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Tip"), RowLabel("Edge")}, RowLabel(""), always);
    panel.AddIntControl(AddRowPath(panel, &SidesPath), sides, RowLabel("Sides"), always);
    // Only the side slope path is instantiated for this class; the front and back paths are not
    // used with it.
    panel.AddDblControl(AddRowPath(panel, &SideSlopePath<NGonRoofObj>), e_UnitType_Angle, Angles(), RowLabel("Slope"),
                        always);
    CircTool::AddCircPanel(panel, false);
    // As in the other roofs, the prototype is needed only during the AddUvPanel call.
    NGonRoofObj prototype;
    prototype.AddUvPanel(panel);
}
