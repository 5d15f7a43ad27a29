// WinSysIO: the Windows bodies of the system services and their table.
#include "platform/windows/WinSysIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/foundation/Container.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/Language.h"
#include "core/foundation/Path.h"
#include "core/foundation/TextEncoding.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinC4dServices.h"
#include "platform/windows/WinFileOps.h"
#include "platform/windows/WinWide.h"

namespace {

using WinPath = Path<char, '\\'>;

constexpr size_t kNameBytes = 256;
constexpr size_t kFullPathBytes = 260;

// ---- text at the calls -----------------------------------------------------------------------

using WideText = WinWideText;

bool Utf8Of(const WCHAR* units, DynamicString<char>& out) { return WinUtf8Of(units, out); }

// A found name (at most MAX_PATH units, so at most 3 bytes each) into a fixed buffer.
constexpr size_t kFoundNameBytes = 3 * size_t(MAX_PATH) + 1;
bool FoundName(const WCHAR* units, char (&out)[kFoundNameBytes])
{
    size_t n = 0;
    while (n < size_t(MAX_PATH) && units[n]) ++n;
    size_t k = 0;
    const bool ok = Utf16UnitsToUtf8(units, n, [&](char c) {
        if (k + 1 < sizeof out) out[k++] = c;
    });
    out[k] = 0;
    return ok && n < size_t(MAX_PATH);
}

bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// ---- folders and files -----------------------------------------------------------------------

bool StatMode(const char* path, unsigned& mode)
{
    WideText wide(path);
    if (!wide.Ok()) return false;
    struct _stat st;
    if (_wstat(wide.Units(), &st) != 0) return false;
    mode = unsigned(st.st_mode);
    return true;
}

}  // namespace

bool WinIsDir(const char* path)
{
    unsigned mode = 0;
    return StatMode(path, mode) && (mode & _S_IFDIR) != 0;
}

bool WinIsFile(const char* path)
{
    unsigned mode = 0;
    return StatMode(path, mode) && (mode & _S_IFDIR) == 0;
}

namespace {

// Creates each level of the path. Leading empty components (a root-relative path) are skipped
// with the root kept, the server and share of "\\server\share" are never created, nor is a
// component holding ":" (a drive); a doubled separator names no level. "Already exists" is no
// failure; any other ends the walk with false, keeping the levels made.
bool WinMakeDir(const char* path)
{
    if (!path || !*path) return false;
    if (!WideText(path).Ok()) return false;  // nothing is made of a text that is not UTF-8
    WinPath p(path, false);
    for (int i = 0; i < p.Length(); ++i)
        if (p[i] == '/') p[i] = '\\';
    Container<DynamicString<char>> parts;
    p.DecomposePath(parts);
    const int n = parts.Count();
    if (n == 0) return false;
    int i = 0;
    while (i < n && parts[i]->Length() == 0) ++i;
    DynamicString<char> built("");
    if (i >= 2) {
        built.SetString("\\\\");
        for (int k = 0; k < 2 && i < n; ++k, ++i) {
            if (k > 0) built.AddString("\\");
            built.AddString(*parts[i]);
        }
    } else if (i == 1) {
        built.SetString("\\");
    }
    bool tried = false;
    for (; i < n; ++i) {
        const DynamicString<char>& part = *parts[i];
        if (part.Length() == 0) continue;
        if (built.Length() > 0 && built[built.Length() - 1] != '\\') built.AddString("\\");
        built.AddString(part);
        if (std::strchr(part.Text(), ':')) continue;
        WideText wide(built.Text());
        if (!wide.Ok()) return false;
        tried = true;
        if (_wmkdir(wide.Units()) != 0 && errno != EEXIST) return false;
    }
    // Nothing to create (a drive or a share alone): true when it is there.
    return tried || WinIsDir(built.Text());
}

// ---- the core's file calls -------------------------------------------------------------------

std::FILE* WinOpenFile(const char* path, const char* mode)
{
    WideText wide(path), wideMode(mode);
    if (!wide.Ok() || !wideMode.Ok()) {
        errno = EINVAL;
        return nullptr;
    }
    return _wfopen(wide.Units(), wideMode.Units());
}

// Replaces the destination, and returns only when the move is on the disk.
bool WinRenameFile(const char* from, const char* to)
{
    WideText wideFrom(from), wideTo(to);
    if (!wideFrom.Ok() || !wideTo.Ok()) return false;
    return MoveFileExW(wideFrom.Units(), wideTo.Units(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool WinRemoveFile(const char* path)
{
    WideText wide(path);
    if (!wide.Ok()) {
        errno = EINVAL;
        return false;
    }
    return _wremove(wide.Units()) == 0;
}

constexpr SysIOFileCalls kFileCalls = {&WinOpenFile, &WinRenameFile, &WinRemoveFile};

// ---- scans -----------------------------------------------------------------------------------

// Runs f(name, attributes) for each entry of the search; false when the search cannot start.
template <class F>
bool ForEachEntry(const char* folder, const char* mask, F&& f)
{
    WinPath search(folder, false);
    search.JoinPath(mask);
    WideText wide(search.Text());
    if (!wide.Ok()) return false;
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(wide.Units(), &data);
    if (h == INVALID_HANDLE_VALUE) return false;
    do {
        char name[kFoundNameBytes];
        if (FoundName(data.cFileName, name) && !IsDotOrDotDot(name)) f(name, DWORD(data.dwFileAttributes));
    } while (FindNextFileW(h, &data));
    FindClose(h);
    return true;
}

bool MatchName(const char* name, const char* mask)
{
    if (!mask) return true;
    DynamicString<char> s(name);
    return s.CmpWildcards(mask) == 0;
}

}  // namespace

void WinScanDirectories(Container<WDIR>& out, const char* folder, const char* mask, bool recursive)
{
    if (!folder) return;
    ForEachEntry(folder, "*", [&](const char* name, DWORD attributes) {
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
        WDIR record;
        if (!WinScanRecord(record.fullPath, record.name, folder, name)) return;
        if (MatchName(name, mask)) {
            if (WDIR* w = new (std::nothrow) WDIR(record)) out.Move(w, 64);
        }
        // A link or junction may lead back up the tree: listed, never entered.
        if (recursive && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            WinScanDirectories(out, record.fullPath, mask, true);
    });
}

void WinScanFiles(Container<WFILE>& out, const char* folder, const char* mask, bool recursive)
{
    if (!folder) return;
    // The system's wildcard rules choose the files.
    ForEachEntry(folder, mask ? mask : "*", [&](const char* name, DWORD attributes) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return;
        WFILE record;
        if (!WinScanRecord(record.fullPath, record.name, folder, name)) return;
        if (WFILE* f = new (std::nothrow) WFILE(record)) out.Move(f, 64);
    });
    if (!recursive) return;
    ForEachEntry(folder, "*", [&](const char* name, DWORD attributes) {
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return;
        WDIR sub;
        if (WinScanRecord(sub.fullPath, sub.name, folder, name)) WinScanFiles(out, sub.fullPath, mask, true);
    });
}

namespace {

// ---- per-user folders --------------------------------------------------------------------------

template <WinBuild B>
bool ProfileFolder(DynamicString<char>& out)
{
    if constexpr (B == WinBuild_Installer) {
        PWSTR units = nullptr;
        const HRESULT hr = SHGetKnownFolderPath(FOLDERID_Profile, KF_FLAG_DEFAULT, nullptr, &units);
        const bool ok = SUCCEEDED(hr) && units && Utf8Of(units, out);
        CoTaskMemFree(units);
        return ok && out.Length() > 0;
    } else {
        WCHAR units[MAX_PATH] = {};
        const HRESULT hr = SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, units);
        units[MAX_PATH - 1] = 0;
        return SUCCEEDED(hr) && Utf8Of(units, out) && out.Length() > 0;
    }
}

// The profile folder "\" ".Ostrafen"; without a profile no folder (false, an empty path), so
// nothing is made at a drive's root.
template <WinBuild B>
bool UsersFolder(Path<char>& path, bool create)
{
    path.SetString(nullptr);
    DynamicString<char> profile;
    if (!ProfileFolder<B>(profile)) return false;
    WinPath p(profile);
    p.JoinPath(".Ostrafen");
    path.SetString(p.Text());
    if (create) WinMakeDir(path.Text());
    return true;
}

template <WinBuild B>
bool PlatfVerFolder(SysIO& io, Path<char>& path, bool create)
{
    if (!UsersFolder<B>(path, create)) return false;
    WinPath p(path);
    p.JoinPath(io.PlatfFullName());
    if (create) WinMakeDir(p.Text());
    p.JoinPath(io.SoftwareVersionDirName().Text());
    if (create) WinMakeDir(p.Text());
    path.SetString(p.Text());
    return true;
}

// ---- filters, keys, colours ----------------------------------------------------------------------

struct FilterRow {
    const char* mask;
    const char* name;
};
constexpr FilterRow kFilters[] = {
    {"*.*", "All files"},   {"*.txt", "Text files"}, {"*.s1d", "1D shapes"},
    {"*.s2d", "2D shapes"}, {"*.s3d", "3D shapes"},  {"*.kaldo", "KALDO files"},
};
constexpr int kFilterCount = int(sizeof kFilters / sizeof kFilters[0]);

const char* WinFilterMask(e_FileFilter filter)
{
    return filter >= 0 && filter < kFilterCount ? kFilters[filter].mask : "";
}

const char* WinFilterName(e_FileFilter filter)
{
    return filter >= 0 && filter < kFilterCount ? LWMakeString(kFilters[filter].name) : "";
}

// Down now: the sign bit. The low bit says only that the key was pressed since the last query.
bool Down(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

bool WinIsKeyPressed(e_Key key)
{
    switch (key) {
        case Key_Shift:
            return Down(VK_SHIFT) || Down(VK_LSHIFT) || Down(VK_RSHIFT);
        case Key_Control:
            return Down(VK_CONTROL);
        case Key_Alt:
            return Down(VK_MENU);
    }
    return false;
}

BOOL RunChooser(CHOOSECOLORW* choose) { return ChooseColorW(choose); }
BOOL RunChooser(CHOOSECOLORA* choose) { return ChooseColorA(choose); }

template <class Record>
ColorVec<float> Choose(const ColorVec<float>& initial)
{
    COLORREF custom[16] = {};  // black, fresh on every call
    Record choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = nullptr;
    choose.rgbResult = COLORREF(WinPackColor(initial));
    choose.lpCustColors = custom;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    if (!RunChooser(&choose)) return ColorVec<float>(0.0f, 0.0f, 0.0f, 0.0f);
    const std::uint32_t c = std::uint32_t(choose.rgbResult);
    return ColorVec<float>(float(c & 0xFFu) / 255.0f, float((c >> 8) & 0xFFu) / 255.0f,
                           float((c >> 16) & 0xFFu) / 255.0f, 1.0f);
}

ColorVec<float> InstallerColor(const ColorVec<float>& initial, const char*) { return Choose<CHOOSECOLORW>(initial); }
ColorVec<float> PlugInColor(const ColorVec<float>& initial, const char*) { return Choose<CHOOSECOLORA>(initial); }

template <WinBuild B>
constexpr SysIOPlatform MakeTable(ColorVec<float> (*color)(const ColorVec<float>&, const char*))
{
    SysIOPlatform table{
        .PathToUsersOstrafenDir = &UsersFolder<B>,
        .PathToUsersOstrafenPlatfVerDir = &PlatfVerFolder<B>,
        .FileFilterToMask = &WinFilterMask,
        .FileFilterToName = &WinFilterName,
        .MakeDir = &WinMakeDir,
        .Files = &kFileCalls,
        .IsDir = &WinIsDir,
        .IsFile = &WinIsFile,
        .ScanFiles = &WinScanFiles,
        .ScanDirectories = &WinScanDirectories,
        .IsKeyPressed = &WinIsKeyPressed,
        .ColorDialog = color,
        .DelDir = nullptr,
        .DelFile = nullptr,
        .FileSize = &WinFileSize,
        .CpyFile = nullptr,
        .CpyDirContent = nullptr,
        .DelDirRecursive = nullptr,
        .DelDirContentBySrc = nullptr,
        .DetectExeBits = nullptr,
        .Execute = nullptr,
        .OpenWithDefaultPrg = nullptr,
        .PathToCurrentExe = nullptr,
        .Ticks = nullptr,
    };
    if constexpr (B == WinBuild_C4d) {
        // No refusal handler in a plug-in: a refused removal fails.
        table.DelDir = &WinDelDir;
        table.DelFile = &WinDelFile;
        table.Execute = &WinPlugInExecute;
        table.OpenWithDefaultPrg = &WinOpenWithDefaultPrg;
        table.PathToCurrentExe = &WinPathToCurrentExe;
        table.Ticks = &WinTicks;
    }
    if constexpr (B == WinBuild_Installer) {
        // The installer's file operations, with refused steps through the refusal handler.
        table.MakeDir = &WinInstallerMakeDir;
        table.DelDir = &WinDelDir;
        table.DelFile = &WinDelFile;
        table.CpyFile = &WinCpyFile;
        table.CpyDirContent = &WinCpyDirContent;
        table.DelDirRecursive = &WinDelDirRecursive;
        table.DelDirContentBySrc = &WinDelDirContentBySrc;
        table.DetectExeBits = &WinDetectExeBits;
        table.Execute = &WinExecute;
    }
    return table;
}

constexpr SysIOPlatform kInstallerTable = MakeTable<WinBuild_Installer>(&InstallerColor);
constexpr SysIOPlatform kPlugInTable = MakeTable<WinBuild_PlugIn>(&PlugInColor);
constexpr SysIOPlatform kC4dTable = MakeTable<WinBuild_C4d>(&PlugInColor);

}  // namespace

const SysIOPlatform* WinSysIOPlatform(WinBuild build)
{
    if (build == WinBuild_C4d) return &kC4dTable;
    return build == WinBuild_PlugIn ? &kPlugInTable : &kInstallerTable;
}

std::uint32_t WinPackColor(const ColorVec<float>& colour)
{
    auto byte = [](float v) -> std::uint32_t {
        if (!(v > 0.0f)) return 0;  // NaN too
        if (v >= 1.0f) return 255;
        return std::uint32_t(v * 255.0f);
    };
    return byte(colour.R()) | (byte(colour.G()) << 8) | (byte(colour.B()) << 16);
}

bool WinScanRecord(char (&fullPath)[261], char (&name)[257], const char* folder, const char* entryName)
{
    const size_t folderLen = std::strlen(folder), nameLen = std::strlen(entryName);
    const bool endsWithSep = folderLen > 0 && (folder[folderLen - 1] == '\\' || folder[folderLen - 1] == '/');
    const size_t fullLen = folderLen + (endsWithSep ? 0 : 1) + nameLen;
    if (nameLen > kNameBytes || fullLen > kFullPathBytes) return false;
    std::memcpy(fullPath, folder, folderLen);
    if (!endsWithSep) fullPath[folderLen] = '\\';
    std::memcpy(fullPath + fullLen - nameLen, entryName, nameLen);
    fullPath[fullLen] = 0;
    std::memcpy(name, entryName, nameLen + 1);
    return true;
}
