// KaldoTestMain: the shared main of the test executables.
#include "testing/host/TestMain.h"

#include <gtest/gtest.h>

int KaldoTestMain(int argc, char** argv, void (*layerSetUp)())
{
    ::testing::InitGoogleTest(&argc, argv);
    InstallTestHost();
    if (layerSetUp) layerSetUp();
    return RUN_ALL_TESTS();
}
