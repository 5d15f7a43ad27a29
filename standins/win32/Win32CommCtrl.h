// The common controls' calls the 3ds Max toolbar makes (Win32CommCtrl.cpp): image lists that count
// their images, LoadImageW of a bitmap file from the sandbox, and the notification records of
// tool-tips (NMHDR, NMTTDISPINFOW, TTN_GETDISPINFOW). On Windows <commctrl.h> declares them.
#pragma once

#include "standins/win32/Win32Gdi.h"

using HIMAGELIST = struct HIMAGELIST__*;

inline constexpr UINT ILC_COLOR32 = 0x0020;
// A list of images cx by cy, empty; null for a size of 0 or less.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
// The bitmap's width divided by the list's image width, appended; the first new index, -1 for an
// unknown list or a bitmap the stand-in did not make.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// -1 for an unknown list.
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_Destroy(HIMAGELIST list);

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;
// With LR_LOADFROMFILE and IMAGE_BITMAP: the sandbox file as a DIB section of its header's size
// (a file that starts with "BM" and holds at least the two headers); null otherwise.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);

inline constexpr UINT WM_NOTIFY = 0x004E;
struct NMHDR {
    HWND hwndFrom;
    std::uintptr_t idFrom;
    UINT code;
};
inline constexpr UINT TTN_GETDISPINFOW = UINT(-530);
struct NMTTDISPINFOW {
    NMHDR hdr;
    LPWSTR lpszText;
    WCHAR szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
