// The cell tests' own classes, registered beside the linked modules' lists.
#include "core/cell/tests/CellFixtures.h"
#include "core/cell/tests/StreamFixtures.h"
#include "testing/cells/DocumentCells.h"

void AddTestCellClasses(CellClassList& list)
{
    AddCellClass<TestDblCell>(list);
    AddCellClass<ec_TestMode>(list);
    AddCellClass<TestTool>(list);
    AddCellClass<TestShape>(list);
    AddCellClass<TestWidget>(list);
    AddCellClass<TestControl>(list);
    AddCellClass<TestNullCell>(list);
    AddStreamTestClasses(list);
    AddDocumentCellClasses(list);
}
