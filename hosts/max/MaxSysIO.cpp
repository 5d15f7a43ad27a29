// MaxSysIO: the names, the units and the data folder.
#include "hosts/max/MaxSysIO.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "core/foundation/Language.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxText.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinWide.h"
#include "standins/max/MaxSdk.h"

namespace {

constexpr int kNameUnits = 260;

double MetersPerUnit() { return GetMasterScale(UNITS_METERS); }

// An address inside this module.
void Anchor() {}

int Box(const char* text, const char* text2, const char* caption, UINT type)
{
    DynamicString<char> all(text ? text : "");
    all.AddString("\n", text2 ? text2 : "");
    const WinWideText wide(all.Text()), title(caption);
    if (!wide.Ok() || !title.Ok()) return IDCANCEL;
    Interface* ip = GetCOREInterface();
    return MessageBoxW(ip ? ip->GetMAXHWnd() : nullptr, wide.Units(), title.Units(), type);
}

}  // namespace

void MaxSysIO::MessageInfo(const char* text, const char* text2)
{
    Box(text, text2, LWMakeString("Info"), MB_OK | MB_ICONINFORMATION);
}
void MaxSysIO::MessageWarning(const char* text, const char* text2)
{
    Box(text, text2, LWMakeString("Warning"), MB_OK | MB_ICONHAND);
}
void MaxSysIO::MessageError(const char* text, const char* text2)
{
    Box(text, text2, LWMakeString("Error"), MB_OK | MB_ICONHAND);
}
int MaxSysIO::MessageOkCancel(const char* text, const char* text2)
{
    return Box(text, text2, "KALDO", MB_OKCANCEL) == IDOK ? 1 : 0;
}

void ScaleAxesBySize(Mat3<double>& axes, const Vec3<double>& size)
{
    for (int i = 0; i < 3; ++i) {
        const double s = size[i];
        for (int j = 0; j < 3; ++j) {
            if (s != 0 && !std::isnan(s)) axes(i, j) *= s;
            else axes(i, j) /= MetersPerUnit();
        }
    }
}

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
    char16_t utf16[kNameUnits] = {};
    for (DWORD i = 0; i < n; ++i) utf16[i] = char16_t(units[i]);
    DataFolderOf(Utf8OfUtf16(utf16, int(n)).Text(), path);
    return true;
}
