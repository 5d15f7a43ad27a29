// The installer's file operations, one case table each, over the Win32 stand-in and (the Windows
// build) over the real calls under wine: refusals by read-only files, locks by a handle without
// sharing. Cases that need a refused folder, a junction or a file above the text limit run over
// the stand-in only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "core/foundation/SafeSave.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinC4dServices.h"
#include "platform/windows/WinSysIO.h"
#include "platform/windows/WinWide.h"
#include "testing/setup/SetupHost.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#endif

namespace {

#if defined(_WIN32)
// A constant and not only a macro, so branches on it are compiled in both builds and just one of
// them runs. Calls that name win32_standin still have to sit behind #if, since a plain if would
// compile them for Windows too.
constexpr bool kStandIn = false;
#else
constexpr bool kStandIn = true;
#endif

// Every case lives below this folder; "%" in a case's path stands for it.
std::string Root()
{
#if defined(_WIN32)
    return std::string(SetupSandbox()) + "\\ops";
#else
    return "C:\\ops";
#endif
}

std::string R(const std::string& path)
{
    std::string out;
    for (char c : path) out += c == '%' ? Root() : std::string(1, c);
    return out;
}

// Writes through SysIO::OpenFile, so the installed platform table is in use here too. The length
// comes from bytes.size(): zero bytes inside the text are written, and an empty string gives an
// empty file and true.
bool Put(const std::string& path, const std::string& bytes)
{
    std::FILE* f = SysIO::OpenFile(R(path).c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed after a short write as well; its own result
    // counts because buffered bytes may fail only at that point.
    return std::fclose(f) == 0 && ok;
}

std::string Get(const std::string& path)
{
    std::FILE* f = SysIO::OpenFile(R(path).c_str(), "rb");
    if (!f) return "<none>";
    std::string text;
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    return text;
}

// SetFileAttributesW sets the whole group of attributes at once, so passing FILE_ATTRIBUTE_NORMAL
// takes read-only away again. A path that cannot be converted gives false before the call is made.
bool Attributes(const std::string& path, DWORD attributes)
{
    WinWideText wide(R(path).c_str());
    return wide.Ok() && SetFileAttributesW(wide.Units(), attributes) != FALSE;
}

// The refused steps the handler got, and what it answers.
struct RefusalCall {
    WinRefusedStep step;
    // Copies of the handler's texts, so a test can compare them after the operation has returned.
    // A null argument is kept as "".
    std::string path, second;
};
// Filled by RecordRefusal in the order of the calls. SetUp empties it, and the table tests empty
// it again for each case, after they have rebuilt the root folder.
std::vector<RefusalCall> g_refusals;
// True tells the operation that somebody else has done the step. It is taken at its word: in the
// copy table a refused copy answered with true succeeds although the destination still holds
// "old".
bool g_refusalAnswer = false;
// What the handler does before it answers true (the elevated helper's own step).
void (*g_refusalAction)(const RefusalCall&) = nullptr;

// A free function that keeps its state in the globals above. Null paths are replaced before the
// strings are built, since std::string cannot be made from a null pointer. The action runs only
// ahead of a true answer, so the step's effect is there when the operation goes on.
bool RecordRefusal(WinRefusedStep step, const char* path, const char* second)
{
    g_refusals.push_back({step, path ? path : "", second ? second : ""});
    if (g_refusalAnswer && g_refusalAction) g_refusalAction(g_refusals.back());
    return g_refusalAnswer;
}

// One Info call as a value. The defaulted comparison lets a whole vector of lines be checked at
// once, the order included.
struct Line {
    bool create;
    std::string src, dst;
    bool operator==(const Line&) const = default;
};
// googletest finds this operator by argument-dependent lookup, so it has to stay in Line's
// namespace; without it a mismatch would print raw bytes instead of paths.
std::ostream& operator<<(std::ostream& os, const Line& l)
{
    return os << (l.create ? "+" : "-") << " [" << l.src << "] " << l.dst;
}

// Appends each report as it comes in, over several operations too, so a test that reuses the
// object has to clear it. A null text is kept as "<null>" and so differs from an empty one.
class Lines final : public SysIOInfoCallback {
public:
    void Info(bool create, const char* src, const char* dst) override
    {
        lines.push_back({create, src ? src : "<null>", dst ? dst : "<null>"});
    }
    std::vector<Line> lines;
};

// An empty src stands for a folder being made, which is reported without a source: Made("",
// "%\\D\\s1") expects a null source and the expanded folder.
Line Made(const std::string& src, const std::string& dst) { return {true, src.empty() ? "<null>" : R(src), R(dst)}; }
Line Gone(const std::string& dst) { return {false, "<null>", R(dst)}; }

// Gives each test the installer's platform table, an empty root folder and a recording refusal
// handler. The clean-up runs before and after a test, so files left by an aborted run do not reach
// the next one.
class WinFileOpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because the steps below already go through SysIO: MakeDir in both builds,
        // and on Windows the deletion in Clean.
        SysIO::SetSysIOPlatform(WinSysIOPlatform(WinBuild_Installer));
        Clean();
        ASSERT_TRUE(SysIO::MakeDir(Root().c_str())) << Root();
        g_refusals.clear();
        g_refusalAnswer = false;
        g_refusalAction = nullptr;
        // The handler before the test is kept and put back by TearDown, so recording ends with the
        // test.
        m_previous = SetRefusalHandler(&RecordRefusal);
    }
    void TearDown() override
    {
        SetRefusalHandler(m_previous);
        Clean();
    }

    // A handle without sharing (the stand-in's lock table).
    void Lock(const std::string& path)
    {
#if defined(_WIN32)
        WinWideText wide(R(path).c_str());
        // Share mode 0 makes other opens for reading, writing or deleting fail for as long as this
        // handle lives, those of Put and Get included. OPEN_EXISTING needs the file to be there
        // already.
        HANDLE h = CreateFileW(wide.Units(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
        m_locks.push_back(h);
#else
        win32_standin::LockPath(R(path).c_str());
#endif
    }
    void ReadOnly(const std::string& path)
    {
        ASSERT_TRUE(Attributes(path, FILE_ATTRIBUTE_READONLY)) << path;
        // Noted so that Clean can make the file writable again on Windows, where a read-only file
        // would hold up the deletion of the root folder.
        m_readOnly.push_back(path);
    }
    // The result is ignored on purpose: Clean calls this for paths that the test may have removed
    // in the meantime.
    void Writable(const std::string& path) { Attributes(path, FILE_ATTRIBUTE_NORMAL); }

    // A destination that CopyFileW refuses with ERROR_ACCESS_DENIED: a read-only file (wine,
    // running as root, lets a copy and a move over a read-only file through, so there a folder
    // in the file's place).
    void RefusedTarget(const std::string& path)
    {
#if defined(_WIN32)
        SysIO::DelFile(R(path).c_str());
        ASSERT_TRUE(SysIO::MakeDir(R(path).c_str())) << path;
#else
        ReadOnly(path);
#endif
    }
    void Unrefuse(const std::string& path)
    {
#if defined(_WIN32)
        SysIO::DelDir(R(path).c_str());
#else
        Writable(path);
#endif
    }
    // Closes every lock (the stand-in forgets them with its other test state).
    void Unlock()
    {
#if defined(_WIN32)
        for (HANDLE h : m_locks) CloseHandle(h);
        m_locks.clear();
#else
        win32_standin::Reset();
#endif
    }

    void Clean()
    {
#if defined(_WIN32)
        for (HANDLE h : m_locks) CloseHandle(h);
        for (const std::string& p : m_readOnly) Writable(p);
        // Without a handler the deletions of the clean-up cannot add entries to g_refusals or be
        // answered as if a helper had done them.
        const WinRefusalHandler handler = SetRefusalHandler(nullptr);
        SysIO::DelDirRecursive(Root().c_str(), nullptr);
        SetRefusalHandler(handler);
#else
        std::error_code ec;
        // The overload with an error code does not throw for a failed removal, and a root that is
        // not there yet is no error.
        std::filesystem::remove_all(std::string(SetupSandbox()) + "/C/ops", ec);
        win32_standin::Reset();
#endif
        // Clean runs several times in one test; without this the next run would close the same
        // handles again.
        m_locks.clear();
        m_readOnly.clear();
    }

    std::vector<HANDLE> m_locks;
    // Paths as the tests wrote them, with "%", because Writable expands them itself.
    std::vector<std::string> m_readOnly;
    WinRefusalHandler m_previous = nullptr;
};

bool Dir(const std::string& path) { return SysIO::IsDir(R(path).c_str()); }
bool File(const std::string& path) { return SysIO::IsFile(R(path).c_str()); }

#if !defined(_WIN32)
// The stand-in's sandbox path of a Windows path.
std::string Posix(const std::string& path)
{
    // For host calls such as symlink and truncate, which need a real path of the sandbox. A path
    // that cannot be mapped gives "".
    char out[4096];
    return win32_standin::MapPath(R(path).c_str(), out, sizeof out) ? out : "";
}
#endif

// ---- MakeDir -----------------------------------------------------------------------------------

struct MakeDirCase {
    const char* path;
    // Skips the row on Windows, where the test has no means to refuse a folder and a row may name
    // a place outside the root.
    bool standInOnly;
    std::vector<const char*> refused;  // levels refused to _wmkdir
    std::vector<const char*> files;    // files there first
    bool handlerAnswers;
    bool result;
    // This list and the next are checked with Dir, so a file of that name counts as absent.
    std::vector<const char*> there;
    std::vector<const char*> absent;
    std::vector<const char*> handed;  // levels the handler got
};

// The last two rows differ only in the handler's answer. "%\\r" is made, then "%\\r\\s" is refused
// and handed on. With false the walk ends there and the result is false; with true the handler's
// action has made the level, and the walk goes on to make "%\\r\\s\\t".
const MakeDirCase kMakeDirCases[] = {
    {"", false, {}, {}, false, false, {}, {}, {}},
    {"%\\a\\b", false, {}, {}, false, true, {"%\\a", "%\\a\\b"}, {}, {}},
    // The drive is never tried: refusing it changes nothing.
    {"C:\\a\\b", true, {"C:"}, {}, false, true, {"C:\\a", "C:\\a\\b"}, {}, {}},
    // The first attempt is for the empty text before the backslash.
    {"\\x", false, {}, {}, false, false, {}, {"C:\\x"}, {}},
    // One component holding the drive's colon: nothing to make.
    {"C:/kaldo_fwd/b", false, {}, {}, false, true, {}, {"C:\\kaldo_fwd"}, {}},
    {"%", false, {}, {}, false, true, {"%"}, {}, {}},
    {"%\\f", false, {}, {"%\\f"}, false, false, {}, {}, {}},
    {"%\\f\\g", false, {}, {"%\\f"}, false, false, {}, {}, {}},
    // A refused level: without the helper's answer the walk ends, the levels made stay.
    {"%\\r\\s\\t", true, {"%\\r\\s"}, {}, false, false, {"%\\r"}, {"%\\r\\s"}, {"%\\r\\s"}},
    {"%\\r\\s\\t", true, {"%\\r\\s"}, {}, true, true, {"%\\r\\s\\t"}, {}, {"%\\r\\s"}},
};

TEST_F(WinFileOpsTest, MakeDirMakesEachLevelAfterTheDrive)
{
    for (const MakeDirCase& c : kMakeDirCases) {
        if (c.standInOnly && !kStandIn) continue;
        // Each row starts from an empty root. The refusals are cleared only after the root is made
        // again, so they hold the steps of the tested call alone.
        Clean();
        SysIO::MakeDir(Root().c_str());
        g_refusals.clear();
        g_refusalAnswer = c.handlerAnswers;
#if !defined(_WIN32)
        for (const char* r : c.refused) win32_standin::RefusePathFor(win32_standin::RefuseMakeDir, R(r).c_str());
        // Makes the level with the host's mkdir, which the refusal set above does not cover.
        // Without it a true answer would leave the next level without a parent folder. The lambda
        // captures nothing, as a plain function pointer requires.
        g_refusalAction = [](const RefusalCall& call) {
            char out[4096];
            if (win32_standin::MapPath(call.path.c_str(), out, sizeof out)) ::mkdir(out, 0777);
        };
#endif
        for (const char* f : c.files) ASSERT_TRUE(Put(f, "x")) << f;
        EXPECT_EQ(SysIO::MakeDir(R(c.path).c_str()), c.result) << c.path;
        for (const char* t : c.there) EXPECT_TRUE(Dir(t)) << c.path << ": " << t;
        for (const char* a : c.absent) EXPECT_FALSE(Dir(a)) << c.path << ": " << a;
        std::vector<std::string> handed;
        for (const RefusalCall& r : g_refusals) {
            EXPECT_EQ(r.step, WinRefused_MakeDir);
            handed.push_back(r.path);
        }
        std::vector<std::string> expected;
        for (const char* h : c.handed) expected.push_back(R(h));
        // Comparing the full lists also catches a level handed on twice, in another order or not
        // at all.
        EXPECT_EQ(handed, expected) << c.path;
    }
    EXPECT_FALSE(SysIO::MakeDir(nullptr));
}

// ---- listings ----------------------------------------------------------------------------------

TEST_F(WinFileOpsTest, ListingsGiveAFoldersFilesBeforeItsSubfoldersDotAndHiddenNamesIncluded)
{
    ASSERT_TRUE(SysIO::MakeDir(R("%\\L\\sub\\deep").c_str()));
    ASSERT_TRUE(SysIO::MakeDir(R("%\\L\\.hid").c_str()));
    for (const char* f : {"%\\L\\b.txt", "%\\L\\a.txt", "%\\L\\.dot", "%\\L\\h.sys", "%\\L\\sub\\c.txt",
                          "%\\L\\sub\\deep\\d.txt", "%\\L\\.hid\\e.txt"})
        ASSERT_TRUE(Put(f, "x")) << f;
    // Neither attribute may hide the file from the listing: h.sys is one of the four files
    // expected directly in the folder.
    ASSERT_TRUE(Attributes("%\\L\\h.sys", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));

    Container<WFILE> files;
    SysIO::ScanFiles(files, R("%\\L").c_str(), "*", true);
    std::vector<std::string> got;
    for (int i = 0; i < files.Count(); ++i) got.push_back(files[i]->fullPath);
    // The system's order within a folder (NTFS's by name here; wine's may differ): each folder's
    // own files first, then each subfolder's, depth first.
    auto level = [&](size_t from, size_t n) {
        return std::vector<std::string>(got.begin() + from, got.begin() + from + n);
    };
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // Has to be an ASSERT: level() cuts got by position without a check, and a shorter list would
    // be read past its end.
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(sorted(level(0, 4)), sorted({R("%\\L\\.dot"), R("%\\L\\a.txt"), R("%\\L\\b.txt"), R("%\\L\\h.sys")}));
    const std::vector<std::string> rest = level(4, 3);
    // Gives the position within the last three entries, or 3 for a path that is not among them;
    // "less than 3" below therefore means that the file was listed.
    const auto at = [&](const std::string& p) { return std::find(rest.begin(), rest.end(), R(p)) - rest.begin(); };
    EXPECT_EQ(at("%\\L\\sub\\deep\\d.txt"), at("%\\L\\sub\\c.txt") + 1);  // a folder's files before its subfolder's
    EXPECT_LT(at("%\\L\\.hid\\e.txt"), 3);
    if (kStandIn) {
        EXPECT_EQ(level(0, 4),
                  (std::vector<std::string>{R("%\\L\\.dot"), R("%\\L\\a.txt"), R("%\\L\\b.txt"), R("%\\L\\h.sys")}));
        EXPECT_EQ(rest, (std::vector<std::string>{R("%\\L\\.hid\\e.txt"), R("%\\L\\sub\\c.txt"),
                                                  R("%\\L\\sub\\deep\\d.txt")}));
    }
    Container<WDIR> dirs;
    SysIO::ScanDirectories(dirs, R("%\\L").c_str(), "*", true);
    std::vector<std::string> names;
    for (int i = 0; i < dirs.Count(); ++i) names.push_back(dirs[i]->name);
    // Compared after sorting, so only the names and their number are checked here, not the order
    // of the folders.
    EXPECT_EQ(sorted(names), (std::vector<std::string>{".hid", "deep", "sub"}));
}

// ---- CpyFile -----------------------------------------------------------------------------------

struct CpyFileCase {
    const char* name;
    e_FileOvrMode mode;
    // False leaves the destination missing, which is how FileOvr_Keep is shown to copy when there
    // is nothing to keep.
    bool destination;  // an old destination file
    char hold;         // 'l' locked destination, 'r' read-only destination, 'm' missing source
    bool handlerAnswers;
    bool result;
    const char* content;  // of the destination afterwards
    // Whether the handler got the step, exactly once and with both paths.
    bool handed;
};

// The locked row has a handler that would answer true, yet expects failure and no call: a lock is
// not handed on. The last row expects true with "old" still in place, because no action is set
// here and the handler's word alone makes the copy count as done.
const CpyFileCase kCpyFileCases[] = {
    {"new", FileOvr_Overwrite, false, 0, false, true, "new", false},
    {"overwrite", FileOvr_Overwrite, true, 0, false, true, "new", false},
    {"keep", FileOvr_Keep, true, 0, false, true, "old", false},
    {"keep, none there", FileOvr_Keep, false, 0, false, true, "new", false},
    {"missing source", FileOvr_Overwrite, true, 'm', false, false, "old", false},
    {"locked destination", FileOvr_Overwrite, true, 'l', true, false, "old", false},
    {"read-only destination, no helper", FileOvr_Overwrite, true, 'r', false, false, "old", true},
    {"read-only destination, helper", FileOvr_Overwrite, true, 'r', true, true, "old", true},
};

TEST_F(WinFileOpsTest, CpyFileFailsForEveryFailureAndHandsOnRefusals)
{
    for (const CpyFileCase& c : kCpyFileCases) {
        Clean();
        SysIO::MakeDir(Root().c_str());
        g_refusals.clear();
        g_refusalAnswer = c.handlerAnswers;
        if (c.hold != 'm') {
            ASSERT_TRUE(Put("%\\src", "new"));
        }
        if (c.destination) {
            ASSERT_TRUE(Put("%\\dst", "old"));
        }
        // The hold comes after both files are written, since Put could not write a destination
        // that is already locked or refused.
        if (c.hold == 'l') Lock("%\\dst");
        if (c.hold == 'r') RefusedTarget("%\\dst");
        EXPECT_EQ(SysIO::CpyFile(R("%\\src").c_str(), R("%\\dst").c_str(), c.mode), c.result) << c.name;
        if (c.hold != 'l' && (kStandIn || c.hold != 'r')) {
            EXPECT_EQ(Get("%\\dst"), c.content) << c.name;
        }
        // An ASSERT because the checks below read entry 0.
        ASSERT_EQ(g_refusals.size(), c.handed ? 1u : 0u) << c.name;
        if (c.handed) {
            EXPECT_EQ(g_refusals[0].step, WinRefused_CopyFile);
            EXPECT_EQ(g_refusals[0].path, R("%\\src"));
            EXPECT_EQ(g_refusals[0].second, R("%\\dst"));
        }
    }
}

// ---- CpyDirContent -----------------------------------------------------------------------------

TEST_F(WinFileOpsTest, CpyDirContentReportsBeforeEachStepAndStopsAtTheFirstFailedFile)
{
    ASSERT_TRUE(SysIO::MakeDir(R("%\\S\\s1\\s2").c_str()));
    ASSERT_TRUE(SysIO::MakeDir(R("%\\D").c_str()));
    // Each file holds its own path as text, so a copy that ended up under the wrong name would
    // show in its content.
    for (const char* f : {"%\\S\\a", "%\\S\\b", "%\\S\\c", "%\\S\\s1\\x", "%\\S\\s1\\s2\\y"}) ASSERT_TRUE(Put(f, f));
    ASSERT_TRUE(Put("%\\D\\b", "old"));
    RefusedTarget("%\\D\\b");

    Lines lines;
    EXPECT_FALSE(SysIO::CpyDirContent(R("%\\S").c_str(), R("%\\D").c_str(), FileOvr_Overwrite, &lines));
    // The line for b is there although its copy failed, which shows that the report precedes the
    // step. Nothing follows it: c is not reported and, as checked below, neither c nor s1 exists
    // in the destination.
    EXPECT_EQ(lines.lines, (std::vector<Line>{Made("%\\S\\a", "%\\D\\a"), Made("%\\S\\b", "%\\D\\b")}));
    EXPECT_EQ(Get("%\\D\\a"), "%\\S\\a");
    if (kStandIn) {
        EXPECT_EQ(Get("%\\D\\b"), "old");
    }
    EXPECT_FALSE(File("%\\D\\c"));
    EXPECT_FALSE(Dir("%\\D\\s1"));

    Unrefuse("%\\D\\b");
    // Lines keeps adding, so the two reports of the failed run have to go before the full run is
    // compared.
    lines.lines.clear();
    EXPECT_TRUE(SysIO::CpyDirContent(R("%\\S").c_str(), R("%\\D").c_str(), FileOvr_Overwrite, &lines));
    if (kStandIn) {
        EXPECT_EQ(lines.lines,
                  (std::vector<Line>{Made("%\\S\\a", "%\\D\\a"), Made("%\\S\\b", "%\\D\\b"), Made("%\\S\\c", "%\\D\\c"),
                                     Made("", "%\\D\\s1"), Made("%\\S\\s1\\x", "%\\D\\s1\\x"), Made("", "%\\D\\s1\\s2"),
                                     Made("%\\S\\s1\\s2\\y", "%\\D\\s1\\s2\\y")}));
    } else {
        // Five files and the two folders s1 and s1\\s2. The destination folder was there before
        // and gets no line.
        EXPECT_EQ(lines.lines.size(), 7u);
    }
    EXPECT_EQ(Get("%\\D\\s1\\s2\\y"), "%\\S\\s1\\s2\\y");
    EXPECT_EQ(Get("%\\D\\b"), "%\\S\\b");
    // Into itself it would never end.
    EXPECT_FALSE(SysIO::CpyDirContent(R("%\\S").c_str(), R("%\\S\\s1").c_str(), FileOvr_Overwrite, nullptr));
}

// ---- deletions ---------------------------------------------------------------------------------

TEST_F(WinFileOpsTest, DelDirContentBySrcDeletesOnlyTheSourcesNames)
{
    // "n" is a file in the source and a folder in the destination, "gone" exists in the source
    // only, and "keep" and "f\\own" in the destination only. Each of these is a name the deletion
    // has to leave alone or pass by.
    for (const char* d : {"%\\S\\f", "%\\S\\e", "%\\D\\f", "%\\D\\n", "%\\D\\e"})
        ASSERT_TRUE(SysIO::MakeDir(R(d).c_str())) << d;
    for (const char* f : {"%\\S\\a", "%\\S\\gone", "%\\S\\n", "%\\S\\f\\g", "%\\S\\f\\h", "%\\D\\a", "%\\D\\keep",
                          "%\\D\\n\\inside", "%\\D\\f\\g", "%\\D\\f\\h", "%\\D\\f\\own"})
        ASSERT_TRUE(Put(f, "x")) << f;
    ReadOnly("%\\D\\f\\h");  // inside a subfolder: passed over

    Lines lines;
    EXPECT_TRUE(SysIO::DelDirContentBySrc(R("%\\S").c_str(), R("%\\D").c_str(), true, &lines));
    EXPECT_FALSE(File("%\\D\\a"));
    EXPECT_TRUE(File("%\\D\\keep"));
    EXPECT_TRUE(File("%\\D\\n\\inside"));  // the source has a file of that name
    EXPECT_FALSE(File("%\\D\\f\\g"));
    EXPECT_TRUE(File("%\\D\\f\\h"));
    EXPECT_TRUE(File("%\\D\\f\\own"));
    EXPECT_TRUE(Dir("%\\D\\f"));   // still holds files of its own
    EXPECT_FALSE(Dir("%\\D\\e"));  // empty: removed
    // "gone" and "n" give no line, as there is no such file to delete. "f\\h" and "f" have lines
    // although both stay: the report comes before the attempt, h is read-only, and f still holds h
    // and own.
    const std::vector<Line> expected = {Gone("%\\D\\a"), Gone("%\\D\\e"), Gone("%\\D\\f\\g"), Gone("%\\D\\f\\h"),
                                        Gone("%\\D\\f")};
    if (kStandIn) {
        EXPECT_EQ(lines.lines, expected);
    }
    // The one refusal is that of "f\\h". The handler answered false, and the call above still
    // returned true, so a failure inside a subfolder does not fail the whole operation.
    ASSERT_EQ(g_refusals.size(), 1u);
    EXPECT_EQ(g_refusals[0].step, WinRefused_DeleteFile);

    // A file directly in the destination that cannot go stops it.
    ASSERT_TRUE(Put("%\\D\\a", "x"));
    Lock("%\\D\\a");
    EXPECT_FALSE(SysIO::DelDirContentBySrc(R("%\\S").c_str(), R("%\\D").c_str(), false, nullptr));
}

TEST_F(WinFileOpsTest, DelDirRecursiveRemovesTheTreeAndAJunctionAsALink)
{
    EXPECT_FALSE(SysIO::DelDirRecursive(R("%\\missing").c_str(), nullptr));
    ASSERT_TRUE(SysIO::MakeDir(R("%\\T\\sub").c_str()));
    ASSERT_TRUE(Put("%\\T\\a", "x"));
    ASSERT_TRUE(Put("%\\T\\sub\\b", "x"));
#if !defined(_WIN32)
    ASSERT_TRUE(SysIO::MakeDir(R("%\\target").c_str()));
    ASSERT_TRUE(Put("%\\target\\kept", "x"));
    // A symbolic link plays the junction. Following it would delete target\\kept, which is checked
    // below; only the link itself may go.
    ASSERT_EQ(::symlink(Posix("%\\target").c_str(), (Posix("%\\T") + "/j").c_str()), 0);
#endif
    Lines lines;
    EXPECT_TRUE(SysIO::DelDirRecursive(R("%\\T").c_str(), &lines));
    EXPECT_FALSE(Dir("%\\T"));
    // The expected order is files and links of a folder, then the content of each subfolder, then
    // that subfolder, and the top folder last, since a folder can be removed only once it is
    // empty.
    std::vector<Line> expected = {Gone("%\\T\\a")};
    if (kStandIn) expected.push_back(Gone("%\\T\\j"));
    for (const Line& l : {Gone("%\\T\\sub\\b"), Gone("%\\T\\sub"), Gone("%\\T")}) expected.push_back(l);
    EXPECT_EQ(lines.lines, expected);
    if (kStandIn) {
        EXPECT_TRUE(File("%\\target\\kept"));
    }

    // A locked file stops it, with the helper's answer.
    ASSERT_TRUE(SysIO::MakeDir(R("%\\U").c_str()));
    ASSERT_TRUE(Put("%\\U\\a", "x"));
    Lock("%\\U\\a");
    g_refusals.clear();
    EXPECT_FALSE(SysIO::DelDirRecursive(R("%\\U").c_str(), nullptr));
    // Unlike a copy onto a locked file, the deletion of one does reach the handler, with the path
    // of the file and not of the folder.
    ASSERT_EQ(g_refusals.size(), 1u);
    EXPECT_EQ(g_refusals[0].step, WinRefused_DeleteFile);
    EXPECT_EQ(g_refusals[0].path, R("%\\U\\a"));
}

// ---- DetectExeBits -----------------------------------------------------------------------------

std::string Exe(size_t size, size_t at, unsigned char a, unsigned char b)
{
    std::string bytes(size, '\x01');
    // At 506 the six bytes still fit, since 506 + 6 = 512. The -1 expected for that row thus comes
    // from the range of offsets looked at and not from a signature cut short.
    if (at + 6 <= size) {
        const unsigned char sig[6] = {0x50, 0x45, 0, 0, a, b};
        std::memcpy(&bytes[at], sig, 6);
    } else if (at + 4 <= size) {
        std::memcpy(&bytes[at], "PE\0\0", 4);
    }
    return bytes;
}

TEST_F(WinFileOpsTest, DetectExeBitsLooksAtOffsetsUpTo505OfTheFirst512Bytes)
{
    // The result depends on more than the signature: the same bytes at 128 give 64 in a file of
    // 512 bytes and -1 in one of 511. For 32 bits only the first of the two bytes counts. The last
    // row matches the first letter at every offset but has no second one.
    const std::tuple<const char*, std::string, int> cases[] = {
        {"64", Exe(512, 128, 0x64, 0x86), 64},
        {"32", Exe(512, 128, 0x4C, 0x01), 32},
        {"32 whatever follows", Exe(4096, 128, 0x4C, 0x77), 32},
        {"short", Exe(511, 128, 0x64, 0x86), -1},
        {"at 505", Exe(512, 505, 0x64, 0x86), 64},
        {"at 506", Exe(512, 506, 0x64, 0x86), -1},
        {"other machine", Exe(512, 128, 0x00, 0x02), -1},
        {"none", std::string(512, 'P'), -1},
    };
    for (const auto& [name, bytes, bits] : cases) {
        ASSERT_TRUE(Put("%\\p.exe", bytes)) << name;
        EXPECT_EQ(SysIO::DetectExeBits(R("%\\p.exe").c_str()), bits) << name;
    }
    EXPECT_EQ(SysIO::DetectExeBits(R("%\\missing.exe").c_str()), -1);
}

// ---- text files --------------------------------------------------------------------------------

TEST_F(WinFileOpsTest, TextReadsTheirCodesAndTheBytesUpToTheFirstZero)
{
    // The length is given because a string built from the literal alone would end at the zero and
    // hold just "ab".
    ASSERT_TRUE(Put("%\\t.txt", std::string("ab\0cd", 5)));
    ASSERT_TRUE(Put("%\\bom.txt", "\xEF\xBB\xBFh\xC3\xA9"));
    ASSERT_TRUE(Put("%\\empty.txt", ""));
    ASSERT_TRUE(Put("%\\locked.txt", "x"));
    Lock("%\\locked.txt");
    // The third value is the text afterwards: "before" means that a failed read left the caller's
    // string alone. A folder gives the same code as a missing file, a locked file one of its own,
    // and a byte order mark stays in the text.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"%\\t.txt", 0, "ab"},   {"%\\bom.txt", 0, "\xEF\xBB\xBFh\xC3\xA9"},
        {"%\\empty.txt", 0, ""}, {"%\\missing.txt", 1, "before"},
        {"%", 1, "before"},      {"%\\locked.txt", 3, "before"},
    };
    for (const auto& [path, code, text] : cases) {
        // Both readers have the same signature and have to agree on every row. Each gets a fresh
        // string, so a text left by the other cannot pass for its own.
        for (auto read : {&SysIO::ReadTextUTF8FileToDACSTR, &SysIO::ReadTextUTF8FileToDASTR}) {
            DynamicString<char> t("before");
            EXPECT_EQ(read(R(path).c_str(), t), code) << path;
            EXPECT_STREQ(t.Text(), text) << path;
        }
    }
#if !defined(_WIN32)
    // A status that cannot be read, and a file above the limit (sparse: nothing is read).
    win32_standin::RefusePath(R("%\\refused.txt").c_str());
    DynamicString<char> t("before");
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDACSTR(R("%\\refused.txt").c_str(), t), 2);
    ASSERT_TRUE(Put("%\\huge.txt", ""));
    // One byte above the limit, the smallest size that is refused. truncate extends the file
    // without writing its content. The same string is used for both failed reads, so the check
    // after them covers both.
    ASSERT_EQ(::truncate(Posix("%\\huge.txt").c_str(), off_t(SysIO::kMaxTextFile + 1)), 0);
    EXPECT_EQ(SysIO::ReadTextUTF8FileToDACSTR(R("%\\huge.txt").c_str(), t), 5);
    EXPECT_STREQ(t.Text(), "before");
#endif
}

TEST_F(WinFileOpsTest, TextWritesReplaceTheOldFileOnlyWhenTheyAreWhole)
{
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR(R("%\\w.txt").c_str(), DynamicString<char>("")), 0);
    EXPECT_EQ(Get("%\\w.txt"), "");
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR(R("%\\w.txt").c_str(), DynamicString<char>("old")), 0);
    EXPECT_EQ(Get("%\\w.txt"), "old");

    // A write that fails keeps the old content.
    SafeSave::SyncFunction sync = SafeSave::SetSyncFunction([](int) {
        errno = EIO;
        return -1;
    });
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR(R("%\\w.txt").c_str(), DynamicString<char>("new")), 6);
    SafeSave::SetSyncFunction(sync);
    EXPECT_EQ(Get("%\\w.txt"), "old");
    // The temporary file next to the target has to be gone after the failure as well.
    EXPECT_FALSE(File("%\\w.txt.tmp"));

    // A file that cannot be replaced (locked; over the stand-in read-only too) is not written.
    Lock("%\\w.txt");
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR(R("%\\w.txt").c_str(), DynamicString<char>("new")), 4);
    // Needed before Get, which could not open the file while it is locked.
    Unlock();
    EXPECT_EQ(Get("%\\w.txt"), "old");
    if (kStandIn) {
        ReadOnly("%\\w.txt");
        EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR(R("%\\w.txt").c_str(), DynamicString<char>("new")), 4);
        EXPECT_EQ(Get("%\\w.txt"), "old");
    }
    // A parent folder that does not exist gives the same code as a file that cannot be replaced;
    // it is not created on the way.
    EXPECT_EQ(SysIO::WriteTextUTF8FileFromDACSTR(R("%\\no\\w.txt").c_str(), DynamicString<char>("x")), 4);
}

// ---- Execute -----------------------------------------------------------------------------------

#if !defined(_WIN32)
TEST_F(WinFileOpsTest, ExecuteAsksTheShellAndElevatesOnlyWhenAsked)
{
    Path<char> program("C:\\Program Files\\LW\\bin\\Modeler.exe");
    EXPECT_TRUE(SysIO::Execute(program, DynamicString<char>("-0 -c"), false));
    // ShellExecute reports success with a value above 32, so 32 is the highest one that has to
    // count as a failure.
    win32_standin::SetShellResult(32);
    EXPECT_FALSE(SysIO::Execute(program, DynamicString<char>(""), true));
    int n = 0;
    const win32_standin::ShellCall* calls = win32_standin::ShellCalls(n);
    // Both calls are recorded, the failed one too. The ASSERT guards the reads by index below.
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(calls[0].ownerNull);
    EXPECT_EQ(calls[0].verb, "<null>");
    EXPECT_EQ(calls[0].file, program.Text());
    EXPECT_EQ(calls[0].parameters, "-0 -c");
    EXPECT_EQ(calls[0].directory, "<null>");
    EXPECT_EQ(calls[0].show, SW_SHOWNORMAL);
    EXPECT_EQ(calls[1].verb, "runas");
    // With this table empty parameters reach the shell as null. The Cinema 4D table passes them on
    // as an empty text, as its own test below expects.
    EXPECT_EQ(calls[1].parameters, "<null>");
}
#endif

// ---- the Cinema 4D build's table ---------------------------------------------------------------

class WinC4dServicesTest : public WinFileOpsTest {
protected:
    void SetUp() override
    {
        // Has to come first, because it installs the installer's table and the recording handler,
        // which the next two lines replace.
        WinFileOpsTest::SetUp();
        SysIO::SetSysIOPlatform(WinSysIOPlatform(WinBuild_C4d));
        SetRefusalHandler(nullptr);  // a plug-in has none
    }
};

TEST_F(WinC4dServicesTest, FileServicesCaseTable)
{
    ASSERT_TRUE(Put("%\\empty.txt", ""));
    ASSERT_TRUE(Put("%\\bom.txt", "\xEF\xBB\xBFhi"));
    ASSERT_TRUE(Put("%\\zero.bin", std::string("ab\0cd", 5)));
    ASSERT_TRUE(SysIO::MakeDir(R("%\\full").c_str()));
    ASSERT_TRUE(Put("%\\full\\f.txt", "x"));
    struct Case {
        const char* path;
        int sizeStatus;
        std::uint64_t size;  // 77: untouched
        bool isFile;
        int readStatus;
        const char* text;  // "untouched": the text kept
    };
    // The size counts every byte of the file: three for the mark and two letters make 5, and
    // zero.bin has 5 although its text ends after "ab". A folder and a missing file give the same
    // results throughout.
    const Case cases[] = {
        {"%\\empty.txt", 0, 0, true, 0, ""},
        {"%\\bom.txt", 0, 5, true, 0, "\xEF\xBB\xBFhi"},
        {"%\\zero.bin", 0, 5, true, 0, "ab"},
        {"%\\full", 1, 77, false, 1, "untouched"},
        {"%\\missing.txt", 1, 77, false, 1, "untouched"},
    };
    for (const Case& c : cases) {
        // Set anew for each row, so a failed call that wrote to it would show.
        std::uint64_t size = 77;
        EXPECT_EQ(SysIO::FileSize(R(c.path).c_str(), size), c.sizeStatus) << c.path;
        EXPECT_EQ(size, c.size) << c.path;
        EXPECT_EQ(SysIO::IsFile(R(c.path).c_str()), c.isFile) << c.path;
        DynamicString<char> text("untouched");
        EXPECT_EQ(SysIO::ReadTextUTF8FileToDACSTR(R(c.path).c_str(), text), c.readStatus) << c.path;
        EXPECT_STREQ(text.Text(), c.text) << c.path;
    }
    // A folder that still holds a file stays; emptied, it goes.
    EXPECT_FALSE(SysIO::DelDir(R("%\\full").c_str()));
    EXPECT_TRUE(Dir("%\\full"));
    EXPECT_TRUE(SysIO::DelFile(R("%\\full\\f.txt").c_str()));
    // The second deletion fails because the file is already gone; a missing file is not taken as
    // success.
    EXPECT_FALSE(SysIO::DelFile(R("%\\full\\f.txt").c_str()));
    EXPECT_TRUE(SysIO::DelDir(R("%\\full").c_str()));
    EXPECT_FALSE(Dir("%\\full"));
}

TEST_F(WinC4dServicesTest, TheProgramsOwnPathWithItsFileName)
{
    Path<char> exe("unchanged");
#if defined(_WIN32)
    ASSERT_TRUE(SysIO::PathToCurrentExe(exe));
    const std::string text = exe.Text();
    // Only parts of the path are checked, as the folder depends on where the test program was
    // built.
    EXPECT_NE(text.find("windows_tests"), std::string::npos) << text;
    EXPECT_NE(text.find(':'), std::string::npos) << text;  // a Windows path
#else
    // The test program lies outside the sandbox: the module's name is set.
    const WCHAR host[] = u"C:\\Maxon\\CINEMA 4D \u00e9.exe";
    // The length leaves out the terminating zero, hence the minus one. The accented letter is one
    // UTF-16 unit in the answer and the two bytes C3 A9 in the expected UTF-8 path.
    win32_standin::SetModuleFileNameAnswer(host, int(std::size(host)) - 1);
    ASSERT_TRUE(SysIO::PathToCurrentExe(exe));
    EXPECT_STREQ(exe.Text(), "C:\\Maxon\\CINEMA 4D \xC3\xA9.exe");
    // A name that does not fit the buffer leaves the path as it was.
    std::vector<WCHAR> longName(300, u'a');
    win32_standin::SetModuleFileNameAnswer(longName.data(), int(longName.size()));
    Path<char> kept("kept");
    EXPECT_FALSE(SysIO::PathToCurrentExe(kept));
    EXPECT_STREQ(kept.Text(), "kept");
#endif
}

TEST_F(WinC4dServicesTest, TicksFromTheSystemTimeInWholeMilliseconds)
{
    // File times count in steps of 100 ns, 10000 to the millisecond. 12345678 steps are 1234.5678
    // ms, cut to 1234 and given as 1.234; 9999 steps are just short of one millisecond and give 0.
    // Nothing is rounded up.
    EXPECT_EQ(WinFileTimeToSeconds(116444736000000000ull + 12345678ull), 1.234);
    EXPECT_EQ(WinFileTimeToSeconds(116444736000000000ull + 9999ull), 0.0);
#if !defined(_WIN32)
    win32_standin::SetSystemTimeAnswer(116444736000000000ull + 12345678ull);
    EXPECT_EQ(SysIO::Ticks(), 1.234);
    // Takes the fixed time away again; with it the two readings below would be equal.
    win32_standin::Reset();
#endif
    const double first = SysIO::Ticks();
    Sleep(1000);
    const double second = SysIO::Ticks();
    EXPECT_GT(first, 1.7e9);  // seconds since 1970, not since the boot
    // Near 1.7e9 a double moves in steps of about 2.4e-7, so the difference of two readings a
    // second apart may come out slightly below 1. The upper bound allows Sleep to overrun by
    // nearly 100 ms.
    EXPECT_GE(second - first, 0.999);
    EXPECT_LT(second - first, 1.1);
    // Holds only if the reading is a whole number of milliseconds, the same rule as in the fixed
    // cases above.
    EXPECT_EQ(std::round(second * 1000.0), second * 1000.0);
}

#if !defined(_WIN32)
TEST_F(WinC4dServicesTest, ProgramStartsAndDocumentsThroughTheShell)
{
    const Path<char> program("C:\\Programs\\tool.exe");
    EXPECT_TRUE(SysIO::Execute(program, DynamicString<char>(""), false));
    EXPECT_TRUE(SysIO::Execute(program, DynamicString<char>("-a b"), true));
    win32_standin::ElevationScript declined;
    // Plays a user who says no to the elevation prompt. The start then has to return false, while
    // the shell call itself is still recorded.
    declined.accept = false;
    win32_standin::ScriptElevation(declined);
    EXPECT_FALSE(SysIO::Execute(program, DynamicString<char>(""), true));
    EXPECT_TRUE(SysIO::OpenWithDefaultPrg(DynamicString<char>("C:\\Docs\\plan.pdf")));
    win32_standin::SetShellResult(31);
    EXPECT_FALSE(SysIO::OpenWithDefaultPrg(DynamicString<char>("C:\\Docs\\plan.pdf")));
    int n = 0;
    const win32_standin::ShellCall* calls = win32_standin::ShellCalls(n);
    ASSERT_EQ(n, 5);
    struct Want {
        const char *verb, *file, *parameters;
    };
    // One row for each call in order, failed ones included: a plain start, an accepted and a
    // declined elevation, and the document opened twice. Programs pass their parameters even when
    // empty; documents pass null.
    const Want want[] = {
        {"<null>", "C:\\Programs\\tool.exe", ""}, {"runas", "C:\\Programs\\tool.exe", "-a b"},
        {"runas", "C:\\Programs\\tool.exe", ""},  {"open", "C:\\Docs\\plan.pdf", "<null>"},
        {"open", "C:\\Docs\\plan.pdf", "<null>"},
    };
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(calls[i].verb, want[i].verb) << i;
        EXPECT_EQ(calls[i].file, want[i].file) << i;
        EXPECT_EQ(calls[i].parameters, want[i].parameters) << i;
        EXPECT_TRUE(calls[i].ownerNull) << i;
        EXPECT_EQ(calls[i].directory, "<null>") << i;
        EXPECT_EQ(calls[i].show, SW_SHOWNORMAL) << i;
    }
    // Only the two elevated starts may prompt, whether accepted or declined; the plain start and
    // the documents must not.
    EXPECT_EQ(win32_standin::ElevationPrompts(), 2);
}
#endif

}  // namespace
