// KaldoTestMain: the shared main of the test executables.
#include "testing/host/TestMain.h"

#include <gtest/gtest.h>

#include "testing/sanitizer/SanitizerOptions.h"

int KaldoTestMain(int argc, char** argv, void (*layerSetUp)())
{
    KeepSanitizerOptions();
    ::testing::InitGoogleTest(&argc, argv);
    InstallTestHost();
    if (layerSetUp) layerSetUp();
    return RUN_ALL_TESTS();
}
