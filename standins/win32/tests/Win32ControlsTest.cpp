// The system controls of the stand-in: children found by item id, check boxes, combo boxes, the
// enabled state, fonts, the fixed text metric and a failing activation context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standins/win32/Win32DialogsStandIn.h"
#include "standins/win32/Win32GdiStandIn.h"
#include "standins/win32/Win32StandIn.h"

namespace {

const WCHAR kDlgClass[] = u"ctrltestdlg";

// Gives a test its own parent window, made from a class registered just for that test. Tests leave
// their child controls and the activation switch as they are, since TearDown clears both up.
class Win32ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW c = {};
        c.lpfnWndProc = &DefWindowProcW;
        c.lpszClassName = kDlgClass;
        RegisterClassW(&c);
        dialog = CreateWindowExW(0, kDlgClass, u"", 0, 0, 0, 200, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        // The window goes before its class, because Win32 refuses to unregister a class that still
        // has windows. The children go with their parent.
        DestroyWindow(dialog);
        UnregisterClassW(kDlgClass, nullptr);
        // Undoes the switch set in TextMetricAndActivation. Left on, it would make Child return
        // null in the tests that run later.
        win32_standin::FailActivation(false);
    }
    // Makes a visible child at (2, 3), 50 by 20 pixels. With WS_CHILD the menu parameter carries
    // the item id that GetDlgItem looks for, so the number is widened to pointer size and passed
    // as a handle.
    HWND Child(const WCHAR* cls, int id, DWORD style, const WCHAR* text = u"")
    {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 2, 3, 50, 20, dialog,
                               reinterpret_cast<HMENU>(std::uintptr_t(id)), nullptr, nullptr);
    }
    HWND dialog = nullptr;
};

}  // namespace

TEST_F(Win32ControlsTest, ChildrenByIdTextsAndChecks)
{
    const HWND label = Child(u"STATIC", 100, 0, u"Width");
    const HWND check = Child(u"BUTTON", 101, BS_AUTOCHECKBOX, u"On");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(GetDlgItem(dialog, 100), label);
    EXPECT_EQ(GetDlgItem(dialog, 101), check);
    EXPECT_EQ(GetDlgItem(dialog, 102), nullptr);
    // Four units hold three characters and the terminator, so "Width" is cut to "Wid" and the call
    // answers 3.
    WCHAR buffer[4];
    EXPECT_EQ(GetDlgItemTextW(dialog, 100, buffer, 4), 3u);
    EXPECT_EQ(std::u16string(buffer), u"Wid");
    // An unknown id also empties the buffer, so the "Wid" of the call before does not stay behind.
    EXPECT_EQ(GetDlgItemTextW(dialog, 102, buffer, 4), 0u);
    EXPECT_EQ(buffer[0], 0);

    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));

    // EnableWindow answers whether the window was disabled before the call, not whether it worked:
    // FALSE for the enabled box, then TRUE when it is enabled again.
    EXPECT_FALSE(EnableWindow(check, FALSE));
    EXPECT_FALSE(IsWindowEnabled(check));
    EXPECT_TRUE(EnableWindow(check, TRUE));
    // The font is kept as a bare handle value: 77 comes back although the test made no such font.
    SendMessageW(label, WM_SETFONT, 77, TRUE);
    EXPECT_EQ(SendMessageW(label, WM_GETFONT, 0, 0), 77);

    win32_standin::ChildInfo info{};
    ASSERT_TRUE(win32_standin::ChildState(label, info));
    EXPECT_EQ(info.id, 100);
    EXPECT_EQ(info.x, 2);
    EXPECT_EQ(info.w, 50);
    EXPECT_EQ(info.text, "Width");
}

TEST_F(Win32ControlsTest, ComboRowsAndSelection)
{
    const HWND combo = Child(u"COMBOBOX", 7, CBS_DROPDOWNLIST, u"test");
    ASSERT_NE(combo, nullptr);
    // CB_ADDSTRING answers the zero-based index of the new row, so "b" gives 1. Adding selects
    // nothing, and CB_GETCURSEL stays at -1.
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"a"));
    EXPECT_EQ(SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"b")), 1);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    // An index past the last row fails and also drops the selection: row 1 was current, and the
    // query below gives -1.
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), -1);
    std::vector<std::string> rows;
    int selected = 0;
    ASSERT_TRUE(win32_standin::ComboItems(combo, rows, selected));
    EXPECT_EQ(rows, (std::vector<std::string>{"a", "b"}));
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(Win32ControlsTest, TextMetricAndActivation)
{
    const HDC dc = GetDC(dialog);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, u"abcde", 5, &size));
    // Five characters at a fixed 6 pixels give 30.
    EXPECT_EQ(size.cx, 30);
    ReleaseDC(dialog, dc);

    ULONG_PTR cookie = 0;
    EXPECT_TRUE(ActivateActCtx(nullptr, &cookie));
    EXPECT_TRUE(DeactivateActCtx(0, cookie));
    // With activation failing, creating a control fails too: Child returns null for the STATIC
    // class that works in the other tests.
    win32_standin::FailActivation(true);
    EXPECT_FALSE(ActivateActCtx(nullptr, &cookie));
    EXPECT_EQ(Child(u"STATIC", 9, 0), nullptr);
}
