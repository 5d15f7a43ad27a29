// The test host's panel with the library's preview rows: the test kind of the preview control and
// a TestNumPanel whose preview slots make it, with the guard that installs that panel's factory.
#pragma once

#include "core/library/panel/PanGxControl.h"
#include "testing/panel/TestNumPanel.h"

// The preview control as the test host makes it.
class TestGxControl : public PanGxControl {
    KALDO_CELL_KEYS(TestGxControl, PanGxControl)
public:
    using PanGxControl::PanGxControl;
    static HCell* Create() { return new TestGxControl(); }
};

// TestNumPanel whose AddGxControl, Add2GxControl and Add3GxControl make a TestGxControl of one,
// two and three views (one item id each).
class TestLibPanel : public TestNumPanel {
public:
    using TestNumPanel::TestNumPanel;
    void AddGxControl(const TagPath& path, const char* label, const ConditionWrapper& condition) override;
    void Add2GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const char* label,
                       const ConditionWrapper& ca, const ConditionWrapper& cb) override;
    void Add3GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const TagPath& c, const char* label,
                       const ConditionWrapper& ca, const ConditionWrapper& cb, const ConditionWrapper& cc) override;
};

ObjPanel* CreateTestLibPanel();

// Installs CreateTestLibPanel as the panel factory for its lifetime (the previous one afterwards).
class TestLibPanelFactoryGuard {
public:
    TestLibPanelFactoryGuard() : m_previous(ObjPanel::SetFactory(&CreateTestLibPanel)) {}
    ~TestLibPanelFactoryGuard() { ObjPanel::SetFactory(m_previous); }
    TestLibPanelFactoryGuard(const TestLibPanelFactoryGuard&) = delete;
    TestLibPanelFactoryGuard& operator=(const TestLibPanelFactoryGuard&) = delete;

private:
    ObjPanel::Factory m_previous;
};

#define KALDO_TEST_LIBRARY_PANEL_CLASSES(X, N) X(TestGxControl)

void AddTestLibraryPanelClasses(CellClassList& list);
