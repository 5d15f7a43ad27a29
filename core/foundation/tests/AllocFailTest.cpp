// The count of failed growth and its watch: every kind of growth of the value arrays, container
// blocks and row tables is counted once when its allocation fails (a planned failure here) and
// leaves its array as it was; watches nest and see only their own thread.
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicArray2D.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/FixArray.h"
#include "core/foundation/TopoRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Plans a failure for the test's scope and cancels what is left of it at its end.
class FailAfter {
public:
    explicit FailAfter(int n) { SetAllocFailAfter(n); }
    FailAfter(const FailAfter&) = delete;
    FailAfter& operator=(const FailAfter&) = delete;
    ~FailAfter() { SetAllocFailAfter(-1); }
};

struct Growth {
    const char* name;
    // Runs the growth with the planned failure; true when the structure is as it was.
    std::function<bool()> run;
};

struct Item {
    int v = 0;
};

}  // namespace

TEST(AllocFail, EachGrowthThatFailsIsCountedOnceAndChangesNothing)
{
    const std::vector<Growth> growths = {
        {"DynamicArray::Add",
         [] {
             DynamicArray<int> a;
             a.Add(1, 1);
             FailAfter f(0);
             a.Add(2, 1);
             return a.m_count == 1 && a.m_capacity == 1 && a.m_array[0] == 1;
         }},
        {"DynamicArray::ReAlloc",
         [] {
             DynamicArray<double> a;
             FailAfter f(0);
             a.ReAlloc(10);
             return a.m_count == 0 && a.m_capacity == 0 && a.m_array == nullptr;
         }},
        {"DynamicArray copy",
         [] {
             DynamicArray<int> a;
             a.Add(7, 4);
             FailAfter f(0);
             const DynamicArray<int> b(a);
             return b.m_count == 0 && b.m_array == nullptr;
         }},
        {"AddArrayToArray",
         [] {
             DynamicArray<int> a;
             const int src[3] = {1, 2, 3};
             FailAfter f(0);
             a.m_array = AddArrayToArray(a.m_array, a.m_count, a.m_capacity, src, 3);
             return a.m_count == 0 && a.m_capacity == 0;
         }},
        {"IncludeItemToArray",
         [] {
             DynamicArray<int> a;
             a.Add(1, 1);
             int* before = a.m_array;
             FailAfter f(0);
             a.m_array = IncludeItemToArray(a.m_array, a.m_count, a.m_capacity, 5, 0);
             return a.m_array == before && a.m_count == 1 && a.m_array[0] == 1;
         }},
        {"FixArray",
         [] {
             FailAfter f(0);
             FixArray<int> a(4);
             return a.Length() == 0 && a.m_array == nullptr;
         }},
        {"DynamicArray2D row table",
         [] {
             DynamicArray2D<int, 1, 4> t;
             FailAfter f(0);
             t.ReAllocMem(8);
             return t.m_allocated == 0 && t.m_rows == nullptr;
         }},
        {"DynamicArray2D grown row table",
         [] {
             DynamicArray2D<int, 1, 4> t;
             t.ReAllocMem(2);
             FailAfter f(0);
             t.ReAllocMem(8);
             return t.m_allocated == 2;
         }},
        {"DynamicArray2D row",
         [] {
             DynamicArray2D<int, 1, 4> t;
             t.ReAllocMem(2);
             FailAfter f(0);
             t.Add(1, 9);
             return t.Count(1) == 0 && t.Capacity(1) == 0;
         }},
        {"Container::Move",
         [] {
             Container<Item> c;
             FailAfter f(0);
             c.Move(new Item(), 4);  // deleted: ownership was handed over
             return c.Count() == 0 && c.Capacity() == 0;
         }},
        {"Container::ReAllocMem",
         [] {
             Container<Item> c;
             c.AddEmpty(1);
             FailAfter f(0);
             c.ReAllocMem(16);
             return c.Count() == 1 && c.Capacity() == 1;
         }},
        {"DynamicString",
         [] {
             DynamicString<char> s("ab");
             FailAfter f(0);
             s.AddString("cdefghijklmnop");
             return std::string(s.Text()) == "ab";
         }},
        {"TopoRows::AddRow",
         [] {
             TopoRows rows;
             FailAfter f(0);
             return rows.AddRow() == -1 && rows.Rows() == 0;
         }},
    };
    for (const Growth& g : growths) {
        const unsigned before = ArrayAllocFailures();
        const AllocFailWatch watch;
        EXPECT_TRUE(g.run()) << g.name;
        EXPECT_EQ(ArrayAllocFailures(), before + 1) << g.name;
        EXPECT_TRUE(watch.Failed()) << g.name;
        const AllocFailWatch after;
        EXPECT_FALSE(after.Failed()) << g.name;
    }
}

// The plan lets n allocations through, fails the next one and is then spent.
TEST(AllocFail, APlannedFailureComesAfterTheGivenAllocationsAndOnce)
{
    EXPECT_EQ(SetAllocFailAfter(-1), -1);
    const unsigned before = ArrayAllocFailures();
    DynamicArray<int> a;
    EXPECT_EQ(SetAllocFailAfter(2), -1);
    a.Add(1, 1);                           // allocation 1
    a.Add(2, 1);                           // 2
    a.Add(3, 1);                           // 3 fails
    a.Add(4, 1);                           // 4
    EXPECT_EQ(SetAllocFailAfter(-1), -1);  // spent
    EXPECT_EQ((std::vector<int>(a.m_array, a.m_array + a.m_count)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(ArrayAllocFailures(), before + 1);
    // Growth within the capacity allocates nothing; a cancelled plan tells what it had left.
    a.ReAllocMem(10);
    SetAllocFailAfter(0);
    for (int k = 0; k < 6; ++k) a.Add(k, 1);
    EXPECT_EQ(a.m_count, 9);
    EXPECT_EQ(SetAllocFailAfter(-1), 0);
    SetAllocFailAfter(5);
    a.Add(0, 1);  // the last free slot
    a.Add(0, 1);  // grows
    EXPECT_EQ(SetAllocFailAfter(-1), 4);
    EXPECT_EQ(ArrayAllocFailures(), before + 1);
}

TEST(AllocFail, WatchesNestAndTheOutermostIsTheOperation)
{
    EXPECT_FALSE(AllocFailedInOperation());
    NoteAllocFailure();  // before any watch: no operation saw it
    EXPECT_FALSE(AllocFailedInOperation());
    {
        const AllocFailWatch outer;
        EXPECT_FALSE(AllocFailedInOperation());
        NoteAllocFailure();
        EXPECT_TRUE(outer.Failed());
        {
            const AllocFailWatch inner;
            EXPECT_FALSE(inner.Failed());
            EXPECT_TRUE(AllocFailedInOperation());
        }
        EXPECT_TRUE(AllocFailedInOperation());
    }
    EXPECT_FALSE(AllocFailedInOperation());
    const AllocFailWatch next;
    EXPECT_FALSE(next.Failed());
    EXPECT_FALSE(AllocFailedInOperation());
}

// The count and the plan are the thread's: another thread's failure is not this watch's.
TEST(AllocFail, CountsArePerThread)
{
    const AllocFailWatch watch;
    SetAllocFailAfter(0);
    unsigned otherFailures = 0;
    int otherCount = -1;
    std::thread t([&] {
        const unsigned before = ArrayAllocFailures();
        SetAllocFailAfter(0);
        DynamicArray<int> a;
        a.Add(1, 1);
        otherCount = a.m_count;
        otherFailures = ArrayAllocFailures() - before;
    });
    t.join();
    EXPECT_EQ(otherCount, 0);
    EXPECT_EQ(otherFailures, 1u);
    EXPECT_FALSE(watch.Failed());
    EXPECT_EQ(SetAllocFailAfter(-1), 0);  // this thread's plan is still pending
}
