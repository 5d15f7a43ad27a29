// KaldoTestMain of the LightWave adapter's tests.
#include "testing/lightwave/LwTestMain.h"

#include <gtest/gtest.h>

#include "testing/sanitizer/SanitizerOptions.h"

int KaldoTestMain(int argc, char** argv, void (*layerSetUp)())
{
    KeepSanitizerOptions();
    ::testing::InitGoogleTest(&argc, argv);
    // layerSetUp may be null; it runs after GoogleTest has taken its own flags out of argv and
    // before the tests.
    if (layerSetUp) layerSetUp();
    return RUN_ALL_TESTS();
}
