#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, CellModuleClassesHaveTheirBasesAndFactories)
{
    // The cell layer's own classes are all in the plug-in's list.
    EXPECT_GE(CheckRegisteredClassesAgainstTable(), 150);
}
