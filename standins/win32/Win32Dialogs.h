// The dialog calls of the Windows bodies, stood in (Win32Dialogs.cpp): modal dialogs from a
// template (the procedure runs with WM_INITDIALOG, then the scripted WM_COMMAND), the dialog's
// caption and items, and the common Open and Save As dialogs (recorded, scripted answers).
// Included by Win32.h; the state behind them is set through Win32DialogsStandIn.h.
#pragma once

#include <cstdint>

#include "standins/win32/Win32.h"

using INT_PTR = std::intptr_t;
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;

inline constexpr WORD LOWORD(std::uintptr_t value) { return WORD(value & 0xFFFF); }
inline constexpr WORD HIWORD(std::uintptr_t value) { return WORD((value >> 16) & 0xFFFF); }

// Runs proc on a dialog window made for the call: WM_INITDIALOG with param, then the scripted
// command (win32_standin::ScriptDialog), then WM_DESTROY. The result given to EndDialog, 0 when
// the procedure did not end the dialog, -1 when the script makes creation fail.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
// The running dialog's caption (recorded); FALSE for any other window.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
// A handle of the running dialog's item; of another native window its child with that item id
// (null when none).
HWND GetDlgItem(HWND dialog, int id);
// The text of a native window's child item, cut to size - 1 units; 0 and an empty text without one.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int size);
HWND GetParent(HWND window);

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    void* lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;

// Recorded (win32_standin::FileChoosers); on a scripted confirm the chosen name is copied into
// lpstrFile (cut to nMaxFile units) and the answer is TRUE.
BOOL GetOpenFileNameW(LPOPENFILENAMEW record);
BOOL GetSaveFileNameW(LPOPENFILENAMEW record);
