// KaldoTestMain of the 3ds Max adapter's tests.
#include "testing/max/MaxTestMain.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "standins/win32/Win32StandIn.h"
#include "testing/sanitizer/SanitizerOptions.h"

namespace {
std::string s_sandbox;
}

const std::string& MaxTestSandbox() { return s_sandbox; }

int KaldoTestMain(int argc, char** argv, void (*layerSetUp)())
{
    KeepSanitizerOptions();
    ::testing::InitGoogleTest(&argc, argv);
    // mkdtemp writes the final name into this array, so it must be writable, and root points into
    // it until the removal below.
    char pattern[] = "/tmp/kaldo_max_XXXXXX";
    const char* root = ::mkdtemp(pattern);
    if (!root) return 1;
    s_sandbox = std::string(root) + "/win32";
    if (!win32_standin::SetSandbox(s_sandbox.c_str())) return 1;
    ::setenv("KALDO_WIN32_SANDBOX", s_sandbox.c_str(), 1);
    // The sandbox is set and exported by now, so the set-up may already use it.
    if (layerSetUp) layerSetUp();
    const int result = RUN_ALL_TESTS();
    // With an error code the removal does not throw, and a failed clean-up leaves the tests'
    // result as it was.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return result;
}
