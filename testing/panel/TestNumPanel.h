// The test host's panel and its control kinds. The panel's Add*Control slots make registered test
// kinds under the current parent, with item ids from the panel's counter (a kind occupying n ids
// takes n). The kinds sit above the host control layer, as the shared kinds do.
//
//   TestValueControl       one bound value (connector); reads and writes numbers through the
//                          host container (double, integer, enumeration and bool values)
//   TestVecControl         a value kind occupying 2, 3 or 4 item ids (vector slots)
//   TestHiddenDataControl  the hidden-data kind
//   TestGroupControl       a group row with its keep-enabled flag
//   TestHGroupControl      a horizontal group: binds, releases and rebinds its children
//   TestRowControl         a row without a value (separator, static text, button); counts accepts
#pragma once

#include "testing/panel/TestControl.h"

class TestValueControl : public TestControl {
    CELL_KEYS(TestValueControl, ObjPanelControl)
public:
    TestValueControl() : m_connector(*this) {}
    TestValueControl(int id, const TagPath& path, const char* label, const ConditionWrapper& condition)
        : TestControl(id, path, label, condition), m_connector(*this)
    {
    }
    ~TestValueControl() override;

    void IniExTag(HCell& cell, BTag& tag) override;
    void ReleaseTags() override;
    void CopyTagsLinks(ObjPanelControl& other) override;
    void ReadFromHost(const TestParamContainer& params) override;
    void WriteToHost(TestParamContainer& params) const override;

    const ObjPanelBTagConnector& ConnectorC() const { return m_connector; }
    // The bound value as a number; false when it holds none.
    bool ReadNumber(double& out) const;

    static HCell* Create() { return new TestValueControl(); }

protected:
    ObjPanelBTagConnector m_connector;
};

class TestVecControl : public TestValueControl {
    CELL_KEYS(TestVecControl, ObjPanelControl)
public:
    TestVecControl() = default;
    TestVecControl(int id, int idCount, const TagPath& path, const char* label, const ConditionWrapper& condition)
        : TestValueControl(id, path, label, condition), m_id_count(idCount)
    {
    }
    void Copy(const Cell& source) override;
    int WindowIdCount() const override { return m_id_count; }
    static HCell* Create() { return new TestVecControl(); }

private:
    int m_id_count = 3;
};

class TestHiddenDataControl : public TestValueControl {
    CELL_KEYS(TestHiddenDataControl, ObjPanelControl)
public:
    using TestValueControl::TestValueControl;
    static HCell* Create() { return new TestHiddenDataControl(); }
};

class TestGroupControl : public TestControl {
    CELL_KEYS(TestGroupControl, ObjPanelControl)
public:
    TestGroupControl() = default;
    TestGroupControl(int id, const TagPath& path, bool keepEnabled, const char* label)
        : TestControl(id, path, label, ConditionWrapper()), m_keep_enabled(keepEnabled)
    {
    }
    void Copy(const Cell& source) override;
    bool IsKeepEnabled() const override { return m_keep_enabled; }
    static HCell* Create() { return new TestGroupControl(); }

private:
    bool m_keep_enabled = false;
};

class TestHGroupControl : public TestControl {
    CELL_KEYS(TestHGroupControl, ObjPanelControl)
public:
    using TestControl::TestControl;
    void IniTags(HCell& root) override;
    void ReleaseTags() override;
    void CopyTagsLinks(ObjPanelControl& other) override;
    static HCell* Create() { return new TestHGroupControl(); }
};

class TestRowControl : public TestControl {
    CELL_KEYS(TestRowControl, ObjPanelControl)
public:
    using TestControl::TestControl;
    void Accept() override { ++m_accepted; }
    int Accepted() const { return m_accepted; }
    static HCell* Create() { return new TestRowControl(); }

private:
    int m_accepted = 0;
};

class TestNumPanel : public TestHostPanel {
public:
    explicit TestNumPanel(unsigned long long ownerKey = 0) : TestHostPanel(ownerKey) {}

    // Takes the template's item-id counter, then the core steps.
    void Ini(ObjPanel& source) override;
    void AddGroup(const TagPath& path, bool keepEnabled, const char* label, bool open) override;
    void AddSeparator() override;
    void AddIntControl(const TagPath& path, const IntParamCell& limits, const char* label,
                       const ConditionWrapper& condition) override;
    void AddDblControl(const TagPath& path, e_UnitType unit, const DblParamCell& limits, const char* label,
                       const ConditionWrapper& condition) override;
    void AddStringControl(const TagPath& path, const char* label, const ConditionWrapper& condition) override;
    void AddBoolControl(const TagPath& path, const char* label, const ConditionWrapper& condition) override;
    void AddEnumControl(const TagPath& path, e_EnumControlType type, const PanStrItems& items, const char* label,
                        const ConditionWrapper& condition) override;
    void AddComboControl(const TagPath& path, const PanStrItems& items, const char* label,
                         const ConditionWrapper& condition) override;
    void AddComboControl(const TagPath& path, const TagPath& items, const char* label,
                         const ConditionWrapper& condition) override;
    void AddLibViewControl(const TagPath& path, const char* label, const ConditionWrapper& condition) override;
    void AddIntVec2Control(const TagPath& path, unsigned long long key, const char* label,
                           const ConditionWrapper& condition) override;
    void AddDblVec3Control(const TagPath& path, unsigned long long key, const char* label,
                           const ConditionWrapper& condition) override;
    void AddDblVec4Control(const TagPath& path, unsigned long long key, const char* label,
                           const ConditionWrapper& condition) override;
    void AddBtnControl(const TagPath& path, const ScriptCell& script, const char* label,
                       const ConditionWrapper& condition) override;
    void AddGxControl(const TagPath& path, const char* label, const ConditionWrapper& condition) override;
    void Add2GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const char* label,
                       const ConditionWrapper& ca, const ConditionWrapper& cb) override;
    void Add3GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const TagPath& c, const char* label,
                       const ConditionWrapper& ca, const ConditionWrapper& cb, const ConditionWrapper& cc) override;
    void AddHiddenDataControl(const TagPath& path) override;
    void AddHiddenDataControlDyn(const TagPath& path) override;
    void AddStaticTextControl(const char* text, const ConditionWrapper& condition) override;
    void BeginHGroup() override;
    void EndHGroup() override;
    bool IsPlatfPanelActive() const override { return true; }
    // Every child control except switches writes its value to the storage.
    void ForceWriteToParamMap() override;

    using ObjPanel::SetCurrentParent;
};

// The test host's panel factory (ObjPanel::SetFactory).
ObjPanel* CreateTestNumPanel();

// The test host's classes.
#define KALDO_TEST_PANEL_CLASSES(X, N) \
    N(TestControl)                     \
    X(TestValueControl)                \
    X(TestVecControl)                  \
    X(TestHiddenDataControl)           \
    X(TestGroupControl)                \
    X(TestHGroupControl)               \
    X(TestRowControl)

void AddTestPanelClasses(CellClassList& list);
