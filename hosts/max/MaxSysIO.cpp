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

// The name dialog's text: the caption while it opens, the typed text after OK, empty after Cancel.
WStr s_nameText;

constexpr int kNameDialog = 107;
constexpr int kNameEdit = 1136;
constexpr int kNameEditUnits = 512;

HWND MainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMAXHWnd() : nullptr;
}

// s_nameText carries data both ways: NameDialog puts the caption there, WM_INITDIALOG shows it,
// and OK overwrites it with the typed text. The code given to EndDialog, 1 or 0, is what
// NameDialog tests afterwards.
INT_PTR NameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
        case WM_INITDIALOG: {
            CenterWindow(dialog, GetParent(dialog));
            const WinWideText caption(Utf8OfWide(s_nameText.data()).Text());
            if (caption.Ok()) SetWindowTextW(dialog, caption.Units());
            // TRUE lets the dialog manager set the default keyboard focus.
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                MCHAR text[kNameEditUnits] = {};
                // The edit interface is borrowed from the host and has to be released. Without
                // one, text stays zeroed and OK yields an empty name.
                if (ICustEdit* edit = GetICustEdit(GetDlgItem(dialog, kNameEdit))) {
                    edit->GetText(text, kNameEditUnits);
                    ReleaseICustEdit(edit);
                }
                s_nameText = text;
                EndDialog(dialog, 1);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                s_nameText = L"";
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY:
            return TRUE;
        default:
            return FALSE;
    }
}

// Shared by Open and Save As; save picks the system call and the flags. The path is written as the
// last step, so each earlier return leaves it as it was.
bool FileDialog(const SysIO& io, Path<char>& path, e_FileFilter filter, bool save)
{
    const char* name = io.FileFilterToName(filter);
    const char* mask = io.FileFilterToMask(filter);
    const WinWideText wideName(name ? name : ""), wideMask(mask ? mask : "*.*");
    if (!wideName.Ok() || !wideMask.Ok()) return false;
    // One entry: name, mask, and the empty text that ends the list.
    WCHAR list[2 * kNameUnits + 3] = {};
    int n = 0;
    // Builds name, zero, mask, zero, zero. The bound of 520 keeps an overlong part inside the 523
    // units: a name of 600 units stops at index 519, the two closing zeros land at 520 and 521,
    // and 522 keeps its initial zero as the end of the list.
    for (const WCHAR* part : {wideName.Units(), wideMask.Units()}) {
        for (int i = 0; part[i] && n < 2 * kNameUnits; ++i) list[n++] = part[i];
        list[n++] = 0;
    }
    WCHAR file[kNameUnits] = {};
    OPENFILENAMEW record = {};
    record.lStructSize = sizeof record;
    record.hwndOwner = MainWindow();
    record.lpstrFilter = list;
    record.nFilterIndex = 1;
    record.lpstrFile = file;
    record.nMaxFile = kNameUnits;
    record.Flags =
        save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // The system answers zero both for a cancelled dialog and for an error; the two are treated
    // alike.
    if (!(save ? GetSaveFileNameW(&record) : GetOpenFileNameW(&record))) return false;
    file[kNameUnits - 1] = 0;
    DynamicString<char> chosen;
    if (!WinUtf8Of(file, chosen)) return false;
    path.SetString(chosen.Text());
    return true;
}

int Box(const char* text, const char* text2, const char* caption, UINT type)
{
    DynamicString<char> all(text ? text : "");
    all.AddString("\n", text2 ? text2 : "");
    const WinWideText wide(all.Text()), title(caption);
    // Text that cannot be converted answers like a cancelled box, so MessageOkCancel cannot report
    // a consent that was never given.
    if (!wide.Ok() || !title.Ok()) return IDCANCEL;
    return MessageBoxW(MainWindow(), wide.Units(), title.Units(), type);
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

const wchar_t* MaxSysIO::NameDialog(const wchar_t* caption)
{
    s_nameText = caption ? caption : L"";
    // The call is modal, so s_nameText is final when it returns. Only 1 means OK: 0 comes from
    // Cancel, and -1 reports a dialog that could not be made, with the caption still in
    // s_nameText.
    const INT_PTR result =
        DialogBoxParamW(g_hinstance, MAKEINTRESOURCEW(kNameDialog), MainWindow(), &NameDialogProc, 0);
    return result == 1 ? s_nameText.data() : nullptr;
}

DynamicString<char> MaxSysIO::GetStringDialog(const char* caption)
{
    // The temporary wide caption lives until the end of this statement, which covers the whole run
    // of the dialog.
    const wchar_t* text = NameDialog(WideOfUtf8(caption).Text());
    return text ? Utf8OfWide(text) : DynamicString<char>();
}

bool MaxSysIO::OpenFileDialog(Path<char>& path, const char*, e_FileFilter filter)
{
    return FileDialog(*this, path, filter, false);
}

bool MaxSysIO::SaveFileDialog(Path<char>& path, const char*, e_FileFilter filter)
{
    return FileDialog(*this, path, filter, true);
}

bool MaxSysIO::SelectFolderDialog(Path<char>& path, const char* title)
{
    MCHAR folder[512] = {};
    MCHAR description[512] = {};
    Interface* ip = GetCOREInterface();
    if (!ip) return false;
    ip->ChooseDirectory(MainWindow(), WideOfUtf8(title).Text(), folder, description);
    folder[511] = 0;
    // The buffer starts zeroed, so an empty first unit is the sign that no folder was chosen.
    if (!folder[0]) return false;
    path.SetString(Utf8OfWide(folder).Text());
    return true;
}

void ScaleAxesBySize(Mat3<double>& axes, const Vec3<double>& size)
{
    for (int i = 0; i < 3; ++i) {
        const double s = size[i];
        for (int j = 0; j < 3; ++j) {
            // With inches as system units the master scale is 0.0254. Size (2, 0, 3) then doubles
            // row 0, triples row 2, and divides row 1 by 0.0254, so a unit axis there becomes
            // about 39.37 inches long. The NaN test is needed because NaN compares unequal to 0
            // and would otherwise spoil the row.
            if (s != 0 && !std::isnan(s)) axes(i, j) *= s;
            else axes(i, j) /= MetersPerUnit();
        }
    }
}

SysIO* MakeMaxSysIO() { return new (std::nothrow) MaxSysIO(); }

// With centimetres as system units the scale is 0.01, so 250 becomes 2.5; MetersToPlatf divides by
// the same factor and turns 2.5 back into 250.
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
    // Moves back to just after the last backslash, which stays in the folder. A bare file name
    // without one gives an empty folder.
    int cut = folder.Length();
    while (cut > 0 && folder[cut - 1] != '\\') --cut;
    folder.SetString(folder.Text(), cut);
    char tail[9] = {};
    // The word "plugins" and the closing backslash make exactly 8 characters. A shorter folder
    // cannot hold both, so tail stays empty and "Plugins" is joined below.
    const int n = folder.Length() > 7 ? 8 : 0;
    for (int i = 0; i < n; ++i) {
        const char c = folder[folder.Length() - 8 + i];
        // Only ASCII capitals are lowered; the bytes of multi-byte UTF-8 characters pass
        // unchanged.
        tail[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    Path<char, '\\'> data(folder);
    if (!std::strstr(tail, "plugins")) data.JoinPath("Plugins");
    data.JoinPath("KALDO5");
    path.SetString(data.Text());
}

bool MaxSysIO::PathToCurrentDLLDir(Path<char>& path)
{
    // The fallback lookup leaves the module's reference count alone, so the handle is not owned
    // here and must not be freed.
    HMODULE module = g_hinstance;
    if (!module &&
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&Anchor), &module))
        return false;
    WCHAR units[kNameUnits] = {};
    const DWORD n = GetModuleFileNameW(module, units, kNameUnits);
    // A result equal to the buffer size means a truncated name, which would lead to a wrong
    // folder, so it counts as failure just like 0.
    if (n == 0 || n >= DWORD(kNameUnits)) return false;
    char16_t utf16[kNameUnits] = {};
    for (DWORD i = 0; i < n; ++i) utf16[i] = char16_t(units[i]);
    DataFolderOf(Utf8OfUtf16(utf16, int(n)).Text(), path);
    return true;
}
