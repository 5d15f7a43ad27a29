// What the installer's batch, search and edit tests share: the sandbox fixture with the log in
// C:\kaldo.log, an Installer to hold batches, and a batch written as one text.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Log.h"
#include "installer/InstallBatch.h"
#include "installer/InstallerCells.h"
#include "platform/windows/WinApi.h"
#include "testing/setup/SetupFixture.h"
#include "testing/setup/SetupHost.h"

#if !defined(_WIN32)
#include "standins/win32/Win32Registry.h"
#include "standins/win32/Win32StandIn.h"
#endif

inline constexpr const char* kTestLog = "C:\\kaldo.log";

class InstallerFixtureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#if !defined(_WIN32)
        win32_standin::Reset();
#endif
        // Under wine the program is the test; the fixture's program stands in for it.
        SetInstallerProgramPath("C:\\Setup\\kaldo_setup.exe");
        ASSERT_TRUE(fixture.Make());
        SysIO::RemoveFile(kTestLog);
        g_log_path.SetString(kTestLog);
        installer = std::make_unique<Installer>();
    }
    void TearDown() override
    {
        installer.reset();
        // The log before the fixture is let go: under wine the next process takes both.
        SysIO::RemoveFile(kTestLog);
        fixture.Remove();
#if defined(_WIN32)
        g_log_path.SetString("NUL");
#else
        g_log_path.SetString("/dev/null");
        win32_standin::Reset();
#endif
        SetInstallerProgramPath(nullptr);
    }

    std::string Log() const
    {
        std::string text;
        ReadSetupFile(kTestLog, text);
        return text;
    }
    std::string P(const std::string& payload) const { return "C:\\Setup\\" + payload; }

    SetupFixture fixture;
    std::unique_ptr<Installer> installer;
};

// A batch as text: name, version, platform, plug-in and configuration folders, files mode, then a
// line per transfer with its type, source, destination, remove flag and related path.
// A pipe name of this process's own, shaped as the helper's names are (the first 24 characters of
// head, then the process id in 12 hex digits): test processes run side by side, pipe names are
// machine-wide.
inline std::string TestPipeName(const char* head)
{
    char name[40];
    std::snprintf(name, sizeof name, "%.24s%012X", head, unsigned(GetCurrentProcessId()));
    return name;
}

inline std::string DumpBatch(const InstallBatch& b)
{
    char version[32];
    std::snprintf(version, sizeof version, "%g", double(b.m_version));
    std::string out = std::string(b.m_name.Text()) + " | " + version + " | " + std::to_string(b.Platform()) + " | " +
                      b.m_pluginFolder.Text() + " | " + b.m_configFolder.Text() + " | mode " +
                      std::to_string(b.m_filesMode);
    for (int i = 0; i < b.m_transfers.Count(); ++i) {
        const FileTransfer& t = *b.m_transfers[i];
        out += "\n  " + std::to_string(t.m_type) + " " + t.m_source.Text() + " -> " + t.m_destination.Text();
        if (t.m_removeFolder) out += " remove";
        if (!t.m_related.IsEmpty()) out += " related " + std::string(t.m_related.Text());
    }
    return out;
}

inline std::vector<std::string> DumpBatches(Installer& installer)
{
    std::vector<std::string> out;
    for (int i = 0; i < installer.Batches().Count(); ++i) out.push_back(DumpBatch(*installer.Batches()[i]));
    return out;
}

inline std::vector<std::string> Lines(const Container<DynamicString<char>>& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]->Text());
    return out;
}
