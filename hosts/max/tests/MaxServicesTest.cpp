#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/foundation/Language.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxLanguage.h"
#include "hosts/max/MaxSync.h"
#include "hosts/max/MaxSysIO.h"
#include "hosts/max/MaxText.h"
#include "hosts/max/tests/MaxFixture.h"
#include "standins/win32/Win32DialogsStandIn.h"

namespace {

// Places the module in a plugins folder and clears the tree around it, so that no resource file of
// an earlier test is found.
class MaxServicesTest : public MaxModuleTest {
protected:
    void SetUp() override
    {
        MaxModuleTest::SetUp();
        const std::u16string name = u"C:\\Max\\plugins\\kaldo_max.dlo";
        win32_standin::SetModuleFileNameAnswer(reinterpret_cast<const WCHAR*>(name.data()), int(name.size()));
        std::error_code ec;
        std::filesystem::remove_all(At("C/Max"), ec);
    }
    // The resource file of a language folder ("" for Lang itself).
    static void WriteResource(const std::string& folder, const std::string& bytes)
    {
        std::string dir = At("C/Max/plugins/KALDO5/Lang");
        if (!folder.empty()) dir += "/" + folder;
        std::filesystem::create_directories(dir);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the table can read it. Binary mode keeps the line ends as the test
        // gives them.
        std::ofstream(dir + "/Ostrafen_KALDO5.resource", std::ios::binary) << bytes;
        // The table keeps what it has read; without the reset the next text would still come from
        // the previous file.
        max_language_table.ResetObj();
    }
    static std::string LastCaption()
    {
        int n = 0;
        const win32_standin::MessageBoxCall* calls = win32_standin::MessageBoxes(n);
        // With no box shown yet there is no last call to read, and the marker makes a comparison
        // fail clearly.
        return n ? calls[n - 1].caption : std::string("<none>");
    }
};

// A caption converted in place (below 64 bytes) or allocated reads as WideOfUtf8 gives it.
TEST(MaxText, WideTextReadsAsWideOfUtf8)
{
    // 63 bytes is the longest text converted in place and 64 the shortest that is allocated.
    const std::string ascii63(63, 'a'), ascii64(64, 'b');
    std::string mixed;
    for (int i = 0; i < 30; ++i) mixed += "\xC3\xA4";  // 60 bytes of "ä": 30 units, but not below 64 bytes
    // The three bytes of the euro sign and the "!" bring the text to 64 bytes but only 32 wide
    // units, so a limit counted in units would take the other path.
    mixed += "\xE2\x82\xAC!";
    const struct {
        const char* text;
        std::wstring want;
    } cases[] = {
        {nullptr, L""},
        {"", L""},
        {"H\xC3\xB6he \xE2\x82\xAC", L"H\u00F6he \u20AC"},
        {"\xF0\x9F\x98\x80",
         sizeof(wchar_t) == 2 ? std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)} : std::wstring(1, wchar_t(0x1F600))},
        {"a\xFFz", L"a\uFFFDz"},
        {"\xE2\x82", L"\uFFFD\uFFFD"},
        {ascii63.c_str(), std::wstring(63, L'a')},
        {ascii64.c_str(), std::wstring(64, L'b')},
        {mixed.c_str(), std::wstring(30, L'\u00E4') + L"\u20AC!"},
    };
    // Null reads as an empty text. Bad input gives one U+FFFD for each byte: one for the lone FF,
    // two for the cut-off E2 82. The emoji takes two units where wchar_t has 2 bytes and one where
    // it has 4.
    for (const auto& c : cases) {
        const WideText text(c.text);
        EXPECT_EQ(std::wstring(text.Text()), c.want) << (c.text ? c.text : "(null)");
        EXPECT_EQ(std::wstring(WideOfUtf8(c.text).Text()), c.want) << (c.text ? c.text : "(null)");
    }
}

TEST_F(MaxServicesTest, LanguageFolderFollowsTheHostLanguage)
{
    const struct {
        const wchar_t* host;
        const char* folder;
    } cases[] = {{L"de-DE", "de"}, {L"ja-JP", "jp"}, {L"zh-CN", "sp"},
                 {L"ko-KR", "ko"}, {L"en-US", ""},   {L"de-de", ""}};
    for (const auto& c : cases) {
        // The host's name must match exactly, case included: "de-de" is not "de-DE" and ends in
        // Lang itself, like "en-US". The folder is not always the language code, as "ja-JP" gives
        // "jp" and "zh-CN" gives "sp".
        EXPECT_STREQ(Utf8OfWide(MaxLanguageTable::LangSubFolder(c.host)).Text(), c.folder);
        WriteResource(c.folder, "Info=Hinweis\n");
        // The language may be set after WriteResource, because the table is read when a text is
        // first needed and not at the reset.
        maxsim::SetLanguagePackDirName(c.host);
        sys.ObjDefer()->MessageInfo("a", "b");
        EXPECT_EQ(LastCaption(), "Hinweis") << c.folder;
        // Each case starts without the files of the others, so the caption can only come from the
        // folder it names.
        std::filesystem::remove_all(At("C/Max"));
    }
    DynamicString<char> path;
    ASSERT_TRUE(MaxLanguageTable::ResourcePath(L"de-DE", path));
    EXPECT_STREQ(path.Text(), "C:\\Max\\plugins\\KALDO5\\Lang\\de\\Ostrafen_KALDO5.resource");
}

TEST_F(MaxServicesTest, LanguageLineRules)
{
    const struct {
        const char* file;
        const char* info;  // the caption of MessageInfo
    } cases[] = {
        {"Info=Hinweis", "Hinweis"},
        {"Info=", "Info"},
        {"Info=  \t", "Info"},
        {"# Info=Hinweis", "Info"},
        {"Info = Hinweis", "Info"},
        {"Info=Hinweis\r\n", "Hinweis\r"},
        {"\xEF\xBB\xBFInfo=Hinweis", "Info"},
        {"Info=Erste\nInfo=Zweite", "Erste"},
        {"Info=a\xF0\x9F\x98\x80z", "a?z"},
        {"Info=a\xFF"
         "b",
         "a"},
        {"Info", "Info"},
        {"", "Info"},
    };
    // A key runs from the first character of the line to the "=", so "# Info", "Info " and a key
    // behind a byte order mark are all different from "Info". When nothing matches, or the value
    // is empty or blank, the key itself is the caption. The first of two equal keys wins.
    for (const auto& c : cases) {
        WriteResource("", c.file);
        sys.ObjDefer()->MessageInfo("a", "b");
        // Only the line feed ends a line, so a carriage return stays in the value. The four-byte
        // character comes out as a single "?", and the invalid byte cuts "a\xFFb" down to "a".
        EXPECT_EQ(LastCaption(), c.info) << c.file;
    }
    // The space stays in key and value.
    const MaxLanguageTable spaced(std::string("Info = Hinweis"));
    ASSERT_EQ(spaced.Entries().size(), 1u);
    EXPECT_EQ(spaced.Entries()[0].key, L"Info ");
    EXPECT_EQ(spaced.Entries()[0].value, L" Hinweis");
    EXPECT_STREQ(spaced.LWMakeString(L"Info"), L"Info");
    EXPECT_STREQ(spaced.LWMakeString(L"Info "), L" Hinweis");
    // A missing file: every key itself.
    std::filesystem::remove_all(At("C/Max"));
    // The table already loaded would still answer from memory; only after the reset does the
    // missing file count.
    max_language_table.ResetObj();
    EXPECT_STREQ(LWMakeString("Warning"), "Warning");
}

TEST_F(MaxServicesTest, TheTableIsRightBeforeDllMainAndTheDescriptorsTranslate)
{
    WriteResource("", "Primitives=Grundkoerper\nBox=Quader\n");
    HINSTANCE kept = g_hinstance;
    // With no module handle stored yet, the table must still find the module's folder and so its
    // file. The handle is put back right after the check.
    g_hinstance = nullptr;
    EXPECT_STREQ(LWMakeString("Primitives"), "Grundkoerper");
    g_hinstance = kept;
    ClassDesc* box = BoxObj_GetClassDesc();
    // Only the last word of the category is looked up; the product name and number in front stay
    // as they are.
    EXPECT_STREQ(Utf8OfWide(box->Category()).Text(), "KALDO 5.51 Grundkoerper");
    EXPECT_STREQ(Utf8OfWide(box->ClassName()).Text(), "Quader");
    WriteResource("", "HCell Ver Test=X\nDebug=Y\n");
    ClassDesc* test = HCellVerTestUtil_GetClassDesc();
    // This descriptor is not translated: name and category keep their English words although the
    // file has a line for each. The box above shows the opposite case.
    EXPECT_STREQ(Utf8OfWide(test->ClassName()).Text(), "KALDO HCell Ver Test");
    EXPECT_STREQ(Utf8OfWide(test->Category()).Text(), "KALDO 5.51 Debug");
}

TEST_F(MaxServicesTest, MessageBoxesOwnedByTheMainWindow)
{
    // Any value but null will do as a window here, because the record only tells whether an owner
    // was given.
    maxsim::SetMainWindow(reinterpret_cast<HWND>(std::uintptr_t(0x4242)));
    WriteResource("", "Warning=Achtung\n");
    SysIO* io = sys.ObjDefer();
    io->MessageInfo("one", "two");
    io->MessageWarning("w", "x");
    io->MessageError("e", "f");
    win32_standin::SetMessageBoxAnswer(IDCANCEL);  // the close button answers Cancel
    EXPECT_EQ(io->MessageOkCancel("q", "r"), 0);
    win32_standin::SetMessageBoxAnswer(IDOK);
    EXPECT_EQ(io->MessageOkCancel("q", "r"), 1);
    int n = 0;
    const win32_standin::MessageBoxCall* calls = win32_standin::MessageBoxes(n);
    // The loop below runs to n and reads expected[i], which has five rows, so another count must
    // stop the test here.
    ASSERT_EQ(n, 5);
    const struct {
        const char* text;
        const char* caption;
        UINT type;
    } expected[] = {{"one\ntwo", "Info", MB_OK | MB_ICONINFORMATION},
                    {"w\nx", "Achtung", MB_OK | MB_ICONHAND},
                    {"e\nf", "Error", MB_OK | MB_ICONHAND},
                    {"q\nr", "KALDO", MB_OKCANCEL},
                    {"q\nr", "KALDO", MB_OKCANCEL}};
    // The file translates "Warning" alone, so the other captions are the keys themselves. The two
    // texts are joined by a line feed, and warning and error share one icon.
    for (int i = 0; i < n; ++i) {
        EXPECT_FALSE(calls[i].ownerNull) << i;
        EXPECT_EQ(calls[i].text, expected[i].text) << i;
        EXPECT_EQ(calls[i].caption, expected[i].caption) << i;
        EXPECT_EQ(calls[i].type, expected[i].type) << i;
    }
}

TEST_F(MaxServicesTest, NameDialog)
{
    maxsim::SetMainWindow(reinterpret_cast<HWND>(std::uintptr_t(0x4242)));
    SysIO* io = sys.ObjDefer();
    // OK on an empty field: "", not null.
    win32_standin::ScriptDialog(IDOK);
    const DynamicString<char> empty = io->GetStringDialog("Name of the shape");
    EXPECT_NE(empty.Text(), nullptr);
    EXPECT_EQ(empty.Length(), 0);
    const win32_standin::DialogRecord& d = win32_standin::Dialogs();
    EXPECT_EQ(d.templateId, 107);
    EXPECT_FALSE(d.parentNull);
    EXPECT_EQ(d.caption, "Name of the shape");
    EXPECT_EQ(d.destroyed, 1);
    EXPECT_EQ(maxsim::CenteredWindows(), 1);
    maxsim::SetCustEditText(L"Fenster \u00e4");
    const wchar_t* typed = MaxSysIO::NameDialog(L"Other");
    ASSERT_NE(typed, nullptr);
    EXPECT_STREQ(typed, L"Fenster \u00e4");
    // The core gets the typed text as UTF-8, so the one wide unit of "ä" becomes the bytes C3 A4.
    EXPECT_STREQ(io->GetStringDialog("x").Text(), "Fenster \xC3\xA4");
    // Each edit control taken from the host must be released again, after every way the dialog was
    // closed so far.
    EXPECT_EQ(maxsim::CustEditsHeld(), 0);
    // Cancel: null; a dialog that cannot be made: null as well.
    win32_standin::ScriptDialog(IDCANCEL);
    EXPECT_EQ(MaxSysIO::NameDialog(L"c"), nullptr);
    // By its length a cancelled GetStringDialog looks like OK on an empty field; NameDialog tells
    // the two apart by its null.
    EXPECT_EQ(io->GetStringDialog("c").Length(), 0);
    win32_standin::ScriptDialog(-1);
    EXPECT_EQ(MaxSysIO::NameDialog(L"c"), nullptr);
}

TEST_F(MaxServicesTest, FileAndFolderChoosers)
{
    maxsim::SetMainWindow(reinterpret_cast<HWND>(std::uintptr_t(0x4242)));
    WriteResource("", "2D shapes=2D-Formen\n");
    SysIO* io = sys.ObjDefer();
    Path<char> path("kept");
    EXPECT_FALSE(io->OpenFileDialog(path, "a title", FileFilter_Shape2D));
    // A cancelled chooser must leave the caller's path untouched, which the starting text "kept"
    // makes visible.
    EXPECT_STREQ(path.Text(), "kept");
    win32_standin::ScriptFileChooser(true, "C:\\Lib\\Form \xC3\xA4.s2d");
    EXPECT_TRUE(io->SaveFileDialog(path, "a title", FileFilter_Shape2D));
    EXPECT_STREQ(path.Text(), "C:\\Lib\\Form \xC3\xA4.s2d");
    const auto& calls = win32_standin::FileChoosers();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& c : calls) {
        // The label of the filter goes through the language table; the pattern does not.
        EXPECT_EQ(c.filter, (std::vector<std::string>{"2D-Formen", "*.s2d"}));
        EXPECT_EQ(c.filterIndex, 1u);
        EXPECT_EQ(c.maxFile, 260u);
        EXPECT_EQ(c.initialFile, "");
        // The title given by the caller is not passed on to the file chooser, unlike that of the
        // folder chooser below.
        EXPECT_TRUE(c.titleNull);
        EXPECT_TRUE(c.initialDirNull);
        EXPECT_FALSE(c.ownerNull);
    }
    EXPECT_FALSE(calls[0].save);
    EXPECT_EQ(calls[0].flags, 0x1804u);
    EXPECT_TRUE(calls[1].save);
    EXPECT_EQ(calls[1].flags, 6u);

    // The host's folder chooser: empty means cancelled.
    Path<char> folder("kept");
    EXPECT_FALSE(io->SelectFolderDialog(folder, "Library folder"));
    EXPECT_STREQ(folder.Text(), "kept");
    maxsim::SetFolderAnswer(L"D:\\Shapes");
    EXPECT_TRUE(io->SelectFolderDialog(folder, "Library folder"));
    EXPECT_STREQ(folder.Text(), "D:\\Shapes");
    const maxsim::FolderChooserCall& f = maxsim::FolderChooser();
    EXPECT_EQ(f.calls, 2);
    EXPECT_FALSE(f.ownerNull);
    EXPECT_STREQ(f.title.data(), L"Library folder");
    // The caller's old path is not offered as a starting folder: the host gets an empty buffer
    // even though folder held "kept".
    EXPECT_TRUE(f.dirStartedEmpty);
    EXPECT_TRUE(f.descGiven);
}

TEST_F(MaxServicesTest, ScaleAxesBySize)
{
    maxsim::SetMasterScale(0.01);
    Mat3<double> axes;
    // The nine values differ and none is zero, so a wrong factor or a swapped axis shows up.
    for (int i = 0; i < 9; ++i) axes.m[i] = i + 1;
    Mat3<double> before = axes;
    ScaleAxesBySize(axes, Vec3<double>(2, 3, 0));
    for (int j = 0; j < 3; ++j) {
        EXPECT_DOUBLE_EQ(axes(0, j), before(0, j) * 2);
        EXPECT_DOUBLE_EQ(axes(1, j), before(1, j) * 3);
        // A size of 0 would flatten the axis, so the factor is 1 / master scale instead: 1 / 0.01
        // = 100.
        EXPECT_DOUBLE_EQ(axes(2, j), before(2, j) * 100);
    }
    axes = before;
    ScaleAxesBySize(axes, Vec3<double>(std::nan(""), 1, 1));
    // NaN is no usable size either and gets the same factor of 100 as 0 does.
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(axes(0, j), before(0, j) * 100);
}

TEST_F(MaxServicesTest, MaxSyncRegistrationsAndHandlers)
{
    EXPECT_EQ(maxsim::NotificationCount(), 3);
    // An undo in a scene without product objects: one immediate redraw, flag 2.
    maxsim::NewNode(nullptr, nullptr);
    BroadcastNotification(NOTIFY_SCENE_UNDO);
    ASSERT_EQ(maxsim::RedrawCount(), 1);
    EXPECT_EQ(maxsim::RedrawFlags(0), 2u);
    BroadcastNotification(NOTIFY_SCENE_REDO);
    EXPECT_EQ(maxsim::RedrawCount(), 2);

    // Product objects through the installed operations: a linked node dirties its object, one
    // under the root does nothing; undo syncs every product object in scene order.
    static Object product, plain;
    // The lambdas below capture nothing, so the counters and objects they use have to be static.
    static int deleted = 0, synced = 0;
    MaxSyncObjectOps ops;
    ops.asProduct = [](Object* o) -> void* { return o == &product ? o : nullptr; };
    ops.deleteLinked = [](void*) { ++deleted; };
    ops.syncFromParamBlock = [](void*, INode*) { ++synced; };
    // The operations stay installed after the test, so the previous set is kept here and put back
    // once the nodes are deleted.
    const MaxSyncObjectOps previous = SetMaxSyncObjectOps(ops);
    INode* top = maxsim::NewNode(nullptr, &product);
    INode* child = maxsim::NewNode(top, &product);
    maxsim::NewNode(top, &plain);
    BroadcastNotification(NOTIFY_SCENE_UNDO);
    // The count goes by nodes, not objects: top and child share one product and are synced once
    // each. The plain node and the one without an object add nothing.
    EXPECT_EQ(synced, 2);
    // child is deleted first, while top is still its parent; that makes it the linked node. Both
    // nodes hold the same object, so the parent alone makes the difference to the next deletion.
    maxsim::DeleteNode(child);
    EXPECT_EQ(deleted, 1);
    maxsim::DeleteNode(top);  // under the root: no call (its plain child: not a product)
    EXPECT_EQ(deleted, 1);
    SetMaxSyncObjectOps(previous);

    MaxUnload();
    EXPECT_EQ(maxsim::NotificationCount(), 0);
    MaxLoad();
}

TEST_F(MaxServicesTest, SceneEnumeratorAndPostLoadCallback)
{
    for (int i = 0; i < 600; ++i) maxsim::NewNode(nullptr, nullptr);
    DynamicArray<INode*> nodes;
    MaxSceneEnumerator walk(nodes);
    GetCOREInterface7()->GetScene()->EnumTree(&walk);
    // Nodes without an object are gathered too, and the array takes all 600 in one walk.
    EXPECT_EQ(nodes.Count(), 600);
    const long frees = MaxHeapOperators::Frees();
    // The callback deletes itself at the end of proc, which is the one free counted below. It must
    // therefore be made with new, and cb must not be used after the call.
    PostLoadCallback* cb = new MaxPostLoadCallback();
    cb->proc(nullptr);
    EXPECT_EQ(MaxHeapOperators::Frees(), frees + 1);
}

}  // namespace
