/*
 * Writes log lines through LogPrintf and LogTimePrintf into a temporary home and reads the files
 * back to compare the exact text. The target is picked per call: an explicit path wins, then
 * g_log_path, then the per-user debug log. g_log_path is shared by the whole process, so the
 * fixture clears it before and after a test. LogLastAttempts tells how often the latest call tried
 * to open its file.
 */
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <string>

#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "testing/host/TestSysIO.h"

namespace {

class LogTest : public ::testing::Test {
protected:
    // A fresh temporary home keeps the real log untouched, and the null path makes the tests start
    // with no log path set.
    void SetUp() override
    {
        ASSERT_FALSE(home.Dir().empty());
        g_log_path.SetString(nullptr);
        file = home / "test.log";
    }
    void TearDown() override { g_log_path.SetString(nullptr); }
    TempHome home;
    std::string file;
};

TEST_F(LogTest, NewLineRules)
{
    LogPrintf<false>(file.c_str(), "no end");
    LogPrintf<false>(file.c_str(), "|%d|%s", 42, "x");
    LogPrintf<true>(file.c_str(), "line\n");
    LogPrintf<true>(file.c_str(), "100%% plain");
    LogPrintf<true>(file.c_str(), "%s", "");
    // The true form adds its newline even after text that ends in one, so "line\n" leaves an empty
    // line and an empty text becomes a bare newline. The false form adds nothing, hence "no
    // end|42|x" running into "line".
    EXPECT_EQ(ReadTestFile(file), "no end|42|xline\n\n100% plain\n\n");
    EXPECT_EQ(LogLastAttempts(), 1);
#if !defined(_WIN32)  // POSIX permissions: the log is the user's alone
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
}

TEST_F(LogTest, MissingFolderFourAttemptsThreeWaits)
{
    std::string lost = home / "missing/x.log";
    auto t0 = std::chrono::steady_clock::now();
    LogPrintf<true>(lost.c_str(), "lost %d", 1);
    auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_EQ(LogLastAttempts(), 4);
    // Three waits lie between four attempts, so the bound of 150 ms asks for 50 ms a wait on
    // average.
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_FALSE(SysIO::IsFile(lost.c_str()));
    EXPECT_FALSE(SysIO::IsDir((home / "missing").c_str()));
}

TEST_F(LogTest, LinksAreNotFollowed)
{
#if defined(_WIN32)
    GTEST_SKIP() << "a symbolic link needs a privilege on Windows that a test run does not hold";
#else
    std::string target = home / "target.txt", link = home / "link.log";
    ASSERT_TRUE(WriteTestFile(target, "keep"));
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    LogPrintf<true>(link.c_str(), "redirected?");
    EXPECT_EQ(ReadTestFile(target), "keep");
    // A refused link is retried like a folder that is missing, so it also uses up the four
    // attempts.
    EXPECT_EQ(LogLastAttempts(), 4);
#endif
}

TEST_F(LogTest, NoPathMeansTheLogPathElseThePerUserDebugLog)
{
    std::string debug = home.Joined("Library/Preferences/Ostrafen/kaldo_debug.log");
    LogPrintf<true>(nullptr, "first");
    LogPrintf<true>("", "second");
    EXPECT_EQ(ReadTestFile(debug), "first\nsecond\n");
    Path<char> p;
    ASSERT_TRUE(LogDebugPath(p));
    EXPECT_EQ(std::string(p.Text()), debug);

    // From here g_log_path is set, so null and empty paths go to kaldo.log and the debug log must
    // stay as it was.
    ASSERT_TRUE(SysIO::PathToUsersOstrafenLogFile(g_log_path, true));
    LogPrintf<true>(nullptr, "to the log");
    LogPrintf<false>("", "too");
    EXPECT_EQ(ReadTestFile(home / "Library/Preferences/Ostrafen/kaldo.log"), "to the log\ntoo");
    LogPrintf<true>(file.c_str(), "own file");
    EXPECT_EQ(ReadTestFile(file), "own file\n");
    EXPECT_EQ(ReadTestFile(debug), "first\nsecond\n");
}

TEST_F(LogTest, TimeStampedLine)
{
    LogTimePrintf(file.c_str(), "KALDO version: %s (%s)", "5.51", "LightWave");
    LogTimePrintf(file.c_str(), "two");
    std::string got = ReadTestFile(file);
    const std::string shape = "[9999-99-99 99:99:99] ";
    ASSERT_GT(got.size(), shape.size());
    // A '9' in the shape stands for some digit; the other characters must match exactly. The stamp
    // takes 22 characters, so the message starts at index 22 of its line.
    for (size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == '9') EXPECT_TRUE(got[i] >= '0' && got[i] <= '9') << got;
        else EXPECT_EQ(got[i], shape[i]) << got;
    }
    size_t first = got.find('\n');
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(got.substr(shape.size(), first - shape.size()), "KALDO version: 5.51 (LightWave)");
    EXPECT_EQ(got.substr(first + 1 + shape.size()), "two\n");
}

}  // namespace
