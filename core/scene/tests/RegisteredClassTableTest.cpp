#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // cell, foundation_cells, options, curves and scene, with their bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 5);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}
