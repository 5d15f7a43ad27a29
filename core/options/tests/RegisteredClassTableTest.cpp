#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // cell, foundation_cells, options, and through the options' test support scene, tools and objects, with their bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 6);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}
