// The Windows bodies over the Win32 stand-in, whose state the tests set (WinSysIORealTest.cpp
// runs them over the real calls in the Windows build).
#if !defined(_WIN32)
#include "platform/windows/WinSysIO.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/foundation/SafeSave.h"
#include "standins/win32/Win32StandIn.h"
#include "testing/setup/SetupHost.h"

namespace {

namespace fs = std::filesystem;

// Sandbox-relative POSIX paths: "C/new" is C:\new.
std::string At(const std::string& rel) { return std::string(SetupSandbox()) + "/" + rel; }
// False for a missing path as well as for a file, so it proves both that the entry exists and that
// it is a folder.
bool DirAt(const std::string& rel) { return fs::is_directory(At(rel)); }

// Makes an empty file directly, past the code under test. The parent folder must exist, since
// fopen makes none. A failed ASSERT leaves this helper but not the test that called it.
void MakeFile(const std::string& rel)
{
    std::FILE* f = std::fopen(At(rel).c_str(), "wb");
    ASSERT_NE(f, nullptr) << rel;
    std::fclose(f);
}

// Keeps the order of the scan, so the comparisons below check the order as well as the content.
std::vector<std::string> Full(const Container<WDIR>& c)
{
    std::vector<std::string> out;
    for (int i = 0; i < c.Count(); ++i) out.push_back(c[i]->fullPath);
    return out;
}
std::vector<std::string> Full(const Container<WFILE>& c)
{
    std::vector<std::string> out;
    for (int i = 0; i < c.Count(); ++i) out.push_back(c[i]->fullPath);
    return out;
}

class WinSysIOTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }
    // An empty C:, no shares or other drives, the stand-in's defaults and the installer's table.
    static void Fresh()
    {
        // Errors go into ec and are dropped, so a failed clean-up throws nothing here.
        std::error_code ec;
        // Of the three roots, C alone is made again below. That is why "D:\x" cannot be made, and
        // why a share exists just where a test creates it under UNC.
        for (const char* d : {"C", "D", "UNC"}) fs::remove_all(At(d), ec);
        fs::create_directories(At("C"), ec);
        win32_standin::Reset();
        TheSetupSysIO().Reset();
        // Each call of Fresh puts the installer's table back, so a test that wants the plug-in's
        // must install it after Fresh.
        SysIO::SetSysIOPlatform(WinSysIOPlatform(WinBuild_Installer));
    }
};

// One call of MakeDir with its surroundings. The paths in path and refused are Windows paths;
// before, there and absent are relative to the sandbox, with "/".
struct MakeDirCase {
    const char* path;
    std::vector<const char*> refused;
    std::vector<const char*> before;  // folders there first
    bool result;
    std::vector<const char*> there;  // folders there afterwards
    std::vector<const char*> absent;
};

// A share that exists leaves nothing to make and gives true; the same path without the share gives
// false. Doubled and trailing separators add no level: "C:\x\\y\" makes x and x\y. An existing
// folder is found whatever its case, so "c:\CASE\two" puts two into C/case and no second folder
// appears.
const MakeDirCase kMakeDirCases[] = {
    // Never C: alone (refused here, so trying it would fail the call).
    {"C:\\new\\sub", {"C:"}, {}, true, {"C/new", "C/new/sub"}, {}},
    {"C:\\new\\sub", {}, {"C/new/sub"}, true, {"C/new/sub"}, {}},
    {"", {}, {}, false, {}, {}},
    // A level that cannot be made ends the walk; the levels before it stay.
    {"C:\\a\\b\\c", {"C:\\a\\b"}, {}, false, {"C/a"}, {"C/a/b"}},
    // Neither the server nor the share is made.
    {"\\\\srv\\share\\a", {"\\\\srv", "\\\\srv\\share"}, {"UNC/srv/share"}, true, {"UNC/srv/share/a"}, {}},
    {"\\\\srv\\share", {}, {"UNC/srv/share"}, true, {}, {}},
    {"\\\\srv\\share", {}, {}, false, {}, {"UNC/srv"}},
    // Root-relative: at the drive's root.
    {"\\a", {}, {}, true, {"C/a"}, {}},
    {"C:\\x\\\\y\\", {}, {}, true, {"C/x", "C/x/y"}, {}},
    {"C:/fwd/slash", {}, {}, true, {"C/fwd/slash"}, {}},
    {"c:\\CASE\\two", {}, {"C/case"}, true, {"C/case/two"}, {"C/CASE"}},
    // A component holding ":" is not made; the next level then cannot be.
    {"C:\\q\\w:e\\r", {}, {}, false, {"C/q"}, {"C/q/w:e"}},
    // Not UTF-8: nothing is made.
    {"C:\\bad\\\xFF", {}, {}, false, {}, {"C/bad"}},
    {"D:\\x", {}, {}, false, {}, {"D"}},
};

// The plug-ins' folder creation (the installer's has its own rules: WinFileOpsTest.cpp).
TEST_F(WinSysIOTest, MakeDirCreatesEachLevelButDrivesServersAndShares)
{
    for (const MakeDirCase& c : kMakeDirCases) {
        // Without this, folders and refusals from one row would decide the result of the next.
        Fresh();
        SysIO::SetSysIOPlatform(WinSysIOPlatform(WinBuild_PlugIn));
        for (const char* r : c.refused) win32_standin::RefusePath(r);
        // Made through std::filesystem rather than MakeDir, so the starting point does not rest on
        // the function under test.
        for (const char* b : c.before) fs::create_directories(At(b));
        EXPECT_EQ(SysIO::MakeDir(c.path), c.result) << c.path;
        for (const char* t : c.there) EXPECT_TRUE(DirAt(t)) << c.path << ": " << t;
        for (const char* a : c.absent) EXPECT_FALSE(fs::exists(At(a))) << c.path << ": " << a;
    }
    // A null path fails just as the empty one in the table does; the plug-in's table from the last
    // row is still installed.
    EXPECT_FALSE(SysIO::MakeDir(nullptr));
}

TEST_F(WinSysIOTest, IsDirAndIsFile)
{
    fs::create_directories(At("C/d"));
    MakeFile("C/d/f.txt");
    win32_standin::RefusePath("C:\\d\\refused");
    fs::create_directories(At("C/d/refused"));
    // Besides the plain cases: other letter case and a trailing separator still find the entry, a
    // lone 0xC3 is a UTF-8 sequence cut short, and a path that goes on below a file names nothing.
    const std::tuple<const char*, bool, bool> cases[] = {
        {"C:\\d", true, false},        {"c:\\D\\", true, false},          {"C:\\d\\f.txt", false, true},
        {"C:\\d\\F.TXT", false, true}, {"C:\\d\\missing", false, false},  {"C:\\d\\refused", false, false},
        {"C:\\d\\\xC3", false, false}, {"C:\\d\\f.txt\\x", false, false},
    };
    for (const auto& [path, dir, file] : cases) {
        EXPECT_EQ(SysIO::IsDir(path), dir) << path;
        EXPECT_EQ(SysIO::IsFile(path), file) << path;
    }
    EXPECT_FALSE(SysIO::IsDir(nullptr));
    EXPECT_FALSE(SysIO::IsFile(nullptr));
}

TEST_F(WinSysIOTest, PerUserFoldersOfBothBuilds)
{
    SysIO& io = TheSetupSysIO();
    for (WinBuild build : {WinBuild_Installer, WinBuild_PlugIn}) {
        // Also brings back the default profile, C:\Users\me, which the end of the previous round
        // replaced.
        Fresh();
        SysIO::SetSysIOPlatform(WinSysIOPlatform(build));
        fs::create_directories(At("C/Users/me"));
        Path<char> p;
        // With false the path is put together without touching the disk, as the check for a
        // missing .Ostrafen shows.
        ASSERT_TRUE(SysIO::PathToUsersOstrafenDir(p, false)) << build;
        EXPECT_STREQ(p.Text(), "C:\\Users\\me\\.Ostrafen");
        ASSERT_TRUE(io.PathToUsersOstrafenPlatfVerDir(p, false));
        EXPECT_STREQ(p.Text(), "C:\\Users\\me\\.Ostrafen\\LightWave\\ver5.5");
        EXPECT_FALSE(fs::exists(At("C/Users/me/.Ostrafen")));  // made only when asked

        ASSERT_TRUE(io.PathToUsersOstrafenPlatfVerDir(p, true));
        EXPECT_TRUE(DirAt("C/Users/me/.Ostrafen/LightWave/ver5.5"));

        // No profile: no folder, nothing made at the drive's root.
        win32_standin::SetProfile(nullptr);
        // The old text shows that a failed call empties the path instead of leaving its earlier
        // content for the caller to use.
        p.SetString("old");
        EXPECT_FALSE(SysIO::PathToUsersOstrafenDir(p, true));
        EXPECT_EQ(p.Count(), 0);
        p.SetString("old");
        EXPECT_FALSE(io.PathToUsersOstrafenPlatfVerDir(p, true));
        EXPECT_EQ(p.Count(), 0);
        EXPECT_FALSE(fs::exists(At("C/.Ostrafen")));

        // A profile beyond the first plane arrives byte for byte.
        win32_standin::SetProfile("C:\\Users\\\xF0\x9F\x98\x80");
        ASSERT_TRUE(SysIO::PathToUsersOstrafenDir(p, true));
        EXPECT_STREQ(p.Text(), "C:\\Users\\\xF0\x9F\x98\x80\\.Ostrafen");
        EXPECT_TRUE(DirAt("C/Users/\xF0\x9F\x98\x80/.Ostrafen"));
    }
}

TEST_F(WinSysIOTest, VersionFolderTakesTheTenthsOfTheVersion)
{
    SetupSysIO& io = TheSetupSysIO();
    // Several of these have no exact binary form: 5.6 - 5 gives 0.5999..., and ten times that cut
    // to a whole number would be 5, not 6. 5.3 and 6.1 would slip in the same way to 2 and 0,
    // while 5.51 must not go beyond one digit.
    const std::pair<double, const char*> cases[] = {
        {5.51, "ver5.5"}, {5.6, "ver5.6"}, {5.3, "ver5.3"}, {6.1, "ver6.1"}, {0.0, "ver0.0"},
    };
    for (const auto& [version, name] : cases) {
        io.softwareVersion = version;
        // The host's name becomes the folder above the version, in place of the default LightWave.
        io.fullName.SetString("3ds Max");
        Path<char> p;
        ASSERT_TRUE(io.PathToUsersOstrafenPlatfVerDir(p, false));
        EXPECT_EQ(std::string(p.Text()), std::string("C:\\Users\\me\\.Ostrafen\\3ds Max\\") + name) << version;
    }
}

TEST_F(WinSysIOTest, FilterMasksAndNames)
{
    const SysIO& io = TheSetupSysIO();
    // The position in both arrays is the numeric value of the filter, so their order has to follow
    // e_FileFilter.
    const char* const masks[] = {"*.*", "*.txt", "*.s1d", "*.s2d", "*.s3d", "*.kaldo", ""};
    const char* const names[] = {"All files", "Text files", "1D shapes", "2D shapes", "3D shapes", "KALDO files", ""};
    for (int k = 0; k <= 6; ++k) {
        EXPECT_STREQ(io.FileFilterToMask(e_FileFilter(k)), masks[k]) << k;
        EXPECT_STREQ(io.FileFilterToName(e_FileFilter(k)), names[k]) << k;
    }
    // A value out of range gives an empty string, not null; null is the answer without a table, as
    // the last test checks.
    EXPECT_STREQ(io.FileFilterToMask(e_FileFilter(-1)), "");
}

// Adds a small tree under C:\s: folder a with a2 and f1.txt, folder b with a1 and in_b.txt, three
// files beside them and a link to b.
class WinScanTest : public WinSysIOTest {
protected:
    void SetUp() override
    {
        // Must come first, because it empties C.
        WinSysIOTest::SetUp();
        for (const char* d : {"C/s/a/a2", "C/s/b/a1"}) fs::create_directories(At(d));
        // The folders have to exist by now, since MakeFile makes none.
        for (const char* f : {"C/s/a/f1.txt", "C/s/b/in_b.txt", "C/s/x.s3d", "C/s/Y.TXT", "C/s/noext"}) MakeFile(f);
        // The target "b" is relative to the link's own folder, so the link leads to C/s/b. A scan
        // that entered it would list a1 a second time under link.
        fs::create_directory_symlink("b", At("C/s/link"));  // a linked folder
    }
};

TEST_F(WinScanTest, DirectoriesDepthFirstByCmpWildcardsAndLinksNotEntered)
{
    struct Case {
        const char* folder;
        const char* mask;
        bool recursive;
        std::vector<std::string> full;
    };
    // The mask decides what is listed, not what is entered: with "a*", b is left out but its a1 is
    // found. "?" stands for exactly one character, so a and b match while a2, a1 and link do not.
    // A folder given with a trailing "\" gets no second one in the full paths.
    const Case cases[] = {
        {"C:\\s", "a*", true, {"C:\\s\\a", "C:\\s\\a\\a2", "C:\\s\\b\\a1"}},
        {"C:\\s", "*", true, {"C:\\s\\a", "C:\\s\\a\\a2", "C:\\s\\b", "C:\\s\\b\\a1", "C:\\s\\link"}},
        {"C:\\s", "*", false, {"C:\\s\\a", "C:\\s\\b", "C:\\s\\link"}},
        {"C:\\s", "A*", true, {}},  // the folder mask is case-sensitive
        {"C:\\s\\", "?", true, {"C:\\s\\a", "C:\\s\\b"}},
        {"C:\\missing", "*", true, {}},
    };
    for (const Case& c : cases) {
        Container<WDIR> dirs;
        SysIO::ScanDirectories(dirs, c.folder, c.mask, c.recursive);
        EXPECT_EQ(Full(dirs), c.full) << c.folder << " " << c.mask;
    }
    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, "C:\\s", "l*", false);
    ASSERT_EQ(dirs.Count(), 1);
    // The name is the entry's own, "link", and not that of the folder it leads to.
    EXPECT_STREQ(dirs[0]->name, "link");
}

TEST_F(WinScanTest, FilesBySystemRulesOwnBeforeSubFolders)
{
    struct Case {
        const char* folder;
        const char* mask;
        bool recursive;
        std::vector<std::string> full;
    };
    // Here the mask ignores case, unlike the folder mask, and "*.*" also takes a name without a
    // dot. The order ignores case too: by bytes, Y.TXT would come before noext. In a recursive
    // scan a folder's own files precede those of its sub-folders, so Y.TXT stands before a\f1.txt.
    const Case cases[] = {
        {"C:\\s", "*.S3D", false, {"C:\\s\\x.s3d"}},
        {"C:\\s", "*.*", false, {"C:\\s\\noext", "C:\\s\\x.s3d", "C:\\s\\Y.TXT"}},
        {"C:\\s", "*.txt", true, {"C:\\s\\Y.TXT", "C:\\s\\a\\f1.txt", "C:\\s\\b\\in_b.txt"}},
        {"C:\\s\\", "x*", false, {"C:\\s\\x.s3d"}},
        {"C:\\s", "*.kaldo", true, {}},
    };
    for (const Case& c : cases) {
        Container<WFILE> files;
        SysIO::ScanFiles(files, c.folder, c.mask, c.recursive);
        EXPECT_EQ(Full(files), c.full) << c.folder << " " << c.mask;
    }
    Container<WFILE> files;
    SysIO::ScanFiles(files, "C:\\s", "y.txt", false);
    ASSERT_EQ(files.Count(), 1);
    // The name comes back as the disk spells it, not as the mask did.
    EXPECT_STREQ(files[0]->name, "Y.TXT");
}

TEST_F(WinScanTest, UnreadableFolderAddsNothing)
{
    win32_standin::RefusePath("C:\\s\\b");
    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, "C:\\s", "*", true);
    // b itself is still listed, since it is an entry of the readable C:\s; what is missing is its
    // a1. The scan goes on after b, as link shows.
    EXPECT_EQ(Full(dirs), (std::vector<std::string>{"C:\\s\\a", "C:\\s\\a\\a2", "C:\\s\\b", "C:\\s\\link"}));
    Container<WFILE> files;
    SysIO::ScanFiles(files, "C:\\s", "*.txt", true);
    EXPECT_EQ(Full(files), (std::vector<std::string>{"C:\\s\\Y.TXT", "C:\\s\\a\\f1.txt"}));
}

TEST_F(WinScanTest, EntriesThatDoNotFitTheRecordAreSkipped)
{
    // "C:\s\long" has 9 bytes: with "\" and 250 bytes of name the full path has 260.
    fs::create_directories(At("C/s/long"));
    // One byte more makes 9 + 1 + 251 = 261, which is too long for the full path.
    const std::string fits(250, 'n'), over(251, 'o');
    MakeFile("C/s/long/" + fits);
    MakeFile("C/s/long/" + over);
    // The same length as a folder, for the folder scan below; the sandbox's file system still
    // takes names of up to 255 bytes.
    fs::create_directories(At("C/s/long/" + std::string(251, 'p')));
    Container<WFILE> files;
    SysIO::ScanFiles(files, "C:\\s\\long", "*", true);
    // The entry that is too long is left out whole, not shortened, and does not stop the scan.
    EXPECT_EQ(Full(files), std::vector<std::string>{"C:\\s\\long\\" + fits});
    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, "C:\\s\\long", "*", true);
    EXPECT_EQ(dirs.Count(), 0);

    // The name's limit counts UTF-8 bytes: 256 fit, 257 do not (longer than a POSIX name).
    std::string e128;
    // 128 characters of two bytes each give 256 bytes, the limit, so one more letter is too much
    // although there are just 129 characters.
    for (int i = 0; i < 128; ++i) e128 += "\xC3\xA9";
    // The two limits are tested apart. "C:" with 257 bytes of name makes a path of 2 + 1 + 257 =
    // 260, which would fit, so it is the name's limit that refuses it. A folder of 258 bytes with
    // "x" makes 260 and fits; 259 makes 261 and is refused with a name of one byte.
    const std::tuple<std::string, std::string, bool, std::string> cases[] = {
        {"C:", std::string(256, 'n'), true, "C:\\" + std::string(256, 'n')},
        {"C:", std::string(257, 'n'), false, ""},
        {"C:", e128, true, "C:\\" + e128},
        {"C:", e128 + "a", false, ""},
        {"C:\\", "x", true, "C:\\x"},
        {std::string(258, 'f'), "x", true, std::string(258, 'f') + "\\x"},
        {std::string(259, 'f'), "x", false, ""},
    };
    for (const auto& [folder, name, fitsRecord, full] : cases) {
        WDIR r;
        // Called directly with strings, because the sandbox could not hold files with the longest
        // of these names.
        ASSERT_EQ(WinScanRecord(r.fullPath, r.name, folder.c_str(), name.c_str()), fitsRecord) << name.size();
        // After a refusal the content of the record is not checked, and nothing here relies on it.
        if (!fitsRecord) continue;
        EXPECT_EQ(std::string(r.fullPath), full);
        EXPECT_EQ(std::string(r.name), name);
    }
}

TEST_F(WinSysIOTest, NameBeyondTheFirstPlaneIsMadeListedAndFound)
{
    // The literal is split because a hex escape takes every hex digit after it: "\x80b" would be
    // read as one escape, with the b inside it.
    const std::string smile =
        "a\xF0\x9F\x98\x80"
        "b";
    ASSERT_TRUE(SysIO::MakeDir(("C:\\u\\" + smile).c_str()));
    EXPECT_TRUE(DirAt("C/u/" + smile));
    MakeFile("C/u/" + smile + ".txt");
    MakeFile("C/u/aXb.txt");  // what a "?" in its place would also find

    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, "C:\\u", "*", false);
    // The two files in the same folder must not show up in a folder scan.
    ASSERT_EQ(dirs.Count(), 1);
    EXPECT_EQ(std::string(dirs[0]->name), smile);
    Container<WFILE> files;
    SysIO::ScanFiles(files, "C:\\u", (smile + ".txt").c_str(), false);
    EXPECT_EQ(Full(files), std::vector<std::string>{"C:\\u\\" + smile + ".txt"});
    EXPECT_TRUE(SysIO::IsDir(("C:\\u\\" + smile).c_str()));
    EXPECT_TRUE(SysIO::IsFile(("C:\\u\\" + smile + ".txt").c_str()));
}

// The core's file calls go through the table: a path beyond ASCII opens, is renamed over and
// removed in the sandbox as on Windows; a save replaces its file there.
TEST_F(WinSysIOTest, FileCallsOpenRenameAndRemoveThroughTheTable)
{
    const std::string name = "\xF0\x9F\x98\x80\xC3\xA9.cfg";
    ASSERT_TRUE(SysIO::MakeDir("C:\\f"));
    std::FILE* f = SysIO::OpenFile(("C:\\f\\" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("old", f);
    std::fclose(f);
    EXPECT_TRUE(fs::is_regular_file(At("C/f/" + name)));
    // An empty file, so that after the rename the size tells the two apart: 0 bytes for this one,
    // 3 for "old".
    MakeFile("C/f/next");
    // The source is spelled in another case and still has to reach C/f/next.
    EXPECT_TRUE(SysIO::RenameFile("c:\\F\\next", ("C:\\f\\" + name).c_str()));
    EXPECT_FALSE(fs::exists(At("C/f/next")));
    EXPECT_EQ(fs::file_size(At("C/f/" + name)), 0u);

    SafeSave save;
    // The test writes to f but does not close it; it leaves that to save.
    f = save.Open(("C:\\f\\" + name).c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(fs::is_regular_file(At("C/f/" + name + ".tmp")));
    std::fputs("saved", f);
    EXPECT_TRUE(save.Commit(true));
    // All 5 bytes of "saved" are in the file after Commit, so nothing is left behind in the
    // stream's buffer.
    EXPECT_EQ(fs::file_size(At("C/f/" + name)), 5u);
    EXPECT_FALSE(fs::exists(At("C/f/" + name + ".tmp")));

    EXPECT_TRUE(SysIO::RemoveFile(("C:\\f\\" + name).c_str()));
    EXPECT_FALSE(fs::exists(At("C/f/" + name)));
    EXPECT_FALSE(SysIO::RemoveFile("C:\\f\\missing"));
    win32_standin::RefusePath("C:\\f\\locked");
    // "wb" would create a missing file, so null here comes from the refusal and not from the file
    // being absent.
    EXPECT_EQ(SysIO::OpenFile("C:\\f\\locked", "wb"), nullptr);
    EXPECT_EQ(SysIO::OpenFile("C:\\f\\\xFF", "wb"), nullptr);  // not UTF-8
}

TEST_F(WinSysIOTest, KeysByTheSignBitOnly)
{
    struct Case {
        // The two flags mirror the bits of GetAsyncKeyState: the high bit for a key that is down
        // now, the low bit for one pressed since the last call.
        std::vector<std::tuple<int, bool, bool>> states;  // key, down, pressed since
        e_Key key;
        bool pressed;
    };
    // For Shift, the general, the left or the right code is enough alone. Keys that were pressed
    // but are up again give false. The rows for 3 and -1 hold down all three keys, so an unknown
    // value that fell through to one of them would show.
    const Case cases[] = {
        {{}, Key_Shift, false},
        {{{VK_SHIFT, true, false}}, Key_Shift, true},
        {{{VK_LSHIFT, true, false}}, Key_Shift, true},
        {{{VK_RSHIFT, true, true}}, Key_Shift, true},
        {{{VK_SHIFT, false, true}, {VK_LSHIFT, false, true}, {VK_RSHIFT, false, true}}, Key_Shift, false},
        {{{VK_CONTROL, true, false}}, Key_Control, true},
        {{{VK_CONTROL, false, true}}, Key_Control, false},
        {{{VK_SHIFT, true, false}}, Key_Control, false},
        {{{VK_MENU, true, false}}, Key_Alt, true},
        {{{VK_MENU, false, true}}, Key_Alt, false},
        {{{VK_SHIFT, true, false}, {VK_CONTROL, true, false}, {VK_MENU, true, false}}, e_Key(3), false},
        {{{VK_SHIFT, true, false}, {VK_CONTROL, true, false}, {VK_MENU, true, false}}, e_Key(-1), false},
    };
    for (const Case& c : cases) {
        // Releases the keys of the previous row, which would otherwise still be down.
        win32_standin::Reset();
        for (const auto& [key, down, since] : c.states) win32_standin::SetKeyState(key, down, since);
        EXPECT_EQ(SysIO::IsKeyPressed(c.key), c.pressed) << "key " << c.key << ", " << c.states.size() << " states";
    }
}

TEST_F(WinSysIOTest, ColourChooserOfBothBuilds)
{
    SysIO& io = TheSetupSysIO();
    for (WinBuild build : {WinBuild_Installer, WinBuild_PlugIn}) {
        Fresh();
        SysIO::SetSysIOPlatform(WinSysIOPlatform(build));
        // No answer has been set yet, so the dialog counts as cancelled. The result is zero in all
        // four parts, and its alpha of 0 tells it from a chosen black, which has alpha 1.
        const ColorVec<float> cancelled = io.ColorDialog(ColorVec<float>(0.5f, 1.0f, 2.0f, 1.0f), "title");
        EXPECT_EQ(cancelled, ColorVec<float>(0.0f, 0.0f, 0.0f, 0.0f));
        const win32_standin::ChooserRecord& r = win32_standin::LastChooser();
        EXPECT_EQ(r.calls, 1);
        // The installer calls the wide form of the dialog and the plug-in the ANSI one, and the
        // size in the record has to match the form used.
        EXPECT_EQ(r.wide, build == WinBuild_Installer);
        EXPECT_EQ(r.structSize, build == WinBuild_Installer ? sizeof(CHOOSECOLORW) : sizeof(CHOOSECOLORA));
        EXPECT_TRUE(r.ownerNull);
        EXPECT_EQ(r.flags, 259u);
        // A COLORREF holds red in the low byte, then green, then blue. 0.5 * 255 = 127.5 is cut to
        // 0x7F, 1.0 gives 0xFF, and 2.0 is limited to 0xFF.
        EXPECT_EQ(r.initial, 0x00FFFF7Fu);
        for (COLORREF c : r.custom) EXPECT_EQ(c, 0u);

        win32_standin::SetChooserAnswer(true, 0x000000FF);
        EXPECT_EQ(io.ColorDialog(ColorVec<float>(0.0f, 0.0f, 0.0f, 0.0f), nullptr),
                  ColorVec<float>(1.0f, 0.0f, 0.0f, 1.0f));
        // Read from the low byte up: red 0x99, green 0x66, blue 0x33. A swap of red and blue would
        // show here.
        win32_standin::SetChooserAnswer(true, 0x00336699);
        EXPECT_EQ(io.ColorDialog(ColorVec<float>(0.0f, 0.0f, 0.0f, 0.0f), nullptr),
                  ColorVec<float>(0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 1.0f));
        // One cancelled and two answered calls since Fresh.
        EXPECT_EQ(win32_standin::LastChooser().calls, 3);
    }

    const float nan = std::nanf("");
    // NaN packs to 0 and -1 is raised to 0. 0.999 * 255 = 254.7 is cut to 0xFE, not rounded up.
    // Alpha has no place in the result: the top byte stays 0 whether it is 0 or 1.
    const std::pair<ColorVec<float>, std::uint32_t> packs[] = {
        {{0.5f, 1.0f, 2.0f, 1.0f}, 0x00FFFF7Fu},          {{nan, nan, nan, nan}, 0u},
        {{-1.0f, 0.999f, 1.0f, 0.0f}, 0x00FFFE00u},       {{0.0f, 0.0f, 1.0f, 1.0f}, 0x00FF0000u},
        {{1.0f / 255.0f, 0.0f, 0.0f, 0.0f}, 0x00000001u},
    };
    for (const auto& [colour, packed] : packs) EXPECT_EQ(WinPackColor(colour), packed) << colour.R();
}

TEST_F(WinSysIOTest, TheTableIsInstalledAndThePreviousRestored)
{
    const SysIO& io = TheSetupSysIO();
    EXPECT_TRUE(SysIO::MakeDir("C:\\hook\\deep"));
    EXPECT_TRUE(DirAt("C/hook/deep"));
    EXPECT_STREQ(io.FileFilterToMask(FileFilter_All), "*.*");

    // Gives back the table that was installed, so a caller can put it in again; null leaves none,
    // and the calls fall back to the POSIX bodies.
    const SysIOPlatform* table = SysIO::SetSysIOPlatform(nullptr);
    // Compared by address: asking again for the same build has to give the same table, not a new
    // one.
    EXPECT_EQ(table, WinSysIOPlatform(WinBuild_Installer));
    const std::string posix = At("posix/deep");
    EXPECT_TRUE(SysIO::MakeDir(posix.c_str()));  // the POSIX body, "/" separated
    EXPECT_TRUE(fs::is_directory(posix));
    EXPECT_EQ(io.FileFilterToMask(FileFilter_All), nullptr);
    // The previous table was null, and that is what comes back; from here on Windows paths work
    // again.
    EXPECT_EQ(SysIO::SetSysIOPlatform(table), nullptr);
    EXPECT_TRUE(SysIO::IsDir("C:\\hook"));
    EXPECT_NE(WinSysIOPlatform(WinBuild_PlugIn), table);
}

}  // namespace
#endif
