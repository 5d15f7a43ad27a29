// LightWave's configuration edits: the text functions against golden texts and the step-by-step
// rule, and the batch's edits of the fixture's files (report, warnings, errors, flags, bytes).
#include <cstdint>
#include <string>
#include <vector>

#include "installer/LwConfigEdit.h"
#include "installer/tests/InstallerTestSupport.h"
#include "installer/tests/LwConfigReference.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinWide.h"

namespace {

// Checks the edits of LightWave's menu and extension configurations on two levels. The text tests
// run the Lw functions on strings in memory and compare whole results, and a seeded random test
// holds the menu removal to lw_reference::RemoveMenuProduct. The LwEditTest cases drive the same
// edits through LwInstallBatch on the fixture's files: m_menuMode or m_filesMode chooses the
// action, and the outcome is read from the file's bytes and from an InstallBatchProcessor. A
// processor gathers its report, warnings and errors across calls, so a case that must start from
// empty lists makes its own.
std::string S(const DynamicString<char>& d) { return std::string(d.Text(), size_t(d.Length())); }

// The fixture's menu once the product's old entries are gone.
const std::string kMenuRemoved =
    "MenuEntry 65537 \"Main\"\r\n"
    "MenuEntry 1 \"Create\" \r\n"
    "MenuEntry 65536 Box\r\n"
    "MenuEntry 0 . \r\n"
    "MenuEntry 65536 Kal5Info\r\n"
    "MenuEntry 1 \"Modify\" \r\n"
    "MenuEntry 65536 Move\r\n"
    "MenuEntry 0 . \r\n";
// "MenuEntry 1 " opens a group and "MenuEntry 0 ." closes it. A block has to be balanced like this
// one, because the removal finds a group's end by counting the two.
const std::string kBlockA =
    "MenuEntry 1 \"Kal5 Build\" \r\n"
    "MenuEntry 65536 MENU_KALDO5_WALL\r\n"
    "MenuEntry 65536 MENU_KALDO5_ROOF\r\n"
    "MenuEntry 0 . \r\n";
const std::string kBlockB =
    "MenuEntry 1 \"Kal5 Edit\" \r\n"
    "MenuEntry 65536 MENU_KALDO5_KNIFE\r\n"
    "MenuEntry 0 . \r\n";
// The anchor line is 24 bytes: 22 for the visible text and 2 for CR LF. The blocks therefore go
// between that line and substr(24), A before B. The constants above must stay defined first, as
// this one is built from them at start-up.
const std::string kMenuInstalled = "MenuEntry 65537 \"Main\"\r\n" + kBlockA + kBlockB + kMenuRemoved.substr(24);

// The empty line in the middle belongs to the expected bytes: removing a block takes the line
// break after it, but not a further empty line.
const std::string kExtensionsRemoved =
    "{ Entry\r\n  Class \"Other\"\r\n  Module \"C:\\\\x\\\\other.p\"\r\n}\r\n"
    "{ Entry\r\n  Module \"C:\\\\x\\\\second.p\"\r\n}\r\n"
    "\r\n"
    "{ Entry\r\n  Module \"C:\\\\x\\\\last.p\"\r\n}\r\n";

TEST(LwConfigTextTest, MenuRemovalAndBranchBlocks)
{
    // The edits change the string in place, so the later checks in this test depend on the text
    // the earlier calls left.
    DynamicString<char> menu(kSetupMenu2018);
    LwRemoveMenuProduct(menu);
    EXPECT_EQ(S(menu), kMenuRemoved);
    EXPECT_EQ(LwCountMenuAnchors(menu), 1);
    // The insert point is the offset just after the anchor's line, here its 24 bytes, so a block
    // put there starts a line of its own.
    EXPECT_EQ(LwMenuInsertPoint(menu), 24u);

    DynamicString<char> a(kSetupMenuBranchA);
    LwMenuBranchBlock(a);
    EXPECT_EQ(S(a), kBlockA);  // only the first "65536" made "1"
    // Two "BranchEntry" lines and "65536" twice; the underscore run only before CR LF.
    DynamicString<char> two("BranchEntry 65536 \"x\" _\r\nBranchEntry 65536 \"y\" _\n\" _\r\n");
    // The "_" goes in the first and last lines, where CR LF follows, and stays in the middle one,
    // which ends in a bare LF. One closing line is added at the end, however many entries the
    // block has.
    LwMenuBranchBlock(two);
    EXPECT_EQ(S(two), "MenuEntry 1 \"x\" \r\nMenuEntry 65536 \"y\" _\n\" \r\nMenuEntry 0 . \r\n");

    // A block the menu holds already is not inserted again.
    DynamicString<char> b(kBlockB.c_str());
    // The second call must return false and leave the text alone; the comparison below would show
    // a doubled block.
    EXPECT_TRUE(LwInsertMenuBlock(menu, 24, b));
    EXPECT_FALSE(LwInsertMenuBlock(menu, 24, b));
    EXPECT_EQ(S(menu), "MenuEntry 65537 \"Main\"\r\n" + kBlockB + kMenuRemoved.substr(24));
}

TEST(LwConfigTextTest, LineStartsKeepUtf8TextInTheirLine)
{
    // "Ü" (C3 9C) before "Kal5": the group's line is removed whole, no sequence is cut.
    DynamicString<char> menu("X\nMenuEntry 1 \"\xC3\x9C Kal5\" \r\nMenuEntry 0 . \r\nEnd\n");
    LwRemoveMenuProduct(menu);
    EXPECT_EQ(S(menu), "X\nEnd\n");
    // Offset 2 holds the control byte 01, so the line starts at 3. The bytes C3 and 9C are
    // negative where char is signed; a signed "less than 32" test would take 9C for a line end and
    // answer 5.
    EXPECT_EQ(LwLineStart("ab\x01\xC3\x9Cx", 5), 3u);
    EXPECT_EQ(LwLineStart("abc", 2), 0u);

    struct Case {
        const char* in;
        const char* out;
    };
    // Each input also goes through the reference, so a row pins down the rule itself and not just
    // the agreement of two implementations.
    const Case cases[] = {
        // At offset 0, or on the first line, nothing is removed.
        {"MENU_KALDO5_A\nx\n", "MENU_KALDO5_A\nx\n"},
        {"a MENU_KALDO5_A\nx\n", "a MENU_KALDO5_A\nx\n"},
        // Without a line break after it the line stays.
        {"x\nMENU_KALDO5_A", "x\nMENU_KALDO5_A"},
        // A group emptied by the removal goes with its closing line, nested groups too.
        {"x\nMenuEntry 1 \"o\" \r\nMenuEntry 1 \"i\" \r\nMENU_KALDO5_A\r\nMenuEntry 0 . \r\nMenuEntry 0 . \r\ny\n",
         "x\ny\n"},
        // A "Kal5" line that starts another entry is kept, one that starts none goes alone.
        {"x\nMenuEntry 2 Kal5\nKal5 alone\ny\n", "x\nMenuEntry 2 Kal5\ny\n"},
        // A group reaching the end of the text stops the removal.
        {"x\nMenuEntry 1 \"Kal5\"\nMenuEntry 1 \"a\"\n", "x\nMenuEntry 1 \"Kal5\"\nMenuEntry 1 \"a\"\n"},
    };
    for (const Case& c : cases) {
        DynamicString<char> t(c.in);
        LwRemoveMenuProduct(t);
        EXPECT_EQ(S(t), c.out) << c.in;
        EXPECT_EQ(lw_reference::RemoveMenuProduct(c.in), c.out) << c.in;
    }
}

TEST(LwConfigTextTest, TheOnePassRemovalIsTheStepByStepRule)
{
    // Whole lines are mixed with fragments that have no line break, so joined tokens give tags in
    // mid-line, entries cut short, unbalanced groups and both kinds of line end. "a" followed by
    // "Kal5 ", for example, puts the name behind other text on its line.
    const char* tokens[] = {"MenuEntry 1 \"x\" \r\n",
                            "MenuEntry 0 . \r\n",
                            "MenuEntry 0 .\n",
                            "MENU_KALDO5_A\r\n",
                            "MenuEntry 65536 MENU_KALDO5_B\r\n",
                            "Kal5 ",
                            "MenuEntry 1 \"Kal5 G\" \r\n",
                            "MenuEntry 65536 Kal5X\r\n",
                            "\n",
                            "\r\n",
                            "a",
                            "\xC3\x9C",
                            "MenuEntry 65537 M\r\n",
                            "M",
                            "MenuEntry ",
                            "MenuEntry 0 ",
                            "MenuEntry 1 "};
    // A fixed seed gives the same texts on each run, so a failing round can be repeated.
    std::uint32_t state = 12345;
    // The full 32-bit state is kept and only the value handed out is shifted. The low bits of such
    // a generator repeat after short periods, and the small moduli below would pick them up.
    auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Gives 0 to 23 tokens, so the empty text is among the possible inputs.
        const int n = int(next() % 24);
        for (int k = 0; k < n; ++k) text += tokens[next() % (sizeof tokens / sizeof tokens[0])];
        DynamicString<char> t(text.c_str());
        LwRemoveMenuProduct(t);
        // ASSERT ends the test at the first difference, with the text that caused it, instead of
        // reporting up to 3000 of them.
        ASSERT_EQ(S(t), lw_reference::RemoveMenuProduct(text)) << text;
    }
}

TEST(LwConfigTextTest, TheCheckOfAMenuWithoutAnchor)
{
    // Without an anchor, the check looks for this ending: the GraphEditor entry first and the "_"
    // entry later, with other lines allowed between them.
    const std::string ending = "MenuEntry 131072 1 GraphEditor\nx\nMenuEntry 131072 1 _";
    struct Case {
        std::string in;
        int code;
        std::string out;
    };
    // Code 0 means one anchor and an unchanged text. Code 2 means no anchor but the known ending,
    // with an empty group added after the line of the "_" entry. Code 4 covers the rest: two
    // anchors, the ending's entries in the wrong order, one of them absent, or a further MenuEntry
    // after them.
    const Case cases[] = {
        {"MenuEntry 65537 a\n", 0, "MenuEntry 65537 a\n"},
        {"MenuEntry 65537 a\nMenuEntry 65537 b\n", 4, ""},
        {ending + " last\r\nrest\n", 2, ending + " last\r\nMenuEntry 1 \"a\"\nMenuEntry 0 .\nrest\n"},
        {ending, 2, ending + "MenuEntry 1 \"a\"\nMenuEntry 0 .\n"},
        {"MenuEntry 131072 1 _\nMenuEntry 131072 1 GraphEditor\n", 4, ""},
        {ending + "\nMenuEntry 2\n", 4, ""},
        {"MenuEntry 131072 1 GraphEditor\n", 4, ""},
    };
    for (const Case& c : cases) {
        DynamicString<char> t(c.in.c_str());
        EXPECT_EQ(LwCheckMenuText(t), c.code) << c.in;
        // For code 4 the text is left unchecked, so the empty "out" of those rows is a filler and
        // no promise about the string.
        if (c.code != 4) {
            EXPECT_EQ(S(t), c.out) << c.in;
        }
        if (c.code == 2) {
            // The added group is "MenuEntry 1 "a"" and "MenuEntry 0 ." with a bare LF each: 16 +
            // 14 = 30 bytes, whichever line ends the menu uses.
            EXPECT_EQ(t.Length() - int(c.in.size()), 30);
        }
    }
}

TEST(LwConfigTextTest, ExtensionBlocksAndTheTemplate)
{
    DynamicString<char> ext(kSetupExtensions2018);
    LwRemoveExtensionProduct(ext);
    EXPECT_EQ(S(ext), kExtensionsRemoved);
    // Three blocks in a row go, and a name with no "{" before it stops the removal.
    DynamicString<char> three("a{kaldo_lw.p}\n{ x kaldo_lw.p }\r\n{kaldo_lw.p}b kaldo_lw.p}");
    // A block runs from the "{" before the name to the "}" after it and takes a following LF or CR
    // LF along. That joins "a" to "b"; the last name has no "{" left before it and stays.
    LwRemoveExtensionProduct(three);
    EXPECT_EQ(S(three), "ab kaldo_lw.p}");

    // The closing percent sign is part of a name, so %KALDO% must not match inside %KALDO_CUR%.
    // %PATH% appears twice to show that later occurrences are filled too, and the final pair shows
    // that path and file name join without a separator in the template.
    DynamicString<char> t("%PATH%|%KALDO%|%KALDO_CUR%|%KALDO_DIM%|%KALDO_VERSION%|%PATH%%KALDO%");
    // The folder is given with single backslashes and no trailing one. The filled text has each
    // backslash doubled and a doubled one at the end.
    LwFillExtensionTemplate(t, "C:\\LW\\support\\plugins\\Ostrafen\\Kaldo5");
    EXPECT_EQ(S(t),
              "C:\\\\LW\\\\support\\\\plugins\\\\Ostrafen\\\\Kaldo5\\\\|kaldo_lw.p|kaldo_cur.p|kaldo_dim.p|5.51|"
              "C:\\\\LW\\\\support\\\\plugins\\\\Ostrafen\\\\Kaldo5\\\\kaldo_lw.p");
}

// ---- the batch's edits over the fixture's files ------------------------------------------------

class LwEditTest : public InstallerFixtureTest {
protected:
    void SetUp() override
    {
        // The base class goes first: installer and fixture, used in the lines below, come from it.
        InstallerFixtureTest::SetUp();
        installer->AddLightWave("LightWave 2018.0.2", "2018.0.2", "C:\\Program Files\\NewTek\\LightWave_2018.0.2");
        ASSERT_EQ(installer->Batches().Count(), 1);
        // The cast relies on the single batch being the one AddLightWave has just made, which is
        // why the count is asserted before it.
        lw = static_cast<LwInstallBatch*>(installer->Batches()[0]);
        proc = std::make_unique<InstallBatchProcessor>(*installer);
        menuPath = fixture.profile + "\\.NewTek\\LightWave\\2018.0.2\\LWM2018.0.2-64.CFG";
        extPath = fixture.profile + "\\.NewTek\\LightWave\\2018.0.2\\LWEXT2018.0.2-64.CFG";
    }
    void TearDown() override
    {
        // The processor was made from *installer, so it is dropped before the base class's
        // TearDown runs.
        proc.reset();
        InstallerFixtureTest::TearDown();
    }
    // Positions 4 here and 3 in Ext() depend on the order in which the batch lists its transfers.
    // The tests that assert m_type 3 and 2 notice when that order changes.
    const FileTransfer& Menu() const { return *lw->m_transfers[4]; }
    const FileTransfer& Ext() const { return *lw->m_transfers[3]; }
    std::string File(const std::string& path) const
    {
        std::string bytes;
        ReadSetupFile(path, bytes);
        return bytes;
    }
    // Builds the expected text with the function under test, which the text test above checks
    // against a golden result. The file tests then only have to show where the filled template
    // lands.
    std::string Filled() const
    {
        DynamicString<char> t(kSetupExtensionTemplate);
        LwFillExtensionTemplate(t, lw->m_pluginFolder.Text());
        return S(t);
    }

    // Borrowed from the installer's batch list; the test never deletes it.
    LwInstallBatch* lw = nullptr;
    std::unique_ptr<InstallBatchProcessor> proc;
    std::string menuPath, extPath;
};

TEST_F(LwEditTest, MenuInstallTwiceAndRemove)
{
    ASSERT_EQ(Menu().m_type, 3);
    EXPECT_TRUE(lw->EditMenuConfig(*proc, Menu()));  // menu mode 2: nothing
    EXPECT_EQ(File(menuPath), kSetupMenu2018);
    EXPECT_EQ(proc->m_report.Count(), 0);
    lw->m_menuMode = InstallMode_Install;
    // The second round starts from a menu that already holds the blocks. Equal bytes show that
    // installing again replaces the product's entries and does not stack them.
    for (int twice = 0; twice < 2; ++twice) {
        ASSERT_TRUE(lw->EditMenuConfig(*proc, Menu()));
        EXPECT_EQ(File(menuPath), kMenuInstalled);
    }
    // Both rounds report, although the second one leaves the same bytes.
    EXPECT_EQ(Lines(proc->m_report), std::vector<std::string>(2, "Modifying:  " + menuPath));
    EXPECT_EQ(proc->m_warnings.Count() + proc->m_errors.Count(), 0);
    EXPECT_FALSE(proc->m_menuManual || proc->m_closeLightWave);
    // m_menuInstalled is refreshed by DetectInstalled, so it has to run after each edit before the
    // flag is read.
    lw->DetectInstalled();
    EXPECT_TRUE(lw->m_menuInstalled);

    lw->m_menuMode = InstallMode_Remove;
    ASSERT_TRUE(lw->EditMenuConfig(*proc, Menu()));
    // Removing the installed blocks gives the same bytes as cleaning the fixture's original menu,
    // so nothing of the insertion remains.
    EXPECT_EQ(File(menuPath), kMenuRemoved);
    lw->DetectInstalled();
    EXPECT_FALSE(lw->m_menuInstalled);
}

TEST_F(LwEditTest, MenuWithoutOneAnchorIsNotWritten)
{
    struct Case {
        std::string text;
        const char* warning;
    };
    const Case cases[] = {
        {"MenuEntry 1 \"Create\" \r\nMenuEntry 0 . \r\n", "LW menu branches are missing: "},
        {"MenuEntry 65537 a\r\nMenuEntry 65537 b\r\n", "Unknow LW menu format: "},
    };
    for (const Case& c : cases)
        for (int mode : {InstallMode_Install, InstallMode_Remove}) {
            // The added group holds a product entry that the removal would delete. An unchanged
            // file therefore proves that the edit gave up before writing, not that it had nothing
            // to change.
            const std::string text = c.text + "MenuEntry 1 \"x\" \r\nMENU_KALDO5_A\r\nMenuEntry 0 . \r\n";
            ASSERT_TRUE(WriteSetupFile(menuPath, text));
            // A new processor per round keeps the warnings of one round out of the next round's
            // comparison.
            InstallBatchProcessor p(*installer);
            lw->m_menuMode = mode;
            EXPECT_TRUE(lw->EditMenuConfig(p, Menu()));
            EXPECT_EQ(File(menuPath), text);
            // Install warns and sets m_menuManual, while Remove stays silent on the same text.
            // Both return true, so an unusual menu does not stop the batch.
            EXPECT_EQ(Lines(p.m_warnings), mode == InstallMode_Install ? std::vector<std::string>{c.warning + menuPath}
                                                                       : std::vector<std::string>{});
            EXPECT_EQ(p.m_menuManual, mode == InstallMode_Install);
            EXPECT_EQ(p.m_report.Count(), 0);
        }
}

TEST_F(LwEditTest, MenuReadAndWriteFailures)
{
    lw->m_menuMode = InstallMode_Install;
    // The file beside cannot be made: a warning, the old bytes kept, the install goes on.
    ASSERT_TRUE(SysIO::MakeDir((menuPath + ".tmp").c_str()));
    EXPECT_TRUE(lw->EditMenuConfig(*proc, Menu()));
    EXPECT_EQ(File(menuPath), kSetupMenu2018);
    EXPECT_EQ(Lines(proc->m_warnings), std::vector<std::string>{"Cannot write: " + menuPath});
    EXPECT_TRUE(proc->m_menuManual);
    EXPECT_FALSE(proc->m_closeLightWave);

    // A branch file that cannot be read fails before the menu is written.
    InstallBatchProcessor branch(*installer);
    // The first branch file of the payload, read while the inserted blocks are put together.
    const std::string a = "C:\\Setup\\LightWave\\Menu branches\\a.cfg";
    // Held open without sharing by another program.
#if defined(_WIN32)
    WinWideText wa(a.c_str());
    // Share mode 0 makes further opens of the file fail until the handle is closed, which is the
    // failure wanted here.
    HANDLE held = CreateFileW(wa.Units(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(lw->EditMenuConfig(branch, Menu()));
    CloseHandle(held);
#else
    win32_standin::LockPath(a.c_str());
    EXPECT_FALSE(lw->EditMenuConfig(branch, Menu()));
#endif
    EXPECT_EQ(Lines(branch.m_errors), std::vector<std::string>{"Cannot read file: " + a});
    // A failed menu write sets m_menuManual, as seen above. It stays false here because the edit
    // ends at the branch file, and that failure returns false where the failed write returned
    // true.
    EXPECT_FALSE(branch.m_menuManual || branch.m_closeLightWave);

    // No menu file: an error, close LightWave, the install stops.
    InstallBatchProcessor missing(*installer);
    ASSERT_TRUE(SysIO::RemoveFile(menuPath.c_str()));
    // Goes through Install and not EditMenuConfig, to show that the failed edit stops the whole
    // batch.
    EXPECT_FALSE(lw->Install(missing));
    EXPECT_EQ(Lines(missing.m_errors), std::vector<std::string>{"File not found: " + menuPath});
    EXPECT_TRUE(missing.m_closeLightWave);
}

TEST_F(LwEditTest, ExtensionInstallRemoveAndFailures)
{
    ASSERT_EQ(Ext().m_type, 2);
    lw->m_filesMode = InstallMode_Install;
    ASSERT_TRUE(lw->EditExtensionConfig(*proc, Ext()));
    // The filled template goes at the end of the file, after the blocks that are not the
    // product's.
    EXPECT_EQ(File(extPath), kExtensionsRemoved + Filled());
    // A second install must not add the block again: the old one is removed before the template is
    // appended.
    ASSERT_TRUE(lw->EditExtensionConfig(*proc, Ext()));
    EXPECT_EQ(File(extPath), kExtensionsRemoved + Filled());
    EXPECT_EQ(Lines(proc->m_report), std::vector<std::string>(2, "Modifying:  " + extPath));
    lw->m_filesMode = InstallMode_Remove;
    ASSERT_TRUE(lw->EditExtensionConfig(*proc, Ext()));
    EXPECT_EQ(File(extPath), kExtensionsRemoved);

    // An empty template leaves the removal's text.
    lw->m_filesMode = InstallMode_Install;
    // The template is emptied for the rest of this test, so later expectations cannot use Filled()
    // in the way the ones above do.
    ASSERT_TRUE(WriteSetupFile(Ext().m_source.Text(), ""));
    ASSERT_TRUE(WriteSetupFile(extPath, kSetupExtensions2018));
    ASSERT_TRUE(lw->EditExtensionConfig(*proc, Ext()));
    EXPECT_EQ(File(extPath), kExtensionsRemoved);
    // The same processor has served all the edits so far, so this covers the whole sequence up to
    // here.
    EXPECT_EQ(proc->m_errors.Count(), 0);

    // A failed write: an error, close LightWave, the old file kept.
    InstallBatchProcessor fail(*installer);
    ASSERT_TRUE(WriteSetupFile(extPath, kSetupExtensions2018));
    ASSERT_TRUE(SysIO::MakeDir((extPath + ".tmp").c_str()));
    // Unlike the menu's, a failed write of the extension file returns false and sets
    // m_closeLightWave.
    EXPECT_FALSE(lw->EditExtensionConfig(fail, Ext()));
    EXPECT_EQ(Lines(fail.m_errors), std::vector<std::string>{"Cannot write: " + extPath});
    EXPECT_TRUE(fail.m_closeLightWave);
    EXPECT_EQ(File(extPath), kSetupExtensions2018);

    // A missing template: an error, no flag.
    InstallBatchProcessor noTemplate(*installer);
    ASSERT_TRUE(SysIO::RemoveFile(Ext().m_source.Text()));
    // The template's error names the source path, not the configuration file, and leaves
    // m_closeLightWave unset.
    EXPECT_FALSE(lw->EditExtensionConfig(noTemplate, Ext()));
    EXPECT_EQ(Lines(noTemplate.m_errors),
              std::vector<std::string>{std::string("Cannot read: ") + Ext().m_source.Text()});
    EXPECT_FALSE(noTemplate.m_closeLightWave);
}

TEST_F(LwEditTest, InstallEditsTheConfigurationBeforeCopying)
{
    lw->m_filesMode = InstallMode_Install;
    lw->m_menuMode = InstallMode_Install;
    ASSERT_TRUE(lw->Install(*proc));
    const std::vector<std::string> report = Lines(proc->m_report);
    // The entries are indexed below, so a shorter report has to end the test here.
    ASSERT_GE(report.size(), 3u);
    // The report shows the order: both configuration edits come before the plugin folder is
    // created, so a failed edit can stop the install before that step.
    EXPECT_EQ(report[0], "Modifying:  " + extPath);
    EXPECT_EQ(report[1], "Modifying:  " + menuPath);
    EXPECT_EQ(report[2], "Creating:  " + std::string(lw->m_pluginFolder.Text()));
    EXPECT_TRUE(SysIO::IsFile((std::string(lw->m_pluginFolder.Text()) + "\\kaldo_lw.p").c_str()));
    // The menu branch file is copied to the plugin folder as well, besides being merged into the
    // menu.
    EXPECT_TRUE(SysIO::IsFile((std::string(lw->m_pluginFolder.Text()) + "\\a.cfg").c_str()));
    EXPECT_TRUE(SysIO::IsFile("C:\\Program Files\\NewTek\\LightWave_2018.0.2\\support\\l10n\\kaldo_de.txt"));
    lw->DetectInstalled();
    EXPECT_TRUE(lw->m_installed && lw->m_menuInstalled);
    // HasWork is true even with both installed flags set, the two modes still being Install.
    EXPECT_TRUE(lw->HasWork());
}

// ---- the configuration check ------------------------------------------------------------------

#if !defined(_WIN32)
std::string g_rewrite;  // the menu file Modeler writes when it starts
void ModelerWritesItsMenu(const win32_standin::ShellCall&) { WriteSetupFile(g_rewrite, kSetupMenu2018); }
#endif

TEST_F(LwEditTest, ConfigStatusCodes)
{
    DynamicArray<e_InstallBatchFix> fixes;
    proc->CollectFixes(fixes);
    EXPECT_EQ(fixes.m_count, 0);  // menu mode 2
    lw->m_menuMode = InstallMode_Install;
    EXPECT_EQ(lw->ConfigStatus(Ext()), InstallBatchFix_None);
    EXPECT_EQ(lw->ConfigStatus(Menu()), InstallBatchFix_None);
    // Two anchors give code 4 in the text check, which ConfigStatus reports as Customized.
    ASSERT_TRUE(WriteSetupFile(menuPath, "MenuEntry 65537 a\nMenuEntry 65537 b\n"));
    EXPECT_EQ(lw->ConfigStatus(Menu()), InstallBatchFix_Customized);
    // One text has the ending's entries in the wrong order, the other has an entry after them.
    // Neither may be extended, so the file must keep its bytes.
    for (const char* text : {"MenuEntry 131072 1 _\nMenuEntry 131072 1 GraphEditor\n",
                             "MenuEntry 131072 1 GraphEditor\nMenuEntry 131072 1 _\nMenuEntry 1\n"}) {
        ASSERT_TRUE(WriteSetupFile(menuPath, text));
        EXPECT_EQ(lw->ConfigStatus(Menu()), InstallBatchFix_Customized) << text;
        EXPECT_EQ(File(menuPath), text);
    }
    // Modeler cannot start (under wine the fixture's Modeler is no program): the kept copy back.
    const std::string bare = "MenuEntry 131072 1 GraphEditor\r\nMenuEntry 131072 1 _\r\n";
#if !defined(_WIN32)
    // ShellExecute reports success with values above 32, so 2 counts as a failed start.
    win32_standin::SetShellResult(2);
#endif
    ASSERT_TRUE(WriteSetupFile(menuPath, bare));
    EXPECT_EQ(lw->ConfigStatus(Menu()), InstallBatchFix_Customized);
    // The menu has the ending that the check extends by a group, yet the bytes are the old ones:
    // without a started Modeler the addition is undone.
    EXPECT_EQ(File(menuPath), bare);
    ASSERT_TRUE(SysIO::RemoveFile(menuPath.c_str()));
    EXPECT_EQ(lw->ConfigStatus(Menu()), InstallBatchFix_Customized);
}

#if !defined(_WIN32)
// A started Modeler needs a program the prefix can run: over the stand-in only.
TEST_F(LwEditTest, ConfigStatusWithModelerStarted)
{
    DynamicArray<e_InstallBatchFix> fixes;
    lw->m_menuMode = InstallMode_Install;
    const std::string bare = "MenuEntry 131072 1 GraphEditor\r\nMenuEntry 131072 1 _\r\n";
    win32_standin::SetShellResult(2);
    ASSERT_TRUE(WriteSetupFile(menuPath, bare));
    EXPECT_EQ(lw->ConfigStatus(Menu()), InstallBatchFix_Customized);
    ASSERT_TRUE(SysIO::RemoveFile(menuPath.c_str()));
    EXPECT_EQ(lw->ConfigStatus(Menu()), InstallBatchFix_Customized);
    // Modeler starts: 1 for a missing file (once per check), 2 with the 30 bytes written.
    win32_standin::SetShellResult(42);
    EXPECT_EQ(lw->ConfigStatus(Menu()), InstallBatchFix_ModelerStarted);
    ASSERT_TRUE(WriteSetupFile(menuPath, bare));
    EXPECT_EQ(lw->ConfigStatus(Menu()), InstallBatchFix_GroupAdded);
    EXPECT_EQ(File(menuPath), bare + "MenuEntry 1 \"a\"\nMenuEntry 0 .\n");
    int count = 0;
    const win32_standin::ShellCall* calls = win32_standin::ShellCalls(count);
    ASSERT_EQ(count, 4);
    for (int k = 0; k < count; ++k)
        EXPECT_EQ(calls[k].file, "C:\\Program Files\\NewTek\\LightWave_2018.0.2\\bin\\Modeler.exe");
    // Index 2 is the first successful start, the one for the missing file; Modeler is started
    // without parameters.
    EXPECT_EQ(calls[2].parameters, "<null>");
    // Modeler writes its menu when it runs: the next check finds nothing to do.
    g_rewrite = menuPath;
    win32_standin::SetShellHook(&ModelerWritesItsMenu);
    // With the menu gone, CollectFixes starts Modeler and the hook writes the fixture's menu
    // during that call, so the second check already finds a menu with one anchor.
    ASSERT_TRUE(SysIO::RemoveFile(menuPath.c_str()));
    proc->CollectFixes(fixes);
    EXPECT_EQ(fixes.m_count, 1);
    EXPECT_EQ(fixes.m_array[0], InstallBatchFix_ModelerStarted);
    // A fresh array, so that the count belongs to the second check alone.
    DynamicArray<e_InstallBatchFix> again;
    proc->CollectFixes(again);
    EXPECT_EQ(again.m_count, 0);
}
#endif

}  // namespace
