// Splitting a range by a segment into the lengths inside and outside it.
#include <gtest/gtest.h>

#include "core/curves/Range.h"

namespace {

TEST(RangeTest, PivotsIntervalsSplitTheRangeBySegment)
{
    // The range [1, 3]; the shares start at 10 and 20 to show they are added to.
    struct Case {
        const char* what;
        double a, b, inside, outside;
    };
    const Case cases[] = {
        {"segment after the range", 3, 4, 10, 22},          {"segment before the range", 0, 1, 10, 22},
        {"segment over the lower end", 0, 2, 11, 21},       {"segment over the whole range", 0, 3, 12, 20},
        {"segment over the upper end", 1.5, 4, 11.5, 20.5}, {"segment within the range", 1.5, 2.5, 11, 21},
    };
    const Range<double> r{1, 3};
    for (const Case& c : cases) {
        double inside = 10, outside = 20;
        r.CalculatePivotsIntervals(inside, outside, c.a, c.b);
        EXPECT_EQ(inside, c.inside) << c.what;
        EXPECT_EQ(outside, c.outside) << c.what;
    }
}

}  // namespace
