// SysIO: the process-wide object and its factory, the base bodies and the paths composed from the OS bodies.
#include "core/foundation/SysIO.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "core/foundation/SafeSave.h"
#include "core/foundation/SysIOOs.h"

// The portable part of the system services: the process-wide object and the paths composed
// from the platform bodies (posix/ here, windows/ in the Windows builds).

constinit SysIOHolder sys;

namespace {
// Constant-initialised, so the null is in place before any dynamic initialiser runs. A factory
// installed from another source file's static initialisation is therefore not overwritten later.
constinit SysIOFactory g_factory = nullptr;
}  // namespace

// Callers test both the table and the entry they need, since a table may leave entries null.
constinit const SysIOPlatform* SysIO::s_SysIOPlatform = nullptr;

namespace {
constinit bool g_platformOpensFiles = false;
}  // namespace

const SysIOPlatform* SysIO::SetSysIOPlatform(const SysIOPlatform* table)
{
    // The flag is worked out once, at installation. An entry put into Files of a table already
    // installed goes unnoticed until the table is set again. Installing null clears both the table
    // and the flag.
    const SysIOPlatform* previous = s_SysIOPlatform;
    s_SysIOPlatform = table;
    g_platformOpensFiles = table && table->Files;
    return previous;
}

bool sysio_os::PlatformOpensFiles() { return g_platformOpensFiles; }

// ---- the process-wide object -------------------------------------------------------------

SysIOFactory SetSysIOFactory(SysIOFactory factory)
{
    // Replaces only the factory: an object that sys already holds stays, because ObjDefer asks the
    // factory only while there is none.
    SysIOFactory previous = g_factory;
    g_factory = factory;
    return previous;
}

SysIO* SysIOHolder::ObjDefer()
{
    // With no factory, or one that gave null, the holder stays empty and the next call tries
    // again. Callers must therefore be ready for a null result.
    if (!Obj() && g_factory) SetObj(g_factory());
    return Obj();
}

// ---- virtual operations with base bodies -------------------------------------------------

DynamicString<char> SysIO::GetStringDialog(const char*) { return DynamicString<char>(""); }

bool SysIO::MessageErrorLatched(const char* text, const char* text2)
{
    if (m_messageLatch) return false;
    // Set before the message is shown, so a call that arrives while MessageError is still running
    // finds the latch set and does not show a second message.
    m_messageLatch = true;
    MessageError(text, text2);
    return true;
}

ColorVec<float> SysIO::ColorDialog(const ColorVec<float>& initial, const char* title)
{
    if (s_SysIOPlatform && s_SysIOPlatform->ColorDialog) return s_SysIOPlatform->ColorDialog(initial, title);
    return ColorVec<float>(0.0f, 0.0f, 0.0f, 0.0f);
}

const char* SysIO::FileFilterToMask(e_FileFilter filter) const
{
    if (s_SysIOPlatform && s_SysIOPlatform->FileFilterToMask) return s_SysIOPlatform->FileFilterToMask(filter);
    // There is no default case: a value outside the enum drops to the "" at the end, which a
    // caller can tell from the null that means all files.
    switch (filter) {
        case FileFilter_All:
            return nullptr;
        case FileFilter_Text:
            return "txt";
        case FileFilter_Shape1D:
            return "s1d";
        case FileFilter_Shape2D:
            return "s2d";
        case FileFilter_Shape3D:
            return "s3d";
        case FileFilter_Document:
            return "kaldo";
    }
    return "";
}

const char* SysIO::FileFilterToName(e_FileFilter filter) const
{
    if (s_SysIOPlatform && s_SysIOPlatform->FileFilterToName) return s_SysIOPlatform->FileFilterToName(filter);
    return "";
}

DynamicString<char> SysIO::SoftwareVersionDirName()
{
    // Tenths of the version; the small margin keeps 5.3 (5.2999...) at 5.3.
    double v = SoftwareVersion();
    // The floor cuts and does not round: 5.58 gives 55 and so "ver5.5", and 12.04 gives 120 and so
    // "ver12.0". Versions that differ only below a tenth share one folder.
    long long tenths = (long long)std::floor(v * 10.0 + 1e-6);
    DynamicString<char> s;
    s.Printf(64, "ver%lld.%lld", tenths / 10, tenths % 10);
    return s;
}

namespace {

// Joins part with the separator of the paths the installed table gives: one backslash between the
// parts for the Windows table's.
void JoinPlatformPathOf(bool windowsPaths, Path<char>& path, const char* part)
{
    if (!windowsPaths) {
        path.JoinPath(part);
        return;
    }
    // The join is done in a backslash copy of the path, whose text is then put back, because the
    // caller's type joins with its own separator.
    Path<char, '\\'> windows(path);
    windows.JoinPath(part);
    path.SetString(windows.Text());
}

}  // namespace

bool SysIO::PathToUsersOstrafenPlatfVerDir(Path<char>& path, bool create)
{
    // The table's body gets this object because the folder names come from its virtual
    // PlatfFullName and SoftwareVersion.
    if (s_SysIOPlatform && s_SysIOPlatform->PathToUsersOstrafenPlatfVerDir)
        return s_SysIOPlatform->PathToUsersOstrafenPlatfVerDir(*this, path, create);
    if (!PathToUsersOstrafenDir(path, create)) return false;
    path.JoinPath(PlatfFullName());
    // Each level is made before the next is joined, so the parent has been attempted by the time
    // its child is made.
    if (create) MakeDir(path.Text());
    path.JoinPath(SoftwareVersionDirName().Text());
    if (create) MakeDir(path.Text());
    return true;
}

bool SysIO::DefaultPathToUsersOstrafenPresetssDir(Path<char>& path)
{
    if (!PathToUsersOstrafenDir(path, false)) return false;
    // The presence of a table alone selects backslashes, whichever entries it fills in.
    JoinPlatformPathOf(s_SysIOPlatform != nullptr, path, "Presets");
    return true;
}

bool SysIO::PathToUsersOstrafenLogFile(Path<char>& path, bool)
{
    if (!PathToUsersOstrafenDir(path, true)) return false;
    JoinPlatformPathOf(s_SysIOPlatform != nullptr, path, "kaldo.log");
    return true;
}
bool SysIO::PathToProgramsOstrafenPlatfDir(Path<char>& path, bool create)
{
    if (!PathToProgramsOstrafenDir(path, create)) return false;
    JoinPlatformPathOf(s_SysIOPlatform != nullptr, path, PlatfFullName());
    if (create) MakeDir(path.Text());
    return true;
}

bool SysIO::PathToParamMapFile(Path<char>& path)
{
    if (!PathToCurrentDLLDir(path)) return false;
    JoinPlatformPathOf(s_SysIOPlatform != nullptr, path, "param_map.kaldo");
    return true;
}

bool SysIO::PathToOptionsCfg(Path<char>& path, bool create)
{
    // create concerns the folders only; the file itself is not made here. True means that the path
    // could be composed, not that anything exists at it.
    if (!PathToUsersOstrafenPlatfVerDir(path, create)) return false;
    JoinPlatformPathOf(s_SysIOPlatform != nullptr, path, "options.cfg");
    return true;
}

bool SysIO::PathToLangCfg(Path<char>& path, bool create)
{
    if (!PathToUsersOstrafenPlatfVerDir(path, create)) return false;
    JoinPlatformPathOf(s_SysIOPlatform != nullptr, path, "lang.cfg");
    return true;
}

// ---- files and folders over the OS bodies --------------------------------------------------

namespace {

bool AllKeysUp(e_Key) { return false; }

double MonotonicSeconds()
{
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    // The integer division drops everything below a millisecond: 1234567890 ns becomes 1234 ms and
    // then 1.234 s.
    return double(ns / 1000000) / 1000.0;
}

constinit SysIO::KeyStateProvider g_keys = &AllKeysUp;
constinit SysIO::ProgramStarter g_starter = &sysio_os::StartProgram;
constinit Web::Launcher g_launcher = &sysio_os::OpenUrl;
constinit SysIO::TicksSource g_ticks = &MonotonicSeconds;

// Copies the files of one level, then makes each sub-folder in dst and descends into it. With
// b/f.txt in /a and dst /c, it makes /c/b and then copies /a/b/f.txt to /c/b/f.txt. It does not
// make dst itself. The first failure ends the whole walk and leaves what was copied so far. The
// check that dst lies outside src is left to CpyDirContent, which makes it once for the whole
// tree.
bool CpyDirContentInner(const char* src, const char* dst, e_FileOvrMode mode, SysIOInfoCallback* callback)
{
    Container<WFILE> files;
    SysIO::ScanFiles(files, src, "*", false);
    for (int i = 0; i < files.Count(); ++i) {
        Path<char> target(dst, false);
        target.JoinPath(files[i]->name);
        // The notice comes before the attempt, so it also goes out for a file that mode then keeps
        // or whose copy fails.
        if (callback) callback->Info(true, files[i]->fullPath, target.Text());
        if (!SysIO::CpyFile(files[i]->fullPath, target.Text(), mode)) return false;
    }
    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, src, "*", false);
    for (int i = 0; i < dirs.Count(); ++i) {
        Path<char> target(dst, false);
        target.JoinPath(dirs[i]->name);
        // Only a folder that is about to be made is announced; one already there is merged into
        // silently.
        if (!SysIO::IsDir(target.Text())) {
            if (callback) callback->Info(true, nullptr, target.Text());
            if (!SysIO::MakeDir(target.Text())) return false;
        }
        Path<char> from(src, false);
        from.JoinPath(dirs[i]->name);
        if (!CpyDirContentInner(from.Text(), target.Text(), mode, callback)) return false;
    }
    return true;
}

}  // namespace

bool SysIO::FindEnclosingBundle(Path<char>& path)
{
    while (path.Length() > 0) {
        const char* t = path.Text();
        int n = path.Length();
        // The dot is looked for from the last separator on, so only the last component can match.
        // From /Apps/X.app/Contents/MacOS/X the walk drops X, MacOS and Contents in turn and stops
        // at /Apps/X.app. For nested bundles this gives the innermost.
        const char* slash = std::strrchr(t, '/');
        const char* dot = std::strrchr(slash ? slash : t, '.');
        if (t[n - 1] != '/' && t[n - 1] != '\\' && dot && std::strcmp(dot + 1, "app") == 0) return true;
        if (!slash) {
            path.SetString("");
            break;
        }
        // This cut alone leaves a path ending in "/" unchanged; the stripping loop after it is
        // what shortens the path on every round and so ends the walk. A lone "/" becomes empty and
        // gives false.
        path.SetString(t, int(slash - t) + 1);  // keep the last "/"
        while (path.Length() > 0 && path[path.Length() - 1] == '/') path.SetString(path.Text(), path.Length() - 1);
    }
    return false;
}

bool SysIO::DelDirRecursive(const char* path, SysIOInfoCallback* callback)
{
    if (s_SysIOPlatform && s_SysIOPlatform->DelDirRecursive) return s_SysIOPlatform->DelDirRecursive(path, callback);
    // Contents go before the folder that holds them: files, then each sub-folder through its own
    // call, then the folder itself. Each sub-folder is announced once, by that call. A failure
    // stops the work, and what was already deleted stays deleted.
    Container<WFILE> files;
    ScanFiles(files, path, "*", false);
    for (int i = 0; i < files.Count(); ++i) {
        if (callback) callback->Info(false, nullptr, files[i]->fullPath);
        if (!DelFile(files[i]->fullPath)) return false;
    }
    Container<WDIR> dirs;
    ScanDirectories(dirs, path, "*", false);
    for (int i = 0; i < dirs.Count(); ++i)
        if (!DelDirRecursive(dirs[i]->fullPath, callback)) return false;
    if (callback) callback->Info(false, nullptr, path);
    return DelDir(path);
}

bool SysIO::CpyDirContent(const char* src, const char* dst, e_FileOvrMode mode, SysIOInfoCallback* callback)
{
    if (s_SysIOPlatform && s_SysIOPlatform->CpyDirContent)
        return s_SysIOPlatform->CpyDirContent(src, dst, mode, callback);
    // A destination inside the source would make the walk meet its own output: copying /a into
    // /a/b makes /a/b/b, then finds it while scanning /a/b and makes /a/b/b/b, and so on. Paths
    // that cannot be resolved are refused too, as IsInside then answers true.
    if (!src || !dst || sysio_os::IsInside(src, dst)) return false;
    return CpyDirContentInner(src, dst, mode, callback);
}

bool SysIO::DelDirContentBySrc(const char* src, const char* dst, bool removeDirs, SysIOInfoCallback* callback)
{
    if (s_SysIOPlatform && s_SysIOPlatform->DelDirContentBySrc)
        return s_SysIOPlatform->DelDirContentBySrc(src, dst, removeDirs, callback);
    // The scan runs over src, not dst: only names that src also has are deleted, and whatever dst
    // holds beyond them stays. Contents are not compared, so a changed file of the same name goes
    // as well.
    Container<WFILE> files;
    ScanFiles(files, src, "*", false);
    for (int i = 0; i < files.Count(); ++i) {
        Path<char> target(dst, false);
        target.JoinPath(files[i]->name);
        if (IsFile(target.Text())) {
            if (callback) callback->Info(false, nullptr, target.Text());
            if (!DelFile(target.Text())) return false;
        }
    }
    Container<WDIR> dirs;
    ScanDirectories(dirs, src, "*", false);
    for (int i = 0; i < dirs.Count(); ++i) {
        Path<char> target(dst, false);
        target.JoinPath(dirs[i]->name);
        // The nested pass comes before DelDir, so the names shared with src have been dealt with
        // before the folder's own removal is tried.
        DelDirContentBySrc(dirs[i]->fullPath, target.Text(), removeDirs, callback);
        if (removeDirs && IsDir(target.Text())) {
            if (callback) callback->Info(false, nullptr, target.Text());
            DelDir(target.Text());
        }
    }
    return true;
}

int SysIO::ReadTextUTF8FileToDACSTR(const char* path, DynamicString<char>& text)
{
    std::uint64_t size = 0;
    // Asking for the size first tells a missing file or a folder (status 1) from one that exists
    // but cannot be opened (status 3). text is touched only once the whole read has succeeded.
    int s = FileSize(path, size);
    if (s != FileStatus_Ok) return s;
    // Checked before the allocation; within the limit, the size plus the closing zero still fits a
    // 32-bit int.
    if (size > kMaxTextFile) return FileStatus_ReadFailed;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[size_t(size) + 1]);
    if (!buf) return FileStatus_ReadFailed;
    std::FILE* f = OpenFile(path, "rb");
    if (!f) return FileStatus_OpenReadFailed;
    // An empty file skips the read and ends as an empty text with status Ok. Fewer bytes than the
    // size told count as a failure, not as a shorter text.
    if (size != 0 && std::fread(buf.get(), 1, size_t(size), f) != size_t(size)) {
        std::fclose(f);
        return FileStatus_ReadFailed;
    }
    std::fclose(f);
    buf[size_t(size)] = 0;
    text.SetString(buf.get());  // ends at the file's first zero byte
    return FileStatus_Ok;
}

int SysIO::ReadTextUTF8FileToDASTR(const char* path, DynamicString<char>& text)
{
    // The build's strings are UTF-8 already.
    return ReadTextUTF8FileToDACSTR(path, text);
}

int SysIO::WriteTextUTF8FileFromDACSTR(const char* path, const DynamicString<char>& text)
{
    // Through a file beside that replaces the old one: a failed write keeps the old content.
    SafeSave save;
    std::FILE* f = path ? save.Open(path) : nullptr;
    if (!f) return FileStatus_OpenWriteFailed;
    bool ok = true;
    // An empty text writes nothing and still counts as success, so the file is replaced by an
    // empty one.
    if (text.Length() > 0) ok = std::fwrite(text.Text(), 1, size_t(text.Length()), f) == size_t(text.Length());
    // Finish gets the outcome of the write and must succeed before Replace runs; otherwise an
    // incomplete file could take the old one's place.
    if (!save.Finish(ok)) return FileStatus_WriteFailed;
    // The old file could not be replaced (a read-only or locked one): it was not open for writing.
    return save.Replace() ? FileStatus_Ok : FileStatus_OpenWriteFailed;
}

int SysIO::FileSize(const char* path, std::uint64_t& size)
{
    // A null path never reaches the table; it is answered as Missing below. In the body below,
    // size changes only on Ok, so a caller's earlier value survives a failure.
    if (path && s_SysIOPlatform && s_SysIOPlatform->FileSize) return s_SysIOPlatform->FileSize(path, size);
    std::uint64_t bytes = 0;
    long time = 0;
    const int s = path ? sysio_os::FileFacts(path, bytes, time) : FileStatus_Missing;
    if (s == FileStatus_Ok) size = bytes;
    return s;
}

int SysIO::LastModifTime(const char* path, long& time)
{
    std::uint64_t bytes = 0;
    long modified = 0;
    // No table entry exists for this service, so the system's body answers even while a table is
    // installed.
    const int s = path ? sysio_os::FileFacts(path, bytes, modified) : FileStatus_Missing;
    if (s == FileStatus_Ok) time = modified;
    return s;
}

int SysIO::DetectExeBits(const char* path)
{
    if (path && s_SysIOPlatform && s_SysIOPlatform->DetectExeBits) return s_SysIOPlatform->DetectExeBits(path);
    return -1;
}

void SysIO::DateUTC(DynamicString<char>& text)
{
    std::tm tm{};
    sysio_os::UtcNow(tm);
    // tm_mon counts from 0 and tm_year from 1900: day 7, month 2 and year 100 print as
    // "07.03.2000".
    text.Printf(128, "%02d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
}

double SysIO::Ticks()
{
    // The table's clock is used only while the source is still the default, so an injected source
    // wins over it. Setting the source back to null brings the table's clock back.
    if (g_ticks == &MonotonicSeconds && s_SysIOPlatform && s_SysIOPlatform->Ticks) return s_SysIOPlatform->Ticks();
    return g_ticks();
}

SysIO::TicksSource SysIO::SetTicksSource(TicksSource source)
{
    TicksSource old = g_ticks;
    g_ticks = source ? source : &MonotonicSeconds;
    return old;
}

bool SysIO::Execute(const Path<char>& app, const DynamicString<char>& args, bool elevated)
{
    if (app.Length() == 0) return false;
    // The table gets the arguments as one unsplit string, and it alone learns of elevated.
    if (s_SysIOPlatform && s_SysIOPlatform->Execute) return s_SysIOPlatform->Execute(app.Text(), args.Text(), elevated);
    Path<char> program(app.Text(), false);
    // Trailing separators must go first, or the search for the last "/" would find an empty name.
    // "/Apps/X.app/" becomes "/Apps/X.app", the stem "X", and the program
    // "/Apps/X.app/Contents/MacOS/X".
    program.DelEndSeparators();
    if (kPathSeparator == '/' && IsDir(program.Text())) {
        // An application bundle (where paths are "/"-separated: Windows has none): its
        // executable is named after the bundle.
        const char* slash = std::strrchr(program.Text(), '/');
        DynamicString<char> stem(slash ? slash + 1 : program.Text());
        if (sysio_os::EndsWithApp(stem.Text())) stem.SetString(stem.Text(), stem.Length() - 4);
        program.JoinPath("Contents/MacOS");
        program.JoinPath(stem.Text());
    }
    Container<DynamicString<char>> words;
    if (args.Length() > 0) args.SeparateArguments(words);
    // Two slots beyond the words: the program's own name in front and the closing null behind. Two
    // words take four slots.
    std::unique_ptr<const char*[]> argv(new (std::nothrow) const char*[size_t(words.Count()) + 2]);
    if (!argv) return false;
    argv[0] = program.Text();
    // A missing word becomes "", since a null here would end the list early and lose the words
    // after it. The entries point into program and words, which live only until this function
    // returns, so a starter that works on later must copy them.
    for (int i = 0; i < words.Count(); ++i) argv[size_t(i) + 1] = words[i] ? words[i]->Text() : "";
    argv[size_t(words.Count()) + 1] = nullptr;
    return g_starter(program.Text(), argv.get());
}

bool SysIO::OpenWithDefaultPrg(const DynamicString<char>& document)
{
    if (document.Length() == 0) return false;
    if (s_SysIOPlatform && s_SysIOPlatform->OpenWithDefaultPrg)
        return s_SysIOPlatform->OpenWithDefaultPrg(document.Text());
    // This is the same launcher that opens web pages, so one set through Web::SetLauncher receives
    // documents too.
    return g_launcher(document.Text());
}

bool SysIO::IsKeyPressed(e_Key key)
{
    if (s_SysIOPlatform && s_SysIOPlatform->IsKeyPressed) return s_SysIOPlatform->IsKeyPressed(key);
    // A provider is asked only about the three keys of the enum; the table's entry above gets the
    // key unchecked.
    if (key < Key_Shift || key > Key_Alt) return false;
    return g_keys(key);
}

SysIO::KeyStateProvider SysIO::SetKeyStateProvider(KeyStateProvider provider)
{
    // The previous provider may be the built-in default; handing it back later restores the
    // earlier state either way. The other setters work alike.
    KeyStateProvider old = g_keys;
    g_keys = provider ? provider : &AllKeysUp;
    return old;
}

SysIO::ProgramStarter SysIO::SetProgramStarter(ProgramStarter starter)
{
    ProgramStarter old = g_starter;
    g_starter = starter ? starter : &sysio_os::StartProgram;
    return old;
}

void Web::OpenWebPage(const char* url)
{
    // A null url is dropped here, so a launcher does not get one by this route.
    if (url) g_launcher(url);
}

Web::Launcher Web::SetLauncher(Launcher launcher)
{
    Launcher old = g_launcher;
    g_launcher = launcher ? launcher : &sysio_os::OpenUrl;
    return old;
}
