// The Installer's flow without a system window: the page mechanism over frames, the functions'
// mode table, the batch order, the threads' ends noticed in Frame and the configuration check.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "installer/tests/InstallerPageSupport.h"

namespace {

// Drives an Installer through frames, button releases and direct calls to Processing, then checks
// the page it shows, the modes of its batches and its thread pointers. Most tests fill the batch
// list by hand, send an Installer_Fnc or Installer_Param_Fnc and look at the result, with Modes
// and Names flattening the list into one string to compare. A new page has buttons only after a
// further frame has built it, so Frames has to come before Release or Button. Searches and
// installs run in place, except in the last test, which needs a search that is still running.
template <class B>
B* AddBatch(Installer& installer, const char* name, float version, bool installed = false, bool menu = false)
{
    B* b = new B();
    b->m_name.SetString(name);
    b->m_version = version;
    b->m_installed = installed;
    // Only the LightWave batch has its menu flag set here; for the other kinds the branch is not
    // compiled and the argument has no effect.
    if constexpr (std::is_same_v<B, LwInstallBatch>) b->m_menuInstalled = menu;
    installer.Batches().Move(b, 4);
    return b;
}

// The modes in list order: "files/menu" for LightWave, "files" for the others.
std::string Modes(Installer& installer)
{
    std::string out;
    Container<InstallBatch>& list = installer.Batches();
    for (int i = 0; i < list.Count(); ++i) {
        if (i) out += ' ';
        out += std::to_string(list[i]->m_filesMode);
        // The cast decides the form: a LightWave batch with files 1 and menu 2 adds "1/2", a 3ds
        // Max batch with files 1 adds just "1".
        if (const LwInstallBatch* lw = dynamic_cast<const LwInstallBatch*>(list[i])) {
            out += '/';
            out += std::to_string(lw->m_menuMode);
        }
    }
    return out;
}

// The batch names in list order, joined by commas, so that one comparison shows every position.
std::string Names(Installer& installer)
{
    std::string out;
    for (int i = 0; i < installer.Batches().Count(); ++i) {
        if (i) out += ',';
        out += installer.Batches()[i]->m_name.Text();
    }
    return out;
}

// A 3ds Max batch whose one transfer answers the configuration check with code.
class FixBatch : public MaxInstallBatch {
public:
    explicit FixBatch(e_InstallBatchFix code) : m_code(code) { AddTransfer(0, "3DSMax\\Plugin", "C:\\nowhere", false); }
    e_InstallBatchFix ConfigStatus(const FileTransfer&) override { return m_code; }
    // Reports success without doing anything, so the path given to the transfer is never used by
    // an install.
    bool Install(InstallBatchProcessor&) override { return true; }
    // Can be changed from outside, so a test can alter the answer between two checks of the same
    // batch.
    e_InstallBatchFix m_code;
};

// Atomic because the search's thread writes it while the test's thread reads it.
std::atomic<bool> s_stopped{false};
// A search that runs until it is told to stop.
class EndlessSearch : public InstallBatchGen {
public:
    using InstallBatchGen::InstallBatchGen;
    // The flag is set after the loop, so true means that the search saw the stop request and left
    // by itself.
    int Main() override
    {
        while (!IsStop()) std::this_thread::yield();
        s_stopped = true;
        return 0;
    }
};

using FlowTest = PageTest;

}  // namespace

TEST_F(FlowTest, TheModeTableOverEveryPlatform)
{
    // The parameter is a position in the batch list. Type 7 with 2 gives the third batch 0 and the
    // others 2, except that Presets gets 0 whichever position is named. Type 8 with 0 gives the
    // first batch 1/1 and the rest 2. Positions outside the list, such as -1, 5 or 99, select no
    // batch. Type 6 goes by the installed flags: 1 where set, 2 where not.
    const struct {
        int type, param;
        const char* modes;
    } cases[] = {
        {5, 0, "0/0 0/0 0 0 0"},  {6, 0, "1/2 2/1 1 2 1"},  {7, 2, "2/2 2/2 0 2 0"},  {8, 0, "1/1 2/2 2 2 2"},
        {7, 3, "2/2 2/2 2 0 0"},  {8, 2, "2/2 2/2 1 2 2"},  {7, -1, "2/2 2/2 2 2 0"}, {7, 5, "2/2 2/2 2 2 0"},
        {8, -1, "2/2 2/2 2 2 2"}, {8, 99, "2/2 2/2 2 2 2"},
    };
    for (const auto& c : cases) {
        installer->Batches().Reset();
        // The two LightWave batches have opposite flags, so type 6 must give 1/2 and 2/1; files
        // and menu mixed up would show.
        AddBatch<LwInstallBatch>(*installer, "LW a", 2018, true, false);
        AddBatch<LwInstallBatch>(*installer, "LW b", 2019, false, true);
        AddBatch<MaxInstallBatch>(*installer, "Max", 2018, true);
        AddBatch<C4dInstallBatch>(*installer, "C4D", 17, false);
        AddBatch<PresetsInstallBatch>(*installer, "Presets", 0, true);
        // 7 occurs in none of the expected strings, so a mode that Processing leaves unset is
        // visible.
        for (int i = 0; i < installer->Batches().Count(); ++i) installer->Batches()[i]->m_filesMode = 7;
        if (c.type <= 6) installer->Processing(Installer_Fnc(c.type));
        else installer->Processing(Installer_Param_Fnc(c.type, c.param));
        EXPECT_EQ(Modes(*installer), c.modes) << c.type << " " << c.param;
        // No code: the installing page, the install run (in place here).
        EXPECT_NE(dynamic_cast<InstallPanel4_Installation*>(installer->Page()), nullptr);
    }
    // Types 7 and 8 as plain functions, other types and other parameters' classes: nothing.
    installer->Batches().Reset();
    AddBatch<MaxInstallBatch>(*installer, "Max", 2018);
    installer->Batches()[0]->m_filesMode = 7;
    for (int type : {7, 8, 11, -1}) installer->Processing(Installer_Fnc(type));
    for (int type : {5, 6, 9}) installer->Processing(Installer_Param_Fnc(type, 0));
    EXPECT_EQ(Modes(*installer), "7");
}

TEST_F(FlowTest, SortBatchesOrdersEachKindInItsOwnPositions)
{
    AddBatch<LwInstallBatch>(*installer, "LW 2019", 2019);
    AddBatch<LwInstallBatch>(*installer, "LW 11.6", 11.6f);
    AddBatch<LwInstallBatch>(*installer, "LW 2015", 2015);
    AddBatch<MaxInstallBatch>(*installer, "Max 2018", 2018);
    installer->SortBatches();
    EXPECT_EQ(Names(*installer), "LW 11.6,LW 2015,LW 2019,Max 2018");

    installer->Batches().Reset();
    // Max holds positions 0 and 3, LightWave 1 and 4. Each pair is exchanged within its own
    // positions, while Presets and C4D, one of each, stay at 2 and 5. A plain sort by version
    // would have put Presets, with version 0, first.
    AddBatch<MaxInstallBatch>(*installer, "Max 2020", 2020);
    AddBatch<LwInstallBatch>(*installer, "LW 2019", 2019);
    AddBatch<PresetsInstallBatch>(*installer, "Presets", 0);
    AddBatch<MaxInstallBatch>(*installer, "Max 2018", 2018);
    AddBatch<LwInstallBatch>(*installer, "LW 11.6", 11.6f);
    AddBatch<C4dInstallBatch>(*installer, "C4D 17", 17);
    installer->SortBatches();
    EXPECT_EQ(Names(*installer), "Max 2018,LW 11.6,Presets,Max 2020,LW 2019,C4D 17");
}

TEST_F(FlowTest, TheFirstFrameMakesTheWelcomePageTheSecondBuildsIt)
{
    UiRoot* root = window->UiRootM();
    EXPECT_EQ(installer->Page(), nullptr);
    Frames();
    InstallPanel* welcome = installer->Page();
    ASSERT_NE(dynamic_cast<InstallPanel0_Welcome*>(welcome), nullptr);
    // The page exists but its tag is still dirty; its boxes reach the root only in the next frame.
    EXPECT_EQ(root->ChildCount(), 0);
    Frames();
    EXPECT_EQ(root->ChildCount(), 1);
    EXPECT_FALSE(welcome->TagAt(0)->IsDirty());
    // Clean: further frames build nothing again.
    HCell* built = root->ChildAt(0);
    Frames(3);
    EXPECT_EQ(root->ChildAt(0), built);
    EXPECT_EQ(installer->Page(), welcome);
    // Only pages become children.
    UiBox box;
    installer->ConnectAdd(&box);
    EXPECT_EQ(installer->ChildCount(), 1);
    // The answer for Installer_Fnc is false although Processing acts on one when called directly,
    // as the other tests do.
    EXPECT_TRUE(installer->IsProcess(UiBox_Process_TimeDelta_Act::kShortKey));
    EXPECT_FALSE(installer->IsProcess(Installer_Fnc::kShortKey));
}

TEST_F(FlowTest, ASearchWithoutPayloadLeadsToQuickSettings)
{
    // The first frame makes the welcome page and the second its buttons, so "I Agree" can be
    // released only after both.
    Frames(2);
    Release("I Agree");
    EXPECT_NE(dynamic_cast<InstallPanel1_SearchingPlatforms*>(installer->Page()), nullptr);
    Frames();
    // The search (run in place) has ended: joined, and the quick settings shown.
    EXPECT_EQ(installer->SearchThread(), nullptr);
    EXPECT_NE(dynamic_cast<InstallPanel2_QuickSettings*>(installer->Page()), nullptr);
    Frames();
    Release("Back");
    EXPECT_NE(dynamic_cast<InstallPanel0_Welcome*>(installer->Page()), nullptr);
}

TEST_F(FlowTest, TheInstallsEndShowsOneCompletionPage)
{
    AddBatch<MaxInstallBatch>(*installer, "Max", 2018);
    installer->Processing(Installer_Fnc(Installer::Fnc_InstallAll));
    EXPECT_NE(dynamic_cast<InstallPanel4_Installation*>(installer->Page()), nullptr);
    Frames();
    InstallPanel* complete = installer->Page();
    ASSERT_NE(dynamic_cast<InstallPanel5_InstallationComplete*>(complete), nullptr);
    // Unlike the search, the install's processor is not dropped at its end: the completion page
    // refers to the same object the installer holds.
    EXPECT_EQ(static_cast<InstallPanel5_InstallationComplete*>(complete)->Processor(), installer->InstallThread());
    // The ended processor is still there in each of these frames, so its end must be acted on only
    // once.
    Frames(3);
    EXPECT_EQ(installer->Page(), complete);
    Release("Exit");
    EXPECT_TRUE(window->GetNeedClose());
}

TEST_F(FlowTest, TheConfigurationCheckByItsCodes)
{
    installer->Batches().Move(new FixBatch(InstallBatchFix_Customized), 4);
    installer->Processing(Installer_Param_Fnc(Installer::Fnc_InstallOne, 0));
    InstallPanel3_Fix* fix = dynamic_cast<InstallPanel3_Fix*>(installer->Page());
    ASSERT_NE(fix, nullptr);
    ASSERT_EQ(fix->Codes().Count(), 1);
    EXPECT_EQ(fix->Codes()[0], InstallBatchFix_Customized);
    // A code stops the flow before any install thread is made.
    EXPECT_EQ(installer->InstallThread(), nullptr);
    Frames();
    ASSERT_NE(Button("Back"), nullptr);
    EXPECT_EQ(Button("Continue"), nullptr);

    // "Continue" checks again: still a code gives a new page; none the installing page.
    static_cast<FixBatch*>(installer->Batches()[0])->m_code = InstallBatchFix_ModelerStarted;
    installer->Processing(Installer_Fnc(Installer::Fnc_CheckConfig));
    Frames();
    ASSERT_NE(Button("Continue"), nullptr);
    // The page on show still has its button from the earlier code; releasing it runs the check
    // again, which now finds nothing and goes on to the install.
    static_cast<FixBatch*>(installer->Batches()[0])->m_code = InstallBatchFix_None;
    Release("Continue");
    EXPECT_NE(dynamic_cast<InstallPanel4_Installation*>(installer->Page()), nullptr);
    EXPECT_NE(installer->InstallThread(), nullptr);
}

TEST_F(FlowTest, ClosingDuringASearchStopsAndJoinsIt)
{
    s_stopped = false;
    // With the starter that runs in place, Start would never return, since this search ends only
    // when another thread stops it.
    Installer::SetThreadStarter(nullptr);
    installer->AdoptSearch(new EndlessSearch(*installer));
    ASSERT_TRUE(installer->SearchThread()->Start());
    Frames();
    EXPECT_NE(installer->SearchThread(), nullptr);  // still running: not joined by the frame
    // Emptying the table takes the installer down with its search. The flag is read straight
    // afterwards with no waiting, so the search must have been ended by then, and the installer
    // pointer must not be used any more.
    GCell::s_gcelltable.Empty();
    EXPECT_TRUE(s_stopped);
}
