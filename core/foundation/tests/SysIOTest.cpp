#include <gtest/gtest.h>

#include <stdlib.h>
#if !defined(_WIN32)
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/BFile.h"
#include "core/foundation/SysIO.h"
#include "core/foundation/ThreadWrapper.h"
#include "core/sort/Sort.h"
#include "testing/host/TestSysIO.h"
#include "testing/sanitizer/TestEnv.h"

namespace {

// Turns the text into a std::string so that EXPECT_EQ compares characters and not pointers; the
// copy ends at the first zero byte.
std::string S(const DynamicString<char>& s) { return s.Text(); }

// '9' in shape stands for any digit, every other character for itself.
bool MatchesShape(const std::string& text, const std::string& shape)
{
    // Unequal lengths end here, which lets the loop index shape with positions taken from text.
    // For example, "1a" against "99" passes this check and then fails at 'a'.
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (shape[i] == '9' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != shape[i]) return false;
    return true;
}

// The home member is built before SetUp and destroyed after TearDown, so the folder exists during
// both and a test body can rely on it throughout.
class SysIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // to create or delete files when there is no temporary home.
        ASSERT_FALSE(home.Dir().empty());
        TheTestSysIO().Reset();
    }
    void TearDown() override { TheTestSysIO().Reset(); }
    std::string Pref() const { return home.Joined("Library/Preferences/Ostrafen"); }
    TempHome home;
};

TEST_F(SysIOTest, HolderCreatesTheTestHostOnce)
{
    SysIO* a = sys.ObjDefer();
    ASSERT_NE(a, nullptr);
    // A second request must give the same object, since the tests set fields on the host and
    // expect the library to see them.
    EXPECT_EQ(sys.ObjDefer(), a);
    EXPECT_NE(dynamic_cast<TestSysIO*>(a), nullptr);
    EXPECT_STREQ(a->PlatfFullName(), "LightWave");
    EXPECT_STREQ(a->PlatfShortName(), "LW");
    EXPECT_EQ(a->SoftwareVersion(), 5.51);
}

TEST_F(SysIOTest, FixedPathLayout)
{
    TestSysIO& io = TheTestSysIO();
    Path<char> p;
    // The second argument asks for the folder to be created. With false the call still succeeds
    // and fills in the path, so a true result doesn't prove that the folder exists.
    ASSERT_TRUE(SysIO::PathToUsersOstrafenDir(p, false));
    EXPECT_EQ(S(p), Pref());
    EXPECT_FALSE(SysIO::IsDir(p.Text()));  // not created unless asked

    ASSERT_TRUE(SysIO::DefaultPathToUsersOstrafenPresetssDir(p));
    EXPECT_EQ(S(p), Pref() + WithSeparator("/Presets"));
    EXPECT_FALSE(SysIO::IsDir(Pref().c_str()));

    ASSERT_TRUE(io.PathToUsersOstrafenPlatfVerDir(p, false));
    EXPECT_EQ(S(p), Pref() + WithSeparator("/LightWave/ver5.5"));
    EXPECT_FALSE(SysIO::IsDir(p.Text()));
    // Creation covers the folder that holds the file: ver5.5 appears on disk, while the result
    // names lang.cfg inside it.
    ASSERT_TRUE(io.PathToLangCfg(p, true));
    EXPECT_EQ(S(p), Pref() + WithSeparator("/LightWave/ver5.5/lang.cfg"));
    EXPECT_TRUE(SysIO::IsDir((Pref() + WithSeparator("/LightWave/ver5.5")).c_str()));

    ASSERT_TRUE(SysIO::PathToProgramsOstrafenDir(p, false));
    EXPECT_EQ(S(p), home.Joined("Applications/Ostrafen"));
    // The host's full name becomes a path component as it stands, space included, so changing the
    // name moves the folder.
    io.fullName.SetString("Cinema 4D");
    ASSERT_TRUE(io.PathToProgramsOstrafenPlatfDir(p, true));
    EXPECT_EQ(S(p), home.Joined("Applications/Ostrafen/Cinema 4D"));
    EXPECT_TRUE(SysIO::IsDir(p.Text()));

    // Without a plug-in folder there is nothing to build the path from and the call reports false.
    // Once set, the folder's trailing separator is not doubled: "/opt/host/plugins/" gives
    // "/opt/host/plugins/param_map.kaldo".
    EXPECT_FALSE(io.PathToParamMapFile(p));
    io.pluginDir.SetString(WithSeparator("/opt/host/plugins/").c_str());
    ASSERT_TRUE(io.PathToParamMapFile(p));
    EXPECT_EQ(S(p), WithSeparator("/opt/host/plugins/param_map.kaldo"));
}

TEST_F(SysIOTest, LogFileFolderIsAlwaysCreated)
{
    Path<char> p;
    // Passing false makes no difference here, unlike with the folder calls: the parent folder is
    // made anyway, so that a log can be opened at once. The log file itself is left to its writer.
    ASSERT_TRUE(SysIO::PathToUsersOstrafenLogFile(p, false));
    EXPECT_EQ(S(p), Pref() + WithSeparator("/kaldo.log"));
    EXPECT_TRUE(SysIO::IsDir(Pref().c_str()));
    EXPECT_FALSE(SysIO::IsFile(p.Text()));
}

TEST_F(SysIOTest, HomeUnsetUsesThePasswordDatabase)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no password database: without HOME its bodies take USERPROFILE";
#else
    unsetenv("HOME");
    passwd* pw = getpwuid(getuid());
    Path<char> p;
    // An account may have no entry or no home folder in the database, for instance in a small
    // container. There is then no expected path to compare with, so the check is left out.
    if (pw && pw->pw_dir && *pw->pw_dir) {
        ASSERT_TRUE(SysIO::PathToUsersOstrafenDir(p, false));
        EXPECT_EQ(S(p), std::string(pw->pw_dir) + "/Library/Preferences/Ostrafen");
    }
    setenv("HOME", "", 1);  // an empty HOME is no home either
    if (pw && pw->pw_dir && *pw->pw_dir) {
        ASSERT_TRUE(SysIO::PathToUsersOstrafenDir(p, false));
        EXPECT_EQ(S(p), std::string(pw->pw_dir) + "/Library/Preferences/Ostrafen");
    }
#endif
}

TEST_F(SysIOTest, SoftwareVersionDirName)
{
    TestSysIO& io = TheTestSysIO();
    // The minor digit is cut, not rounded: 5.99 gives 9. Plain cutting would go wrong for 5.3,
    // which is stored slightly low: 5.3 - 5 is 0.29999999999999982, and ten times that cuts to 2.
    // The rows 5.3 and 12.7 catch such a loss, while 5.51 and 5.99 catch rounding up.
    const std::pair<double, const char*> cases[] = {
        {5.51, "ver5.5"}, {6.0, "ver6.0"}, {5.3, "ver5.3"}, {5.99, "ver5.9"}, {12.7, "ver12.7"}};
    for (auto [v, want] : cases) {
        io.softwareVersion = v;
        EXPECT_EQ(S(io.SoftwareVersionDirName()), want) << v;
    }
}

TEST_F(SysIOTest, RegularFilesAndResolvedPaths)
{
#if defined(_WIN32)
    GTEST_SKIP() << "pipes and symbolic links as POSIX makes them";
#else
    ASSERT_TRUE(SysIO::MakeDir((home / "real/sub").c_str()));
    ASSERT_TRUE(WriteTestFile(home / "real/file", "x"));
    ASSERT_EQ(::mkfifo((home / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((home / "real").c_str(), (home / "link").c_str()), 0);
    EXPECT_TRUE(SysIO::IsRegularFile((home / "real/file").c_str()));
    EXPECT_TRUE(SysIO::IsRegularFile((home / "link/file").c_str()));
    // A pipe counts as a file but not as a regular one. The difference matters to code that reads
    // to the end, because opening a pipe that has no writer can block.
    EXPECT_TRUE(SysIO::IsFile((home / "pipe").c_str()));
    for (const char* no : {"pipe", "real", "missing"}) EXPECT_FALSE(SysIO::IsRegularFile((home / no).c_str())) << no;
    EXPECT_FALSE(SysIO::IsRegularFile(nullptr));

    DynamicString<char> real, out;
    // The expected strings start from the resolved folder and not from home, since the temporary
    // folder may itself lie behind a link, as /tmp does on macOS.
    ASSERT_TRUE(SysIO::ResolvedPath((home / "real").c_str(), real));
    // Links resolved; a missing tail appended as given.
    ASSERT_TRUE(SysIO::ResolvedPath((home / "link/sub").c_str(), out));
    EXPECT_EQ(std::string(out.Text()), std::string(real.Text()) + "/sub");
    // Neither "new" nor "deeper" exists. The part that does, "link", is resolved to "real" and the
    // rest is added to it, so a path can be judged before its folders are made.
    ASSERT_TRUE(SysIO::ResolvedPath((home / "link/new/deeper").c_str(), out));
    EXPECT_EQ(std::string(out.Text()), std::string(real.Text()) + "/new/deeper");
    EXPECT_FALSE(SysIO::ResolvedPath(nullptr, out));
#endif
}

TEST_F(SysIOTest, MakeDir)
{
    std::string deep = home / "a/b/c";
    EXPECT_TRUE(SysIO::MakeDir(deep.c_str()));
    EXPECT_TRUE(SysIO::IsDir(deep.c_str()));
    EXPECT_TRUE(SysIO::MakeDir(deep.c_str()));  // all exist
    // A trailing separator must not count as one more, nameless level.
    EXPECT_TRUE(SysIO::MakeDir((deep + "/").c_str()));
    ASSERT_TRUE(WriteTestFile(home / "file", "x"));
    // A file in the middle of the path stops the call, whether one level is missing below it or
    // two.
    EXPECT_FALSE(SysIO::MakeDir((home / "file/sub").c_str()));
    EXPECT_FALSE(SysIO::MakeDir((home / "file/sub/more").c_str()));
    EXPECT_FALSE(SysIO::MakeDir(""));
    EXPECT_FALSE(SysIO::MakeDir(nullptr));
    // The root exists already and so succeeds, whereas empty and null paths name no folder and
    // fail.
    EXPECT_TRUE(SysIO::MakeDir("/"));
    EXPECT_TRUE(SysIO::IsFile((home / "file").c_str()));
    EXPECT_FALSE(SysIO::IsDir((home / "file").c_str()));
    EXPECT_FALSE(SysIO::IsFile((home / "a").c_str()));
    EXPECT_FALSE(SysIO::IsFile((home / "missing").c_str()));
    EXPECT_TRUE(SysIO::DelFile((home / "file").c_str()));
    // The second delete finds nothing and reports false, so callers can't treat the result as "the
    // file is gone".
    EXPECT_FALSE(SysIO::DelFile((home / "file").c_str()));
    // This has to come before c is removed: afterwards b would be empty and the delete would
    // succeed.
    EXPECT_FALSE(SysIO::DelDir((home / "a/b").c_str()));  // not empty
    EXPECT_TRUE(SysIO::DelDir(deep.c_str()));
}

// root/{a.txt, b.s2d}, root/sub/{c.txt, deep/e.txt}, root/Tools.app/{inner.txt, x/}, root/app/d.txt
class ScanTest : public SysIOTest {
protected:
    void SetUp() override
    {
        // The base part runs first, since root is built from the home folder that it checks.
        SysIOTest::SetUp();
        root = home / "root";
        // The empty entry stands for root itself.
        for (const char* d : {"", "/sub", "/sub/deep", "/Tools.app", "/Tools.app/x", "/app"})
            ASSERT_TRUE(SysIO::MakeDir((root + d).c_str()));
        // Each file holds its own relative path as content, so the copy tests can check a target
        // against its name and notice two files swapped.
        for (const char* f :
             {"/a.txt", "/b.s2d", "/sub/c.txt", "/sub/deep/e.txt", "/Tools.app/inner.txt", "/app/d.txt"})
            ASSERT_TRUE(WriteTestFile(root + f, f));
    }
    // Keeps the container's order, which the depth-first checks depend on. It works for file and
    // folder records alike, as both have a fullPath.
    template <class W>
    static std::vector<std::string> Paths(const Container<W>& c)
    {
        std::vector<std::string> v;
        for (int i = 0; i < c.Count(); ++i) v.push_back(c[i]->fullPath);
        return v;
    }
    std::string root;
};

TEST_F(ScanTest, FilesOwnBeforeSubFoldersAndBundlesNotEntered)
{
    Container<WFILE> files;
    SysIO::ScanFiles(files, root.c_str(), "*", true);
    std::vector<std::string> got = Paths(files);
    // Six files were made, and inner.txt is left out because it lies in a bundle. The size is
    // asserted fatally because the next lines take the first two entries without looking.
    ASSERT_EQ(got.size(), 5u);
    // A set, because the order of entries within one folder comes from the file system and is not
    // fixed; only the rule that a folder's own files come first is.
    std::set<std::string> own(got.begin(), got.begin() + 2);
    EXPECT_EQ(own, (std::set<std::string>{root + "/a.txt", root + "/b.s2d"}));
    std::set<std::string> all(got.begin(), got.end());
    EXPECT_TRUE(all.count(root + "/app/d.txt"));  // "app" is no bundle
    EXPECT_TRUE(all.count(root + "/sub/deep/e.txt"));
    EXPECT_FALSE(all.count(root + "/Tools.app/inner.txt"));
    // Within sub, its own file comes before deep's.
    auto c = std::find(got.begin(), got.end(), root + "/sub/c.txt");
    auto e = std::find(got.begin(), got.end(), root + "/sub/deep/e.txt");
    EXPECT_LT(c, e);
    for (int i = 0; i < files.Count(); ++i) {
        const char* slash = std::strrchr(files[i]->fullPath, '/');
        // The name must equal what follows the last separator. A separator is sure to be found,
        // since the full paths begin with root.
        EXPECT_STREQ(files[i]->name, slash + 1);
    }

    Container<WFILE> txt;
    SysIO::ScanFiles(txt, root.c_str(), "*.txt", false);
    EXPECT_EQ(Paths(txt), std::vector<std::string>{root + "/a.txt"});
    Container<WFILE> none;
    // A missing folder gives an empty list. The caller gets no other sign, so it can't tell this
    // apart from a folder without matches.
    SysIO::ScanFiles(none, (root + "/missing").c_str(), "*", true);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(ScanTest, DirectoriesListBundlesWithoutEnteringThem)
{
    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, root.c_str(), "*", true);
    std::vector<std::string> got = Paths(dirs);
    std::set<std::string> all(got.begin(), got.end());
    // The bundle itself is listed but its sub-folder x is not, which leaves four of the five
    // folders below root.
    EXPECT_EQ(all, (std::set<std::string>{root + "/sub", root + "/sub/deep", root + "/Tools.app", root + "/app"}));
    // Depth first: deep follows sub directly.
    auto s = std::find(got.begin(), got.end(), root + "/sub");
    // Must hold before the iterator is advanced and read. One step further is still inside the
    // list, as the set check has shown that other folders are there.
    ASSERT_NE(s, got.end());
    EXPECT_EQ(*(s + 1), root + "/sub/deep");

    Container<WDIR> apps;
    // "*.app" needs the dot, so the folder "app" does not match.
    SysIO::ScanDirectories(apps, root.c_str(), "*.app", true);
    EXPECT_EQ(Paths(apps), std::vector<std::string>{root + "/Tools.app"});
}

TEST_F(ScanTest, TrailingSeparatorDoubledOnlyByFileScans)
{
    // File scans join folder, separator and name without looking at the folder's end, so "root/"
    // gives "root//a.txt". Folder scans drop the extra separator and give "root/sub". Code that
    // compares paths from both kinds of scan should pass the folder without one.
    std::string slashed = root + "/";
    Container<WFILE> files;
    SysIO::ScanFiles(files, slashed.c_str(), "a.txt", false);
    EXPECT_EQ(Paths(files), std::vector<std::string>{root + "//a.txt"});
    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, slashed.c_str(), "sub", false);
    EXPECT_EQ(Paths(dirs), std::vector<std::string>{root + "/sub"});
}

TEST_F(ScanTest, EntriesOver258BytesAreSkipped)
{
    std::string folder = home / "long";
    ASSERT_TRUE(SysIO::MakeDir(folder.c_str()));
    // Longest name that still fits: 258 bytes less the folder and one separator. A folder of 40
    // bytes leaves 217, and 40 + 1 + 217 is 258.
    size_t fit = 258 - folder.size() - 1;
    // The name one byte longer must still be one the file system accepts, and the usual limit is
    // 255 bytes. A folder that is too long makes the unsigned subtraction wrap to a huge number,
    // which this line stops as well.
    ASSERT_LT(fit, 255u);
    std::string ok(fit, 'f'), over(fit + 1, 'f');
    ASSERT_TRUE(WriteTestFile(folder + "/" + ok, ""));
    ASSERT_TRUE(WriteTestFile(folder + "/" + over, ""));
    ASSERT_TRUE(SysIO::MakeDir((folder + "/" + std::string(fit, 'd')).c_str()));
    ASSERT_TRUE(SysIO::MakeDir((folder + "/" + std::string(fit + 1, 'd')).c_str()));
    Container<WFILE> files;
    SysIO::ScanFiles(files, folder.c_str(), "*", false);
    EXPECT_EQ(Paths(files), std::vector<std::string>{folder + "/" + ok});
    EXPECT_EQ(std::strlen(files[0]->fullPath), 258u);
    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, folder.c_str(), "*", false);
    EXPECT_EQ(Paths(dirs), std::vector<std::string>{folder + "/" + std::string(fit, 'd')});
}

TEST_F(ScanTest, RecordsSortByFullPath)
{
    Container<WFILE> files;
    SysIO::ScanFiles(files, root.c_str(), "*", true);
    // The sort takes an inclusive last index, hence Count() - 1 below. With fewer than two records
    // the order check would prove nothing.
    ASSERT_GT(files.Count(), 1);
    SortCont(files.ArrayM(), 0, files.Count() - 1);
    std::vector<std::string> got = Paths(files);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    // The paths share the prefix root, so the first differing byte decides. Against "app/d.txt" it
    // is '.' before 'p', which puts a.txt first.
    EXPECT_EQ(got.front(), root + "/a.txt");
}

TEST_F(SysIOTest, TextFileStatusCodes)
{
    DynamicString<char> t("old");
    std::string empty = home / "empty.txt";
    ASSERT_TRUE(WriteTestFile(empty, ""));
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDACSTR(empty.c_str(), t), 0);
    // The count includes the closing zero, so an empty text counts 1. It also shows that the
    // earlier "old" was replaced.
    EXPECT_EQ(t.Count(), 1);
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDACSTR(home.Dir().c_str(), t), 1);
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDACSTR((home / "missing").c_str(), t), 1);
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDACSTR((home / "missing/x").c_str(), t), 1);

    std::string written = home / "w.txt";
    // An empty text still creates the file, and the closing zero is not written: the file has no
    // bytes.
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR(written.c_str(), DynamicString<char>("")), 0);
    EXPECT_TRUE(SysIO::IsFile(written.c_str()));
    EXPECT_EQ(ReadTestFile(written), "");
    // The accented letter is two bytes in UTF-8 and must pass through both directions unchanged,
    // as must the line end.
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR(written.c_str(), DynamicString<char>("h\xC3\xA9llo\n")), 0);
    EXPECT_EQ(ReadTestFile(written), "h\xC3\xA9llo\n");
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDASTR(written.c_str(), t), 0);
    EXPECT_EQ(S(t), "h\xC3\xA9llo\n");
    // Writing answers 4 both for a missing parent folder and for a folder in the file's place,
    // where reading answers 1 for such paths.
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR((home / "missing/x").c_str(), t), 4);
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR(home.Dir().c_str(), t), 4);

    // The length is given because the literal alone would end at its zero byte. All five bytes
    // reach the disk, so FileSize reports 5 further down although the text read back is "ab".
    ASSERT_TRUE(WriteTestFile(written, std::string("ab\0cd", 5)));
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDACSTR(written.c_str(), t), 0);
    EXPECT_EQ(S(t), "ab");  // ends at the first zero byte

    // Both variables start at values the checks reject, so a call that reports success without
    // filling them in is noticed.
    std::uint64_t size = 99;
    long mtime = 0;
    EXPECT_EQ(SysIO::FileSize(written.c_str(), size), 0);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(SysIO::LastModifTime(written.c_str(), mtime), 0);
    EXPECT_GT(mtime, 1600000000L);
    EXPECT_EQ(SysIO::FileSize(home.Dir().c_str(), size), 1);
    EXPECT_EQ(SysIO::FileSize((home / "missing").c_str(), size), 1);
    EXPECT_EQ(SysIO::LastModifTime((home / "missing").c_str(), mtime), 1);
    std::string longName = home / std::string(300, 'n');
    EXPECT_EQ(SysIO::FileSize(longName.c_str(), size), 2);  // a name too long is another failure
    EXPECT_EQ(SysIO::DetectExeBits(written.c_str()), -1);

#if !defined(_WIN32)  // POSIX permissions
    // Root may read a file whatever its permission bits say, so the check holds only for an
    // ordinary user.
    if (geteuid() != 0) {
        // Takes away the owner's right to read, which gives 3 and not the 1 of a missing file. The
        // file can still be removed later, as that needs rights on its folder only.
        chmod(written.c_str(), 0);
        EXPECT_EQ(SysIO::ReadTextUTF8FileToDACSTR(written.c_str(), t), 3);
    }
#endif
}

TEST_F(SysIOTest, FileKindsAndKeys)
{
    SysIO& io = TheTestSysIO();
    EXPECT_EQ(io.FileFilterToMask(FileFilter_All), nullptr);
    EXPECT_STREQ(io.FileFilterToMask(FileFilter_Text), "txt");
    EXPECT_STREQ(io.FileFilterToMask(FileFilter_Shape1D), "s1d");
    EXPECT_STREQ(io.FileFilterToMask(FileFilter_Shape2D), "s2d");
    EXPECT_STREQ(io.FileFilterToMask(FileFilter_Shape3D), "s3d");
    EXPECT_STREQ(io.FileFilterToMask(FileFilter_Document), "kaldo");
    // An unknown filter gives an empty mask, while FileFilter_All gives null. A caller must test
    // for null before it reads the mask as text.
    EXPECT_STREQ(io.FileFilterToMask(e_FileFilter(9)), "");
    for (int k = 0; k < 6; ++k) EXPECT_STREQ(io.FileFilterToName(e_FileFilter(k)), "");

    for (int k = 0; k < 4; ++k) EXPECT_FALSE(SysIO::IsKeyPressed(e_Key(k)));
    // This provider says yes to whatever it is asked, so the false results for 3 and -1 must come
    // from a range check in IsKeyPressed itself.
    auto old = SysIO::SetKeyStateProvider([](e_Key) { return true; });
    EXPECT_TRUE(SysIO::IsKeyPressed(Key_Shift));
    EXPECT_TRUE(SysIO::IsKeyPressed(Key_Alt));
    EXPECT_FALSE(SysIO::IsKeyPressed(e_Key(3)));
    EXPECT_FALSE(SysIO::IsKeyPressed(e_Key(-1)));
    SysIO::SetKeyStateProvider(old);
    EXPECT_FALSE(SysIO::IsKeyPressed(Key_Control));
}

TEST_F(SysIOTest, CpyFileModesAndFailures)
{
    std::string src = home / "src.txt", dst = home / "dst.txt";
    ASSERT_TRUE(WriteTestFile(src, "new content"));
    ASSERT_TRUE(WriteTestFile(dst, "old"));
    // Keeping an existing target counts as success, so true does not mean that the contents match.
    // Where no target exists, as with fresh.txt, the same mode copies.
    EXPECT_TRUE(SysIO::CpyFile(src.c_str(), dst.c_str(), FileOvr_Keep));
    EXPECT_EQ(ReadTestFile(dst), "old");
    EXPECT_TRUE(SysIO::CpyFile(src.c_str(), dst.c_str(), FileOvr_Overwrite));
    EXPECT_EQ(ReadTestFile(dst), "new content");
    std::string fresh = home / "fresh.txt";
    EXPECT_TRUE(SysIO::CpyFile(src.c_str(), fresh.c_str(), FileOvr_Keep));
    EXPECT_EQ(ReadTestFile(fresh), "new content");

    std::string big(300000, 'x');
    // Every seventh byte gets a changing letter: 'a' at 0, 'h' at 7, 'o' at 14. A block lost,
    // repeated or moved during the copy then shows as a difference, which a run of equal bytes
    // would hide.
    for (size_t i = 0; i < big.size(); i += 7) big[i] = char('a' + i % 26);
    ASSERT_TRUE(WriteTestFile(src, big));
    EXPECT_TRUE(SysIO::CpyFile(src.c_str(), dst.c_str(), FileOvr_Overwrite));
    EXPECT_EQ(ReadTestFile(dst), big);

    // Failures are reported.
    EXPECT_FALSE(SysIO::CpyFile((home / "missing").c_str(), dst.c_str(), FileOvr_Overwrite));
    EXPECT_FALSE(SysIO::CpyFile(src.c_str(), (home / "missing/dst").c_str(), FileOvr_Overwrite));
    EXPECT_FALSE(SysIO::CpyFile(home.Dir().c_str(), fresh.c_str(), FileOvr_Overwrite));
    ASSERT_TRUE(SysIO::MakeDir((home / "adir").c_str()));
    EXPECT_FALSE(SysIO::CpyFile(src.c_str(), (home / "adir").c_str(), FileOvr_Overwrite));
    // Onto itself: refused, the data stays.
    EXPECT_FALSE(SysIO::CpyFile(src.c_str(), src.c_str(), FileOvr_Overwrite));
    // Opening the target for writing would empty a file that is also the source, so the refusal
    // must come before that.
    EXPECT_EQ(ReadTestFile(src), big);
#if !defined(_WIN32)  // a symbolic link needs a privilege on Windows
    // A planted link at the destination is not followed.
    std::string victim = home / "victim.txt", link = home / "link.txt";
    ASSERT_TRUE(WriteTestFile(victim, "keep"));
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    EXPECT_FALSE(SysIO::CpyFile(src.c_str(), link.c_str(), FileOvr_Overwrite));
    EXPECT_EQ(ReadTestFile(victim), "keep");
#endif
}

struct Notice {
    bool create;
    std::string src, dst;
    // Compares the flag and both paths, which lets std::find and the EXPECT macros take a whole
    // notice.
    bool operator==(const Notice&) const = default;
};

class RecordingCallback : public SysIOInfoCallback {
public:
    void Info(bool create, const char* src, const char* dst) override
    {
        // The texts are copied so that they can be read after the call. A null path becomes
        // "(none)", because a std::string must not be built from null and folder notices carry no
        // source.
        notices.push_back({create, src ? src : "(none)", dst ? dst : "(none)"});
    }
    std::vector<Notice> notices;
};

TEST_F(ScanTest, CopyDeleteByAndDeleteRecursive)
{
    std::string dst = home / "copy";
    ASSERT_TRUE(SysIO::MakeDir(dst.c_str()));
    RecordingCallback cb;
    EXPECT_TRUE(SysIO::CpyDirContent(root.c_str(), dst.c_str(), FileOvr_Overwrite, &cb));
    for (const char* f : {"/a.txt", "/b.s2d", "/sub/c.txt", "/sub/deep/e.txt", "/Tools.app/inner.txt", "/app/d.txt"})
        EXPECT_EQ(ReadTestFile(dst + f), f) << f;
    // Copying goes into bundles, unlike scanning: even the empty folder x arrives.
    EXPECT_TRUE(SysIO::IsDir((dst + "/Tools.app/x").c_str()));
    // Every file copy is announced with its source; folders are announced as created.
    EXPECT_NE(
        std::find(cb.notices.begin(), cb.notices.end(), Notice{true, root + "/a.txt", dst + WithSeparator("/a.txt")}),
        cb.notices.end());
    EXPECT_NE(std::find(cb.notices.begin(), cb.notices.end(), Notice{true, "(none)", dst + WithSeparator("/sub")}),
              cb.notices.end());
    // Six files and five folders: sub, sub/deep, Tools.app, Tools.app/x and app. The target itself
    // was made beforehand and is not announced.
    EXPECT_EQ(cb.notices.size(), 6u + 5u);

    // A second copy in mode 1 keeps changed targets; folders exist, so nothing is created.
    ASSERT_TRUE(WriteTestFile(dst + "/a.txt", "changed"));
    cb.notices.clear();
    EXPECT_TRUE(SysIO::CpyDirContent(root.c_str(), dst.c_str(), FileOvr_Keep, &cb));
    EXPECT_EQ(ReadTestFile(dst + "/a.txt"), "changed");
    // Files are announced even when the target is kept, so the six notices do not mean six files
    // written.
    EXPECT_EQ(cb.notices.size(), 6u);

    // Remove what a copy of root put there; other files stay.
    ASSERT_TRUE(WriteTestFile(dst + "/sub/extra.txt", "mine"));
    cb.notices.clear();
    // Goes by the names found in the source and not by content: a.txt is removed although it now
    // reads "changed", while extra.txt has no counterpart in root and stays.
    EXPECT_TRUE(SysIO::DelDirContentBySrc(root.c_str(), dst.c_str(), true, &cb));
    EXPECT_FALSE(SysIO::IsFile((dst + "/a.txt").c_str()));
    EXPECT_FALSE(SysIO::IsDir((dst + "/app").c_str()));
    EXPECT_EQ(ReadTestFile(dst + "/sub/extra.txt"), "mine");
    EXPECT_TRUE(SysIO::IsDir((dst + "/sub").c_str()));  // not empty: kept
    for (const Notice& n : cb.notices) EXPECT_FALSE(n.create);

    cb.notices.clear();
    EXPECT_TRUE(SysIO::DelDirRecursive(dst.c_str(), &cb));
    EXPECT_FALSE(SysIO::IsDir(dst.c_str()));
    ASSERT_FALSE(cb.notices.empty());
    // A folder can be removed only once it is empty, so the top folder's notice comes last.
    EXPECT_EQ(cb.notices.back(), (Notice{false, "(none)", dst}));
    EXPECT_FALSE(SysIO::DelDirRecursive(dst.c_str(), nullptr));
}

TEST_F(ScanTest, CopyFailuresAreReported)
{
    // A target inside the source, or the source itself, is refused before anything is copied.
    EXPECT_FALSE(SysIO::CpyDirContent(root.c_str(), (root + "/sub").c_str(), FileOvr_Overwrite, nullptr));
    // The target need not exist to be refused. Its path is resolved as far as it does exist and is
    // then found to lie below the source.
    EXPECT_FALSE(SysIO::CpyDirContent(root.c_str(), (root + "/new/inner").c_str(), FileOvr_Overwrite, nullptr));
    EXPECT_FALSE(SysIO::CpyDirContent(root.c_str(), (root + "/").c_str(), FileOvr_Overwrite, nullptr));
    // Here the source is spelled with "..", so comparing the two texts would miss that both are
    // the same folder.
    EXPECT_FALSE(SysIO::CpyDirContent((root + "/sub/..").c_str(), root.c_str(), FileOvr_Overwrite, nullptr));
    // Had the copy begun before the check, a.txt would now lie in sub.
    EXPECT_FALSE(SysIO::IsFile((root + "/sub/a.txt").c_str()));
    // A sibling whose name starts like the source is not inside it.
    std::string sibling = root + "2";
    EXPECT_TRUE(SysIO::MakeDir(sibling.c_str()));
    EXPECT_TRUE(SysIO::CpyDirContent(root.c_str(), sibling.c_str(), FileOvr_Overwrite, nullptr));
    // A file that cannot be written fails the copy.
    std::string dst = home / "blocked";
    ASSERT_TRUE(SysIO::MakeDir((dst + "/a.txt").c_str()));  // a folder where a file should go
    EXPECT_FALSE(SysIO::CpyDirContent(root.c_str(), dst.c_str(), FileOvr_Overwrite, nullptr));
    // A sub-folder that cannot be created fails it too.
    std::string dst2 = home / "blocked2";
    ASSERT_TRUE(SysIO::MakeDir(dst2.c_str()));
    ASSERT_TRUE(WriteTestFile(dst2 + "/sub", "file in the way"));
    EXPECT_FALSE(SysIO::CpyDirContent(root.c_str(), dst2.c_str(), FileOvr_Overwrite, nullptr));
}

struct Started {
    std::string program;
    std::vector<std::string> argv;
};
// Global because the starter is a plain function and has nowhere of its own to keep what it saw.
// It holds the latest start only.
Started g_started;

bool RecordStart(const char* program, const char* const* argv)
{
    g_started.program = program;
    g_started.argv.clear();
    // The argument list has no count and ends at a null pointer. Its first entry, the program
    // path, is recorded too.
    for (; *argv; ++argv) g_started.argv.push_back(*argv);
    return true;
}

TEST_F(SysIOTest, ExecuteWithoutShell)
{
    auto old = SysIO::SetProgramStarter(&RecordStart);
    std::string bundle = home / "My Tool.app";
    ASSERT_TRUE(SysIO::MakeDir(bundle.c_str()));
    EXPECT_TRUE(
        SysIO::Execute(Path<char>(bundle.c_str(), false), DynamicString<char>("-x \"two words\" ;rm $(id)"), false));
    // Bundles are where paths are "/"-separated; on Windows the folder is the program named.
    const std::string inside = kPathSeparator == '/' ? bundle + "/Contents/MacOS/My Tool" : bundle;
    EXPECT_EQ(g_started.program, inside);
    // Quotes group words and are then dropped, so "two words" is one argument. With no shell in
    // between, ";rm" and "$(id)" arrive as ordinary text. The program within the bundle takes the
    // bundle's name without ".app".
    EXPECT_EQ(g_started.argv, (std::vector<std::string>{inside, "-x", "two words", ";rm", "$(id)"}));
    // A path that is no bundle is started as given, and empty arguments leave just the program
    // path in the list.
    EXPECT_TRUE(SysIO::Execute(Path<char>("/usr/bin/env", false), DynamicString<char>(""), true));
    EXPECT_EQ(g_started.argv, std::vector<std::string>{"/usr/bin/env"});
    EXPECT_FALSE(SysIO::Execute(Path<char>(), DynamicString<char>("x"), false));
    // The real starter has to be back before the next calls, or they would only be recorded.
    SysIO::SetProgramStarter(old);

    // The real starter: a missing program is reported, an existing one starts.
    EXPECT_FALSE(SysIO::Execute(Path<char>((home / "no-such-program").c_str(), false), DynamicString<char>(""), false));
    // Not every system keeps this program in /bin, so the check runs only where it exists.
    if (SysIO::IsFile("/bin/true")) {
        EXPECT_TRUE(SysIO::Execute(Path<char>("/bin/true", false), DynamicString<char>("a b"), false));
    }
}

// Global so that launchers without captures can reach it; shared by the two tests that install
// one.
std::vector<std::string> g_urls;

TEST_F(SysIOTest, WebPageGoesToTheLauncher)
{
    auto old = Web::SetLauncher([](const char* url) {
        g_urls.push_back(url);
        return true;
    });
    TheTestSysIO().GetWeb().OpenWebPage("https://example.org/a?b=c d");
    TheTestSysIO().GetWebM().OpenWebPage(nullptr);
    Web::SetLauncher(old);
    // The address arrives unescaped, blank included, and the null page never reaches the launcher:
    // there is one entry, not two.
    EXPECT_EQ(g_urls, std::vector<std::string>{"https://example.org/a?b=c d"});
}

// A document opens through the launcher without a table's own service; a table's document,
// program path and clock come first, an injected clock before the table's.
TEST_F(SysIOTest, DocumentsProgramPathAndClockThroughTheTableWhenItHasThem)
{
    // The list may still hold the address from the web page test.
    g_urls.clear();
    auto old = Web::SetLauncher([](const char* url) {
        g_urls.push_back(url);
        return true;
    });
    EXPECT_TRUE(SysIO::OpenWithDefaultPrg(DynamicString<char>("/docs/plan.pdf")));
    EXPECT_FALSE(SysIO::OpenWithDefaultPrg(DynamicString<char>("")));
    EXPECT_EQ(g_urls, std::vector<std::string>{"/docs/plan.pdf"});

    // The braces set the other entries to null, so the table takes over just the three services
    // assigned below.
    SysIOPlatform table{};
    table.OpenWithDefaultPrg = [](const char* document) { return std::strcmp(document, "C:\\a.pdf") == 0; };
    table.PathToCurrentExe = [](Path<char>& path) {
        path.SetString("C:\\Maxon\\host.exe");
        return true;
    };
    table.Ticks = [] { return 1.234; };
    // The table is kept by pointer, not copied. It is a local here, so the previous one must be
    // back before this function returns.
    const SysIOPlatform* previous = SysIO::SetSysIOPlatform(&table);
    EXPECT_TRUE(SysIO::OpenWithDefaultPrg(DynamicString<char>("C:\\a.pdf")));
    // The service's own false is handed on; there is no second try through the launcher.
    EXPECT_FALSE(SysIO::OpenWithDefaultPrg(DynamicString<char>("C:\\b.pdf")));
    Path<char> exe;
    EXPECT_TRUE(SysIO::PathToCurrentExe(exe));
    EXPECT_STREQ(exe.Text(), "C:\\Maxon\\host.exe");
    EXPECT_EQ(SysIO::Ticks(), 1.234);
    // The table still answers 1.234 at this point, so 7.0 shows that the injected clock is asked
    // first.
    const SysIO::TicksSource source = SysIO::SetTicksSource([] { return 7.0; });
    EXPECT_EQ(SysIO::Ticks(), 7.0);
    SysIO::SetTicksSource(source);
    SysIO::SetSysIOPlatform(previous);
    Web::SetLauncher(old);
    EXPECT_EQ(g_urls.size(), 1u);  // the table's document never reached the launcher
    EXPECT_NE(SysIO::Ticks(), 1.234);
}

TEST_F(SysIOTest, BundleWalk)
{
    // The nearest enclosing bundle wins: from X.app inside Y.app the result is X.app. Doubled
    // separators after the name are dropped, relative paths work, and a path that is itself a
    // bundle stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"/Apps/X.app/Contents/MacOS/bin", "/Apps/X.app"},
        {"/a/Y.app/b/X.app/Contents/MacOS/x", "/a/Y.app/b/X.app"},
        {"/a/X.app//Contents", "/a/X.app"},
        {"X.app/Contents/MacOS/x", "X.app"},
        {"/Apps/X.app", "/Apps/X.app"},
    };
    for (auto [in, want] : cases) {
        Path<char> p(in, false);
        EXPECT_TRUE(SysIO::FindEnclosingBundle(p)) << in;
        EXPECT_EQ(S(p), want) << in;
    }
    for (const char* in : {"/usr/bin/prog", "/a/app/b", "/a/x.apps/b", "/a/.app.x/b", "", "/"}) {
        Path<char> p(in, false);
        EXPECT_FALSE(SysIO::FindEnclosingBundle(p)) << in;
        // Failure empties the path, so a caller that still needs the original has to keep a copy.
        EXPECT_EQ(p.Length(), 0) << in;
    }
    Path<char> exe;
#if defined(_WIN32)
    ASSERT_TRUE(SysIO::PathToCurrentExe(exe));  // no bundles: the program itself
    EXPECT_EQ(S(exe).substr(S(exe).size() - 4), ".exe");
#else
    EXPECT_FALSE(SysIO::PathToCurrentExe(exe));  // the test program lies in no bundle
#endif
}

TEST_F(SysIOTest, ClockDateAndUser)
{
    double t0 = SysIO::Ticks();
    Thread::Sleep(20, nullptr);
    double t1 = SysIO::Ticks();
    EXPECT_GE(t1 - t0, 0.0185);  // 20 ms less at most one truncated millisecond
    double ms = t0 * 1000.0;
    // Adding a half and cutting gives the nearest whole number. The small tolerance is for seconds
    // stored in binary, where the product with 1000 may miss the whole number slightly.
    EXPECT_NEAR(ms, double((long long)(ms + 0.5)), 1e-6);  // whole milliseconds
    DynamicString<char> d;
    SysIO::DateUTC(d);
    EXPECT_TRUE(MatchesShape(S(d), "99.99.9999")) << S(d);

#if defined(_WIN32)
    const char* const user = "USERNAME";
#else
    const char* const user = "USER";
#endif
    const char* old = getenv(user);
    // Copied now, because the pointer from getenv may no longer be valid once the variable is
    // changed below.
    std::string saved = old ? old : "";
    SetTestEnv(user, "m\xC3\xBCller");
    SysIO::CurrentUserName(d);
    EXPECT_EQ(S(d), "m\xC3\xBCller");
    SetTestEnv(user, nullptr);
    // The result still holds the earlier name here, so a length of 0 shows that a missing variable
    // clears it.
    SysIO::CurrentUserName(d);
    EXPECT_EQ(d.Length(), 0);
    // If the variable was not set at the start, the unset above has already restored that state.
    if (old) SetTestEnv(user, saved.c_str());
}

// The latch lets one error through per use: only while clear, and showing sets it.
TEST_F(SysIOTest, TheMessageLatchShowsOneErrorUntilCleared)
{
    TestSysIO& io = TheTestSysIO();
    EXPECT_FALSE(io.IsMessageLatched());
    EXPECT_TRUE(io.MessageErrorLatched("Mesh is not editable!", "first"));
    EXPECT_TRUE(io.IsMessageLatched());
    EXPECT_FALSE(io.MessageErrorLatched("Mesh is not editable!", "second"));
    io.MessageWarning("w", "");  // the plain messages pass the latch by
    io.ClearMessageLatch();
    EXPECT_TRUE(io.MessageErrorLatched("Mesh is not editable!", "third"));
    // Three and not four: the refused "second" is not recorded, so the list holds "first", the
    // warning and "third".
    ASSERT_EQ(io.messages.Count(), 3);
    EXPECT_EQ(io.messages[0]->kind, TestSysIO::Error);
    EXPECT_EQ(S(io.messages[0]->text2), "first");
    EXPECT_EQ(io.messages[1]->kind, TestSysIO::Warning);
    EXPECT_EQ(S(io.messages[2]->text2), "third");
    io.Reset();
    EXPECT_FALSE(io.IsMessageLatched());
}

TEST_F(SysIOTest, DialogsAndMessagesOfTheTestHost)
{
    TestSysIO& io = TheTestSysIO();
    io.MessageInfo("a", "b");
    io.MessageError("c", nullptr);
    // Answers are used up in order. The first question takes this 1; the second finds none left
    // and gets 0, which is cancel.
    io.okCancelAnswers.Add(1);
    EXPECT_EQ(io.MessageOkCancel("q", ""), 1);
    EXPECT_EQ(io.MessageOkCancel("q", ""), 0);
    ASSERT_EQ(io.messages.Count(), 4);
    EXPECT_EQ(io.messages[1]->kind, TestSysIO::Error);
    EXPECT_EQ(S(io.messages[0]->text2), "b");

    // Open, save and text dialogs draw on one list, so answers must be added in the order in which
    // the dialogs will run.
    io.AddAnswer(true, "/picked/file.s2d");
    io.AddAnswer(false, nullptr);
    io.AddAnswer(true, "typed");
    Path<char> p("unchanged", false);
    EXPECT_TRUE(io.OpenFileDialog(p, "Open", FileFilter_Shape2D));
    EXPECT_EQ(S(p), "/picked/file.s2d");
    EXPECT_FALSE(io.SaveFileDialog(p, "Save", FileFilter_All));
    EXPECT_EQ(S(io.GetStringDialog("Name")), "typed");
    EXPECT_EQ(io.GetStringDialog("Again").Count(), 0);  // nothing scripted: cancelled
    // Titles are recorded for cancelled dialogs too: Open, Save, Name and Again.
    EXPECT_EQ(io.dialogTitles.Count(), 4);

    // The base bodies that the test host keeps.
    ColorVec<float> c = io.ColorDialog(ColorVec<float>(1, 1, 1, 1), "Colour");
    EXPECT_EQ(c.x + c.y + c.z + c.w, 0.0f);
    EXPECT_EQ(&io.GetWeb(), &io.GetWebM());
}

TEST_F(SysIOTest, BFileConvertsLengths)
{
    TheTestSysIO().unitScale = 2.0;  // one host unit is 2 m
    std::string path = home / "values.txt";
    BFile f;
    double v = 0;
    Vec3<double> p(0, 0, 0);
    // A file object with nothing loaded refuses to read and does not yield a zero.
    EXPECT_FALSE(f.ReadDBLuni(v));
    EXPECT_FALSE(f.Commit()) << "nothing to save";
    ASSERT_TRUE(f.Create(path.c_str()));
    f.WriteDBLuni(1.5);
    f.WriteVEC3Duni(Vec3<double>(1, -2, 0.25));
    EXPECT_TRUE(f.Commit());
    // Lengths are scaled on the way out and back: 1.5 units become 3.000000 in the file and are
    // read as 1.5 again. Each write makes one line, and a vector's three numbers share theirs.
    EXPECT_EQ(ReadTestFile(path), "3.000000\n2.000000 -4.000000 0.500000\n");
    ASSERT_TRUE(f.Load(path.c_str()));
    EXPECT_TRUE(f.ReadDBLuni(v));
    EXPECT_EQ(v, 1.5);
    EXPECT_TRUE(f.ReadVEC3Duni(p));
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, -2.0);
    EXPECT_EQ(p.z, 0.25);
    // A number the file does not contain, which shows that a failed read leaves the variable
    // alone, both at the end of the file and on text that is no number.
    v = 7;
    EXPECT_FALSE(f.ReadDBLuni(v));  // end of file
    EXPECT_EQ(v, 7.0);

    ASSERT_TRUE(WriteTestFile(path, "abc\n"));
    ASSERT_TRUE(f.Load(path.c_str()));
    EXPECT_FALSE(f.ReadDBLuni(v));  // no number
    EXPECT_EQ(v, 7.0);
    EXPECT_FALSE(f.Load((home / "missing.txt").c_str()));
}

}  // namespace

namespace {

// A platform table that records which services reached it.
std::vector<std::string> g_platformCalls;

// These do nothing to the disk. Open returns null while rename and remove claim success, so the
// test can tell whose answer it received.
constexpr SysIOFileCalls kRecordingFiles = {
    [](const char* p, const char* mode) -> std::FILE* {
        g_platformCalls.push_back(std::string("open ") + p + " " + mode);
        return nullptr;
    },
    [](const char* from, const char* to) {
        g_platformCalls.push_back(std::string("rename ") + from + " " + to);
        return true;
    },
    [](const char* p) {
        g_platformCalls.push_back(std::string("remove ") + p);
        return true;
    },
};

// Returns the table by value, so the caller owns it and must keep it alive while it is installed.
// Files points to a constant at namespace scope and stays valid after the return.
SysIOPlatform RecordingPlatform()
{
    SysIOPlatform t{};
    t.Files = &kRecordingFiles;
    t.PathToUsersOstrafenDir = [](Path<char>& p, bool) {
        g_platformCalls.push_back("user");
        p.SetString("U");
        return true;
    };
    t.PathToUsersOstrafenPlatfVerDir = [](SysIO& io, Path<char>& p, bool) {
        g_platformCalls.push_back(std::string("platfver ") + io.PlatfFullName());
        p.SetString("V");
        return true;
    };
    t.FileFilterToMask = [](e_FileFilter) {
        g_platformCalls.push_back("mask");
        return "M";
    };
    t.FileFilterToName = [](e_FileFilter) {
        g_platformCalls.push_back("name");
        return "N";
    };
    t.MakeDir = [](const char* p) {
        g_platformCalls.push_back(std::string("mkdir ") + p);
        return true;
    };
    t.IsDir = [](const char*) {
        g_platformCalls.push_back("isdir");
        return true;
    };
    t.IsFile = [](const char*) {
        g_platformCalls.push_back("isfile");
        return true;
    };
    t.ScanFiles = [](Container<WFILE>&, const char*, const char*, bool) { g_platformCalls.push_back("files"); };
    t.ScanDirectories = [](Container<WDIR>&, const char*, const char*, bool) { g_platformCalls.push_back("dirs"); };
    t.IsKeyPressed = [](e_Key) {
        g_platformCalls.push_back("key");
        return true;
    };
    t.ColorDialog = [](const ColorVec<float>&, const char*) {
        g_platformCalls.push_back("colour");
        return ColorVec<float>(1.0f, 0.0f, 0.0f, 1.0f);
    };
    return t;
}

}  // namespace

TEST_F(SysIOTest, PlatformTableTakesOverItsServicesAndNullRestoresPosix)
{
    SysIO& io = TheTestSysIO();
    const SysIOPlatform table = RecordingPlatform();
    g_platformCalls.clear();
    // No table may be installed at the start. The test ends by installing null, which would
    // otherwise not be the earlier state.
    ASSERT_EQ(SysIO::SetSysIOPlatform(&table), nullptr);

    Path<char> p;
    Container<WFILE> files;
    Container<WDIR> dirs;
    EXPECT_TRUE(SysIO::PathToUsersOstrafenDir(p, false));
    EXPECT_EQ(S(p), "U");
    EXPECT_TRUE(io.PathToUsersOstrafenPlatfVerDir(p, false));
    EXPECT_EQ(S(p), "V");
    // The table has no service for this path. The call asks for the version folder, which is why
    // "platfver" appears twice in the log, and then adds the file name.
    EXPECT_TRUE(io.PathToLangCfg(p, false));  // composed from the table's folder, a Windows path
    EXPECT_EQ(S(p), "V\\lang.cfg");
    EXPECT_STREQ(io.FileFilterToMask(FileFilter_Text), "M");
    EXPECT_STREQ(io.FileFilterToName(FileFilter_Text), "N");
    EXPECT_TRUE(SysIO::MakeDir("x"));
    EXPECT_EQ(SysIO::OpenFile("x", "rb"), nullptr);
    EXPECT_TRUE(SysIO::RenameFile("x", "y"));
    EXPECT_TRUE(SysIO::DelFile("y"));
    EXPECT_TRUE(SysIO::IsDir("x"));
    EXPECT_TRUE(SysIO::IsFile("x"));
    SysIO::ScanFiles(files, "x", "*", false);
    SysIO::ScanDirectories(dirs, "x", "*", false);
    // With a table the range check is passed by: 7 reaches the service, whereas a key provider
    // would never see it.
    EXPECT_TRUE(SysIO::IsKeyPressed(e_Key(7)));  // the table decides every value
    EXPECT_EQ(io.ColorDialog(ColorVec<float>(0.0f, 0.0f, 0.0f, 0.0f), "t").A(), 1.0f);
    // Compares the whole log, so a service called twice, in another order or not at all makes the
    // test fail.
    EXPECT_EQ(g_platformCalls, (std::vector<std::string>{"user", "platfver LightWave", "platfver LightWave", "mask",
                                                         "name", "mkdir x", "open x rb", "rename x y", "remove y",
                                                         "isdir", "isfile", "files", "dirs", "key", "colour"}));

    // A table with one service leaves the others to the POSIX bodies.
    SysIOPlatform partial{};
    partial.MakeDir = table.MakeDir;
    EXPECT_EQ(SysIO::SetSysIOPlatform(&partial), &table);
    g_platformCalls.clear();
    const std::string dir = home / "made";
    EXPECT_TRUE(SysIO::MakeDir(dir.c_str()));
    // The two calls now go different ways: MakeDir to the table, which only claims success, and
    // IsDir to the real disk, where nothing was made.
    EXPECT_FALSE(SysIO::IsDir(dir.c_str()));  // the table made nothing
    EXPECT_EQ(io.FileFilterToMask(FileFilter_All), nullptr);
    EXPECT_EQ(g_platformCalls, std::vector<std::string>{"mkdir " + dir});

    // Both tables are locals, so the pointer has to be cleared before the function returns. The
    // same MakeDir call then creates the folder for real.
    EXPECT_EQ(SysIO::SetSysIOPlatform(nullptr), &partial);
    EXPECT_TRUE(SysIO::MakeDir(dir.c_str()));
    EXPECT_TRUE(SysIO::IsDir(dir.c_str()));
    EXPECT_FALSE(SysIO::IsKeyPressed(Key_Shift));
    EXPECT_EQ(io.ColorDialog(ColorVec<float>(1.0f, 1.0f, 1.0f, 1.0f), "t").A(), 0.0f);
}
