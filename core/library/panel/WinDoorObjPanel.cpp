// The window's panel description: the snap rows, the wall's drilling with the automatic parent and
// the corner switches, the three layers (preview, browser, library, offset, rotation), the UV rows.
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/library/ObjectViews.h"
#include "core/library/host/WinDoorObj.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/RectTool.h"

#include <limits>
#include <new>

namespace {

// Path builders are plain functions taking a TagPath& so that one function can serve twice: its
// address goes to AddRowPath for a row, and as a template argument to EnabledIf or EnableIf for a
// condition. Row and condition then cannot drift to different cells.
void DrillModePath(TagPath& p)
{
    BuildPanelPath<WinDoorObj>(p, PanelStep<WinDoorObj, WinDoorObjOpt>("Data"),
                               PanelStep<WinDoorObjOpt, ec_DrillMode>("DrillMode"));
}
void DrillDepthPath(TagPath& p)
{
    BuildPanelPath<WinDoorObj>(p, PanelStep<WinDoorObj, WinDoorObjOpt>("Data"),
                               PanelStep<WinDoorObjOpt, DistCell>("DrillDepth"));
}
// The corner paths start at RectTool rather than WinDoorObj. This one stops at the RectCorn cell
// itself, since the found flags are read from that cell's own fields and not from a tag below it.
void CornPath(TagPath& p) { BuildPanelPath<RectTool>(p, PanelStep<RectTool, RectCorn>("Corn")); }
void CornEnabledPath(TagPath& p)
{
    BuildPanelPath<RectTool>(p, PanelStep<RectTool, RectCorn>("Corn"), PanelStep<RectCorn, IntCell>("Enabled"));
}
void LeftPath(TagPath& p)
{
    BuildPanelPath<RectTool>(p, PanelStep<RectTool, RectCorn>("Corn"), PanelStep<RectCorn, IntCell>("Left"));
}
void RightPath(TagPath& p)
{
    BuildPanelPath<RectTool>(p, PanelStep<RectTool, RectCorn>("Corn"), PanelStep<RectCorn, IntCell>("Right"));
}

// The names of a layer's items.
constexpr const char* kViews[] = {"View0", "View1", "View2"};
// The layer number L is the subscript into these arrays, so L must stay within 0 to 2 and the
// entries must keep layer order.
constexpr const char* kOffsets[] = {"Offset0", "Offset1", "Offset2"};
constexpr const char* kEnableds[] = {"Enabled0", "Enabled1", "Enabled2"};

template <int L>
void ViewPath(TagPath& p)
{
    BuildPanelPath<WinDoorObj>(p, PanelStep<WinDoorObj, WinDoorObjOpt>("Data"),
                               PanelStep<WinDoorObjOpt, WinDoorView>(kViews[L]));
}
// Goes one step past ViewPath<L>, into the view's "OptI" value, so the Window/Door choice belongs
// to the layer's view and not to the window's options.
template <int L>
void LibraryPath(TagPath& p)
{
    BuildPanelPath<WinDoorObj>(p, PanelStep<WinDoorObj, WinDoorObjOpt>("Data"),
                               PanelStep<WinDoorObjOpt, WinDoorView>(kViews[L]),
                               PanelStep<WinDoorView, IntCell>("OptI"));
}
template <int L>
void OffsetPath(TagPath& p)
{
    BuildPanelPath<WinDoorObj>(p, PanelStep<WinDoorObj, WinDoorObjOpt>("Data"),
                               PanelStep<WinDoorObjOpt, DistCell>(kOffsets[L]));
}
template <int L>
void EnabledPath(TagPath& p)
{
    BuildPanelPath<WinDoorObj>(p, PanelStep<WinDoorObj, WinDoorObjOpt>("Data"),
                               PanelStep<WinDoorObjOpt, BoolCell>(kEnableds[L]));
}

bool LeftFound(const RectCorn& c) { return c.m_foundLeft; }
bool RightFound(const RectCorn& c) { return c.m_foundRight; }
bool IsOn(const BoolCell& c) { return c.Value(); }
// Asks the whole object rather than one value, which is why OffsetUsed pairs it with the root
// path.
template <int L>
bool UsesOffset(const WinDoorObj& w)
{
    return w.IsOffsetLib(L);
}

// Both conditions hold, the second asked only when the first does.
template <class First, class Second>
class BothIf final : public ConditionBase {
public:
    // The condition has no fields, so a freshly made one is a complete copy. A failed allocation
    // gives null instead of throwing.
    ConditionBase* Clone() const override { return new (std::nothrow) BothIf(); }
    bool Condition(ObjPanel& panel) const override { return First().Condition(panel) && Second().Condition(panel); }
};
template <class First, class Second>
ConditionWrapper BothEnabledIf()
{
    return ConditionWrapper(new (std::nothrow) BothIf<First, Second>());
}

// A corner switch: corner handling on, then the corner cell's own flag of the last build.
template <bool (*Found)(const RectCorn&)>
ConditionWrapper CornerFound()
{
    // The row edits "Left" or "Right", but this gate reads m_foundLeft or m_foundRight. With
    // "Enabled" at 0 the switch stays disabled even if the last build found a corner.
    return BothEnabledIf<EnableIf<IntCell, &CornEnabledPath, &IntNotZero<IntCell>>,
                         EnableIf<RectCorn, &CornPath, Found>>();
}

// Layer 0 is always shown; layers 1 and 2 only while enabled.
template <int L>
ConditionWrapper LayerShown()
{
    // An empty wrapper means no condition. Layer 0 gets no "Enabled" row in this panel, so its
    // rows must not depend on such a switch.
    if constexpr (L == 0) return ConditionWrapper();
    else return EnabledIf<BoolCell, &EnabledPath<L>, &IsOn>();
}

// A layer's offset: a front shape in the layer; layers 1 and 2 read their switch first.
template <int L>
ConditionWrapper OffsetUsed()
{
    using Shape = EnableIf<WinDoorObj, &BuildRootPath<WinDoorObj>, &UsesOffset<L>>;
    // For layer 1 with "Enabled1" off, the answer is no without asking IsOffsetLib(1). Layer 0 has
    // only the shape to ask.
    if constexpr (L == 0) return ConditionWrapper(new (std::nothrow) Shape());
    else return BothEnabledIf<EnableIf<BoolCell, &EnabledPath<L>, &IsOn>, Shape>();
}

// Adds the five rows shared by the layers, in the order the user sees them. The caller adds the
// group title first, and namedPreview affects only the preview's label, as the browser is labelled
// by its tag name in either case.
template <int L>
void AddLayerRows(ObjPanel& panel, bool namedPreview)
{
    DblParamCell offset;
    // lowest() is the most negative double, whereas min() would be the smallest positive normal
    // one. The offset may therefore go to either side of zero, unlike the drill depth, whose range
    // starts at 0.
    offset.IniRatio(0.0, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    const TagPath preview = AddRowPath(panel, &ViewPath<L>);
    panel.AddGxControl(preview, namedPreview ? TagNameLabel(preview) : RowLabel(""), LayerShown<L>());
    // Preview and browser look at the same view, yet each row asks for its own path record, so the
    // same path is recorded twice per layer.
    const TagPath browser = AddRowPath(panel, &ViewPath<L>);
    panel.AddLibViewControl(browser, TagNameLabel(browser), LayerShown<L>());
    panel.AddEnumControl(AddRowPath(panel, &LibraryPath<L>), e_EnumControlType_List,
                         PanStrItems{RowLabel("Window"), RowLabel("Door")}, RowLabel("Library"), LayerShown<L>());
    panel.AddDblControl(AddRowPath(panel, &OffsetPath<L>), e_UnitType_Distance, offset, RowLabel("Offset"),
                        OffsetUsed<L>());
    // The button's path is just the object's root, the same in each layer. The layer number inside
    // the command is what tells the three rotate buttons apart.
    const WinDoorObj_Rot90 rotate(L);
    const ScriptCell script(rotate);
    panel.AddBtnControl(AddRowPath(panel, &BuildRootPath<WinDoorObj>), script, RowLabel("Rotate Shape 90"),
                        LayerShown<L>());
}

template <int L>
void AddOptionalLayer(ObjPanel& panel, const char* title, bool namedPreview)
{
    panel.AddGroup(AddRowPath(panel, &EnabledPath<L>), false, RowLabel(title), false);
    // The switch itself carries no condition. If it followed its own value like the rows below it,
    // a layer once turned off could not be turned on again from here.
    panel.AddBoolControl(AddRowPath(panel, &EnabledPath<L>), RowLabel("Enabled"), ConditionWrapper());
    AddLayerRows<L>(panel, namedPreview);
}

}  // namespace

// The 3ds Max and Cinema 4D builds name their previews by their tags, as LightWave does.
void AddWinDoorObjRows(ObjPanel& panel) { AddWinDoorObjRows(panel, IsMaxPanelBuild() || IsC4dPanelBuild()); }

void AddWinDoorObjRows(ObjPanel& panel, bool namedPreviews)
{
    const ConditionWrapper always;
    DblParamCell depth;
    depth.IniRatio(0.0, 0.0, std::numeric_limits<double>::max());

    Ucs::AddSnapPanel(panel, true, true);
    panel.AddGroup(TagPath(), false, RowLabel("Wall"), true);
    panel.AddEnumControl(AddRowPath(panel, &DrillModePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Off"), RowLabel("Auto"), RowLabel("User")}, RowLabel("Drill Mode"),
                         always);
    // The mode is compared with 2, the list's third entry counted from 0: Off is 0, Auto 1, User
    // 2. The depth is editable only for User, and reordering the list would break this link.
    panel.AddDblControl(AddRowPath(panel, &DrillDepthPath), e_UnitType_Distance, depth, RowLabel("Drill Depth"),
                        EnabledIf<ec_DrillMode, &DrillModePath, &IntEquals<ec_DrillMode, 2>>());
    // The options object may be absent and the tag may hold another type. In both cases the
    // pointer ends up null, the automatic parent rows are left out, and the rest of the panel is
    // still built. This is decided once, while the rows are added, not by a live condition.
    const Tag* autoParent = g_opt.Obj() ? g_opt->TagValueAt(Opt::kWinDoorAutoParent) : nullptr;
    if (AutoParentOpt* a = autoParent ? dynamic_cast<AutoParentOpt*>(autoParent->Value()) : nullptr) a->AddPanel(panel);
    panel.AddSeparator();
    // Puts the two corner switches side by side. The begin and end calls must stay paired, or the
    // later groups would land in this row.
    panel.BeginHGroup();
    panel.AddBoolControl(AddRowPath(panel, &LeftPath), RowLabel("Left Corner"), CornerFound<&LeftFound>());
    panel.AddBoolControl(AddRowPath(panel, &RightPath), RowLabel("Right Corner"), CornerFound<&RightFound>());
    panel.EndHGroup();
    panel.AddGroup(TagPath(), false, RowLabel("Layer 0"), true);
    AddLayerRows<0>(panel, namedPreviews);
    AddOptionalLayer<1>(panel, "Layer 1", namedPreviews);
    AddOptionalLayer<2>(panel, "Layer 2", namedPreviews);
    // The UV rows are laid out by an object holding the "UV" tag: a window of its own serves.
    WinDoorObj prototype;
    prototype.AddUvPanel(panel);
}
