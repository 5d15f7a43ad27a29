#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // the cell module, with their bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 1);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}
