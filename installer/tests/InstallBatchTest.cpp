// The batches' transfers over the sandbox: the three modes, the report lines, failures and what
// they set, the install thread's stop at the first failing batch, ExpandPath, DetectInstalled.
#include <string>
#include <vector>

#include "installer/tests/InstallerTestSupport.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinWide.h"

namespace {

// Each test gets the fixture's Installer and a fresh processor. Tests call a batch's Install
// directly, or start the processor to run the whole list.
class InstallBatchTest : public InstallerFixtureTest {
protected:
    // A 3ds Max batch copying the 2018 plug-in payload into C:\Max\plugins.
    MaxInstallBatch& MaxInto(const char* dest, int mode, bool removeFolder = false, int type = 0)
    {
        auto* b = new MaxInstallBatch;
        b->m_name.SetString("Autodesk 3ds Max 2018");
        b->m_pluginFolder.SetString("C:\\Max\\plugins");
        b->m_filesMode = mode;
        b->AddTransfer(type, "3DSMax\\Plugin\\2018", dest, removeFolder);
        // Move hands the batch to the installer's list, so nothing is deleted here, and the
        // reference returned is good for as long as the list keeps the batch.
        installer->Batches().Move(b, 4);
        return *b;
    }
    static bool Exists(const char* path) { return SysIO::IsFile(path); }

    void SetUp() override
    {
        InstallerFixtureTest::SetUp();
        // Cleaning before the test as well as after it removes what a run that broke off has left
        // behind.
        Clean();
        proc = std::make_unique<InstallBatchProcessor>(*installer);
    }
    void TearDown() override
    {
        // The processor was built on *installer, so it goes before the base class takes its
        // fixture down.
        proc.reset();
        Clean();
        InstallerFixtureTest::TearDown();
    }
    // The folders and files these tests make outside the fixture.
    static void Clean()
    {
        // No callback is passed, so these deletions appear in no report.
        for (const char* folder : {"C:\\Max", "C:\\A", "C:\\C"}) SysIO::DelDirRecursive(folder, nullptr);
        SysIO::RemoveFile("C:\\Blocked");
    }

    std::unique_ptr<InstallBatchProcessor> proc;
};

TEST_F(InstallBatchTest, SkipTouchesNothingAndInstallCreatesOnlyAMissingFolder)
{
    MaxInstallBatch& skip = MaxInto("C:\\Max\\plugins", InstallMode_Skip);
    // Skipping counts as success: Install returns true with nothing done and nothing reported.
    EXPECT_TRUE(skip.Install(*proc));
    EXPECT_FALSE(SysIO::IsDir("C:\\Max"));
    EXPECT_EQ(proc->m_report.Count(), 0);
    EXPECT_FALSE(skip.HasWork());

    skip.m_filesMode = InstallMode_Install;
    EXPECT_TRUE(skip.HasWork());
    ASSERT_TRUE(skip.Install(*proc));
    // The folder's line has two spaces because AddReport puts a space after a label that already
    // ends in one; the file's line comes through the callback with one.
    EXPECT_EQ(Lines(proc->m_report), (std::vector<std::string>{
                                         "Creating:  C:\\Max\\plugins",
                                         "Creating: C:\\Max\\plugins\\kaldo_max.dlo",
                                     }));
    std::string bytes;
    ASSERT_TRUE(ReadSetupFile("C:\\Max\\plugins\\kaldo_max.dlo", bytes));
    EXPECT_EQ(bytes, "max plug-in");
    // Again: the folder exists, the file is replaced without a folder line.
    proc->m_report.Reset();
    ASSERT_TRUE(skip.Install(*proc));
    EXPECT_EQ(Lines(proc->m_report), (std::vector<std::string>{
                                         "Deleting: C:\\Max\\plugins\\kaldo_max.dlo",
                                         "Creating: C:\\Max\\plugins\\kaldo_max.dlo",
                                     }));
    EXPECT_TRUE(proc->m_errors.Count() == 0 && proc->m_warnings.Count() == 0);
}

TEST_F(InstallBatchTest, RemoveDeletesThePayloadsNamesOnlyOrTheWholeFolder)
{
    ASSERT_TRUE(WriteSetupFile("C:\\Max\\plugins\\kaldo_max.dlo", "old"));
    ASSERT_TRUE(WriteSetupFile("C:\\Max\\plugins\\user.dlo", "the user's"));
    MaxInstallBatch& keep = MaxInto("C:\\Max\\plugins", InstallMode_Remove);
    // The names to delete come from the payload folder, so a file the payload does not know, such
    // as user.dlo, is left alone.
    ASSERT_TRUE(keep.Install(*proc));
    EXPECT_FALSE(Exists("C:\\Max\\plugins\\kaldo_max.dlo"));
    EXPECT_TRUE(Exists("C:\\Max\\plugins\\user.dlo"));
    EXPECT_EQ(Lines(proc->m_report), std::vector<std::string>{"Deleting: C:\\Max\\plugins\\kaldo_max.dlo"});

    // With the remove-folder flag the folder goes, reported before it is deleted.
    proc->m_report.Reset();
    // The flag takes effect in install mode too: the folder goes with everything in it, the user's
    // file included, and is then made again for the copy.
    MaxInstallBatch& whole = MaxInto("C:\\Max\\plugins", InstallMode_Install, true);
    ASSERT_TRUE(whole.Install(*proc));
    EXPECT_FALSE(Exists("C:\\Max\\plugins\\user.dlo"));
    EXPECT_TRUE(Exists("C:\\Max\\plugins\\kaldo_max.dlo"));
    const std::vector<std::string> report = Lines(proc->m_report);
    // Needed before the indexing below, where size() - 2 would wrap round on a shorter report. The
    // lines between the first and the last two are not pinned.
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[0], "Deleting:  C:\\Max\\plugins");
    EXPECT_EQ(report[report.size() - 2], "Creating:  C:\\Max\\plugins");
    EXPECT_EQ(report.back(), "Creating: C:\\Max\\plugins\\kaldo_max.dlo");
}

TEST_F(InstallBatchTest, FailuresGiveOneErrorAndSetCloseLightWaveOnlyForType1)
{
    struct Case {
        int type;
        bool folderFails;  // else the copy fails
        const char* error;
    };
    const Case cases[] = {
        {0, true, "Cannot create directory: C:\\Blocked\\plugins"},
        {1, true, "Cannot create directory: C:\\Blocked\\plugins"},
        {0, false, "Cannot copy files into: C:\\Max\\plugins"},
        {1, false, "Cannot copy files into: C:\\Max\\plugins"},
    };
    // A file where a folder is needed, a folder where the copy puts a file.
    ASSERT_TRUE(WriteSetupFile("C:\\Blocked", "a file"));
    ASSERT_TRUE(SysIO::MakeDir("C:\\Max\\plugins\\kaldo_max.dlo"));
    for (const Case& c : cases) {
        // A processor for each case, so that errors and flags do not carry over from the one
        // before.
        InstallBatchProcessor p(*installer);
        MaxInstallBatch& b =
            MaxInto(c.folderFails ? "C:\\Blocked\\plugins" : "C:\\Max\\plugins", InstallMode_Install, false, c.type);
        EXPECT_FALSE(b.Install(p)) << c.error;
        EXPECT_EQ(Lines(p.m_errors), std::vector<std::string>{c.error});
        // The batch is a 3ds Max one in every case, so the flag follows the transfer's type and
        // not the host, whichever of the two steps failed.
        EXPECT_EQ(p.m_closeLightWave, c.type == 1) << c.error;
        EXPECT_FALSE(p.m_menuManual);
    }
}

TEST_F(InstallBatchTest, TheInstallThreadStopsAtTheFirstFailingBatch)
{
    ASSERT_TRUE(WriteSetupFile("C:\\Blocked", "a file"));
    // The list runs in the order of adding: the first batch succeeds, the second fails, the third
    // must not be started.
    MaxInto("C:\\A\\plugins", InstallMode_Install);
    MaxInto("C:\\Blocked\\plugins", InstallMode_Install);
    MaxInto("C:\\C\\plugins", InstallMode_Install);
    ASSERT_TRUE(proc->Start());
    // -1 is the thread's result when a batch has failed.
    EXPECT_EQ(proc->WaitForEnd(), -1);
    // There is no rollback: what the batches before the failure installed stays in place.
    EXPECT_TRUE(Exists("C:\\A\\plugins\\kaldo_max.dlo"));
    EXPECT_FALSE(SysIO::IsDir("C:\\C"));
    EXPECT_EQ(Lines(proc->m_errors), std::vector<std::string>{"Cannot create directory: C:\\Blocked\\plugins"});
    // The report of the steps done stays.
    EXPECT_EQ(Lines(proc->m_report).front(), "Creating:  C:\\A\\plugins");
}

TEST_F(InstallBatchTest, ExpandPathReplacesTheFirstPlaceholderOfEachWithoutTrailingBackslashes)
{
    LwInstallBatch b;
    // The folder ends in two backslashes and the next one in one; all of them have to go, or
    // "%PATH%\x" would come out with extra ones in the middle.
    b.m_pluginFolder.SetString("C:\\P\\\\");
    b.m_configFolder.SetString("C:\\Users\\me\\cfg\\");
    struct Case {
        const char* in;
        const char* out;
    };
    // Each placeholder is replaced once. The second row keeps its second %PATH%, while the fourth
    // has one of each and both are replaced, with nothing put between them.
    const Case cases[] = {
        {"%PATH%\\x", "C:\\P\\x"},
        {"%PATH%\\%PATH%", "C:\\P\\%PATH%"},
        {"%CONFIG_PATH%\\LWM11-64.CFG", "C:\\Users\\me\\cfg\\LWM11-64.CFG"},
        {"%CONFIG_PATH%%PATH%", "C:\\Users\\me\\cfgC:\\P"},
        {"C:\\plain", "C:\\plain"},
    };
    for (const Case& c : cases) {
        WinPath p(c.in);
        b.ExpandPath(p);
        EXPECT_STREQ(p.Text(), c.out) << c.in;
    }
}

TEST_F(InstallBatchTest, DetectInstalledNeedsOnePayloadFileAndCollectFixesOnlyLightWave)
{
    auto* presets = new PresetsInstallBatch;
    presets->m_pluginFolder.SetString((fixture.profile + "\\.Ostrafen\\Presets").c_str());
    // The target is the placeholder itself, so the detection has to expand it to m_pluginFolder
    // before it looks for files.
    presets->AddTransfer(0, "Presets", "%PATH%", false);
    installer->Batches().Move(presets, 4);
    MaxInstallBatch& max = MaxInto("C:\\Max\\plugins", InstallMode_Install);
    presets->DetectInstalled();
    max.DetectInstalled();
    EXPECT_FALSE(presets->m_installed);
    EXPECT_FALSE(max.m_installed);
    // One file of the payload, two levels down, is enough to count as installed.
    ASSERT_TRUE(WriteSetupFile(fixture.profile + "\\.Ostrafen\\Presets\\walls\\brick.s3d", "x"));
    ASSERT_TRUE(SysIO::MakeDir("C:\\Max\\plugins\\kaldo_max.dlo"));  // a folder of the name does not count
    presets->DetectInstalled();
    max.DetectInstalled();
    EXPECT_TRUE(presets->m_installed);
    EXPECT_FALSE(max.m_installed);

    DynamicArray<e_InstallBatchFix> fixes;
    // Neither batch is a LightWave one, so no codes are collected even though both have been added
    // to the list.
    proc->CollectFixes(fixes);
    EXPECT_EQ(fixes.m_count, 0);
    EXPECT_EQ(presets->Platform(), 3);
    EXPECT_EQ(max.Platform(), 1);
    EXPECT_EQ(C4dInstallBatch().Platform(), 2);
    EXPECT_EQ(LwInstallBatch().Platform(), 0);
}

// Works without the fixture: these calls only append to the processor's lists and do not need the
// files they name.
TEST(InstallSysIOInfoCallbackTest, ReportsWithOneSpace)
{
    // Declared first and so destroyed last, since the processor is built on the installer and the
    // callback on the processor.
    Installer installer;
    InstallBatchProcessor processor(installer);
    Install_SysIOInfoCallback callback(processor);
    callback.Info(true, "C:\\src\\a", "C:\\dst\\a");
    // A deletion has no source, hence the null; the line names the destination in both cases.
    callback.Info(false, nullptr, "C:\\dst\\b");
    processor.AddReport("Modifying: ", "C:\\m");
    processor.AddReport("Plain");
    processor.AddWarning("Cannot write: ", "C:\\m");
    processor.AddError("Whole message");
    // AddReport adds a space of its own, so "Modifying: " ends up with two. AddWarning joins label
    // and path as they are, so its label has to bring the space.
    EXPECT_EQ(Lines(processor.m_report),
              (std::vector<std::string>{"Creating: C:\\dst\\a", "Deleting: C:\\dst\\b", "Modifying:  C:\\m", "Plain"}));
    EXPECT_EQ(Lines(processor.m_warnings), std::vector<std::string>{"Cannot write: C:\\m"});
    EXPECT_EQ(Lines(processor.m_errors), std::vector<std::string>{"Whole message"});
}

}  // namespace
