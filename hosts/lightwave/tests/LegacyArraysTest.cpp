// The legacy heap arrays and rings: the reorderings, removals and searches as tables, the growth
// policies by block size, the failure rule (nothing changes when a block cannot be had), the
// appenders' block at count 0, binstrom over sorted id tables, and the rings; blocks counted by
// the sanitizer's allocation hooks.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "hosts/lightwave/classic/legacy/arrays_old.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/tests/LiveBlocks.h"

namespace {
using V3 = Vec3<double>;

// The helpers may reallocate or free the array they are given, so test input has to come from
// malloc and not from new or a vector. An empty input still asks for one element, since malloc(0)
// may return null.
template <class T>
T* Block(const std::vector<T>& v)
{
    T* a = static_cast<T*>(std::malloc(sizeof(T) * (v.empty() ? 1 : v.size())));
    for (std::size_t k = 0; k < v.size(); ++k) a[k] = v[k];
    return a;
}

// A null array gives an empty vector whatever n says, so a helper that returned null fails a
// comparison instead of crashing the test.
template <class T>
std::vector<T> Values(const T* a, int n)
{
    return a ? std::vector<T>(a, a + n) : std::vector<T>();
}

// Makes an id out of a plain number. Such ids point at nothing, so they may be stored, compared
// and sorted but not dereferenced.
LwPntID Id(std::uintptr_t v) { return reinterpret_cast<LwPntID>(v); }

// Elements a block can hold, as the allocator reports it.
std::size_t Room(const void* a, std::size_t size) { return a ? malloc_usable_size(const_cast<void*>(a)) / size : 0; }

// A planned failure of the next array allocation, lifted at the end of the scope.
struct FailNext {
    // The number is how many allocations still succeed before one is refused: 0 refuses the very
    // next, and -1 takes the plan back. The destructor does the latter even when an ASSERT leaves
    // the scope early.
    FailNext() { SetAllocFailAfter(0); }
    ~FailNext() { SetAllocFailAfter(-1); }
};
}  // namespace

TEST(LegacyArrays, ReorderingsRemovalsAndSearches)
{
    // The reorderings keep the length, so their lambdas run the helper and then yield n through
    // the comma operator. Only shrink and remove return a count of their own.
    struct IntCase {
        const char* what;
        std::vector<int> in;
        std::function<int(int*, int)> op;  // the new count
        std::vector<int> out;
    } cases[] = {
        {"flipnorm", {5, 6, 7, 8}, [](int* a, int n) { return flipnormArrayInt(a, n), n; }, {5, 8, 7, 6}},
        {"flipnorm of two", {5, 6}, [](int* a, int n) { return flipnormArrayInt(a, n), n; }, {5, 6}},
        {"rev", {5, 6, 7, 8}, [](int* a, int n) { return revArrayInt(a, n), n; }, {8, 7, 6, 5}},
        {"shift 1", {1, 2, 3, 4}, [](int* a, int n) { return shiftArrayInt(a, n, 1), n; }, {4, 1, 2, 3}},
        {"shift -1", {1, 2, 3, 4}, [](int* a, int n) { return shiftArrayInt(a, n, -1), n; }, {2, 3, 4, 1}},
        {"shift 5", {1, 2, 3, 4}, [](int* a, int n) { return shiftArrayInt(a, n, 5), n; }, {4, 1, 2, 3}},
        {"shift -6", {1, 2, 3, 4}, [](int* a, int n) { return shiftArrayInt(a, n, -6), n; }, {3, 4, 1, 2}},
        {"shift 4", {1, 2, 3, 4}, [](int* a, int n) { return shiftArrayInt(a, n, 4), n; }, {1, 2, 3, 4}},
        {"shrink", {3, -1, 3, 4, 4}, [](int* a, int n) { return shrinkArrayInt(a, n); }, {3, 4}},
        {"shrink none", {1, 2, 3}, [](int* a, int n) { return shrinkArrayInt(a, n); }, {1, 2, 3}},
        {"remove middle", {1, 2, 3, 4}, [](int* a, int n) { return remitempint(a, n, 1); }, {1, 3, 4}},
        {"remove last", {1, 2, 3, 4}, [](int* a, int n) { return remitempint(a, n, 3); }, {1, 2, 3}},
        {"remove outside", {1, 2, 3, 4}, [](int* a, int n) { return remitempint(a, n, 4); }, {1, 2, 3, 4}},
    };
    // A shift by k moves element i to place (i + k) mod n, for negative k too: over four elements
    // 5 acts as 1, -6 acts as -2, and 4 changes nothing. Shrink drops the -1 entries and the
    // repeats, so 3, -1, 3, 4, 4 becomes 3, 4. An index outside the array removes nothing.
    for (const IntCase& c : cases) {
        std::vector<int> a = c.in;
        const int n = c.op(a.data(), int(a.size()));
        // Only the first n values are compared, as what a removal leaves behind the new count has
        // no meaning.
        EXPECT_EQ(std::vector<int>(a.begin(), a.begin() + n), c.out) << c.what;
    }

    // The id and vector forms.
    LwPntID ids[4] = {Id(1), Id(2), Id(3), Id(4)};
    // The first element stays and the rest is reversed, so the polygon keeps its starting point
    // while its direction turns.
    flipnormArrayLWPntID(ids, 4);
    EXPECT_EQ(Values(ids, 4), (std::vector<LwPntID>{Id(1), Id(4), Id(3), Id(2)}));
    EXPECT_EQ(remitempLWPntID(ids, 4, 0), 3);
    EXPECT_EQ(Values(ids, 3), (std::vector<LwPntID>{Id(4), Id(3), Id(2)}));
    // One number checks both ends: a full reversal gives 3 + 10 * 1 = 13, no change gives 31, and
    // keeping the first element gives 1 + 10 * 2 = 21. So flipnormArrayEdge reverses everything,
    // unlike flipnormArrayVector below.
    for (auto* reverse : {&revArrayVector, &reverseArrayVector, &flipnormArrayEdge}) {
        V3 v[3] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
        reverse(v, 3);
        EXPECT_EQ(v[0].x + 10 * v[2].x, 13.0);
    }
    V3 f[4] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    flipnormArrayVector(f, 4);
    EXPECT_EQ(f[1].x, 4.0);
    EXPECT_EQ(f[3].x, 2.0);
    V3 planar[3] = {{1, 2, 10}, {3, 4, 20}, {5, 6, 30}};
    // Only x and y trade places; z stays with its slot, so the depths still read 10, 20, 30
    // afterwards.
    reverseArrayVector2D(planar, 3);
    EXPECT_EQ(planar[0], V3(5, 6, 10));
    EXPECT_EQ(planar[1], V3(3, 4, 20));
    EXPECT_EQ(planar[2], V3(1, 2, 30));

    const V3 xs[3] = {{2, 9, 9}, {5, 0, 0}, {5, 1, 1}};
    // The x values 5 and 5 tie and the first one wins. An empty array gives -1 here.
    EXPECT_EQ(findMaxXitemArrayVector(xs, 3), 1);
    EXPECT_EQ(findMaxXitemArrayVector(xs, 1), 0);
    EXPECT_EQ(findMaxXitemArrayVector(xs, 0), -1);
    const double d[4] = {3, 1, 7, 1};
    EXPECT_EQ(findMINdouble(d, 4), 1);
    EXPECT_EQ(findMAXdouble(d, 4), 2);
    EXPECT_EQ(findMINdouble(d + 2, 1), 0);
    // The searches over doubles return 0 for an empty array, the same as for a hit at index 0, so
    // a caller has to check the count first.
    EXPECT_EQ(findMINdouble(nullptr, 0), 0);
    EXPECT_EQ(findMAXdouble(nullptr, 0), 0);

    // The exchange sort is not stable: 2, 1, 1 with 10, 20, 30 ends with the companions 20, 30, 10.
    {
        double t[3] = {2, 1, 1};
        int a[3] = {10, 20, 30};
        // The keys are sorted in place and each companion moves with its key: 10 follows the 2 to
        // the end.
        sortPntArrayT(a, t, 3);
        EXPECT_EQ(Values(t, 3), (std::vector<double>{1, 1, 2}));
        EXPECT_EQ(Values(a, 3), (std::vector<int>{20, 30, 10}));
    }
    {
        double t[3] = {2, 1, 1};
        LwPntID a[3] = {Id(10), Id(20), Id(30)};
        sortLWPntIDArrayT(a, t, 3);
        EXPECT_EQ(Values(a, 3), (std::vector<LwPntID>{Id(20), Id(30), Id(10)}));
        // Every call needs fresh keys, because the one before left its own sorted.
        double u[3] = {2, 1, 1};
        V3 v[3] = {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
        sortVectorArrayT(v, u, 3);
        // The weights 1, 10 and 100 put all three places in one number: 20 + 10 * 30 + 100 * 10 =
        // 1320.
        EXPECT_EQ(v[0].x + 10 * v[1].x + 100 * v[2].x, 20 + 300 + 1000.0);
    }
}

TEST(LegacyArrays, CreatingInsertingAndTheBlocksOf16)
{
    int* a = createArray123INT(4);
    EXPECT_EQ(Values(a, 4), (std::vector<int>{0, 1, 2, 3}));
    // Counts up from the first argument; the second is the number of elements.
    int* b = createArrayX23INT(7, 3);
    EXPECT_EQ(Values(b, 3), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(createArray123INT(0), nullptr);
    std::free(a);
    std::free(b);

    // The pairs beyond count are zero.
    const LwPntID ids[2] = {Id(5), Id(6)};
    PNTPNTID* t = createArray123PNTPNTID(ids, 2, 4);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t[0].index == 0 && t[0].id == Id(5) && t[1].index == 1 && t[1].id == Id(6));
    EXPECT_TRUE(t[2].index == 0 && t[2].id == nullptr && t[3].index == 0 && t[3].id == nullptr);
    std::free(t);
    // Room for fewer pairs than there are ids is refused with null; no shortened table is made.
    EXPECT_EQ(createArray123PNTPNTID(ids, 2, 1), nullptr);

    // Inserting.
    int n = 3;
    // Places 0 to n are valid, and n itself appends. The steps are 9 1 2 3, then 9 1 2 3 8 (place
    // 4 of 4), then 9 1 7 2 3 8. The result must replace the old pointer each time, as the block
    // may move.
    int* c = includeItempint(Block<int>({1, 2, 3}), &n, 0, 9);
    c = includeItempint(c, &n, 4, 8);
    c = includeItempint(c, &n, 2, 7);
    EXPECT_EQ(Values(c, n), (std::vector<int>{9, 1, 7, 2, 3, 8}));
    int* same = includeItempint(c, &n, 7, 0);
    EXPECT_EQ(same, c);
    EXPECT_EQ(n, 6) << "a place beyond the count is refused";
    std::free(c);
    // The count is passed by value here, so the caller has to raise it itself, unlike with
    // includeItempint.
    LwPntID* p = includeItempLWPntID(Block<LwPntID>({Id(1), Id(2)}), 2, 1, Id(3));
    EXPECT_EQ(Values(p, 3), (std::vector<LwPntID>{Id(1), Id(3), Id(2)}));
    std::free(p);
    // This array is on the stack and cannot be reallocated. The static form works in place and
    // relies on the caller having room for one more element.
    int room[5] = {1, 2, 3, 0, 0};
    n = 3;
    EXPECT_EQ(includeItempIntStatic(room, &n, 1, 5), room);
    EXPECT_EQ(Values(room, n), (std::vector<int>{1, 5, 2, 3}));

    // The point id appender leaves the count to the caller.
    LwPntID* q = nullptr;
    int m = 0;
    // The old count goes in and is raised in the same expression. Passing the raised count would
    // leave a gap at the front.
    for (std::uintptr_t v = 1; v <= 3; ++v) q = additempLWPntID(q, m++, Id(v));
    EXPECT_EQ(Values(q, m), (std::vector<LwPntID>{Id(1), Id(2), Id(3)}));
    std::free(q);

    // additempint16: a new block at 0, a larger one at 16 and 32, in place otherwise.
    int* g = nullptr;
    int count = 0;
    for (int v = 0; v < 40; ++v) {
        int* before = g;
        g = additempint16(g, &count, v);
        ASSERT_EQ(count, v + 1);
        // The room expected once v is stored: 16 for v up to 15, 32 up to 31, then 48. The
        // allocator may report somewhat more than was asked for, so a range is checked and not an
        // exact size.
        const std::size_t k = std::size_t(v / 16 + 1) * 16;
        EXPECT_GE(Room(g, sizeof(int)), k) << v;
        EXPECT_LT(Room(g, sizeof(int)), k + 16) << v;
        // At 16 and 32 the block may move or grow where it is, so the address is only compared in
        // between.
        if (v % 16 != 0) {
            EXPECT_EQ(g, before) << "written in place at " << v;
        }
    }
    for (int v = 0; v < 40; ++v) EXPECT_EQ(g[v], v);
    std::free(g);
    double* h = nullptr;
    count = 0;
    // Seventeen values are the fewest that need the second step of 16.
    for (int v = 0; v < 17; ++v) h = additempdouble16(h, &count, v);
    EXPECT_GE(Room(h, sizeof(double)), 32u);
    EXPECT_EQ(h[16], 16.0);
    std::free(h);
    V3* w = nullptr;
    count = 0;
    for (int v = 0; v < 17; ++v) w = additempVector16(w, &count, V3(v, 0, 0));
    EXPECT_GE(Room(w, sizeof(V3)), 32u);
    EXPECT_EQ(w[16].x, 16.0);
    std::free(w);

    // The caller's step.
    V3* s = nullptr;
    int sn = 0, cap = 0;
    // The capacity grows by the step of 3 whenever the count reaches it: 3, 6, 9. Seven values
    // therefore end with a capacity of 9.
    for (int v = 0; v < 7; ++v) s = addItemToArrayVector(s, &sn, &cap, V3(v, v, v), 3);
    EXPECT_EQ(sn, 7);
    EXPECT_EQ(cap, 9);
    EXPECT_EQ(s[6], V3(6, 6, 6));
    std::free(s);

    // 3 and 14 values join in a block of 32; both inputs freed, nb unchanged.
    int na = 3, nb = 14;
    int* x = createArray123INT(na);
    int* y = createArrayX23INT(100, nb);
    int* joined;
    long made = 0, freed = 0;
    {
        // The counter lives only around the join, and its numbers are read before any EXPECT, so
        // blocks made by the test library do not enter them. Where blocks are not counted, these
        // checks are skipped.
        LiveBlocks blocks;
        joined = addarrayint16(x, &na, y, &nb);
        made = blocks.Made();
        freed = blocks.Freed();
        if (blocks.Counting()) {
            EXPECT_EQ(made, 1);
            EXPECT_EQ(freed, 2);
        }
    }
    EXPECT_EQ(na, 17);
    EXPECT_EQ(nb, 14);
    EXPECT_GE(Room(joined, sizeof(int)), 32u);
    EXPECT_LT(Room(joined, sizeof(int)), 48u);
    // Checks the seam and the end: index 2 is the last value of x, 3 the first of y, and 16 the
    // last of y, 100 + 13.
    EXPECT_EQ(joined[2], 2);
    EXPECT_EQ(joined[3], 100);
    EXPECT_EQ(joined[16], 113);
    std::free(joined);
}

// Each allocating helper, its block refused: the block, its contents and the count as they were.
TEST(LegacyArrays, ARefusedBlockChangesNothing)
{
    {
        int* a = Block<int>({1, 2});
        int n = 2;
        {
            // Each failure gets its own braces, so the allocator works again before the next block
            // is set up.
            FailNext fail;
            EXPECT_EQ(additempint(a, &n, 3), a);
            EXPECT_EQ(n, 2);
        }
        {
            FailNext fail;
            EXPECT_EQ(includeItempint(a, &n, 1, 3), a);
        }
        EXPECT_EQ(Values(a, n), (std::vector<int>{1, 2}));
        int* b = Block<int>({7});
        int nb = 1;
        {
            // A successful join frees both inputs; a refused one frees neither, which is why b is
            // still read and freed below.
            FailNext fail;
            EXPECT_EQ(addarrayint16(a, &n, b, &nb), a);
        }
        EXPECT_EQ(n, 2);
        EXPECT_EQ(b[0], 7) << "b is still the caller's";
        std::free(b);
        // At 16 the reallocation is refused; at 0 the new block (the given one is kept).
        int sixteen = 16;
        int* big = createArray123INT(16);
        {
            FailNext fail;
            EXPECT_EQ(additempint16(big, &sixteen, 1), big);
        }
        EXPECT_EQ(sixteen, 16);
        int zero = 0;
        {
            FailNext fail;
            EXPECT_EQ(additempint16(big, &zero, 1), big);
        }
        EXPECT_EQ(zero, 0);
        std::free(big);
        std::free(a);
    }
    {
        double* a = Block<double>({1});
        int n = 1;
        {
            FailNext fail;
            EXPECT_EQ(additempdouble(a, &n, 2), a);
            EXPECT_EQ(n, 1);
        }
        std::free(a);
        // Sixteen values fill the block exactly, so this append cannot be done in place and has to
        // ask for memory.
        double* sixteen = static_cast<double*>(std::calloc(16, sizeof(double)));
        n = 16;
        {
            FailNext fail;
            EXPECT_EQ(additempdouble16(sixteen, &n, 2), sixteen);
            EXPECT_EQ(n, 16);
        }
        std::free(sixteen);
        V3* v = Block<V3>({V3(1, 1, 1)});
        int vn = 1, cap = 1;
        {
            // The count of 0 is what makes the append ask for a new block. On failure the block
            // passed in must survive, although on success it would be freed.
            int zero = 0;
            FailNext fail;
            EXPECT_EQ(additempVector16(v, &zero, V3(2, 2, 2)), v);
            EXPECT_EQ(zero, 0);
        }
        {
            FailNext fail;
            // The capacity of 1 is used up, so the step is needed. The count and the capacity must
            // both stay as they were, or a later append would write past the block.
            EXPECT_EQ(addItemToArrayVector(v, &vn, &cap, V3(2, 2, 2), 4), v);
        }
        EXPECT_EQ(vn, 1);
        EXPECT_EQ(cap, 1);
        std::free(v);
    }
    {
        LwPntID* a = Block<LwPntID>({Id(1)});
        FailNext fail;
        EXPECT_EQ(additempLWPntID(a, 1, Id(2)), a);
        // The plan is set again before each call, so that every helper meets a refusal of its own;
        // the FailNext above still lifts it at the end.
        SetAllocFailAfter(0);
        EXPECT_EQ(additempLWPolID(a, 1, Id(2)), a);
        SetAllocFailAfter(0);
        EXPECT_EQ(includeItempLWPntID(a, 1, 0, Id(2)), a);
        EXPECT_EQ(a[0], Id(1));
        std::free(a);
    }
    {
        FailNext fail;
        EXPECT_EQ(createArray123INT(3), nullptr);
    }
    // A ring whose third node cannot be had is not made, nothing left behind.
    {
        const int values[4] = {1, 2, 3, 4};
        LiveBlocks blocks;
        // Two nodes are granted and the third is refused, so the two already made have to be freed
        // before null is returned.
        SetAllocFailAfter(2);
        st_StackInt* ring = createStackInt(values, 4);
        SetAllocFailAfter(-1);
        const long live = blocks.Live();
        EXPECT_EQ(ring, nullptr);
        if (blocks.Counting()) {
            EXPECT_EQ(live, 0);
        }
    }
    {
        st_StackInt* ring = createStackInt123(6);
        // Six values do not fit into five places, so the release needs a new block. On refusal it
        // must hand back this stack array unchanged; freeing it would be an error.
        int buf[5] = {9, 9, 9, 9, 9};
        int n = 5;
        {
            FailNext fail;
            EXPECT_EQ(includeStackInt(ring, 7), nullptr);
            SetAllocFailAfter(0);
            EXPECT_EQ(releaseStackInt(ring, buf, &n), buf);
        }
        EXPECT_EQ(n, 5);
        EXPECT_EQ(buf[0], 9);
        // Neither the refused insertion nor the refused release has touched the ring.
        EXPECT_EQ(countStackInt(ring), 6);
        freeStackInt(ring);
    }
}

// Append 5, remove 5, append 1: one block live, for every appender.
TEST(LegacyArrays, AnAppendAtCountZeroFreesTheEmptiedBlock)
{
    // Removing elements never frees the block, so at count 0 the caller still holds one. The
    // append then makes a new block and has to free the old one; otherwise two would be live. All
    // runs return void* so that one loop can check and free them.
    const std::vector<std::pair<const char*, std::function<void*()>>> runs = {
        {"additempint",
         [] {
             int* a = nullptr;
             int n = 0;
             for (int v = 0; v < 5; ++v) a = additempint(a, &n, v);
             while (n > 0) n = remitempint(a, n, 0);
             return static_cast<void*>(additempint(a, &n, 1));
         }},
        {"additempdouble",
         [] {
             double* a = nullptr;
             int n = 0;
             for (int v = 0; v < 5; ++v) a = additempdouble(a, &n, v);
             n = 0;
             return static_cast<void*>(additempdouble(a, &n, 1));
         }},
        {"additempLWPntID",
         [] {
             LwPntID* a = nullptr;
             int n = 0;
             for (int v = 0; v < 5; ++v) a = additempLWPntID(a, n++, Id(std::uintptr_t(v + 1)));
             while (n > 0) n = remitempLWPntID(a, n, n - 1);
             return static_cast<void*>(additempLWPntID(a, n, Id(1)));
         }},
        {"additempLWPolID",
         [] {
             LwPolID* a = nullptr;
             // This appender takes the count by value, so passing 0 afterwards is enough to treat
             // the block as emptied.
             for (int n = 0; n < 5; ++n) a = additempLWPolID(a, n, Id(std::uintptr_t(n + 1)));
             return static_cast<void*>(additempLWPolID(a, 0, Id(1)));
         }},
        {"additempint16",
         [] {
             int* a = nullptr;
             int n = 0;
             for (int v = 0; v < 5; ++v) a = additempint16(a, &n, v);
             while (n > 0) n = remitempint(a, n, 0);
             return static_cast<void*>(additempint16(a, &n, 1));
         }},
        {"additempdouble16",
         [] {
             double* a = nullptr;
             int n = 0;
             for (int v = 0; v < 5; ++v) a = additempdouble16(a, &n, v);
             n = 0;
             return static_cast<void*>(additempdouble16(a, &n, 1));
         }},
        {"additempVector16",
         [] {
             V3* a = nullptr;
             int n = 0;
             for (int v = 0; v < 5; ++v) a = additempVector16(a, &n, V3(v, 0, 0));
             n = 0;
             return static_cast<void*>(additempVector16(a, &n, V3(1, 0, 0)));
         }},
        {"includeItempint",
         [] {
             int* a = nullptr;
             int n = 0;
             for (int v = 0; v < 5; ++v) a = includeItempint(a, &n, 0, v);
             while (n > 0) n = remitempint(a, n, 0);
             return static_cast<void*>(includeItempint(a, &n, 0, 1));
         }},
    };
    for (const auto& [what, run] : runs) {
        LiveBlocks blocks;
        void* block = run();
        // Read while only the run's own blocks are counted; the pause keeps the allocations of the
        // checks below out of it.
        const long live = blocks.Live();
        blocks.Pause();
        ASSERT_NE(block, nullptr) << what;
        if (blocks.Counting()) {
            EXPECT_EQ(live, 1) << what;
        }
        std::free(block);
    }
}

// Ids compared as unsigned addresses: tables of 0, 1, 2 and 17 entries, absent ids below, between
// and above the stored ones, and ids above 2^63 sorted last.
TEST(LegacyArrays, BinstromFindsStoredIdsOnly)
{
    for (int n : {0, 1, 2, 17}) {
        std::vector<LwPntID> ids;
        // The ids are made in falling order, so the sort really has to move them, and the index
        // stored with an id differs from its place in the sorted table.
        for (int j = 0; j < n; ++j) ids.push_back(Id(std::uintptr_t(0x1000 + 0x20 * (n - j))));
        if (n == 17) ids[3] = Id(std::uintptr_t(0x8000000000000040ull));
        if (n == 2) ids[0] = Id(std::uintptr_t(0xF000000000000000ull));
        PNTPNTID* table = createArray123PNTPNTID(ids.data(), n, n);
        if (n > 0) std::qsort(table, std::size_t(n), sizeof(PNTPNTID), &comparePNTPNTID_LEGACY);
        // The binary search depends on strictly rising ids, so the order is checked before any
        // search.
        for (int j = 1; j < n; ++j)
            ASSERT_LT(reinterpret_cast<std::uintptr_t>(table[j - 1].id), reinterpret_cast<std::uintptr_t>(table[j].id));
        if (n == 17) {
            EXPECT_EQ(table[16].id, ids[3]) << "the id above 2^63 sorts last";
        }
        // The result is the index the id had before sorting, not its place in the table. With 17
        // entries ids[0] is 0x1220 and sorts to place 15, yet the search returns 0.
        for (int j = 0; j < n; ++j) EXPECT_EQ(binstrom(ids[std::size_t(j)], table, n), j) << n;
        // The lowest stored id is at least 0x1020, so the first two are below every table. 0x2000
        // falls between the ordinary ids and the high one, 0x8000000000000000 just under the
        // stored one ending in 40, and the last is above all. A table of 0 entries must also give
        // -1.
        for (std::uintptr_t absent : {std::uintptr_t(0x10), std::uintptr_t(0x1010), std::uintptr_t(0x2000),
                                      std::uintptr_t(0x8000000000000000ull), ~std::uintptr_t(0)})
            EXPECT_EQ(binstrom(Id(absent), table, n), -1) << n << " " << absent;
        std::free(table);
    }
}

TEST(LegacyArrays, Rings)
{
    // One element only because C++ has no arrays of length zero; the count passed is 0.
    const int none[1] = {0};
    EXPECT_EQ(createStackInt(none, 0), nullptr);
    EXPECT_EQ(createStackInt123(0), nullptr);
    EXPECT_EQ(includeStackInt(nullptr, 1), nullptr);

    const int values[5] = {4, 3, 2, 1, 0};
    st_StackInt* ring = createStackInt(values, 5);
    ASSERT_NE(ring, nullptr);
    // The returned node is the head with the first value, and as the ring is closed, its prev is
    // the last one.
    EXPECT_EQ(ring->value, 4);
    EXPECT_EQ(ring->prev->value, 0);
    // At the head: the new value is the ring's last.
    st_StackInt* added = includeStackInt(ring, 9);
    EXPECT_EQ(ring->prev, added);
    EXPECT_EQ(added->next, ring);

    // Five values into room for five reuse buf; six replace it by a block of 22.
    int* buf = createArray123INT(5);
    int n = 5;
    st_StackInt* five = createStackInt123(5);
    // n goes in as the room in buf and comes out as the number of values. The ring is only read:
    // it can be released again and still has to be freed.
    EXPECT_EQ(releaseStackInt(five, buf, &n), buf);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(Values(buf, 5), (std::vector<int>{0, 1, 2, 3, 4}));
    // The grown block takes the place of buf, which must not be used or freed after this. Its room
    // of 22 is the 6 values plus 16.
    int* grown = releaseStackInt(ring, buf, &n);
    EXPECT_NE(grown, buf);
    EXPECT_EQ(n, 6);
    EXPECT_GE(Room(grown, sizeof(int)), 22u);
    EXPECT_LT(Room(grown, sizeof(int)), 38u);
    EXPECT_EQ(Values(grown, 6), (std::vector<int>{4, 3, 2, 1, 0, 9}));
    // From another node on, along the next links.
    grown = releaseStackInt(ring->next, grown, &n);
    EXPECT_EQ(Values(grown, 6), (std::vector<int>{3, 2, 1, 0, 9, 4}));
    // A null ring leaves both the buffer and the count alone.
    EXPECT_EQ(releaseStackInt(nullptr, grown, &n), grown);
    EXPECT_EQ(n, 6);
    std::free(grown);

    // Takes a single node out and frees it. Its neighbours are joined again, so the ring ends with
    // 0 as before; freeStackInt below frees a whole ring.
    deleteStackInt(added);
    EXPECT_EQ(countStackInt(ring), 5);
    EXPECT_EQ(ring->prev->value, 0);
    freeStackInt(ring);
    freeStackInt(five);

    LiveBlocks blocks;
#if defined(__SANITIZE_ADDRESS__)
    // Makes sure that the block checks are not skipped unnoticed in the build that is able to run
    // them.
    EXPECT_TRUE(blocks.Counting()) << "the sanitizer build counts blocks";
#endif
    st_StackInt* one = createStackInt123(1);
    // A ring of one node links to itself both ways. This is worked out before the node is deleted,
    // as its links cannot be read afterwards.
    const bool linked = one && one->next == one && one->prev == one;
    deleteStackInt(one);
    const long live = blocks.Live();
    blocks.Pause();
    EXPECT_TRUE(linked);
    if (blocks.Counting()) {
        EXPECT_EQ(live, 0);
    }
}
