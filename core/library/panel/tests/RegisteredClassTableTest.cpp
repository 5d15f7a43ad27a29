#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // The library panel module and the core modules below it, with their bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 14);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}
