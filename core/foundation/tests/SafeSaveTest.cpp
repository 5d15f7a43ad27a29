#include "core/foundation/SafeSave.h"

#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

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
    SafeSave none;
    EXPECT_EQ(none.Open(""), nullptr);
    EXPECT_EQ(none.Open((home / "no/such/folder/x").c_str()), nullptr);
    EXPECT_FALSE(none.Commit(true));
}
