// LwSysIO: the LightWave build's system services. Every dialog is the host's, asked for by name
// through the global function the last activation stored (globalm, use mode 0), anew at each
// call; a missing service gives nothing, false, an empty text or zeros. The per-user paths are
// SysIO's (the macOS side: "/" and the folder under Library/Preferences).
#pragma once

#include "core/foundation/SysIO.h"
#include "core/sort/Compiler.h"

class LwSysIO : public SysIO {
public:
    // The buffers of the requesters (each ends in a terminator the module writes itself).
    static constexpr int kBufLen = 260;
    // The typed text is refused from this length on.
    static constexpr int kTooLongText = 261;
    // The text dialog's control and value.
    static constexpr unsigned kNameControl = 0x8000;

    void MessageInfo(const char* text, const char* text2) override;
    void MessageWarning(const char* text, const char* text2) override;
    void MessageError(const char* text, const char* text2) override;
    // The OK/cancel box titled "KALDO": non-zero for OK; 0 without the service.
    int MessageOkCancel(const char* text, const char* text2) override;
    // A form panel with one string control holding text at first: the typed text (a copy; the
    // panel is destroyed), or no text when cancelled or refused as too long.
    DynamicString<char> GetStringDialog(const char* text) override;
    bool OpenFileDialog(Path<char>& path, const char* title, e_FileFilter filter) override;
    bool SaveFileDialog(Path<char>& path, const char* title, e_FileFilter filter) override;
    bool SelectFolderDialog(Path<char>& path, const char* title) override;
    // The picked (red, green, blue, 0); (0, 0, 0, 0) when cancelled or without the picker, so a
    // confirmed black reads as a cancel.
    ColorVec<float> ColorDialog(const ColorVec<float>& colour, const char* title) override;
    // LightWave works in meters, as the core does.
    void PlatfToMeters(double&) const override {}
    void PlatfToMeters(Vec3<double>&) const override {}
    void MetersToPlatf(double&) const override {}
    void MetersToPlatf(Vec3<double>&) const override {}
    // The host's plug-in folder ("Directory Info", "Plug-ins").
    bool PathToCurrentDLLDir(Path<char>& path) override;
    double SoftwareVersion() override { return 5.51; }
    // The host's major version plus a tenth of its minor ("Product Info": 0x00B50000 gives 11.5).
    double PlatfVersion() override;
    const char* PlatfFullName() const override { return "LightWave"; }
    const char* PlatfShortName() const override { return "LW"; }
    e_HostBuild HostBuild() const override { return HostBuild_LightWave; }

private:
    bool FileRequest(int type, Path<char>& path, const char* title, const char* mask);
};

// The factory servmain's initialiser installs for sys.
SysIO* MakeLwSysIO();
// The operating system's bodies of the services (servmain's initialiser, before anything asks for
// a folder): the plug-ins' Windows table on Windows (windows/LwPlatformWindows.cpp), the POSIX
// bodies elsewhere (posix/LwPlatformPosix.cpp: nothing to install).
void InstallLwPlatform();

// The exported tables of translated texts, null-terminated; nothing of the module reads them.
extern "C" {
KALDO_EXPORT extern const char* pivotCorners[5];
KALDO_EXPORT extern const char* axisXYZ[4];
}
// Fills them from the language table (servmain's initialiser).
void FillLwSysIOTables();
