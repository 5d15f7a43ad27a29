#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // cell, foundation_cells, options, gx (through the mesh's preview elements), curves and scene,
    // with their bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 6);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}
