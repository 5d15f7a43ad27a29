// Win32StandIn: the stand-in's Windows calls over POSIX and its settable test state.
#include "standins/win32/Win32StandIn.h"
#include "standins/win32/Win32DialogsStandIn.h"
#include "standins/win32/Win32GdiplusStandIn.h"
#include "standins/win32/Win32Process.h"
#include "standins/win32/Win32Registry.h"

#include "standins/win32/Win32Windows.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/TextEncoding.h"

namespace {

// Size of the path buffers, terminator included. Canonical's table of component starts is sized
// from it too.
constexpr size_t kMax = PATH_MAX;

constinit char g_sandbox[kMax] = {};
Container<DynamicString<char>> g_refused;        // canonical forms, upper-case
Container<DynamicString<char>> g_refusedFor[5];  // by win32_standin::RefusedCall
Container<DynamicString<char>> g_locked;
// Parallel to g_attributes: the name at index i owns the bits at index i. Both must grow and be
// emptied together, or files get each other's attributes.
Container<DynamicString<char>> g_attributeNames;  // with g_attributes, the set attribute bits
DynamicArray<DWORD> g_attributes;
constinit bool g_hasProfile = true;
DynamicString<char> g_profile;
constinit bool g_confirm = false;
constinit COLORREF g_answer = 0;
constinit win32_standin::ChooserRecord g_chooser = {};
constinit std::uint16_t g_keys[256] = {};
// Marks keys a test has set. The others are answered from the window state by GetAsyncKeyState.
constinit bool g_key_set[256] = {};
constinit int g_threadCallsOff = 0;
constinit thread_local DWORD g_lastError = 0;  // per thread, as on Windows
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
    // Writing stops one short of cap to leave room for the terminator: with cap 4, "abc" fits and
    // a fourth byte clears room. The output is terminated even on failure, so cap must be at least
    // 1.
    size_t k = 0;
    bool room = true;
    const bool ok = Utf16UnitsToUtf8(w, UnitCount(w), [&](char c) {
        if (k + 1 < cap) out[k++] = c;
        else room = false;
    });
    out[k] = 0;
    return ok && room;
}

// Counterpart of ToUtf8. The capacity counts UTF-16 units, so a character outside the basic plane
// takes two of them.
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

// Folds ASCII letters only and leaves the length unchanged, which FindWithoutCase relies on when
// it overwrites a name in place.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
WCHAR Upper(WCHAR c) { return c >= u'a' && c <= u'z' ? WCHAR(c - 32) : c; }

bool SameWithoutCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (Upper(*a) != Upper(*b)) return false;
    // At least one text has ended here, so they are equal only when both have: "ab" and "abc"
    // compare 0 with 'c' and differ.
    return *a == *b;
}

// ---- paths -----------------------------------------------------------------------------------

bool Append(char* out, size_t cap, size_t& len, const char* text, size_t n)
{
    // The 1 is the terminator: with len 5 and n 3, a cap of 8 is refused and 9 is enough. On
    // refusal out and len stay as they were.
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
    // For example "c:/Temp/./a/../b" becomes "C\Temp\b" and "\\srv\share\x" becomes
    // "UNC\srv\share\x". A path with neither start is taken from the root of C, since no current
    // folder is kept. Letter case after the drive stays as given, so comparisons of canonical
    // forms must ignore case.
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
    // The length of out before each component, so ".." can cut back to it. A component takes at
    // least two bytes, its separator and one character, so kMax / 2 entries suffice while cap is
    // at most kMax.
    size_t starts[kMax / 2];
    size_t depth = 0;
    while (*p) {
        while (sep(*p)) ++p;
        const char* end = p;
        while (*end && !sep(*end)) ++end;
        const size_t n = size_t(end - p);
        if (n == 0 || (n == 1 && p[0] == '.')) {
        } else if (n == 2 && p[0] == '.' && p[1] == '.') {
            // At the root ".." is dropped, so "C:\..\a" gives "C\a" and the result cannot climb
            // out of the drive's folder.
            if (depth > 0) {
                len = starts[--depth];
                out[len] = 0;
            }
        } else {
            // The cast keeps UTF-8 bytes of 128 and up from turning negative and counting as
            // control characters. A colon is accepted only after the drive letter, which was
            // consumed above.
            for (size_t i = 0; i < n; ++i)
                if ((unsigned char)p[i] < 32 || std::strchr("<>:\"|?*", p[i])) return false;
            starts[depth++] = len;
            if (!Append(out, cap, len, "\\", 1) || !Append(out, cap, len, p, n)) return false;
        }
        p = end;
    }
    return true;
}

// Matches the whole path only: refusing a folder does not by itself refuse what lies below it.
bool IsRefused(const char* canonical)
{
    if (win32_standin::Elevated()) return false;  // the elevated helper is refused nothing
    for (int i = 0; i < g_refused.Count(); ++i)
        if (SameWithoutCase(g_refused[i]->Text(), canonical)) return true;
    return false;
}

bool InList(const Container<DynamicString<char>>& list, const char* canonical)
{
    for (int i = 0; i < list.Count(); ++i)
        if (SameWithoutCase(list[i]->Text(), canonical)) return true;
    return false;
}

// A null path or one Windows does not allow is ignored without notice, so a misspelt test path
// simply has no effect.
void AddTo(Container<DynamicString<char>>& list, const char* windowsPath)
{
    char canonical[kMax];
    if (!windowsPath || !Canonical(windowsPath, canonical, sizeof canonical)) return;
    if (DynamicString<char>* s = new (std::nothrow) DynamicString<char>(canonical)) list.Move(s, 8);
}

// Index into both attribute arrays, or -1 when no attributes were ever set for the path.
int AttributeSlot(const char* canonical)
{
    for (int i = 0; i < g_attributeNames.Count(); ++i)
        if (SameWithoutCase(g_attributeNames[i]->Text(), canonical)) return i;
    return -1;
}

DWORD SetBits(const char* canonical)
{
    const int i = AttributeSlot(canonical);
    return i < 0 ? 0 : g_attributes[i];
}

// Locks and the read-only bit hold for an elevated process too, unlike the refusals, which
// Elevated lifts.
bool IsLocked(const char* canonical) { return InList(g_locked, canonical); }
// Looks at the bits given through SetFileAttributesW; the permissions of the file on disk play no
// part.
bool IsReadOnly(const char* canonical) { return (SetBits(canonical) & FILE_ATTRIBUTE_READONLY) != 0; }
bool RefusedFor(win32_standin::RefusedCall call, const char* canonical)
{
    return !win32_standin::Elevated() && InList(g_refusedFor[call], canonical);
}

// The names of the folder last searched without case, by their upper-case form, kept while the
// folder's modification time stays; the stand-in's own creations add theirs, so a folder being
// filled is read once rather than once per new name.
struct FolderNames {
    std::string folder;
    struct timespec modified = {};
    // From the upper-case form to the spelling on disk.
    std::map<std::string, std::string> byUpper;
    bool valid = false;
};

FolderNames& LastFolder()
{
    static FolderNames names;
    return names;
}

std::string UpperOf(const char* name)
{
    std::string u(name);
    for (char& c : u) c = Upper(c);
    return u;
}

bool SameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Replaces name by the folder's entry that equals it without case, when there is one.
void FindWithoutCase(const char* folder, char* name)
{
    FolderNames& last = LastFolder();
    struct stat st;
    // The time is taken before the folder is read. A change during the reading then leaves an
    // older time in the memory, and the next lookup sees a difference and reads again.
    if (stat(folder, &st) != 0) return;
    if (!last.valid || last.folder != folder || !SameTime(last.modified, st.st_mtim)) {
        // Cleared before the reading, so a folder that cannot be opened does not leave an emptied
        // map marked as current.
        last.valid = false;
        last.byUpper.clear();
        DIR* d = opendir(folder);
        if (!d) return;
        while (const dirent* e = readdir(d)) last.byUpper.emplace(UpperOf(e->d_name), e->d_name);
        closedir(d);
        last.folder = folder;
        last.modified = st.st_mtim;
        last.valid = true;
    }
    // When two entries differ only in case, the map holds the one read first, because emplace does
    // not replace an existing key.
    const auto it = last.byUpper.find(UpperOf(name));
    // Copies no terminator and needs none: equal upper-case forms have equal lengths, so name's
    // own terminator is still in the right place.
    if (it != last.byUpper.end()) std::memcpy(name, it->second.data(), it->second.size());
}

// After the stand-in made posixPath: its folder's known names stay current.
void NoteMade(const char* posixPath)
{
    // Does nothing unless the new entry lies directly in the remembered folder; other folders are
    // read when they are next searched.
    FolderNames& last = LastFolder();
    const char* slash = std::strrchr(posixPath, '/');
    if (!last.valid || !slash || last.folder.compare(0, std::string::npos, posixPath, size_t(slash - posixPath)) != 0)
        return;
    struct stat st;
    if (stat(last.folder.c_str(), &st) != 0) {
        last.valid = false;
        return;
    }
    last.byUpper.emplace(UpperOf(slash + 1), slash + 1);
    // Making the entry changed the folder's time. Without taking over the new time, the next
    // lookup would find a mismatch and read the whole folder again.
    last.modified = st.st_mtim;
}

void ForgetFolderNames() { LastFolder().valid = false; }
void ForgetResolvedFolders();

// The sandbox path of a canonical form; each existing component is found without case.
// The last two folders resolved (a copy alternates between its source's and its destination's),
// canonical form to sandbox path, used while that path is still a folder.
struct ResolvedFolder {
    std::string canonical, posix;
};
ResolvedFolder* ResolvedFolders()
{
    static ResolvedFolder folders[2];
    return folders;
}
// The slot the next resolved folder goes into. It alternates between 0 and 1, so the older of the
// two is replaced.
constinit int g_resolvedNext = 0;

void ForgetResolvedFolders()
{
    for (int i = 0; i < 2; ++i) ResolvedFolders()[i] = ResolvedFolder{};
}

// Appends "/" and the component name (n bytes), found without case when it is not there as written.
bool AppendComponent(char* out, size_t cap, size_t& len, const char* p, size_t n)
{
    char name[NAME_MAX + 1];
    if (n > NAME_MAX) return false;
    std::memcpy(name, p, n);
    name[n] = 0;
    // The length to return to when the name as written is not there and the component has to be
    // appended again with another spelling.
    const size_t folderLen = len;
    if (!Append(out, cap, len, "/", 1) || !Append(out, cap, len, name, n)) return false;
    struct stat st;
    // The exact spelling wins and costs no folder reading. lstat also counts a link whose target
    // is missing as present.
    if (lstat(out, &st) != 0) {
        // Cuts out back to the folder so that it can be searched. When no entry matches, name is
        // unchanged and the path ends in the spelling given, which is what creating a new file
        // needs.
        out[folderLen] = 0;
        FindWithoutCase(out, name);
        len = folderLen;
        if (!Append(out, cap, len, "/", 1) || !Append(out, cap, len, name, n)) return false;
    }
    return true;
}

// Turns "C\Temp\a.txt" into the sandbox root followed by "/C/Temp/a.txt". Success says nothing
// about existence: a missing component keeps its given spelling, and the caller's own system call
// finds out.
bool SandboxPath(const char* canonical, char* out, size_t cap)
{
    const char* lastSep = std::strrchr(canonical, '\\');
    if (lastSep) {
        const size_t folderLen = size_t(lastSep - canonical);
        for (int i = 0; i < 2; ++i) {
            const ResolvedFolder& r = ResolvedFolders()[i];
            struct stat st;
            // The sizes are compared first so that memcmp stays inside the remembered text. An
            // empty slot has size 0 and cannot match, as a canonical folder has at least the drive
            // letter. The comparison minds case, so another spelling of the folder just takes the
            // full walk below.
            if (r.canonical.size() != folderLen || std::memcmp(r.canonical.data(), canonical, folderLen) != 0 ||
                lstat(r.posix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || r.posix.size() + 1 > cap)
                continue;
            size_t len = r.posix.size();
            std::memcpy(out, r.posix.c_str(), len + 1);
            return AppendComponent(out, cap, len, lastSep + 1, std::strlen(lastSep + 1));
        }
    }
    size_t len = 0;
    const char* p = canonical;
    const char* end = std::strchr(p, '\\');
    // The root, a drive letter or "UNC", is appended without a search, because Canonical writes it
    // in upper case.
    const size_t rootLen = end ? size_t(end - p) : std::strlen(p);
    if (!Append(out, cap, len, g_sandbox, std::strlen(g_sandbox)) || !Append(out, cap, len, "/", 1) ||
        !Append(out, cap, len, p, rootLen))
        return false;
    p += rootLen;
    size_t folderEnd = len;
    while (*p == '\\') {
        ++p;
        end = std::strchr(p, '\\');
        const size_t n = end ? size_t(end - p) : std::strlen(p);
        // Set before each component is added, so after the loop it is the length of the path
        // without its last component.
        folderEnd = len;
        if (!AppendComponent(out, cap, len, p, n)) return false;
        p += n;
    }
    // Remember the folder when it is one.
    if (lastSep && folderEnd > 0) {
        const std::string folder(out, folderEnd);
        struct stat st;
        // lstat does not follow links, so a folder that is itself a link is not remembered and is
        // walked again each time.
        if (lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            ResolvedFolder& r = ResolvedFolders()[g_resolvedNext];
            g_resolvedNext = 1 - g_resolvedNext;
            r.canonical.assign(canonical, size_t(lastSep - canonical));
            r.posix = folder;
        }
    }
    return true;
}

// A copy of the stand-in inside a plug-in module has its own state: without a sandbox of its own
// it takes the one its host program names in the environment.
void AdoptHostSandbox()
{
    // A sandbox set in this copy wins over the environment. Nothing is stored when the variable is
    // missing or too long, so the next call looks again.
    if (g_sandbox[0]) return;
    const char* root = std::getenv("KALDO_WIN32_SANDBOX");
    if (root && *root && std::strlen(root) < sizeof g_sandbox) std::memcpy(g_sandbox, root, std::strlen(root) + 1);
}

// The sandbox path of a UTF-8 Windows path; 0 or the errno of the failure.
int Resolve(const char* win, char* posix, size_t cap)
{
    // The order decides the error: no sandbox is ENOENT, a name Windows does not allow EINVAL, a
    // refused path EACCES, and a path that does not fit ENOENT. A result of 0 does not mean the
    // file exists.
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

// As ResolveWide, with the canonical form too (for the per-call tables).
int ResolveWideCanonical(const WCHAR* path, char* posix, size_t cap, char (&canonical)[kMax])
{
    char win[kMax];
    if (!path || !ToUtf8(path, win, sizeof win)) return EINVAL;
    if (!win[0]) return ENOENT;  // no file has the empty name
    AdoptHostSandbox();
    if (!g_sandbox[0]) return ENOENT;
    if (!Canonical(win, canonical, sizeof canonical)) return EINVAL;
    if (IsRefused(canonical)) return EACCES;
    if (!SandboxPath(canonical, posix, cap)) return ENOENT;
    return 0;
}

// Any of the three characters can change the file: "r+b" counts as writing, "rb" does not.
bool ModeWrites(const char* mode) { return std::strpbrk(mode, "wa+") != nullptr; }

// ---- searches --------------------------------------------------------------------------------

bool Glob(const WCHAR* m, size_t mn, const WCHAR* s, size_t sn)
{
    // Remembers the last star and where its text began; on a mismatch that star takes one more
    // unit and matching resumes after it. With "*.txt" and "a.b.txt" the first dot matches, "b"
    // fails against "t", and the star grows until the second dot fits. Earlier stars need no
    // second try.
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
    // The name is used up, and trailing stars may match nothing, so the rest of the mask must have
    // been only stars.
    return mi == mn;
}

bool MaskMatches(const WCHAR* mask, const WCHAR* name)
{
    const size_t mn = UnitCount(mask), n = UnitCount(name);
    if (Glob(mask, mn, name, n)) return true;
    // On Windows a final ".*" also matches a name without an extension: "*.*" is retried as "*"
    // and "read.*" as "read".
    return mn >= 2 && mask[mn - 2] == u'.' && mask[mn - 1] == u'*' && Glob(mask, mn - 2, name, n);
}

struct Entry {
    WCHAR name[MAX_PATH];
    DWORD attributes;
};

// Entries in the order NTFS gives them: by their upper-case units.
bool EntryBefore(const Entry& a, const Entry& b)
{
    // Stops at the first difference or at the end of a. A name that begins another sorts first,
    // since its terminator is below any unit: "ab" comes before "abc".
    size_t i = 0;
    while (a.name[i] && Upper(a.name[i]) == Upper(b.name[i])) ++i;
    return Upper(a.name[i]) < Upper(b.name[i]);
}

// What a find handle points to: a listing taken once, with next as the position in it. It owns
// entries, which FreeSearch releases.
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
    // The first pass only counts, to size the array; the mask and the checks in the second pass
    // can leave it partly filled.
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
        // The folder may have gained entries since they were counted, and the array has no room
        // for those.
        if (s->count == n) break;
        // The slot is filled in place but counted only at the end of the loop, so an entry skipped
        // on the way leaves its slot to the next one.
        Entry& entry = s->entries[s->count];
        if (!ToUtf16(e->d_name, entry.name, MAX_PATH) || !MaskMatches(mask, entry.name)) continue;
        char full[kMax];
        if (std::snprintf(full, sizeof full, "%s/%s", folder, e->d_name) >= int(sizeof full)) continue;
        struct stat st;
        if (lstat(full, &st) != 0) continue;
        // A symbolic link plays the part of a junction. It counts as a directory as well only when
        // its target exists and is one.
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
    // The request is recorded before it is judged, so a test can inspect a call that was turned
    // down. The initial colour must be read before the answer overwrites rgbResult.
    g_chooser.calls++;
    g_chooser.wide = wide;
    if (!choose) return FALSE;
    g_chooser.structSize = choose->lStructSize;
    g_chooser.ownerNull = choose->hwndOwner == nullptr;
    g_chooser.initial = choose->rgbResult;
    g_chooser.flags = choose->Flags;
    if (choose->lpCustColors) std::memcpy(g_chooser.custom, choose->lpCustColors, sizeof g_chooser.custom);
    // The size must be that of this very record type, the wide or the narrow one. A cancelled
    // chooser returns FALSE and leaves the caller's colour alone.
    if (choose->lStructSize != sizeof(Record) || !choose->lpCustColors || !g_confirm) return FALSE;
    choose->rgbResult = g_answer;
    return TRUE;
}

// False when the profile was set to null or does not fit; out may then hold a cut text, which the
// callers must not hand on.
bool ProfileUnits(WCHAR* out, size_t cap)
{
    return g_hasProfile && ToUtf16(g_profile.Count() > 0 ? g_profile.Text() : kDefaultProfile, out, cap);
}

}  // namespace

// ---- files and folders -------------------------------------------------------------------------

int _wmkdir(const WCHAR* path)
{
    char posix[kMax], canonical[kMax];
    if (int err = ResolveWideCanonical(path, posix, sizeof posix, canonical)) {
        errno = err;
        return -1;
    }
    // Checked before mkdir, so a refused folder is not created. The canonical form is used because
    // the test's lists are kept in it.
    if (RefusedFor(win32_standin::RefuseMakeDir, canonical)) {
        errno = EACCES;
        return -1;
    }
    if (mkdir(posix, 0777) == 0) {
        NoteMade(posix);
        return 0;
    }
    // The system's error is folded into the few codes kept here: a missing parent and a file in a
    // parent's place both become ENOENT, and anything unlisted becomes EINVAL.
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
    // Only the kind is reported, without permission bits; what is neither folder nor regular file
    // gets 0. stat follows links, so a link shows its target's kind.
    buffer->st_mode = S_ISDIR(st.st_mode) ? _S_IFDIR : S_ISREG(st.st_mode) ? _S_IFREG : 0;
    buffer->st_size = (long long)st.st_size;
    return 0;
}

std::FILE* _wfopen(const WCHAR* path, const WCHAR* mode)
{
    char posix[kMax], narrowMode[16], canonical[kMax];
    if (int err = ResolveWideCanonical(path, posix, sizeof posix, canonical)) {
        errno = err;
        return nullptr;
    }
    if (!mode || !ToUtf8(mode, narrowMode, sizeof narrowMode)) {
        errno = EINVAL;
        return nullptr;
    }
    const bool writes = ModeWrites(narrowMode);
    // A lock refuses every mode, reading included. A write refusal and the read-only bit stop only
    // the modes that write.
    if (IsLocked(canonical) ||
        (writes && (RefusedFor(win32_standin::RefuseWrite, canonical) || IsReadOnly(canonical)))) {
        errno = EACCES;
        return nullptr;
    }
    std::FILE* f = std::fopen(posix, narrowMode);
    if (f && writes) NoteMade(posix);
    return f;
}

int _wremove(const WCHAR* path)
{
    char posix[kMax], canonical[kMax];
    if (int err = ResolveWideCanonical(path, posix, sizeof posix, canonical)) {
        errno = err;
        return -1;
    }
    struct stat st;
    // std::remove would also delete an empty folder, so folders are found out here and refused;
    // they go through _wrmdir.
    const bool there = lstat(posix, &st) == 0;
    if (RefusedFor(win32_standin::RefuseRemove, canonical) || IsLocked(canonical) || IsReadOnly(canonical) ||
        (there && S_ISDIR(st.st_mode))) {
        errno = EACCES;
        return -1;
    }
    if (std::remove(posix) != 0) {
        errno = ENOENT;
        return -1;
    }
    // The bits are cleared so that a new file of the same name starts without them. The slot
    // itself stays, which keeps the two arrays in step.
    if (const int slot = AttributeSlot(canonical); slot >= 0) g_attributes[slot] = 0;
    return 0;
}

int _wrmdir(const WCHAR* path)
{
    char posix[kMax], canonical[kMax];
    if (int err = ResolveWideCanonical(path, posix, sizeof posix, canonical)) {
        errno = err;
        return -1;
    }
    if (RefusedFor(win32_standin::RefuseRemoveDir, canonical) || IsLocked(canonical)) {
        errno = EACCES;
        return -1;
    }
    struct stat st, target;
    if (lstat(posix, &st) != 0) {
        errno = ENOENT;
        return -1;
    }
    if (S_ISLNK(st.st_mode)) {
        // A junction goes as a link; its target stays.
        if (stat(posix, &target) != 0 || !S_ISDIR(target.st_mode)) {
            errno = EINVAL;
            return -1;
        }
        // rmdir does not remove a link, so the link itself is unlinked. The comma expression sets
        // errno and yields -1.
        return unlink(posix) == 0 ? 0 : (errno = EACCES, -1);
    }
    if (!S_ISDIR(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    if (rmdir(posix) == 0) return 0;
    // POSIX lets rmdir report a folder that is not empty by either code; both become ENOTEMPTY.
    errno = errno == ENOTEMPTY || errno == EEXIST ? ENOTEMPTY : EACCES;
    return -1;
}

int _wstat64(const WCHAR* path, struct _stat64* buffer)
{
    struct _stat st;
    if (!buffer || _wstat(path, &st) != 0) return -1;
    buffer->st_mode = st.st_mode;
    buffer->st_size = st.st_size;
    return 0;
}

void SetLastError(DWORD error) { g_lastError = error; }

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR newName, DWORD flags)
{
    char from[kMax], to[kMax], fromCanonical[kMax], toCanonical[kMax];
    if (ResolveWideCanonical(existing, from, sizeof from, fromCanonical) ||
        ResolveWideCanonical(newName, to, sizeof to, toCanonical))
        return FALSE;
    struct stat st;
    const bool there = lstat(to, &st) == 0;
    // Without the replace flag an existing target stops the move here, because std::rename would
    // overwrite a file silently.
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && there) return FALSE;
    if (IsLocked(fromCanonical) || IsLocked(toCanonical)) {
        g_lastError = ERROR_SHARING_VIOLATION;
        return FALSE;
    }
    if (RefusedFor(win32_standin::RefuseWrite, toCanonical) || (there && IsReadOnly(toCanonical))) {
        g_lastError = ERROR_ACCESS_DENIED;
        return FALSE;
    }
    // Moving a folder changes what the remembered names and paths stand for, so both memories are
    // dropped before the rename, whether or not it succeeds.
    ForgetFolderNames();
    ForgetResolvedFolders();
    return std::rename(from, to) == 0 ? TRUE : FALSE;
}

BOOL CopyFileW(LPCWSTR existing, LPCWSTR newName, BOOL failIfExists)
{
    char from[kMax], to[kMax], fromCanonical[kMax], toCanonical[kMax];
    // Sets the thread's last error and yields FALSE, so each refusal below is a single return.
    auto fail = [](DWORD error) {
        g_lastError = error;
        return FALSE;
    };
    if (int err = ResolveWideCanonical(existing, from, sizeof from, fromCanonical))
        return fail(err == EACCES ? ERROR_ACCESS_DENIED : err == EINVAL ? ERROR_INVALID_NAME : ERROR_FILE_NOT_FOUND);
    if (int err = ResolveWideCanonical(newName, to, sizeof to, toCanonical))
        return fail(err == EACCES ? ERROR_ACCESS_DENIED : err == EINVAL ? ERROR_INVALID_NAME : ERROR_PATH_NOT_FOUND);
    struct stat ss, ds;
    if (stat(from, &ss) != 0) return fail(ERROR_FILE_NOT_FOUND);
    if (S_ISDIR(ss.st_mode)) return fail(ERROR_ACCESS_DENIED);
    if (IsLocked(fromCanonical) || IsLocked(toCanonical)) return fail(ERROR_SHARING_VIOLATION);
    const bool there = stat(to, &ds) == 0;
    if (RefusedFor(win32_standin::RefuseCopyTo, toCanonical) || (there && IsReadOnly(toCanonical)) ||
        (there && S_ISDIR(ds.st_mode)))
        return fail(ERROR_ACCESS_DENIED);
    if (there && failIfExists) return fail(ERROR_FILE_EXISTS);
    // Both names lead to the same file, by link or spelling. This must come before the opening, as
    // O_TRUNC would empty the source before it was read.
    if (there && ds.st_dev == ss.st_dev && ds.st_ino == ss.st_ino) return fail(ERROR_SHARING_VIOLATION);
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail(ERROR_ACCESS_DENIED);
    // Creates one file but no folders, so a missing parent folder ends here as a path not found.
    const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return fail(ERROR_PATH_NOT_FOUND);
    }
    NoteMade(to);
    // In the kernel where it can (as Windows copies), else through a buffer.
    bool ok = true;
    // An empty source skips the loop, and the new empty file is the whole copy. When the copy
    // fails midway, the part already written stays at the destination.
    for (off_t left = ss.st_size; ok && left > 0;) {
        // With null offsets both file positions move along, so the buffered loop below can take
        // over exactly where this call stopped.
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(left), 0);
        if (n > 0) {
            left -= n;
            continue;
        }
        // The source ended before its recorded size, as when it shrank meanwhile; what was there
        // counts as a complete copy.
        if (n == 0) break;
        char buf[1 << 16];
        for (ssize_t r; ok && (r = ::read(in, buf, sizeof buf)) != 0;) {
            if (r < 0) {
                // An interrupted read is tried again; any other error clears ok and ends the loop.
                ok = errno == EINTR;
                continue;
            }
            // write may take fewer bytes than offered, so the rest is offered again from done on.
            for (ssize_t done = 0; ok && done < r;) {
                const ssize_t w = ::write(out, buf + done, size_t(r - done));
                if (w > 0) done += w;
                else ok = w < 0 && errno == EINTR;
            }
        }
        break;
    }
    ::close(in);
    // Some file systems report a failed write only at closing, so this result counts too.
    if (::close(out) != 0) ok = false;
    return ok ? TRUE : fail(ERROR_ACCESS_DENIED);
}

DWORD GetFileAttributesW(LPCWSTR fileName)
{
    char posix[kMax], canonical[kMax];
    if (ResolveWideCanonical(fileName, posix, sizeof posix, canonical) != 0) return INVALID_FILE_ATTRIBUTES;
    struct stat st, target;
    if (lstat(posix, &st) != 0) return INVALID_FILE_ATTRIBUTES;
    // lstat keeps the link visible as a reparse point. Its target is consulted only for the
    // directory bit, so a link with no target still has attributes.
    if (S_ISLNK(st.st_mode))
        return FILE_ATTRIBUTE_REPARSE_POINT |
               (stat(posix, &target) == 0 && S_ISDIR(target.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0);
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    const DWORD bits = SetBits(canonical);
    // The normal attribute stands alone, for a file with no other bit set.
    return bits ? bits : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes)
{
    char posix[kMax], canonical[kMax];
    struct stat st;
    if (ResolveWideCanonical(fileName, posix, sizeof posix, canonical) != 0 || lstat(posix, &st) != 0) return FALSE;
    // Only these three are stored. Passing FILE_ATTRIBUTE_NORMAL therefore stores 0, which clears
    // a read-only bit.
    const DWORD bits = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    const int slot = AttributeSlot(canonical);
    if (slot >= 0) {
        g_attributes[slot] = bits;
        return TRUE;
    }
    DynamicString<char>* name = new (std::nothrow) DynamicString<char>(canonical);
    if (!name) return FALSE;
    // Whether Add succeeded shows only in the count. The name is added after that, so a failed Add
    // leaves no name without bits.
    const int before = g_attributes.Count();
    g_attributes.Add(bits, 8);
    if (g_attributes.Count() != before + 1) {
        delete name;
        return FALSE;
    }
    g_attributeNames.Move(name, 8);
    return TRUE;
}

HANDLE FindFirstFileW(LPCWSTR fileName, WIN32_FIND_DATAW* findData)
{
    char win[kMax];
    if (!fileName || !findData || !ToUtf8(fileName, win, sizeof win)) return INVALID_HANDLE_VALUE;
    // The folder is the text before the last separator (none: the current folder, C:\).
    char* cut = std::strrchr(win, '\\');
    // Either separator may come last: in "C:\a/b*" the slash is the cut, giving folder "C:\a" and
    // mask "b*".
    if (char* slash = std::strrchr(win, '/'); slash && (!cut || slash > cut)) cut = slash;
    char folder[kMax] = {};
    const char* mask = win;
    if (cut) {
        *cut = 0;
        // The extra byte is the terminator just written at the cut.
        std::memcpy(folder, win, size_t(cut - win) + 1);
        mask = cut + 1;
    }
    char posix[kMax];
    WCHAR units[MAX_PATH];
    // Only the folder goes through Resolve. The mask must stay out of it, because Canonical
    // refuses "*" and "?".
    if (Resolve(folder, posix, sizeof posix) != 0 || !ToUtf16(mask, units, MAX_PATH)) return INVALID_HANDLE_VALUE;
    Search* s = ReadFolder(posix, units);
    if (!s) return INVALID_HANDLE_VALUE;
    if (!NextEntry(*s, findData)) {
        FreeSearch(s);
        return INVALID_HANDLE_VALUE;
    }
    // The handle is the Search itself and belongs to the caller until FindClose. Files made after
    // this point do not appear in it.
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
    // Destroys the search, so a handle must be closed once and not used afterwards.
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
    // From malloc, because the caller gives it back through CoTaskMemFree, which ends in
    // std::free.
    WCHAR* copy = static_cast<WCHAR*>(std::malloc(n * sizeof(WCHAR)));
    if (!copy) return E_FAIL;
    std::memcpy(copy, units, n * sizeof(WCHAR));
    *path = copy;
    return S_OK;
}

void CoTaskMemFree(void* memory)
{
    // Dialog names must go through their own list first. Freed directly, they would not be counted
    // and ResetShellState would free them a second time.
    if (!win32_standin::FreeDialogName(memory)) std::free(memory);
}

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path)
{
    if (!path) return E_INVALIDARG;
    path[0] = 0;
    if (folder != CSIDL_PROFILE) return E_INVALIDARG;
    // The caller's buffer must hold MAX_PATH units, as no size is passed.
    if (!ProfileUnits(path, MAX_PATH)) {
        // ProfileUnits may have written the beginning of a path that was too long; the caller gets
        // an empty string instead.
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
    // Reading does not clear the pressed-since bit, so a set key gives the same answer until it is
    // set again or reset.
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
    // The scripted answer is copied by count, not up to a zero, so a test can supply units that
    // are not valid UTF-16. It applies to every module.
    if (g_moduleAnswerSet) {
        count = g_moduleAnswer.Count();
        if (!units.ReAlloc(count + 1)) return 0;
        for (int i = 0; i < count; ++i) units[i] = g_moduleAnswer[i];
    } else {
        Dl_info info{};
        char win[kMax];
        WCHAR wide[kMax];
        // No module: the program, by the name it was started with.
        if (!module) info.dli_fname = program_invocation_name;
        if ((module && dladdr(reinterpret_cast<void*>(module), &info) == 0) || !info.dli_fname ||
            !win32_standin::WindowsPathOf(info.dli_fname, win, sizeof win) || !ToUtf16(win, wide, kMax))
            return 0;
        count = int(UnitCount(wide));
        if (!units.ReAlloc(count + 1)) return 0;
        for (int i = 0; i < count; ++i) units[i] = wide[i];
    }
    // A name of exactly size units does not fit either, for want of the terminator. With size 4,
    // "C:\a" comes back as "C:\" and the result is 4, which tells the caller to try a larger
    // buffer.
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
    // Only the lookup by an address inside a module is supported. address is such a pointer, not a
    // text.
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
    // Cleared first, so after a failure there is no sandbox rather than the previous one. The
    // remembered folders belong to the old root and go with it.
    g_sandbox[0] = 0;
    ForgetResolvedFolders();
    ForgetFolderNames();
    if (!root || !*root) return true;
    char drive[kMax];
    if (std::strlen(root) + 1 > sizeof g_sandbox ||
        std::snprintf(drive, sizeof drive, "%s/C", root) >= int(sizeof drive))
        return false;
    // Creates the root and its C folder, one level each, so the root's parent must exist. Folders
    // already there are accepted with their contents.
    if ((mkdir(root, 0777) != 0 && errno != EEXIST) || (mkdir(drive, 0777) != 0 && errno != EEXIST)) return false;
    std::memcpy(g_sandbox, root, std::strlen(root) + 1);
    return true;
}

const char* Sandbox()
{
    AdoptHostSandbox();
    return g_sandbox;
}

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

void RefusePathFor(RefusedCall call, const char* windowsPath)
{
    // The bounds keep the index inside g_refusedFor; a value outside them is ignored.
    if (call >= RefuseMakeDir && call <= RefuseWrite) AddTo(g_refusedFor[call], windowsPath);
}

void LockPath(const char* windowsPath) { AddTo(g_locked, windowsPath); }

void SetProfile(const char* windowsPath)
{
    // Null means there is no profile folder, and both profile calls then fail with E_FAIL.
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
    // The layout GetAsyncKeyState returns: the top bit for down now, the lowest for pressed since.
    // Both together are 0x8001.
    g_keys[key] = std::uint16_t((down ? 0x8000u : 0u) | (pressedSince ? 1u : 0u));
    g_key_set[key] = true;
}

bool WindowsPathOf(const char* posixPath, char* out, int size)
{
    AdoptHostSandbox();
    if (!posixPath || !out || size <= 0 || !g_sandbox[0]) return false;
    const size_t root = std::strlen(g_sandbox);
    // The slash check keeps a neighbour out: with the sandbox "/tmp/box", the path "/tmp/box2/C"
    // begins alike but is not inside.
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
        // Skips the drive letter and its slash, or the letter alone at the end of the path. With
        // the sandbox "/tmp/box", "/tmp/box/C/Temp" gives "C:\Temp" and "/tmp/box/C" gives "C:\".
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
    // Null units or a negative count go back to the real module name. A count of 0 with units is
    // an answer too, the empty name.
    g_moduleAnswerSet = units != nullptr && count >= 0;
    g_moduleAnswer.ReAlloc(0);
    if (!g_moduleAnswerSet) return;
    if (!g_moduleAnswer.ReAlloc(count)) {
        // Without memory for the answer the call falls back to the real name rather than giving a
        // partial one.
        g_moduleAnswerSet = false;
        return;
    }
    for (int i = 0; i < count; ++i) g_moduleAnswer[i] = units[i];
}

int DisableThreadLibraryCallsCount() { return g_threadCallsOff; }

// Returns the settable state to its defaults but keeps the sandbox and the files in it, so a test
// that needs an empty disk must set another root.
void Reset()
{
    g_refused.Reset();
    for (auto& list : g_refusedFor) list.Reset();
    ForgetResolvedFolders();
    ForgetFolderNames();
    g_locked.Reset();
    // Emptied together with g_attributes, as the two share their indexes.
    g_attributeNames.Reset();
    g_attributes.ReAlloc(0);
    ResetShellState();
    ResetDialogs();
    ResetPainting();
    ResetProcessState();
    ClearRegistry();
    SetModuleFileNameAnswer(nullptr, 0);
    g_threadCallsOff = 0;
    // The last error is kept per thread, so this clears it for the calling thread only.
    g_lastError = 0;
    SetProfile(kDefaultProfile);
    SetChooserAnswer(false, 0);
    g_chooser = ChooserRecord{};
    std::memset(g_keys, 0, sizeof g_keys);
    // Without the marks cleared, the zeroed keys would still count as set and hide the window
    // state from GetAsyncKeyState.
    std::memset(g_key_set, 0, sizeof g_key_set);
    ResetWindowState();
}

}  // namespace win32_standin
