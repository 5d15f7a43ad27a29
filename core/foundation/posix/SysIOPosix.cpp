// SysIOPosix: the POSIX bodies of SysIO (paths, files and folders, scans, clock, programs, keys, web launcher).
#include "core/foundation/SysIO.h"
#include "core/foundation/SysIOOs.h"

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

// The environment handed to posix_spawn and posix_spawnp below, so a started program inherits the
// one of this process.
extern char** environ;

namespace {

const char kMaker[] = "Ostrafen";

// ---- programs -----------------------------------------------------------------------------

// Started programs are not waited for, but their end is collected so that none stays behind
// as a zombie of the host.
void ReapLater(pid_t pid)
{
    // The pid is captured by value because the thread outlives this call. If no thread can be
    // started, the program still runs; only the collecting of its end is skipped, and the caller
    // isn't told.
    try {
        std::thread([pid] {
            int status;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
    } catch (const std::system_error&) {
    }
}

// ---- helpers ---------------------------------------------------------------------------

bool HomeFolder(Path<char>& out)
{
    // HOME wins when it is set and not empty; the password database is asked only otherwise.
    const char* home = std::getenv("HOME");
    if (home && *home) {
        out.SetString(home);
        return true;
    }
    long n = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it knows no limit, which the lower bound turns into 1024 bytes; the
    // upper bound keeps the buffer at 1 MiB or less.
    if (n < 1024) n = 1024;
    if (n > 1 << 20) n = 1 << 20;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[size_t(n)]);
    if (!buf) return false;
    passwd pw;
    passwd* found = nullptr;
    // getpwuid_r returns 0 also when the user has no entry and then leaves found null, so both are
    // tested before pw_dir is read. The strings of the entry lie in buf, so they are usable only
    // while buf lives.
    if (getpwuid_r(getuid(), &pw, buf.get(), size_t(n), &found) != 0 || !found || !found->pw_dir || !*found->pw_dir)
        return false;
    out.SetString(found->pw_dir);
    return true;
}

// Builds home folder + below + maker folder: with home /home/u and "/Applications" the path starts
// with /home/u/Applications. Because below is appended as plain text, it must bring its own
// leading slash. True means that the path could be formed; the result of MakeDir is not looked at,
// so the folder may still be absent.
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

// The scans skip these two entries, as descending into them would visit the same folders again
// without end. Names such as ".a" and "..." are ordinary: the third character must be the
// terminator for "..".
bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// The entry's type; when the folder does not give it, from the link itself (never followed).
bool EntryIsDir(const char* folder, const dirent* e)
{
    // A symbolic link has its own type, so a link to a folder isn't a folder here. Recursive scans
    // therefore never descend through a link and can't run in a circle, and ScanFiles lists such a
    // link among the files.
    if (e->d_type != DT_UNKNOWN) return e->d_type == DT_DIR;
    char full[PATH_MAX];
    if (std::snprintf(full, sizeof full, "%s/%s", folder, e->d_name) >= int(sizeof full)) return false;
    struct stat st;
    return lstat(full, &st) == 0 && S_ISDIR(st.st_mode);
}

// Cuts the text to size - 1 characters and always terminates it: with a field of 8, a text of 10
// characters keeps its first 7. The size must be at least 1, since size - 1 would wrap around at
// 0.
void CopyField(char* field, size_t size, const char* text)
{
    size_t n = std::strlen(text);
    if (n >= size) n = size - 1;
    std::memcpy(field, text, n);
    field[n] = 0;
}

constexpr size_t kScanFolderMax = 260;  // folder paths used by the scans
// Counted without the terminator. With a folder path of 250 characters, a name of 7 gives 258 and
// is listed; a name of 8 is left out.
constexpr size_t kScanEntryMax = 258;   // folder + "/" + name

// Without a pattern every name matches. CmpWildcards compares like strcmp, with 0 for a match.
bool MatchName(const char* name, const char* pattern)
{
    if (!pattern) return true;
    DynamicString<char> s(name);
    return s.CmpWildcards(pattern) == 0;
}

// write may take fewer bytes than asked for, so the loop goes on from where it stopped: of 65536
// bytes with 4096 taken, the next call offers the remaining 61440. An interrupted call is
// repeated; another error ends it with part of the data already written.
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

// ENOTDIR means that a parent in the path is no folder, so nothing can exist there and it counts
// as missing like ENOENT. Other errors, such as a denied search right, leave open whether the file
// exists and are told apart as QueryFailed. A folder is reported as missing too, because callers
// ask for files.
int StatStatus(const char* path, struct stat& st)
{
    if (stat(path, &st) != 0) return errno == ENOENT || errno == ENOTDIR ? FileStatus_Missing : FileStatus_QueryFailed;
    if (st.st_mode & 0x4000) return FileStatus_Missing;
    return FileStatus_Ok;
}

}  // namespace

namespace sysio_os {

// The program is taken as a path, without a search through PATH, and argv must end with a null
// pointer. True means the process was started; its exit status is collected by ReapLater and
// dropped.
bool StartProgram(const char* program, const char* const* argv)
{
    pid_t pid;
    if (posix_spawn(&pid, program, nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    ReapLater(pid);
    return true;
}

// Unlike StartProgram this searches PATH for the launcher. The url is one argument of its own and
// passes through no shell, so characters such as & or spaces need no quoting. True tells only that
// the launcher was started.
bool OpenUrl(const char* url)
{
    const char* argv[] = {"xdg-open", url, nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    ReapLater(pid);
    return true;
}

// The absolute form of a path whose tail may not exist yet: the longest existing prefix
// resolved by realpath, the rest appended as given.
bool CanonicalPath(const char* path, DynamicString<char>& out)
{
    // The path is split into head + tail, and each round moves the last component of head to the
    // front of tail until realpath accepts head. For /tmp/new/a.txt with only /tmp present, the
    // heads tried are /tmp/new/a.txt, /tmp/new and /tmp, and the tail grows from a.txt to
    // new/a.txt.
    DynamicString<char> head(path);
    DynamicString<char> tail("");
    for (;;) {
        char resolved[PATH_MAX];
        if (head.Length() > 0 && realpath(head.Text(), resolved)) {
            out.SetString(resolved);
            if (tail.Length() > 0) {
                // A head resolved to "/" already ends with the separator, so none is added and the
                // result doesn't start with two.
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
        // The part starts after the separator found at cut; it has to be copied before head is
        // shortened below.
        DynamicString<char> part(head.Text() + cut + 1);
        if (tail.Length() > 0) part.AddString("/", tail);
        tail = part;
        // Only the leading separator is left of the head, so the root itself is tried next instead
        // of an empty head, which would be taken for a relative path.
        if (cut == 0) {
            head.SetString("/");
        } else {
            head.SetString(head.Text(), cut);
        }
    }
}

// Tells whether dst is src itself or lies below it, comparing the resolved forms so that links and
// relative spellings don't hide it. A common prefix alone is not enough: /a/b is a prefix of
// /a/bc, but the next character is c, so the answer is false; for /a/b/c it is a slash and the
// answer is true. The last test serves src "/", whose own end is the separator.
bool IsInside(const char* src, const char* dst)
{
    DynamicString<char> s, d;
    if (!CanonicalPath(src, s) || !CanonicalPath(dst, d)) return true;  // unknown: refuse
    int n = s.Length();
    if (std::strncmp(s.Text(), d.Text(), size_t(n)) != 0) return false;
    char next = d.Text()[n];
    return next == 0 || next == '/' || (n > 0 && s.Text()[n - 1] == '/');
}

}  // namespace sysio_os

// ---- fixed paths -------------------------------------------------------------------------

bool SysIO::PathToUsersOstrafenDir(Path<char>& path, bool create)
{
    // When a platform table is set and has this entry, it answers instead of the POSIX body; the
    // other methods with such a test work the same way, entry by entry.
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
    if (s_SysIOPlatform && s_SysIOPlatform->PathToCurrentExe) return s_SysIOPlatform->PathToCurrentExe(path);
    // The link to the running executable; grow the buffer until the name fits.
    for (size_t size = 256; size <= (1u << 16); size *= 2) {
        std::unique_ptr<char[]> buf(new (std::nothrow) char[size]);
        if (!buf) return false;
        ssize_t n = readlink("/proc/self/exe", buf.get(), size);
        if (n < 0) return false;
        // readlink adds no terminator and cuts a long name silently, so a result that fills the
        // buffer may be incomplete. A name of 256 bytes is therefore read again with 512, and the
        // length is passed on explicitly. Beyond 65536 bytes the method gives up.
        if (size_t(n) < size) {
            path.SetString(buf.get(), int(n));
            return FindEnclosingBundle(path);
        }
    }
    return false;
}

// ---- files and folders -------------------------------------------------------------------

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
        // No separator goes before the first part, nor after the root, which is one already.
        if (i > 0 && !(text.Length() == 1 && text[0] == '/')) text.AddString("/");
        text.AddString(*parts[i]);
        if (text.Length() == 0) {
            text.SetString("/");
            continue;
        }
        // A component that exists is no failure, which also lets two processes create the same
        // path at once. The process umask takes rights away from 0775.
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

// A pipe or a character device also passes this test, whereas IsRegularFile accepts regular files
// only. stat follows links, so a link counts as what it points to and a dangling one fails.
bool SysIO::IsFile(const char* path)
{
    if (s_SysIOPlatform && s_SysIOPlatform->IsFile) return s_SysIOPlatform->IsFile(path);
    struct stat st;
    return path && stat(path, &st) == 0 && (st.st_mode & 0x4000) == 0;
}

bool SysIO::IsRegularFile(const char* path)
{
    // The platform table is asked through its IsFile entry, so with one set this method and IsFile
    // give the same answer.
    if (s_SysIOPlatform && s_SysIOPlatform->IsFile) return s_SysIOPlatform->IsFile(path);
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool SysIO::ResolvedPath(const char* path, DynamicString<char>& out)
{
    return path && sysio_os::CanonicalPath(path, out);
}

bool SysIO::DelDir(const char* path)
{
    if (path && s_SysIOPlatform && s_SysIOPlatform->DelDir) return s_SysIOPlatform->DelDir(path);
    // rmdir removes only an empty folder; one with content stays and the result is false.
    return path && rmdir(path) == 0;
}

bool SysIO::DelFile(const char* path)
{
    // The DelFile entry comes first; without it RemoveFile still tries the Files entry of the
    // table before it unlinks.
    if (path && s_SysIOPlatform && s_SysIOPlatform->DelFile) return s_SysIOPlatform->DelFile(path);
    return path && RemoveFile(path);
}

std::FILE* SysIO::OpenFile(const char* path, const char* mode)
{
    if (!path || !mode) return nullptr;
    if (s_SysIOPlatform && s_SysIOPlatform->Files) return s_SysIOPlatform->Files->Open(path, mode);
    return std::fopen(path, mode);
}

bool SysIO::RenameFile(const char* from, const char* to)
{
    if (!from || !to) return false;
    if (s_SysIOPlatform && s_SysIOPlatform->Files) return s_SysIOPlatform->Files->Rename(from, to);
    // rename replaces an existing target in one step, which safe_save::RenameOver builds on; it
    // fails when the two paths are on different file systems.
    return std::rename(from, to) == 0;
}

bool SysIO::RemoveFile(const char* path)
{
    if (!path) return false;
    if (s_SysIOPlatform && s_SysIOPlatform->Files) return s_SysIOPlatform->Files->Remove(path);
    // safe_save::RemoveFile reads errno after a false result to recognise a file that was already
    // gone, so no call that may change errno should follow the unlink.
    return unlink(path) == 0;
}

bool SysIO::CpyFile(const char* src, const char* dst, e_FileOvrMode mode)
{
    if (src && dst && s_SysIOPlatform && s_SysIOPlatform->CpyFile) return s_SysIOPlatform->CpyFile(src, dst, mode);
    if (!src || !dst) return false;
    struct stat ds;
    // lstat looks at the link itself, so even a dangling link counts as existing and is left alone
    // under FileOvr_Keep. That mode reports success without opening src.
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
    // This open empties dst, so the checks of the source and of the two being one file have to
    // come before it. O_NOFOLLOW makes it fail when dst is a symbolic link, which covers a link
    // back to src. From here on a failure leaves dst incomplete.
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
    // Some file systems report a failed write only on close, so its result counts for the copy.
    if (close(out) != 0) ok = false;
    return ok;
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
        // Move takes over the entry, so it isn't deleted here. When no entry can be allocated the
        // listing stops, and what was found before stays in out.
        WFILE* f = new (std::nothrow) WFILE;
        if (!f) break;
        std::snprintf(f->fullPath, sizeof f->fullPath, "%s/%s", folder, e->d_name);
        CopyField(f->name, sizeof f->name, e->d_name);
        out.Move(f, 64);
    }
    // A second pass over the same handle visits the subfolders, so the files of a folder come
    // before those below it. The pattern isn't applied to the folder names, and names that
    // EndsWithApp accepts are not entered. The handle stays open during the descent, one for each
    // level.
    if (recursive) {
        rewinddir(d);
        while (const dirent* e = readdir(d)) {
            if (IsDotOrDotDot(e->d_name) || !EntryIsDir(folder, e) || sysio_os::EndsWithApp(e->d_name)) continue;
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
        // Holds the longest accepted entry, 258 characters, with its terminator.
        char full[kScanEntryMax + 2];
        std::snprintf(full, sizeof full, "%s%s%s", folder, endsWithSep ? "" : "/", e->d_name);
        // The pattern decides only what is listed: a folder that doesn't match is still searched
        // for matching ones below it. A parent is listed before its children, and an application
        // folder is listed but not entered.
        if (MatchName(e->d_name, pattern)) {
            WDIR* w = new (std::nothrow) WDIR;
            if (!w) break;
            CopyField(w->fullPath, sizeof w->fullPath, full);
            CopyField(w->name, sizeof w->name, e->d_name);
            out.Move(w, 64);
        }
        if (recursive && !sysio_os::EndsWithApp(e->d_name)) ScanDirectories(out, full, pattern, true);
    }
    closedir(d);
}

// size and time are written only for FileStatus_Ok; with another status they keep what the caller
// put in. The time is the last modification in whole seconds.
int sysio_os::FileFacts(const char* path, std::uint64_t& size, long& time)
{
    struct stat st;
    const int s = StatStatus(path, st);
    if (s == FileStatus_Ok) {
        size = std::uint64_t(st.st_size);
        time = long(st.st_mtime);
    }
    return s;
}

// ---- other services ----------------------------------------------------------------------

void sysio_os::UtcNow(std::tm& tm)
{
    const std::time_t now = std::time(nullptr);
    // gmtime_r fills the caller's structure, whereas gmtime would share one static result between
    // threads.
    gmtime_r(&now, &tm);
}

void SysIO::CurrentUserName(DynamicString<char>& text)
{
    const char* user = std::getenv("USER");
    text.SetString(user ? user : "");
}
