// The installer's system services: boxes, choosers, units and names; over the stand-in the
// boxes and dialogs are recorded, under wine only what needs no answer runs.
#include "installer/WSysIO.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/setup/SetupHost.h"

#if !defined(_WIN32)
#include "standins/win32/Win32StandIn.h"
#endif

namespace {

class WSysIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#if !defined(_WIN32)
        win32_standin::Reset();
#endif
    }
    void TearDown() override { SetUp(); }
    WSysIO& io = WSysIO::Instance();
};

TEST_F(WSysIOTest, ChoosersWithoutComGiveFalseAndAnEmptyPath)
{
    Path<char> path("C:\\old");
    EXPECT_FALSE(io.OpenFileDialog(path, "Open", FileFilter_Document));
    EXPECT_EQ(path.Length(), 0);
    path.SetString("C:\\old");
    EXPECT_FALSE(io.SaveFileDialog(path, "Save", FileFilter_Document));
    EXPECT_EQ(path.Length(), 0);
    path.SetString("C:\\old");
    EXPECT_FALSE(io.SelectFolderDialog(path, "Folder"));
    EXPECT_EQ(path.Length(), 0);
}

TEST_F(WSysIOTest, UnitsVersionsAndNames)
{
    // The calls below go through the SysIO base, the interface that other code uses.
    SysIO& s = io;
    double d = 2.5;
    Vec3<double> v(1.0, -2.0, 3.0);
    // Checked as a round trip: 2.5 goes to meters and back, and the vector likewise, sign
    // included.
    s.PlatfToMeters(d);
    s.MetersToPlatf(d);
    s.PlatfToMeters(v);
    s.MetersToPlatf(v);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(v, Vec3<double>(1.0, -2.0, 3.0));
    Path<char> path("kept");
    // This failure leaves the path as it was, unlike the choosers, which empty it.
    EXPECT_FALSE(s.PathToCurrentDLLDir(path));
    EXPECT_STREQ(path.Text(), "kept");
    EXPECT_EQ(s.SoftwareVersion(), 0.0);
    EXPECT_EQ(s.PlatfVersion(), 0.0);
    EXPECT_STREQ(s.PlatfFullName(), "KALDO");
    EXPECT_STREQ(s.PlatfShortName(), "KALDO");
    EXPECT_EQ(s.GetStringDialog("x").Length(), 0);
    EXPECT_EQ(&WSysIO::Instance(), &io);
}

#if !defined(_WIN32)
TEST_F(WSysIOTest, BoxesJoinTheTextsWithALineBreakUnderTheirTitlesAndIcons)
{
    // The line break is added even when one of the texts is null, so "x" alone gives "x\n" and "c"
    // alone gives "\nc".
    io.MessageInfo("x", nullptr);
    io.MessageWarning("a", "b");
    io.MessageError(nullptr, "c");
    EXPECT_EQ(io.MessageOkCancel("q", nullptr), 1);
    win32_standin::SetMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(io.MessageOkCancel("q", "r"), 0);
    // An answer that is neither OK nor Cancel also counts as not confirmed.
    win32_standin::SetMessageBoxAnswer(0);  // closed
    EXPECT_EQ(io.MessageOkCancel("q", "r"), 0);
    int n = 0;
    const win32_standin::MessageBoxCall* boxes = win32_standin::MessageBoxes(n);
    // The loop below indexes the expected rows by n, so the count has to match first.
    ASSERT_EQ(n, 6);
    const struct {
        const char* text;
        const char* caption;
        UINT type;
    } expected[] = {
        {"x\n", "Info", MB_OK | MB_ICONINFORMATION},
        {"a\nb", "Warning", MB_OK | MB_ICONERROR},
        {"\nc", "Error", MB_OK | MB_ICONERROR},
        {"q\n", "KALDO", MB_OKCANCEL},
        {"q\nr", "KALDO", MB_OKCANCEL},
        {"q\nr", "KALDO", MB_OKCANCEL},
    };
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(boxes[i].ownerNull) << i;
        EXPECT_EQ(boxes[i].text, expected[i].text) << i;
        EXPECT_EQ(boxes[i].caption, expected[i].caption) << i;
        EXPECT_EQ(boxes[i].type, expected[i].type) << i;
    }
}

TEST_F(WSysIOTest, ScriptedDialogsGiveTheItemsParsingName)
{
    win32_standin::ScriptFileDialog(true, "C:\\docs\\h\xC3\xA9.kaldo");
    Path<char> path;
    ASSERT_TRUE(io.OpenFileDialog(path, "Open a document", FileFilter_Document));
    EXPECT_STREQ(path.Text(), "C:\\docs\\h\xC3\xA9.kaldo");
    const win32_standin::FileDialogRecord& r = win32_standin::FileDialogs();
    EXPECT_FALSE(r.save);
    EXPECT_EQ(r.title, "Open a document");
    EXPECT_EQ(r.typeCount, 1);
    EXPECT_EQ(r.typeName, "KALDO files");
    EXPECT_EQ(r.typeSpec, "*.kaldo");
    EXPECT_TRUE(r.ownerNull);
    // The constant does not fit a signed int, so both sides are converted to int before they are
    // compared.
    EXPECT_EQ(int(r.nameForm), int(0x80028000u));
    EXPECT_EQ(r.options, 0u);  // the file choosers leave the options alone
    // The shell allocates the item's name and the caller has to free it; one name was given, so
    // one is freed.
    EXPECT_EQ(r.namesFreed, 1);
    EXPECT_EQ(r.released, 2);  // the item and the dialog

    win32_standin::ScriptFileDialog(true, "C:\\docs\\typed");
    ASSERT_TRUE(io.SaveFileDialog(path, "Save", FileFilter_Document));
    EXPECT_STREQ(path.Text(), "C:\\docs\\typed");
    EXPECT_TRUE(r.save);

    ASSERT_TRUE(io.SelectFolderDialog(path, "Folder"));
    EXPECT_FALSE(r.save);
    // The options already set on the dialog are kept and the folder option is added to them;
    // overwriting them would lose the 0x8.
    EXPECT_EQ(r.options, 0x8u | 0x20u);  // the dialog's own options and FOS_PICKFOLDERS
    EXPECT_EQ(r.typeCount, 1);           // unchanged: no types set for folders
    int n = 0;
    win32_standin::MessageBoxes(n);
    EXPECT_EQ(n, 0);

    // Cancelled: false, nothing shown.
    win32_standin::ScriptFileDialog(false, "C:\\x");
    path.SetString("C:\\old");
    EXPECT_FALSE(io.OpenFileDialog(path, "Open", FileFilter_Document));
    EXPECT_EQ(path.Length(), 0);
    win32_standin::MessageBoxes(n);
    EXPECT_EQ(n, 0);

    // An item without a name: the box, false and an empty path.
    win32_standin::ScriptFileDialog(true, nullptr);
    // Filled again, because the cancelled dialog above has already emptied the path.
    path.SetString("C:\\old");
    EXPECT_FALSE(io.OpenFileDialog(path, "Open", FileFilter_Document));
    EXPECT_EQ(path.Length(), 0);
    const win32_standin::MessageBoxCall* boxes = win32_standin::MessageBoxes(n);
    // One box in all: the cancelled dialog showed none, so this one comes from the item without a
    // name.
    ASSERT_EQ(n, 1);
    EXPECT_EQ(boxes[0].text, "GetIDListName() failed");
    EXPECT_TRUE(boxes[0].captionNull);
    EXPECT_EQ(boxes[0].type, MB_OK);
}
#endif

}  // namespace
