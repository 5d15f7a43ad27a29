#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // cell and foundation_cells, with their bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 2);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}
