/*
 * Converts window texts between UTF-8 and the host's wide units, finds or creates child windows of
 * a dialog, and resolves a control's parameter id and name. The functions keep no state between
 * calls, and a null text or dialog gives an empty or null result.
 */
#include "hosts/max/MaxControlWindows.h"

#include "core/cell/args/ParameterMap.h"
#include "core/foundation/TextEncoding.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxText.h"

WinText WinTextOfUtf8(const char* utf8)
{
    WinText out;
    if (!utf8) return out;
    Utf8ToUtf16Units<WCHAR>(reinterpret_cast<const unsigned char*>(utf8), std::char_traits<char>::length(utf8),
                            [&](WCHAR u) { out += u; });
    return out;
}

std::string Utf8OfWinText(const WCHAR* units, int count)
{
    std::string out;
    if (units && count > 0) Utf16UnitsToUtf8(units, std::size_t(count), [&](char c) { out += c; });
    return out;
}

HWND MaxChildWindow(HWND dialog, int id, const WCHAR* className, const WCHAR* text, DWORD style, int x, int y,
                    int width, int height, DWORD exStyle)
{
    if (!dialog) return nullptr;
    // An existing item is returned unchanged, so class, text, style and position count only when
    // the window is first made.
    if (HWND existing = GetDlgItem(dialog, id)) return existing;
    ULONG_PTR cookie = 0;
    if (!ActivateActCtx(nullptr, &cookie)) return nullptr;
    HWND made = CreateWindowExW(exStyle, className, text, style, x, y, width, height, dialog,
                                reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), g_hinstance, nullptr);
    // Runs even when the creation gave null, so each successful activation is paired with one
    // deactivation.
    DeactivateActCtx(0, cookie);
    return made;
}

int ObtainControlParamId(const MaxControl& control, int idCount, int itemType, int index)
{
    const ObjPanel* panel = control.PanelP();
    return ParameterMap::ObtainId(panel ? panel->OwnerKey() : 0, idCount, ec_ParamMapItemType(itemType), index,
                                  control.Path());
}

WideText ParamNameOf(const ObjPanelControl& control) { return WideText(control.Label().Text()); }
