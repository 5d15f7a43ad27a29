// MaxSysIO: the names, the units and the data folder.
#include "hosts/max/MaxSysIO.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxText.h"
#include "platform/windows/WinApi.h"
#include "standins/max/MaxSdk.h"

namespace {

constexpr int kNameUnits = 260;

double MetersPerUnit() { return GetMasterScale(UNITS_METERS); }

// An address inside this module.
void Anchor() {}

}  // namespace

SysIO* MakeMaxSysIO() { return new (std::nothrow) MaxSysIO(); }

void MaxSysIO::PlatfToMeters(double& value) const { value *= MetersPerUnit(); }
void MaxSysIO::PlatfToMeters(Vec3<double>& value) const
{
    value.x *= MetersPerUnit();
    value.y *= MetersPerUnit();
    value.z *= MetersPerUnit();
}
void MaxSysIO::MetersToPlatf(double& value) const { value /= MetersPerUnit(); }
void MaxSysIO::MetersToPlatf(Vec3<double>& value) const
{
    value.x /= MetersPerUnit();
    value.y /= MetersPerUnit();
    value.z /= MetersPerUnit();
}

void MaxSysIO::DataFolderOf(const char* moduleFileName, Path<char>& path)
{
    DynamicString<char> folder(moduleFileName ? moduleFileName : "");
    int cut = folder.Length();
    while (cut > 0 && folder[cut - 1] != '\\') --cut;
    folder.SetString(folder.Text(), cut);
    char tail[9] = {};
    const int n = folder.Length() > 7 ? 8 : 0;
    for (int i = 0; i < n; ++i) {
        const char c = folder[folder.Length() - 8 + i];
        tail[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    Path<char, '\\'> data(folder);
    if (!std::strstr(tail, "plugins")) data.JoinPath("Plugins");
    data.JoinPath("KALDO5");
    path.SetString(data.Text());
}

bool MaxSysIO::PathToCurrentDLLDir(Path<char>& path)
{
    HMODULE module = g_hinstance;
    if (!module &&
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&Anchor), &module))
        return false;
    WCHAR units[kNameUnits] = {};
    const DWORD n = GetModuleFileNameW(module, units, kNameUnits);
    if (n == 0 || n >= DWORD(kNameUnits)) return false;
    // The UTF-16 units as wide characters, pairs joined; Utf8OfWide replaces lone surrogates.
    wchar_t wide[kNameUnits + 1] = {};
    int w = 0;
    for (DWORD i = 0; i < n; ++i) {
        std::uint32_t c = std::uint16_t(units[i]);
        if (sizeof(wchar_t) == 4 && c >= 0xD800 && c < 0xDC00 && i + 1 < n) {
            const std::uint32_t low = std::uint16_t(units[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        wide[w++] = wchar_t(c);
    }
    DataFolderOf(Utf8OfWide(wide, w).Text(), path);
    return true;
}
