/*
 * Checks the array sorts on plain numbers, on records with a declared order and on arrays of
 * pointers, against known results, exact comparison counts and std::sort. The fixture types come
 * first, each with its SortOrder specialisation, which has to precede the first sort of that type.
 * Most count and bounds checks follow one path: WithGuards lays out the input between guard
 * elements, ResetCounts clears the shared counters, the sort runs, and SortOrder<Tagged>::Cmp
 * fills those counters as it is called. The tests then read the counters, the guards and the tags,
 * which name input positions and so show where each element went, ties included.
 */
#include "core/sort/Sort.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

// ---- fixture element types, each declaring its order the way a type's owner does -----------

namespace {

// Three-way order that counts its calls and records the tags of its operands.
struct Tagged {
    int key;
    // Identity, not part of the order: elements with equal keys compare as equal whatever their
    // tags, so the tags reveal how ties were arranged.
    int tag;
};

// These globals outlive a test, so a test that reads them calls ResetCounts just before the sort
// it measures.
long g_calls = 0;
bool g_record = false;
bool g_guardSeen = false;
std::vector<std::pair<int, int>> g_args;
// Negative, so it can't collide with the tags of real elements, which are positions counted from
// 0.
constexpr int kGuardTag = -7;

}  // namespace

// The unnamed namespace is closed around the specialisations because they must be declared in a
// namespace that encloses the primary template.
template <>
struct SortOrder<Tagged> {
    static int Cmp(const Tagged& a, const Tagged& b)
    {
        ++g_calls;
        // Stays set until ResetCounts, so one comparison that touches a guard anywhere in a sort
        // is enough to be seen afterwards.
        if (a.tag == kGuardTag || b.tag == kGuardTag) g_guardSeen = true;
        if (g_record) g_args.emplace_back(a.tag, b.tag);
        return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
    }
};

namespace {

// Point record ordered by a double field; the index travels with it.
struct PntRec {
    int index;
    double value;
};

// Host point identifier record: ordered by the identifier read as an unsigned 64-bit number.
struct IdRec {
    int pnt;
    const void* pntId;
};

// Folder scan record: ordered by strcmp of fullPath.
struct DirRec {
    char fullPath[261];
    char name[257];
};

// A template record whose order is declared once for all its second types.
template <class A, class B>
struct PairLike {
    A first;
    B second;
};

// Counted text: empty when its count is 0 or its first byte is zero.
struct Text {
    // Must end in a zero byte unless count is 0, since Cmp hands it to strcmp, which takes no
    // length. The count decides emptiness and nothing else: "a,b,0,z" with count 4 compares as
    // "ab".
    const char* text;
    int count;
    int Cmp(const Text& o) const
    {
        // The count is tested first, so text is not read when the count is 0.
        const bool e = count == 0 || text[0] == 0;
        const bool oe = o.count == 0 || o.text[0] == 0;
        if (e) return oe ? 0 : -1;
        if (oe) return 1;
        return std::strcmp(text, o.text);
    }
};

}  // namespace

template <>
struct SortOrder<PntRec> : SortByMember<&PntRec::value> {
};

// Fixes the first type to double and leaves the second open, so PairLike<double, int> and
// PairLike<double, CurEnd> both take their order from here.
template <class B>
struct SortOrder<PairLike<double, B>> : SortByMember<&PairLike<double, B>::first> {
};

template <>
struct SortOrder<IdRec> {
    // The unsigned type matters: read as signed, 0x8000000000000000 would be negative and sort
    // before 0 instead of after 0x7FFFFFFFFFFFFFFF.
    static std::uint64_t Key(const IdRec& r) { return std::uint64_t(reinterpret_cast<std::uintptr_t>(r.pntId)); }
};

template <>
struct SortOrder<DirRec> {
    static int Cmp(const DirRec& a, const DirRec& b) { return std::strcmp(a.fullPath, b.fullPath); }
};

template <>
struct SortOrder<Text> {
    static int Cmp(const Text& a, const Text& b) { return a.Cmp(b); }
};

namespace {

// Comparators in the network for n elements, indexed by n: 3 elements take 3, 9 take 25 and 15
// take 56. Entries 0 and 1 stand for stretches with nothing to compare.
constexpr int kRowCount[16] = {0, 0, 1, 3, 5, 9, 12, 16, 19, 25, 29, 35, 39, 45, 51, 56};

// Also turns recording off and empties g_args, so a test that wants the operands sets g_record
// after this call, not before.
void ResetCounts()
{
    g_calls = 0;
    g_record = false;
    g_guardSeen = false;
    g_args.clear();
}

// Guards around the stretch: the stretch starts at index kPad.
constexpr int kPad = 3;

// Returns kPad guards, the keys in order, then kPad guards again, each key tagged with its input
// position. Keys {5, 4, 3} give nine elements with the stretch at 3 to 5; no keys give six guards.
std::vector<Tagged> WithGuards(const std::vector<int>& keys)
{
    std::vector<Tagged> v(keys.size() + 2 * kPad, Tagged{12345, kGuardTag});
    for (std::size_t i = 0; i < keys.size(); ++i) v[kPad + i] = Tagged{keys[i], int(i)};
    return v;
}

// Catches writes outside the stretch, while g_guardSeen catches comparisons that read there. Key
// and tag are both checked, so a half-overwritten guard shows too.
void ExpectGuardsIntact(const std::vector<Tagged>& v)
{
    for (int i = 0; i < kPad; ++i) {
        EXPECT_EQ(v[i].tag, kGuardTag);
        EXPECT_EQ(v[i].key, 12345);
        EXPECT_EQ(v[v.size() - 1 - i].tag, kGuardTag);
        EXPECT_EQ(v[v.size() - 1 - i].key, 12345);
    }
}

// Entry i is the input position of the element now at place i: keys {1, 0, 0} that come out as {2,
// 1, 0} had their last element moved to the front.
std::vector<int> Tags(const Tagged* p, int n)
{
    std::vector<int> t;
    for (int i = 0; i < n; ++i) t.push_back(p[i].tag);
    return t;
}

std::vector<int> Tags(Tagged* const* p, int n)
{
    std::vector<int> t;
    for (int i = 0; i < n; ++i) t.push_back(p[i]->tag);
    return t;
}

// Compares the keys directly rather than through Cmp, so calling it leaves g_calls unchanged.
// Stretches of 0 or 1 elements count as ascending.
bool Ascending(const Tagged* p, int n)
{
    for (int i = 1; i < n; ++i)
        if (p[i].key < p[i - 1].key) return false;
    return true;
}

}  // namespace

TEST(SortLeonardo, TableHoldsEveryLeonardoNumberOfThirtyTwoBits)
{
    // Each number is the sum of the two before it plus 1. The entry after the last would be
    // 2269806339 + 3672623805 + 1 = 5942430145, which no longer fits 32 bits, so 46 entries are
    // the whole table.
    static_assert(sizeof(SmoothSortLEONARDO) / sizeof(SmoothSortLEONARDO[0]) == 46);
    EXPECT_EQ(SmoothSortLEONARDO[43], 1402817465u);
    EXPECT_EQ(SmoothSortLEONARDO[44], 2269806339u);
    EXPECT_EQ(SmoothSortLEONARDO[45], 3672623805u);
    const std::uint32_t head[] = {1, 1, 3, 5, 9, 15, 25, 41, 67, 109, 177, 287};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(SmoothSortLEONARDO[k], head[k]);
}

// Every 0/1 input of 2..15 elements sorts, with exactly the row's number of comparisons, in
// both forms, and the guards around the stretch are neither read nor written.
TEST(SortNetworks, EveryZeroOneInputSortsWithTheRowsComparisonCount)
{
    for (int n = 2; n <= 15; ++n) {
        // By the zero-one principle, a comparator network that sorts all inputs of zeros and ones
        // sorts any input, so these 2^n cases prove the network for n elements. Bit i is the key
        // at position i: n = 3 with bits = 5 gives 1, 0, 1.
        for (unsigned bits = 0; bits < (1u << n); ++bits) {
            std::vector<int> keys(n);
            for (int i = 0; i < n; ++i) keys[i] = (bits >> i) & 1;
            std::vector<Tagged> v = WithGuards(keys);
            ResetCounts();
            SortArray(v.data(), kPad, kPad + n - 1);
            // A network makes the same comparisons whatever the data, so the count must equal the
            // row length for all the bit patterns, sorted ones included.
            ASSERT_EQ(g_calls, kRowCount[n]) << "n=" << n;
            ASSERT_TRUE(Ascending(v.data() + kPad, n)) << "n=" << n << " bits=" << bits;
            ASSERT_FALSE(g_guardSeen);
            ExpectGuardsIntact(v);

            std::vector<Tagged> objs = WithGuards(keys);
            std::vector<Tagged*> ptrs;
            // Pointers to the guard objects go in as well, so the pointer array has the same
            // padding and the same stretch, kPad to kPad + n - 1.
            for (auto& o : objs) ptrs.push_back(&o);
            ResetCounts();
            SortCont(ptrs.data(), kPad, kPad + n - 1);
            ASSERT_EQ(g_calls, kRowCount[n]);
            ASSERT_FALSE(g_guardSeen);
            for (int i = 1; i < n; ++i) ASSERT_LE(ptrs[kPad + i - 1]->key, ptrs[kPad + i]->key);
            // The pointer slots outside the stretch must still hold the addresses they started
            // with.
            for (int i = 0; i < kPad; ++i) {
                EXPECT_EQ(ptrs[i], &objs[i]);
                EXPECT_EQ(ptrs[ptrs.size() - 1 - i], &objs[objs.size() - 1 - i]);
            }

            int ints[15];
            // The two extremes are used because their difference overflows an int, so an order
            // worked out by subtraction would fail here.
            for (int i = 0; i < n; ++i) ints[i] = keys[i] ? INT_MAX : INT_MIN;
            sort(ints, 0, n - 1);
            ASSERT_TRUE(std::is_sorted(ints, ints + n));
        }
    }
}

// With a three-way order each comparator (i, j) calls Cmp(element j, element i), in the
// listed order; an ascending input makes no exchange, so the tags name the positions.
TEST(SortNetworks, ThreeWayCallsTakeTheLaterPositionFirstInRowOrder)
{
    auto check = [](auto row, int n) {
        std::vector<Tagged> v(n);
        std::vector<Tagged*> p(n);
        for (int i = 0; i < n; ++i) {
            v[i] = Tagged{i, i};
            p[i] = &v[i];
        }
        ResetCounts();
        // Has to follow ResetCounts, which switches recording off.
        g_record = true;
        SortNetworkP(p.data(), 0, n - 1);
        // A fatal check, because the loop below indexes g_args by comparator. It leaves just this
        // lambda, so the later rows are still checked.
        ASSERT_EQ(int(g_args.size()), kRowCount[n]);
        for (int c = 0; c < kRowCount[n]; ++c) {
            EXPECT_EQ(g_args[c].first, row[c].j) << "n=" << n << " comparator " << c;
            EXPECT_EQ(g_args[c].second, row[c].i) << "n=" << n << " comparator " << c;
        }
        for (int i = 0; i < n; ++i) EXPECT_EQ(p[i], &v[i]);
    };
    check(sort_impl::SortNetworkRow<2>::p, 2);
    check(sort_impl::SortNetworkRow<3>::p, 3);
    check(sort_impl::SortNetworkRow<9>::p, 9);
    check(sort_impl::SortNetworkRow<13>::p, 13);
    check(sort_impl::SortNetworkRow<15>::p, 15);
}

TEST(SortEntry, StretchesOfFewerThanTwoAreNeitherReadNorWritten)
{
    std::vector<int> keys = {5, 4, 3, 2, 1};
    // One element, then empty stretches with last below first. The last two use the ends of the
    // int range, where first - last or first + 1 would overflow, and where INT_MAX as an index
    // lies far outside the array.
    const struct {
        int first, last;
    } cases[] = {{2, 2}, {2, 1}, {3, 0}, {0, INT_MIN}, {INT_MAX, 0}};
    for (const auto& c : cases) {
        std::vector<Tagged> v = WithGuards(keys);
        std::vector<Tagged*> p;
        for (auto& o : v) p.push_back(&o);
        const std::vector<Tagged*> before = p;
        ResetCounts();
        SortArray(v.data(), c.first, c.last);
        sort(v.data(), c.first, c.last);
        SortCont(p.data(), c.first, c.last);
        SortNetwork(v.data(), c.first, c.last);
        SortSmooth(v.data(), c.first, c.last);
        sortSmoothP(p.data(), c.first, c.last);
        EXPECT_EQ(g_calls, 0);
        EXPECT_EQ(Tags(v.data() + kPad, 5), (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(p, before);
    }
    // A network routine called directly with 16 or more elements does nothing.
    std::vector<int> k16(16);
    // Strictly descending, so any sorting at all would change the first key from 16.
    for (int i = 0; i < 16; ++i) k16[i] = 16 - i;
    std::vector<Tagged> v = WithGuards(k16);
    ResetCounts();
    SortNetwork(v.data(), kPad, kPad + 15);
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(v[kPad].key, 16);
}

TEST(SortEntry, FifteenGoToTheNetworkAndSixteenToSmoothsort)
{
    std::vector<Tagged> v(16);
    for (int i = 0; i < 16; ++i) v[i] = Tagged{i, i};
    ResetCounts();
    SortArray(v.data(), 0, 14);
    // The count tells which routine ran: 56 is the network's cost for 15 elements in any order,
    // while 43 is smoothsort's for 16 that are already ascending.
    EXPECT_EQ(g_calls, 56);
    ResetCounts();
    sort(v.data(), 0, 15);
    EXPECT_EQ(g_calls, 43);
    std::vector<Tagged*> p;
    for (auto& o : v) p.push_back(&o);
    ResetCounts();
    SortCont(p.data(), 0, 15);
    EXPECT_EQ(g_calls, 43);
}

// Comparison counts for non-decreasing input (all equal included) and strictly decreasing
// input; sorted input comes back with every element in place.
TEST(SortSmoothsort, ComparisonCountsForSortedAndReversedInput)
{
    // Exact counts rather than upper bounds, so a change to the steps that still sorts correctly
    // but compares more or less often fails here.
    const struct {
        int n;
        long sorted, reversed;
    } rows[] = {{16, 43, 100}, {17, 44, 102}, {31, 95, 250}, {40, 134, 361}, {100, 358, 1238}, {200, 752, 3024}};
    for (const auto& r : rows) {
        std::vector<int> asc(r.n), eq(r.n, 9), desc(r.n);
        for (int i = 0; i < r.n; ++i) {
            asc[i] = i / 3;  // non-decreasing, with ties
            desc[i] = r.n - i;
        }
        // The triples in asc (0, 0, 0, 1, 1, 1 and so on) and the single value in eq must cost the
        // same, so ties count as already in order.
        for (const auto* keys : {&asc, &eq}) {
            std::vector<Tagged> v = WithGuards(*keys);
            ResetCounts();
            SortArray(v.data(), kPad, kPad + r.n - 1);
            EXPECT_EQ(g_calls, r.sorted) << "n=" << r.n;
            // The identity arrangement: for non-decreasing input even equal elements must stay
            // where they were.
            std::vector<int> id(r.n);
            for (int i = 0; i < r.n; ++i) id[i] = i;
            EXPECT_EQ(Tags(v.data() + kPad, r.n), id);
            EXPECT_FALSE(g_guardSeen);
            ExpectGuardsIntact(v);
        }
        std::vector<Tagged> v = WithGuards(desc);
        ResetCounts();
        SortArray(v.data(), kPad, kPad + r.n - 1);
        EXPECT_EQ(g_calls, r.reversed) << "n=" << r.n;
        EXPECT_TRUE(Ascending(v.data() + kPad, r.n));
        EXPECT_FALSE(g_guardSeen);
        ExpectGuardsIntact(v);

        std::vector<Tagged> objs = WithGuards(desc);
        std::vector<Tagged*> p;
        for (auto& o : objs) p.push_back(&o);
        ResetCounts();
        SortCont(p.data(), kPad, kPad + r.n - 1);
        EXPECT_EQ(g_calls, r.reversed);
        EXPECT_FALSE(g_guardSeen);
    }
}

// x > y is Cmp(y, x) < 0 and x >= y is Cmp(y, x) <= 0. Three sorted elements make exactly
// the child choice, the sift stop and the stepson stop, in that order.
TEST(SortSmoothsort, ThreeWayOperandOrder)
{
    std::vector<Tagged> v = {{0, 0}, {1, 1}, {2, 2}};
    ResetCounts();
    g_record = true;
    SortSmooth(v.data(), 0, 2);
    // The tags equal the positions because nothing moves: (1, 0) weighs the two children, (1, 2)
    // finds the root at 2 no smaller than child 1, and (0, 1) finds element 1 no smaller than
    // element 0.
    EXPECT_EQ(g_args, (std::vector<std::pair<int, int>>{{1, 0}, {1, 2}, {0, 1}}));

    // Two elements: one test, second >= first, exchanged only when it fails.
    std::vector<Tagged> two = {{5, 0}, {5, 1}};
    ResetCounts();
    g_record = true;
    SortSmooth(two.data(), 0, 1);
    EXPECT_EQ(g_args, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(Tags(two.data(), 2), (std::vector<int>{0, 1}));
    // Now the second key is smaller, so the test fails and the two change places, giving tags {1,
    // 0}.
    two = {{6, 0}, {5, 1}};
    SortSmooth(two.data(), 0, 1);
    EXPECT_EQ(Tags(two.data(), 2), (std::vector<int>{1, 0}));
}

// Where equal elements end is fixed by the steps; the in-line key, the three-way call and the
// pointer form all give the same arrangement.
TEST(SortTies, ExamplesOfBothRoutines)
{
    struct Case {
        std::vector<int> keys;
        bool smooth;
        // Input positions in the expected output order, ties included; this pins the arrangement,
        // not just sortedness.
        std::vector<int> order;
    };
    std::vector<int> k16(16, 1);
    k16[14] = 0;
    k16[15] = 0;
    // The two zeros at 14 and 15 come out in reverse order, ahead of the fourteen ones, which keep
    // theirs.
    std::vector<int> o16 = {15, 14};
    for (int i = 0; i < 14; ++i) o16.push_back(i);
    const Case cases[] = {
        {{1, 0, 0}, false, {2, 1, 0}},
        {{2, 1, 1}, false, {2, 1, 0}},
        {{1, 0, 0}, true, {2, 1, 0}},
        {k16, false, o16},  // 16 elements: the entry point takes smoothsort
    };
    for (const Case& c : cases) {
        const int n = int(c.keys.size());
        std::vector<Tagged> v = WithGuards(c.keys);
        std::vector<PntRec> rec(n);
        std::vector<Tagged> objs = WithGuards(c.keys);
        std::vector<Tagged*> p;
        for (auto& o : objs) p.push_back(&o);
        for (int i = 0; i < n; ++i) rec[i] = PntRec{i, double(c.keys[i])};
        if (c.smooth) {
            SortSmooth(v.data(), kPad, kPad + n - 1);
            SortSmooth(rec.data(), 0, n - 1);
            sortSmoothP(p.data(), kPad, kPad + n - 1);
        } else {
            SortArray(v.data(), kPad, kPad + n - 1);
            sort(rec.data(), 0, n - 1);
            SortCont(p.data(), kPad, kPad + n - 1);
        }
        EXPECT_EQ(Tags(v.data() + kPad, n), c.order);
        EXPECT_EQ(Tags(p.data() + kPad, n), c.order);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(rec[i].index, c.order[i]);
            EXPECT_EQ(rec[i].value, double(c.keys[c.order[i]]));  // each index with its own value
        }
    }
}

// Random stretches against std::sort on the keys, with a permutation check, guards, first > 0,
// and the same arrangement of ties from the in-line key and from the three-way call.
TEST(SortRandom, MatchesStdSortAndKeepsEveryElement)
{
    // A fixed seed makes the lengths and keys the same on each run, so a failure can be repeated.
    std::mt19937 rng(20261219);
    std::vector<int> lengths;
    // Runs from the empty stretch, where last is first - 1, across the change from network to
    // smoothsort at 16.
    for (int n = 0; n <= 64; ++n) lengths.push_back(n);
    for (int i = 0; i < 40; ++i) lengths.push_back(65 + int(rng() % 600));
    lengths.push_back(5000);
    lengths.push_back(70000);  // large enough for the fetch-ahead path
    for (int n : lengths) {
        // Range 3 forces many ties and 1000 some. INT_MAX is not used as a modulus: it selects the
        // full 32 random bits, negative keys included.
        for (int range : {3, 1000, INT_MAX}) {
            std::vector<int> keys(n);
            for (int& k : keys) k = range == INT_MAX ? int(rng()) : int(rng() % range);

            std::vector<Tagged> v = WithGuards(keys);
            SortArray(v.data(), kPad, kPad + n - 1);
            ExpectGuardsIntact(v);
            std::vector<int> want = keys;
            std::sort(want.begin(), want.end());
            std::vector<int> tags(n);
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(v[kPad + i].key, want[i]);
                // The tag must still lead to the key it was given, so an element that mixes parts
                // of two others fails even if the keys are ascending.
                ASSERT_EQ(v[kPad + i].key, keys[v[kPad + i].tag]);
                tags[i] = v[kPad + i].tag;
            }
            // Sorted, the tags must be exactly 0 to n - 1, so none is lost or doubled. A copy is
            // sorted because tags is the reference for the other forms below.
            std::vector<int> perm = tags;
            std::sort(perm.begin(), perm.end());
            for (int i = 0; i < n; ++i) ASSERT_EQ(perm[i], i);

            // One guard at each end, so the stretch is 1 to n; for n = 0 that is first 1, last 0.
            std::vector<PntRec> rec(n + 2, PntRec{-1, -1.5});
            for (int i = 0; i < n; ++i) rec[i + 1] = PntRec{i, double(keys[i])};
            SortArray(rec.data(), 1, n);
            EXPECT_EQ(rec[0].index, -1);
            EXPECT_EQ(rec[n + 1].index, -1);
            for (int i = 0; i < n; ++i) ASSERT_EQ(rec[i + 1].index, tags[i]);

            std::vector<Tagged> objs = WithGuards(keys);
            std::vector<Tagged*> p;
            for (auto& o : objs) p.push_back(&o);
            SortCont(p.data(), kPad, kPad + n - 1);
            ASSERT_EQ(Tags(p.data() + kPad, n), tags);

            std::vector<int> ints = keys;
            // Plain ints have no tag, so the guards are recognised by value. The two differ, so an
            // exchange between them would show as well.
            ints.insert(ints.begin(), INT_MIN + 1);
            ints.push_back(INT_MIN + 2);
            sort(ints.data(), 1, n);
            EXPECT_EQ(ints.front(), INT_MIN + 1);
            EXPECT_EQ(ints.back(), INT_MIN + 2);
            ASSERT_TRUE(std::equal(want.begin(), want.end(), ints.begin() + 1));

            // A double holds any 32-bit int exactly, so comparing with the int results needs no
            // tolerance.
            std::vector<double> dbl(keys.begin(), keys.end());
            SortArray(dbl.data(), 0, n - 1);
            ASSERT_TRUE(std::equal(want.begin(), want.end(), dbl.begin()));
        }
    }
}

// The objects lie on read-only pages: any write to one would fault.
TEST(SortPointerForm, NeverWritesAnObject)
{
    const long page = sysconf(_SC_PAGESIZE);
    const int kMax = 300;
    // Rounded up to whole pages, since mprotect works on pages. With 8-byte Tagged, 518-byte
    // DirRec and 4096-byte pages, 157800 bytes become 39 pages, 159744 bytes.
    const std::size_t bytes = ((kMax * (sizeof(Tagged) + sizeof(DirRec))) / page + 1) * page;
    void* mem = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    Tagged* objs = static_cast<Tagged*>(mem);
    // DirRec holds only char arrays, so it may start at any address, here straight after the
    // Tagged objects.
    DirRec* dirs = reinterpret_cast<DirRec*>(objs + kMax);
    std::mt19937 rng(7);
    for (int i = 0; i < kMax; ++i) {
        objs[i] = Tagged{int(rng() % 50), i};
        std::snprintf(dirs[i].fullPath, sizeof dirs[i].fullPath, "/lib/%u", unsigned(rng() % 90));
        std::snprintf(dirs[i].name, sizeof dirs[i].name, "x");
    }
    // Comes after the objects are filled and before the first sort; from here on only the pointer
    // vectors can be written.
    ASSERT_EQ(mprotect(mem, bytes, PROT_READ), 0);
    for (int n : {2, 7, 15, 16, 100, kMax}) {
        std::vector<Tagged*> p;
        std::vector<DirRec*> d;
        for (int i = 0; i < n; ++i) {
            p.push_back(objs + i);
            d.push_back(dirs + i);
        }
        SortCont(p.data(), 0, n - 1);
        SortCont(d.data(), 0, n - 1);
        // Sorted by address, the pointers must be objs + 0 to objs + n - 1, which shows that none
        // was dropped or repeated.
        std::vector<Tagged*> ps = p;
        std::sort(ps.begin(), ps.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(ps[i], objs + i);  // the same set of pointers
        for (int i = 1; i < n; ++i) {
            ASSERT_LE(p[i - 1]->key, p[i]->key);
            ASSERT_LE(std::strcmp(d[i - 1]->fullPath, d[i]->fullPath), 0);
        }
    }
    munmap(mem, bytes);
}

// ---- element orders ----------------------------------------------------------------------

TEST(SortOrders, UnsignedSixtyFourBitKeysAtAndAbove2To63SortLast)
{
    const std::uint64_t fixed[] = {
        0x8000000000000000ull, 5, 0xFFFFFFFFFFFFFFFFull, 0x7FFFFFFFFFFFFFFFull, 0x8000000000000001ull, 0, 1ull << 40};
    std::mt19937_64 rng(11);
    for (int n : {7, 15, 40}) {
        std::vector<std::uint64_t> ids(n);
        // The smallest n is 7, so the seven fixed values around 0 and 2^63 are in each run,
        // through the network and through smoothsort.
        for (int i = 0; i < n; ++i) ids[i] = i < 7 ? fixed[i] : rng();
        std::vector<IdRec> r(n);
        // The numbers are stored as pointer values and never dereferenced; the order reads the
        // value alone.
        for (int i = 0; i < n; ++i) r[i] = IdRec{i, reinterpret_cast<const void*>(std::uintptr_t(ids[i]))};
        sort(r.data(), 0, n - 1);
        std::vector<std::uint64_t> want = ids;
        std::sort(want.begin(), want.end());
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(std::uint64_t(reinterpret_cast<std::uintptr_t>(r[i].pntId)), want[i]);
            ASSERT_EQ(ids[r[i].pnt], want[i]);
        }
    }
}

TEST(SortOrders, SignedZerosAreEqualAndNaNLeavesAPermutation)
{
    // All zeros of either sign are ties: nothing moves, in the network and in smoothsort.
    for (int n : {2, 3, 15, 16, 40}) {
        std::vector<double> z(n);
        for (int i = 0; i < n; ++i) z[i] = (i % 3 == 1) ? -0.0 : 0.0;
        std::vector<double> before = z;
        SortArray(z.data(), 0, n - 1);
        // Compared by sign bit because 0.0 == -0.0 is true and would hide an exchange.
        for (int i = 0; i < n; ++i) EXPECT_EQ(std::signbit(z[i]), std::signbit(before[i])) << n;
    }
    std::vector<double> pair = {0.0, -0.0};
    SortArray(pair.data(), 0, 1);
    // An order on the raw sign would put -0.0 first; as a tie, the pair stays as it was.
    EXPECT_FALSE(std::signbit(pair[0]));

    std::mt19937 rng(3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int n : {2, 5, 15, 16, 17, 100, 1000}) {
        for (int rep = 0; rep < 20; ++rep) {
            std::vector<PntRec> r(n);
            for (int i = 0; i < n; ++i) r[i] = PntRec{i, (rng() % 4 == 0) ? nan : double(rng() % 100) - 50.0};
            std::vector<PntRec> before = r;
            SortArray(r.data(), 0, n - 1);
            std::vector<int> seen(n, 0);
            for (int i = 0; i < n; ++i) {
                // With NaN in the data no ascending order is promised, so just the permutation is
                // checked: an index seen a second time makes the count 2 and fails.
                ASSERT_EQ(++seen[r[i].index], 1);
                const double want = before[r[i].index].value;
                // NaN is unequal to itself, so it needs its own test.
                ASSERT_TRUE(std::isnan(want) ? std::isnan(r[i].value) : r[i].value == want);
            }
        }
    }
    // A comparator holding a NaN never exchanges.
    std::vector<double> two = {nan, 1.0};
    SortArray(two.data(), 0, 1);
    EXPECT_TRUE(std::isnan(two[0]));
    EXPECT_EQ(two[1], 1.0);
}

TEST(SortOrders, CountedTextOrderIsPlainByteOrderWithEmptyFirst)
{
    const char stale[] = "zzz";
    const char zeroFirst[] = "\0b";
    const char abzz[] = {'a', 'b', 0, 'z', 0};
    // Edge cases: stale is empty by its count although it holds "zzz", zeroFirst is empty by its
    // first byte although its count is 2, and abzz ties with "ab".
    Text items[] = {
        {"abc", 3}, {"a", 1}, {stale, 0}, {"Z", 1}, {"ab", 2}, {zeroFirst, 2}, {"\xC3\xA9", 2}, {abzz, 4}, {"~", 1},
    };
    const int n = int(sizeof items / sizeof items[0]);
    for (int copies : {1, 2}) {  // 9 elements by network, 18 by smoothsort
        std::vector<Text*> p;
        // The second round adds the same pointers again, so each item then occurs twice and must
        // tie with itself.
        for (int c = 0; c < copies; ++c)
            for (Text& t : items) p.push_back(&t);
        SortCont(p.data(), 0, int(p.size()) - 1);
        std::vector<int> rank;
        for (const Text* t : p) {
            // The pointers still point into items after the sort, so the difference gives the
            // item's index.
            const int i = int(t - items);
            // empty (2, 5) < "Z"(3) < "a"(1) < "ab" == a,b,0,z (4, 7) < "abc"(0) < "~"(8) < e-acute (6)
            const int r[] = {4, 2, 0, 1, 3, 0, 6, 3, 5};
            rank.push_back(r[i]);
        }
        EXPECT_TRUE(std::is_sorted(rank.begin(), rank.end()));
        EXPECT_EQ(int(rank.size()), n * copies);
    }
}

TEST(SortOrders, FolderRecordsSortByStrcmpOfTheirFullPath)
{
    // With a common prefix, the order rests on the bytes after it: capitals before small letters,
    // "a" before "a b" as its prefix, "a b" before "ab" because a space is below 'b', and 0x80
    // last because strcmp compares bytes as unsigned.
    const char* names[] = {"abc", "B", "a", "ab", "\x80x", "z", "A", "a b"};
    const int n = 8;
    std::vector<DirRec> recs(n);
    for (int i = 0; i < n; ++i) {
        std::snprintf(recs[i].fullPath, sizeof recs[i].fullPath, "/lib/%s", names[i]);
        std::snprintf(recs[i].name, sizeof recs[i].name, "%s", names[i]);
    }
    std::vector<DirRec*> p;
    for (auto& r : recs) p.push_back(&r);
    SortCont(p.data(), 0, n - 1);
    std::vector<std::string> got;
    for (DirRec* r : p) got.push_back(r->name);
    EXPECT_EQ(got, (std::vector<std::string>{"A", "B", "a", "a b", "ab", "abc", "z", "\x80x"}));
}

TEST(SortOrders, TemplateRecordsShareOneDeclaredOrder)
{
    struct CurEnd {
        // curI holds the input position and pntI its lowest bit, so a record whose payload was
        // torn apart in a move can be noticed.
        int curI, pntI;
    };
    std::mt19937 rng(5);
    for (int n : {9, 40}) {
        std::vector<PairLike<double, CurEnd>> v(n);
        std::vector<PairLike<double, int>> w(n);
        std::vector<PairLike<double, int>*> p;
        for (int i = 0; i < n; ++i) {
            // Twenty possible keys, all exact in a double; with 40 elements ties are certain, so
            // the comparison of the two forms below covers the arrangement of ties.
            const double key = double(rng() % 20) * 0.25;
            v[i] = {key, CurEnd{i, i & 1}};
            w[i] = {key, i};
        }
        for (auto& e : w) p.push_back(&e);
        SortArray(v.data(), 0, n - 1);
        SortCont(p.data(), 0, n - 1);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(v[i].second.curI, p[i]->second);  // same arrangement in both forms
            ASSERT_EQ(v[i].second.pntI, v[i].second.curI & 1);
            if (i > 0) {
                ASSERT_LE(v[i - 1].first, v[i].first);
            }
        }
    }
}
