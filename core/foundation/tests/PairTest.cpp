/*
 * Checks how Pair is streamed, compared and destroyed. A pair is exported into a MemBlock, its raw
 * bytes are inspected, and a second pair is imported from the same block to show that both
 * directions agree. The key comes first as eight bytes, low byte first, followed by the form of
 * the second member.
 */
#include "core/foundation/MemBlock.h"
#include "core/foundation/Pair.h"
#include "core/foundation/SObject.h"

#include "testing/host/BlockBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A cell-like key that plugs its 64-bit value into the stream form, as U64Cell does.
struct FakeU64Cell {
    unsigned long long value = 0;
};
// These two functions sit in the key's own namespace, so templates can find them by
// argument-dependent lookup.
unsigned long long PairKeyBits(const FakeU64Cell& c) { return c.value; }
void SetPairKeyBits(FakeU64Cell& c, unsigned long long bits) { c.value = bits; }

}  // namespace

TEST(Pair, KeyedMemoryBlockStreamForm)
{
    Pair<FakeU64Cell, MemBlock> p{FakeU64Cell{1}, MemBlock()};
    {
        MemBlockWriter w(p.second);
        ASSERT_TRUE(w.Add<unsigned char>(0xAB));
    }
    MemBlock out;
    MemBlockWriter w(out);
    ASSERT_TRUE(p.Export(w));
    const std::vector<unsigned char> bytes = BlockBytes(out);
    ASSERT_GE(bytes.size(), 8u);
    // The extra parentheses keep the commas inside the braces from being taken as macro argument
    // separators.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
              (std::vector<unsigned char>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytes.back(), 0xAB);  // second's own form follows

    Pair<FakeU64Cell, MemBlock> back{};
    MemBlockReader r(out);
    ASSERT_TRUE(back.Import(r));
    EXPECT_EQ(back.first.value, 1u);
    // Only 0xAB may be left in second; the key's bytes must not leak into it.
    EXPECT_EQ(BlockBytes(back.second), (std::vector<unsigned char>{0xAB}));

    MemBlock shortBlock;
    MemBlockWriter sw(shortBlock);
    sw.Add<unsigned int>(7);  // 4 bytes: the key cannot be read
    MemBlockReader sr(shortBlock);
    Pair<unsigned long long, MemBlock> bad{};
    EXPECT_FALSE(bad.Import(sr));
}

TEST(Pair, OrdersByFirstAndMayHoldAReference)
{
    int target = 4;
    // With a reference as second, assigning to the member writes through to target.
    Pair<int, int&> r{1, target};
    r.second = 6;
    EXPECT_EQ(target, 6);
    // a and b share the first value 1.0, so neither sorts before the other, while c goes first
    // with 0.5.
    Pair<double, int> a{1.0, 9}, b{1.0, 1}, c{0.5, 7};
    EXPECT_TRUE(c < a);
    EXPECT_FALSE(a < b);
    EXPECT_TRUE(a >= b);
    EXPECT_EQ((SortOrder<Pair<double, int>>::Key(c)), 0.5);
}

TEST(Pair, KeyedMemoryBlockHolder)
{
    Pair<FakeU64Cell, SObject<MemBlock>> p{FakeU64Cell{0x0102030405060708ull}, {}};
    MemBlockWriter(*p.second.Alloc()).Add<unsigned short>(0xBEEF);
    MemBlock out;
    MemBlockWriter w(out);
    ASSERT_TRUE(p.Export(w));
    const std::vector<unsigned char> bytes = BlockBytes(out);
    ASSERT_GE(bytes.size(), 9u);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
              (std::vector<unsigned char>{8, 7, 6, 5, 4, 3, 2, 1}));

    Pair<FakeU64Cell, SObject<MemBlock>> back{};
    MemBlockReader r(out);
    ASSERT_TRUE(back.Import(r));
    EXPECT_EQ(back.first.value, 0x0102030405060708ull);
    // Import has to give the holder an object of its own before the contents can be compared.
    ASSERT_NE(back.second.Obj(), nullptr);
    EXPECT_EQ(BlockBytes(*back.second.Obj()), (std::vector<unsigned char>{0xEF, 0xBE}));
    // Nothing may remain, or whatever is streamed after the pair would be read from the wrong
    // place.
    EXPECT_EQ(r.RemainingBytes(), 0u);
}

TEST(Pair, DestroysSecondThenFirst)
{
    // Static, because a local struct's destructor cannot use an automatic variable of the
    // enclosing function.
    static std::vector<char> order;
    struct Tag {
        char c;
        ~Tag() { order.push_back(c); }
    };
    order.clear();
    {
        Pair<Tag, Tag> p{Tag{'f'}, Tag{'s'}};
        // Drops anything recorded while the pair was being built, so that only its own destruction
        // counts.
        order.clear();
    }
    EXPECT_EQ(order, (std::vector<char>{'s', 'f'}));
}
