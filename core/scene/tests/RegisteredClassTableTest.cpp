#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // cell, foundation_cells, options and scene, with their bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 4);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}
