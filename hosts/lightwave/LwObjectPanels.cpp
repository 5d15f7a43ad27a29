// The LightWave panels of the spiral stair, the n-gon roof, the window, the options utility, the
// extended roof, the element, the arc section and the rectangle UV mapping, and the hook that
// answers their <Class>_GetNumPanel calls.
#include "hosts/lightwave/LwObjectPanels.h"

#include <climits>
#include <limits>
#include <new>

#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/RectUVUtil.h"
#include "core/edit/panel/UVUtilRows.h"
#include "core/gx/panel/PanelRows.h"
#include "core/library/host/ElementObj.h"
#include "core/library/host/WinDoorObj.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/scene/Ucs.h"
#include "core/tools/ArcTool.h"
#include "core/tools/KaldoOptUtil.h"
#include "core/tools/panel/ToolPanels.h"

namespace {

// One panel per class key: made on the first call, kept until ReleaseLwObjectPanels.
struct PanelSlot {
    unsigned long long key;
    ObjPanel* (*make)();
    ObjPanel* made;
};

template <class P>
ObjPanel* MakePanel()
{
    return new (std::nothrow) P();
}

constinit PanelSlot s_panels[] = {
    {SpiralStairObj::kShortKey, &MakePanel<LightWavePanel_SpiralStairObj>, nullptr},
    {NGonRoofObj::kShortKey, &MakePanel<LightWavePanel_NGonRoofObj>, nullptr},
    {WinDoorObj::kShortKey, &MakePanel<LightWavePanel_WinDoorObj>, nullptr},
    {KaldoOptUtil::kShortKey, &MakePanel<LightWavePanel_KaldoOptUtil>, nullptr},
    {ExtendRoofObj::kShortKey, &MakePanel<LightWavePanel_ExtendRoofObj>, nullptr},
    {ElementObj::kShortKey, &MakePanel<LightWavePanel_ElementObj>, nullptr},
    {ArcsecObj::kShortKey, &MakePanel<LightWavePanel_ArcsecObj>, nullptr},
    {RectUVUtil::kShortKey, &MakePanel<LightWavePanel_RectUVUtil>, nullptr},
};
constinit Choice::NumPanelHook s_previous = nullptr;
constinit bool s_installed = false;

PanelSlot* SlotOf(unsigned long long key)
{
    for (PanelSlot& slot : s_panels)
        if (slot.key == key) return &slot;
    return nullptr;
}

ObjPanel* LwNumPanelOf(unsigned long long key)
{
    if (PanelSlot* slot = SlotOf(key)) {
        if (!slot->made) slot->made = slot->make();
        return slot->made;
    }
    return s_previous ? s_previous(key) : nullptr;
}

void ArcSidesPath(TagPath& p) { BuildPanelPath<ArcsecObj>(p, PanelStep<ArcsecObj, IntCell>("Sides")); }
void ArcInvertPath(TagPath& p) { BuildPanelPath<ArcsecObj>(p, PanelStep<ArcsecObj, IntCell>("Invert")); }
void ArcInvRadPath(TagPath& p) { BuildPanelPath<ArcsecObj>(p, PanelStep<ArcsecObj, DistCell>("InvRad")); }

}  // namespace

// The LightWave tables are the objects' own rows; the window's previews take their view's name.
void AddLwSpiralStairObjRows(ObjPanel& panel) { AddSpiralStairObjRows(panel); }
void AddLwNGonRoofObjRows(ObjPanel& panel) { AddNGonRoofObjRows(panel); }
void AddLwWinDoorObjRows(ObjPanel& panel) { AddWinDoorObjRows(panel, true); }
void AddLwKaldoOptUtilRows(ObjPanel& panel) { AddKaldoOptUtilRows(panel); }
void AddLwExtendRoofObjRows(ObjPanel& panel) { AddExtendRoofObjRows(panel); }
void AddLwElementObjRows(ObjPanel& panel) { AddElementObjRows(panel); }
void AddLwRectUVUtilRows(ObjPanel& panel) { AddRectUVUtilRows(panel); }

// The arc section's LightWave rows: a ring's radius, never negative, under the LightWave labels.
void AddLwArcsecObjRows(ObjPanel& panel)
{
    const ConditionWrapper always;
    DblParamCell radius;
    radius.IniRatio(0.0, 0.0, std::numeric_limits<double>::max());
    IntParamCell sides;
    sides.IniRatio(1, 1, INT_MAX);

    Ucs::AddSnapPanel(panel, true, true);
    BoolObj::AddPanel(panel);
    panel.AddGroup(TagPath(), false, RowLabel("Arc Section"), true);
    panel.AddIntControl(AddRowPath(panel, &ArcSidesPath), sides, RowLabel("Sides"), always);
    panel.AddBoolControl(AddRowPath(panel, &ArcInvertPath), RowLabel("Inverted Mode"), always);
    panel.AddDblControl(AddRowPath(panel, &ArcInvRadPath), e_UnitType_Distance, radius, RowLabel("Inverted Radius"),
                        EnabledIf<IntCell, &ArcInvertPath, &IntNotZero<IntCell>>());
    ArcTool::AddArcPanel(panel, true);
    // The UV rows are laid out by an object holding the "UV" tag: an arc section of its own serves.
    ArcsecObj prototype;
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

LightWavePanel_KaldoOptUtil::LightWavePanel_KaldoOptUtil() : LwNumPanel(KaldoOptUtil::kShortKey)
{
    AddLwKaldoOptUtilRows(*this);
}

LightWavePanel_ExtendRoofObj::LightWavePanel_ExtendRoofObj() : LwNumPanel(ExtendRoofObj::kShortKey)
{
    AddLwExtendRoofObjRows(*this);
}

LightWavePanel_ElementObj::LightWavePanel_ElementObj() : LwNumPanel(ElementObj::kShortKey)
{
    AddLwElementObjRows(*this);
}

LightWavePanel_ArcsecObj::LightWavePanel_ArcsecObj() : LwNumPanel(ArcsecObj::kShortKey) { AddLwArcsecObjRows(*this); }

LightWavePanel_RectUVUtil::LightWavePanel_RectUVUtil() : LwNumPanel(RectUVUtil::kShortKey)
{
    AddLwRectUVUtilRows(*this);
}

void InstallLwObjectPanels()
{
    if (s_installed) return;
    s_previous = Choice::SetNumPanelHook(&LwNumPanelOf);
    s_installed = true;
}

void ReleaseLwObjectPanels()
{
    for (PanelSlot& slot : s_panels) {
        delete slot.made;
        slot.made = nullptr;
    }
    if (!s_installed) return;
    Choice::SetNumPanelHook(s_previous);
    s_previous = nullptr;
    s_installed = false;
}

ObjPanel* LwObjectPanelMade(unsigned long long key)
{
    const PanelSlot* slot = SlotOf(key);
    return slot ? slot->made : nullptr;
}
