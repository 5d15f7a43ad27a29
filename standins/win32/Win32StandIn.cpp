// Win32StandIn: the stand-in's Windows calls over POSIX and its settable test state.
#include "standins/win32/Win32StandIn.h"

#include "standins/win32/Win32Windows.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/TextEncoding.h"

namespace {

constexpr size_t kMax = PATH_MAX;

constinit char g_sandbox[kMax] = {};
Container<DynamicString<char>> g_refused;  // canonical forms, upper-case
constinit bool g_hasProfile = true;
DynamicString<char> g_profile;
constinit bool g_confirm = false;
constinit COLORREF g_answer = 0;
constinit win32_standin::ChooserRecord g_chooser = {};
constinit std::uint16_t g_keys[256] = {};
constinit bool g_key_set[256] = {};
constinit int g_threadCallsOff = 0;
constinit DWORD g_lastError = 0;
constinit bool g_moduleAnswerSet = false;
DynamicArray<WCHAR> g_moduleAnswer;

const char kDefaultProfile[] = "C:\\Users\\me";

// ---- text ------------------------------------------------------------------------------------

size_t UnitCount(const WCHAR* w)
{
    size_t n = 0;
    while (w[n]) ++n;
    return n;
}

// UTF-16 to UTF-8 into a fixed buffer; false when malformed or too long.
bool ToUtf8(const WCHAR* w, char* out, size_t cap)
{
    size_t k = 0;
    bool room = true;
    const bool ok = Utf16UnitsToUtf8(w, UnitCount(w), [&](char c) {
        if (k + 1 < cap) out[k++] = c;
        else room = false;
    });
    out[k] = 0;
    return ok && room;
}

bool ToUtf16(const char* s, WCHAR* out, size_t cap)
{
    size_t k = 0;
    bool room = true;
    const bool ok = Utf8ToUtf16Units<WCHAR>(reinterpret_cast<const unsigned char*>(s), std::strlen(s), [&](WCHAR u) {
        if (k + 1 < cap) out[k++] = u;
        else room = false;
    });
    out[k] = 0;
    return ok && room;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
WCHAR Upper(WCHAR c) { return c >= u'a' && c <= u'z' ? WCHAR(c - 32) : c; }

bool SameWithoutCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (Upper(*a) != Upper(*b)) return false;
    return *a == *b;
}

// ---- paths -----------------------------------------------------------------------------------

bool Append(char* out, size_t cap, size_t& len, const char* text, size_t n)
{
    if (len + n + 1 > cap) return false;
    std::memcpy(out + len, text, n);
    len += n;
    out[len] = 0;
    return true;
}

// The canonical form of a Windows path: the drive letter (upper-case) or "UNC", then each
// component after "\", with "." and ".." resolved. False for a name Windows does not allow.
bool Canonical(const char* win, char* out, size_t cap)
{
    size_t len = 0;
    const char* p = win;
    auto sep = [](char c) { return c == '\\' || c == '/'; };
    if (((p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z')) && p[1] == ':') {
        const char drive = Upper(p[0]);
        if (!Append(out, cap, len, &drive, 1)) return false;
        p += 2;
    } else if (sep(p[0]) && sep(p[1])) {
        if (!Append(out, cap, len, "UNC", 3)) return false;
        p += 2;
    } else if (!Append(out, cap, len, "C", 1)) {
        return false;
    }
    size_t starts[kMax / 2];
    size_t depth = 0;
    while (*p) {
        while (sep(*p)) ++p;
        const char* end = p;
        while (*end && !sep(*end)) ++end;
        const size_t n = size_t(end - p);
        if (n == 0 || (n == 1 && p[0] == '.')) {
        } else if (n == 2 && p[0] == '.' && p[1] == '.') {
            if (depth > 0) {
                len = starts[--depth];
                out[len] = 0;
            }
        } else {
            for (size_t i = 0; i < n; ++i)
                if ((unsigned char)p[i] < 32 || std::strchr("<>:\"|?*", p[i])) return false;
            starts[depth++] = len;
            if (!Append(out, cap, len, "\\", 1) || !Append(out, cap, len, p, n)) return false;
        }
        p = end;
    }
    return true;
}

bool IsRefused(const char* canonical)
{
    for (int i = 0; i < g_refused.Count(); ++i)
        if (SameWithoutCase(g_refused[i]->Text(), canonical)) return true;
    return false;
}

// The sandbox path of a canonical form; each existing component is found without case.
bool SandboxPath(const char* canonical, char* out, size_t cap)
{
    size_t len = 0;
    const char* p = canonical;
    const char* end = std::strchr(p, '\\');
    const size_t rootLen = end ? size_t(end - p) : std::strlen(p);
    if (!Append(out, cap, len, g_sandbox, std::strlen(g_sandbox)) || !Append(out, cap, len, "/", 1) ||
        !Append(out, cap, len, p, rootLen))
        return false;
    p += rootLen;
    while (*p == '\\') {
        ++p;
        end = std::strchr(p, '\\');
        const size_t n = end ? size_t(end - p) : std::strlen(p);
        char name[NAME_MAX + 1];
        if (n > NAME_MAX) return false;
        std::memcpy(name, p, n);
        name[n] = 0;
        const size_t folderLen = len;
        if (!Append(out, cap, len, "/", 1) || !Append(out, cap, len, name, n)) return false;
        struct stat st;
        if (lstat(out, &st) != 0) {
            out[folderLen] = 0;
            if (DIR* d = opendir(out)) {
                while (const dirent* e = readdir(d)) {
                    if (SameWithoutCase(e->d_name, name)) {
                        std::memcpy(name, e->d_name, n);
                        break;
                    }
                }
                closedir(d);
            }
            len = folderLen;
            if (!Append(out, cap, len, "/", 1) || !Append(out, cap, len, name, n)) return false;
        }
        p += n;
    }
    return true;
}

// A copy of the stand-in inside a plug-in module has its own state: without a sandbox of its own
// it takes the one its host program names in the environment.
void AdoptHostSandbox()
{
    if (g_sandbox[0]) return;
    const char* root = std::getenv("KALDO_WIN32_SANDBOX");
    if (root && *root && std::strlen(root) < sizeof g_sandbox) std::memcpy(g_sandbox, root, std::strlen(root) + 1);
}

// The sandbox path of a UTF-8 Windows path; 0 or the errno of the failure.
int Resolve(const char* win, char* posix, size_t cap)
{
    AdoptHostSandbox();
    if (!g_sandbox[0]) return ENOENT;
    char canonical[kMax];
    if (!Canonical(win, canonical, sizeof canonical)) return EINVAL;
    if (IsRefused(canonical)) return EACCES;
    if (!SandboxPath(canonical, posix, cap)) return ENOENT;
    return 0;
}

int ResolveWide(const WCHAR* path, char* posix, size_t cap)
{
    char win[kMax];
    if (!path || !ToUtf8(path, win, sizeof win)) return EINVAL;
    return Resolve(win, posix, cap);
}

// ---- searches --------------------------------------------------------------------------------

bool Glob(const WCHAR* m, size_t mn, const WCHAR* s, size_t sn)
{
    size_t mi = 0, si = 0, starM = size_t(-1), starS = 0;
    while (si < sn) {
        if (mi < mn && m[mi] == u'*') {
            starM = mi++;
            starS = si;
        } else if (mi < mn && (m[mi] == u'?' || Upper(m[mi]) == Upper(s[si]))) {
            ++mi;
            ++si;
        } else if (starM != size_t(-1)) {
            mi = starM + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (mi < mn && m[mi] == u'*') ++mi;
    return mi == mn;
}

bool MaskMatches(const WCHAR* mask, const WCHAR* name)
{
    const size_t mn = UnitCount(mask), n = UnitCount(name);
    if (Glob(mask, mn, name, n)) return true;
    return mn >= 2 && mask[mn - 2] == u'.' && mask[mn - 1] == u'*' && Glob(mask, mn - 2, name, n);
}

struct Entry {
    WCHAR name[MAX_PATH];
    DWORD attributes;
};

// Entries in the order NTFS gives them: by their upper-case units.
bool EntryBefore(const Entry& a, const Entry& b)
{
    size_t i = 0;
    while (a.name[i] && Upper(a.name[i]) == Upper(b.name[i])) ++i;
    return Upper(a.name[i]) < Upper(b.name[i]);
}

struct Search {
    Entry* entries;
    size_t count;
    size_t next;
};

// The matching entries of a folder, read at once and sorted; null when it cannot be read.
Search* ReadFolder(const char* folder, const WCHAR* mask)
{
    DIR* d = opendir(folder);
    if (!d) return nullptr;
    size_t n = 0;
    while (readdir(d)) ++n;
    Search* s = new (std::nothrow) Search{nullptr, 0, 0};
    if (s && n > 0) s->entries = new (std::nothrow) Entry[n];
    if (!s || (n > 0 && !s->entries)) {
        delete s;
        closedir(d);
        return nullptr;
    }
    rewinddir(d);
    while (const dirent* e = readdir(d)) {
        if (s->count == n) break;
        Entry& entry = s->entries[s->count];
        if (!ToUtf16(e->d_name, entry.name, MAX_PATH) || !MaskMatches(mask, entry.name)) continue;
        char full[kMax];
        if (std::snprintf(full, sizeof full, "%s/%s", folder, e->d_name) >= int(sizeof full)) continue;
        struct stat st;
        if (lstat(full, &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            struct stat target;
            entry.attributes = FILE_ATTRIBUTE_REPARSE_POINT;
            if (stat(full, &target) == 0 && S_ISDIR(target.st_mode)) entry.attributes |= FILE_ATTRIBUTE_DIRECTORY;
        } else {
            entry.attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        }
        ++s->count;
    }
    closedir(d);
    std::sort(s->entries, s->entries + s->count, EntryBefore);
    return s;
}

void FreeSearch(Search* s)
{
    delete[] s->entries;
    delete s;
}

bool NextEntry(Search& s, WIN32_FIND_DATAW* data)
{
    if (s.next >= s.count) return false;
    const Entry& e = s.entries[s.next++];
    std::memcpy(data->cFileName, e.name, sizeof e.name);
    data->dwFileAttributes = e.attributes;
    return true;
}

// ---- the colour chooser ----------------------------------------------------------------------

template <class Record>
BOOL Choose(Record* choose, bool wide)
{
    g_chooser.calls++;
    g_chooser.wide = wide;
    if (!choose) return FALSE;
    g_chooser.structSize = choose->lStructSize;
    g_chooser.ownerNull = choose->hwndOwner == nullptr;
    g_chooser.initial = choose->rgbResult;
    g_chooser.flags = choose->Flags;
    if (choose->lpCustColors) std::memcpy(g_chooser.custom, choose->lpCustColors, sizeof g_chooser.custom);
    if (choose->lStructSize != sizeof(Record) || !choose->lpCustColors || !g_confirm) return FALSE;
    choose->rgbResult = g_answer;
    return TRUE;
}

bool ProfileUnits(WCHAR* out, size_t cap)
{
    return g_hasProfile && ToUtf16(g_profile.Count() > 0 ? g_profile.Text() : kDefaultProfile, out, cap);
}

}  // namespace

// ---- files and folders -------------------------------------------------------------------------

int _wmkdir(const WCHAR* path)
{
    char posix[kMax];
    if (int err = ResolveWide(path, posix, sizeof posix)) {
        errno = err;
        return -1;
    }
    if (mkdir(posix, 0777) == 0) return 0;
    const int e = errno;
    errno = e == EEXIST                     ? EEXIST
            : (e == ENOENT || e == ENOTDIR) ? ENOENT
            : (e == EACCES || e == EPERM)   ? EACCES
                                            : EINVAL;
    return -1;
}

int _wstat(const WCHAR* path, struct _stat* buffer)
{
    char posix[kMax];
    if (int err = ResolveWide(path, posix, sizeof posix)) {
        errno = err;
        return -1;
    }
    struct stat st;
    if (!buffer || stat(posix, &st) != 0) {
        errno = ENOENT;
        return -1;
    }
    buffer->st_mode = S_ISDIR(st.st_mode) ? _S_IFDIR : S_ISREG(st.st_mode) ? _S_IFREG : 0;
    buffer->st_size = (long long)st.st_size;
    return 0;
}

std::FILE* _wfopen(const WCHAR* path, const WCHAR* mode)
{
    char posix[kMax], narrowMode[16];
    if (int err = ResolveWide(path, posix, sizeof posix)) {
        errno = err;
        return nullptr;
    }
    if (!mode || !ToUtf8(mode, narrowMode, sizeof narrowMode)) {
        errno = EINVAL;
        return nullptr;
    }
    return std::fopen(posix, narrowMode);
}

int _wremove(const WCHAR* path)
{
    char posix[kMax];
    if (int err = ResolveWide(path, posix, sizeof posix)) {
        errno = err;
        return -1;
    }
    return std::remove(posix);
}

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR newName, DWORD flags)
{
    char from[kMax], to[kMax];
    if (ResolveWide(existing, from, sizeof from) || ResolveWide(newName, to, sizeof to)) return FALSE;
    struct stat st;
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && lstat(to, &st) == 0) return FALSE;
    return std::rename(from, to) == 0 ? TRUE : FALSE;
}

HANDLE FindFirstFileW(LPCWSTR fileName, WIN32_FIND_DATAW* findData)
{
    char win[kMax];
    if (!fileName || !findData || !ToUtf8(fileName, win, sizeof win)) return INVALID_HANDLE_VALUE;
    // The folder is the text before the last separator (none: the current folder, C:\).
    char* cut = std::strrchr(win, '\\');
    if (char* slash = std::strrchr(win, '/'); slash && (!cut || slash > cut)) cut = slash;
    char folder[kMax] = {};
    const char* mask = win;
    if (cut) {
        *cut = 0;
        std::memcpy(folder, win, size_t(cut - win) + 1);
        mask = cut + 1;
    }
    char posix[kMax];
    WCHAR units[MAX_PATH];
    if (Resolve(folder, posix, sizeof posix) != 0 || !ToUtf16(mask, units, MAX_PATH)) return INVALID_HANDLE_VALUE;
    Search* s = ReadFolder(posix, units);
    if (!s) return INVALID_HANDLE_VALUE;
    if (!NextEntry(*s, findData)) {
        FreeSearch(s);
        return INVALID_HANDLE_VALUE;
    }
    return s;
}

BOOL FindNextFileW(HANDLE findFile, WIN32_FIND_DATAW* findData)
{
    if (!findFile || findFile == INVALID_HANDLE_VALUE || !findData) return FALSE;
    return NextEntry(*static_cast<Search*>(findFile), findData) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE findFile)
{
    if (!findFile || findFile == INVALID_HANDLE_VALUE) return FALSE;
    FreeSearch(static_cast<Search*>(findFile));
    return TRUE;
}

// ---- the profile folder ------------------------------------------------------------------------

HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID id, DWORD, HANDLE, PWSTR* path)
{
    if (!path) return E_INVALIDARG;
    *path = nullptr;
    if (std::memcmp(&id, &FOLDERID_Profile, sizeof(GUID)) != 0) return E_INVALIDARG;
    WCHAR units[kMax];
    if (!ProfileUnits(units, kMax)) return E_FAIL;
    const size_t n = UnitCount(units) + 1;
    WCHAR* copy = static_cast<WCHAR*>(std::malloc(n * sizeof(WCHAR)));
    if (!copy) return E_FAIL;
    std::memcpy(copy, units, n * sizeof(WCHAR));
    *path = copy;
    return S_OK;
}

void CoTaskMemFree(void* memory) { std::free(memory); }

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path)
{
    if (!path) return E_INVALIDARG;
    path[0] = 0;
    if (folder != CSIDL_PROFILE) return E_INVALIDARG;
    if (!ProfileUnits(path, MAX_PATH)) {
        path[0] = 0;
        return E_FAIL;
    }
    return S_OK;
}

// ---- the colour chooser and keys ---------------------------------------------------------------

BOOL ChooseColorW(CHOOSECOLORW* choose) { return Choose(choose, true); }
BOOL ChooseColorA(CHOOSECOLORA* choose) { return Choose(choose, false); }

SHORT GetAsyncKeyState(int key)
{
    if (key < 0 || key >= 256) return 0;
    if (g_key_set[key]) return SHORT(g_keys[key]);
    return win32_standin::WindowsKeyDown(key) ? SHORT(0x8000) : SHORT(0);
}

// ---- modules -----------------------------------------------------------------------------------

BOOL DisableThreadLibraryCalls(HMODULE)
{
    ++g_threadCallsOff;
    return TRUE;
}

DWORD GetLastError() { return g_lastError; }

DWORD GetModuleFileNameW(HMODULE module, LPWSTR name, DWORD size)
{
    if (!name || size == 0) return 0;
    DynamicArray<WCHAR> units;
    int count = 0;
    if (g_moduleAnswerSet) {
        count = g_moduleAnswer.Count();
        if (!units.ReAlloc(count + 1)) return 0;
        for (int i = 0; i < count; ++i) units[i] = g_moduleAnswer[i];
    } else {
        Dl_info info{};
        char win[kMax];
        WCHAR wide[kMax];
        if (!module || dladdr(reinterpret_cast<void*>(module), &info) == 0 || !info.dli_fname ||
            !win32_standin::WindowsPathOf(info.dli_fname, win, sizeof win) || !ToUtf16(win, wide, kMax))
            return 0;
        count = int(UnitCount(wide));
        if (!units.ReAlloc(count + 1)) return 0;
        for (int i = 0; i < count; ++i) units[i] = wide[i];
    }
    if (DWORD(count) >= size) {
        for (DWORD i = 0; i + 1 < size; ++i) name[i] = units[int(i)];
        name[size - 1] = 0;
        g_lastError = ERROR_INSUFFICIENT_BUFFER;
        return size;
    }
    for (int i = 0; i < count; ++i) name[i] = units[i];
    name[count] = 0;
    return DWORD(count);
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR address, HMODULE* module)
{
    if (!module) return FALSE;
    *module = nullptr;
    Dl_info info{};
    if (!(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) || !address ||
        dladdr(reinterpret_cast<const void*>(address), &info) == 0 || !info.dli_fbase)
        return FALSE;
    *module = reinterpret_cast<HMODULE>(info.dli_fbase);
    return TRUE;
}

// ---- the test state ----------------------------------------------------------------------------

namespace win32_standin {

bool SetSandbox(const char* root)
{
    g_sandbox[0] = 0;
    if (!root || !*root) return true;
    char drive[kMax];
    if (std::strlen(root) + 1 > sizeof g_sandbox ||
        std::snprintf(drive, sizeof drive, "%s/C", root) >= int(sizeof drive))
        return false;
    if ((mkdir(root, 0777) != 0 && errno != EEXIST) || (mkdir(drive, 0777) != 0 && errno != EEXIST)) return false;
    std::memcpy(g_sandbox, root, std::strlen(root) + 1);
    return true;
}

const char* Sandbox() { return g_sandbox; }

bool MapPath(const char* windowsPath, char* out, int size)
{
    return windowsPath && out && size > 0 && Resolve(windowsPath, out, size_t(size)) == 0;
}

void RefusePath(const char* windowsPath)
{
    char canonical[kMax];
    if (!windowsPath || !Canonical(windowsPath, canonical, sizeof canonical)) return;
    if (DynamicString<char>* s = new (std::nothrow) DynamicString<char>(canonical)) g_refused.Move(s, 8);
}

void SetProfile(const char* windowsPath)
{
    g_hasProfile = windowsPath != nullptr;
    g_profile.SetString(windowsPath);
}

void SetChooserAnswer(bool confirm, COLORREF colour)
{
    g_confirm = confirm;
    g_answer = colour;
}

const ChooserRecord& LastChooser() { return g_chooser; }

void SetKeyState(int key, bool down, bool pressedSince)
{
    if (key < 0 || key >= 256) return;
    g_keys[key] = std::uint16_t((down ? 0x8000u : 0u) | (pressedSince ? 1u : 0u));
    g_key_set[key] = true;
}

bool WindowsPathOf(const char* posixPath, char* out, int size)
{
    AdoptHostSandbox();
    if (!posixPath || !out || size <= 0 || !g_sandbox[0]) return false;
    const size_t root = std::strlen(g_sandbox);
    if (std::strncmp(posixPath, g_sandbox, root) != 0 || posixPath[root] != '/') return false;
    const char* rest = posixPath + root + 1;
    DynamicString<char> win("");
    if (std::strncmp(rest, "UNC/", 4) == 0) {
        win.SetString("\\\\");
        rest += 4;
    } else if (rest[0] && (rest[1] == '/' || rest[1] == 0)) {
        const char drive[3] = {rest[0], ':', 0};
        win.SetString(drive);
        win.AddString("\\");
        rest += rest[1] ? 2 : 1;
    } else {
        return false;
    }
    for (const char* c = rest; *c; ++c) {
        const char one[2] = {*c == '/' ? '\\' : *c, 0};
        win.AddString(one);
    }
    if (win.Length() + 1 > size) return false;
    std::memcpy(out, win.Text(), size_t(win.Length()) + 1);
    return true;
}

void SetModuleFileNameAnswer(const WCHAR* units, int count)
{
    g_moduleAnswerSet = units != nullptr && count >= 0;
    g_moduleAnswer.ReAlloc(0);
    if (!g_moduleAnswerSet) return;
    if (!g_moduleAnswer.ReAlloc(count)) {
        g_moduleAnswerSet = false;
        return;
    }
    for (int i = 0; i < count; ++i) g_moduleAnswer[i] = units[i];
}

int DisableThreadLibraryCallsCount() { return g_threadCallsOff; }

void Reset()
{
    g_refused.Reset();
    SetModuleFileNameAnswer(nullptr, 0);
    g_threadCallsOff = 0;
    g_lastError = 0;
    SetProfile(kDefaultProfile);
    SetChooserAnswer(false, 0);
    g_chooser = ChooserRecord{};
    std::memset(g_keys, 0, sizeof g_keys);
    std::memset(g_key_set, 0, sizeof g_key_set);
    ResetWindowState();
}

}  // namespace win32_standin
