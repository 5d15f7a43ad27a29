// SysIOPosix: the POSIX bodies of SysIO (paths, files and folders, scans, clock, programs, keys, web launcher).
#include "core/foundation/SysIO.h"

// The POSIX bodies of the system services (the macOS calls map to their Linux equivalents).

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

extern char** environ;

namespace {

const char kMaker[] = "Ostrafen";

// ---- injectable services ---------------------------------------------------------------

bool AllKeysUp(e_Key) { return false; }

// Started programs are not waited for, but their end is collected so that none stays behind
// as a zombie of the host.
void ReapLater(pid_t pid)
{
    try {
        std::thread([pid] {
            int status;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
    } catch (const std::system_error&) {
    }
}

bool SpawnProgram(const char* program, const char* const* argv)
{
    pid_t pid;
    if (posix_spawn(&pid, program, nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    ReapLater(pid);
    return true;
}

bool XdgOpen(const char* url)
{
    const char* argv[] = {"xdg-open", url, nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    ReapLater(pid);
    return true;
}

constinit SysIO::KeyStateProvider g_keys = &AllKeysUp;
constinit SysIO::ProgramStarter g_starter = &SpawnProgram;
constinit Web::Launcher g_launcher = &XdgOpen;

// ---- helpers ---------------------------------------------------------------------------

bool HomeFolder(Path<char>& out)
{
    const char* home = std::getenv("HOME");
    if (home && *home) {
        out.SetString(home);
        return true;
    }
    long n = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (n < 1024) n = 1024;
    if (n > 1 << 20) n = 1 << 20;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[size_t(n)]);
    if (!buf) return false;
    passwd pw;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.get(), size_t(n), &found) != 0 || !found || !found->pw_dir || !*found->pw_dir)
        return false;
    out.SetString(found->pw_dir);
    return true;
}

bool HomeBased(Path<char>& path, const char* below, bool create)
{
    path.SetString(nullptr);
    if (!HomeFolder(path)) {
        path.SetString(nullptr);
        return false;
    }
    path.AddString(below);
    path.JoinPath(kMaker);
    if (create) SysIO::MakeDir(path.Text());
    return true;
}

bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

bool EndsWithApp(const char* name)
{
    size_t n = std::strlen(name);
    return n >= 4 && std::strcmp(name + n - 4, ".app") == 0;
}

// The entry's type; when the folder does not give it, from the link itself (never followed).
bool EntryIsDir(const char* folder, const dirent* e)
{
    if (e->d_type != DT_UNKNOWN) return e->d_type == DT_DIR;
    char full[PATH_MAX];
    if (std::snprintf(full, sizeof full, "%s/%s", folder, e->d_name) >= int(sizeof full)) return false;
    struct stat st;
    return lstat(full, &st) == 0 && S_ISDIR(st.st_mode);
}

void CopyField(char* field, size_t size, const char* text)
{
    size_t n = std::strlen(text);
    if (n >= size) n = size - 1;
    std::memcpy(field, text, n);
    field[n] = 0;
}

constexpr size_t kScanFolderMax = 260;  // folder paths used by the scans
constexpr size_t kScanEntryMax = 258;   // folder + "/" + name

bool MatchName(const char* name, const char* pattern)
{
    if (!pattern) return true;
    DynamicString<char> s(name);
    return s.CmpWildcards(pattern) == 0;
}

bool WriteAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

// The absolute form of a path whose tail may not exist yet: the longest existing prefix
// resolved by realpath, the rest appended as given.
bool CanonicalPath(const char* path, DynamicString<char>& out)
{
    DynamicString<char> head(path);
    DynamicString<char> tail("");
    for (;;) {
        char resolved[PATH_MAX];
        if (head.Length() > 0 && realpath(head.Text(), resolved)) {
            out.SetString(resolved);
            if (tail.Length() > 0) {
                if (out.Length() == 0 || out[out.Length() - 1] != '/') out.AddString("/");
                out.AddString(tail);
            }
            return true;
        }
        int cut = head.Length() - 1;
        while (cut >= 0 && head[cut] == '/') --cut;  // trailing separators
        while (cut >= 0 && head[cut] != '/') --cut;
        if (cut < 0) {
            // A relative path none of whose folders exists: relative to the working folder.
            char cwd[PATH_MAX];
            if (!getcwd(cwd, sizeof cwd)) return false;
            DynamicString<char> rest(head.Text());
            if (tail.Length() > 0) rest.AddString("/", tail);
            out.SetString(cwd);
            out.AddString("/", rest);
            return true;
        }
        DynamicString<char> part(head.Text() + cut + 1);
        if (tail.Length() > 0) part.AddString("/", tail);
        tail = part;
        if (cut == 0) {
            head.SetString("/");
        } else {
            head.SetString(head.Text(), cut);
        }
    }
}

// dst is src or lies inside it.
bool IsInside(const char* src, const char* dst)
{
    DynamicString<char> s, d;
    if (!CanonicalPath(src, s) || !CanonicalPath(dst, d)) return true;  // unknown: refuse
    int n = s.Length();
    if (std::strncmp(s.Text(), d.Text(), size_t(n)) != 0) return false;
    char next = d.Text()[n];
    return next == 0 || next == '/' || (n > 0 && s.Text()[n - 1] == '/');
}

bool CpyDirContentInner(const char* src, const char* dst, e_FileOvrMode mode, SysIOInfoCallback* callback)
{
    Container<WFILE> files;
    SysIO::ScanFiles(files, src, "*", false);
    for (int i = 0; i < files.Count(); ++i) {
        Path<char> target(dst, false);
        target.JoinPath(files[i]->name);
        if (callback) callback->Info(true, files[i]->fullPath, target.Text());
        if (!SysIO::CpyFile(files[i]->fullPath, target.Text(), mode)) return false;
    }
    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, src, "*", false);
    for (int i = 0; i < dirs.Count(); ++i) {
        Path<char> target(dst, false);
        target.JoinPath(dirs[i]->name);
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

int StatStatus(const char* path, struct stat& st)
{
    if (stat(path, &st) != 0) return errno == ENOENT || errno == ENOTDIR ? FileStatus_Missing : FileStatus_QueryFailed;
    if (st.st_mode & 0x4000) return FileStatus_Missing;
    return FileStatus_Ok;
}

}  // namespace

// ---- fixed paths -------------------------------------------------------------------------

bool SysIO::PathToUsersOstrafenDir(Path<char>& path, bool create)
{
    if (s_SysIOPlatform && s_SysIOPlatform->PathToUsersOstrafenDir)
        return s_SysIOPlatform->PathToUsersOstrafenDir(path, create);
    return HomeBased(path, "/Library/Preferences", create);
}

bool SysIO::PathToProgramsOstrafenDir(Path<char>& path, bool create)
{
    return HomeBased(path, "/Applications", create);
}

bool SysIO::PathToCurrentExe(Path<char>& path)
{
    // The link to the running executable; grow the buffer until the name fits.
    for (size_t size = 256; size <= (1u << 16); size *= 2) {
        std::unique_ptr<char[]> buf(new (std::nothrow) char[size]);
        if (!buf) return false;
        ssize_t n = readlink("/proc/self/exe", buf.get(), size);
        if (n < 0) return false;
        if (size_t(n) < size) {
            path.SetString(buf.get(), int(n));
            return FindEnclosingBundle(path);
        }
    }
    return false;
}

bool SysIO::FindEnclosingBundle(Path<char>& path)
{
    while (path.Length() > 0) {
        const char* t = path.Text();
        int n = path.Length();
        const char* slash = std::strrchr(t, '/');
        const char* dot = std::strrchr(slash ? slash : t, '.');
        if (t[n - 1] != '/' && t[n - 1] != '\\' && dot && std::strcmp(dot + 1, "app") == 0) return true;
        if (!slash) {
            path.SetString("");
            break;
        }
        path.SetString(t, int(slash - t) + 1);  // keep the last "/"
        while (path.Length() > 0 && path[path.Length() - 1] == '/') path.SetString(path.Text(), path.Length() - 1);
    }
    return false;
}

// ---- files and folders -------------------------------------------------------------------

std::FILE* SysIO::OpenFile(const char* path, const char* mode)
{
    if (s_SysIOPlatform && s_SysIOPlatform->OpenFile) return s_SysIOPlatform->OpenFile(path, mode);
    return path && mode ? std::fopen(path, mode) : nullptr;
}

bool SysIO::PlatformOpensFiles() { return s_SysIOPlatform && s_SysIOPlatform->OpenFile; }

bool SysIO::RenameFile(const char* from, const char* to)
{
    if (s_SysIOPlatform && s_SysIOPlatform->RenameFile) return s_SysIOPlatform->RenameFile(from, to);
    return from && to && ::rename(from, to) == 0;
}

bool SysIO::RemoveFile(const char* path)
{
    if (s_SysIOPlatform && s_SysIOPlatform->RemoveFile) return s_SysIOPlatform->RemoveFile(path);
    return path && (::unlink(path) == 0 || errno == ENOENT);
}

bool SysIO::MakeDir(const char* path)
{
    if (s_SysIOPlatform && s_SysIOPlatform->MakeDir) return s_SysIOPlatform->MakeDir(path);
    if (!path) return false;
    Path<char> p(path, false);
    Container<DynamicString<char>> parts;
    p.DecomposePath(parts);
    if (parts.Count() == 0) return false;
    DynamicString<char> text("");
    for (int i = 0; i < parts.Count(); ++i) {
        if (i > 0 && !(text.Length() == 1 && text[0] == '/')) text.AddString("/");
        text.AddString(*parts[i]);
        if (text.Length() == 0) {
            text.SetString("/");
            continue;
        }
        if (mkdir(text.Text(), 0775) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool SysIO::IsDir(const char* path)
{
    if (s_SysIOPlatform && s_SysIOPlatform->IsDir) return s_SysIOPlatform->IsDir(path);
    struct stat st;
    return path && stat(path, &st) == 0 && (st.st_mode & 0x4000) != 0;
}

bool SysIO::IsFile(const char* path)
{
    if (s_SysIOPlatform && s_SysIOPlatform->IsFile) return s_SysIOPlatform->IsFile(path);
    struct stat st;
    return path && stat(path, &st) == 0 && (st.st_mode & 0x4000) == 0;
}

bool SysIO::DelDir(const char* path) { return path && rmdir(path) == 0; }

bool SysIO::DelFile(const char* path) { return path && unlink(path) == 0; }

bool SysIO::DelDirRecursive(const char* path, SysIOInfoCallback* callback)
{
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

bool SysIO::CpyFile(const char* src, const char* dst, e_FileOvrMode mode)
{
    if (!src || !dst) return false;
    struct stat ds;
    bool exists = lstat(dst, &ds) == 0;
    if (exists && mode == FileOvr_Keep) return true;

    int in = open(src, O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat ss;
    if (fstat(in, &ss) != 0 || S_ISDIR(ss.st_mode) ||
        (exists && ds.st_dev == ss.st_dev && ds.st_ino == ss.st_ino)) {  // copying onto itself would empty it
        close(in);
        return false;
    }
    int out = open(dst, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    static constexpr size_t kChunk = 1 << 16;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[kChunk]);
    if (!buf) ok = false;
    while (ok) {
        ssize_t r = read(in, buf.get(), kChunk);
        if (r < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else if (r == 0) {
            break;
        } else {
            ok = WriteAll(out, buf.get(), size_t(r));
        }
    }
    close(in);
    if (close(out) != 0) ok = false;
    return ok;
}

bool SysIO::CpyDirContent(const char* src, const char* dst, e_FileOvrMode mode, SysIOInfoCallback* callback)
{
    if (!src || !dst || IsInside(src, dst)) return false;
    return CpyDirContentInner(src, dst, mode, callback);
}

bool SysIO::DelDirContentBySrc(const char* src, const char* dst, bool removeDirs, SysIOInfoCallback* callback)
{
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
        DelDirContentBySrc(dirs[i]->fullPath, target.Text(), removeDirs, callback);
        if (removeDirs && IsDir(target.Text())) {
            if (callback) callback->Info(false, nullptr, target.Text());
            DelDir(target.Text());
        }
    }
    return true;
}

void SysIO::ScanFiles(Container<WFILE>& out, const char* folder, const char* pattern, bool recursive)
{
    if (s_SysIOPlatform && s_SysIOPlatform->ScanFiles)
        return s_SysIOPlatform->ScanFiles(out, folder, pattern, recursive);
    // A longer folder path would be cut, and the cut path could name another folder.
    if (!folder || std::strlen(folder) > kScanFolderMax) return;
    DIR* d = opendir(folder);
    if (!d) return;
    const size_t flen = std::strlen(folder);
    while (const dirent* e = readdir(d)) {
        if (IsDotOrDotDot(e->d_name) || EntryIsDir(folder, e)) continue;
        if (flen + 1 + std::strlen(e->d_name) > kScanEntryMax) continue;
        if (!MatchName(e->d_name, pattern)) continue;
        WFILE* f = new (std::nothrow) WFILE;
        if (!f) break;
        std::snprintf(f->fullPath, sizeof f->fullPath, "%s/%s", folder, e->d_name);
        CopyField(f->name, sizeof f->name, e->d_name);
        out.Move(f, 64);
    }
    if (recursive) {
        rewinddir(d);
        while (const dirent* e = readdir(d)) {
            if (IsDotOrDotDot(e->d_name) || !EntryIsDir(folder, e) || EndsWithApp(e->d_name)) continue;
            char sub[PATH_MAX];
            if (std::snprintf(sub, sizeof sub, "%s/%s", folder, e->d_name) >= int(sizeof sub)) continue;
            ScanFiles(out, sub, pattern, true);
        }
    }
    closedir(d);
}

void SysIO::ScanDirectories(Container<WDIR>& out, const char* folder, const char* pattern, bool recursive)
{
    if (s_SysIOPlatform && s_SysIOPlatform->ScanDirectories)
        return s_SysIOPlatform->ScanDirectories(out, folder, pattern, recursive);
    if (!folder || std::strlen(folder) > kScanFolderMax) return;
    DIR* d = opendir(folder);
    if (!d) return;
    const size_t flen = std::strlen(folder);
    const bool endsWithSep = flen > 0 && folder[flen - 1] == '/';
    while (const dirent* e = readdir(d)) {
        if (IsDotOrDotDot(e->d_name) || !EntryIsDir(folder, e)) continue;
        if (flen + 1 + std::strlen(e->d_name) > kScanEntryMax) continue;
        char full[kScanEntryMax + 2];
        std::snprintf(full, sizeof full, "%s%s%s", folder, endsWithSep ? "" : "/", e->d_name);
        if (MatchName(e->d_name, pattern)) {
            WDIR* w = new (std::nothrow) WDIR;
            if (!w) break;
            CopyField(w->fullPath, sizeof w->fullPath, full);
            CopyField(w->name, sizeof w->name, e->d_name);
            out.Move(w, 64);
        }
        if (recursive && !EndsWithApp(e->d_name)) ScanDirectories(out, full, pattern, true);
    }
    closedir(d);
}

int SysIO::FileSize(const char* path, std::uint64_t& size)
{
    struct stat st;
    int s = path ? StatStatus(path, st) : FileStatus_Missing;
    if (s == FileStatus_Ok) size = std::uint64_t(st.st_size);
    return s;
}

int SysIO::LastModifTime(const char* path, long& time)
{
    struct stat st;
    int s = path ? StatStatus(path, st) : FileStatus_Missing;
    if (s == FileStatus_Ok) time = long(st.st_mtime);
    return s;
}

int SysIO::DetectExeBits(const char*) { return -1; }

int SysIO::ReadTextUTF8FileToDACSTR(const char* path, DynamicString<char>& text)
{
    std::uint64_t size = 0;
    int s = FileSize(path, size);
    if (s != FileStatus_Ok) return s;
    if (size > kMaxTextFile) return FileStatus_ReadFailed;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[size_t(size) + 1]);
    if (!buf) return FileStatus_ReadFailed;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return FileStatus_OpenReadFailed;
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
    std::FILE* f = path ? std::fopen(path, "wb") : nullptr;
    if (!f) return FileStatus_OpenWriteFailed;
    bool ok = true;
    if (text.Length() > 0) ok = std::fwrite(text.Text(), 1, size_t(text.Length()), f) == size_t(text.Length());
    if (std::fclose(f) != 0) ok = false;
    return ok ? FileStatus_Ok : FileStatus_WriteFailed;
}

// ---- other services ----------------------------------------------------------------------

static double MonotonicSeconds()
{
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    return double(ns / 1000000) / 1000.0;
}

static constinit SysIO::TicksSource g_ticks = &MonotonicSeconds;

double SysIO::Ticks() { return g_ticks(); }

SysIO::TicksSource SysIO::SetTicksSource(TicksSource source)
{
    TicksSource old = g_ticks;
    g_ticks = source ? source : &MonotonicSeconds;
    return old;
}

void SysIO::DateUTC(DynamicString<char>& text)
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    text.Printf(128, "%02d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
}

void SysIO::CurrentUserName(DynamicString<char>& text)
{
    const char* user = std::getenv("USER");
    text.SetString(user ? user : "");
}

bool SysIO::Execute(const Path<char>& app, const DynamicString<char>& args, bool)
{
    if (app.Length() == 0) return false;
    Path<char> program(app.Text(), false);
    program.DelEndSeparators();
    if (IsDir(program.Text())) {
        // An application bundle: its executable is named after the bundle.
        const char* slash = std::strrchr(program.Text(), '/');
        DynamicString<char> stem(slash ? slash + 1 : program.Text());
        if (EndsWithApp(stem.Text())) stem.SetString(stem.Text(), stem.Length() - 4);
        program.JoinPath("Contents/MacOS");
        program.JoinPath(stem.Text());
    }
    Container<DynamicString<char>> words;
    if (args.Length() > 0) args.SeparateArguments(words);
    std::unique_ptr<const char*[]> argv(new (std::nothrow) const char*[size_t(words.Count()) + 2]);
    if (!argv) return false;
    argv[0] = program.Text();
    for (int i = 0; i < words.Count(); ++i) argv[size_t(i) + 1] = words[i] ? words[i]->Text() : "";
    argv[size_t(words.Count()) + 1] = nullptr;
    return g_starter(program.Text(), argv.get());
}

bool SysIO::IsKeyPressed(e_Key key)
{
    if (s_SysIOPlatform && s_SysIOPlatform->IsKeyPressed) return s_SysIOPlatform->IsKeyPressed(key);
    if (key < Key_Shift || key > Key_Alt) return false;
    return g_keys(key);
}

SysIO::KeyStateProvider SysIO::SetKeyStateProvider(KeyStateProvider provider)
{
    KeyStateProvider old = g_keys;
    g_keys = provider ? provider : &AllKeysUp;
    return old;
}

SysIO::ProgramStarter SysIO::SetProgramStarter(ProgramStarter starter)
{
    ProgramStarter old = g_starter;
    g_starter = starter ? starter : &SpawnProgram;
    return old;
}

void Web::OpenWebPage(const char* url)
{
    if (url) g_launcher(url);
}

Web::Launcher Web::SetLauncher(Launcher launcher)
{
    Launcher old = g_launcher;
    g_launcher = launcher ? launcher : &XdgOpen;
    return old;
}
