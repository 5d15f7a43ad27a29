// The LightWave panels of the spiral stair, the n-gon roof, the window, the options utility, the
// extended roof, the element, the arc section and the rectangle UV mapping, and the hook that
// answers their <Class>_GetNumPanel calls.
#include "hosts/lightwave/LwObjectPanels.h"

#include <new>

#include "core/edit/RectUVUtil.h"
#include "core/edit/panel/UVUtilRows.h"
#include "core/library/host/ElementObj.h"
#include "core/library/host/WinDoorObj.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/objects/host/ArcsecObj.h"
#include "core/objects/host/ExtendRoofObj.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/tools/KaldoOptUtil.h"
#include "core/tools/panel/ToolPanels.h"

namespace {

// One panel per class key: made on the first call, kept until ReleaseLwObjectPanels.
struct PanelSlot {
    // The class's kShortKey, which the panel's constructor also hands to its base as the owner
    // key; the two must name the same class.
    unsigned long long key;
    // A function and not a panel, so the table can be filled in at compile time and no panel
    // constructor runs at load.
    ObjPanel* (*make)();
    // Owned by the slot. Null means not made yet, or released.
    ObjPanel* made;
};

// Gives each panel class a maker of the one signature the table stores. When the allocation fails
// it returns null, the slot stays empty and the next request tries again.
template <class P>
ObjPanel* MakePanel()
{
    return new (std::nothrow) P();
}

// constinit makes the compiler reject any entry that would need code at load, so the keys must be
// compile-time constants. A new panel class needs a row here, or its key goes to the previous
// hook.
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
// The hook that was in place before the install. Null is a valid value, so it cannot tell whether
// the install has happened; s_installed does that.
constinit Choice::NumPanelHook s_previous = nullptr;
constinit bool s_installed = false;

// A linear search in which the first match wins, so each key should appear in one row only. Null
// means the key is not one of this table's classes.
PanelSlot* SlotOf(unsigned long long key)
{
    for (PanelSlot& slot : s_panels)
        if (slot.key == key) return &slot;
    return nullptr;
}

// The installed hook. A key found in the table is answered here even when making its panel failed,
// so null can come back without the previous hook being asked. Repeated calls return the same
// object, which the caller must not delete.
ObjPanel* LwNumPanelOf(unsigned long long key)
{
    if (PanelSlot* slot = SlotOf(key)) {
        if (!slot->made) slot->made = slot->make();
        return slot->made;
    }
    return s_previous ? s_previous(key) : nullptr;
}

}  // namespace

// The LightWave tables are the objects' own rows; the window's previews take their view's name.
void AddLwSpiralStairObjRows(ObjPanel& panel) { AddSpiralStairObjRows(panel); }
void AddLwNGonRoofObjRows(ObjPanel& panel) { AddNGonRoofObjRows(panel); }
void AddLwWinDoorObjRows(ObjPanel& panel) { AddWinDoorObjRows(panel, true); }
void AddLwKaldoOptUtilRows(ObjPanel& panel) { AddKaldoOptUtilRows(panel); }
void AddLwExtendRoofObjRows(ObjPanel& panel) { AddExtendRoofObjRows(panel); }
void AddLwElementObjRows(ObjPanel& panel) { AddElementObjRows(panel); }
void AddLwArcsecObjRows(ObjPanel& panel) { AddArcsecObjRows(panel); }
void AddLwRectUVUtilRows(ObjPanel& panel) { AddRectUVUtilRows(panel); }

// The base is complete, with its owner key set, before the body runs, so the row function receives
// a usable ObjPanel. The other panel constructors follow the same pattern.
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
    // Without this guard a second install would save LwNumPanelOf as its own previous hook, and a
    // key outside the table would then recurse without end.
    if (s_installed) return;
    s_previous = Choice::SetNumPanelHook(&LwNumPanelOf);
    s_installed = true;
}

// Panels are deleted even if the hook was never installed. Pointers handed out earlier dangle
// after this call, so their users must be finished with them.
void ReleaseLwObjectPanels()
{
    for (PanelSlot& slot : s_panels) {
        delete slot.made;
        // Cleared so that a second release deletes nothing twice and a later request makes a fresh
        // panel.
        slot.made = nullptr;
    }
    if (!s_installed) return;
    // Puts back the hook saved at the install, whatever is set now, so hooks installed on top of
    // this one have to be released first.
    Choice::SetNumPanelHook(s_previous);
    s_previous = nullptr;
    s_installed = false;
}

// Looks only: unlike the hook, it neither makes a panel nor asks the previous hook. Null covers
// both an unknown key and a panel not made yet.
ObjPanel* LwObjectPanelMade(unsigned long long key)
{
    const PanelSlot* slot = SlotOf(key);
    return slot ? slot->made : nullptr;
}
