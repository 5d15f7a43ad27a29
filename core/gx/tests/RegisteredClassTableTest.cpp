#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // cell, foundation_cells and gx, with their bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 3);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}
