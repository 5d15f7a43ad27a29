/*
 * Builds the edit module's class list and checks it, then compares the linked classes and modules
 * with a table, independently of that list.
 */
#include "core/edit/EditClasses.h"
#include "testing/cells/RegisteredClassTable.h"

TEST(EditClasses, RegisteredWithTheirBasesAndFactoriesAsThePluginDoes)
{
    CellClassList list;
    AddEditModuleClasses(list);
    const char* problem = nullptr;
    // A null problem prints as empty text.
    EXPECT_EQ(CheckCellClasses(list, &problem), 0) << (problem ? problem : "");
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
    // cell, foundation_cells, options, gx, curves, scene, tools and edit.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 8);
}
