#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, CellModuleListIsThePluginsRowsExactly)
{
    EXPECT_EQ(CheckLinkedModulesAgainstTable(), 1);  // the cell module
    EXPECT_EQ(CheckRegisteredClassesAgainstTable(), 161);
}
