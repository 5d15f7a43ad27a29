// Win32Registry: HKEY_LOCAL_MACHINE's two views in memory, read through the registry calls.
#include "standins/win32/Win32Registry.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/foundation/TextEncoding.h"

namespace {

// Setup calls fill two maps of keys, and the registry calls look keys up there by upper-case path,
// so lookups ignore ASCII case while enumeration still returns names as they were first spelled.
// An open handle holds just a view and a path; reads go through Find and then KeyOf to reach the
// key again. Setup goes through MakeKey, which also creates the ancestors that enumeration walks.
// The maps are shared without a lock, so calls must not overlap between threads.
struct Value {
    std::string name;  // as given
    DWORD type;
    std::vector<BYTE> data;
};
struct Key {
    std::string name;  // the last component as given
    std::vector<Value> values;
    bool refused = false;
    std::vector<DWORD> failingIndices;
};
struct Handle {
    bool view32;
    std::string path;  // upper case, "\" between components
};

// Indexed by view32: 0 is the 64-bit view, 1 the 32-bit one. The map key is the full upper-case
// path, "" for the root.
std::map<std::string, Key> g_views[2];
std::map<std::uintptr_t, Handle> g_handles;
// Not set back by ClearRegistry, so a handle kept from before a clear can't match a key opened
// later.
std::uintptr_t g_nextHandle = 0x10000;

// Changes ASCII letters only; names that differ in the case of other letters stay different.
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

// The components of a path; in the 64-bit view "SOFTWARE\Wow6432Node" leads to the 32-bit view.
std::vector<std::string> Components(const std::string& path, bool& view32)
{
    std::vector<std::string> parts;
    std::string part;
    // The added "\" flushes the last component; empty ones, from doubled or trailing separators,
    // are dropped.
    for (char c : path + "\\") {
        if (c != '\\') {
            part += c;
            continue;
        }
        if (!part.empty()) parts.push_back(part);
        part.clear();
    }
    // "Software\Wow6432Node\Acme" becomes {Software, Acme} with view32 set, so callers must pick
    // the map after this call. In the 32-bit view the name is an ordinary component.
    if (!view32 && parts.size() >= 2 && Upper(parts[0]) == "SOFTWARE" && Upper(parts[1]) == "WOW6432NODE") {
        view32 = true;
        parts.erase(parts.begin() + 1);
    }
    return parts;
}

std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "\\" + b; }

Key& MakeKey(bool& view32, const char* path)
{
    const std::vector<std::string> parts = Components(path ? path : "", view32);
    std::string at;
    // The root gets an entry too, since KeyOf has to find it before HKEY_LOCAL_MACHINE can be
    // enumerated.
    Key* key = &g_views[view32][""];
    for (const std::string& part : parts) {
        at = Join(at, Upper(part));
        key = &g_views[view32][at];
        // The first spelling stays; a later path in other case reaches the same key without
        // renaming it.
        if (key->name.empty()) key->name = part;
    }
    return *key;
}

bool Utf8Of(LPCWSTR units, std::string& out)
{
    out.clear();
    // Null reads as "", which means the key itself in an open and the unnamed value in a query.
    if (!units) return true;
    size_t n = 0;
    while (units[n]) ++n;
    return Utf16UnitsToUtf8(units, n, [&](char c) { out.push_back(c); });
}

// For HKEY_LOCAL_MACHINE the result points into the caller's hklm, which must outlive its use.
const Handle* Find(HKEY key, Handle& hklm, REGSAM desired)
{
    if (key == HKEY_LOCAL_MACHINE) {
        hklm = Handle{(desired & KEY_WOW64_32KEY) != 0, ""};
        return &hklm;
    }
    auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(key));
    return it == g_handles.end() ? nullptr : &it->second;
}

Key* KeyOf(const Handle& h)
{
    // Keys are removed only together with all handles, so null here means the root of a view in
    // which nothing was made.
    auto it = g_views[h.view32].find(h.path);
    return it == g_views[h.view32].end() ? nullptr : &it->second;
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM desired, PHKEY result)
{
    if (!result) return LSTATUS(ERROR_INVALID_NAME);
    *result = nullptr;
    Handle hklm;
    // A view flag counts only below HKEY_LOCAL_MACHINE; an open below a key stays in its view.
    const Handle* parent = Find(key, hklm, desired);
    if (!parent) return ERROR_INVALID_HANDLE;
    std::string sub;
    if (!Utf8Of(subKey, sub)) return LSTATUS(ERROR_FILE_NOT_FOUND);
    bool view32 = parent->view32;
    std::string path = parent->path;
    // The "x" stands for the parent, so that "SOFTWARE\Wow6432Node" below a deeper key doesn't
    // switch views; the loop then skips it.
    const std::vector<std::string> parts = Components(parent->path.empty() ? sub : "x\\" + sub, view32);
    for (size_t k = parent->path.empty() ? 0 : 1; k < parts.size(); ++k) path = Join(path, Upper(parts[k]));
    auto it = g_views[view32].find(path);
    if (it == g_views[view32].end()) return LSTATUS(ERROR_FILE_NOT_FOUND);
    // Only the key's own mark counts: a refused ancestor does not stop the open.
    if (it->second.refused) return LSTATUS(ERROR_ACCESS_DENIED);
    const std::uintptr_t h = g_nextHandle++;
    g_handles[h] = Handle{view32, path};
    *result = reinterpret_cast<HKEY>(h);
    return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameUnits, LPDWORD, LPWSTR, LPDWORD, PFILETIME)
{
    Handle hklm;
    const Handle* h = Find(key, hklm, 0);
    if (!h || !nameUnits) return ERROR_INVALID_HANDLE;
    Key* parent = KeyOf(*h);
    if (!parent) return ERROR_INVALID_HANDLE;
    // Checked before the walk, so a failing index is refused even past the last child.
    for (DWORD failing : parent->failingIndices)
        if (failing == index) return LSTATUS(ERROR_ACCESS_DENIED);
    // The children by their upper-case names, as the registry orders them.
    const std::string prefix = h->path.empty() ? "" : h->path + "\\";
    DWORD k = 0;
    for (const auto& [path, child] : g_views[h->view32]) {
        if (path.empty() || path.compare(0, prefix.size(), prefix) != 0) continue;
        // Skips deeper descendants: with the prefix "SOFTWARE\" (9 characters),
        // "SOFTWARE\ACME\TOOL" has another "\" at 13.
        if (path.find('\\', prefix.size()) != std::string::npos) continue;
        // Counts direct children only, from the start on each call, so a key added between calls
        // can shift the indices.
        if (k++ != index) continue;
        std::vector<WCHAR> units;
        Utf8ToUtf16Units<WCHAR>(reinterpret_cast<const unsigned char*>(child.name.data()), child.name.size(),
                                [&](WCHAR u) { units.push_back(u); });
        // The terminator needs room but isn't reported: a 4-unit name needs 5, and *nameUnits
        // becomes 4 either way.
        if (!name || units.size() + 1 > *nameUnits) {
            *nameUnits = DWORD(units.size());
            return ERROR_MORE_DATA;
        }
        if (!units.empty()) std::memcpy(name, units.data(), units.size() * sizeof(WCHAR));
        name[units.size()] = 0;
        *nameUnits = DWORD(units.size());
        return ERROR_SUCCESS;
    }
    return ERROR_NO_MORE_ITEMS;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    Handle hklm;
    const Handle* h = Find(key, hklm, 0);
    Key* k = h ? KeyOf(*h) : nullptr;
    if (!k) return ERROR_INVALID_HANDLE;
    std::string wanted;
    if (!Utf8Of(valueName, wanted)) return LSTATUS(ERROR_FILE_NOT_FOUND);
    for (const Value& v : k->values) {
        if (Upper(v.name) != Upper(wanted)) continue;
        if (type) *type = v.type;
        if (!size) return data ? LSTATUS(ERROR_INVALID_NAME) : ERROR_SUCCESS;
        const DWORD stored = DWORD(v.data.size());
        // With 10 bytes stored and room for 4, nothing is copied and *size becomes 10; null data
        // asks for the size and succeeds.
        if (data && stored > *size) {
            *size = stored;
            return ERROR_MORE_DATA;
        }
        if (data && stored) std::memcpy(data, v.data.data(), stored);
        *size = stored;
        return ERROR_SUCCESS;
    }
    return LSTATUS(ERROR_FILE_NOT_FOUND);
}

LSTATUS RegCloseKey(HKEY key)
{
    if (key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
    return g_handles.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

namespace win32_standin {

void AddRegistryKey(bool view32, const char* path) { MakeKey(view32, path); }

void SetRegistryValue(bool view32, const char* path, const char* name, DWORD type, const void* data, DWORD size)
{
    Key& key = MakeKey(view32, path);
    const auto* bytes = static_cast<const BYTE*>(data);
    // Null data stores an empty value whatever size says.
    Value value{name ? name : "", type, std::vector<BYTE>(bytes, bytes + (data ? size : 0))};
    for (Value& v : key.values)
        if (Upper(v.name) == Upper(value.name)) {
            // Replaces the spelling of the name along with type and data.
            v = value;
            return;
        }
    key.values.push_back(value);
}

void FailRegistryEnum(bool view32, const char* path, DWORD index)
{
    // Makes the key if it is missing, and adds to the indices already failing.
    MakeKey(view32, path).failingIndices.push_back(index);
}

// The key is created if needed and still appears when its parent is enumerated.
void RefuseRegistryKey(bool view32, const char* path) { MakeKey(view32, path).refused = true; }

// HKEY_LOCAL_MACHINE never counts, as it has no entry in the handle map.
int OpenRegistryKeys() { return int(g_handles.size()); }

void ClearRegistry()
{
    g_views[0].clear();
    g_views[1].clear();
    g_handles.clear();
}

}  // namespace win32_standin
