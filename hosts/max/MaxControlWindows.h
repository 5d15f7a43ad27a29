// The Win32 side of the panel controls: window texts between UTF-8 and the host's units, rollout
// child windows created isolation-aware (or found again by item id), the custom controls'
// interfaces held for one call, and the parameter-map id of a control's parameter.
#pragma once

#include <string>

#include "hosts/max/MaxControl.h"
#include "hosts/max/MaxText.h"
#include "hosts/max/MaxWin32.h"
#include "standins/max/MaxCustCtrl.h"
#include "standins/max/MaxParamBlock.h"

#if defined(_WIN32)
#define KALDO_WTEXT(s) L##s
#else
#define KALDO_WTEXT(s) u##s
#endif

using WinText = std::basic_string<WCHAR>;
WinText WinTextOfUtf8(const char* utf8);
std::string Utf8OfWinText(const WCHAR* units, int count);

// The dialog's child with the item id, or a new one made with the module's activation context
// active (none when that context cannot be activated or the creation fails).
HWND MaxChildWindow(HWND dialog, int id, const WCHAR* className, const WCHAR* text, DWORD style, int x, int y,
                    int width, int height, DWORD exStyle = 0);

// The spinner, edit and button interfaces of a dialog item, released when the holder goes.
class SpinnerOf {
public:
    SpinnerOf(HWND dialog, int id) : m_spin(dialog ? GetISpinner(GetDlgItem(dialog, id)) : nullptr) {}
    ~SpinnerOf() { ReleaseISpinner(m_spin); }
    SpinnerOf(const SpinnerOf&) = delete;
    SpinnerOf& operator=(const SpinnerOf&) = delete;
    ISpinnerControl* operator->() const { return m_spin; }
    explicit operator bool() const { return m_spin != nullptr; }

private:
    ISpinnerControl* m_spin;
};
class EditOf {
public:
    EditOf(HWND dialog, int id) : m_edit(dialog ? GetICustEdit(GetDlgItem(dialog, id)) : nullptr) {}
    ~EditOf() { ReleaseICustEdit(m_edit); }
    EditOf(const EditOf&) = delete;
    EditOf& operator=(const EditOf&) = delete;
    ICustEdit* operator->() const { return m_edit; }
    explicit operator bool() const { return m_edit != nullptr; }

private:
    ICustEdit* m_edit;
};
class ButtonOf {
public:
    ButtonOf(HWND dialog, int id) : m_button(dialog ? GetICustButton(GetDlgItem(dialog, id)) : nullptr) {}
    ~ButtonOf() { ReleaseICustButton(m_button); }
    ButtonOf(const ButtonOf&) = delete;
    ButtonOf& operator=(const ButtonOf&) = delete;
    ICustButton* operator->() const { return m_button; }
    explicit operator bool() const { return m_button != nullptr; }

private:
    ICustButton* m_button;
};

// Whether the control's panel is shown by the host.
inline bool IsPanelActive(const ObjPanelControl& control)
{
    const ObjPanel* panel = control.PanelP();
    return panel && panel->IsPlatfPanelActive();
}
// The control's caption as the host's internal parameter name.
WideText ParamNameOf(const ObjPanelControl& control);

// ParameterMap::ObtainId for the control's panel class and path.
int ObtainControlParamId(const MaxControl& control, int idCount, int itemType, int index);
