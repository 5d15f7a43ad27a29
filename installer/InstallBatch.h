// The installer's units of work: an install batch per host installation (and one for the
// presets) with its file transfers, the search thread that makes them and the install thread
// that runs them and keeps the report, warnings and errors.
//
// Texts and paths are UTF-8 (the core's); paths are Windows paths ("\" between components).
#pragma once

#include <functional>

#include "core/foundation/BThread.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Path.h"
#include "core/foundation/SysIO.h"

class Installer;
class InstallBatchProcessor;

using WinPath = Path<char, '\\'>;

// What the LightWave configuration check found: 0 nothing to do; 1 the menu file could not be
// read (Modeler started); 2 an empty group added to a menu without its anchor (Modeler
// started); 4 customized or invalid, or the steps failed.
enum e_InstallBatchFix : int {
    InstallBatchFix_None = 0,
    InstallBatchFix_ModelerStarted = 1,
    InstallBatchFix_GroupAdded = 2,
    InstallBatchFix_Customized = 4
};

// The modes of ec_FilesInstall and ec_MenuInstall.
enum e_InstallMode : int { InstallMode_Install = 0, InstallMode_Remove = 1, InstallMode_Skip = 2 };

// The installer program's folder, ending in "\": the set path (tests under wine) or the
// running program's (at most 260 units); false when it cannot be taken.
bool InstallerProgramFolder(WinPath& folder);
// The program's own path (UTF-8): the set one, else the running program's; false when it cannot
// be taken.
bool InstallerProgramFile(DynamicString<char>& program);
// Whether the host searches write their notes to the log (on by default; the helper turns them
// off, it keeps no log). Answers the earlier setting.
bool SetSearchNotes(bool on);
// For tests: the program's path that InstallerProgramFolder cuts (null: the running program's).
void SetInstallerProgramPath(const char* path);

// One transfer of a batch: type 0 a payload copy, 1 a LightWave payload copy, 2 LightWave's
// extension file edit, 3 its menu file edit.
struct FileTransfer {
    // The source is the program's folder joined with the payload path (the payload path alone
    // when the program's path cannot be taken).
    FileTransfer(int type, const char* payloadPath, const char* destination, bool removeFolder);

    int m_type;
    WinPath m_source;
    WinPath m_destination;  // absolute, or beginning with "%PATH%" or "%CONFIG_PATH%"
    WinPath m_related;      // type 2: the plug-in folder; type 3: the Modeler program
    bool m_removeFolder;    // types 0 and 1: the destination folder goes before copying
};

class InstallBatch {
public:
    InstallBatch() = default;
    virtual ~InstallBatch() = default;
    InstallBatch(const InstallBatch&) = delete;
    InstallBatch& operator=(const InstallBatch&) = delete;

    // Installed when one payload file exists at its transfer's destination.
    virtual void DetectInstalled();
    virtual e_InstallBatchFix ConfigStatus(const FileTransfer& transfer);
    // Every type 0 and 1 transfer in order; false at the first failure.
    virtual bool Install(InstallBatchProcessor& processor);
    virtual bool HasWork() const = 0;
    virtual int Platform() const { return -1; }

    // The first "%PATH%" by the plug-in folder, then the first "%CONFIG_PATH%" by the
    // configuration folder, each without its trailing backslashes.
    void ExpandPath(WinPath& path) const;
    // One type 0 or 1 transfer in the files mode; true on success.
    bool TransferFiles(InstallBatchProcessor& processor, const FileTransfer& transfer);
    FileTransfer& AddTransfer(int type, const char* payloadPath, const char* destination, bool removeFolder);

    DynamicString<char> m_name;
    float m_version = 0;
    WinPath m_pluginFolder;
    Container<FileTransfer> m_transfers;
    int m_filesMode = InstallMode_Skip;
    bool m_installed = false;
    WinPath m_configFolder;
};

class LwInstallBatch : public InstallBatch {
public:
    void DetectInstalled() override;
    e_InstallBatchFix ConfigStatus(const FileTransfer& transfer) override;
    // The configuration edits first, then the copies.
    bool Install(InstallBatchProcessor& processor) override;
    bool HasWork() const override { return m_filesMode != InstallMode_Skip || m_menuMode != InstallMode_Skip; }
    int Platform() const override { return 0; }

    // The edits of one type 3 (menu) and one type 2 (extension) transfer; true when the
    // install may go on.
    bool EditMenuConfig(InstallBatchProcessor& processor, const FileTransfer& transfer);
    bool EditExtensionConfig(InstallBatchProcessor& processor, const FileTransfer& transfer);

    int m_menuMode = InstallMode_Skip;
    bool m_menuInstalled = false;
};

class MaxInstallBatch : public InstallBatch {
public:
    bool HasWork() const override { return m_filesMode != InstallMode_Skip; }
    int Platform() const override { return 1; }
};
class C4dInstallBatch : public InstallBatch {
public:
    bool HasWork() const override { return m_filesMode != InstallMode_Skip; }
    int Platform() const override { return 2; }
};
class PresetsInstallBatch : public InstallBatch {
public:
    bool HasWork() const override { return m_filesMode != InstallMode_Skip; }
    int Platform() const override { return 3; }
};

// The install thread: every batch of the Installer's list in order, stopping at the first that
// fails; its lists and flags are read once it has ended.
class InstallBatchProcessor : public BThread {
public:
    explicit InstallBatchProcessor(Installer& installer) : m_installer(installer) {}
    ~InstallBatchProcessor() override { StopAndWait(); }
    int Main() override;

    // A line of the text, then one space and the path when given.
    void AddReport(const char* text, const char* path = nullptr);
    // The message made of the text and the path (when given) joined without a space.
    void AddWarning(const char* text, const char* path = nullptr);
    void AddError(const char* text, const char* path = nullptr);
    // Every non-zero configuration code of every batch's transfers, in order (main thread).
    void CollectFixes(DynamicArray<e_InstallBatchFix>& fixes);

    Installer& m_installer;
    Container<DynamicString<char>> m_warnings;
    Container<DynamicString<char>> m_errors;
    Container<DynamicString<char>> m_report;
    bool m_menuManual = false;
    bool m_closeLightWave = false;
};

// The search thread: empties the Installer's list and fills it from the host searches.
class InstallBatchGen : public BThread {
public:
    explicit InstallBatchGen(Installer& installer) : m_installer(installer) {}
    ~InstallBatchGen() override { StopAndWait(); }
    int Main() override;

    Installer& m_installer;
};

// The file operations' progress as the install thread's report: "Creating:" or "Deleting:" and
// the item's path.
class Install_SysIOInfoCallback final : public SysIOInfoCallback {
public:
    explicit Install_SysIOInfoCallback(InstallBatchProcessor& processor) : m_processor(processor) {}
    void Info(bool create, const char* src, const char* dst) override;

private:
    InstallBatchProcessor& m_processor;
};

// The searches' stop question, asked once per registry key.
using SearchStop = std::function<bool()>;
