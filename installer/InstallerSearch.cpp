// InstallerSearch: the host searches over the registry's list of installed programs and the
// batches they make, with their log notes.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/foundation/Log.h"
#include "core/foundation/TextEncoding.h"
#include "installer/InstallerCells.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinWide.h"

namespace {

constexpr const char* kUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr DWORD kNameUnits = 4096;
constexpr DWORD kValueBytes = 8192;

constinit std::atomic<bool> g_notes{true};

template <class... A>
void Note(const char* fmt, A... args)
{
    if (g_notes) LogPrintf<true>(nullptr, fmt, args...);
}
void Note(const char* text)
{
    if (g_notes) LogPrintf<true>(nullptr, "%s", text);
}

// An open key, closed with its holder.
class RegKey {
public:
    RegKey() = default;
    ~RegKey()
    {
        if (m_key) RegCloseKey(m_key);
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    bool Open(HKEY parent, const char* sub, REGSAM desired)
    {
        WinWideText wide(sub);
        return wide.Ok() && RegOpenKeyExW(parent, wide.Units(), 0, desired, &m_key) == ERROR_SUCCESS;
    }
    HKEY Key() const { return m_key; }

    // A text value: only REG_SZ and REG_EXPAND_SZ, cut at the returned size and at the first
    // zero unit; any other type, a value longer than the buffer or text that is not UTF-16 is
    // missing.
    bool Text(const char* name, DynamicString<char>& out) const
    {
        out.SetString("");
        WinWideText wide(name);
        if (!wide.Ok()) return false;
        BYTE data[kValueBytes];
        DWORD type = 0, size = kValueBytes;
        if (RegQueryValueExW(m_key, wide.Units(), nullptr, &type, data, &size) != ERROR_SUCCESS) return false;
        if ((type != REG_SZ && type != REG_EXPAND_SZ) || size > kValueBytes) return false;
        WCHAR units[kValueBytes / 2 + 1];
        size_t n = 0;
        for (; n < size / 2; ++n) {
            std::memcpy(&units[n], data + 2 * n, 2);
            if (units[n] == 0) break;
        }
        units[n] = 0;
        return WinUtf8Of(units, out);
    }

    // The index-th subkey's name: 1 read, 0 no more, -1 an error at this index.
    int Enum(DWORD index, DynamicString<char>& name) const
    {
        name.SetString("");
        WCHAR units[kNameUnits + 1] = {};
        DWORD count = kNameUnits;
        const LSTATUS r = RegEnumKeyExW(m_key, index, units, &count, nullptr, nullptr, nullptr, nullptr);
        // A dead handle never lists anything: no endless search.
        if (r == ERROR_NO_MORE_ITEMS || r == ERROR_INVALID_HANDLE) return 0;
        if (r != ERROR_SUCCESS || count > kNameUnits) return -1;
        units[count] = 0;
        return WinUtf8Of(units, name) ? 1 : -1;
    }

private:
    HKEY m_key = nullptr;
};

bool Has(const DynamicString<char>& text, const char* x) { return std::strstr(text.Text(), x) != nullptr; }

// A folder the batches may write below: "X:\..." only (no relative, rooted or UNC folder).
bool IsDriveFolder(const char* f)
{
    const char d = f[0];
    return ((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z')) && f[1] == ':' && f[2] == '\\';
}

// A version text used as a folder and file name: digits and "." only.
bool IsVersionName(const char* t)
{
    if (!*t) return false;
    for (; *t; ++t)
        if (!((*t >= '0' && *t <= '9') || *t == '.')) return false;
    return true;
}

// A version below a million: larger numbers name no release and would not fit an int.
bool ReadVersion(const char* text, float& v)
{
    return std::sscanf(text, "%f", &v) == 1 && std::isfinite(v) && v >= 0 && v < 1e6f;
}

bool ProfileFolder(DynamicString<char>& out)
{
    PWSTR units = nullptr;
    const HRESULT hr = SHGetKnownFolderPath(FOLDERID_Profile, KF_FLAG_DEFAULT, nullptr, &units);
    const bool ok = SUCCEEDED(hr) && units && WinUtf8Of(units, out);
    CoTaskMemFree(units);
    return ok && out.Length() > 0;
}

WinPath Joined(const char* a, const char* b)
{
    WinPath p(a);
    p.JoinPath(b);
    return p;
}

template <class B>
B* Append(Container<InstallBatch>& batches, const char* name, float version)
{
    B* batch = new B;
    batch->m_name.SetString(name);
    batch->m_version = version;
    batches.Move(batch, 8);
    return batch;
}

// The 3ds Max and Cinema 4D walk: subkeys with a name, a version and a location.
template <class Add>
void SearchUninstall(const SearchStop& stop, const char* cannotAccess, const char* stopped, const char* cannotOpen,
                     Add add)
{
    RegKey uninstall;
    if (!uninstall.Open(HKEY_LOCAL_MACHINE, kUninstall, KEY_READ)) {
        Note(cannotAccess);
        return;
    }
    DynamicString<char> k, name, version, location;
    for (DWORD index = 0;; ++index) {
        if (stop && stop()) {
            Note(stopped);
            return;
        }
        const int e = uninstall.Enum(index, k);
        if (e == 0) break;
        if (e < 0) continue;
        RegKey key;
        if (!key.Open(uninstall.Key(), k.Text(), KEY_READ)) {
            Note(cannotOpen, k.Text());
            continue;
        }
        if (k.Text()[0] == '{') continue;
        if (key.Text("DisplayName", name) && key.Text("DisplayVersion", version) &&
            key.Text("InstallLocation", location))
            add(name, version, location);
    }
}

}  // namespace

bool SetSearchNotes(bool on) { return g_notes.exchange(on); }

bool Installer::IsPayloadFolder(const char* relative)
{
    WinPath folder;
    if (InstallerProgramFolder(folder)) folder.JoinPath(relative);
    else folder.SetString(relative);
    return SysIO::IsDir(folder.Text());
}

// ---- LightWave --------------------------------------------------------------------------------

void Installer::SearchLightWave(const SearchStop& stop)
{
    if (!IsPayloadFolder("LightWave\\Plugin\\win64")) {
        Note("Note: LightWave installer folder not found!");
        return;
    }
    for (const REGSAM view : {KEY_READ, KEY_READ | KEY_WOW64_32KEY}) {
        RegKey uninstall;
        if (!uninstall.Open(HKEY_LOCAL_MACHINE, kUninstall, view)) {
            Note("Error: (LW install) cannot access 64-bit registry!");
            return;
        }
        DynamicString<char> k, name, version, location, text;
        for (DWORD index = 0;; ++index) {
            if (stop && stop()) {
                Note("Warning: (LW install) search thread stopped.");
                return;
            }
            const int e = uninstall.Enum(index, k);
            if (e == 0) break;
            if (e < 0) {
                Note("Warning: (LW install) cannot access key %s", k.Text());
                continue;
            }
            RegKey key;
            if (!key.Open(uninstall.Key(), k.Text(), KEY_READ | KEY_WOW64_32KEY)) {
                Note("Note: (LW install) skipping 32-bit key: %s", k.Text());
                continue;
            }
            if (!key.Text("DisplayName", name)) {
                Note("Warning: (LW install) cannot access DisplayName in key %s", k.Text());
                continue;
            }
            if (key.Text("DisplayVersion", version)) {
                if (key.Text("InstallLocation", location)) {
                    AddLightWave(name.Text(), version.Text(), location.Text());
                } else if (key.Text("UninstallString", text)) {
                    // "...\Uninstall.exe": the folder in front of the backslash.
                    const char* at = std::strstr(text.Text(), "ninstall.exe");
                    const size_t m = at ? size_t(at - text.Text()) : 0;
                    if (at && m >= 3 && text.Text()[m - 2] == '\\') {
                        location.SetString(text.Text(), int(m - 2));
                        AddLightWave(name.Text(), version.Text(), location.Text());
                    }
                }
            } else if (Has(name, "LightWave")) {
                // The version from the name, the folder from the product key's icon.
                const char* n = name.Text();
                while (*n && !(*n >= '1' && *n <= '9')) ++n;
                size_t len = 0;
                while ((n[len] >= '0' && n[len] <= '9') || n[len] == '.') ++len;
                version.SetString(n, int(len));
                const std::string kn(k.Text());
                const size_t open = kn.find('{');
                const size_t close = open == std::string::npos ? open : kn.find('}', open);
                if (close == std::string::npos) continue;
                RegKey product;
                if (!product.Open(uninstall.Key(), kn.substr(open, close - open + 1).c_str(),
                                  KEY_READ | KEY_WOW64_32KEY))
                    continue;
                if (product.Text("DisplayIcon", text)) {
                    const char* at = std::strstr(text.Text(), "\\bin\\Layout.exe");
                    if (at) {
                        location.SetString(text.Text(), int(at - text.Text()));
                        AddLightWave(name.Text(), version.Text(), location.Text());
                    }
                }
            }
        }
    }
}

void Installer::AddLightWave(const char* name, const char* version, const char* folder)
{
    if (!std::strstr(name, "LightWave")) {
        Note("Note: (LW install) cannot detect 'LightWave' in '%s'.", name);
        return;
    }
    float v = 0;
    if (!ReadVersion(version, v)) {
        Note("Warning: (LW install) cannot detect lw version from '%s'.", version);
        return;
    }
    // The version names a folder and files of the profile.
    if (!IsVersionName(version)) {
        Note("Note: (LW install) skipping version '%s'.", version);
        return;
    }
    if (!IsDriveFolder(folder)) {
        Note("Note: (LW install) skipping install folder '%s'.", folder);
        return;
    }
    WinPath modeler(folder);
    modeler.AddString("\\bin\\Modeler.exe");
    if (SysIO::DetectExeBits(modeler.Text()) == 32) return;
    if (v < 10) {
        Note("Note: (LW install) skipping old version '%s'.", version);
        return;
    }
    DynamicString<char> profile;
    if (!ProfileFolder(profile)) {
        Note("Note: (LW install) no profile folder for '%s'.", name);
        return;
    }
    const bool modern = v >= 2015;
    DynamicString<char> n;
    if (modern) n.SetString(version);
    else n.Printf(16, "%i", int(v));

    auto* batch = Append<LwInstallBatch>(m_batches, name, v);
    batch->m_pluginFolder.SetString(folder);
    batch->m_pluginFolder.AddString("\\support\\plugins\\Ostrafen\\Kaldo5");
    batch->m_configFolder.SetString(profile);
    batch->m_configFolder.AddString("\\.NewTek\\LightWave\\", version);
    const char* p = batch->m_pluginFolder.Text();
    batch->AddTransfer(1, "LightWave\\Plugin\\win64", p, true);
    batch->AddTransfer(1, "LightWave\\Menu branches", p, false);
    if (modern) {
        WinPath l10n(folder);
        l10n.AddString("\\support\\l10n");
        batch->AddTransfer(1, "LightWave\\Languages", l10n.Text(), false);
    }
    DynamicString<char> source, dest;
    source.AddString("LightWave\\Extensions\\LWEXT", modern ? "_new" : "_old", ".CFG");
    dest.AddString("%CONFIG_PATH%\\LWEXT", n, "-64.CFG");
    batch->AddTransfer(2, source.Text(), dest.Text(), false).m_related.SetString(p);
    dest.SetString("");
    dest.AddString("%CONFIG_PATH%\\LWM", n, "-64.CFG");
    batch->AddTransfer(3, "LightWave\\Menu branches", dest.Text(), false).m_related.SetString(modeler);
}

// ---- 3ds Max ----------------------------------------------------------------------------------

void Installer::SearchMax(const SearchStop& stop)
{
    if (!IsPayloadFolder("3DSMax\\Plugin")) {
        Note("Note: Max installer folder not found!");
        return;
    }
    SearchUninstall(
        stop, "Error: (Max install) cannot access 64-bit registry!", "Warning: (Max install) search thread stopped.",
        "Warning: (Max install) cannot open key '%s'.",
        [&](const DynamicString<char>& name, const DynamicString<char>& version, const DynamicString<char>& location) {
            if (Has(name, "Autodesk 3ds Max")) AddMax(name.Text(), version.Text(), location.Text());
        });
}

void Installer::AddMax(const char* name, const char* version, const char* folder)
{
    float v = 0;
    if (!ReadVersion(version, v)) return;
    if (v < 15) {
        Note("Note: (Max install) skipping old version '%s'.", version);
        return;
    }
    const char* year = nullptr;
    switch (int(v)) {
        case 15:
        case 16:
            year = "2013";
            break;
        case 17:
        case 18:
            year = "2015";
            break;
        case 19:
            year = "2017";
            break;
        case 20:
            year = "2018";
            break;
        default:
            return;
    }
    if (!IsDriveFolder(folder)) {
        Note("Note: (Max install) skipping install folder '%s'.", folder);
        return;
    }
    auto* batch = Append<MaxInstallBatch>(m_batches, name, v);
    batch->m_pluginFolder = Joined(folder, "plugins");
    batch->AddTransfer(0, Joined("3DSMax\\Plugin", year).Text(), Joined(folder, "plugins").Text(), false);
    batch->AddTransfer(0, "3DSMax\\UI_ln\\Icons", Joined(folder, "UI_ln\\Icons").Text(), false);
    batch->AddTransfer(0, "3DSMax\\UI_ln\\IconsDark", Joined(folder, "UI_ln\\IconsDark").Text(), false);
    batch->AddTransfer(0, "3DSMax\\scripts\\Startup", Joined(folder, "scripts\\Startup").Text(), false);
    WinPath lang = Joined(folder, "plugins\\KALDO5");
    lang.JoinPath("Lang");
    batch->AddTransfer(0, "3DSMax\\Lang", lang.Text(), false);
}

// ---- Cinema 4D --------------------------------------------------------------------------------

void Installer::SearchCinema4D(const SearchStop& stop)
{
    if (!IsPayloadFolder("Cinema4D\\Plugin\\win64")) {
        Note("Note: Cinema installer folder not found!");
        return;
    }
    SearchUninstall(
        stop, "C4D install: cannot access 64-bit registry!", "C4D install: search thread stopped.",
        "C4D install: cannot open key '%s'.",
        [&](const DynamicString<char>& name, const DynamicString<char>& version, const DynamicString<char>& location) {
            AddCinema4D(name.Text(), version.Text(), location.Text());
        });
}

void Installer::AddCinema4D(const char* name, const char* version, const char* folder)
{
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    if (lower.find("cinema 4d") == std::string::npos) return;
    float v = 0;
    if (!ReadVersion(version, v)) {
        Note("C4D install: cannot identify version from cinema version string '%s'.", version);
        return;
    }
    if (v < 17) {
        Note("C4D install: skipping old version '%s'.", version);
        return;
    }
    if (!IsDriveFolder(folder)) {
        Note("C4D install: skipping install folder '%s'.", folder);
        return;
    }
    auto* batch = Append<C4dInstallBatch>(m_batches, name, v);
    batch->m_pluginFolder = Joined(folder, "plugins\\Kaldo5");
    const char* p = batch->m_pluginFolder.Text();
    batch->AddTransfer(0, Joined("Cinema4D\\Plugin\\win64", "R17").Text(), p, true);
    batch->AddTransfer(0, "Cinema4D\\Resources", p, false);
}

// ---- presets ----------------------------------------------------------------------------------

void Installer::AddPresets()
{
    DynamicString<char> profile;
    if (!ProfileFolder(profile)) {
        Note("Note: presets: no profile folder.");
        return;
    }
    auto* batch = Append<PresetsInstallBatch>(m_batches, "Presets", 0.0f);
    batch->m_filesMode = InstallMode_Install;
    batch->m_pluginFolder.SetString(profile);
    batch->m_pluginFolder.AddString("\\.Ostrafen\\Presets");
    batch->AddTransfer(0, "Presets", "%PATH%", false);
}
