// The flat chain store of a UV map: chains that outgrow their room move, dead room is reclaimed,
// null slots, copies of own chains while the pool moves, and failed growth.
#include <gtest/gtest.h>

#include <vector>

#include "core/foundation/ArrayFunction.h"
#include "core/mesh/UVChains.h"

namespace {

std::vector<int> Entries(const UVChains& s, int p)
{
    const UVChainC c = s.At(p);
    return std::vector<int>(c.m_array, c.m_array + c.m_count);
}

// Chains 0 .. n - 1, chain p holding p * 10, p * 10 + 1, ... (p + 1 entries).
UVChains Numbered(int n)
{
    UVChains s;
    for (int p = 0; p < n; ++p) {
        s.AddFilled(p + 1, -1, 4);
        const UVChain c = s.At(p);
        for (int k = 0; k < c.m_count; ++k) c[k] = 10 * p + k;
    }
    return s;
}

TEST(UVChains, GrowingShrinkingAndInsertingKeepTheOtherChains)
{
    UVChains s = Numbered(3);
    EXPECT_EQ(s.DeadEntries(), 0);
    // Shrinking and refilling stay in place; growing past the room moves the chain to the end.
    const int* before = s.At(2).m_array;
    ASSERT_TRUE(s.Resize(2, 2, -1));
    EXPECT_EQ(s.At(2).m_array, before);
    ASSERT_TRUE(s.Refill(2, 3, 7));
    EXPECT_EQ(Entries(s, 2), (std::vector<int>{7, 7, 7}));
    ASSERT_TRUE(s.Resize(1, 4, -1));
    EXPECT_EQ(Entries(s, 1), (std::vector<int>{10, 11, -1, -1}));
    EXPECT_EQ(s.DeadEntries(), 2);
    EXPECT_TRUE(s.Insert(0, 0, 5));
    EXPECT_TRUE(s.Insert(0, 2, 6));
    EXPECT_FALSE(s.Insert(0, 4, 9));  // past the end
    EXPECT_EQ(Entries(s, 0), (std::vector<int>{5, 0, 6}));
    s.Erase(0, 1);
    s.Erase(0, 5);  // outside: nothing
    EXPECT_EQ(Entries(s, 0), (std::vector<int>{5, 6}));
    const int order[] = {1, 1, 0};
    EXPECT_TRUE(s.Assign(2, order, 3));
    EXPECT_EQ(Entries(s, 2), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(Entries(s, 1), (std::vector<int>{10, 11, -1, -1}));
    EXPECT_FALSE(s.Resize(3, 1, -1));  // no such slot
    EXPECT_TRUE(s.IsValid());
}

TEST(UVChains, DeadRoomIsReclaimedAndCopiesAreCompact)
{
    UVChains s = Numbered(200);
    // Each chain grown by one moves it: the dead room grows until it outnumbers the live entries.
    int compactions = 0;
    for (int round = 0; round < 12; ++round)
        for (int p = 0; p < 200; ++p) {
            const int dead = s.DeadEntries();
            const int n = s.At(p).m_count;
            ASSERT_TRUE(s.Resize(p, n + 1, 10 * p + n));
            compactions += s.DeadEntries() < dead;
        }
    EXPECT_GT(compactions, 0);
    for (int p = 0; p < 200; ++p) {
        const UVChainC c = s.At(p);
        ASSERT_EQ(c.m_count, p + 13);
        for (int k = 0; k < c.m_count; ++k) ASSERT_EQ(c[k], 10 * p + k) << p;
    }
    EXPECT_TRUE(s.IsValid());
    s.SetNull(5);
    const UVChains copy(s);
    EXPECT_EQ(copy.DeadEntries(), 0);
    EXPECT_FALSE(copy.At(5));
    for (int p = 0; p < 200; ++p) EXPECT_EQ(Entries(copy, p), Entries(s, p));
    EXPECT_TRUE(copy.IsValid());
}

TEST(UVChains, NullSlotsAndOwnCopies)
{
    UVChains s = Numbered(4);
    s.SetNull(1);
    EXPECT_FALSE(s.At(1));
    EXPECT_TRUE(s.At(0));
    EXPECT_FALSE(s.At(-1));
    EXPECT_FALSE(s.At(4));
    EXPECT_EQ(s.DeadEntries(), 2);
    // Copies of an own chain while the pool moves (the sanitizer sees a stale read).
    for (int i = 0; i < 40; ++i) s.AddCopy(s.At(3), 1);
    s.AddCopy(s.At(1), 1);  // a null slot copied is a null slot
    EXPECT_FALSE(s.At(s.Count() - 1));
    EXPECT_EQ(Entries(s, 43), (std::vector<int>{30, 31, 32, 33}));
    s.ShrinkNull();
    ASSERT_EQ(s.Count(), 43);
    EXPECT_EQ(Entries(s, 1), (std::vector<int>{20, 21, 22}));
    s.DeleteLast();
    EXPECT_EQ(s.Count(), 42);
    EXPECT_TRUE(s.IsValid());
    // A null slot takes a chain again.
    s.SetNull(0);
    ASSERT_TRUE(s.Refill(0, 2, -1));
    EXPECT_EQ(Entries(s, 0), (std::vector<int>{-1, -1}));
    EXPECT_TRUE(s.IsValid());
}

// A run of equal-sized chains is laid out as the same chains copied one by one; a run whose
// entries cannot be had adds nothing.
TEST(UVChains, RunOfChainsEqualsCopies)
{
    const int entries[6] = {5, 6, 7, 8, 9, 4};
    UVChains run = Numbered(1), copies = Numbered(1);
    ASSERT_TRUE(run.AddRun(entries, 3, 2, 1));
    for (int i = 0; i < 3; ++i) copies.AddCopy(UVChainC{entries + 2 * i, 2, true}, 1);
    ASSERT_EQ(run.Count(), 4);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(Entries(run, p), Entries(copies, p)) << "chain " << p;
        EXPECT_EQ(run.At(p).m_array - run.At(0).m_array, copies.At(p).m_array - copies.At(0).m_array);
    }
    EXPECT_EQ(Entries(run, 3), (std::vector<int>{9, 4}));
    EXPECT_TRUE(run.IsValid());
    SetAllocFailAfter(0);
    EXPECT_FALSE(run.AddRun(entries, 1000, 6, 1));
    SetAllocFailAfter(-1);
    EXPECT_EQ(run.Count(), 4);
    EXPECT_TRUE(run.IsValid());
}

// A run laid on an empty store holds its chains without spans, row after row; every edit leaves
// the chains the same edit leaves on chains copied one by one, the run kept where it can hold the
// edit (a refill or an assignment of the same size, a last chain deleted, a copy) and written out
// where not.
TEST(UVChains, RunHeldWithoutSpansEditsAsCopies)
{
    const int entries[12] = {5, 6, 7, 8, 9, 4, 3, 2, 1, 0, 11, 12};
    struct Case {
        const char* name;
        void (*edit)(UVChains&);
        int run;  // the chains still held as the run after it
    };
    static const int three[3] = {1, 2, 3}, four[2] = {4, 3};
    const Case cases[] = {
        {"nothing", [](UVChains&) {}, 6},
        {"refill same size", [](UVChains& s) { s.Refill(2, 2, 7); }, 6},
        {"resize same size", [](UVChains& s) { s.Resize(4, 2, 7); }, 6},
        {"assign same size", [](UVChains& s) { s.Assign(1, four, 2); }, 6},
        {"refill other size", [](UVChains& s) { s.Refill(2, 3, 7); }, 0},
        {"assign other size", [](UVChains& s) { s.Assign(0, three, 3); }, 0},
        {"insert", [](UVChains& s) { s.Insert(3, 1, 9); }, 0},
        {"erase", [](UVChains& s) { s.Erase(5, 0); }, 0},
        {"erase outside", [](UVChains& s) { s.Erase(5, 2); }, 6},
        {"null slot", [](UVChains& s) { s.SetNull(1); }, 0},
        {"null slot, shrunk", [](UVChains& s) { s.SetNull(1), s.ShrinkNull(); }, 0},
        {"last deleted", [](UVChains& s) { s.DeleteLast(); }, 5},
        {"last deleted, one added", [](UVChains& s) { s.DeleteLast(), s.AddFilled(3, 8, 1); }, 5},
        {"added after", [](UVChains& s) { s.AddFilled(1, 8, 1), s.Refill(6, 2, 9), s.DeleteLast(); }, 6},
        {"copy of a run chain", [](UVChains& s) { s.AddCopy(s.At(3), 1); }, 6},
        {"another run", [](UVChains& s) { s.AddRun(three, 1, 3, 1); }, 6},
        {"compacted after it",
         [](UVChains& s) {
             s.AddFilled(1, 8, 1);
             for (int round = 0; round < 200; ++round) s.Resize(6, s.At(6).m_count + 1, round);
         },
         6},
        {"compacted, written out",
         [](UVChains& s) {
             for (int round = 0; round < 200; ++round) s.Resize(round % 6, s.At(round % 6).m_count + 1, round);
         },
         0},
    };
    for (const Case& c : cases) {
        UVChains run, copies;
        ASSERT_TRUE(run.AddRun(entries, 2, 2, 1));
        ASSERT_TRUE(run.AddRun(entries + 4, 4, 2, 1));  // the next row joins the run
        for (int i = 0; i < 6; ++i) copies.AddCopy(UVChainC{entries + 2 * i, 2, true}, 1);
        EXPECT_EQ(run.RunChains(), 6);
        EXPECT_EQ(copies.RunChains(), 0);
        c.edit(run);
        c.edit(copies);
        EXPECT_EQ(run.RunChains(), c.run) << c.name;
        ASSERT_EQ(run.Count(), copies.Count()) << c.name;
        for (int p = 0; p < run.Count(); ++p) {
            EXPECT_EQ(bool(run.At(p)), bool(copies.At(p))) << c.name << ", chain " << p;
            EXPECT_EQ(Entries(run, p), Entries(copies, p)) << c.name << ", chain " << p;
        }
        EXPECT_EQ(run.DeadEntries(), copies.DeadEntries()) << c.name;
        EXPECT_TRUE(run.IsValid()) << c.name;
        const UVChains copy(run);
        EXPECT_EQ(copy.RunChains(), c.run) << c.name;
        for (int p = 0; p < run.Count(); ++p) EXPECT_EQ(Entries(copy, p), Entries(run, p)) << c.name;
        EXPECT_TRUE(copy.IsValid()) << c.name;
    }
    // A run on a store holding other chains is laid out with spans.
    UVChains s = Numbered(1);
    ASSERT_TRUE(s.AddRun(entries, 3, 2, 1));
    EXPECT_EQ(s.RunChains(), 0);
    EXPECT_EQ(Entries(s, 3), (std::vector<int>{9, 4}));
    // Without memory a run adds nothing, and one that cannot be written out stays as it was.
    UVChains run;
    SetAllocFailAfter(0);
    EXPECT_FALSE(run.AddRun(entries, 6, 2, 1));
    SetAllocFailAfter(-1);
    EXPECT_EQ(run.Count(), 0);
    ASSERT_TRUE(run.AddRun(entries, 6, 2, 1));
    SetAllocFailAfter(0);
    run.SetNull(1);
    SetAllocFailAfter(0);
    EXPECT_FALSE(run.Refill(2, 3, 7));
    SetAllocFailAfter(-1);
    EXPECT_EQ(run.RunChains(), 6);
    EXPECT_EQ(Entries(run, 1), (std::vector<int>{7, 8}));
    EXPECT_EQ(Entries(run, 2), (std::vector<int>{9, 4}));
    EXPECT_TRUE(run.IsValid());
}

TEST(UVChains, FailedGrowthChangesNothing)
{
    UVChains s = Numbered(2);
    const unsigned failuresBefore = ArrayAllocFailures();
    SetAllocFailAfter(0);
    EXPECT_FALSE(s.Resize(1, 1000, -1));
    EXPECT_EQ(Entries(s, 1), (std::vector<int>{10, 11}));
    EXPECT_GT(ArrayAllocFailures(), failuresBefore);
    // A new chain whose entries cannot be had is a null slot, so chain p stays polygon p's.
    SetAllocFailAfter(0);
    s.AddFilled(1000, -1, 1);
    SetAllocFailAfter(-1);
    ASSERT_EQ(s.Count(), 3);
    EXPECT_FALSE(s.At(2));
    EXPECT_TRUE(s.IsValid());
}

}  // namespace
