// MaxSysIO: the 3ds Max build's system services. The host's names and versions, the plug-in's
// data folder beside its library file, the options file; the units through the host's master
// scale; the message boxes owned by the host's main window (captions from the language table,
// "KALDO" for the question). Made on first use of sys, kept until unload.
#pragma once

#include "core/foundation/Mat3.h"
#include "core/foundation/SysIO.h"
#include "core/foundation/VEC.h"

class MaxSysIO : public SysIO {
public:
    // text + "\n" + text2; information icon, stop icon, stop icon.
    void MessageInfo(const char* text, const char* text2) override;
    void MessageWarning(const char* text, const char* text2) override;
    void MessageError(const char* text, const char* text2) override;
    // OK and Cancel, no icon; 1 for OK (a box closed otherwise counts as Cancel).
    int MessageOkCancel(const char* text, const char* text2) override;
    // The name dialog (resource 107): the typed text, "" when OK closed an empty field; no text
    // after Cancel or when the dialog cannot be made.
    DynamicString<char> GetStringDialog(const char* caption) override;
    // The same over the one process-wide name text: a pointer into it after OK (valid until the
    // next call), null after Cancel.
    static const wchar_t* NameDialog(const wchar_t* caption);
    // The system's Open and Save As dialogs: one filter entry of the kind, 260 units, flags 0x1804
    // and 6; the title is not used (the system's own shows). False, path unchanged, on cancel.
    bool OpenFileDialog(Path<char>& path, const char* title, e_FileFilter filter) override;
    bool SaveFileDialog(Path<char>& path, const char* title, e_FileFilter filter) override;
    // The host's folder chooser (512-unit buffers); false, path unchanged, when none was chosen.
    bool SelectFolderDialog(Path<char>& path, const char* title) override;
    // Multiplied (divided) by the master scale in meters, read at every call.
    void PlatfToMeters(double& value) const override;
    void PlatfToMeters(Vec3<double>& value) const override;
    void MetersToPlatf(double& value) const override;
    void MetersToPlatf(Vec3<double>& value) const override;
    // The library file's folder joined with "Plugins" unless its last 8 characters hold
    // "plugins" (any case), then "KALDO5". The module is found by an address inside it while
    // g_hinstance is null. False, with path unchanged, when the file name cannot be read or needs
    // 260 units or more.
    bool PathToCurrentDLLDir(Path<char>& path) override;
    double SoftwareVersion() override { return 5.51; }
    double PlatfVersion() override { return 2018; }
    const char* PlatfFullName() const override { return "3DS Max"; }
    const char* PlatfShortName() const override { return "MAX"; }
    e_HostBuild HostBuild() const override { return HostBuild_Max; }

    // The data folder of a library file name (UTF-8 Windows path): the rule above.
    static void DataFolderOf(const char* moduleFileName, Path<char>& path);
};

// Row i of axes times size[i]; a zero (or NaN) size divides the row by the master scale instead,
// so it keeps one metre in system units. The master scale is read for every component.
void ScaleAxesBySize(Mat3<double>& axes, const Vec3<double>& size);

// The factory that the load routine installs.
SysIO* MakeMaxSysIO();
