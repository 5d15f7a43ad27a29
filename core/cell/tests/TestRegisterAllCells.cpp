// The test variant's class registration for the cell tests, run once for the whole executable.
#include "core/cell/tests/CellFixtures.h"
#include "core/cell/tests/StreamFixtures.h"

#include "testing/CellTableEnvironment.h"

void AddCellTestClasses(CellClassList& list)
{
    AddCellClass<TestDblCell>(list);
    AddCellClass<ec_TestMode>(list);
    AddCellClass<TestTool>(list);
    AddCellClass<TestShape>(list);
    AddCellClass<TestWidget>(list);
    AddCellClass<TestControl>(list);
    AddCellClass<TestNullCell>(list);
    AddStreamTestClasses(list);
}

void RegisterAllCells()
{
    CellClassList list;
    AddCellModuleClasses(list);
    AddCellTestClasses(list);
    RegisterCellClasses(list);
}

const ::testing::Environment* const g_cell_table_environment = InstallCellTable(&RegisterAllCells);
