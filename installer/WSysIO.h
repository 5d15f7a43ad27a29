// The installer's system services: message boxes, the shell's file and folder choosers, units
// and names; its file operations are the Windows table's (platform/windows).
#pragma once

#include "core/foundation/SysIO.h"

class WSysIO : public SysIO {
public:
    // The one instance: sys's object once InstallWSysIO ran; under a host that installed another
    // SysIO (tests), one of its own. Callers never delete it.
    static WSysIO& Instance();

    // The text, "\n", then the second text (when given).
    void MessageInfo(const char* text, const char* text2) override;
    void MessageWarning(const char* text, const char* text2) override;
    void MessageError(const char* text, const char* text2) override;
    // 1 for OK; 0 for Cancel or a closed box.
    int MessageOkCancel(const char* text, const char* text2) override;
    // False with an empty path when cancelled, when the dialog object cannot be made (COM not
    // started on this thread: the installer never starts it) or when the chosen item has no name.
    bool OpenFileDialog(Path<char>& path, const char* title, e_FileFilter filter) override;
    bool SaveFileDialog(Path<char>& path, const char* title, e_FileFilter filter) override;
    bool SelectFolderDialog(Path<char>& path, const char* title) override;
    // Lengths are unchanged; there is no plug-in folder, no host version, and the name is "KALDO".
    void PlatfToMeters(double&) const override {}
    void PlatfToMeters(Vec3<double>&) const override {}
    void MetersToPlatf(double&) const override {}
    void MetersToPlatf(Vec3<double>&) const override {}
    bool PathToCurrentDLLDir(Path<char>&) override { return false; }
    double SoftwareVersion() override { return 0.0; }
    double PlatfVersion() override { return 0.0; }
    const char* PlatfFullName() const override { return "KALDO"; }
    const char* PlatfShortName() const override { return "KALDO"; }
    // The installer draws no host geometry; the LightWave rules, as every neutral host.
    e_HostBuild HostBuild() const override { return HostBuild_LightWave; }
};

// The installer's start-up: sys is made as a WSysIO, over the installer's Windows table, whose
// refused file steps go to the elevated helper (not in the helper itself, which never calls this).
void InstallWSysIO();
// The same without the hand-over of refused steps (the program's start, before it knows whether
// it is the helper).
void InstallWSysIOServices();
