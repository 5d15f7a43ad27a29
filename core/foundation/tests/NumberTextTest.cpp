/*
 * Checks that number formatting and parsing give C-locale results whatever locale the process runs
 * in. FormatFixed is compared with snprintf over a table of edge values, and FormatShortest is
 * read back through ParseDouble to show that no bits are lost. The last test repeats the checks
 * under a comma-decimal locale and carries them on to DynamicString and to text files written and
 * read by BFile.
 */
#include "core/foundation/NumberText.h"

#include "core/foundation/BFile.h"
#include "core/foundation/DynamicString.h"
#include "testing/host/CommaLocale.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Values whose "%.*f" forms the numbers of stored texts must keep byte for byte.
const double kValues[] = {5.51,
                          5.2036,
                          0.0,
                          -0.0,
                          0.00005,
                          0.00004999,
                          2.5,
                          -1234.56789,
                          1e20,
                          1e300,
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};

std::string Printf(double v, int decimals)
{
    // The largest double has 309 digits before the point, so with a sign, a point, six decimals
    // and the terminator it still fits in 400 bytes.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Fixed(double v, int decimals)
{
    char buf[400];
    EXPECT_GE(FormatFixed(buf, sizeof buf, v, decimals), 0);
    return buf;
}

}  // namespace

TEST(NumberText, FixedFormsAreThoseOfPrintfInTheCLocale)
{
    for (double v : kValues)
        for (int decimals : {0, 4, 6}) EXPECT_EQ(Fixed(v, decimals), Printf(v, decimals)) << v << " " << decimals;
    EXPECT_EQ(Fixed(5.51, 4), "5.5100");
    EXPECT_EQ(Fixed(5.51, 6), "5.510000");
    EXPECT_EQ(Fixed(0.0, 4), "0.0000");
    EXPECT_EQ(Fixed(std::nan(""), 4), "nan");

    char small[6];
    // The byte count takes in the terminator: six characters plus one. A buffer that is too short
    // gives -1 and an empty string, not a cut-off number.
    EXPECT_EQ(FormatFixed(small, sizeof small, 5.51, 4), -1) << "5.5100 needs 7 bytes";
    EXPECT_STREQ(small, "");
    char fits[7];
    // On success the result is the text length without the terminator, 6 here.
    EXPECT_EQ(FormatFixed(fits, sizeof fits, 5.51, 4), 6);
    EXPECT_STREQ(fits, "5.5100");
}

TEST(NumberText, ShortestFormsReadBackExactly)
{
    const struct {
        double v;
        const char* text;
    } rows[] = {
        {1.0, "1"}, {2.5, "2.5"}, {1e-40, "1e-40"}, {0.1 + 0.2, "0.30000000000000004"}, {-1.5e300, "-1.5e+300"}};
    for (const auto& row : rows) {
        char buf[64];
        EXPECT_EQ(FormatShortest(buf, sizeof buf, row.v), int(std::strlen(row.text)));
        EXPECT_STREQ(buf, row.text);
        // Exact comparison is intended: 0.1 + 0.2 needs all 17 digits to come back as the same
        // double.
        EXPECT_EQ(ParseDouble(buf, nullptr), row.v);
    }
    char small[3];
    EXPECT_EQ(FormatShortest(small, sizeof small, 2.5), -1);
    EXPECT_STREQ(small, "");
}

TEST(NumberText, ParseIsStrtodOfTheCLocale)
{
    struct Case {
        const char* text;
        double value;
        int used;
    };
    // Leading blanks count as used, so " 2.5e1z" stops at z after 6 characters. A comma ends the
    // number, and text without a number gives 0 with the end pointer left at the start.
    const Case cases[] = {
        {"5.5100", 5.51, 6}, {" 2.5e1z", 25.0, 6}, {"+0x10", 16.0, 5}, {"-inf", -INFINITY, 4},
        {"5,51", 5.0, 1},    {"", 0.0, 0},         {".", 0.0, 0},
    };
    for (const Case& c : cases) {
        char* end = nullptr;
        EXPECT_EQ(ParseDouble(c.text, &end), c.value) << c.text;
        EXPECT_EQ(end - c.text, c.used) << c.text;
    }
}

TEST(NumberText, TheProcessLocaleChangesNothing)
{
    CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no comma-decimal locale: " << comma.Reason();
    // snprintf follows the locale, so the comma proves that the checks below really run under it.
    ASSERT_EQ(Printf(5.51, 4), "5,5100") << "the locale is in force";
    EXPECT_EQ(Fixed(5.51, 4), "5.5100");
    EXPECT_EQ(Fixed(-1234.56789, 6), "-1234.567890");
    char* end = nullptr;
    EXPECT_EQ(ParseDouble("5.510000", &end), 5.51);
    EXPECT_EQ(*end, 0);
    EXPECT_EQ(DynamicString<char>("5.5100").GetDouble(), 5.51);
    DynamicString<char> vec;
    vec.SetVectorXYZ(1.5, -2.0, 0.25);
    EXPECT_STREQ(vec.Text(), "1.500000 -2.000000 0.250000");

    // Stored text files: written and read in the C locale, the thread's locale put back.
    TempHome home;
    const std::string path = home / "values.txt";
    BFile f;
    ASSERT_TRUE(f.Create(path.c_str()));
    f.WriteDBLuni(1.5);
    f.WriteVEC3Duni(Vec3<double>(1, -2, 0.25));
    EXPECT_TRUE(f.Commit());
    EXPECT_EQ(ReadTestFile(path), "1.500000\n1.000000 -2.000000 0.250000\n");
    ASSERT_TRUE(f.Load(path.c_str()));
    double v = 0;
    Vec3<double> p(0, 0, 0);
    // Values are read back in the order they were written, one line for each call.
    EXPECT_TRUE(f.ReadDBLuni(v));
    EXPECT_EQ(v, 1.5);
    EXPECT_TRUE(f.ReadVEC3Duni(p));
    EXPECT_EQ(p.z, 0.25);
    EXPECT_EQ(Printf(0.5, 1), "0,5") << "the comma locale is back";
}
