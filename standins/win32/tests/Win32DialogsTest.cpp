#include "standins/win32/Win32DialogsStandIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standins/win32/Win32GdiplusStandIn.h"
#include "standins/win32/Win32StandIn.h"

namespace {

// The reset on both sides keeps a script from leaking: the modal test ends with ScriptDialog(-1)
// still in force.
struct Win32DialogsTest : ::testing::Test {
    void SetUp() override { win32_standin::Reset(); }
    void TearDown() override { win32_standin::Reset(); }
};

std::vector<UINT> g_messages;
INT_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    g_messages.push_back(message);
    if (message == WM_INITDIALOG) {
        const WCHAR caption[] = {'H', 'i', 0};
        SetWindowTextW(dialog, caption);
        EXPECT_NE(GetDlgItem(dialog, 5), nullptr);
        // Two lookups of one id must give the same handle, so a caller may ask again instead of
        // keeping it.
        EXPECT_EQ(GetDlgItem(dialog, 5), GetDlgItem(dialog, 5));
    }
    // Ends the dialog for OK alone. That decides the result of DialogBoxParamW: 7 after OK, 0
    // after a command that ends nothing.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) EndDialog(dialog, 7);
    return TRUE;
}

TEST_F(Win32DialogsTest, ModalDialogRunsInitThenTheScriptedCommand)
{
    g_messages.clear();
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(107), nullptr, &Proc, 0), 0);  // Cancel: not ended
    // A dialog that its procedure never ended still gets WM_DESTROY, so cleanup code in a
    // procedure runs on both paths.
    EXPECT_EQ(g_messages, (std::vector<UINT>{WM_INITDIALOG, WM_COMMAND, WM_DESTROY}));
    win32_standin::ScriptDialog(IDOK);
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(107), nullptr, &Proc, 0), 7);
    const win32_standin::DialogRecord& d = win32_standin::Dialogs();
    EXPECT_EQ(d.runs, 2);
    EXPECT_EQ(d.templateId, 107);
    EXPECT_EQ(d.caption, "Hi");
    EXPECT_EQ(d.destroyed, 2);
    // A script of -1 makes the call return -1, the value by which DialogBoxParamW reports that it
    // failed.
    win32_standin::ScriptDialog(-1);
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(107), nullptr, &Proc, 0), -1);
    EXPECT_EQ(GetDlgItem(nullptr, 1), nullptr);
    EXPECT_FALSE(EndDialog(nullptr, 1));
}

TEST_F(Win32DialogsTest, FileChooserRecordsAndCutsTheAnswer)
{
    // A filter is a run of zero-terminated strings closed by an empty one: here the label "A" and
    // the pattern "*.a", recorded as two entries.
    const WCHAR filter[] = {'A', 0, '*', '.', 'a', 0, 0};
    // The buffer works both ways: it brings in the suggested name "x" and takes the chosen path,
    // in 4 units.
    WCHAR file[4] = {'x', 0};
    OPENFILENAMEW record = {};
    record.lStructSize = sizeof record;
    record.lpstrFilter = filter;
    record.nFilterIndex = 1;
    record.lpstrFile = file;
    record.nMaxFile = 4;
    record.Flags = OFN_FILEMUSTEXIST;
    // Without a script the chooser acts as cancelled, yet the call is recorded as calls[0].
    EXPECT_FALSE(GetOpenFileNameW(&record));
    win32_standin::ScriptFileChooser(true, "C:\\long.txt");
    EXPECT_TRUE(GetSaveFileNameW(&record));
    // Three characters and the terminator fill the 4 units, so "C:\long.txt" is cut to "C:\" while
    // the call still returns TRUE.
    EXPECT_EQ(std::u16string(file), u"C:\\");
    const auto& calls = win32_standin::FileChoosers();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].filter, (std::vector<std::string>{"A", "*.a"}));
    EXPECT_EQ(calls[0].initialFile, "x");
    EXPECT_TRUE(calls[0].ownerNull);
    EXPECT_FALSE(calls[0].save);
    EXPECT_TRUE(calls[1].save);
    EXPECT_EQ(calls[1].flags, OFN_FILEMUSTEXIST);
}

TEST_F(Win32DialogsTest, PaintWindowsRasteriseClippedLinesAndRectangles)
{
    using namespace Gdiplus;
    using namespace Gdiplus::DllExports;
    // The pixels lie row by row from the top, 10 to a row, so (x, y) is at y * 10 + x below.
    HWND w = win32_standin::MakePaintWindow(10, 6);
    RECT rect = {};
    ASSERT_TRUE(GetClientRect(w, &rect));
    EXPECT_EQ(rect.right, 10);
    EXPECT_EQ(rect.bottom, 6);
    GpGraphics* g = nullptr;
    EXPECT_NE(GdipCreateFromHDC(nullptr, &g), Ok);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(w, &paint);
    ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(0xFF010203u, &brush);
    // The rectangle would reach column 12 and row 8; columns 8 to 9 and rows 4 to 5 are inside the
    // window.
    GdipFillRectangleI(g, brush, 8, 4, 5, 5);  // clipped at the right and bottom
    GpPen* pen = nullptr;
    GdipCreatePen1(0xFFFFFFFFu, 1, UnitWorld, &pen);
    // Of the diagonal from (-2, -2), the pixels (0, 0) to (3, 3) land. The end point is drawn, and
    // (4, 4) stays 0.
    GdipDrawLineI(g, pen, -2, -2, 3, 3);  // both ends, the part outside dropped
    const std::uint32_t* px = win32_standin::PaintPixels(w);
    EXPECT_EQ(px[4 * 10 + 8], 0xFF010203u);
    EXPECT_EQ(px[5 * 10 + 9], 0xFF010203u);
    EXPECT_EQ(px[3 * 10 + 8], 0u);
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(px[i * 10 + i], 0xFFFFFFFFu) << i;
    EXPECT_EQ(px[4 * 10 + 4], 0u);
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(g);
    EXPECT_TRUE(EndPaint(w, &paint));
    // BeginPaint and EndPaint pair up: the second EndPaint has no paint left to end and fails.
    EXPECT_FALSE(EndPaint(w, &paint));
    // Back to 0 because the one successful creation was deleted; the refused one with the null
    // device context left nothing alive.
    EXPECT_EQ(win32_standin::Painting().graphicsLive, 0);
}

}  // namespace
