#include "core/edit/EditClasses.h"
#include "core/edit/tests/EditFixtures.h"
#include "testing/cells/RegisteredClassTable.h"
#include "testing/tools/ToolFixtures.h"

void AddTestCellClasses(CellClassList& list) { AddToolFixtureClasses(list); }

std::vector<std::unique_ptr<Cell>> FilledEditCells()
{
    std::vector<std::unique_ptr<Cell>> out;
    return out;
}

TEST(EditClasses, RegisteredWithTheirBasesAndFactoriesAsThePluginDoes)
{
    CellClassList list;
    AddEditModuleClasses(list);
    const char* problem = nullptr;
    EXPECT_EQ(CheckCellClasses(list, &problem), 0) << (problem ? problem : "");
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
    // cell, foundation_cells, options, gx, curves, scene, tools and edit.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 8);
}
