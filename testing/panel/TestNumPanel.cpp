#include "testing/panel/TestNumPanel.h"

#include "core/cell/values/EnumICell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/ObjPanelSwitchCase.h"

// ---------------------------------------------------------------------------------------------
// Kinds

TestValueControl::~TestValueControl() { m_connector.Release(); }

void TestValueControl::IniExTag(HCell&, BTag& tag) { m_connector.Set(tag); }

void TestValueControl::ReleaseTags() { m_connector.Release(); }

void TestValueControl::CopyTagsLinks(ObjPanelControl& other)
{
    if (const TestValueControl* o = dynamic_cast<const TestValueControl*>(&other)) m_connector.TakeTag(o->m_connector);
    Dirty();
    TestControl::CopyTagsLinks(other);
}

bool TestValueControl::ReadNumber(double& out) const
{
    const Cell* v = m_connector.ValueP();
    if (!v) return false;
    if (m_connector.IsInherited<DblCell>()) out = static_cast<const DblCell*>(v)->Value();
    else if (m_connector.IsInherited<IntCell>()) out = static_cast<const IntCell*>(v)->Int();
    else if (m_connector.IsInherited<EnumICell>()) out = static_cast<const EnumICell*>(v)->Int();
    else if (m_connector.IsInherited<BoolCell>()) out = static_cast<const BoolCell*>(v)->Value() ? 1 : 0;
    else return false;
    return true;
}

void TestValueControl::ReadFromHost(const TestParamContainer& params)
{
    double value = 0;
    if (!params.Get(m_item_id, value)) return;
    if (DblCell* d = m_connector.GetDirt<DblCell>()) d->ValueM() = value;
    else if (IntCell* i = m_connector.GetDirt<IntCell>()) *i->IntM() = int(value);
    else if (EnumICell* e = m_connector.GetDirt<EnumICell>()) e->IntM() = int(value);
    else if (BoolCell* b = m_connector.GetDirt<BoolCell>()) b->ValueM() = value != 0;
}

void TestValueControl::WriteToHost(TestParamContainer& params) const
{
    double value = 0;
    if (ReadNumber(value)) params.Set(m_item_id, value);
}

void TestVecControl::Copy(const Cell& source)
{
    if (const TestVecControl* o = dynamic_cast<const TestVecControl*>(&source)) m_id_count = o->m_id_count;
    TestValueControl::Copy(source);
}

void TestGroupControl::Copy(const Cell& source)
{
    if (const TestGroupControl* o = dynamic_cast<const TestGroupControl*>(&source)) m_keep_enabled = o->m_keep_enabled;
    TestControl::Copy(source);
}

void TestHGroupControl::IniTags(HCell& root)
{
    for (int i = 0; i < ChildCount(); ++i)
        if (ObjPanelControl* c = dynamic_cast<ObjPanelControl*>(ChildAt(i))) c->IniTags(root);
}

void TestHGroupControl::ReleaseTags()
{
    for (int i = 0; i < ChildCount(); ++i)
        if (ObjPanelControl* c = dynamic_cast<ObjPanelControl*>(ChildAt(i))) c->ReleaseTags();
}

void TestHGroupControl::CopyTagsLinks(ObjPanelControl& other)
{
    const int n = std::min(ChildCount(), other.ChildCount());
    for (int i = 0; i < n; ++i) {
        ObjPanelControl* mine = dynamic_cast<ObjPanelControl*>(ChildAt(i));
        ObjPanelControl* theirs = dynamic_cast<ObjPanelControl*>(other.ChildAt(i));
        if (mine && theirs) mine->CopyTagsLinks(*theirs);
    }
    Dirty();
    TestControl::CopyTagsLinks(other);
}

// ---------------------------------------------------------------------------------------------
// Panel

ObjPanel* CreateTestNumPanel() { return new TestNumPanel(); }

void TestNumPanel::Ini(ObjPanel& source)
{
    if (const TestHostPanel* host = dynamic_cast<const TestHostPanel*>(&source)) m_next_id = host->NextId();
    ObjPanel::Ini(source);
}

void TestNumPanel::AddGroup(const TagPath& path, bool keepEnabled, const char* label, bool)
{
    AddToCurrentParent(new TestGroupControl(TakeIds(1), path, keepEnabled, label));
}

void TestNumPanel::AddSeparator()
{
    AddToCurrentParent(new TestRowControl(TakeIds(1), TagPath(), "", ConditionWrapper()));
}

void TestNumPanel::AddIntControl(const TagPath& path, const IntParamCell&, const char* label,
                                 const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), path, label, condition));
}

void TestNumPanel::AddDblControl(const TagPath& path, e_UnitType, const DblParamCell&, const char* label,
                                 const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), path, label, condition));
}

void TestNumPanel::AddStringControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), path, label, condition));
}

void TestNumPanel::AddBoolControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), path, label, condition));
}

void TestNumPanel::AddEnumControl(const TagPath& path, e_EnumControlType, const PanStrItems&, const char* label,
                                  const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), path, label, condition));
}

void TestNumPanel::AddComboControl(const TagPath& path, const PanStrItems&, const char* label,
                                   const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), path, label, condition));
}

void TestNumPanel::AddComboControl(const TagPath& path, const TagPath&, const char* label,
                                   const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), path, label, condition));
}

void TestNumPanel::AddLibViewControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), path, label, condition));
}

void TestNumPanel::AddIntVec2Control(const TagPath& path, unsigned long long, const char* label,
                                     const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestVecControl(TakeIds(2), 2, path, label, condition));
}

void TestNumPanel::AddDblVec3Control(const TagPath& path, unsigned long long, const char* label,
                                     const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestVecControl(TakeIds(3), 3, path, label, condition));
}

void TestNumPanel::AddDblVec4Control(const TagPath& path, unsigned long long, const char* label,
                                     const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestVecControl(TakeIds(4), 4, path, label, condition));
}

void TestNumPanel::AddBtnControl(const TagPath& path, const ScriptCell&, const char* label,
                                 const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestRowControl(TakeIds(1), path, label, condition));
}

void TestNumPanel::AddGxControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), path, label, condition));
}

void TestNumPanel::Add2GxControl(const TagPath& main, const TagPath&, const TagPath&, const char* label,
                                 const ConditionWrapper& ca, const ConditionWrapper&)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), main, label, ca));
}

void TestNumPanel::Add3GxControl(const TagPath& main, const TagPath&, const TagPath&, const TagPath&, const char* label,
                                 const ConditionWrapper& ca, const ConditionWrapper&, const ConditionWrapper&)
{
    AddToCurrentParent(new TestValueControl(TakeIds(1), main, label, ca));
}

void TestNumPanel::AddHiddenDataControl(const TagPath& path)
{
    AddToCurrentParent(new TestHiddenDataControl(TakeIds(1), path, "", ConditionWrapper()));
}

void TestNumPanel::AddHiddenDataControlDyn(const TagPath& path) { AddHiddenDataControl(path); }

void TestNumPanel::AddStaticTextControl(const char* text, const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestRowControl(TakeIds(1), TagPath(), text, condition));
}

void TestNumPanel::BeginHGroup()
{
    if (ObjPanelControl* group =
            AddToCurrentParent(new TestHGroupControl(TakeIds(1), TagPath(), "", ConditionWrapper())))
        SetCurrentParent(*group);
}

void TestNumPanel::EndHGroup()
{
    HCell* current = CurrentParentP();
    if (current == this) return;
    HCell* up = dynamic_cast<HCell*>(current->Parent());
    SetCurrentParent(up ? *up : *this);
}

void TestNumPanel::ForceWriteToParamMap()
{
    for (int i = 0; i < ChildCount(); ++i)
        if (TestControl* c = dynamic_cast<TestControl*>(ChildAt(i))) c->WriteToHost(m_params);
}

void AddTestPanelClasses(CellClassList& list)
{
    KALDO_TEST_PANEL_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
