// The test host's panel and its control kinds. The panel's Add*Control slots make registered test
// kinds under the current parent, with item ids from the panel's counter (a kind occupying n ids
// takes n). Each kind sits on its shared kind and carries values between the bound cell and the
// host container as a host kind does: host values in through GetDirt, then Dirty; values out on
// refresh.
//
//   TestValueControl       a plain bound value (the preview slots); numbers in and out
//   Test<Kind>Control      one per shared kind: numbers, choices, vectors (one item id per
//                          component), groups, texts, separators, hidden data, buttons (an accept
//                          presses), check boxes (the check-box transfer), text fields, library
//                          views
#pragma once

#include "core/gx/panel/PanDblVec3Control.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/gx/panel/PanIntControl.h"
#include "testing/panel/TestControl.h"

// A number read from a value cell (double, whole number, enumeration, bool); false for others.
bool ReadCellNumber(const Cell* cell, double& out);

class TestValueControl : public TestControl {
    KALDO_CELL_KEYS(TestValueControl, ObjPanelControl)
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
    void WriteToHost(TestParamContainer& params) override;

    const ObjPanelBTagConnector& ConnectorC() const { return m_connector; }
    // The bound value as a number; false when it holds none.
    bool ReadNumber(double& out) const { return ReadCellNumber(m_connector.ValueP(), out); }

    static HCell* Create() { return new TestValueControl(); }

protected:
    ObjPanelBTagConnector m_connector;
};

// A test kind over shared kind Base with Base's constructors and a factory.
#define KALDO_TEST_PANEL_KIND(Name, Base)                             \
    class Name : public Base {                                        \
        KALDO_CELL_KEYS(Name, Base)                                   \
                                                                      \
    public:                                                           \
        using Base::Base;                                             \
        static HCell* Create() { return new Name(); }                 \
        void ReadFromHost(const TestParamContainer& params) override; \
        void WriteToHost(TestParamContainer& params) override;        \
    };

KALDO_TEST_PANEL_KIND(TestIntControl, PanIntControl)
KALDO_TEST_PANEL_KIND(TestDblControl, PanDblControl)
KALDO_TEST_PANEL_KIND(TestEnumControl, PanEnumControl)
KALDO_TEST_PANEL_KIND(TestComboControl, PanComboControl)
KALDO_TEST_PANEL_KIND(TestHiddenDataControl, PanHiddenDataControl)

// Check box: out, a BoolCell's value or an IntCell's value not 0; in, a BoolCell takes the host's
// bool, an IntCell 1 or 0.
class TestBoolControl : public PanBoolControl {
    KALDO_CELL_KEYS(TestBoolControl, PanBoolControl)
public:
    using PanBoolControl::PanBoolControl;
    static HCell* Create() { return new TestBoolControl(); }
    void ReadFromHost(const TestParamContainer& params) override;
    void WriteToHost(TestParamContainer& params) override;
    // What the check box shows.
    bool Shown() const;
    // The host's check box turned to on.
    void SetFromHost(bool on);
};

// Vectors occupy one item id per component.
template <class Base, class V, int N>
class TestVecKindT : public Base {
public:
    using Base::Base;
    int WindowIdCount() const override { return N; }
    void ReadFromHost(const TestParamContainer& params) override
    {
        V v = this->ValueFromData();
        for (int i = 0; i < N; ++i) {
            double x = 0;
            if (!params.Get(this->m_item_id + i, x)) return;
            v[i] = static_cast<std::remove_reference_t<decltype(v[i])>>(x);
        }
        this->ValueToDataDirt(v);
    }
    void WriteToHost(TestParamContainer& params) override
    {
        const V v = this->ValueFromData();
        for (int i = 0; i < N; ++i) params.Set(this->m_item_id + i, double(v[i]));
    }
};

class TestIntVec2Control : public TestVecKindT<PanIntVec2Control, Vec2<int>, 2> {
    KALDO_CELL_KEYS(TestIntVec2Control, PanIntVec2Control)
public:
    using TestVecKindT::TestVecKindT;
    static HCell* Create() { return new TestIntVec2Control(); }
};
class TestDblVec3Control : public TestVecKindT<PanDblVec3Control, Vec3<double>, 3> {
    KALDO_CELL_KEYS(TestDblVec3Control, PanDblVec3Control)
public:
    using TestVecKindT::TestVecKindT;
    static HCell* Create() { return new TestDblVec3Control(); }
};
class TestDblVec4Control : public TestVecKindT<PanDblVec4Control, Vec4<double>, 4> {
    KALDO_CELL_KEYS(TestDblVec4Control, PanDblVec4Control)
public:
    using TestVecKindT::TestVecKindT;
    static HCell* Create() { return new TestDblVec4Control(); }
};

// Rows without a value of their own to carry.
#define KALDO_TEST_PANEL_ROW(Name, Base)              \
    class Name : public Base {                        \
        KALDO_CELL_KEYS(Name, Base)                   \
                                                      \
    public:                                           \
        using Base::Base;                             \
        static HCell* Create() { return new Name(); } \
    };

KALDO_TEST_PANEL_ROW(TestGroupControl, PanGroupControl)
KALDO_TEST_PANEL_ROW(TestHGroupControl, PanHGroupControl)
KALDO_TEST_PANEL_ROW(TestStaticTextControl, PanStaticTextControl)
KALDO_TEST_PANEL_ROW(TestSeparatorControl, PanSeparatorControl)
KALDO_TEST_PANEL_ROW(TestStringControl, PanStringControl)
KALDO_TEST_PANEL_ROW(TestLibViewControl, PanLibViewControl)

// A button: an accept presses it (counted, pressed or not).
class TestBtnControl : public PanBtnControl {
    KALDO_CELL_KEYS(TestBtnControl, PanBtnControl)
public:
    using PanBtnControl::PanBtnControl;
    static HCell* Create() { return new TestBtnControl(); }
    void Accept() override
    {
        ++m_accepted;
        Press();
    }
    int Accepted() const { return m_accepted; }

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
    X(TestIntControl)                  \
    X(TestDblControl)                  \
    X(TestEnumControl)                 \
    X(TestComboControl)                \
    X(TestIntVec2Control)              \
    X(TestDblVec3Control)              \
    X(TestDblVec4Control)              \
    X(TestGroupControl)                \
    X(TestHGroupControl)               \
    X(TestStaticTextControl)           \
    X(TestSeparatorControl)            \
    X(TestHiddenDataControl)           \
    X(TestBtnControl)                  \
    X(TestBoolControl)                 \
    X(TestStringControl)               \
    X(TestLibViewControl)

void AddTestPanelClasses(CellClassList& list);
