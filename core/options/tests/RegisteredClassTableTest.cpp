#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // cell, foundation_cells and options, with their bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 3);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), 161 + 20 + 14);
}
