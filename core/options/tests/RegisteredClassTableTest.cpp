#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // cell, foundation_cells, options, and through the options' test support scene (with the
    // curves under it), tools, edit, objects and library, with their bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 9);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}
