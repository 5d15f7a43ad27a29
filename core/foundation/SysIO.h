// SysIO: the one gate from the shared core to the operating system and the host application.
//
// The host-dependent operations (messages, dialogs, unit conversion, the host's names and
// plug-in folder) are virtual and supplied by each host's subclass; everything else is a static
// operation with one body per operating system (here the POSIX one). The process-wide object is
// reached through the holder `sys`; the host layer installs the factory of its subclass before
// ordinary static initialisation runs (SetSysIOFactory), so the object can be created on first
// use from any source file's static initialisation.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "core/foundation/ColorVec.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/Path.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/sort/Sort.h"

enum e_FileFilter : int {
    FileFilter_All = 0,
    FileFilter_Text = 1,
    FileFilter_Shape1D = 2,
    FileFilter_Shape2D = 3,
    FileFilter_Shape3D = 4,
    FileFilter_Document = 5
};

// 1 keeps an existing destination file; every other value overwrites it.
enum e_FileOvrMode : int { FileOvr_Overwrite = 0, FileOvr_Keep = 1 };

enum e_Key : int { Key_Shift = 0, Key_Control = 1, Key_Alt = 2 };

// File status codes of the file-size, modification-time and text-file operations.
enum : int {
    FileStatus_Ok = 0,
    FileStatus_Missing = 1,  // does not exist, or is a folder
    FileStatus_QueryFailed = 2,
    FileStatus_OpenReadFailed = 3,
    FileStatus_OpenWriteFailed = 4,
    FileStatus_ReadFailed = 5,
    FileStatus_WriteFailed = 6
};

// One file or folder found by a scan.
struct WFILE {
    char fullPath[261];
    char name[257];
};
struct WDIR {
    char fullPath[261];
    char name[257];
};

static_assert(std::is_trivially_copyable_v<WFILE> && sizeof(WFILE) == 518);
static_assert(std::is_trivially_copyable_v<WDIR> && sizeof(WDIR) == 518);

template <>
struct SortOrder<WFILE> {
    static int Cmp(const WFILE& a, const WFILE& b) { return std::strcmp(a.fullPath, b.fullPath); }
};
template <>
struct SortOrder<WDIR> {
    static int Cmp(const WDIR& a, const WDIR& b) { return std::strcmp(a.fullPath, b.fullPath); }
};

// Progress notices of the folder copy and delete operations: create is true when something is
// created or copied, false when something is deleted; src is null except for a file copy.
class SysIOInfoCallback {
public:
    virtual void Info(bool create, const char* src, const char* dst) = 0;

protected:
    ~SysIOInfoCallback() = default;
};

// Opens a web page in the user's browser.
class Web {
public:
    // Reports nothing; failures are ignored.
    static void OpenWebPage(const char* url);

    // The launcher (default: "xdg-open" with the URL as its one argument, not waited for).
    // Returns the previous one; null restores the default.
    using Launcher = bool (*)(const char* url);
    static Launcher SetLauncher(Launcher launcher);
};

struct SysIOPlatform;

class SysIO {
public:
    virtual ~SysIO() = default;

    virtual void MessageInfo(const char* text, const char* text2) = 0;
    virtual void MessageWarning(const char* text, const char* text2) = 0;
    virtual void MessageError(const char* text, const char* text2) = 0;
    // Nonzero for OK.
    virtual int MessageOkCancel(const char* text, const char* text2) = 0;

    // ---- the message latch ---------------------------------------------------------------
    // A utility meeting many objects it cannot edit, over many mouse events, tells the user once
    // per use: MessageErrorLatched shows MessageError only while the latch is clear and then sets
    // it (true when it showed). The scene clears the latch whenever a choice begins.
    bool MessageErrorLatched(const char* text, const char* text2);
    void ClearMessageLatch() { m_messageLatch = false; }
    bool IsMessageLatched() const { return m_messageLatch; }
    // A line of text from the user; no text (count 0) when cancelled. The base does not ask and
    // gives the empty text.
    virtual DynamicString<char> GetStringDialog(const char* title);
    virtual bool OpenFileDialog(Path<char>& path, const char* title, e_FileFilter filter) = 0;
    virtual bool SaveFileDialog(Path<char>& path, const char* title, e_FileFilter filter) = 0;
    virtual bool SelectFolderDialog(Path<char>& path, const char* title) = 0;
    // The base does not ask and gives red, green, blue and alpha 0.
    virtual ColorVec<float> ColorDialog(const ColorVec<float>& initial, const char* title);
    // The bare extension of a kind; null for all files, "" for an unknown kind.
    virtual const char* FileFilterToMask(e_FileFilter filter) const;
    virtual const char* FileFilterToName(e_FileFilter filter) const;
    virtual void PlatfToMeters(double& value) const = 0;
    virtual void PlatfToMeters(Vec3<double>& value) const = 0;
    virtual void MetersToPlatf(double& value) const = 0;
    virtual void MetersToPlatf(Vec3<double>& value) const = 0;
    virtual bool PathToCurrentDLLDir(Path<char>& path) = 0;
    virtual const Web& GetWeb() const { return m_web; }
    virtual Web& GetWebM() { return m_web; }
    virtual double SoftwareVersion() = 0;
    virtual double PlatfVersion() = 0;
    virtual const char* PlatfFullName() const = 0;
    virtual const char* PlatfShortName() const = 0;

    // ---- host build ----------------------------------------------------------------------
    // The host the plug-in runs in; the few core rules that differ between hosts ask it at run
    // time, so one core serves every build.
    enum e_HostBuild : int { HostBuild_LightWave = 0, HostBuild_Cinema4D = 1, HostBuild_Max = 2 };
    virtual e_HostBuild HostBuild() const = 0;

    // ---- fixed paths ---------------------------------------------------------------------
    // Every one returns false and leaves path empty when no home folder is known, so nothing is
    // ever created or written relative to the working folder. Creation failures are not reported.

    // HOME/Library/Preferences/Ostrafen (HOME unset: the password database's home).
    static bool PathToUsersOstrafenDir(Path<char>& path, bool create);
    // The user folder / PlatfFullName() / SoftwareVersionDirName().
    bool PathToUsersOstrafenPlatfVerDir(Path<char>& path, bool create);
    // "ver" and the version to tenths: ver5.5 for 5.51.
    DynamicString<char> SoftwareVersionDirName();
    static bool DefaultPathToUsersOstrafenPresetssDir(Path<char>& path);
    // The user folder (always created) / "kaldo.log".
    static bool PathToUsersOstrafenLogFile(Path<char>& path, bool create);
    // HOME/Applications/Ostrafen.
    static bool PathToProgramsOstrafenDir(Path<char>& path, bool create);
    bool PathToProgramsOstrafenPlatfDir(Path<char>& path, bool create);
    bool PathToParamMapFile(Path<char>& path);
    // The per-user, per-version folder / "lang.cfg".
    bool PathToLangCfg(Path<char>& path, bool create);
    // The per-user, per-version folder / "options.cfg" (the options record; the options tree is
    // the same path with "g" appended). A host may keep its options elsewhere.
    virtual bool PathToOptionsCfg(Path<char>& path, bool create);
    // The application bundle that contains the running executable.
    static bool PathToCurrentExe(Path<char>& path);
    // The walk of PathToCurrentExe: cuts path to its innermost component that ends in ".app";
    // false (and an empty path) when there is none.
    static bool FindEnclosingBundle(Path<char>& path);

    // ---- files and folders ---------------------------------------------------------------
    static bool MakeDir(const char* path);
    static bool IsDir(const char* path);
    static bool IsFile(const char* path);
    // A plain file of data (links followed): no folder, pipe, device or socket, whose open could
    // block or never end. A platform table's IsFile answers for it.
    static bool IsRegularFile(const char* path);
    // The absolute form of path, every link of its longest existing part resolved and the rest
    // appended as given; false when it cannot be told.
    static bool ResolvedPath(const char* path, DynamicString<char>& out);
    static bool DelDir(const char* path);
    static bool DelFile(const char* path);
    // The core's own file calls: every file the core opens, renames over another or removes goes
    // through them (the table's Files first, else the system's call; on Windows UTF-16 paths).
    // OpenFile has fopen's modes; null when it cannot open.
    static std::FILE* OpenFile(const char* path, const char* mode);
    // Replaces to by from (a rename over it, through to the disk where the system can); false
    // leaves both as they were.
    static bool RenameFile(const char* from, const char* to);
    // True when the file was removed; errno set otherwise (ENOENT: there was none).
    static bool RemoveFile(const char* path);
    static bool DelDirRecursive(const char* path, SysIOInfoCallback* callback);
    // Copies the data only. Mode 1 leaves an existing destination alone (true). False when an
    // open, read, write or close fails, or when source and destination are the same file. The
    // destination is never reached through a symbolic link.
    static bool CpyFile(const char* src, const char* dst, e_FileOvrMode mode);
    // Copies a folder's content into another folder, recursively; false at the first failure,
    // and at once when the destination is the source or lies inside it.
    static bool CpyDirContent(const char* src, const char* dst, e_FileOvrMode mode, SysIOInfoCallback* callback);
    static bool DelDirContentBySrc(const char* src, const char* dst, bool removeDirs, SysIOInfoCallback* callback);
    // Files of folder whose names match pattern ("*" matches everything); with recursive, those
    // of its sub-folders after them. Folders whose names end in ".app" are never entered.
    static void ScanFiles(Container<WFILE>& out, const char* folder, const char* pattern, bool recursive);
    static void ScanDirectories(Container<WDIR>& out, const char* folder, const char* pattern, bool recursive);
    static int FileSize(const char* path, std::uint64_t& size);
    static int LastModifTime(const char* path, long& time);
    static int DetectExeBits(const char* path);
    static int ReadTextUTF8FileToDACSTR(const char* path, DynamicString<char>& text);
    static int ReadTextUTF8FileToDASTR(const char* path, DynamicString<char>& text);
    // Through SafeSave: 4 when the file beside cannot be made or the old file cannot be replaced,
    // 6 when the content cannot be written in full; the old content stays in both.
    static int WriteTextUTF8FileFromDACSTR(const char* path, const DynamicString<char>& text);
    // Text files larger than this are refused (status 5).
    static constexpr std::uint64_t kMaxTextFile = 0x7FFFFFF0u;

    // ---- other services ------------------------------------------------------------------
    // Seconds on the monotonic clock, to the millisecond (a platform table may give another clock;
    // an injected source comes first).
    static double Ticks();
    static void DateUTC(DynamicString<char>& text);
    static void CurrentUserName(DynamicString<char>& text);
    // Starts the program with the arguments split into words (no shell is involved). A bundle
    // folder X.app starts X.app/Contents/MacOS/X. Not waited for; elevated is not used here.
    static bool Execute(const Path<char>& app, const DynamicString<char>& args, bool elevated);
    // Opens the document with the program the system associates with it; without a platform
    // table through the web launcher. Not waited for.
    static bool OpenWithDefaultPrg(const DynamicString<char>& document);
    static bool IsKeyPressed(e_Key key);

    // Injectable services. Each setter returns the previous one; null restores the default.
    using KeyStateProvider = bool (*)(e_Key key);  // default: every key up
    static KeyStateProvider SetKeyStateProvider(KeyStateProvider provider);
    using ProgramStarter = bool (*)(const char* program, const char* const* argv);  // default: posix_spawn
    static ProgramStarter SetProgramStarter(ProgramStarter starter);
    using TicksSource = double (*)();  // default: the monotonic clock
    static TicksSource SetTicksSource(TicksSource source);

    // The operating system's bodies of the services that SysIOPlatform lists, installed over the
    // POSIX ones (the Windows table: WinSysIOPlatform of platform/windows). Returns the previous
    // table; null, or a null entry, leaves a service to its POSIX body. The table must outlive
    // its installation.
    static const SysIOPlatform* SetSysIOPlatform(const SysIOPlatform* table);

private:
    static const SysIOPlatform* s_SysIOPlatform;
    Web m_web;
    bool m_messageLatch = false;
};

// The file calls of SysIO::OpenFile, RenameFile and RemoveFile, with their contracts.
struct SysIOFileCalls {
    std::FILE* (*Open)(const char* path, const char* mode);
    bool (*Rename)(const char* from, const char* to);
    bool (*Remove)(const char* path);
};

// The services whose bodies differ by operating system, with the contracts of the SysIO members
// of the same names; the platform and version folder gets the object whose names it joins.
struct SysIOPlatform {
    bool (*PathToUsersOstrafenDir)(Path<char>& path, bool create);
    bool (*PathToUsersOstrafenPlatfVerDir)(SysIO& io, Path<char>& path, bool create);
    const char* (*FileFilterToMask)(e_FileFilter filter);
    const char* (*FileFilterToName)(e_FileFilter filter);
    bool (*MakeDir)(const char* path);
    const SysIOFileCalls* Files;  // all three, or null
    bool (*IsDir)(const char* path);
    bool (*IsFile)(const char* path);
    void (*ScanFiles)(Container<WFILE>& out, const char* folder, const char* pattern, bool recursive);
    void (*ScanDirectories)(Container<WDIR>& out, const char* folder, const char* pattern, bool recursive);
    bool (*IsKeyPressed)(e_Key key);
    ColorVec<float> (*ColorDialog)(const ColorVec<float>& initial, const char* title);
    // The file operations of an installer's table (the text reads and writes go through
    // FileSize and Files).
    bool (*DelDir)(const char* path);
    bool (*DelFile)(const char* path);
    int (*FileSize)(const char* path, std::uint64_t& size);
    bool (*CpyFile)(const char* src, const char* dst, e_FileOvrMode mode);
    bool (*CpyDirContent)(const char* src, const char* dst, e_FileOvrMode mode, SysIOInfoCallback* callback);
    bool (*DelDirRecursive)(const char* path, SysIOInfoCallback* callback);
    bool (*DelDirContentBySrc)(const char* src, const char* dst, bool removeDirs, SysIOInfoCallback* callback);
    int (*DetectExeBits)(const char* path);
    bool (*Execute)(const char* program, const char* args, bool elevated);
    // The Cinema 4D Windows build's own services.
    bool (*OpenWithDefaultPrg)(const char* document);
    bool (*PathToCurrentExe)(Path<char>& path);
    double (*Ticks)();
};

// The process-wide object: a holder of the host's subclass. Empty until first use; ObjDefer then
// creates the object through the installed factory (null while no host layer has installed one).
class SysIOHolder : public SObject<SysIO> {
public:
    constexpr SysIOHolder() noexcept = default;
    SysIO* ObjDefer();
};

extern constinit SysIOHolder sys;

using SysIOFactory = SysIO* (*)();
// Installed by the host layer at start-up, before any use of sys; gives the previous factory.
SysIOFactory SetSysIOFactory(SysIOFactory factory);
