// Class registration for these tests, run once for the whole executable.
#include "testing/CellTableEnvironment.h"

#include "core/foundation_cells/FoundationCells.h"

void RegisterAllCells()
{
    CellClassList list;
    AddCellModuleClasses(list);
    AddFoundationCellClasses(list);
    RegisterCellClasses(list);
}

const ::testing::Environment* const g_cell_table_environment = InstallCellTable(&RegisterAllCells);
