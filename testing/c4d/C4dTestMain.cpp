// KaldoTestMain of the Cinema 4D adapter's tests.
#include "testing/c4d/C4dTestMain.h"

#include <gtest/gtest.h>

#include "testing/c4d/C4dTestFace.h"
#include "testing/sanitizer/SanitizerOptions.h"

// Runs the tests only after the text face is installed; if that fails it returns 1 before the
// optional layerSetUp.
int KaldoTestMain(int argc, char** argv, void (*layerSetUp)())
{
    KeepSanitizerOptions();
    ::testing::InitGoogleTest(&argc, argv);
    if (!InstallToolkitClipMapFace()) return 1;
    if (layerSetUp) layerSetUp();
    return RUN_ALL_TESTS();
}
