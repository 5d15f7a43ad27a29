// The test variant's class registration for the scene tests, run once for the whole executable.
#include "core/foundation_cells/FoundationCells.h"
#include "core/options/OptionCells.h"
#include "core/scene/AutoUcsCmd.h"
#include "core/scene/CleanupCmd.h"

#include "testing/CellTableEnvironment.h"

void RegisterAllCells()
{
    CellClassList list;
    AddCellModuleClasses(list);
    AddFoundationCellClasses(list);
    AddOptionCellClasses(list);
    AddUcsCmdClasses(list);
    AddSceneCmdClasses(list);
    RegisterCellClasses(list);
}

const ::testing::Environment* const g_cell_table_environment = InstallCellTable(&RegisterAllCells);
