// TestLibPanel's preview slots, its factory and AddTestLibraryPanelClasses.
#include "testing/library/panel/TestLibPanel.h"

// Fills the panel's preview slots with TestGxControl rows and supplies the factory and class
// registration that go with them. Each slot takes a single id however many views it shows, then
// adds the control to the current parent, so the order of calls decides the order of ids.
void TestLibPanel::AddGxControl(const TagPath& path, const char* label, const ConditionWrapper& condition)
{
    AddToCurrentParent(new TestGxControl(TakeIds(1), path, label, condition));
}

void TestLibPanel::Add2GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const char* label,
                                 const ConditionWrapper& ca, const ConditionWrapper& cb)
{
    AddToCurrentParent(new TestGxControl(TakeIds(1), main, a, b, label, ca, cb));
}

void TestLibPanel::Add3GxControl(const TagPath& main, const TagPath& a, const TagPath& b, const TagPath& c,
                                 const char* label, const ConditionWrapper& ca, const ConditionWrapper& cb,
                                 const ConditionWrapper& cc)
{
    AddToCurrentParent(new TestGxControl(TakeIds(1), main, a, b, c, label, ca, cb, cc));
}

ObjPanel* CreateTestLibPanel() { return new TestLibPanel(); }

void AddTestLibraryPanelClasses(CellClassList& list)
{
    // The class list lives in the header's macro, so a further class is registered by extending it
    // there.
    KALDO_TEST_LIBRARY_PANEL_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
}
