// TestNumPanel, its test control kinds and their value transfers, and AddTestPanelClasses.
#include "testing/panel/TestNumPanel.h"

#include "core/cell/values/EnumICell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/ObjPanelSwitchCase.h"

// ---------------------------------------------------------------------------------------------
// Kinds

bool ReadCellNumber(const Cell* v, double& out)
{
    // On false, out keeps what the caller put there; it is assigned only in the branch whose type
    // matches.
    if (!v) return false;
    if (const DblCell* d = dynamic_cast<const DblCell*>(v)) out = d->Value();
    else if (const IntCell* i = dynamic_cast<const IntCell*>(v)) out = i->Int();
    else if (const EnumICell* e = dynamic_cast<const EnumICell*>(v)) out = e->Int();
    else if (const BoolCell* b = dynamic_cast<const BoolCell*>(v)) out = b->Value() ? 1 : 0;
    else return false;
    return true;
}

namespace {
// Writes a host number into a value cell; false for other cells.
bool WriteCellNumber(Cell* v, double value)
{
    // A null v fails all the casts and ends in false, so callers need no test of their own.
    // Whole-number cells drop the fraction towards zero (2.9 gives 2, -2.9 gives -2), while a
    // BoolCell takes anything but 0 as true, so 0.5 turns it on.
    if (DblCell* d = dynamic_cast<DblCell*>(v)) d->ValueM() = value;
    else if (IntCell* i = dynamic_cast<IntCell*>(v)) *i->IntM() = int(value);
    else if (EnumICell* e = dynamic_cast<EnumICell*>(v)) e->IntM() = int(value);
    else if (BoolCell* b = dynamic_cast<BoolCell*>(v)) b->ValueM() = value != 0;
    else return false;
    return true;
}
}  // namespace

TestValueControl::~TestValueControl() { m_connector.Release(); }

// Reached from IniTags once the control's path has led to a tag; from here on the connector is the
// way to the bound value.
void TestValueControl::IniExTag(HCell&, BTag& tag) { m_connector.Set(tag); }

void TestValueControl::ReleaseTags() { m_connector.Release(); }

// Takes the tag over only from another TestValueControl; any other kind leaves the present binding
// alone. The control is dirtied in both cases, so that its next Refresh writes the value to the
// panel's storage again.
void TestValueControl::CopyTagsLinks(ObjPanelControl& other)
{
    if (const TestValueControl* o = dynamic_cast<const TestValueControl*>(&other)) m_connector.TakeTag(o->m_connector);
    Dirty();
    TestControl::CopyTagsLinks(other);
}

void TestValueControl::ReadFromHost(const TestParamContainer& params)
{
    double value = 0;
    // Leaving before GetDirt keeps the bound value unmarked when the host holds nothing under this
    // id.
    if (!params.Get(m_item_id, value)) return;
    if (Cell* v = m_connector.GetDirt<Cell>()) WriteCellNumber(v, value);
}

void TestValueControl::WriteToHost(TestParamContainer& params)
{
    double value = 0;
    // A value that is not a number leaves the storage entry as it was, rather than overwriting it
    // with 0.
    if (ReadNumber(value)) params.Set(m_item_id, value);
}

void TestIntControl::ReadFromHost(const TestParamContainer& params)
{
    double value = 0;
    // The container holds doubles, so the number is cut to a whole one here: 3.7 arrives as 3.
    if (params.Get(m_item_id, value)) ValueToDataDirt(int(value));
}

void TestIntControl::WriteToHost(TestParamContainer& params)
{
    // Without data there is nothing to send, and an earlier entry under this id stays in the
    // container.
    if (m_connector.IsData()) params.Set(m_item_id, ValueFromData());
}

void TestDblControl::ReadFromHost(const TestParamContainer& params)
{
    double value = 0;
    if (params.Get(m_item_id, value)) ValueToDataDirt(value);
}

void TestDblControl::WriteToHost(TestParamContainer& params)
{
    if (m_connector.IsData()) params.Set(m_item_id, ValueFromData());
}

// The stored number is the one ReadIdxValue gives in WriteToHost, so the two directions must keep
// to the same numbering.
void TestEnumControl::ReadFromHost(const TestParamContainer& params)
{
    double value = 0;
    if (params.Get(m_item_id, value)) WriteIdxValueDirt(int(value));
}

void TestEnumControl::WriteToHost(TestParamContainer& params)
{
    if (m_connector.IsData()) params.Set(m_item_id, ReadIdxValue());
}

void TestComboControl::ReadFromHost(const TestParamContainer& params)
{
    double value = 0;
    if (params.Get(m_item_id, value)) SetValueDirt(int(value));
}

void TestComboControl::WriteToHost(TestParamContainer& params)
{
    // IntValue is the counterpart of the SetValueDirt call in ReadFromHost; change the two
    // together or a choice will not survive the round trip.
    if (m_connector.IsData()) params.Set(m_item_id, IntValue());
}

// Works on the tag itself instead of going through a connector. Both the tag and a host entry are
// required before anything is touched. The tag is dirtied first and its value fetched afterwards,
// and it stays dirtied even if WriteCellNumber refuses the cell.
void TestHiddenDataControl::ReadFromHost(const TestParamContainer& params)
{
    double value = 0;
    Tag* tag = m_tag.Obj();
    if (!tag || !params.Get(m_item_id, value)) return;
    tag->Dirty();
    WriteCellNumber(tag->Value(), value);
}

void TestHiddenDataControl::WriteToHost(TestParamContainer& params)
{
    double value = 0;
    const Tag* tag = m_tag.Obj();
    if (tag && ReadCellNumber(tag->Value(), value)) params.Set(m_item_id, value);
}

// Any whole number but 0 shows as on, so an IntCell of 5 looks the same as one of 1. A binding to
// neither type shows as off.
bool TestBoolControl::Shown() const
{
    if (m_connector.IsInherited<BoolCell>())
        if (const BoolCell* b = dynamic_cast<const BoolCell*>(m_connector.ValueP())) return b->Value();
    if (m_connector.IsInherited<IntCell>())
        if (const IntCell* i = dynamic_cast<const IntCell*>(m_connector.ValueP())) return i->Int() != 0;
    return false;
}

// An IntCell is normalised to 1 or 0, so one holding 5 becomes 1 when the box is turned on. The
// control is dirtied here as well because this can be called directly, without ProcessPanelEvent,
// which would otherwise do it.
void TestBoolControl::SetFromHost(bool on)
{
    if (BoolCell* b = m_connector.GetDirt<BoolCell>()) b->ValueM() = on;
    else if (IntCell* i = m_connector.GetDirt<IntCell>()) *i->IntM() = on ? 1 : 0;
    Dirty();
}

void TestBoolControl::ReadFromHost(const TestParamContainer& params)
{
    double value = 0;
    if (params.Get(m_item_id, value)) SetFromHost(value != 0);
}

void TestBoolControl::WriteToHost(TestParamContainer& params)
{
    // Data that is neither a BoolCell nor an IntCell is still stored, as 0, because Shown answers
    // false for it.
    if (m_connector.IsData()) params.Set(m_item_id, Shown() ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Panel

ObjPanel* CreateTestNumPanel() { return new TestNumPanel(); }

// The counter is taken over before the core steps so that whatever draws ids from then on
// continues after the template's: if its next id is 8, the first new one here is 8. A source that
// is not a TestHostPanel leaves this panel's own counter in place.
void TestNumPanel::Ini(ObjPanel& source)
{
    if (const TestHostPanel* host = dynamic_cast<const TestHostPanel*>(&source)) m_next_id = host->NextId();
    ObjPanel::Ini(source);
}

void TestNumPanel::AddGroup(const TagPath& path, bool keepEnabled, const char* label, bool open)
{
    // Unlike BeginHGroup, this does not itself call SetCurrentParent with the new group.
    AddToCurrentParent(new TestGroupControl(TakeIds(1), path, keepEnabled, label, open));
}

void TestNumPanel::AddSeparator() { AddToCurrentParent(new TestSeparatorControl(TakeIds(1))); }

void TestNumPanel::AddIntControl(const TagPath& path, const IntParamCell& limits, const char* label,
                                 const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestIntControl(TakeIds(1), path, limits, label, condition));
}

void TestNumPanel::AddDblControl(const TagPath& path, e_UnitType unit, const DblParamCell& limits, const char* label,
                                 const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestDblControl(TakeIds(1), path, unit, limits, label, condition));
}

void TestNumPanel::AddStringControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestStringControl(TakeIds(1), path, label, condition));
}

void TestNumPanel::AddBoolControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestBoolControl(TakeIds(1), path, label, condition));
}

void TestNumPanel::AddEnumControl(const TagPath& path, e_EnumControlType type, const PanStrItems& items,
                                  const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestEnumControl(TakeIds(1), path, type, items, label, condition));
}

void TestNumPanel::AddComboControl(const TagPath& path, const PanStrItems& items, const char* label,
                                   const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestComboControl(TakeIds(1), path, items, label, condition));
}

void TestNumPanel::AddComboControl(const TagPath& path, const TagPath& items, const char* label,
                                   const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestComboControl(TakeIds(1), path, items, label, condition));
}

void TestNumPanel::AddLibViewControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestLibViewControl(TakeIds(1), path, label, condition));
}

void TestNumPanel::AddIntVec2Control(const TagPath& path, unsigned long long key, const char* label,
                                     const ConditionWrapper& condition)
{
    // The count taken must equal the kind's N, since component i is stored under the item id plus
    // i. With the counter at 5 the components use 5 and 6 and the next control gets 7; taking
    // fewer would let that control share an entry with the second component.
    AddToCurrentParent(new TestIntVec2Control(TakeIds(2), path, key, label, condition));
}

void TestNumPanel::AddDblVec3Control(const TagPath& path, unsigned long long key, const char* label,
                                     const ConditionWrapper& condition)
{
    // Three ids, for the three components TestDblVec3Control transfers.
    AddToCurrentParent(new TestDblVec3Control(TakeIds(3), path, key, label, condition));
}

void TestNumPanel::AddDblVec4Control(const TagPath& path, unsigned long long key, const char* label,
                                     const ConditionWrapper& condition)
{
    // Four ids, matching the N of TestDblVec4Control.
    AddToCurrentParent(new TestDblVec4Control(TakeIds(4), path, key, label, condition));
}

void TestNumPanel::AddBtnControl(const TagPath& path, const ScriptCell& script, const char* label,
                                 const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestBtnControl(TakeIds(1), path, script, label, condition));
}

void TestNumPanel::AddGxControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), path, label, condition));
}

// Only the main path and the first condition are used, so the row takes a single id and the second
// condition has no effect on it.
void TestNumPanel::Add2GxControl(const TagPath& main, const TagPath&, const TagPath&, const char* label,
                                 const ConditionWrapper& ca, const ConditionWrapper&)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), main, label, ca));
}

// Reduced to one row in the same way as Add2GxControl: the three further paths and the last two
// conditions are ignored.
void TestNumPanel::Add3GxControl(const TagPath& main, const TagPath&, const TagPath&, const TagPath&, const char* label,
                                 const ConditionWrapper& ca, const ConditionWrapper&, const ConditionWrapper&)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), main, label, ca));
}

void TestNumPanel::AddHiddenDataControl(const TagPath& path)
{
    AddToCurrentParent(new TestHiddenDataControl(TakeIds(1), path));
}

// Makes the same control as the plain form, so tests see no difference between the two slots.
void TestNumPanel::AddHiddenDataControlDyn(const TagPath& path) { AddHiddenDataControl(path); }

void TestNumPanel::AddStaticTextControl(const char* text, const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestStaticTextControl(TakeIds(1), text, condition));
}

void TestNumPanel::BeginHGroup()
{
    // Rows added after this go into the group until EndHGroup. If no control comes back, the
    // current parent stays as it was.
    if (ObjPanelControl* group = AddToCurrentParent(new TestHGroupControl(TakeIds(1)))) SetCurrentParent(*group);
}

// Steps up one level from whatever the current parent is, without checking that it is a horizontal
// group. At the panel itself it does nothing, so a surplus call cannot climb out of the panel; a
// parent that is missing or not an HCell leads back to the panel.
void TestNumPanel::EndHGroup()
{
    HCell* current = CurrentParentP();
    if (current == this) return;
    HCell* up = dynamic_cast<HCell*>(current->Parent());
    SetCurrentParent(up ? *up : *this);
}

void TestNumPanel::ForceWriteToParamMap()
{
    // Writes regardless of the dirty state, unlike Refresh, and does not clear it. The loop covers
    // direct children and does not descend; those not derived from TestControl are passed over.
    for (int i = 0; i < ChildCount(); ++i)
        if (TestControl* c = dynamic_cast<TestControl*>(ChildAt(i))) c->WriteToHost(m_params);
}

void AddTestPanelClasses(CellClassList& list)
{
    // The list macro is expanded with one adder for kinds that can be created and another for
    // TestControl, whose Create returns null. A new kind must be entered in that list to be
    // registered here.
    KALDO_TEST_PANEL_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
