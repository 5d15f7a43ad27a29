// The Windows bodies over the real calls (the Windows build, under wine in CI): per-user folders,
// folder creation and the scans with names beyond the first plane and dot names, the file calls
// and a save by replace, the key state; the colour chooser is a modal dialog (below).
#if defined(_WIN32)
#include "platform/windows/WinSysIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/foundation/SafeSave.h"
#include "testing/setup/SetupHost.h"

namespace {

// 7 bytes in UTF-8 but 4 units in UTF-16, where U+1F600 takes a surrogate pair, so a conversion
// that counts characters, bytes or units alike would damage this name.
const std::string kSmile = "a\xF0\x9F\x98\x80\xC3\xA9";  // U+1F600 and U+00E9

// Copies the names out in the order of the scan, so that a whole result can be compared with one
// vector.
std::vector<std::string> Names(const Container<WDIR>& c)
{
    std::vector<std::string> out;
    for (int i = 0; i < c.Count(); ++i) out.push_back(c[i]->name);
    return out;
}

class WinSysIORealTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table has to be in place before MakeDir below, which goes through it.
        SysIO::SetSysIOPlatform(WinSysIOPlatform(WinBuild_Installer));
        // Each test gets a folder with its own name, so files that one test leaves cannot turn up
        // in the scans of another.
        m_root = std::string(SetupSandbox()) + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A fatal failure here makes gtest skip the test's body, which would otherwise run without
        // its folder; TearDown still runs.
        ASSERT_TRUE(SysIO::MakeDir(m_root.c_str())) << m_root;
    }
    // Runs with the table that was installed last: after the per-user folders test that is the
    // plug-in's.
    void TearDown() override { SysIO::DelDirRecursive(m_root.c_str(), nullptr); }
    std::string At(const std::string& rel) const { return m_root + "\\" + rel; }

    // True when every byte was written and the close succeeded as well, since buffered data may
    // reach the disk no earlier than the close.
    static bool Write(const std::string& path, const std::string& text)
    {
        std::FILE* f = SysIO::OpenFile(path.c_str(), "wb");
        if (!f) return false;
        const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // fclose stands first in the condition so that the file is closed even after a short
        // write.
        return std::fclose(f) == 0 && ok;
    }
    static std::string Read(const std::string& path)
    {
        std::FILE* f = SysIO::OpenFile(path.c_str(), "rb");
        if (!f) return "<none>";
        std::string text;
        char buf[256];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
        return text;
    }

    std::string m_root;
};

TEST_F(WinSysIORealTest, PerUserFoldersOfBothBuildsAreTheProfilesOwn)
{
    const char* profile = std::getenv("USERPROFILE");
    ASSERT_NE(profile, nullptr);
    for (WinBuild build : {WinBuild_Installer, WinBuild_PlugIn}) {
        SysIO::SetSysIOPlatform(WinSysIOPlatform(build));
        Path<char> p;
        // The true asks for the folder to be made, which the IsDir check after it relies on.
        ASSERT_TRUE(SysIO::PathToUsersOstrafenDir(p, true)) << build;
        EXPECT_EQ(std::string(p.Text()), std::string(profile) + "\\.Ostrafen") << build;
        EXPECT_TRUE(SysIO::IsDir(p.Text())) << build;
        ASSERT_TRUE(TheSetupSysIO().PathToUsersOstrafenPlatfVerDir(p, true)) << build;
        EXPECT_EQ(std::string(p.Text()), std::string(profile) + "\\.Ostrafen\\LightWave\\ver5.5") << build;
        EXPECT_TRUE(SysIO::IsDir(p.Text())) << build;
    }
}

TEST_F(WinSysIORealTest, NamesBeyondTheFirstPlaneAndDotNamesAreMadeListedAndFound)
{
    // One call makes three levels: "u", the folder named kSmile and "deep" in it.
    ASSERT_TRUE(SysIO::MakeDir(At("u\\" + kSmile + "\\deep").c_str()));
    ASSERT_TRUE(SysIO::MakeDir(At("u\\.dot").c_str()));
    ASSERT_TRUE(Write(At("u\\" + kSmile + ".txt"), "x"));
    ASSERT_TRUE(Write(At("u\\aXb.txt"), "y"));  // what a "?" in its place would also find

    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, At("u").c_str(), "*", true);
    std::vector<std::string> names = Names(dirs);
    // Sorted by bytes, so the check does not depend on the order of the scan: "." is 0x2E, the "a"
    // that starts kSmile 0x61 and "d" 0x64.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".dot", kSmile, "deep"}));
    Container<WFILE> files;
    SysIO::ScanFiles(files, At("u").c_str(), (kSmile + ".txt").c_str(), false);
    ASSERT_EQ(files.Count(), 1);
    EXPECT_EQ(std::string(files[0]->fullPath), At("u\\" + kSmile + ".txt"));
    EXPECT_TRUE(SysIO::IsDir(At("u\\" + kSmile).c_str()));
    EXPECT_TRUE(SysIO::IsFile(At("u\\" + kSmile + ".txt").c_str()));
    EXPECT_FALSE(SysIO::IsFile(At("u\\" + kSmile).c_str()));
}

TEST_F(WinSysIORealTest, APathLongerThanTheRecordIsMadeButNotListed)
{
    // Each round adds 41 bytes, a separator and 40 letters. With an m_root of 60 bytes, six rounds
    // take deep from 1 to 247 bytes, and 307 ends the loop.
    std::string deep = "u";
    while (deep.size() + m_root.size() < 300) deep += "\\" + std::string(40, 'd');
    // Past MAX_PATH the runtime's calls fail without the long-path prefix; what is made is kept.
    SysIO::MakeDir(At(deep).c_str());
    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, At("u").c_str(), "*", true);
    // The record's full path holds at most 260 bytes, so a longer entry may be missing from the
    // list but must not appear cut short or overrun.
    for (int i = 0; i < dirs.Count(); ++i) EXPECT_LE(std::string(dirs[i]->fullPath).size(), 260u);
}

TEST_F(WinSysIORealTest, FileCallsAndASaveByReplace)
{
    const std::string target = At(kSmile + ".cfg");
    ASSERT_TRUE(Write(target, "old"));
    EXPECT_EQ(Read(target), "old");
    const std::string next = At("next.cfg");
    ASSERT_TRUE(Write(next, "new"));
    EXPECT_TRUE(SysIO::RenameFile(next.c_str(), target.c_str()));  // over the existing file
    EXPECT_EQ(Read(target), "new");
    EXPECT_FALSE(SysIO::IsFile(next.c_str()));

    SafeSave save;
    // The save writes to the target's name with ".tmp" added; the target changes at Commit, which
    // is why the old text is read again in between.
    std::FILE* f = save.Open(target.c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(SysIO::IsFile((target + ".tmp").c_str()));
    EXPECT_EQ(Read(target), "new");  // untouched until the save is in place
    ASSERT_GE(std::fputs("saved", f), 0);
    EXPECT_TRUE(save.Commit(true));
    EXPECT_EQ(Read(target), "saved");
    EXPECT_FALSE(SysIO::IsFile((target + ".tmp").c_str()));

    EXPECT_TRUE(SysIO::RemoveFile(target.c_str()));
    EXPECT_FALSE(SysIO::IsFile(target.c_str()));
    // The file is already gone, so a second removal reports failure.
    EXPECT_FALSE(SysIO::RemoveFile(target.c_str()));
}

TEST_F(WinSysIORealTest, NoKeyIsDownInAHeadlessSession)
{
    for (e_Key key : {Key_Shift, Key_Control, Key_Alt}) EXPECT_FALSE(SysIO::IsKeyPressed(key)) << key;
    // A value that is none of the three keys counts as not pressed.
    EXPECT_FALSE(SysIO::IsKeyPressed(e_Key(7)));
}

TEST_F(WinSysIORealTest, ColourChooser)
{
    GTEST_SKIP() << "ChooseColor runs a modal dialog until a user answers it: a headless run cannot; "
                    "its record and answers are tested over the stand-in";
}

}  // namespace
#endif
