/*
 * Checks how lengths, areas and volumes given in metres, square metres and cubic metres become
 * text with a unit in brackets. A table of cases goes through Fmt, which calls the buffer form of
 * the formatter; later tests cover the unit tables, a buffer that is too short and the string
 * forms. Units 0 and 1 choose a metric or imperial unit from the size of the value, while the
 * other known codes fix it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/foundation/Units.h"

namespace {

// N is the power of the length: 1, 2 or 3. The returned count equals the text's length only if
// nothing was cut, hence the kMaxText buffer.
template <int N>
std::string Fmt(double v, int unit, int digits)
{
    char buf[Units::kMaxText];
    int n = Units::Printf<N>(buf, sizeof buf, v, unit, digits);
    EXPECT_EQ(n, int(std::string(buf).size()));
    return buf;
}

TEST(UnitsTest, Table)
{
    struct Case {
        int n;
        double v;
        int unit, digits;
        const char* want;
    };
    // With digits at -1 the text shows five significant digits, but whole digits are not dropped.
    // For example, 0.5 m2 is below 1 m2 and automatic metric skips dm and cm, so it is divided by
    // 0.001 squared, giving 500000[mm2].
    const Case cases[] = {
        {1, 0.0, 0, -1, "0.0000[nm]"},  // 0 reaches no threshold
        {1, -0.25, 0, 2, "-250.00[mm]"},
        {1, 1000.0, 0, -1, "1.0000[km]"},
        {1, 1234.5, 0, -1, "1.2345[km]"},
        {1, 999.0, 0, -1, "999.00[m]"},
        {1, 0.5, 0, -1, "500.00[mm]"},  // never dm or cm
        {1, 2e-6, 0, -1, "2.0000[um]"},
        {1, 3e6, 0, -1, "3.0000[Mm]"},
        {1, 12345.0, 4, -1, "12345[m]"},
        {1, 1.0, 1, -1, "3.2808[ft]"},
        {1, 0.1, 1, -1, "3.9370[in]"},
        {1, 2000.0, 1, -1, "1.2427[mi]"},
        {1, 0.05, 6, 1, "5.0[cm]"},
        {1, 0.5, 5, 0, "5[dm]"},
        {2, 12.5, 0, -1, "12.500[m2]"},
        {2, 2.0, 4, 1, "2.0[m2]"},
        {2, 0.5, 0, -1, "500000[mm2]"},
        {2, 0.09290304, 1, -1, "1.0000[ft2]"},
        {3, 1.0, 1, -1, "35.315[ft3]"},
        {3, 1e9, 0, 3, "1.000[km3]"},
        {3, 1e-18, 0, -1, "1.0000[um3]"},  // reaches the um threshold 9.999999999999999e-19
        // Out-of-range settings: digits clamp to -1..9, an unknown unit is automatic metric.
        {1, 1.0, 4, 12, "1.000000000[m]"},
        {1, 1.0, 4, -7, "1.0000[m]"},
        {1, 1234.5, 13, -1, "1.2345[km]"},
        {1, 1234.5, -1, -1, "1.2345[km]"},
    };
    for (const Case& c : cases) {
        // A template argument must be a compile-time constant, so the run-time power selects one
        // of three instantiations.
        std::string got = c.n == 1   ? Fmt<1>(c.v, c.unit, c.digits)
                          : c.n == 2 ? Fmt<2>(c.v, c.unit, c.digits)
                                     : Fmt<3>(c.v, c.unit, c.digits);
        EXPECT_EQ(got, c.want) << c.n << " " << c.v << " unit " << c.unit << " digits " << c.digits;
    }
}

TEST(UnitsTest, SizesAndNames)
{
    // The automatic units have no size of their own; 0 stands for that and must not be used as a
    // divisor.
    EXPECT_EQ(Units::UnitSize(0), 0.0);
    EXPECT_EQ(Units::UnitSize(1), 0.0);
    EXPECT_EQ(Units::UnitSize(13), 0.0);
    EXPECT_STREQ(Units::UnitName(0), "");
    EXPECT_STREQ(Units::UnitName(1), "");
    EXPECT_STREQ(Units::UnitName(-1), "");
    EXPECT_EQ(Units::UnitSize(10), 1609.344);
    EXPECT_EQ(Units::UnitSize(12), 0.0254);
    EXPECT_STREQ(Units::UnitName(8), "um");
    EXPECT_STREQ(Units::UnitName(2), "Mm");
}

TEST(UnitsTest, ShortBufferTruncates)
{
    char buf[5];
    // The result is the length of the whole text, "1.2345[km]", as with snprintf; the buffer holds
    // four characters and the terminator.
    EXPECT_EQ(Units::Printf<1>(buf, sizeof buf, 1234.5, 0, -1), 10);
    EXPECT_STREQ(buf, "1.23");
}

}  // namespace

namespace {

TEST(UnitsTest, StringForms)
{
    // The same string serves all three calls, which shows that each replaces the earlier text
    // instead of appending to it.
    DynamicString<char> s;
    Units::PrintfDist(s, 1234.5, DistUnits_AutoMetric, -1);
    EXPECT_STREQ(s.Text(), "1.2345[km]");
    Units::PrintfArea(s, 12.5, DistUnits_AutoMetric, -1);
    EXPECT_STREQ(s.Text(), "12.500[m2]");
    Units::PrintfVolume(s, 1.0, DistUnits_AutoImperial, -1);
    EXPECT_STREQ(s.Text(), "35.315[ft3]");
}

}  // namespace
