/*
 * Exercises DynamicArray together with the free functions that work on its raw parts: the buffer
 * pointer, the count and the capacity. Those functions update count and capacity through their
 * arguments and return the buffer, which may have moved, so the calls here store the result back
 * in m_array. Most checks look at the exact capacity after a step, because growth differs from one
 * function to the next. Make builds an array with a chosen growth step and Items copies the used
 * part into a vector for comparison. SetAllocFailAfter is shared state outside the arrays, so a
 * block that sets it has to reset it.
 */
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Pair.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <typename T>
std::vector<T> Items(const DynamicArray<T>& a)
{
    // Copies m_count elements and ignores spare capacity. Without a buffer both pointers are null,
    // which is a valid empty range.
    return std::vector<T>(a.m_array, a.m_array + a.m_count);
}

// The step decides the capacity that later checks start from. With the default of 1 the array ends
// up full, so three values give capacity 3; with step 16 the same three values give capacity 16.
template <typename T>
DynamicArray<T> Make(std::initializer_list<T> values, int step = 1)
{
    DynamicArray<T> a;
    for (const T& v : values) a.Add(v, step);
    return a;
}

// constinit turns a constructor that needs code at run time into a compile error, so this line
// already checks something before a test runs.
constinit DynamicArray<int> g_constant_initialised;

}  // namespace

TEST(DynamicArray, NewArrayIsEmptyWithoutBuffer)
{
    EXPECT_EQ(g_constant_initialised.m_array, nullptr);
    DynamicArray<int> a;
    EXPECT_EQ(a.m_array, nullptr);
    EXPECT_EQ(a.m_count, 0);
    EXPECT_EQ(a.m_capacity, 0);
    EXPECT_FALSE(a.IsThisSM());
    SMaster<DynamicArray<int>> held(new DynamicArray<int>());  // a value array sits in handles
    SSlave<DynamicArray<int>> slave(held);
    // Both handles refer to one array, so a value added through the slave shows in the count seen
    // through the master.
    slave->Add(3);
    EXPECT_EQ(held->m_count, 1);
    EXPECT_EQ(a.ThisSMC(), nullptr);
    EXPECT_EQ(a.ThisSLC(), nullptr);
    EXPECT_EQ(a.ThisSM(), nullptr);
    EXPECT_EQ(a.ThisSL(), nullptr);
}

// ReAlloc sets the count and raises the capacity if it is short. ReAllocMem changes the capacity
// alone and leaves the count.
TEST(DynamicArray, ReAllocKeepsBufferWhenEmptiedAndReused)
{
    DynamicArray<int> a;
    a.ReAlloc(5);
    EXPECT_EQ(a.m_capacity, 5);
    // Holding the address proves that the buffer itself stays. An equal capacity alone could also
    // come from a new allocation.
    int* buf = a.m_array;
    a.ReAlloc(0);
    EXPECT_EQ(a.m_count, 0);
    EXPECT_EQ(a.m_capacity, 5);
    EXPECT_EQ(a.m_array, buf);
    a.ReAlloc(3);
    EXPECT_EQ(a.m_count, 3);
    EXPECT_EQ(a.m_capacity, 5);
    EXPECT_EQ(a.m_array, buf);
    a.ReAlloc(7);
    EXPECT_EQ(a.m_capacity, 7);
    // Requests below the present capacity of 7, a negative one included, change nothing; the 9
    // further down raises the capacity but leaves the count at 7.
    a.ReAllocMem(4);
    a.ReAllocMem(-1);
    EXPECT_EQ(a.m_capacity, 7);
    EXPECT_EQ(a.m_count, 7);
    a.ReAllocMem(9);
    EXPECT_EQ(a.m_capacity, 9);
    EXPECT_EQ(a.m_count, 7);
}

TEST(DynamicArray, CopyFitsExactlyAndAssignmentReusesBuffer)
{
    // Three elements in room for 16 make the difference visible: the copy takes its capacity from
    // the count, 3, and not from the source's 16.
    DynamicArray<int> src = Make({1, 2, 3}, 16);
    ASSERT_EQ(src.m_capacity, 16);
    DynamicArray<int> copy(src);
    EXPECT_EQ(copy.m_capacity, 3);
    EXPECT_EQ(Items(copy), (std::vector<int>{1, 2, 3}));
    DynamicArray<int> empty;
    DynamicArray<int> copy_of_empty(empty);
    EXPECT_EQ(copy_of_empty.m_capacity, 0);

    DynamicArray<int> big = Make({9, 9, 9, 9, 9});
    int* buf = big.m_array;
    // The target has room for 5 and needs 3, so its buffer is reused and only the count drops. The
    // target with capacity 1 further down has to reallocate and gets exactly 3.
    big = src;
    EXPECT_EQ(big.m_array, buf);
    EXPECT_EQ(big.m_capacity, 5);
    EXPECT_EQ(Items(big), (std::vector<int>{1, 2, 3}));
    DynamicArray<int> small = Make({7});
    small = src;
    EXPECT_EQ(small.m_capacity, 3);
    EXPECT_EQ(Items(small), (std::vector<int>{1, 2, 3}));

    DynamicArray<int>& alias = small;
    small = alias;  // self-assignment keeps the elements
    EXPECT_EQ(Items(small), (std::vector<int>{1, 2, 3}));
}

// Exact capacity after each primitive: each has its own growth rule.
TEST(DynamicArray, PrimitiveGrowthRules)
{
    {  // step: capacity + step when full
        DynamicArray<int> a;
        // The returned pointer must be stored, since the old one is invalid once the buffer has
        // moved. The first append reserves 16 and the next 15 fit into it.
        for (int i = 0; i < 16; ++i) a.m_array = AddItemRefToArray(a.m_array, a.m_count, a.m_capacity, i, 16);
        EXPECT_EQ(a.m_capacity, 16);
        a.m_array = AddItemRefToArray(a.m_array, a.m_count, a.m_capacity, 16, 16);
        EXPECT_EQ(a.m_count, 17);
        EXPECT_EQ(a.m_capacity, 32);
    }
    {  // exact fit
        DynamicArray<int> a = Make({1, 2, 3});
        a.ReAllocMem(4);
        const int src[5] = {4, 5, 6, 7, 8};
        // One slot is free and five values arrive, so the buffer grows to the 3 + 5 = 8 needed,
        // not to 4 + 5 = 9.
        a.m_array = AddArrayToArray(a.m_array, a.m_count, a.m_capacity, src, 5);
        EXPECT_EQ(a.m_capacity, 8);
        EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        a.m_array = AddArrayToArray(a.m_array, a.m_count, a.m_capacity, src, 0);
        EXPECT_EQ(a.m_capacity, 8);
    }
    {  // n copies: capacity + n when short; n = 0 allocates nothing
        DynamicArray<int> a;
        a.m_array = AddArrayItemToArray(a.m_array, a.m_count, a.m_capacity, 7, 0);
        EXPECT_EQ(a.m_array, nullptr);
        EXPECT_EQ(a.m_capacity, 0);
        a.m_array = AddArrayItemToArray(a.m_array, a.m_count, a.m_capacity, 7, 3);
        EXPECT_EQ(a.m_capacity, 3);
        a.m_array = AddArrayItemToArray(a.m_array, a.m_count, a.m_capacity, 8, 2);
        EXPECT_EQ(a.m_capacity, 5);
        EXPECT_EQ(Items(a), (std::vector<int>{7, 7, 7, 8, 8}));
        // The arguments after the capacity are start value, step and number of values: 10, 15, 20.
        // The buffer is full at 5, so it grows by 3 to 8.
        a.m_array = AddArrayStepToArray(a.m_array, a.m_count, a.m_capacity, 10, 5, 3);
        EXPECT_EQ(a.m_capacity, 8);
        EXPECT_EQ(Items(a), (std::vector<int>{7, 7, 7, 8, 8, 10, 15, 20}));
        const int src[3] = {1, 2, 3};
        a.ReAlloc(6);  // capacity 8, 2 free: short by 1, grows by n
        // Nine slots would hold the result, but the rule adds the whole n to the old capacity: 8 +
        // 3 = 11. The source 1, 2, 3 is appended back to front.
        a.m_array = AddReversedArrayToArray(a.m_array, a.m_count, a.m_capacity, src, 3);
        EXPECT_EQ(a.m_capacity, 11);
        EXPECT_EQ(Items(a), (std::vector<int>{7, 7, 7, 8, 8, 10, 3, 2, 1}));
    }
    {  // set to n copies: a capacity of n or more keeps the buffer; a short one is replaced by exactly n
        DynamicArray<int> a = Make({1, 2, 3});
        a.ReAllocMem(8);
        int* kept = a.m_array;
        // Slot 2 is among those overwritten, so its 3 has to survive the filling of the slots
        // before it.
        a.m_array = setArray(a.m_array, a.m_count, a.m_capacity, a.m_array[2], 5);  // value from the buffer
        EXPECT_EQ(a.m_array, kept);
        EXPECT_EQ(a.m_capacity, 8);
        EXPECT_EQ(Items(a), (std::vector<int>{3, 3, 3, 3, 3}));
        // Here the buffer is replaced while the value still comes from the old one, so the old
        // buffer must not be released before the value has been read.
        a.m_array = setArray(a.m_array, a.m_count, a.m_capacity, a.m_array[0], 10);
        EXPECT_EQ(a.m_capacity, 10);
        EXPECT_EQ(Items(a), std::vector<int>(10, 3));
        a.m_array = setArray(a.m_array, a.m_count, a.m_capacity, 4, 0);
        EXPECT_EQ(a.m_count, 0);
        EXPECT_EQ(a.m_capacity, 10);
        a.m_array = setArray(a.m_array, a.m_count, a.m_capacity, 4, 2);
        // An argument of 0 makes the next allocation fail, and 11 copies do not fit into capacity
        // 10, so setArray has to ask for memory. The later call with -1 ends this, which the
        // blocks below need for their own allocations.
        SetAllocFailAfter(0);  // a failed allocation leaves buffer, count and capacity
        kept = a.m_array;
        a.m_array = setArray(a.m_array, a.m_count, a.m_capacity, 9, 11);
        SetAllocFailAfter(-1);
        EXPECT_EQ(a.m_array, kept);
        EXPECT_EQ(a.m_capacity, 10);
        EXPECT_EQ(Items(a), (std::vector<int>{4, 4}));
    }
    {  // insertion into a full buffer: +1
        DynamicArray<int> a = Make({1, 2, 3, 4});
        ASSERT_EQ(a.m_capacity, 4);
        // The item comes first and the index second, as the later insertion of 9 at index 2 shows.
        // The elements from the index on move up by one.
        a.m_array = IncludeItemToArray(a.m_array, a.m_count, a.m_capacity, 0, 0);
        EXPECT_EQ(a.m_capacity, 5);
        EXPECT_EQ(Items(a), (std::vector<int>{0, 1, 2, 3, 4}));
        // An index equal to the count is accepted and appends.
        a.m_array = IncludeItemToArray(a.m_array, a.m_count, a.m_capacity, 5, 5);
        EXPECT_EQ(a.m_capacity, 6);
        a.ReAllocMem(8);
        a.m_array = IncludeItemToArray(a.m_array, a.m_count, a.m_capacity, 9, 2);
        EXPECT_EQ(a.m_capacity, 8);
        EXPECT_EQ(Items(a), (std::vector<int>{0, 1, 9, 2, 3, 4, 5}));
    }
    {  // four values: +4 when fewer than four are free
        DynamicArray<int> a = Make({1, 2});
        a.ReAllocMem(5);
        // Three slots are free, one short of four, so the capacity grows by a full four from 5 to
        // 9. The second call finds 6 of 9 used, again three free, and goes to 13.
        AddItemsToArray(a, 3, 4, 5, 6);
        EXPECT_EQ(a.m_capacity, 9);
        AddItemsToArray(a, 7, 8, 9, 10);
        EXPECT_EQ(a.m_capacity, 13);
        EXPECT_EQ(a.m_count, 10);
    }
    {  // AddEmptyArray and the array form of AddArrayToArray fit exactly
        DynamicArray<int> a = Make({1, 2, 3});
        // The return value is the index of the first added element, which is the old count.
        EXPECT_EQ(a.AddEmptyArray(2), 3);
        EXPECT_EQ(a.m_count, 5);
        EXPECT_EQ(a.m_capacity, 5);
        DynamicArray<int> b = Make({1, 2, 3}, 8);
        // The five elements of a exactly fill the five free slots of b, so nothing grows.
        AddArrayToArray(b, b.m_array, b.m_count, a);
        EXPECT_EQ(b.m_capacity, 8);
        // Source and destination are the same array, so the number to copy has to be the count
        // from before the append. 8 + 8 gives 16, and the second half repeats the first from index
        // 8.
        AddArrayToArray(b, b.m_array, b.m_count, b);  // onto itself
        EXPECT_EQ(b.m_count, 16);
        EXPECT_EQ(b.m_capacity, 16);
        EXPECT_EQ(b.m_array[8], 1);
        EXPECT_EQ(b.m_array[10], 3);
    }
}

// The array starts full and grows by 1, so the appends keep needing a bigger buffer while their
// argument refers to an element of the old one. The final count is 3 + 50 + 3 + 2 = 58. The block
// append puts 0, 11, 22 at 53 to 55 and the reversed one puts 11, 0 at 56 and 57.
TEST(DynamicArray, AppendingAnElementOfTheArrayItselfSurvivesTheMove)
{
    DynamicArray<long> a;
    for (long i = 0; i < 3; ++i) a.Add(i * 11, 1);
    for (int k = 0; k < 50; ++k) a.m_array = AddItemRefToArray(a.m_array, a.m_count, a.m_capacity, a.m_array[1], 1);
    EXPECT_EQ(a.m_array[52], 11);
    a.m_array = AddArrayToArray(a.m_array, a.m_count, a.m_capacity, a.m_array, 3);
    a.m_array = AddReversedArrayToArray(a.m_array, a.m_count, a.m_capacity, a.m_array, 2);
    EXPECT_EQ(a.m_count, 58);
    EXPECT_EQ(a.m_array[55], 22);
    EXPECT_EQ(a.m_array[56], 11);
    EXPECT_EQ(a.m_array[57], 0);
}

// Enlarge makes an index valid: the count becomes index + 1 and, if the buffer is short, the
// capacity becomes index + 1 + extra, here 4 + 1 + 3 = 8. EnlargeMem follows the same sum but
// leaves the count alone.
TEST(DynamicArray, EnlargeFitsToIndexPlusExtra)
{
    DynamicArray<int> a;
    a.Enlarge(4, 3);
    EXPECT_EQ(a.m_count, 5);
    EXPECT_EQ(a.m_capacity, 8);
    a.Enlarge(2, 100);  // already valid
    EXPECT_EQ(a.m_capacity, 8);
    a.Enlarge(6, 100);  // room already there
    EXPECT_EQ(a.m_count, 7);
    EXPECT_EQ(a.m_capacity, 8);
    a.Enlarge(9, -5);  // negative extra counts as 0
    EXPECT_EQ(a.m_count, 10);
    EXPECT_EQ(a.m_capacity, 10);
    a.m_array[9] = 1;

    DynamicArray<int> b = Make({1, 2});
    b.EnlargeMem(1, 10);  // count above the index
    EXPECT_EQ(b.m_capacity, 2);
    b.EnlargeMem(5, 2);
    EXPECT_EQ(b.m_count, 2);
    EXPECT_EQ(b.m_capacity, 8);
    b.EnlargeMem(6, 9);  // capacity above the index
    EXPECT_EQ(b.m_capacity, 8);
}

TEST(DynamicArray, DeletesAndIntervals)
{
    DynamicArray<int> e;
    // Deleting from an empty array must leave the count at 0 and not take it to -1.
    e.DeleteFirst();
    EXPECT_EQ(e.m_count, 0);
    DynamicArray<int> a = Make({1, 2, 3});
    a.DeleteFirst();
    EXPECT_EQ(Items(a), (std::vector<int>{2, 3}));

    // Both ends are inclusive, and -1 as last stands for the end of the array. When first lies
    // above last the interval runs over the end: 4 to 1 removes the indices 4, 5, 0 and 1 and
    // leaves 2 and 3.
    struct Case {
        int first, last;
        std::vector<int> left;
    } cases[] = {
        {1, 3, {0, 4, 5}},     // inside
        {2, 5, {0, 1}},        // to the end
        {0, 5, {}},            // all
        {4, 1, {2, 3}},        // wraps
        {3, -1, {0, 1, 2}},    // from first to the end
        {3, 2, {}},            // last = first - 1: all
        {5, 0, {1, 2, 3, 4}},  // last and first element
    };
    for (const Case& c : cases) {
        DynamicArray<int> b = Make({0, 1, 2, 3, 4, 5});
        b.m_array = DeleteArrayInterval(b.m_array, b.m_count, c.first, c.last);
        EXPECT_EQ(Items(b), c.left) << c.first << ".." << c.last;
    }
    DynamicArray<int> d = Make({0, 1, 2});
    d.m_array = DeleteItemInArray(d.m_array, d.m_count, 1);
    EXPECT_EQ(Items(d), (std::vector<int>{0, 2}));
}

TEST(DynamicArray, ShiftReverseAndCompare)
{
    // Positive shifts move elements towards the end and bring the last ones to the front. Shifts
    // count modulo the length: 5 on four characters acts as 1, and -6 acts as -2, giving "cdab".
    struct Case {
        int shift;
        const char* out;
    } cases[] = {{1, "dabc"}, {-1, "bcda"}, {4, "abcd"}, {0, "abcd"}, {5, "dabc"}, {-6, "cdab"}};
    for (const Case& c : cases) {
        char s[] = "abcd";
        ShiftArray(s, 4, c.shift);
        EXPECT_STREQ(s, c.out) << c.shift;
    }
    char none[] = "x";
    ShiftArray(none, 0, -1);  // no elements: returns at once
    ShiftArray(none, -3, 2);
    EXPECT_STREQ(none, "x");

    char odd[] = "abcde";
    ReverseArray(odd, 5);
    EXPECT_STREQ(odd, "edcba");

    DynamicArray<int> a = Make({1, 2, 3}), b = Make({3, 2, 1}), c = Make({2, 3, 1});
    // The first array is read forwards from its start index and the second backwards from its own:
    // b[2], b[1], b[0] is 1, 2, 3. Starting b at 0 compares 3 with 1 and fails.
    EXPECT_TRUE(IsEqualArrayRevLoop(a, b, 0, 2));
    EXPECT_FALSE(IsEqualArrayRevLoop(a, b, 0, 0));
    EXPECT_TRUE(IsEqualArrayRevLoop(a, b, 3, -1));  // stray starts read cyclically
    EXPECT_TRUE(IsEqualArrayFwdLoop(a, c, 0, 2));
    EXPECT_FALSE(IsEqualArrayFwd(a, c));
    EXPECT_TRUE(IsEqualArrayFwd(a, Make({1, 2, 3})));
    EXPECT_TRUE(IsEqualArrayFwd(DynamicArray<int>(), DynamicArray<int>()));
    EXPECT_TRUE(IsEqualArrayFwdLoop(DynamicArray<int>(), DynamicArray<int>(), 0, 0));
    // The expression yields a NaN, which is unequal to itself. Comparing the array with itself
    // must therefore go through the elements and not stop at equal addresses.
    DynamicArray<double> nan = Make({0.0 / 0.0 + 1.0});
    EXPECT_FALSE(IsEqualArrayFwd(nan, nan));
}

TEST(DynamicArray, BinarySearchTables)
{
    // Both searches need ascending values. FindBinTree gives the index of an exact match or -1.
    DynamicArray<int> a = Make({1, 3, 5, 7});
    const std::pair<int, int> exact[] = {{5, 2}, {4, -1}, {0, -1}, {8, -1}, {1, 0}, {7, 3}, {3, 1}};
    for (auto [v, want] : exact) EXPECT_EQ(a.FindBinTree(v), want) << v;
    EXPECT_EQ(DynamicArray<int>().FindBinTree(1), -1);

    DynamicArray<double> b = Make({0.0, 1.0, 2.0});
    // The span search gives the index of the last element not above the value: 1.5 gives 1, and 9
    // gives the last index, 2. A value below the first element gives -1.
    const std::pair<double, int> span[] = {{2, 2}, {1.5, 1}, {0, 0}, {-1, -1}, {9, 2}, {1, 1}, {0.5, 0}};
    for (auto [v, want] : span) EXPECT_EQ(b.FindBinTreeSpan(v), want) << v;
    EXPECT_EQ(DynamicArray<double>().FindBinTreeSpan(1.0), -1);
    EXPECT_EQ(Make({4.0}).FindBinTreeSpan(4.0), 0);
}

TEST(DynamicArray, FindConditionIntervalsWalksTheLoop)
{
    CondEqual<bool> is_true(true), is_false(false);
    // A run is stored as start index and length, and the array counts as a loop. In true, true,
    // false, true the run starts at 3 and continues through 0 and 1, so it is {3, 3} and not two
    // runs.
    struct Case {
        std::vector<bool> values;
        std::vector<Interval1D> runs;
    } cases[] = {
        {{true, true, false, true}, {{3, 3}}},
        {{true, true, true}, {{0, 3}}},
        {{false, false}, {}},
        {{false, true, false, true, true}, {{1, 1}, {3, 2}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        DynamicArray<bool> a;
        for (bool v : c.values) a.Add(v);
        DynamicArray<Interval1D> out;
        a.FindConditionIntervals(out, is_true, is_false);
        EXPECT_EQ(Items(out), c.runs) << c.values.size();
    }
    // Appends after what out holds; each append reserves out count + n.
    DynamicArray<bool> a;
    for (bool v : {true, false, true}) a.Add(v);
    DynamicArray<Interval1D> out;
    out.Add(Interval1D{9, 9});
    a.FindConditionIntervals(out, is_true, is_false);
    EXPECT_EQ(Items(out), (std::vector<Interval1D>{{9, 9}, {2, 2}}));
    // One entry held, one added and an extra of three, the number of values searched, make 5.
    EXPECT_EQ(out.m_capacity, 1 + 1 + 3);
}

TEST(DynamicArray, FindAppendsIndices)
{
    DynamicArray<bool> a;
    for (bool v : {true, false, true}) a.Add(v);
    DynamicArray<int> out;
    // The capacity of 3 matches the length of the searched array, although just two indices are
    // found.
    EXPECT_TRUE(a.Find(out, true));
    EXPECT_EQ(Items(out), (std::vector<int>{0, 2}));
    EXPECT_EQ(out.m_capacity, 3);
    DynamicArray<bool> none;
    none.Add(false);
    EXPECT_TRUE(none.Find(out, true));  // earlier entries count
    DynamicArray<int> empty;
    EXPECT_FALSE(none.Find(empty, true));
}

TEST(DynamicArray, SmallerTemplates)
{
    DynamicArray<int> a = Make({4, 9, 2, 9, 1});
    // Of the two equal maxima at 1 and 3 the first index is returned.
    EXPECT_EQ(ArrayFindMax(a), 1);
    EXPECT_EQ(ArrayFindMax(DynamicArray<int>()), -1);
    EXPECT_EQ(ArrayFind(a, 9, 0), 1);
    EXPECT_EQ(ArrayFind(a, 9, 2), 3);
    EXPECT_EQ(ArrayFind(a, 9, 5), -1);

    DynamicArray<int> d = Make({5, 1, 5, 2, 5});
    // The order is not kept: 1 and 2 come out as 2, 1, which fits filling a gap from the end. Code
    // that relies on order needs DeleteItemInArray or DeleteArrayInterval instead.
    DeleteItemOccurCont(d, 5);
    EXPECT_EQ(Items(d), (std::vector<int>{2, 1}));
    DynamicArray<int> d2 = Make({5, 5});
    DeleteItemOccurCont(d2, d2.m_array[0]);  // item inside the array
    EXPECT_EQ(d2.m_count, 0);

    DynamicArray<int> dst;
    // Start and end index are inclusive and wrap: 3 to 1 reads the indices 3, 4, 0, 1. Equal
    // indices copy one element, not a whole turn.
    AddArrayFromLoop(dst, a, 3, 1);
    EXPECT_EQ(Items(dst), (std::vector<int>{9, 1, 4, 9}));
    AddArrayFromLoop(dst, a, 2, 2);
    EXPECT_EQ(Items(dst), (std::vector<int>{9, 1, 4, 9, 2}));
    EXPECT_EQ(dst.m_capacity, 5);

    DynamicArray<int> src = Make({10, 11, 12}), picked;
    DynamicArray<int> idx = Make({2, 0, 2});
    picked.AddArray(src, idx);
    EXPECT_EQ(Items(picked), (std::vector<int>{12, 10, 12}));
    EXPECT_EQ(picked.m_capacity, 3);
}

TEST(DynamicArray, SortOnlyTheListedPositions)
{
    DynamicArray<int> a = Make({9, 8, 7, 6, 5, 4});
    DynamicArray<int> idx = Make({5, 0, 2});
    a.Sort(idx);  // 4, 9, 7 (from 5, 0, 2) sorted to 4, 7, 9 and written back to 5, 0, 2
    EXPECT_EQ(Items(a), (std::vector<int>{7, 8, 9, 6, 5, 4}));
    // Index 6 is past the six elements, and one bad index leaves the whole array unsorted,
    // although index 1 is valid.
    DynamicArray<int> bad = Make({1, 6});
    a.Sort(bad);
    EXPECT_EQ(Items(a), (std::vector<int>{7, 8, 9, 6, 5, 4}));

    // Pairs by first alone; the second members travel with them. 20 elements take smoothsort.
    DynamicArray<Pair<double, int>> p;
    DynamicArray<int> all;
    for (int i = 0; i < 20; ++i) {
        // 7 and 20 share no factor, so the first members are the numbers 0 to 19, once each. After
        // sorting, position i must hold i, and the second member recomputes it, which proves that
        // the pairs stayed together.
        p.Add(Pair<double, int>{double((i * 7) % 20), i});
        all.Add(i);
    }
    p.Sort(all);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(p.m_array[i].first, double(i));
        EXPECT_EQ((p.m_array[i].second * 7) % 20, i);
    }
    Pair<double, int> x{1.0, 5}, y{1.0, 2}, z{2.0, 0};
    EXPECT_FALSE(x < y);
    EXPECT_TRUE(x <= y);
    EXPECT_TRUE(z > x);
}

TEST(DynamicArray, RunsOfEqualItemsAndTheLongestRun)
{
    const int items[] = {4, 4, 7, 7, 7, 4, 9, 9, 9};
    DynamicArray<int> values;
    DynamicArray<int> counts;
    // Only neighbouring items are compared, so the later single 4 forms its own run. The two
    // outputs run in parallel: values[k] occurs counts[k] times in a row.
    EXPECT_EQ(ArrayFindOccurenceSorted(items, 9, values, counts), 4);
    EXPECT_EQ(Items(values), (std::vector<int>{4, 7, 4, 9}));
    EXPECT_EQ(Items(counts), (std::vector<int>{2, 3, 1, 3}));

    // Runs in order, not totals: 4 occurs three times but 7 has the first longest run.
    int common = -1;
    EXPECT_TRUE(ArrayFindCommonItemSorted(items, 9, common));
    EXPECT_EQ(common, 7);
    // With one item there is no change of value to end the run, so the end of the input has to
    // close it.
    const int one = 5;
    EXPECT_TRUE(ArrayFindCommonItemSorted(&one, 1, common));
    EXPECT_EQ(common, 5);
    common = -1;
    EXPECT_FALSE(ArrayFindCommonItemSorted(items, 0, common));
    EXPECT_EQ(common, -1);
    // The outputs still hold four entries here, and the count of 0 shows that a call replaces them
    // instead of appending.
    EXPECT_EQ(ArrayFindOccurenceSorted(items, 0, values, counts), 0);
    EXPECT_EQ(values.Count(), 0);
}
