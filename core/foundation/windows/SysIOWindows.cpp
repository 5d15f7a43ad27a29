// SysIOWindows: the Windows bodies of SysIO (paths, files and folders, scans, programs, web
// launcher) with UTF-16 text at every call. A Windows host installs platform/windows' table over
// the per-user folders, folder, scan and file services; these bodies serve without it (the
// core's own tests), with the per-user folders under HOME as on POSIX.
#include "core/foundation/SysIO.h"

#include <windows.h>

#include <shellapi.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <wchar.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

#include "core/foundation/SysIOOs.h"
#include "core/foundation/windows/WinText.h"

namespace {

const char kMaker[] = "Ostrafen";

// The home folder: HOME, else the profile (USERPROFILE).
bool HomeFolder(Path<char>& out)
{
    for (const wchar_t* name : {L"HOME", L"USERPROFILE"}) {
        const wchar_t* value = _wgetenv(name);
        DynamicString<char> text;
        // An empty value, or one Utf8Of cannot convert, counts as unset and the next variable is
        // tried.
        if (value && *value && Utf8Of(value, text)) {
            out.SetString(text.Text());
            return true;
        }
    }
    return false;
}

// Without the platform's table (the core's own tests) the folders are laid out as on POSIX.
bool HomeBased(Path<char>& path, std::initializer_list<const char*> below, bool create)
{
    path.SetString(nullptr);
    if (!HomeFolder(path)) {
        path.SetString(nullptr);
        return false;
    }
    // For {"Library", "Preferences"} the result is the home folder, then Library, Preferences and
    // the kMaker folder.
    for (const char* part : below) path.JoinPath(part);
    path.JoinPath(kMaker);
    // The return value says only that the path was formed; the outcome of MakeDir does not change
    // it.
    if (create) SysIO::MakeDir(path.Text());
    return true;
}

bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Copies at most size - 1 bytes and always terminates: with size 4, "abcdef" becomes "abc". The
// size must be at least 1, because size - 1 would wrap around for 0.
void CopyField(char* field, size_t size, const char* text)
{
    size_t n = std::strlen(text);
    if (n >= size) n = size - 1;
    std::memcpy(field, text, n);
    field[n] = 0;
}

constexpr size_t kScanFolderMax = 260;
// Byte limit for folder, one separator and name together. ScanDirectories sizes its buffer from
// it, so 258 + 2 = 260 bytes leave room for the terminator.
constexpr size_t kScanEntryMax = 258;

// A null pattern accepts every name; otherwise CmpWildcards answers 0 for a match.
bool MatchName(const char* name, const char* pattern)
{
    if (!pattern) return true;
    DynamicString<char> s(name);
    return s.CmpWildcards(pattern) == 0;
}

// Runs f(name, isDir) for each entry of the folder but "." and ".."; false when it cannot be
// read. Links and junctions count as files: a scan never enters them.
template <class F>
bool ForEachEntry(const char* folder, F&& f)
{
    std::wstring search;
    if (!WideOf(folder, search)) return false;
    // "C:\data" and "C:\data\" both become "C:\data\*", without a doubled separator.
    if (!search.empty() && search.back() != L'/' && search.back() != L'\\') search += L'\\';
    search += L'*';
    WIN32_FIND_DATAW data;
    const HANDLE h = FindFirstFileW(search.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return false;
    do {
        DynamicString<char> name;
        // In a do-while loop continue goes to the condition, so FindNextFileW still advances past
        // a skipped entry.
        if (!Utf8Of(data.cFileName, name) || IsDotOrDotDot(name.Text())) continue;
        const DWORD a = data.dwFileAttributes;
        f(name.Text(), (a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT));
    } while (FindNextFileW(h, &data));
    FindClose(h);
    return true;
}

bool StatWide(const char* path, struct _stat64& st)
{
    std::wstring wide;
    if (!WideOf(path, wide)) {
        // Callers read errno after a failure, so it must not keep the value of some earlier call.
        errno = EINVAL;
        return false;
    }
    return _wstat64(wide.c_str(), &st) == 0;
}

// A name longer than a component may be (255 units) cannot name a file: the query failed.
bool HasOverlongName(const char* path)
{
    size_t run = 0;
    for (const char* p = path; *p; ++p) {
        // The count restarts at each separator, so it measures one component: 255 is accepted and
        // 256 is not.
        run = IsSeparator(*p) ? 0 : run + 1;
        if (run > 255) return true;
    }
    return false;
}

// Sorts a failed query into "not there" and "could not tell". A folder is reported as Missing too,
// since only files are asked about here.
int StatStatus(const char* path, struct _stat64& st)
{
    if (!StatWide(path, st)) {
        // Must come before the errno test, as an overlong name could otherwise be taken for a file
        // that is merely missing.
        if (HasOverlongName(path)) return FileStatus_QueryFailed;
        return errno == ENOENT || errno == ENOTDIR ? FileStatus_Missing : FileStatus_QueryFailed;
    }
    if (st.st_mode & _S_IFDIR) return FileStatus_Missing;
    return FileStatus_Ok;
}

// One argument as CommandLineToArgvW reads it back.
void Quote(std::wstring& line, const std::wstring& arg)
{
    // Without blanks or quotes the argument goes in as it is, backslashes included. An empty one
    // needs the quotes, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        // Backslashes are special only in front of a quote: there each is doubled and one more
        // escapes the quote, so one backslash and a quote become three backslashes and a quote.
        // Before any other character the held-back backslashes are written unchanged.
        line.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
        slashes = 0;
        line += c;
    }
    // The closing quote follows, so trailing backslashes are doubled to keep them from escaping
    // it.
    line.append(2 * slashes, L'\\');
    line += L'"';
}

std::filesystem::path FsPath(const std::wstring& wide) { return std::filesystem::path(wide); }

}  // namespace

namespace sysio_os {

// Starts the program without waiting for it; true means only that the process was created. argv
// must end with a null pointer, and its first entry is the program's own name as the new process
// will see it.
bool StartProgram(const char* program, const char* const* argv)
{
    std::wstring app, line, arg;
    if (!WideOf(program, app)) return false;
    for (int i = 0; argv[i]; ++i) {
        if (!WideOf(argv[i], arg)) return false;
        if (i > 0) line += L' ';
        Quote(line, arg);
    }
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, so it gets the string's own modifiable
    // buffer.
    if (!CreateProcessW(app.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &info))
        return false;
    // Closing the handles gives up only this process's hold on them; the new program keeps
    // running.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}

bool OpenUrl(const char* url)
{
    std::wstring wide;
    if (!WideOf(url, wide)) return false;
    // ShellExecuteW reports success as a value above 32 and errors as smaller ones, so the
    // returned handle is compared as a number.
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) >
           32;
}

// Compared without case, as Windows names are.
bool IsInside(const char* src, const char* dst)
{
    std::wstring s, d;
    // A path that cannot be converted or resolved counts as inside, so false is given only when
    // both paths are known.
    if (!WideOf(src, s) || !WideOf(dst, d)) return true;
    std::error_code error;
    std::wstring a = std::filesystem::weakly_canonical(FsPath(s), error).make_preferred().wstring();
    if (error) return true;
    std::wstring b = std::filesystem::weakly_canonical(FsPath(d), error).make_preferred().wstring();
    if (error) return true;
    while (a.size() > 1 && a.back() == L'\\') a.pop_back();
    // The first test is a plain prefix comparison, which "C:\ab" would pass against "C:\a". The
    // next line therefore asks for a separator after the prefix or for equal lengths; a folder
    // counts as inside itself.
    if (b.size() < a.size() || _wcsnicmp(a.c_str(), b.c_str(), a.size()) != 0) return false;
    return b.size() == a.size() || b[a.size()] == L'\\' || a.back() == L'\\';
}

}  // namespace sysio_os

// ---- fixed paths -------------------------------------------------------------------------

bool SysIO::PathToUsersOstrafenDir(Path<char>& path, bool create)
{
    if (s_SysIOPlatform && s_SysIOPlatform->PathToUsersOstrafenDir)
        return s_SysIOPlatform->PathToUsersOstrafenDir(path, create);
    return HomeBased(path, {"Library", "Preferences"}, create);
}

bool SysIO::PathToProgramsOstrafenDir(Path<char>& path, bool create)
{
    // Unlike PathToUsersOstrafenDir, this does not ask s_SysIOPlatform first.
    return HomeBased(path, {"Applications"}, create);
}

// No bundles on Windows: the program itself.
bool SysIO::PathToCurrentExe(Path<char>& path)
{
    if (s_SysIOPlatform && s_SysIOPlatform->PathToCurrentExe) return s_SysIOPlatform->PathToCurrentExe(path);
    std::wstring units(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, units.data(), DWORD(units.size()));
        if (n == 0) return false;
        // A result equal to the buffer size means the path was cut, so only a smaller one is
        // complete. The buffer doubles from 260 units, and the search gives up once a buffer of
        // 32768 units or more has been too small.
        if (n < units.size()) {
            // Drops the unused tail, so the string holds just the path.
            units.resize(n);
            break;
        }
        if (units.size() >= (1u << 15)) return false;
        units.resize(units.size() * 2);
    }
    DynamicString<char> text;
    if (!Utf8Of(units.c_str(), text)) return false;
    path.SetString(text.Text());
    return true;
}

// ---- files and folders -------------------------------------------------------------------

bool SysIO::MakeDir(const char* path)
{
    if (s_SysIOPlatform && s_SysIOPlatform->MakeDir) return s_SysIOPlatform->MakeDir(path);
    if (!path || !*path) return false;
    std::wstring wide;
    if (!WideOf(path, wide)) return false;
    // Each level in turn; a drive ("C:") or the root names no level to make.
    for (size_t i = 1; i <= wide.size(); ++i) {
        // Runs one step past the last character so that the final level is made as well. "C:\a\b"
        // gives the levels "C:", "C:\a" and "C:\a\b", of which the first is skipped below.
        if (i < wide.size() && wide[i] != L'/' && wide[i] != L'\\') continue;
        const std::wstring level = wide.substr(0, i);
        // Also passes over the empty levels that doubled or trailing separators produce.
        if (level.back() == L':' || level.back() == L'/' || level.back() == L'\\') continue;
        // A level that already exists is no failure. Levels made before a later one fails are left
        // in place.
        if (_wmkdir(level.c_str()) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool SysIO::IsDir(const char* path)
{
    if (s_SysIOPlatform && s_SysIOPlatform->IsDir) return s_SysIOPlatform->IsDir(path);
    struct _stat64 st;
    return path && StatWide(path, st) && (st.st_mode & _S_IFDIR) != 0;
}

bool SysIO::IsFile(const char* path)
{
    if (s_SysIOPlatform && s_SysIOPlatform->IsFile) return s_SysIOPlatform->IsFile(path);
    struct _stat64 st;
    // Whatever exists and is not a folder counts; IsRegularFile is stricter and also rules out
    // devices.
    return path && StatWide(path, st) && (st.st_mode & _S_IFDIR) == 0;
}

bool SysIO::IsRegularFile(const char* path)
{
    // The platform table is asked through the same IsFile entry, so with a table installed both
    // queries give the same answer.
    if (s_SysIOPlatform && s_SysIOPlatform->IsFile) return s_SysIOPlatform->IsFile(path);
    struct _stat64 st;
    return path && StatWide(path, st) && (st.st_mode & _S_IFMT) == _S_IFREG;
}

// The absolute form of a path whose tail may not exist yet: the longest existing prefix resolved,
// the rest appended as given.
bool SysIO::ResolvedPath(const char* path, DynamicString<char>& out)
{
    std::wstring wide;
    if (!path || !WideOf(path, wide)) return false;
    std::error_code ec;
    // The error_code form reports failure through ec instead of throwing, and the failure then
    // becomes false.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::path(wide), ec);
    if (ec) return false;
    return Utf8Of(resolved.wstring().c_str(), out);
}

bool SysIO::DelDir(const char* path)
{
    if (path && s_SysIOPlatform && s_SysIOPlatform->DelDir) return s_SysIOPlatform->DelDir(path);
    std::wstring wide;
    // _wrmdir removes only an empty folder, so the contents have to be deleted first.
    return path && WideOf(path, wide) && _wrmdir(wide.c_str()) == 0;
}

bool SysIO::DelFile(const char* path)
{
    if (path && s_SysIOPlatform && s_SysIOPlatform->DelFile) return s_SysIOPlatform->DelFile(path);
    // RemoveFile consults the table's Files service itself, so a table without DelFile can still
    // take over here.
    return path && RemoveFile(path);
}

std::FILE* SysIO::OpenFile(const char* path, const char* mode)
{
    if (!path || !mode) return nullptr;
    if (s_SysIOPlatform && s_SysIOPlatform->Files) return s_SysIOPlatform->Files->Open(path, mode);
    std::wstring wide, wideMode;
    if (!WideOf(path, wide) || !WideOf(mode, wideMode)) {
        // Sets errno as a failed _wfopen would, so callers can treat both failures alike.
        errno = EINVAL;
        return nullptr;
    }
    return _wfopen(wide.c_str(), wideMode.c_str());
}

bool SysIO::RenameFile(const char* from, const char* to)
{
    if (!from || !to) return false;
    if (s_SysIOPlatform && s_SysIOPlatform->Files) return s_SysIOPlatform->Files->Rename(from, to);
    std::wstring a, b;
    if (!WideOf(from, a) || !WideOf(to, b)) return false;
    // Without the replace flag an existing target would make the move fail. Write-through makes
    // the call return only after the move is on disk, which safe_save::SyncFolderOf depends on.
    // Copying is not allowed, so a move to another volume fails.
    return MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool SysIO::RemoveFile(const char* path)
{
    if (!path) return false;
    if (s_SysIOPlatform && s_SysIOPlatform->Files) return s_SysIOPlatform->Files->Remove(path);
    std::wstring wide;
    if (!WideOf(path, wide)) {
        // safe_save::RemoveFile takes ENOENT as success, so a leftover errno must not be seen
        // after a failed conversion.
        errno = EINVAL;
        return false;
    }
    return _wremove(wide.c_str()) == 0;
}

bool SysIO::CpyFile(const char* src, const char* dst, e_FileOvrMode mode)
{
    if (src && dst && s_SysIOPlatform && s_SysIOPlatform->CpyFile) return s_SysIOPlatform->CpyFile(src, dst, mode);
    std::wstring from, to;
    if (!src || !dst || !WideOf(src, from) || !WideOf(dst, to)) return false;
    const bool exists = GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES;
    // With FileOvr_Keep an existing destination is a success, and the source is not even opened.
    if (exists && mode == FileOvr_Keep) return true;
    const HANDLE in = CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION inInfo;
    // The file information serves twice: to refuse a folder as source, and to compare identities
    // below.
    if (!GetFileInformationByHandle(in, &inInfo) || (inInfo.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(in);
        return false;
    }
    if (exists) {
        // Copying onto itself would empty it.
        const HANDLE same =
            CreateFileW(to.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        BY_HANDLE_FILE_INFORMATION outInfo;
        // Volume serial number and file index identify a file whatever its path, so another
        // spelling or a hard link to the source is recognised. The handle is opened on a link
        // itself, not on its target, so a link pointing to the source is not mistaken for it and
        // gets replaced further down.
        const bool itself = same != INVALID_HANDLE_VALUE && GetFileInformationByHandle(same, &outInfo) &&
                            outInfo.dwVolumeSerialNumber == inInfo.dwVolumeSerialNumber &&
                            outInfo.nFileIndexHigh == inInfo.nFileIndexHigh &&
                            outInfo.nFileIndexLow == inInfo.nFileIndexLow;
        if (same != INVALID_HANDLE_VALUE) CloseHandle(same);
        if (itself) {
            CloseHandle(in);
            return false;
        }
    }
    // A link at the destination is replaced, never followed.
    if (exists && (GetFileAttributesW(to.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT)) DeleteFileW(to.c_str());
    // CREATE_ALWAYS empties an existing file, which is why the identity check has to come first.
    // Share mode 0 keeps others from opening the file while it is written.
    const HANDLE out =
        CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        CloseHandle(in);
        return false;
    }
    bool ok = true;
    static constexpr DWORD kChunk = 1 << 16;
    std::string buf(kChunk, '\0');
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, buf.data(), kChunk, &got, nullptr)) {
            ok = false;
            break;
        }
        // A successful read of zero bytes marks the end of the file.
        if (got == 0) break;
        DWORD put = 0;
        if (!WriteFile(out, buf.data(), got, &put, nullptr) || put != got) {
            ok = false;
            break;
        }
    }
    CloseHandle(in);
    // An error can still surface on closing the written file, so this result counts as well.
    if (!CloseHandle(out)) ok = false;
    return ok;
}

void SysIO::ScanFiles(Container<WFILE>& out, const char* folder, const char* pattern, bool recursive)
{
    if (s_SysIOPlatform && s_SysIOPlatform->ScanFiles)
        return s_SysIOPlatform->ScanFiles(out, folder, pattern, recursive);
    // Recursive calls come through here too, so a subfolder whose path has grown too long is
    // passed over without an error.
    if (!folder || std::strlen(folder) > kScanFolderMax) return;
    const size_t flen = std::strlen(folder);
    ForEachEntry(folder, [&](const char* name, bool isDir) {
        // Entries that are too long or do not match are skipped, and the scan goes on.
        if (isDir || flen + 1 + std::strlen(name) > kScanEntryMax || !MatchName(name, pattern)) return;
        WFILE* f = new (std::nothrow) WFILE;
        if (!f) return;
        std::snprintf(f->fullPath, sizeof f->fullPath, "%s/%s", folder,
                      name);  // doubled after a separator, as on POSIX
        CopyField(f->name, sizeof f->name, name);
        out.Move(f, 64);
    });
    // Subfolders take a second pass, so a folder's own files come before those found below it.
    if (!recursive) return;
    ForEachEntry(folder, [&](const char* name, bool isDir) {
        // Folders that EndsWithApp recognises are not entered. The pattern is not applied to
        // subfolder names; it selects files only.
        if (!isDir || sysio_os::EndsWithApp(name)) return;
        std::string sub = std::string(folder) + "/" + name;
        ScanFiles(out, sub.c_str(), pattern, true);
    });
}

void SysIO::ScanDirectories(Container<WDIR>& out, const char* folder, const char* pattern, bool recursive)
{
    if (s_SysIOPlatform && s_SysIOPlatform->ScanDirectories)
        return s_SysIOPlatform->ScanDirectories(out, folder, pattern, recursive);
    if (!folder || std::strlen(folder) > kScanFolderMax) return;
    const size_t flen = std::strlen(folder);
    const bool endsWithSep = flen > 0 && IsSeparator(folder[flen - 1]);
    ForEachEntry(folder, [&](const char* name, bool isDir) {
        if (!isDir || flen + 1 + std::strlen(name) > kScanEntryMax) return;
        char full[kScanEntryMax + 2];
        std::snprintf(full, sizeof full, "%s%s%s", folder, endsWithSep ? "" : "/", name);
        // The pattern decides only what is listed. A folder that does not match is still searched
        // below, so matches deeper down are found.
        if (MatchName(name, pattern)) {
            WDIR* w = new (std::nothrow) WDIR;
            if (!w) return;
            CopyField(w->fullPath, sizeof w->fullPath, full);
            CopyField(w->name, sizeof w->name, name);
            out.Move(w, 64);
        }
        // Descends at once, so a listed folder is followed by its own subfolders before its next
        // sibling. The search handle of every level stays open meanwhile.
        if (recursive && !sysio_os::EndsWithApp(name)) ScanDirectories(out, full, pattern, true);
    });
}

int sysio_os::FileFacts(const char* path, std::uint64_t& size, long& time)
{
    struct _stat64 st;
    const int s = StatStatus(path, st);
    // size and time are written only for FileStatus_Ok; otherwise the caller's values stay as they
    // were.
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
    // The Windows runtime's gmtime_s takes the result first and the time second, the reverse of
    // the C standard's function of that name.
    gmtime_s(&tm, &now);
}

void SysIO::CurrentUserName(DynamicString<char>& text)
{
    const wchar_t* user = _wgetenv(L"USERNAME");
    // An unset or unconvertible name gives empty text.
    if (!user || !Utf8Of(user, text)) text.SetString("");
}
