#include "testing/cells/RegisteredClassTable.h"

TEST(RegisteredClasses, SceneOptionAndCommandClassesHaveTheirBasesAndFactories)
{
    // Cell, foundation, option and command classes as the plug-in registers them.
    EXPECT_GE(CheckRegisteredClassesAgainstTable(), 150);
}
