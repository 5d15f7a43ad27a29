// C4dSysIO: the Cinema 4D build's system services through the host: its names and version, the
// plug-in folder and the options file, the message and question boxes, the file selection, the
// name dialog (StringDialog) and the host's unit scale. Every text handed to the host is made
// from UTF-8 and every text taken from it is valid UTF-8.
#pragma once

#include "core/foundation/SysIO.h"
#include "standins/c4d/C4dDialogs.h"

class C4dSysIO : public SysIO {
public:
    // head + "\n" + text in the host's message box (a null text reads as empty).
    void MessageInfo(const char* head, const char* text) override;
    void MessageWarning(const char* head, const char* text) override;
    void MessageError(const char* head, const char* text) override;
    // The same message in the host's question box: 1 exactly when the host answers 1.
    int MessageOkCancel(const char* head, const char* text) override;
    // StringDialog with the prompt: the typed text after "Ok", empty after "Cancel" or a close.
    DynamicString<char> GetStringDialog(const char* prompt) override;
    // The host's file selection of any kind of file in its mode, the title as given, no forced
    // suffix; the filter is not used. Confirmed: the chosen name replaces path, true (an empty or
    // unconvertible name: path emptied, false). Cancelled: path unchanged, false.
    bool OpenFileDialog(Path<char>& path, const char* title, e_FileFilter filter) override;
    bool SaveFileDialog(Path<char>& path, const char* title, e_FileFilter filter) override;
    bool SelectFolderDialog(Path<char>& path, const char* title) override;
    // Shows nothing: all four components 0.
    ColorVec<float> ColorDialog(const ColorVec<float>& initial, const char* title) override;
    // Multiplied (divided) by PlatfUnit(), each component.
    void PlatfToMeters(double& value) const override;
    void PlatfToMeters(Vec3<double>& value) const override;
    void MetersToPlatf(double& value) const override;
    void MetersToPlatf(Vec3<double>& value) const override;
    // The host's folder of this plug-in, as UTF-8; true.
    bool PathToCurrentDLLDir(Path<char>& path) override;
    double SoftwareVersion() override { return 5.51; }
    // The host's version number / 1000 (18.057).
    double PlatfVersion() override;
    const char* PlatfFullName() const override { return "Cinema 4D"; }
    const char* PlatfShortName() const override { return "C4D"; }
    e_HostBuild HostBuild() const override { return HostBuild_Cinema4D; }
    // PathToOptionsCfg stays the base's: the per-user folder of "Cinema 4D" and the version, then
    // "/options.cfg" (the tree file adds "g").

    // Meters per host unit: a new unit-scale record's scale s times the meters of its unit u
    // (kilometre 1000 ... inch 0.0254, any other unit 1). A scale that is not finite or not above
    // 0 counts as 1, with a log line.
    double PlatfUnit() const;
    // Meters of one document unit (1 for an unknown unit).
    static double MetersPerUnit(int unit);
};

// The name dialog: title GetUTF8("Enter name"), group 5000 (one column, width 500) with the
// prompt (static text 5001, untranslated) and the edit text 5002, group 5003 (two columns) with
// "Ok" (1) and "Cancel" (2). Ok copies the edit text into the result; closing is always allowed.
class StringDialog : public GeModalDialog {
public:
    static constexpr Int32 kGroup = 5000, kPrompt = 5001, kEdit = 5002, kButtons = 5003;
    static constexpr Int32 kOk = 1, kCancel = 2;

    explicit StringDialog(const char* prompt) : m_prompt(prompt) {}
    Bool CreateLayout() override;
    Bool Command(Int32 id, const BaseContainer& msg) override;
    Bool AskClose() override { return true; }
    const String& Result() const { return m_result; }

private:
    const char* m_prompt;  // not owned
    String m_result;
    Int32 m_editId = kEdit;
};

// The factory PluginStart installs for sys.
SysIO* MakeC4dSysIO();
