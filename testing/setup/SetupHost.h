// The host of the setup variant's tests: a SysIO with settable names and version, the Windows
// table installed over the POSIX bodies, the Win32 stand-in's sandbox in a temporary HOME, and
// the log sent to /dev/null.
#pragma once

#include "core/foundation/DynamicString.h"
#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"

class SetupSysIO : public SysIO {
public:
    SetupSysIO() { Reset(); }

    // Messages are not shown; every dialog answers Cancel.
    void MessageInfo(const char*, const char*) override {}
    void MessageWarning(const char*, const char*) override {}
    void MessageError(const char*, const char*) override {}
    int MessageOkCancel(const char*, const char*) override { return 0; }
    bool OpenFileDialog(Path<char>&, const char*, e_FileFilter) override { return false; }
    bool SaveFileDialog(Path<char>&, const char*, e_FileFilter) override { return false; }
    bool SelectFolderDialog(Path<char>&, const char*) override { return false; }
    // Lengths are metres.
    void PlatfToMeters(double&) const override {}
    void PlatfToMeters(Vec3<double>&) const override {}
    void MetersToPlatf(double&) const override {}
    void MetersToPlatf(Vec3<double>&) const override {}
    bool PathToCurrentDLLDir(Path<char>&) override { return false; }
    double SoftwareVersion() override { return softwareVersion; }
    double PlatfVersion() override { return 0.0; }
    const char* PlatfFullName() const override { return fullName.Text(); }
    const char* PlatfShortName() const override { return fullName.Text(); }
    // The installer draws no host geometry; the LightWave rules, as in the test host.
    e_HostBuild HostBuild() const override { return HostBuild_LightWave; }

    // The platform whose folders the installer fills ("LightWave") and the product version.
    DynamicString<char> fullName;
    double softwareVersion = 5.51;

    void Reset()
    {
        fullName.SetString("LightWave");
        softwareVersion = 5.51;
    }
};

// The process-wide object as the setup host.
SetupSysIO& TheSetupSysIO();

// The sandbox of the Win32 stand-in: HOME/win32 of the run's temporary HOME.
const char* SetupSandbox();

// Installs the setup host: its SysIO factory, a temporary HOME (removed at exit) with the
// sandbox in it, the Windows table of the installer, and the log to /dev/null; false when the
// sandbox cannot be made.
bool InstallSetupHost();

// The fuzz targets' host of the setup variant: the setup host (the sandbox in a temporary HOME,
// the log to /dev/null); aborts when no sandbox can be made.
void InstallFuzzHost();
