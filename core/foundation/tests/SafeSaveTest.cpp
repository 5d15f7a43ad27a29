#include "core/foundation/SafeSave.h"

#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// POSIX syncs the folder after the rename; Windows writes the rename through instead.
#if defined(_WIN32)
constexpr bool kFolderSynced = false;
#else
constexpr bool kFolderSynced = true;
#endif

bool Save(const std::string& path, const std::string& text, bool written = true)
{
    SafeSave save;
    std::FILE* f = save.Open(path.c_str());
    if (!f) return false;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size()) written = false;
    return save.Commit(written);
}

}  // namespace

TEST(SafeSave, ReplacesOnlyACompleteFile)
{
    TempHome home;
    const std::string path = home / "doc.kaldo";
    EXPECT_EQ(std::string(SafeSave::TempPath(path.c_str()).Text()), path + ".tmp");
    ASSERT_TRUE(Save(path, "first"));
    EXPECT_EQ(ReadTestFile(path), "first");
    EXPECT_FALSE(Exists(path + ".tmp"));

    // A writer that reports a failed write, and one that gives up, keep the old file.
    EXPECT_FALSE(Save(path, "second", false));
    EXPECT_EQ(ReadTestFile(path), "first");
    EXPECT_FALSE(Exists(path + ".tmp"));
    {
        SafeSave save;
        std::FILE* f = save.Open(path.c_str());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(save.Open(path.c_str()), nullptr) << "one save at a time";
        std::fputs("third", f);
    }
    EXPECT_EQ(ReadTestFile(path), "first");
    EXPECT_FALSE(Exists(path + ".tmp"));

#if !defined(_WIN32)  // links and devices as POSIX has them
    // A full disk: the temporary file is a link to the full device.
    ASSERT_EQ(symlink("/dev/full", (path + ".tmp").c_str()), 0);
    EXPECT_FALSE(Save(path, "fourth"));
    EXPECT_EQ(ReadTestFile(path), "first");
    EXPECT_FALSE(Exists(path + ".tmp"));

    // A link to the document keeps linking to the new document.
    const std::string link = home / "link.kaldo";
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    ASSERT_TRUE(Save(link, "fifth"));
    EXPECT_EQ(ReadTestFile(path), "fifth");
    char target[512] = {};
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), path);

    // A device is written directly: its failure is the save's.
    EXPECT_FALSE(Save("/dev/full", "sixth"));
    EXPECT_TRUE(Save("/dev/null", "seventh"));
    EXPECT_FALSE(Exists("/dev/null.tmp"));
#endif
    SafeSave none;
    EXPECT_EQ(none.Open(""), nullptr);
    EXPECT_EQ(none.Open((home / "no/such/folder/x").c_str()), nullptr);
    EXPECT_FALSE(none.Commit(true));
}

namespace {

// A sync step that records what it was asked to sync (the path behind the descriptor) and what
// the target held at that moment, and fails on the call numbered failAt (1-based) with error.
// The path behind a descriptor, as the canonical path names it.
std::string PathOf(int fd)
{
#if defined(_WIN32)
    char name[4096] = {};
    const DWORD n = GetFinalPathNameByHandleA(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), name, sizeof name,
                                              FILE_NAME_NORMALIZED);
    std::string path = n > 0 && n < sizeof name ? std::string(name, n) : std::string("?");
    if (path.rfind("\\\\?\\", 0) == 0) path = path.substr(4);
    return std::filesystem::path(path).generic_string();
#else
    char link[64], name[4096] = {};
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, name, sizeof name - 1);
    return n > 0 ? std::string(name, size_t(n)) : std::string("?");
#endif
}

struct SyncLog {
    struct Call {
        std::string path;
        std::string target;
    };
    static std::vector<Call> calls;
    static std::string target;
    static int failAt;
    static int error;
    static int Sync(int fd)
    {
        calls.push_back(Call{PathOf(fd), ReadTestFile(target)});
        if (int(calls.size()) == failAt) {
            errno = error;
            return -1;
        }
        return 0;
    }
};
std::vector<SyncLog::Call> SyncLog::calls;
std::string SyncLog::target;
int SyncLog::failAt = 0;
int SyncLog::error = 0;

class SafeSaveSync : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_home / "doc.kaldo";
        ASSERT_TRUE(Save(m_path, "old"));
        SyncLog::calls.clear();
        SyncLog::target = m_path;
        SyncLog::failAt = 0;
        m_previous = SafeSave::SetSyncFunction(&SyncLog::Sync);
    }
    void TearDown() override { SafeSave::SetSyncFunction(m_previous); }

    TempHome m_home;
    std::string m_path;
    SafeSave::SyncFunction m_previous = nullptr;
};

}  // namespace

TEST_F(SafeSaveSync, TheFileIsSyncedBeforeTheRenameAndTheFolderAfterIt)
{
    ASSERT_TRUE(Save(m_path, "new"));
    ASSERT_EQ(SyncLog::calls.size(), kFolderSynced ? 2u : 1u);
    const std::string folder = std::filesystem::canonical(m_home.Dir()).generic_string();
    EXPECT_EQ(SyncLog::calls[0].path, folder + "/doc.kaldo.tmp");
    EXPECT_EQ(SyncLog::calls[0].target, "old");
    if (!kFolderSynced) return;
    EXPECT_EQ(SyncLog::calls[1].path, folder);
    EXPECT_EQ(SyncLog::calls[1].target, "new");
}

TEST_F(SafeSaveSync, AFailedSyncIsAFailedSave)
{
    struct Case {
        int failAt;
        int error;
        bool saved;
        const char* after;  // the target's content afterwards
    };
    const Case cases[] = {
        {1, EIO, false, "old"},    // the file: the old one stays
        {2, EIO, false, "new"},    // the folder, after the rename: in place, but reported
        {1, EINVAL, true, "new"},  // a file system without the call: nothing more to do
        {2, EROFS, true, "new"},  {0, 0, true, "new"},
    };
    for (const Case& c : cases) {
        if (c.failAt == 2 && !kFolderSynced) continue;
        ASSERT_TRUE(WriteTestFile(m_path, "old"));
        SyncLog::calls.clear();
        SyncLog::failAt = c.failAt;
        SyncLog::error = c.error;
        EXPECT_EQ(Save(m_path, "new"), c.saved) << c.failAt << " " << c.error;
        EXPECT_EQ(ReadTestFile(m_path), c.after) << c.failAt << " " << c.error;
        EXPECT_FALSE(Exists(m_path + ".tmp"));
    }
#if !defined(_WIN32)
    // A device is written directly and cannot be synced: the save stands.
    SyncLog::failAt = 1;
    SyncLog::error = EINVAL;
    EXPECT_TRUE(Save("/dev/null", "x"));
#endif
}

TEST(SafeSaveGroup, ARenameThatFailsPutsTheEarlierFilesBack)
{
    TempHome home;
    const std::string first = home / "a.cfg", second = home / "b.cfg", absent = home / "c.cfg";
    ASSERT_TRUE(WriteTestFile(first, "a1"));
    ASSERT_TRUE(WriteTestFile(second, "b1"));
    // Saves "new" into both; when block is set, the second target turns into a folder with
    // something in it once both files are written, so that its rename fails.
    auto saveBoth = [](const std::string& p, const std::string& q, bool block) {
        SafeSave x, y;
        std::FILE* f = x.Open(p.c_str());
        std::FILE* g = y.Open(q.c_str());
        if (!f || !g) return false;
        std::fputs("new", f);
        std::fputs("new", g);
        if (!x.Finish(true) || !y.Finish(true)) return false;
        if (block) {
            std::error_code error;
            std::filesystem::remove(q, error);
            if (!std::filesystem::create_directory(q, error) || !WriteTestFile(q + "/in the way", "")) return false;
        }
        SafeSave* const both[2] = {&x, &y};
        return SafeSave::ReplaceAll(both, 2);
    };
    ASSERT_TRUE(saveBoth(first, second, false));
    EXPECT_EQ(ReadTestFile(first), "new");
    EXPECT_EQ(ReadTestFile(second), "new");
    EXPECT_FALSE(Exists(first + ".old"));

    // The first gets its old content back; a first target that did not exist is gone again.
    ASSERT_TRUE(WriteTestFile(first, "a2"));
    EXPECT_FALSE(saveBoth(first, second, true));
    EXPECT_EQ(ReadTestFile(first), "a2");
    std::filesystem::remove_all(second);
    EXPECT_FALSE(saveBoth(absent, second, true));
    EXPECT_FALSE(Exists(absent));
    for (const std::string& p : {first, second, absent})
        for (const char* ext : {".tmp", ".old"}) EXPECT_FALSE(Exists(p + ext)) << p << ext;

    // A save that is not finished makes the whole group fail and is abandoned.
    std::filesystem::remove_all(second);
    SafeSave done, open;
    ASSERT_NE(done.Open(first.c_str()), nullptr);
    ASSERT_NE(open.Open(second.c_str()), nullptr);
    ASSERT_TRUE(done.Finish(true));
    SafeSave* const both[2] = {&done, &open};
    EXPECT_FALSE(SafeSave::ReplaceAll(both, 2));
    EXPECT_EQ(ReadTestFile(first), "a2");
    EXPECT_FALSE(Exists(first + ".tmp"));
    EXPECT_FALSE(Exists(second + ".tmp"));
}
