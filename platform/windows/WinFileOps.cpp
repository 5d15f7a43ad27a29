// WinFileOps: the installer's file operations over the run-time's wide calls and CopyFileW, with
// refused steps handed to the refusal handler.
#include "platform/windows/WinFileOps.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/foundation/Path.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinSysIO.h"
#include "platform/windows/WinWide.h"

namespace {

using WinPath = Path<char, '\\'>;

// One handler serves the whole process, so a replacement affects every later operation.
constinit WinRefusalHandler g_refusal = nullptr;

// A refused step goes to the handler; without one it failed.
bool Refused(WinRefusedStep step, const char* path, const char* second = nullptr)
{
    return g_refusal && g_refusal(step, path, second);
}

bool IsReparsePoint(const char* path)
{
    WinWideText wide(path);
    // A path that cannot be converted or queried counts as no reparse point.
    if (!wide.Ok()) return false;
    const DWORD attributes = GetFileAttributesW(wide.Units());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// Whether dst is src or lies below it, by their texts (ASCII letters without case, either
// separator): a copy into itself would never end.
bool IsSameOrBelow(const char* src, const char* dst)
{
    auto sep = [](char c) { return c == '\\' || c == '/'; };
    // With src "C:\App", n is 6: "c:/app/Sub" matches and goes on with a separator, so it lies
    // below, while "C:\Apps" goes on with 's' and does not. Trailing separators are dropped first
    // so that "C:\App\" compares alike.
    size_t n = std::strlen(src);
    while (n > 0 && sep(src[n - 1])) --n;
    if (n == 0) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!dst[i]) return false;
        if (sep(src[i]) ? !sep(dst[i]) : Upper(src[i]) != Upper(dst[i])) return false;
    }
    return dst[n] == 0 || sep(dst[n]);
}

void Join(WinPath& out, const char* folder, const char* name)
{
    // SetString replaces the old text, so callers can use one WinPath for a whole loop.
    out.SetString(folder);
    out.JoinPath(name);
}

}  // namespace

WinRefusalHandler SetRefusalHandler(WinRefusalHandler handler)
{
    // The previous handler is returned so that a caller can put it back; null means that refused
    // steps fail.
    const WinRefusalHandler previous = g_refusal;
    g_refusal = handler;
    return previous;
}

bool WinInstallerMakeDir(const char* path)
{
    if (!path || !*path) return false;
    // The folders are made from the top down, as _wmkdir makes one level only. The parts "C:", "A"
    // and "B" give the prefixes "C:", "C:\A" and "C:\A\B", of which the first is skipped.
    WinPath p(path, false);
    Container<DynamicString<char>> parts;
    p.DecomposePath(parts);
    if (parts.Count() == 0) return false;
    DynamicString<char> prefix("");
    bool tried = false;
    for (int i = 0; i < parts.Count(); ++i) {
        if (i > 0) prefix.AddString("\\");
        prefix.AddString(*parts[i]);
        if (std::strchr(parts[i]->Text(), ':')) continue;  // a drive is never made
        tried = true;
        WinWideText wide(prefix.Text());
        if (!wide.Ok()) return false;
        if (_wmkdir(wide.Units()) == 0 || errno == EEXIST) continue;
        // An accepted refusal counts as a made level; the check after the loop shows whether the
        // last folder is really there.
        if (errno == EACCES && Refused(WinRefused_MakeDir, prefix.Text())) continue;
        return false;  // the levels made stay
    }
    // "Already exists" may have been a file of that name.
    return !tried || WinIsDir(prefix.Text());
}

bool WinDelDir(const char* path)
{
    WinWideText wide(path);
    if (!wide.Ok()) return false;
    // This removes empty folders only. One with contents fails without asking the handler, which
    // hears of EACCES alone.
    if (_wrmdir(wide.Units()) == 0) return true;
    return errno == EACCES && Refused(WinRefused_RemoveDir, path);
}

bool WinDelFile(const char* path)
{
    WinWideText wide(path);
    if (!wide.Ok()) return false;
    if (_wremove(wide.Units()) == 0) return true;
    return errno == EACCES && Refused(WinRefused_DeleteFile, path);
}

// size is written only with FileStatus_Ok. A folder, or a path that cannot be converted, is
// reported as missing.
int WinFileSize(const char* path, std::uint64_t& size)
{
    WinWideText wide(path);
    if (!wide.Ok()) return FileStatus_Missing;
    struct _stat64 st;
    if (_wstat64(wide.Units(), &st) != 0) return errno == ENOENT ? FileStatus_Missing : FileStatus_QueryFailed;
    if (st.st_mode & _S_IFDIR) return FileStatus_Missing;
    size = std::uint64_t(st.st_size);
    return FileStatus_Ok;
}

bool WinCpyFile(const char* src, const char* dst, e_FileOvrMode mode)
{
    WinWideText from(src), to(dst);
    if (!from.Ok() || !to.Ok()) return false;
    // In this mode an existing destination is a success and stays untouched; otherwise CopyFileW
    // overwrites it.
    if (mode == FileOvr_Keep && WinIsFile(dst)) return true;
    if (CopyFileW(from.Units(), to.Units(), FALSE)) return true;
    // Only a refusal goes on; a locked destination, a full disk or a missing source is a failure.
    return GetLastError() == ERROR_ACCESS_DENIED && Refused(WinRefused_CopyFile, src, dst);
}

namespace {

// Copies the files of one level, then goes into each subfolder. The first failure ends the whole
// copy, and what was copied before it stays. dst itself is not created here, only the folders
// below it.
bool CpyDirContentInner(const char* src, const char* dst, e_FileOvrMode mode, SysIOInfoCallback* callback)
{
    Container<WFILE> files;
    WinScanFiles(files, src, "*", false);
    WinPath target;
    for (int i = 0; i < files.Count(); ++i) {
        Join(target, dst, files[i]->name);
        // The callback hears of each file before the copy, even one that FileOvr_Keep then leaves
        // alone.
        if (callback) callback->Info(true, files[i]->fullPath, target.Text());
        if (!WinCpyFile(files[i]->fullPath, target.Text(), mode)) return false;
    }
    Container<WDIR> dirs;
    WinScanDirectories(dirs, src, "*", false);
    for (int i = 0; i < dirs.Count(); ++i) {
        Join(target, dst, dirs[i]->name);
        if (!WinIsDir(target.Text())) {
            // A null source tells the callback that a folder is being made.
            if (callback) callback->Info(true, nullptr, target.Text());
            if (!WinInstallerMakeDir(target.Text())) return false;
        }
        WinPath from;
        Join(from, src, dirs[i]->name);
        if (!CpyDirContentInner(from.Text(), target.Text(), mode, callback)) return false;
    }
    return true;
}

}  // namespace

bool WinCpyDirContent(const char* src, const char* dst, e_FileOvrMode mode, SysIOInfoCallback* callback)
{
    // One check at the top is enough: each deeper level adds the same name to both sides.
    if (!src || !dst || IsSameOrBelow(src, dst)) return false;
    return CpyDirContentInner(src, dst, mode, callback);
}

// Works from the inside out, files, then subfolders, then the folder itself, because WinDelDir
// needs it empty. The first failure stops everything and leaves the rest in place.
bool WinDelDirRecursive(const char* path, SysIOInfoCallback* callback)
{
    if (!path) return false;
    Container<WFILE> files;
    WinScanFiles(files, path, "*", false);
    for (int i = 0; i < files.Count(); ++i) {
        if (callback) callback->Info(false, nullptr, files[i]->fullPath);
        if (!WinDelFile(files[i]->fullPath)) return false;
    }
    Container<WDIR> dirs;
    WinScanDirectories(dirs, path, "*", false);
    for (int i = 0; i < dirs.Count(); ++i) {
        const char* sub = dirs[i]->fullPath;
        // A junction goes as a link: what it leads to is not ours to delete.
        if (IsReparsePoint(sub)) {
            if (callback) callback->Info(false, nullptr, sub);
            if (!WinDelDir(sub)) return false;
        } else if (!WinDelDirRecursive(sub, callback)) {
            return false;
        }
    }
    if (callback) callback->Info(false, nullptr, path);
    return WinDelDir(path);
}

// Walks src as a list of names and deletes their counterparts in dst. Contents are not compared,
// and files that only dst has are kept. The result speaks for the files of this level, not for the
// subfolders.
bool WinDelDirContentBySrc(const char* src, const char* dst, bool removeDirs, SysIOInfoCallback* callback)
{
    if (!src || !dst) return false;
    Container<WFILE> files;
    WinScanFiles(files, src, "*", false);
    WinPath target;
    for (int i = 0; i < files.Count(); ++i) {
        Join(target, dst, files[i]->name);
        if (!WinIsFile(target.Text())) continue;  // missing, or a folder
        if (callback) callback->Info(false, nullptr, target.Text());
        if (!WinDelFile(target.Text())) return false;
    }
    Container<WDIR> dirs;
    WinScanDirectories(dirs, src, "*", false);
    for (int i = 0; i < dirs.Count(); ++i) {
        Join(target, dst, dirs[i]->name);
        // The subfolder is cleared before its removal is tried, since only an empty one can go.
        WinDelDirContentBySrc(dirs[i]->fullPath, target.Text(), removeDirs, callback);
        if (removeDirs && WinIsDir(target.Text())) {
            if (callback) callback->Info(false, nullptr, target.Text());
            WinDelDir(target.Text());  // a folder that still holds files of its own stays
        }
    }
    return true;
}

int WinDetectExeBits(const char* path)
{
    static constexpr WCHAR kRead[] = {'r', 'b', 0};
    WinWideText wide(path);
    if (!wide.Ok()) return -1;
    std::FILE* f = _wfopen(wide.Units(), kRead);
    if (!f) return -1;
    unsigned char head[512];
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // A file shorter than the 512-byte block gives no answer, even if it holds a signature.
    if (n != sizeof head) return -1;
    // Offsets 0 to 505: the signature and its two machine bytes inside the block.
    for (size_t i = 0; i <= 505; ++i) {
        // Looks for "PE" and two zero bytes, followed by the machine field with its low byte
        // first: 50 45 00 00 64 86 gives 64, and 50 45 00 00 4C 01 gives 32. Other machines do not
        // end the search.
        if (head[i] != 0x50 || head[i + 1] != 0x45 || head[i + 2] != 0 || head[i + 3] != 0) continue;
        if (head[i + 4] == 0x64 && head[i + 5] == 0x86) return 64;
        if (head[i + 4] == 0x4C) return 32;
    }
    return -1;
}

bool WinShellStart(const WCHAR* verb, const char* program, const char* args, bool emptyArgsAsText)
{
    WinWideText file(program), parameters(args ? args : "");
    if (!file.Ok() || !parameters.Ok()) return false;
    // Null means no parameters at all, while emptyArgsAsText hands over an empty string instead.
    // Arguments that are not empty are passed either way.
    const WCHAR* params = (args && *args) || emptyArgsAsText ? parameters.Units() : nullptr;
    const HINSTANCE started = ShellExecuteW(nullptr, verb, file.Units(), params, nullptr, SW_SHOWNORMAL);
    // The returned HINSTANCE is not a real handle but a number; values up to 32 are error codes.
    return reinterpret_cast<std::intptr_t>(started) > 32;
}

namespace {
constexpr WCHAR kRunAs[] = {'r', 'u', 'n', 'a', 's', 0};
}  // namespace

bool WinExecute(const char* program, const char* args, bool elevated)
{
    // The "runas" verb asks Windows to start the program elevated; a null verb takes the default
    // action.
    return WinShellStart(elevated ? kRunAs : nullptr, program, args, false);
}

bool WinPlugInExecute(const char* program, const char* args, bool elevated)
{
    // Differs from WinExecute only for null or empty args, which reach the shell as an empty
    // string.
    return WinShellStart(elevated ? kRunAs : nullptr, program, args, true);
}
