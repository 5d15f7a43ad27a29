#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // cell, foundation_cells, options, and through the options' test support scene (with the
    // curves, and the gx of the mesh's preview elements, under it), tools, edit, objects and
    // library, with their bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 10);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}
