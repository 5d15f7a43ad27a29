// SetupHost: the setup variant's test host (its SysIO, the temporary HOME and sandbox, the Windows table) and its test main.
#include "testing/setup/SetupHost.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <type_traits>

#include "KaldoVariant.h"
#include "core/foundation/Log.h"
#include "core/sort/Compiler.h"
#include "platform/windows/WinSysIO.h"
#include "testing/sanitizer/TestEnv.h"
#if !defined(_WIN32)
#include "standins/win32/Win32StandIn.h"
#endif
#include "testing/sanitizer/SanitizerOptions.h"
#include "testing/setup/SetupTestMain.h"

static_assert(std::is_same_v<kaldo_variant::BuildChar, wchar_t> && !kaldo_variant::kPanelEvents,
              "the setup variant's host text is wide and it has no panel host");

namespace {

SysIO* MakeSetupSysIO() { return new (std::nothrow) SetupSysIO; }

// The run's HOME: made at installation, removed with everything in it at exit.
class RunHome {
public:
    RunHome()
    {
        m_dir = MakeTempFolder("kaldo_setup_");
        if (m_dir.empty()) return;
        SetTestEnv("HOME", m_dir.c_str());
#if defined(_WIN32)
        // No stand-in: the HOME itself, written with the system's separator.
        m_sandbox = m_dir;
        for (char& c : m_sandbox)
            if (c == '/') c = '\\';
#else
        m_sandbox = m_dir + "/win32";
#endif
    }
    ~RunHome()
    {
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }
    RunHome(const RunHome&) = delete;
    RunHome& operator=(const RunHome&) = delete;

    const std::string& Sandbox() const { return m_sandbox; }

private:
    std::string m_dir;
    std::string m_sandbox;
};

RunHome& Home()
{
    static RunHome home;
    return home;
}

}  // namespace

SetupSysIO& TheSetupSysIO()
{
    SysIO* io = sys.ObjDefer();
    KALDO_ASSERT(io != nullptr, "the setup host is installed before the first use of sys");
    return *static_cast<SetupSysIO*>(io);
}

const char* SetupSandbox() { return Home().Sandbox().c_str(); }

bool InstallSetupHost()
{
    SetSysIOFactory(&MakeSetupSysIO);
#if defined(_WIN32)
    // The real calls: no sandbox, the run's HOME holds what the tests make.
    if (Home().Sandbox().empty()) return false;
    g_log_path.SetString("NUL");
#else
    if (!win32_standin::SetSandbox(SetupSandbox())) return false;
    win32_standin::Reset();
    g_log_path.SetString("/dev/null");
#endif
    SysIO::SetSysIOPlatform(WinSysIOPlatform(WinBuild_Installer));
    return true;
}

void InstallFuzzHost()
{
    if (!InstallSetupHost()) {
        std::fprintf(stderr, "setup host: no sandbox could be made in a temporary HOME\n");
        std::abort();
    }
}

int KaldoTestMain(int argc, char** argv, void (*layerSetUp)())
{
    KeepSanitizerOptions();
    ::testing::InitGoogleTest(&argc, argv);
    if (!InstallSetupHost()) {
        std::fprintf(stderr, "setup host: no sandbox could be made in a temporary HOME\n");
        return 1;
    }
    if (layerSetUp) layerSetUp();
    return RUN_ALL_TESTS();
}
