// The pages' widgets as the controller builds them: the frame, each page's texts and buttons in
// order, the functions the buttons send and the layout in the 800 x 600 window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "core/foundation/SysIO.h"
#include "core/gx/UiImage.h"
#include "installer/tests/InstallerPageSupport.h"
#include "testing/setup/SetupFixture.h"

namespace {

using Texts = std::vector<std::string>;

// Gives the page tests a prepared C:\Setup, a registry, and helpers that read back what a page has
// built. Show puts up a single page by hand; a test that leaves it out starts from the page the
// controller opens itself.
class PagesTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Set before the fixture is made. The licence and the payload folders used by the tests
        // lie in this program's folder.
        SetInstallerProgramPath("C:\\Setup\\kaldo_setup.exe");
        ASSERT_TRUE(fixture.Make());
    }
    void TearDown() override
    {
        fixture.Remove();
        SetInstallerProgramPath(nullptr);
        PageTest::TearDown();
    }
    // The content box of the current frame: root / vertical / horizontal / second child.
    UiBox* Content() const
    {
        // Every step allows for a missing level, so the result is null when the frame has not been
        // built or has another shape, and the caller can assert on it.
        HCell* c = window->UiRootM()->ChildAt(0);
        c = c ? c->ChildAt(0) : nullptr;
        return c ? dynamic_cast<UiBox*>(c->ChildAt(1)) : nullptr;
    }
    // The function type and parameter a button sends ("fnc 5", "param 7 2", "switch").
    static std::string Sends(const UiButton& b)
    {
        // The caller owns the cell Sent returns, so it is deleted below once its description is
        // taken. If there is none, the casts give null and the text stays "none".
        Cell* sent = Sent(b);
        std::string out = "none";
        // The form with a parameter is tried first, so that its parameter cannot be lost to the
        // plainer case below.
        if (const Installer_Param_Fnc* p = dynamic_cast<const Installer_Param_Fnc*>(sent))
            out = "param " + std::to_string(p->IndexValue()) + " " + std::to_string(p->Param());
        else if (const Installer_Fnc* f = dynamic_cast<const Installer_Fnc*>(sent))
            out = "fnc " + std::to_string(f->IndexValue());
        else if (dynamic_cast<const InstallPanel5_InstallationComplete_SwitchReport*>(sent)) out = "switch";
        delete sent;
        return out;
    }
    // The centre in client coordinates (y downward from the window's top; the toolkit's is upward).
    static Vec2<float> Centre(const UiBox& b)
    {
        // A box reaching from 0 to 20 above the bottom edge has its middle at 10 and gives y = 600
        // - 10 = 590. A widget without a box gives (-1, -1), which lies outside the window.
        const FltBox2* box = b.BoxC();
        return box ? Vec2<float>((box->min.x + box->max.x) / 2, 600 - (box->min.y + box->max.y) / 2)
                   : Vec2<float>(-1, -1);
    }
    // Searches depth first, the cell itself before its children, and returns the first view met or
    // null.
    static UiScrollView* FindView(HCell& cell)
    {
        if (UiScrollView* v = dynamic_cast<UiScrollView*>(&cell)) return v;
        for (int i = 0; i < cell.ChildCount(); ++i)
            if (UiScrollView* v = FindView(*cell.ChildAt(i))) return v;
        return nullptr;
    }
    template <class B>
    B* AddBatch(const char* name, bool installed = false, bool menu = false, int transfers = 1)
    {
        B* b = new B();
        b->m_name.SetString(name);
        b->m_installed = installed;
        // Only LightWave batches have their menu flag set, and "if constexpr" keeps the line from
        // being compiled for the other types.
        if constexpr (std::is_same_v<B, LwInstallBatch>) b->m_menuInstalled = menu;
        // A count of 0 gives a batch with nothing to transfer, which the quick settings leave out.
        for (int i = 0; i < transfers; ++i) b->AddTransfer(0, "Presets", "C:\\nowhere", false);
        // The list owns the batch from here on; the pointer returned is only for looking at it.
        installer->Batches().Move(b, 4);
        return b;
    }
    void Show(InstallPanel* page)
    {
        while (installer->ChildCount() > 0) installer->DisconnectChild(installer->ChildAt(0));
        // The loop above has taken every earlier child away, so the page stands alone.
        installer->ConnectAdd(page);
        // Marks the installer for rebuilding; Frames then builds the widgets and Layout gives them
        // their boxes. Centre needs all three to have happened.
        installer->Dirty();
        Frames();
        Layout();
    }
    SetupFixture fixture;
};

}  // namespace

TEST_F(PagesTest, TheWelcomePageInItsFrame)
{
    Frames(2);
    Layout();
    UiBox* content = Content();
    ASSERT_NE(content, nullptr);
    // The banner column 96 wide with the program's banner 480 high, the content box the rest.
    const UiBox* banner = dynamic_cast<const UiBox*>(dynamic_cast<HCell*>(content->Parent())->ChildAt(0));
    ASSERT_NE(banner, nullptr);
    // The widths are exact: the column takes x from 0 to 96 and the content box the remaining 704
    // up to 800.
    EXPECT_EQ(banner->BoxC()->max.x - banner->BoxC()->min.x, 96.0f);
    const UiImage* image = dynamic_cast<const UiImage*>(banner->ChildAt(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->BoxC()->max.y - image->BoxC()->min.y, 480.0f);
    EXPECT_EQ(content->BoxC()->min.x, 96.0f);
    EXPECT_EQ(content->BoxC()->max.x, 800.0f);

    // The letters tell the kind of widget: B: stands before a button's text, and T:, T#: and T!:
    // before the different styles of plain text.
    EXPECT_EQ(Widgets(), (Texts{"B:[ up ]", "T:License.\n", "B:[ down ]", "B:Exit", "B:I Agree"}));
    // The licence wraps inside a scroll view.
    UiScrollView* view = FindView(*content);
    ASSERT_NE(view, nullptr);
    const UiText* licence = dynamic_cast<const UiText*>(view->ChildAt(0));
    ASSERT_NE(licence, nullptr);
    EXPECT_TRUE(licence->WordWrapEnabled());
    UiButton* exitButton = Button("Exit");
    UiButton* agree = Button("I Agree");
    ASSERT_TRUE(exitButton && agree);
    // Two buttons share the content box, each taking half of its 704: their centres lie a quarter
    // and three quarters along, at 96 + 176 = 272 and 96 + 528 = 624.
    EXPECT_EQ(Centre(*exitButton), Vec2<float>(272, 590));
    EXPECT_EQ(Centre(*agree), Vec2<float>(624, 590));
    EXPECT_EQ(Sends(*exitButton), "fnc 10");
    // Function 1 starts the search, and function 10 is what the Exit buttons send, here and on the
    // completion page.
    EXPECT_EQ(Sends(*agree), "fnc 1");
}

TEST_F(PagesTest, WithoutTheLicenceTheUserCanStillAgree)
{
    ASSERT_TRUE(SysIO::RemoveFile("C:\\Setup\\license.txt"));
    Frames(2);
    EXPECT_EQ(Widgets(), (Texts{"B:[ up ]", "T:License error.", "B:[ down ]", "B:Exit", "B:I Agree"}));
    // The button has to work, not just be shown: releasing it must lead on to the search.
    Release("I Agree");
    EXPECT_NE(dynamic_cast<InstallPanel1_SearchingPlatforms*>(installer->Page()), nullptr);
}

TEST_F(PagesTest, TheSearchingAndInstallingPages)
{
    Show(new InstallPanel1_SearchingPlatforms());
    EXPECT_EQ(Widgets(), (Texts{"T:Looking for installed programs ..", "T:"}));
    Show(new InstallPanel4_Installation());
    EXPECT_EQ(Widgets(), (Texts{"T#:Installing...", "T:"}));
    // Its tag clean, a page's second Refresh builds nothing.
    HCell* built = Content()->ChildAt(1);
    installer->Page()->Refresh();
    EXPECT_EQ(Content()->ChildAt(1), built);
}

TEST_F(PagesTest, QuickSettingsCases)
{
    // One LightWave installation without the product.
    AddBatch<LwInstallBatch>("LightWave 2018");
    Show(new InstallPanel2_QuickSettings());
    // With a single host there is no "Install into all", as it would do the same as the one row.
    EXPECT_EQ(Widgets(), (Texts{"T#:Quick install settings:", "B:Install into LightWave 2018", "B:Back"}));
    // 7 installs and 8 removes; the second number is the batch's index in the installer's list.
    EXPECT_EQ(Sends(*Button("Install into LightWave 2018")), "param 7 0");
    EXPECT_EQ(Sends(*Button("Back")), "fnc 0");

    // Two hosts, one with the product (LightWave by its menu flag alone); the presets get no row.
    installer->Batches().Reset();
    // The installed flag is false and only the menu flag is set, yet the row must offer to
    // reinstall and to remove.
    AddBatch<LwInstallBatch>("LightWave 2018", false, true);
    AddBatch<MaxInstallBatch>("3ds Max 2018");
    // The presets count as installed here but get no row, and they do not bring up "Remove from
    // all" either.
    AddBatch<PresetsInstallBatch>("Presets", true);
    Show(new InstallPanel2_QuickSettings());
    EXPECT_EQ(Widgets(), (Texts{"T#:Quick install settings:", "B:Install into all", "B:Reinstall in LightWave 2018",
                                "B:Remove from LightWave 2018", "B:Install into 3ds Max 2018", "B:Back"}));
    // 448 is the middle of the content box, (96 + 800) / 2.
    EXPECT_EQ(Centre(*Button("Install into all")), Vec2<float>(448, 40));
    EXPECT_EQ(Centre(*Button("Reinstall in LightWave 2018")).y, 90.0f);
    EXPECT_EQ(Sends(*Button("Remove from LightWave 2018")), "param 8 0");
    EXPECT_EQ(Sends(*Button("Install into 3ds Max 2018")), "param 7 1");

    // Both installed: "Remove from all"; a batch without transfers gets no row.
    installer->Batches()[1]->m_installed = true;
    AddBatch<C4dInstallBatch>("Cinema 4D R17", false, false, 0);
    Show(new InstallPanel2_QuickSettings());
    EXPECT_EQ(Widgets(), (Texts{"T#:Quick install settings:", "B:Install into all", "B:Remove from all",
                                "B:Reinstall in LightWave 2018", "B:Remove from LightWave 2018",
                                "B:Reinstall in 3ds Max 2018", "B:Remove from 3ds Max 2018", "B:Back"}));
    // The extra "Remove from all" row moves the hosts down by 40, from 90 to 130.
    EXPECT_EQ(Centre(*Button("Reinstall in LightWave 2018")).y, 130.0f);
    EXPECT_EQ(Sends(*Button("Install into all")), "fnc 5");
    EXPECT_EQ(Sends(*Button("Remove from all")), "fnc 6");
    EXPECT_EQ(Sends(*Button("Remove from 3ds Max 2018")), "param 8 1");

    // Six batches: the rows in a scroll view; indices count every batch.
    installer->Batches().Reset();
    AddBatch<PresetsInstallBatch>("Presets");
    // The presets were added first and hold index 0, so "LW 1" is 1 and "LW 5" is 5. Counting the
    // visible rows instead would send 4 and reach the wrong batch.
    for (const char* name : {"LW 1", "LW 2", "LW 3", "LW 4", "LW 5"}) AddBatch<LwInstallBatch>(name);
    Show(new InstallPanel2_QuickSettings());
    EXPECT_EQ(Widgets(), (Texts{"T#:Quick install settings:", "B:Install into all", "B:[ up ]", "B:Install into LW 1",
                                "B:Install into LW 2", "B:Install into LW 3", "B:Install into LW 4",
                                "B:Install into LW 5", "B:[ down ]", "B:Back"}));
    EXPECT_EQ(Sends(*Button("Install into LW 5")), "param 7 5");
}

TEST_F(PagesTest, QuickSettingsWithoutHosts)
{
    Show(new InstallPanel2_QuickSettings());
    EXPECT_EQ(Widgets(), (Texts{"T#:None of supported platforms were found!",
                                "T#:Installer supports: LightWave, 3ds Max, Cinema 4D", "B:Back"}));
    // The hosts named as supported depend on the payload present: without its folder 3ds Max drops
    // out of the sentence.
    ASSERT_TRUE(SysIO::DelDirRecursive("C:\\Setup\\3DSMax", nullptr));
    Show(new InstallPanel2_QuickSettings());
    EXPECT_EQ(Widgets(), (Texts{"T#:None of supported platforms were found!",
                                "T#:Installer supports: LightWave, Cinema 4D", "B:Back"}));
}

TEST_F(PagesTest, TheConfigurationPagesTwoForms)
{
    DynamicArray<e_InstallBatchFix> codes;
    codes.Add(InstallBatchFix_ModelerStarted);
    // One such code decides the form, whatever else is in the list: the user can only go back, and
    // the modeler already started is not mentioned.
    codes.Add(InstallBatchFix_Customized);
    Show(new InstallPanel3_Fix(codes));
    EXPECT_EQ(Widgets(),
              (Texts{"T#:LightWave configuration",
                     "T!:LightWave config files are customized or invalid and cannot be modified by installer.",
                     "T:Please use manual installation.", "B:Back"}));
    // Function 1 again: "Back" does not return to the quick settings but repeats the search.
    EXPECT_EQ(Sends(*Button("Back")), "fnc 1");
    // With the customized code gone, the rest can be settled by closing the modelers, so the page
    // offers to go on.
    codes[1] = InstallBatchFix_GroupAdded;
    Show(new InstallPanel3_Fix(codes));
    EXPECT_EQ(Widgets(),
              (Texts{"T#:LightWave configuration", "T:Installer started LightWave modeler(s) to fix config files.",
                     "T:Please close all modelers and LightWave HUB and continue with installation.", "B:Continue"}));
    EXPECT_EQ(Sends(*Button("Continue")), "fnc 3");
}

TEST_F(PagesTest, TheCompletionPagesForms)
{
    InstallBatchProcessor done(*installer);
    done.m_closeLightWave = true;  // without an error: no notice
    done.m_menuManual = true;      // without a warning: no notice
    Show(new InstallPanel5_InstallationComplete(&done));
    // Both flags are set, but each notice also needs an entry in its list, so the page shows plain
    // success.
    EXPECT_EQ(Widgets(), (Texts{"T#:Install complete!", "B:Show report", "B:Exit"}));
    EXPECT_EQ(Sends(*Button("Exit")), "fnc 10");

    // One error turns the title to failure and lets the notice about closing LightWave appear; the
    // warning does the same for the menu notice and the video button.
    done.AddError("Cannot copy: ", "C:\\a");
    done.AddWarning("LightWave menu: ", "C:\\m");
    Show(new InstallPanel5_InstallationComplete(&done));
    // The order is fixed: the errors, what to close, the warnings, then the menu notice with its
    // video.
    EXPECT_EQ(Widgets(),
              (Texts{"T#:Installation failed!", "T!:Cannot copy: C:\\a",
                     "T:Please close all running LightWave modelers, layouts and hubs.", "T!:LightWave menu: C:\\m",
                     "T!:LightWave menu branches needs to be installed manullay.",
                     "T:Watch how to install menu branches manually:", std::string("B:") + Installer::VideoUrl(),
                     "B:Show report", "B:Exit"}));
    EXPECT_EQ(Sends(*Button(std::string(Installer::VideoUrl()))), "fnc 9");

    // "Show report": every line, scrolled to the end, and the button turned; again: short form.
    for (int i = 0; i < 40; ++i) done.AddReport("Creating:", ("C:\\f" + std::to_string(i)).c_str());
    // In the long form the report comes straight after the title, inside the scroll view's two
    // arrows, and the errors follow it.
    Texts full{"T#:Installation failed!", "B:[ up ]"};
    for (int i = 0; i < 40; ++i) full.push_back("T:Creating: C:\\f" + std::to_string(i));
    full.insert(full.end(), {"B:[ down ]", "T!:Cannot copy: C:\\a"});
    InstallPanel5_InstallationComplete* page = new InstallPanel5_InstallationComplete(&done);
    Show(page);
    // The button sends neither a function nor a parameter but a cell of its own kind, which
    // switches this page between its two forms.
    EXPECT_EQ(Sends(*Button("Show report")), "switch");
    Release("Show report");
    // The flag has turned at once, while the widgets follow only with the next frames.
    EXPECT_TRUE(page->ReportShown());
    Frames();
    Layout();
    Texts got = Widgets();
    // Without this check the range built below could run past the end of the list.
    ASSERT_GE(got.size(), full.size());
    // Only the beginning is compared, up to the first error. Of the rest, just the last two
    // buttons are checked.
    EXPECT_EQ(Texts(got.begin(), got.begin() + full.size()), full);
    EXPECT_EQ(got.back(), "B:Exit");
    EXPECT_EQ(got[got.size() - 2], "B:Hide report");
    UiScrollView* view = FindView(*Content());
    ASSERT_NE(view, nullptr);
    const float height = view->BoxC()->max.y - view->BoxC()->min.y;
    // Forty lines of 20 make 800, and the offset is that less the height of the view: a view 300
    // high would stand at 500, with the last line at its lower edge.
    EXPECT_EQ(view->ViewOffsetY(), 40 * 20 - height);
    Release("Hide report");
    Frames();
    EXPECT_EQ(Widgets()[0], "T#:Installation failed!");
    EXPECT_NE(Button("Show report"), nullptr);
}

// The flow over the fixture's registry and files: the search, the quick settings of what it
// found (sorted, the installed LightWave with both buttons, the rows in a scroll view), then
// "Install into all": LightWave's menus without the anchor start Modeler, so the configuration
// page asks to continue, and asks again while the codes remain (under Windows the fixture's
// Modeler cannot start: the customised form, whose "Back" searches again).
TEST_F(PagesTest, TheSearchOverTheFixtureThenInstallIntoAll)
{
    Frames(2);
    Release("I Agree");
    Frames(2);
    ASSERT_NE(dynamic_cast<InstallPanel2_QuickSettings*>(installer->Page()), nullptr);
    // Seven hosts, of which only LightWave 2018.0.2 holds the product, so it alone has two buttons
    // and there is no "Remove from all".
    EXPECT_EQ(Widgets(),
              (Texts{"T#:Quick install settings:", "B:Install into all", "B:[ up ]", "B:Install into LightWave 11.6",
                     "B:Install into LightWave 2015.3", "B:Reinstall in LightWave 2018.0.2",
                     "B:Remove from LightWave 2018.0.2", "B:Install into NewTek LightWave 2019.1.4",
                     "B:Install into Autodesk 3ds Max 2016", "B:Install into Autodesk 3ds Max 2018",
                     "B:Install into CINEMA 4D R19", "B:[ down ]", "B:Back"}));
    Release("Install into all");
    Frames();
    ASSERT_NE(dynamic_cast<InstallPanel3_Fix*>(installer->Page()), nullptr);
    // No install thread has been started: while there are codes, the configuration page comes
    // before any file is copied.
    EXPECT_EQ(installer->InstallThread(), nullptr);
#if defined(_WIN32)
    // The fixture's Modeler is no program Windows can start: the steps failed, code 4.
    EXPECT_EQ(Widgets(),
              (Texts{"T#:LightWave configuration",
                     "T!:LightWave config files are customized or invalid and cannot be modified by installer.",
                     "T:Please use manual installation.", "B:Back"}));
    Release("Back");
    EXPECT_NE(dynamic_cast<InstallPanel1_SearchingPlatforms*>(installer->Page()), nullptr);
#else
    EXPECT_EQ(Widgets(),
              (Texts{"T#:LightWave configuration", "T:Installer started LightWave modeler(s) to fix config files.",
                     "T:Please close all modelers and LightWave HUB and continue with installation.", "B:Continue"}));
    // Nothing has changed in the menus since, so the next pass collects codes again and the same
    // page returns instead of the installation.
    Release("Continue");
    Frames();
    EXPECT_NE(dynamic_cast<InstallPanel3_Fix*>(installer->Page()), nullptr);
    EXPECT_EQ(installer->InstallThread(), nullptr);
#endif
}

// The end-to-end scenarios 1, 3 and 8 page by page over a registry of their own (under wine the
// real registry and files): a fresh "Install into all" with the files, the extension block and
// the menu blocks in place and the report; then, in the next run, "Remove from all"; then an
// empty registry.
class ScenarioTest : public PagesTest {
protected:
    void UseRegistry(const char* text)
    {
        // The loaded keys are cleared while fixture.registry still lists them. Emptying the list
        // first would leave nothing to tell which keys have to go, and they would mix with the new
        // ones.
        ClearSetupRegistry(fixture.registry);
        fixture.registry.clear();
        ASSERT_TRUE(ParseSetupRegistry(text, fixture.registry));
        ASSERT_TRUE(LoadSetupRegistry(fixture.registry));
    }
    // A new run of the program: a new window and Installer over the same files and registry.
    void Restart()
    {
        // The old window and Installer are not used once the table is emptied; both pointers are
        // set anew below, in the order of a start: table, window, root, then Installer.
        GCell::s_gcelltable.Empty();
        GCell::s_gcelltable.Start(64);
        window = new PageWnd();
        window->ConnectAdd(new UiRoot());
        window->ProcessIni();
        installer = new Installer(HddGateKey());
    }
    // Goes from the licence through the search to the quick settings, checking the page reached.
    // It returns void because the ASSERT macros can be used only in such functions.
    void ToQuickSettings()
    {
        Frames(2);
        Release("I Agree");
        Frames(2);
        ASSERT_NE(dynamic_cast<InstallPanel2_QuickSettings*>(installer->Page()), nullptr);
    }
    static std::string File(const std::string& path)
    {
        std::string bytes;
        // An EXPECT and not an ASSERT, as the function returns a value. After a failure the caller
        // gets whatever bytes holds, and the message names the path.
        EXPECT_TRUE(ReadSetupFile(path, bytes)) << path;
        return bytes;
    }
    std::string Lwm() const { return File(fixture.profile + "\\.NewTek\\LightWave\\2018.0.2\\LWM2018.0.2-64.CFG"); }
    std::string Lwext() const { return File(fixture.profile + "\\.NewTek\\LightWave\\2018.0.2\\LWEXT2018.0.2-64.CFG"); }
    // One host of each kind, without the older LightWave versions of the fixture's own registry,
    // so that the installation can run through without the configuration page.
    static constexpr const char* kHosts =
        "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LightWave 2018.0.2]\n"
        "\"DisplayName\"=sz:LightWave 2018.0.2\n"
        "\"DisplayVersion\"=sz:2018.0.2\n"
        "\"InstallLocation\"=sz:C:\\Program Files\\NewTek\\LightWave_2018.0.2\n"
        "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Autodesk 3ds Max 2018]\n"
        "\"DisplayName\"=sz:Autodesk 3ds Max 2018\n"
        "\"DisplayVersion\"=sz:20.0\n"
        "\"InstallLocation\"=sz:C:\\Program Files\\Autodesk\\3ds Max 2018\\\n"
        "[64:Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CINEMA 4D R19]\n"
        "\"DisplayName\"=sz:CINEMA 4D R19\n"
        "\"DisplayVersion\"=sz:19.024\n"
        "\"InstallLocation\"=sz:C:\\Program Files\\MAXON\\CINEMA 4D R19\n";
};

TEST_F(ScenarioTest, InstallIntoAllThenRemoveFromAll)
{
    UseRegistry(kHosts);
    ToQuickSettings();
    // The fixture's menu holds an old group: LightWave counts as installed by its menu alone.
    EXPECT_EQ(Widgets(), (Texts{"T#:Quick install settings:", "B:Install into all", "B:Reinstall in LightWave 2018.0.2",
                                "B:Remove from LightWave 2018.0.2", "B:Install into Autodesk 3ds Max 2018",
                                "B:Install into CINEMA 4D R19", "B:Back"}));
    Release("Install into all");
    Frames(2);
    // The menu of this LightWave has its anchor, so no codes come up and the installation runs to
    // its end within these frames.
    ASSERT_NE(dynamic_cast<InstallPanel5_InstallationComplete*>(installer->Page()), nullptr);
    EXPECT_EQ(Widgets(), (Texts{"T#:Install complete!", "B:Show report", "B:Exit"}));
    // The three folders end in a backslash so that file names can be added directly; the check of
    // the report further down cuts it off again.
    const std::string lw = "C:\\Program Files\\NewTek\\LightWave_2018.0.2\\support\\plugins\\Ostrafen\\Kaldo5\\";
    const std::string max = "C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins\\";
    const std::string c4d = "C:\\Program Files\\MAXON\\CINEMA 4D R19\\plugins\\Kaldo5\\";
    EXPECT_EQ(File(lw + "kaldo_lw.p"), "lw plug-in");
    EXPECT_EQ(File(max + "kaldo_max.dlo"), "max plug-in");
    EXPECT_EQ(File(c4d + "kaldo_c4d.xdl64"), "c4d plug-in");
    const std::string ext = Lwext();
    // The whole configuration text is printed on failure, since a missing entry can only be
    // understood from what stands there instead.
    EXPECT_NE(ext.find("Name \"Kaldo 5.51\""), std::string::npos) << ext;
    EXPECT_NE(
        ext.find("Module \"C:\\\\Program Files\\\\NewTek\\\\LightWave_2018.0.2\\\\support\\\\plugins\\\\Ostrafen\\\\"
                 "Kaldo5\\\\kaldo_lw.p\""),
        std::string::npos)
        << ext;
    const std::string menu = Lwm();
    const size_t anchor = menu.find("MenuEntry 65537"), a = menu.find("\"Kal5 Build\""), b = menu.find("\"Kal5 Edit\"");
    // One assertion covers all three positions: npos is the largest value, so if the anchor or the
    // first group were missing, the comparisons below would fail.
    ASSERT_NE(b, std::string::npos) << menu;
    EXPECT_LT(anchor, a);
    EXPECT_LT(a, b);
    // The old group that made LightWave count as installed has been replaced, not kept beside the
    // new ones.
    EXPECT_EQ(menu.find("Kal5 Old"), std::string::npos);
    Release("Show report");
    Frames();
    const Texts report = Widgets();
    EXPECT_EQ(report.back(), "B:Exit");
    EXPECT_EQ(report[report.size() - 2], "B:Hide report");
    // The folder is reported without its final backslash, which substr takes off, and with two
    // spaces after the label.
    EXPECT_NE(std::find(report.begin(), report.end(), "T:Creating:  " + c4d.substr(0, c4d.size() - 1)), report.end());

    // The next run: every host installed, offered again; then "Remove from all".
    Restart();
    // The files and the registry are untouched by the restart, so this search sees what the first
    // run installed.
    ToQuickSettings();
    // Every host now has the product, and so "Remove from all" appears as well.
    EXPECT_EQ(Widgets(), (Texts{"T#:Quick install settings:", "B:Install into all", "B:Remove from all",
                                "B:Reinstall in LightWave 2018.0.2", "B:Remove from LightWave 2018.0.2",
                                "B:Reinstall in Autodesk 3ds Max 2018", "B:Remove from Autodesk 3ds Max 2018",
                                "B:Reinstall in CINEMA 4D R19", "B:Remove from CINEMA 4D R19", "B:Back"}));
    Release("Remove from all");
    Frames(2);
    EXPECT_EQ(Widgets(), (Texts{"T#:Install complete!", "B:Show report", "B:Exit"}));
    std::string bytes;
    // bytes only satisfies the call; what counts is that none of the files can be read any more.
    for (const std::string& gone : {lw + "kaldo_lw.p", max + "kaldo_max.dlo", c4d + "kaldo_c4d.xdl64"})
        EXPECT_FALSE(ReadSetupFile(gone, bytes)) << gone;
    const std::string menuAfter = Lwm(), extAfter = Lwext();
    // Each trace is looked for in both files, whichever of the two it would normally stand in.
    for (const char* text : {"\"Kal5", "MENU_KALDO5_", "kaldo_lw.p"}) {
        EXPECT_EQ(menuAfter.find(text), std::string::npos) << text;
        EXPECT_EQ(extAfter.find(text), std::string::npos) << text;
    }
    // The user's entries stay.
    EXPECT_NE(menuAfter.find("MenuEntry 65536 Kal5Info"), std::string::npos);
    EXPECT_NE(extAfter.find("other.p"), std::string::npos);
}

TEST_F(ScenarioTest, AnEmptyRegistry)
{
    // An empty text is a valid registry with no keys. The fixture's files stay on the disk, so
    // this also shows that hosts are found through the registry.
    UseRegistry("");
    ToQuickSettings();
    EXPECT_EQ(Widgets(), (Texts{"T#:None of supported platforms were found!",
                                "T#:Installer supports: LightWave, 3ds Max, Cinema 4D", "B:Back"}));
}
