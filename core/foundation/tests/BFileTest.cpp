/*
 * Exercises BFile on files in a temporary folder and on bytes held in memory. A writer runs
 * Create, the Write calls and Commit; a reader runs Load or SetBytes and then the Read calls in
 * the order the items were written, since each read continues where the last one stopped. The
 * failure tests preset the output with a marker value to show that a refused read does not touch
 * it.
 */
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <limits>
#include <string>

#include "core/foundation/BFile.h"
#include "testing/host/TestSysIO.h"

namespace {

// The assertion returns from this helper only, so a refused SetBytes marks the test as failed but
// the caller runs on.
void Bytes(BFile& f, const std::string& s) { ASSERT_TRUE(f.SetBytes(s.data(), s.size())); }

TEST(BFile, TextsRoundTripWithTheirBlanksAndLineFeeds)
{
    TempHome home;
    const std::string path = home / "texts.txt";
    // Each text could upset a reader that splits at blanks or line ends: empty, blanks in front,
    // inside and behind, nothing but blanks, and a line feed in the middle.
    const char* texts[] = {"", "a b", " lead", "  two", "   ", "one\ntwo", "end "};
    BFile w;
    ASSERT_TRUE(w.Create(path.c_str()));
    for (const char* t : texts) w.WriteSTR(t);
    w.WriteInt(42);
    ASSERT_TRUE(w.Commit());
    // A text is stored as its byte count, one blank, the bytes and a line feed. " lead" has 5
    // bytes, so two blanks follow the 5: the separator and the text's own.
    EXPECT_EQ(ReadTestFile(path), "0 \n3 a b\n5  lead\n5   two\n3    \n7 one\ntwo\n4 end \n42\n");
    BFile r;
    ASSERT_TRUE(r.Load(path.c_str()));
    for (const char* t : texts) {
        // Starts as "x" so that reading the empty text has to clear it.
        DynamicString<char> got("x");
        ASSERT_TRUE(r.ReadSTR(got)) << t;
        EXPECT_STREQ(got.Text(), t);
    }
    int n = 0;
    EXPECT_TRUE(r.ReadInt(n));
    EXPECT_EQ(n, 42) << "no later item shifted";
}

TEST(BFile, AFolderDoesNotLoad)
{
    TempHome home;
    BFile r;
    // Content put in beforehand shows that a failed Load also drops what the reader held.
    Bytes(r, "1\n");
    EXPECT_FALSE(r.Load(home.Dir().c_str()));
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BFile, OnlyRegularFilesOfBoundedSizeLoad)
{
#if defined(_WIN32)
    GTEST_SKIP() << "pipes and sparse files as POSIX makes them";
#else
    // A pipe would wait for a writer; a file beyond the cap is not allocated for (sparse here).
    TempHome home;
    const std::string fifo = home / "a.s3d", huge = home / ".s3d", small = home / "small";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(WriteTestFile(huge, ""));
    // Extends the empty file to one byte past the cap without writing any data.
    ASSERT_EQ(::truncate(huge.c_str(), off_t(BFile::kMaxFile) + 1), 0);
    ASSERT_TRUE(WriteTestFile(small, "1\n"));
    BFile r;
    EXPECT_FALSE(r.Load(fifo.c_str()));
    EXPECT_FALSE(r.Load(huge.c_str()));
    EXPECT_FALSE(r.IsLoaded());
    // The same reader succeeds after two refusals, so a failed Load does not block a later one.
    // The 2 bytes left are the digit and its line feed.
    ASSERT_TRUE(r.Load(small.c_str()));
    EXPECT_EQ(r.Remaining(), 2u);
#endif
}

TEST(BFile, WeightsAreWrittenExactly)
{
    // The last number of a line asked exact: six decimals where they read back, else the
    // shortest text that does.
    TempHome home;
    const std::string path = home / "w";
    BFile w;
    ASSERT_TRUE(w.Create(path.c_str()));
    for (double v : {1.0, 2.5, 1e-40, 0.1 + 0.2, 1.0 / 3.0}) {
        // The same value twice shows both forms side by side: plain six decimals first, exact
        // last.
        const double line[2] = {v, v};
        w.WriteNumbers(line, 2, true);
    }
    ASSERT_TRUE(w.Commit());
    EXPECT_EQ(ReadTestFile(path),
              "1.000000 1.000000\n2.500000 2.500000\n0.000000 1e-40\n"
              "0.300000 0.30000000000000004\n0.333333 0.3333333333333333\n");
    BFile r;
    ASSERT_TRUE(r.Load(path.c_str()));
    for (double v : {1.0, 2.5, 1e-40, 0.1 + 0.2, 1.0 / 3.0}) {
        double a = 0, b = 0;
        // The left operand is read first, so a takes the rounded number and b the exact one; only
        // b can be compared without a tolerance.
        ASSERT_TRUE(r.ReadDouble(a) && r.ReadDouble(b));
        EXPECT_EQ(b, v);
    }
}

TEST(BFile, MalformedItemsFailAndLeaveTheValue)
{
    struct Case {
        const char* bytes;
        bool ok;
    };
    // The whole item must be a finite decimal number: "1.5x" fails for its tail, "1e999" for
    // overflowing a double, "1e" for its missing exponent digits.
    const Case doubles[] = {
        {"1.5", true},    {"-0.25e2", true}, {"7", true},     {"nan", false}, {"inf", false},
        {"1e999", false}, {"0x1p3", false},  {"1.5x", false}, {"a", false},   {"", false},
        {"-", false},     {".", false},      {"1e", false},   {"+.5", true},
    };
    for (const Case& c : doubles) {
        BFile f;
        Bytes(f, c.bytes);
        double v = 99;
        EXPECT_EQ(f.ReadDouble(v), c.ok) << c.bytes;
        if (!c.ok) {
            EXPECT_EQ(v, 99) << c.bytes;
        }
    }
    // Both ends of the 32-bit range pass, and 2147483648, one past the top, fails instead of
    // wrapping.
    const Case ints[] = {
        {"12", true},           {"-2147483648", true}, {"2147483647", true}, {"2147483648", false},
        {"99999999999", false}, {"1.0", false},        {"3a", false},        {"+", false},
    };
    for (const Case& c : ints) {
        BFile f;
        Bytes(f, c.bytes);
        int v = 99;
        EXPECT_EQ(f.ReadInt(v), c.ok) << c.bytes;
        if (!c.ok) {
            EXPECT_EQ(v, 99) << c.bytes;
        }
    }
    // Texts: a length past the end, a negative length, no separator, a NUL inside.
    const Case texts[] = {
        {"3 abc", true},
        {"4 abc", false},
        {"-1 abc", false},
        {"3", false},
    };
    // "3 abc" passes without a closing line feed, while "4 abc" asks for one byte more than is
    // there.
    for (const Case& c : texts) {
        BFile f;
        Bytes(f, c.bytes);
        DynamicString<char> t("keep");
        EXPECT_EQ(f.ReadSTR(t), c.ok) << c.bytes;
        if (!c.ok) {
            EXPECT_STREQ(t.Text(), "keep");
        }
    }
    BFile nul;
    // The size is passed by hand, because a std::string built from this literal would end at the
    // NUL.
    ASSERT_TRUE(nul.SetBytes("3 a\0c\n", 6));
    DynamicString<char> t;
    EXPECT_FALSE(nul.ReadSTR(t)) << "a NUL byte in a text";
}

TEST(BFile, CountsFitWhatIsLeftAndLabelsMatchWords)
{
    BFile f;
    Bytes(f, "2\na\nb\n");
    int n = -5;
    // At 2 bytes an item, a count of 2 needs 4 bytes, and "a\nb\n" has them; a count of 3 would
    // need 6.
    EXPECT_TRUE(f.ReadCount(n, 2));
    EXPECT_EQ(n, 2);
    for (const char* bytes : {"3\na\nb\n", "-1\n", "2147483647\n"}) {
        BFile g;
        Bytes(g, bytes);
        n = -5;
        EXPECT_FALSE(g.ReadCount(n, 2)) << bytes;
        EXPECT_EQ(n, -5);
    }
    BFile l;
    Bytes(l, "origin  dim\r\n1 2\nsegcount 3");
    // "dim" does not pass for "dimension", and the failed match consumes nothing, so the next call
    // still finds the label. That one matches despite the double blank and the carriage return.
    EXPECT_FALSE(l.ReadLabel("origin dimension"));
    EXPECT_TRUE(l.ReadLabel("origin dim"));
    Vec2<double> v;
    EXPECT_TRUE(l.ReadVEC2D(v));
    EXPECT_EQ(v.y, 2.0);
    EXPECT_TRUE(l.ReadLabel("segcount"));
    EXPECT_TRUE(l.ReadInt(n));
    EXPECT_EQ(n, 3);
}

TEST(BFile, AFailedOrAbandonedSaveKeepsTheOldFile)
{
    TempHome home;
    const std::string path = home / "old.txt";
    ASSERT_TRUE(WriteTestFile(path, "old\n"));
    {
        // The inner block destroys the writer without a Commit, which must leave the old file in
        // place.
        BFile w;
        ASSERT_TRUE(w.Create(path.c_str()));
        w.WriteInt(1);
    }
    EXPECT_EQ(ReadTestFile(path), "old\n") << "abandoned";
    BFile w;
    ASSERT_TRUE(w.Create(path.c_str()));
    w.WriteDouble(std::numeric_limits<double>::infinity());  // no reader would take it back
    // The refused number marks the writer as failed, and Commit then declines to replace the file.
    EXPECT_FALSE(w.WriteOk());
    EXPECT_FALSE(w.Commit());
    EXPECT_EQ(ReadTestFile(path), "old\n");
}

}  // namespace
