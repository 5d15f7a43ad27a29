// The curve pool check: sound sets pass, each way a pool can break is named with its place, and
// an operation that leaves a broken pool behind stops (under KALDO_ASSERTS).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/curves/Curs.h"
#include "core/curves/CursCheck.h"
#include "core/curves/tests/CursTestUtil.h"

namespace {

using namespace curs_test;

// A square loop of four lines over pool points 0 to 3, then an open arc over points 4 to 6.
void Build(Curs& s)
{
    s.AddPolyLine(P({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}), true, 1, 4);
    s.AddArc(V3(2, 0, 0), V3(3, 1, 0), V3(4, 0, 0), 2, 4);
}

std::string Why(const Curs& s)
{
    DynamicString<char> why;
    const bool sound = CheckCurs(s, &why);
    EXPECT_EQ(sound, why.Length() == 0) << why.Text();
    return sound ? std::string() : std::string(why.Text());
}

TEST(CursCheck, SoundSetsPass)
{
    Curs empty;
    EXPECT_TRUE(CheckCurs(empty));
    Curs s;
    Build(s);
    ASSERT_EQ(s.curs.Count(), 2);
    ASSERT_EQ(s.pnts.Count(), 7);
    EXPECT_EQ(Why(s), "");
    // A curve without segments breaks nothing; nor does a pool point off by less than 1e-9.
    s.AddEmptyCur(3, -1, 4);
    s.pnts.pos.m_array[2].x += 0.5e-9;
    EXPECT_EQ(Why(s), "");
}

TEST(CursCheck, EachBrokenPoolIsNamed)
{
    struct Case {
        const char* what;
        void (*plant)(Curs&);
        const char* why;
    };
    const Case cases[] = {
        {"index past the pool", [](Curs& s) { (*s.curs[0]->segs[1])[1] = 7; },
         "curve 0 segment 1 point 1: index 7 outside the pool of 7"},
        {"index of no point", [](Curs& s) { (*s.curs[1]->segs[0])[0] = -1; },
         "curve 1 segment 0 point 0: index -1 outside the pool of 7"},
        {"pool point moved", [](Curs& s) { s.pnts.pos.m_array[2].z = 1e-6; },
         "curve 0 segment 1 point 1: pool point 2 at (1, 1, 1e-06), control point at (1, 1, 0)"},
        {"pool point not a number", [](Curs& s) { s.pnts.pos.m_array[5].y = std::numeric_limits<double>::quiet_NaN(); },
         "curve 1 segment 0 point 1: pool point 5 at (3, nan, 0), control point at (3, 1, 0)"},
        {"joint on a twin point",
         [](Curs& s) {
             const int twin = s.pnts.AddPoint(V3(1, 1, 0), 4);
             (*s.curs[0]->segs[2])[0] = twin;
         },
         "curve 0 segment 2 starts at pool point 7, the segment before ends at 2"},
        {"null segment",
         [](Curs& s) {
             delete s.curs[0]->segs.ArrayM()[3];
             s.curs[0]->segs.ArrayM()[3] = nullptr;
         },
         "curve 0 segment 3 is null"},
        {"null curve",
         [](Curs& s) {
             delete s.curs.ArrayM()[1];
             s.curs.ArrayM()[1] = nullptr;
         },
         "curve 1 is null"},
    };
    for (const Case& c : cases) {
        Curs s;
        Build(s);
        c.plant(s);
        EXPECT_FALSE(CheckCurs(s)) << c.what;
        EXPECT_EQ(Why(s), c.why) << c.what;
    }
}

// The test helper reports through the same check.
TEST(CursCheck, PoolInvariantHelperFailsOnABrokenPool)
{
    Curs s;
    Build(s);
    s.pnts.pos.m_array[0].x = 5;
    EXPECT_NONFATAL_FAILURE(ExpectPoolInvariant(s), "curve 0 segment 0 point 0: pool point 0 at (5, 0, 0)");
}

#if defined(KALDO_ASSERTS)
TEST(CursCheckDeathTest, OperationLeavingABrokenPoolStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Nothing to connect (the arc's ends are its own); the moved point stays broken at the exit.
    EXPECT_DEATH(
        {
            Curs s;
            Build(s);
            s.pnts.pos.m_array[2].z = 1;
            DynamicArray<int> made;
            s.ConnectCurs(made, 1, 1e-6);
        },
        "Curs::ConnectCurs left a broken curve pool: curve 0 segment 1 point 1: pool point 2");
    // An operation writing into a second set checks that set.
    EXPECT_DEATH(
        {
            Curs s;
            Curs out;
            Build(s);
            out.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 4);
            out.pnts.pos.m_array[1].x = 2;
            s.ExplodeCurve(out, 1);
        },
        "Curs::ExplodeCurve left a broken curve pool: curve 0 segment 0 point 1");
}
#else
TEST(CursCheckDeathTest, OperationLeavingABrokenPoolStops) { GTEST_SKIP() << "needs KALDO_ASSERTS"; }
#endif

}  // namespace
