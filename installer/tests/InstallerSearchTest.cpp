// The host searches over the fixture's registry (the stand-in's, or the real one under wine):
// the batches compared whole, the log notes, hostile values, the stop flag, missing payloads.
#include <string>
#include <vector>

#include "installer/tests/InstallerTestSupport.h"

namespace {

class InstallerSearchTest : public InstallerFixtureTest {
protected:
    void SearchAll(const SearchStop& stop = nullptr)
    {
        installer->SearchLightWave(stop);
        installer->SearchMax(stop);
        installer->SearchCinema4D(stop);
        installer->AddPresets();
    }
    std::string LwBatch(const char* name, const char* version, const std::string& f, const std::string& t,
                        const std::string& n, bool modern) const
    {
        const std::string p = f + "\\support\\plugins\\Ostrafen\\Kaldo5";
        std::string out = std::string(name) + " | " + version + " | 0 | " + p + " | " + fixture.profile +
                          "\\.NewTek\\LightWave\\" + t + " | mode 2";
        out += "\n  1 " + P("LightWave\\Plugin\\win64") + " -> " + p + " remove";
        out += "\n  1 " + P("LightWave\\Menu branches") + " -> " + p;
        if (modern) out += "\n  1 " + P("LightWave\\Languages") + " -> " + f + "\\support\\l10n";
        out += "\n  2 " + P(std::string("LightWave\\Extensions\\LWEXT") + (modern ? "_new" : "_old") + ".CFG") +
               " -> %CONFIG_PATH%\\LWEXT" + n + "-64.CFG related " + p;
        out += "\n  3 " + P("LightWave\\Menu branches") + " -> %CONFIG_PATH%\\LWM" + n + "-64.CFG related " + f +
               "\\bin\\Modeler.exe";
        return out;
    }
    std::string MaxBatch(const char* name, const char* version, const std::string& f, const char* year) const
    {
        std::string out = std::string(name) + " | " + version + " | 1 | " + f + "plugins |  | mode 2";
        out += "\n  0 " + P("3DSMax\\Plugin\\") + year + " -> " + f + "plugins";
        out += "\n  0 " + P("3DSMax\\UI_ln\\Icons") + " -> " + f + "UI_ln\\Icons";
        out += "\n  0 " + P("3DSMax\\UI_ln\\IconsDark") + " -> " + f + "UI_ln\\IconsDark";
        out += "\n  0 " + P("3DSMax\\scripts\\Startup") + " -> " + f + "scripts\\Startup";
        out += "\n  0 " + P("3DSMax\\Lang") + " -> " + f + "plugins\\KALDO5\\Lang";
        return out;
    }
    std::string C4dBatch() const
    {
        const std::string p = "C:\\Program Files\\MAXON\\CINEMA 4D R19\\plugins\\Kaldo5";
        return "CINEMA 4D R19 | 19.024 | 2 | " + p + " |  | mode 2\n  0 " + P("Cinema4D\\Plugin\\win64\\R17") + " -> " +
               p + " remove\n  0 " + P("Cinema4D\\Resources") + " -> " + p;
    }
    std::string PresetsBatch() const
    {
        return "Presets | 0 | 3 | " + fixture.profile + "\\.Ostrafen\\Presets |  | mode 0\n  0 " + P("Presets") +
               " -> %PATH%";
    }
    // Whether every line of want is in the log, in this order (under wine the prefix's own
    // programs add notes between them).
    void ExpectNotesInOrder(const std::vector<std::string>& want)
    {
        const std::string log = Log();
        size_t at = 0;
        for (const std::string& line : want) {
            const size_t found = log.find(line + "\n", at);
            EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\nlog:\n" << log;
            if (found != std::string::npos) at = found + line.size();
        }
    }
};

TEST_F(InstallerSearchTest, TheFixtureGivesItsBatchesWholeAndItsNotes)
{
    SearchAll();
    const std::string lw18 = "C:\\Program Files\\NewTek\\LightWave_2018.0.2";
    const std::string max18 = "C:\\Program Files\\Autodesk\\3ds Max 2018\\";
    const std::vector<std::string> want = {
        LwBatch("LightWave 2015.3", "2015.3", "C:\\LW", "2015.3", "2015.3", true),
        LwBatch("LightWave 2018.0.2", "2018", lw18, "2018.0.2", "2018.0.2", true),
        // No version value: the version from the name, the folder from the product key's icon.
        LwBatch("NewTek LightWave 2019.1.4", "2019.1", "C:\\LW2019", "2019.1.4", "2019.1.4", true),
        // The 32-bit view, found through its UninstallString alone.
        LwBatch("LightWave 11.6", "11.6", "C:\\LW2", "11.6", "11", false),
        MaxBatch("Autodesk 3ds Max 2016", "18", "C:\\Max2016\\", "2015"),
        MaxBatch("Autodesk 3ds Max 2018", "20", max18, "2018"),
        C4dBatch(),
        PresetsBatch(),
    };
    EXPECT_EQ(DumpBatches(*installer), want);
    const std::vector<std::string> notes = {
        "Note: (LW install) cannot detect 'LightWave' in 'Autodesk 3ds Max 2012'.",
        "Note: (LW install) cannot detect 'LightWave' in 'Autodesk 3ds Max 2016'.",
        "Note: (LW install) cannot detect 'LightWave' in 'Autodesk 3ds Max 2018'.",
        "Note: (LW install) cannot detect 'LightWave' in 'Autodesk 3ds Max 2019'.",
        "Note: (LW install) cannot detect 'LightWave' in 'CINEMA 4D R16'.",
        "Note: (LW install) cannot detect 'LightWave' in 'CINEMA 4D R19'.",
        "Warning: (LW install) cannot detect lw version from '..\\x'.",
        "Note: (LW install) skipping install folder ''.",
        "Note: (LW install) skipping version '2023\\..\\..\\x'.",
        "Note: (LW install) skipping old version '9.1'.",
        "Note: (LW install) skipping old version '9.5'.",
        "Note: (LW install) cannot detect 'LightWave' in 'Autodesk 3ds Max 2018 Tools'.",
        "Note: (Max install) skipping old version '14.0'.",
        "C4D install: skipping old version '16'.",
    };
    ExpectNotesInOrder(notes);
#if !defined(_WIN32)
    std::string whole;
    for (const std::string& n : notes) whole += n + "\n";
    EXPECT_EQ(Log(), whole);
    EXPECT_EQ(win32_standin::OpenRegistryKeys(), 0);
#endif
}

TEST_F(InstallerSearchTest, TheStopFlagEndsEachSearchAtItsNextKeyAndThePresetsStillCome)
{
    int asked = 0;
    SearchAll([&] { return ++asked > 1; });
    // Only the first key of the 64-bit view was looked at; no LightWave batch, the 32-bit view
    // skipped; 3ds Max and Cinema 4D stop at their first subkey.
    EXPECT_EQ(DumpBatches(*installer), std::vector<std::string>{PresetsBatch()});
    ExpectNotesInOrder({"Warning: (LW install) search thread stopped.", "Warning: (Max install) search thread stopped.",
                        "C4D install: search thread stopped."});
    EXPECT_EQ(asked, 4);
}

TEST_F(InstallerSearchTest, MissingPayloadsSkipTheirHosts)
{
    for (const char* folder : {"C:\\Setup\\LightWave", "C:\\Setup\\3DSMax", "C:\\Setup\\Cinema4D"})
        ASSERT_TRUE(SysIO::DelDirRecursive(folder, nullptr));
    SearchAll();
    EXPECT_EQ(DumpBatches(*installer), std::vector<std::string>{PresetsBatch()});
    EXPECT_EQ(Log(),
              "Note: LightWave installer folder not found!\nNote: Max installer folder not found!\n"
              "Note: Cinema installer folder not found!\n");
}

TEST_F(InstallerSearchTest, OneEntryAtATime)
{
    struct Case {
        const char* name;
        const char* version;
        const char* folder;
        const char* note;  // "" for none
        int batches;
    };
    // LightWave.
    const Case lw[] = {
        {"LightWave 2015.3", "2015.3", "C:\\LW", "", 1},
        {"LightWave 11.6", "11.6.3", "C:\\LW2", "", 1},
        {"LightWave 11.5", "11.5", "C:\\LW32", "", 0},  // a 32-bit Modeler, no note
        {"lightwave 2018", "2018", "C:\\LW", "Note: (LW install) cannot detect 'LightWave' in 'lightwave 2018'.", 0},
        {"LightWave", "v2018", "C:\\LW", "Warning: (LW install) cannot detect lw version from 'v2018'.", 0},
        {"LightWave", "2018", "LW", "Note: (LW install) skipping install folder 'LW'.", 0},
        {"LightWave", "2018", "\\\\server\\share\\LW",
         "Note: (LW install) skipping install folder '\\\\server\\share\\LW'.", 0},
        {"LightWave", "2018", "\\LW", "Note: (LW install) skipping install folder '\\LW'.", 0},
        {"LightWave", "2018 ", "C:\\LW", "Note: (LW install) skipping version '2018 '.", 0},
    };
    for (const Case& c : lw) {
        SysIO::RemoveFile(kTestLog);
        installer->Batches().Reset();
        installer->AddLightWave(c.name, c.version, c.folder);
        EXPECT_EQ(installer->Batches().Count(), c.batches) << c.name << " " << c.version;
        EXPECT_EQ(Log(), *c.note ? std::string(c.note) + "\n" : std::string()) << c.version;
    }
    // 11.6.3: the number 11.6, the text kept whole for the folder, 11 in the file names.
    installer->Batches().Reset();
    installer->AddLightWave("LightWave 11.6", "11.6.3", "C:\\LW2");
    ASSERT_EQ(installer->Batches().Count(), 1);
    EXPECT_EQ(DumpBatch(*installer->Batches()[0]), LwBatch("LightWave 11.6", "11.6", "C:\\LW2", "11.6.3", "11", false));

    const Case max[] = {
        {"Autodesk 3ds Max 2013", "15.0", "C:\\M", "", 1},
        {"Autodesk 3ds Max 2014", "16", "C:\\M", "", 1},
        {"Autodesk 3ds Max 2015", "17.2", "C:\\M", "", 1},
        {"Autodesk 3ds Max 2017", "19.0", "C:\\M", "", 1},
        {"Autodesk 3ds Max 2019", "21.0", "C:\\M", "", 0},
        {"Autodesk 3ds Max 2012", "14.9", "C:\\M", "Note: (Max install) skipping old version '14.9'.", 0},
        {"Autodesk 3ds Max", "x", "C:\\M", "", 0},
        {"Autodesk 3ds Max 2018", "20", "M", "Note: (Max install) skipping install folder 'M'.", 0},
    };
    const char* years[] = {"2013", "2013", "2015", "2017"};
    for (size_t k = 0; k < sizeof max / sizeof max[0]; ++k) {
        const Case& c = max[k];
        SysIO::RemoveFile(kTestLog);
        installer->Batches().Reset();
        installer->AddMax(c.name, c.version, c.folder);
        ASSERT_EQ(installer->Batches().Count(), c.batches) << c.version;
        EXPECT_EQ(Log(), *c.note ? std::string(c.note) + "\n" : std::string()) << c.version;
        if (c.batches) {
            EXPECT_EQ(installer->Batches()[0]->m_transfers[0]->m_source.Text(), P("3DSMax\\Plugin\\") + years[k]);
        }
    }

    const Case c4d[] = {
        {"Cinema 4D R20", "20.0", "C:\\C", "", 1},
        {"CINEMA 4D R17", "17", "C:\\C", "", 1},
        {"Cinema4D R20", "20", "C:\\C", "", 0},
        {"CINEMA 4D R16", "16", "C:\\C", "C4D install: skipping old version '16'.", 0},
        {"Cinema 4D", "R20", "C:\\C", "C4D install: cannot identify version from cinema version string 'R20'.", 0},
        {"Cinema 4D", "20", "", "C4D install: skipping install folder ''.", 0},
    };
    for (const Case& c : c4d) {
        SysIO::RemoveFile(kTestLog);
        installer->Batches().Reset();
        installer->AddCinema4D(c.name, c.version, c.folder);
        EXPECT_EQ(installer->Batches().Count(), c.batches) << c.name;
        EXPECT_EQ(Log(), *c.note ? std::string(c.note) + "\n" : std::string()) << c.name;
    }
}

#if !defined(_WIN32)
// Failures the stand-in scripts (a real registry run as administrator gives neither).
TEST_F(InstallerSearchTest, AFailedEnumerationOrOpenIsNotedAndSkipped)
{
    win32_standin::FailRegistryEnum(false, kSetupUninstall, 0);
    const std::string refused = std::string(kSetupUninstall) + "\\LightWave 2015.3";
    win32_standin::RefuseRegistryKey(false, refused.c_str());
    SearchAll();
    const std::string log = Log();
    EXPECT_NE(log.find("Warning: (LW install) cannot access key \n"), std::string::npos) << log;
    EXPECT_NE(log.find("Note: (LW install) skipping 32-bit key: LightWave 2015.3\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Warning: (Max install) cannot open key 'LightWave 2015.3'.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("C4D install: cannot open key 'LightWave 2015.3'.\n"), std::string::npos) << log;
    // Index 0 (Autodesk 3ds Max 2012) was not listed: its note is gone, the others stay.
    EXPECT_EQ(log.find("skipping old version '14.0'"), std::string::npos);
    EXPECT_EQ(installer->Batches().Count(), 7);
    EXPECT_EQ(win32_standin::OpenRegistryKeys(), 0);
}

TEST_F(InstallerSearchTest, WithoutTheUninstallKeyEachHostNotesIt)
{
    win32_standin::ClearRegistry();
    SearchAll();
    EXPECT_EQ(Log(),
              "Error: (LW install) cannot access 64-bit registry!\n"
              "Error: (Max install) cannot access 64-bit registry!\n"
              "C4D install: cannot access 64-bit registry!\n");
    EXPECT_EQ(installer->Batches().Count(), 1);
}
#endif

TEST_F(InstallerSearchTest, UninstallStringsAndTheValueBuffer)
{
    ClearSetupRegistry(fixture.registry);
    const std::string u = std::string("[64:") + kSetupUninstall + "\\";
    const std::string fits(4095 - 3, 'A'), over(4096 - 3, 'A');  // 8192 and 8194 bytes with the zero unit
    const std::string text = u +
                             "F6 a]\n\"DisplayName\"=sz:LightWave a\n\"DisplayVersion\"=sz:2018\n"
                             "\"UninstallString\"=sz:xUninstall.exe\n" +
                             u +
                             "F6 b]\n\"DisplayName\"=sz:LightWave b\n\"DisplayVersion\"=sz:2018\n"
                             "\"UninstallString\"=sz:\\Uninstall.exe\n" +
                             u +
                             "F6 c]\n\"DisplayName\"=sz:LightWave c\n\"DisplayVersion\"=sz:2018\n"
                             "\"UninstallString\"=sz:C:\\LW\\bin\\uninstall.exe /S\n" +
                             u +
                             "F6 d]\n\"DisplayName\"=sz:LightWave d\n\"DisplayVersion\"=sz:2018\n"
                             "\"UninstallString\"=sz:C:\\LW\\Uninstall.exe\n" +
                             u +
                             "F6 e]\n\"DisplayName\"=sz:LightWave e\n\"DisplayVersion\"=sz:2018\n"
                             "\"UninstallString\"=sz:C:\\LW/Uninstall.exe\n" +
                             u +
                             "V fits]\n\"DisplayName\"=sz:LightWave fits\n\"DisplayVersion\"=sz:2018\n"
                             "\"InstallLocation\"=sz:C:\\" +
                             fits + "\n" + u +
                             "V over]\n\"DisplayName\"=sz:LightWave over\n\"DisplayVersion\"=sz:2018\n"
                             "\"InstallLocation\"=sz:C:\\" +
                             over + "\n";
    std::vector<SetupRegistryValue> values;
    ASSERT_TRUE(ParseSetupRegistry(text.c_str(), values));
    ASSERT_TRUE(LoadSetupRegistry(values));
    installer->SearchLightWave(nullptr);
    ClearSetupRegistry(values);
    std::vector<std::string> found;
    for (int i = 0; i < installer->Batches().Count(); ++i) {
        const InstallBatch& b = *installer->Batches()[i];
        const std::string folder = b.m_pluginFolder.Text();
        found.push_back(std::string(b.m_name.Text()) + " " + std::to_string(folder.size() - 32));
    }
    // A match before offset 3 or after no backslash gives nothing; the folder before "\Uninstall"
    // otherwise (C:\LW\bin: 9 characters, C:\LW: 5); a value filling the buffer counts, a longer
    // one is missing.
    EXPECT_EQ(found, (std::vector<std::string>{"LightWave c 9", "LightWave d 5", "LightWave fits 4095"}));
}

TEST_F(InstallerSearchTest, InstallThenRemoveOverTheSearchedHosts)
{
    SearchAll();
    Container<InstallBatch>& batches = installer->Batches();
    ASSERT_EQ(batches.Count(), 8);
    // LightWave 2018.0.2, 3ds Max 2018, Cinema 4D R19 and the presets; the others skipped.
    const int chosen[] = {1, 5, 6, 7};
    for (int i = 0; i < batches.Count(); ++i) batches[i]->m_filesMode = InstallMode_Skip;
    for (int i : chosen) batches[i]->m_filesMode = InstallMode_Install;
    auto& lw = static_cast<LwInstallBatch&>(*batches[1]);
    lw.m_menuMode = InstallMode_Install;
    for (int i = 0; i < batches.Count(); ++i) batches[i]->DetectInstalled();
    EXPECT_FALSE(lw.m_installed);
    EXPECT_TRUE(lw.m_menuInstalled);  // the fixture's menu holds an old "Kal5 " group
    {
        InstallBatchProcessor check(*installer);
        DynamicArray<e_InstallBatchFix> fixes;
        check.CollectFixes(fixes);
        EXPECT_EQ(fixes.m_count, 0);
        InstallBatchProcessor install(*installer);
        ASSERT_TRUE(install.Start());
        EXPECT_EQ(install.WaitForEnd(), 0);
        EXPECT_EQ(Lines(install.m_errors), std::vector<std::string>{});
        EXPECT_EQ(Lines(install.m_warnings), std::vector<std::string>{});
    }
    for (int i = 0; i < batches.Count(); ++i) batches[i]->DetectInstalled();
    for (int i = 0; i < batches.Count(); ++i) {
        const bool installed = i == 1 || i == 5 || i == 6 || i == 7;
        EXPECT_EQ(batches[i]->m_installed, installed) << DumpBatch(*batches[i]);
        batches[i]->m_filesMode = installed ? InstallMode_Remove : InstallMode_Skip;
    }
    lw.m_menuMode = InstallMode_Remove;
    {
        InstallBatchProcessor remove(*installer);
        ASSERT_TRUE(remove.Start());
        EXPECT_EQ(remove.WaitForEnd(), 0);
        EXPECT_EQ(remove.m_errors.Count(), 0);
    }
    for (int i = 0; i < batches.Count(); ++i) batches[i]->DetectInstalled();
    for (int i = 0; i < batches.Count(); ++i) EXPECT_FALSE(batches[i]->m_installed) << DumpBatch(*batches[i]);
    EXPECT_FALSE(lw.m_menuInstalled);
    EXPECT_FALSE(SysIO::IsDir(lw.m_pluginFolder.Text()));
    EXPECT_FALSE(SysIO::IsDir(batches[6]->m_pluginFolder.Text()));
    // The user's files in the configuration stay; only the product's lines and blocks are gone.
    std::string ext;
    ASSERT_TRUE(ReadSetupFile(fixture.profile + "\\.NewTek\\LightWave\\2018.0.2\\LWEXT2018.0.2-64.CFG", ext));
    EXPECT_EQ(ext.find("kaldo_lw.p"), std::string::npos);
    EXPECT_NE(ext.find("other.p"), std::string::npos);
    EXPECT_NE(ext.find("last.p"), std::string::npos);
}

TEST_F(InstallerSearchTest, TheSearchThreadRefillsTheList)
{
    installer->AddPresets();
    installer->AddPresets();
    InstallBatchGen gen(*installer);
    ASSERT_TRUE(gen.Start());
    EXPECT_EQ(gen.WaitForEnd(), 0);
    EXPECT_EQ(installer->Batches().Count(), 8);
    EXPECT_TRUE(Installer::IsPayloadFolder("LightWave\\Plugin\\win64"));
    EXPECT_FALSE(Installer::IsPayloadFolder("LightWave\\Plugin\\win32"));
    EXPECT_FALSE(Installer::IsPayloadFolder("license.txt"));
}

}  // namespace
