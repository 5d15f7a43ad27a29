// C4dSysIO: the Cinema 4D build's system services: its names and version, the plug-in folder and
// the options file. The host's message boxes, file selection, colour and units are not asked yet:
// messages show nothing, dialogs answer cancelled, lengths cross unscaled.
#pragma once

#include "core/foundation/SysIO.h"

class C4dSysIO : public SysIO {
public:
    void MessageInfo(const char*, const char*) override {}
    void MessageWarning(const char*, const char*) override {}
    void MessageError(const char*, const char*) override {}
    int MessageOkCancel(const char*, const char*) override { return 0; }
    bool OpenFileDialog(Path<char>&, const char*, e_FileFilter) override { return false; }
    bool SaveFileDialog(Path<char>&, const char*, e_FileFilter) override { return false; }
    bool SelectFolderDialog(Path<char>&, const char*) override { return false; }
    void PlatfToMeters(double&) const override {}
    void PlatfToMeters(Vec3<double>&) const override {}
    void MetersToPlatf(double&) const override {}
    void MetersToPlatf(Vec3<double>&) const override {}
    // The host's folder of this plug-in, as UTF-8; true.
    bool PathToCurrentDLLDir(Path<char>& path) override;
    double SoftwareVersion() override { return 5.51; }
    double PlatfVersion() override { return 0.0; }
    const char* PlatfFullName() const override { return "Cinema 4D"; }
    const char* PlatfShortName() const override { return "C4D"; }
    e_HostBuild HostBuild() const override { return HostBuild_Cinema4D; }
    // PathToOptionsCfg stays the base's: the per-user folder of "Cinema 4D" and the version, then
    // "options.cfg".
};

// The factory PluginStart installs for sys.
SysIO* MakeC4dSysIO();
