// The LightWave panels of the spiral stair, the n-gon roof and the window, and the hook that answers their
// <Class>_GetNumPanel calls.
#include "hosts/lightwave/LwObjectPanels.h"

#include <climits>
#include <limits>
#include <new>

#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/CircTool.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanelRows.h"
#include "core/library/ObjectViews.h"
#include "core/library/host/WinDoorObj.h"
#include "core/objects/PipeObjOpt.h"
#include "core/objects/host/BoolObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/scene/Ucs.h"
#include "core/tools/RectTool.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// ---- the n-gon roof ----

void TipEdgePath(TagPath& p) { BuildPanelPath<NGonRoofObj>(p, PanelStep<NGonRoofObj, ec_RoofTipEdge>("TipEdge")); }
void SidesPath(TagPath& p) { BuildPanelPath<NGonRoofObj>(p, PanelStep<NGonRoofObj, IntCell>("Sides")); }
void SideSlopePath(TagPath& p) { BuildPanelPath<NGonRoofObj>(p, PanelStep<NGonRoofObj, DblCell>("SideSlope")); }

// ---- the window ----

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
void CornPath(TagPath& p) { BuildPanelPath<RectTool>(p, PanelStep<RectTool, RectCorn>("Corn")); }
void LeftPath(TagPath& p)
{
    BuildPanelPath<RectTool>(p, PanelStep<RectTool, RectCorn>("Corn"), PanelStep<RectCorn, IntCell>("Left"));
}
void RightPath(TagPath& p)
{
    BuildPanelPath<RectTool>(p, PanelStep<RectTool, RectCorn>("Corn"), PanelStep<RectCorn, IntCell>("Right"));
}

constexpr const char* kViews[] = {"View0", "View1", "View2"};
constexpr const char* kOffsets[] = {"Offset0", "Offset1", "Offset2"};
constexpr const char* kEnableds[] = {"Enabled0", "Enabled1", "Enabled2"};
constexpr const char* kLayerTitles[] = {"Layer 0", "Layer 1", "Layer 2"};

template <int L>
void ViewPath(TagPath& p)
{
    BuildPanelPath<WinDoorObj>(p, PanelStep<WinDoorObj, WinDoorObjOpt>("Data"),
                               PanelStep<WinDoorObjOpt, WinDoorView>(kViews[L]));
}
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

// The corner switches need the corner cell's switch on and the corner found.
bool LeftFound(const RectCorn& c) { return c.EnabledValue() != 0 && c.m_foundLeft; }
bool RightFound(const RectCorn& c) { return c.EnabledValue() != 0 && c.m_foundRight; }
bool IsOn(const BoolCell& c) { return c.Value(); }
template <int L>
bool UsesOffset(const WinDoorObj& w)
{
    return w.IsOffsetLib(L);
}

// Layer 0 is always enabled; layers 1 and 2 while their flag is on.
template <int L>
ConditionWrapper LayerShown()
{
    if constexpr (L == 0) return ConditionWrapper();
    else return EnabledIf<BoolCell, &EnabledPath<L>, &IsOn>();
}

template <int L>
void AddLayer(ObjPanel& panel)
{
    if constexpr (L == 0) {
        panel.AddGroup(TagPath(), false, RowLabel(kLayerTitles[L]), true);
    } else {
        panel.AddGroup(AddRowPath(panel, &EnabledPath<L>), false, RowLabel(kLayerTitles[L]), false);
        panel.AddBoolControl(AddRowPath(panel, &EnabledPath<L>), RowLabel("Enabled"), ConditionWrapper());
    }
    DblParamCell offset;
    offset.IniRatio(0.0, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    const TagPath preview = AddRowPath(panel, &ViewPath<L>);
    panel.AddGxControl(preview, TagNameLabel(preview), LayerShown<L>());
    const TagPath browser = AddRowPath(panel, &ViewPath<L>);
    panel.AddLibViewControl(browser, TagNameLabel(browser), LayerShown<L>());
    panel.AddEnumControl(AddRowPath(panel, &LibraryPath<L>), e_EnumControlType_List,
                         PanStrItems{RowLabel("Window"), RowLabel("Door")}, RowLabel("Library"), LayerShown<L>());
    // The object's own test also asks for the layer to be on.
    panel.AddDblControl(AddRowPath(panel, &OffsetPath<L>), e_UnitType_Distance, offset, RowLabel("Offset"),
                        EnabledIf<WinDoorObj, &BuildRootPath<WinDoorObj>, &UsesOffset<L>>());
    const WinDoorObj_Rot90 rotate(L);
    const ScriptCell script(rotate);
    panel.AddBtnControl(AddRowPath(panel, &BuildRootPath<WinDoorObj>), script, RowLabel("Rotate Shape 90"),
                        LayerShown<L>());
}

// ---- the panels made so far and the hook ----

constinit LightWavePanel_SpiralStairObj* s_panel_SpiralStairObj = nullptr;
constinit LightWavePanel_NGonRoofObj* s_panel_NGonRoofObj = nullptr;
constinit LightWavePanel_WinDoorObj* s_panel_WinDoorObj = nullptr;
constinit Choice::NumPanelHook s_previous = nullptr;
constinit bool s_installed = false;

ObjPanel* LwNumPanelOf(unsigned long long key)
{
    if (key == SpiralStairObj::kShortKey) {
        if (!s_panel_SpiralStairObj) s_panel_SpiralStairObj = new (std::nothrow) LightWavePanel_SpiralStairObj();
        return s_panel_SpiralStairObj;
    }
    if (key == NGonRoofObj::kShortKey) {
        if (!s_panel_NGonRoofObj) s_panel_NGonRoofObj = new (std::nothrow) LightWavePanel_NGonRoofObj();
        return s_panel_NGonRoofObj;
    }
    if (key == WinDoorObj::kShortKey) {
        if (!s_panel_WinDoorObj) s_panel_WinDoorObj = new (std::nothrow) LightWavePanel_WinDoorObj();
        return s_panel_WinDoorObj;
    }
    return s_previous ? s_previous(key) : nullptr;
}

}  // namespace

// The spiral stair's LightWave rows are those of its own panel: snapping, steps, "Tool" with
// "Angle" and "Radius", the depth type and "Height" (enabled in 3D).
void AddLwSpiralStairObjRows(ObjPanel& panel) { AddSpiralStairObjRows(panel); }

void AddLwNGonRoofObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    IntParamCell sides;
    sides.IniRatio(3, 3, INT_MAX);
    DblParamCell slope;
    slope.IniRatio(0.0, 0.0, kHalfPi);
    Ucs::AddSnapPanel(panel, true, true);
    BoolObj::AddPanel(panel);
    panel.AddGroup(TagPath(), false, RowLabel("Roof"), true);
    panel.AddEnumControl(AddRowPath(panel, &TipEdgePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Tip"), RowLabel("Edge")}, RowLabel(""), always);
    panel.AddIntControl(AddRowPath(panel, &SidesPath), sides, RowLabel("Sides"), always);
    panel.AddDblControl(AddRowPath(panel, &SideSlopePath), e_UnitType_Angle, slope, RowLabel("Slope"), always);
    // "Tool", the circle modes, "Center", "Radius A" and "Radius B" (only for "Elliptic").
    CircTool::AddCircPanel(panel, false);
    // The UV rows are laid out by an object holding the "UV" tag: a roof of its own serves.
    NGonRoofObj prototype;
    prototype.AddUvPanel(panel);
}

void AddLwWinDoorObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell depth;
    depth.IniRatio(0.0, 0.0, std::numeric_limits<double>::max());
    Ucs::AddSnapPanel(panel, true, true);
    panel.AddGroup(TagPath(), false, RowLabel("Wall"), true);
    panel.AddEnumControl(AddRowPath(panel, &DrillModePath), e_EnumControlType_List,
                         PanStrItems{RowLabel("Off"), RowLabel("Auto"), RowLabel("User")}, RowLabel("Drill Mode"),
                         always);
    panel.AddDblControl(AddRowPath(panel, &DrillDepthPath), e_UnitType_Distance, depth, RowLabel("Drill Depth"),
                        EnabledIf<ec_DrillMode, &DrillModePath, &IntEquals<ec_DrillMode, 2>>());
    // The automatic-parenting rows are the options' own.
    const Tag* autoParent = g_opt.Obj() ? g_opt->TagValueAt(Opt::kWinDoorAutoParent) : nullptr;
    if (AutoParentOpt* a = autoParent ? dynamic_cast<AutoParentOpt*>(autoParent->Value()) : nullptr) a->AddPanel(panel);
    panel.AddSeparator();
    panel.BeginHGroup();
    panel.AddBoolControl(AddRowPath(panel, &LeftPath), RowLabel("Left Corner"),
                         EnabledIf<RectCorn, &CornPath, &LeftFound>());
    panel.AddBoolControl(AddRowPath(panel, &RightPath), RowLabel("Right Corner"),
                         EnabledIf<RectCorn, &CornPath, &RightFound>());
    panel.EndHGroup();
    AddLayer<0>(panel);
    AddLayer<1>(panel);
    AddLayer<2>(panel);
    WinDoorObj prototype;
    prototype.AddUvPanel(panel);
}

LightWavePanel_SpiralStairObj::LightWavePanel_SpiralStairObj() : LwNumPanel(SpiralStairObj::kShortKey)
{
    AddLwSpiralStairObjRows(*this);
}

LightWavePanel_NGonRoofObj::LightWavePanel_NGonRoofObj() : LwNumPanel(NGonRoofObj::kShortKey)
{
    AddLwNGonRoofObjRows(*this);
}

LightWavePanel_WinDoorObj::LightWavePanel_WinDoorObj() : LwNumPanel(WinDoorObj::kShortKey)
{
    AddLwWinDoorObjRows(*this);
}

void InstallLwObjectPanels()
{
    if (s_installed) return;
    s_previous = Choice::SetNumPanelHook(&LwNumPanelOf);
    s_installed = true;
}

void ReleaseLwObjectPanels()
{
    delete s_panel_SpiralStairObj;
    s_panel_SpiralStairObj = nullptr;
    delete s_panel_NGonRoofObj;
    s_panel_NGonRoofObj = nullptr;
    delete s_panel_WinDoorObj;
    s_panel_WinDoorObj = nullptr;
    if (!s_installed) return;
    Choice::SetNumPanelHook(s_previous);
    s_previous = nullptr;
    s_installed = false;
}

ObjPanel* LwObjectPanelMade(unsigned long long key)
{
    if (key == SpiralStairObj::kShortKey) return s_panel_SpiralStairObj;
    if (key == NGonRoofObj::kShortKey) return s_panel_NGonRoofObj;
    if (key == WinDoorObj::kShortKey) return s_panel_WinDoorObj;
    return nullptr;
}
