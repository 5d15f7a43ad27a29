#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // cell, foundation_cells, panel, and through the panels' test support options, with their
    // bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 4);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}
