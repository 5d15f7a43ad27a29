// Cut values: their byte form, the periodic comparison, and the sources and master of a cut.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/UniCut.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

// A source that counts its living instances. Both constructors add one and the destructor takes
// one away, so a leaked clone leaves the count above 0 and a double delete takes it below.
struct CountedSrc : SrcObj {
    static int live;
    int point;
    explicit CountedSrc(int p) : point(p) { ++live; }
    CountedSrc(const CountedSrc& o) : SrcObj(o), point(o.point) { ++live; }
    ~CountedSrc() override { --live; }
    SrcObj* Clone() const override { return new CountedSrc(*this); }
    bool IsEqual(const SrcObj& o) const override
    {
        // A source of another class gives null here and compares unequal.
        const CountedSrc* c = dynamic_cast<const CountedSrc*>(&o);
        return c != nullptr && c->point == point;
    }
};
int CountedSrc::live = 0;

template <class T>
DynamicArray<unsigned char> Bytes(const Val<T>& v)
{
    MemBlock block;
    MemBlockWriter w(block);
    EXPECT_TRUE(v.Export(w));
    DynamicArray<unsigned char> out;
    MemBlockReader r(block);
    // Reading byte by byte until the reader refuses yields exactly what Export wrote, with no
    // length needed.
    unsigned char b = 0;
    while (r.ReadNextRaw(&b, 1)) out.Add(b, 8);
    return out;
}

TEST(ValTest, ExportWritesTheValueLittleEndian)
{
    ExpectValues<unsigned char>(Bytes(Val<double>(1.0)), {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, 0);
    ExpectValues<unsigned char>(Bytes(Val<float>(1.0f)), {0, 0, 0x80, 0x3F}, 0);
    // -2.5 is -1.25 × 2, which is 0xC004000000000000 as a double, so 04 C0 come last.
    ExpectValues<unsigned char>(Bytes(Val<double>(-2.5)), {0, 0, 0, 0, 0, 0, 0x04, 0xC0}, 0);
}

template <class T>
class ValRoundTrip : public ::testing::Test {
};
TYPED_TEST_SUITE(ValRoundTrip, Precisions);

TYPED_TEST(ValRoundTrip, ImportReadsWhatExportWroteAndRefusesShortData)
{
    using T = TypeParam;
    MemBlock block;
    MemBlockWriter w(block);
    ASSERT_TRUE(Val<T>(T(0.1)).Export(w));
    ASSERT_TRUE(Val<T>(T(-7)).Export(w));
    MemBlockReader r(block);
    Val<T> a, b;
    ASSERT_TRUE(a.Import(r));
    ASSERT_TRUE(b.Import(r));
    EXPECT_EQ(a.value, T(0.1));
    EXPECT_EQ(b.value, T(-7));
    Val<T> c(T(3));
    // The two reads above used up the block; a refused Import must leave the old value in place.
    EXPECT_FALSE(c.Import(r));
    EXPECT_EQ(c.value, T(3));

    MemBlock shortBlock;
    MemBlockWriter sw(shortBlock);
    const unsigned char one = 1;
    // One byte is less than either precision needs, so this covers a partly readable value, not
    // just an empty rest.
    sw.AddRaw(&one, 1);
    MemBlockReader sr(shortBlock);
    EXPECT_FALSE(c.Import(sr));
    EXPECT_EQ(c.value, T(3));
}

TEST(ValTest, IsEqualThreshLoopWrapsOnePeriod)
{
    const double twoPi = 6.283185307179586;
    struct Case {
        double a, b, threshold;
        bool equal;
    };
    // With a period of 2π, 6.28 lies 0.0032 from 0 and matches, while 6.20 lies 0.083 away and
    // does not. The last case shows that equal values pass even at threshold 0.
    const Case cases[] = {
        {6.28, 0.0, 0.01, true},  {0.0, 6.28, 0.01, true},  {3.0, 3.02, 0.01, false},
        {3.0, 3.005, 0.01, true}, {0.0, 6.20, 0.01, false}, {1.0, 1.0, 0.0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Val<double>(c.a).IsEqualThreshLoop(Val<double>(c.b), twoPi, c.threshold), c.equal)
            << c.a << " " << c.b;
}

TEST(UniCutTest, SourcesAreOwnedClonedAndFound)
{
    // The counter is static, so it is set to 0 before counting; the inner block ends all three
    // cuts before the final check.
    CountedSrc::live = 0;
    {
        UniCut<double> a(0.5, new CountedSrc(7));
        a.sources.Move(new CountedSrc(9), 2);
        EXPECT_EQ(a.FindSrcObj(CountedSrc(9)), 1);
        EXPECT_EQ(a.FindSrcObj(CountedSrc(8)), -1);
        UniCut<double> b(0.25, a.sources);
        EXPECT_EQ(b.sources.Count(), 2);
        // Two sources in a and two clones in b; the copy into c below brings the count to 6.
        EXPECT_EQ(CountedSrc::live, 4);
        UniCut<double> c(0.0, nullptr);
        EXPECT_EQ(c.sources.Count(), 0);
        c.Copy(a);
        EXPECT_EQ(c.value, 0.5);
        EXPECT_EQ(c.FindSrcObj(CountedSrc(7)), 0);
        EXPECT_EQ(CountedSrc::live, 6);
        // Copying from a plain value replaces the number only and keeps the sources c already had.
        c.Copy(Val<double>(0.75));
        EXPECT_EQ(c.value, 0.75);
        EXPECT_EQ(c.sources.Count(), 2);
    }
    EXPECT_EQ(CountedSrc::live, 0);
}

TEST(UniCutTest, LinksReadEmptyOnceTheCutIsGone)
{
    // Made on the heap so that the cut can be deleted while the link to it is still alive.
    UniCut<float>* cut = new UniCut<float>(1.5f);
    EXPECT_TRUE(cut->IsThisSM());
    SSlave<UniCut<float>> link;
    link = *cut->ThisSL();
    ASSERT_EQ(link.Obj(), cut);
    EXPECT_EQ(link->value, 1.5f);
    delete cut;
    EXPECT_EQ(link.Obj(), nullptr);
}

}  // namespace
