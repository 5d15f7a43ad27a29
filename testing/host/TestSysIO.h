// The test host's SysIO: settable host names, versions, plug-in folder and unit scale; messages
// are recorded and dialogs answer from scripted queues. Its factory is installed before any
// ordinary static initialisation, so `sys` holds a TestSysIO in every test program.
#pragma once

#include <cstdint>
#include <string>

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"

class TestSysIO : public SysIO {
public:
    enum MessageKind { Info = 0, Warning = 1, Error = 2, OkCancel = 3 };
    struct Message {
        MessageKind kind;
        DynamicString<char> text, text2;
    };
    // One scripted answer of a path or text dialog; a cancelled one has no text.
    struct Answer {
        bool ok = false;
        DynamicString<char> text;
    };

    TestSysIO();

    void MessageInfo(const char* text, const char* text2) override;
    void MessageWarning(const char* text, const char* text2) override;
    void MessageError(const char* text, const char* text2) override;
    // Answers from the scripted queue; 0 (Cancel) when it is empty.
    int MessageOkCancel(const char* text, const char* text2) override;
    DynamicString<char> GetStringDialog(const char* title) override;
    bool OpenFileDialog(Path<char>& path, const char* title, e_FileFilter filter) override;
    bool SaveFileDialog(Path<char>& path, const char* title, e_FileFilter filter) override;
    bool SelectFolderDialog(Path<char>& path, const char* title) override;
    void PlatfToMeters(double& value) const override { value *= unitScale; }
    void PlatfToMeters(Vec3<double>& value) const override { value *= unitScale; }
    void MetersToPlatf(double& value) const override { value /= unitScale; }
    void MetersToPlatf(Vec3<double>& value) const override { value /= unitScale; }
    bool PathToCurrentDLLDir(Path<char>& path) override;
    double SoftwareVersion() override { return softwareVersion; }
    double PlatfVersion() override { return platfVersion; }
    const char* PlatfFullName() const override { return fullName.Text(); }
    const char* PlatfShortName() const override { return shortName.Text(); }
    e_HostBuild HostBuild() const override { return hostBuild; }

    // Settings (defaults: the LightWave names and build, 5.51, host units are meters).
    DynamicString<char> fullName;
    DynamicString<char> shortName;
    double softwareVersion = 5.51;
    double platfVersion = 2020.0;
    double unitScale = 1.0;  // meters per host unit
    Path<char> pluginDir;    // no text: PathToCurrentDLLDir fails
    e_HostBuild hostBuild = HostBuild_LightWave;

    // Records and scripts.
    Container<Message> messages;
    DynamicArray<int> okCancelAnswers;  // consumed from the front
    Container<Answer> dialogAnswers;    // for the string, file and folder dialogs, front first
    Container<DynamicString<char>> dialogTitles;

    void AddAnswer(bool ok, const char* text);
    // Restores the defaults and clears records, scripts and the message latch.
    void Reset();

private:
    void Record(MessageKind kind, const char* text, const char* text2);
    bool NextAnswer(const char* title, DynamicString<char>& text);
};

// The process-wide object as the test host.
TestSysIO& TheTestSysIO();

// The host's global-function access: installs an accessor that answers "Product Info" and
// "Locale Info" with the given values (TestClearGlobals removes it again).
void TestSetGlobals(std::int32_t productWord, std::int32_t locale);
void TestClearGlobals();

// A temporary HOME for tests of the per-user folders: created empty, removed with everything in
// it afterwards, and the previous HOME restored.
// rel with each "/" as the build's path separator (the backslash on Windows).
inline std::string WithSeparator(std::string rel)
{
    for (char& c : rel)
        if (c == '/') c = kPathSeparator;
    return rel;
}

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& Dir() const { return m_dir; }
    std::string operator/(const std::string& rest) const { return m_dir + "/" + rest; }
    // The path Path::JoinPath makes of the folder and rest's components (the build's separator).
    std::string Joined(const std::string& rest) const { return m_dir + WithSeparator("/" + rest); }

private:
    std::string m_dir;
    std::string m_oldHome;
    bool m_hadHome = false;
};

// Small file helpers for tests.
bool WriteTestFile(const std::string& path, const std::string& content);
std::string ReadTestFile(const std::string& path);
