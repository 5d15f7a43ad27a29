#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, EveryLinkedModuleListIsThePluginsRowsExactly)
{
    // The library panel module and the core modules below it (the library's host objects among
    // them), with their bases and factories.
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 15);
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), LinkedClassCount());
}
