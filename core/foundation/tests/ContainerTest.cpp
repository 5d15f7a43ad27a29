/*
 * Exercises Container, a growable array of owned pointers in which null slots count as slots, and
 * the free functions that work directly on its m_array and m_count. Counted is the main probe: it
 * counts live objects, records the id of each one destroyed and changes the id on copying, so a
 * test can tell a passed pointer from a copy and notice leaks and double deletes. Ordered and
 * Watcher observe the order and the state in which elements go. Further element types select their
 * way of being copied by specialising ContainerCopy.
 */
#include "core/foundation/Container.h"
#include "testing/host/HandleFixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Counts live objects and deletions per id, so a test can tell "deleted exactly once".
struct Counted {
    static inline int live = 0;
    static inline std::multiset<int> deleted;
    int id = 0;
    Counted() { ++live; }
    explicit Counted(int i) : id(i) { ++live; }
    // The id shows how often an object was copied: 5 becomes 1005, and a copy of that copy 2005.
    Counted(const Counted& o) : id(o.id + 1000) { ++live; }
    virtual ~Counted()
    {
        --live;
        deleted.insert(id);
    }
    bool operator==(const Counted& o) const { return id == o.id; }
};

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counters are static and shared by all tests of a run, so leftovers would spoil the
        // next test.
        Counted::live = 0;
        Counted::deleted.clear();
    }
    // Runs after the test body has returned and its local containers are gone, so an object still
    // alive here was not deleted by its owner.
    void TearDown() override { EXPECT_EQ(Counted::live, 0) << "an element leaked"; }

    static Container<Counted> MakeIds(std::initializer_list<int> ids, int step = 1)
    {
        Container<Counted> c;
        // A negative id asks for a null slot, which Ids reports as -1.
        for (int i : ids) c.Move(i < 0 ? nullptr : new Counted(i), step);
        return c;
    }
    static std::vector<int> Ids(const Container<Counted>& c)
    {
        std::vector<int> out;
        for (int i = 0; i < c.m_count; ++i) out.push_back(c.m_array[i] ? c.m_array[i]->id : -1);
        return out;
    }
};

}  // namespace

TEST_F(ContainerTest, GrowsLinearlyByTheAppendStep)
{
    Container<Counted> c;
    c.Move(new Counted(0), 4);
    EXPECT_EQ(c.m_capacity, 4);
    Counted** block = c.m_array;
    for (int i = 1; i < 4; ++i) c.Move(new Counted(i), 4);
    EXPECT_EQ(c.m_array, block);
    EXPECT_EQ(c.m_capacity, 4);
    // The fifth element finds the block of four full, and the block grows by exactly the step: 4 +
    // 4 = 8.
    c.Move(new Counted(4), 4);
    EXPECT_EQ(c.m_capacity, 8);
    c.Move(nullptr, 1);  // a null slot is a slot
    EXPECT_EQ(c.m_count, 6);
    EXPECT_EQ(c.AddEmpty(1), 6);
    EXPECT_NE(c.AddEmptyM(1), nullptr);
    // All eight slots are in use now; the steps of 1 had no effect because there was still room.
    EXPECT_EQ(c.m_capacity, 8);

    c.ResetMem();
    EXPECT_EQ(c.m_array, nullptr);
    EXPECT_EQ(c.m_capacity, 0);
    EXPECT_EQ(Counted::live, 0);
    c.Move(new Counted(9), 2);
    EXPECT_EQ(c.m_capacity, 2);

    c.AddClones(Counted(5), 0);
    c.AddClones(Counted(5), -2);
    EXPECT_EQ(c.m_count, 1);
    c.AddClones(Counted(5), 3);  // step 3: 1 + 3 > 2 grows to 5
    // Each clone is made from the argument itself; cloning a clone would show 2005.
    EXPECT_EQ(Ids(c), (std::vector<int>{9, 1005, 1005, 1005}));
    EXPECT_EQ(c.m_capacity, 5);
}

TEST_F(ContainerTest, ResetDeletesNonNullElementsAndKeepsTheBlock)
{
    Container<Counted> c = MakeIds({1, -1, 2, -1}, 8);
    c.Reset();
    EXPECT_EQ(c.m_count, 0);
    EXPECT_EQ(c.m_capacity, 8);
    EXPECT_EQ(Counted::deleted, (std::multiset<int>{1, 2}));
}

// Records the order in which elements go.
struct Ordered {
    static inline std::vector<int> gone;
    int id = 0;
    ~Ordered() { gone.push_back(id); }
};

TEST_F(ContainerTest, ResetDeletesFromTheLastSlotDown)
{
    Ordered::gone.clear();
    {
        Container<Ordered> c;
        for (int i = 0; i < 4; ++i) c.AddEmptyM(4)->id = i;
        c.Reset();
        EXPECT_EQ(Ordered::gone, (std::vector<int>{3, 2, 1, 0}));
        for (int i = 0; i < 3; ++i) c.AddEmptyM(4)->id = 10 + i;
    }
    EXPECT_EQ(Ordered::gone, (std::vector<int>{3, 2, 1, 0, 12, 11, 10}));  // destruction too
}

// An element that looks at its owner while it is destroyed.
struct Watcher {
    static inline bool saw_dead = false;
    static inline int destroyed = 0;
    // Has to be set before the element is destroyed, because the destructor follows it without a
    // null check.
    Container<Watcher>* owner = nullptr;
    bool alive = true;
    ~Watcher()
    {
        alive = false;
        ++destroyed;
        // Notices a slot within the count that still points to a destroyed element, this one
        // included. To pass, the container must take a pointer out of its slots, or lower the
        // count, before it deletes the element.
        for (int i = 0; i < owner->m_count; ++i)
            if (owner->m_array[i] != nullptr && !owner->m_array[i]->alive) saw_dead = true;
        for (int i = 0; i < owner->m_count; ++i)
            if (owner->m_array[i] == this) saw_dead = true;
    }
};

TEST_F(ContainerTest, DestructorsNeverSeeDeletedSiblings)
{
    Watcher::saw_dead = false;
    Watcher::destroyed = 0;
    Container<Watcher> c;
    auto fill = [&c](int n) {
        for (int i = 0; i < n; ++i) {
            Watcher* w = c.AddEmptyM(4);
            w->owner = &c;
        }
    };
    fill(5);
    c.Reset();
    fill(5);
    c.Delete(1);
    c.DeleteFast(0);
    c.DeleteLast();
    DynamicArray<int> list;
    list.Add(0);
    c.Delete(list);
    fill(4);
    c.ReAlloc(1);
    fill(6);
    DeleteContInterval(c.m_array, c.m_count, 5, 1);
    c.ResetMem();
    // In order: Reset 5, the three single deletes 3, the list 1, ReAlloc(1) 4, the interval 4,
    // ResetMem 3. The interval 5 to 1 wraps within seven elements and removes slots 5, 6, 0 and 1.
    EXPECT_EQ(Watcher::destroyed, 5 + 3 + 1 + 4 + 4 + 3);
    EXPECT_FALSE(Watcher::saw_dead);
}

TEST_F(ContainerTest, SingleDeletes)
{
    Container<Counted> c = MakeIds({0, 1, 2, 3});
    c.DeleteFast(3);
    EXPECT_EQ(Ids(c), (std::vector<int>{0, 1, 2}));
    // DeleteFast fills the gap with the last element, so 2 lands in slot 0 and the order changes.
    // Delete closes the gap by moving the later elements down and keeps the order.
    c.DeleteFast(0);
    EXPECT_EQ(Ids(c), (std::vector<int>{2, 1}));
    c.Move(new Counted(4), 1);
    c.Delete(0);
    EXPECT_EQ(Ids(c), (std::vector<int>{1, 4}));
    c.DeleteLast();
    EXPECT_EQ(Ids(c), (std::vector<int>{1}));
    EXPECT_EQ(Counted::deleted, (std::multiset<int>{0, 2, 3, 4}));
}

TEST_F(ContainerTest, DeleteListDeletesEachListedElementOnce)
{
    Container<Counted> c = MakeIds({0, 1, 2, 3, 4});
    DynamicArray<int> list;
    // The list is unsorted and names 3 twice. Its indices mean positions before the call, and the
    // repeated one must not lead to a second delete.
    for (int i : {3, 1, 3}) list.Add(i);
    EXPECT_TRUE(c.Delete(list));
    EXPECT_EQ(Ids(c), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(Counted::deleted, (std::multiset<int>{1, 3}));

    DynamicArray<int> empty;
    Container<Counted> d = MakeIds({0, -1, 2});
    EXPECT_TRUE(d.Delete(empty));  // drops the null slot that was there
    EXPECT_EQ(Ids(d), (std::vector<int>{0, 2}));
    // The result tells whether slots were dropped; with no null slot left there is nothing to do.
    EXPECT_FALSE(d.Delete(empty));

    d.SetNull(list);  // 3 and 1 are beyond the count of 2: ignored
    list.Add(1);
    list.Add(1);
    d.SetNull(list);
    // SetNull deletes an element but keeps its slot, so the count is still 2. ResetItemsNULL does
    // the same for the whole container.
    EXPECT_EQ(Ids(d), (std::vector<int>{0, -1}));
    d.ResetItemsNULL();
    EXPECT_EQ(Ids(d), (std::vector<int>{-1, -1}));
}

TEST_F(ContainerTest, DeleteContIntervalCases)
{
    // Both ends are inclusive. When last is below first, the interval runs to the end and on from
    // slot 0: 4 to 1 removes 4, 5, 0, 1 and leaves 2, 3. By the same rule 3 to 2 removes
    // everything, while a last of -1 stops at the end.
    struct Case {
        int first, last;
        std::vector<int> left;
        std::multiset<int> gone;
    } cases[] = {
        {2, 2, {0, 1, 3, 4, 5}, {2}},   {1, 3, {0, 4, 5}, {1, 2, 3}},
        {0, 5, {}, {0, 1, 2, 3, 4, 5}}, {3, 2, {}, {0, 1, 2, 3, 4, 5}},  // last = first - 1
        {3, -1, {0, 1, 2}, {3, 4, 5}},                                   // last = -1: first to the end
        {4, 1, {2, 3}, {4, 5, 0, 1}},                                    // wraps
        {5, 0, {1, 2, 3, 4}, {5, 0}},
    };
    for (const Case& k : cases) {
        // The container of the previous round recorded its remaining ids when it was destroyed.
        Counted::deleted.clear();
        Container<Counted> c = MakeIds({0, 1, 2, 3, 4, 5});
        DeleteContInterval(c.m_array, c.m_count, k.first, k.last);
        EXPECT_EQ(Ids(c), k.left) << k.first << ".." << k.last;
        EXPECT_EQ(Counted::deleted, k.gone) << k.first << ".." << k.last;
        EXPECT_EQ(c.m_capacity, 6);
    }
    Counted::deleted.clear();
    Container<Counted> n = MakeIds({0, -1, 2, -1});
    DeleteContInterval(n.m_array, n.m_count, 3, 1);  // null slots in the interval are skipped
    EXPECT_EQ(Ids(n), (std::vector<int>{2}));
    EXPECT_EQ(Counted::deleted, (std::multiset<int>{0}));
}

TEST_F(ContainerTest, InsertAndSizing)
{
    Container<Counted> c = MakeIds({0, 1, 2}, 3);
    c.Include(new Counted(7), 3, 2);  // at count into a full block: appends, grows by the step
    EXPECT_EQ(c.m_capacity, 5);
    c.Include(new Counted(8), 0, 2);
    EXPECT_EQ(c.m_capacity, 5);
    c.Include(new Counted(9), 2, 4);
    EXPECT_EQ(c.m_capacity, 9);
    EXPECT_EQ(Ids(c), (std::vector<int>{8, 0, 9, 1, 2, 7}));

    // ReAllocMem asks for room only, and a request below the capacity changes nothing. ReAlloc
    // sets the count: it deletes surplus elements or adds default ones with id 0, and keeps a
    // block that is large enough.
    c.ReAllocMem(4);
    EXPECT_EQ(c.m_capacity, 9);
    c.ReAlloc(2);
    EXPECT_EQ(Ids(c), (std::vector<int>{8, 0}));
    EXPECT_EQ(c.m_capacity, 9);
    c.ReAlloc(4);
    EXPECT_EQ(Ids(c), (std::vector<int>{8, 0, 0, 0}));
    c.ReAlloc(12);
    EXPECT_EQ(c.m_capacity, 12);
    EXPECT_EQ(c.m_count, 12);

    Container<Counted> made(3);
    EXPECT_EQ(made.m_capacity, 3);
    EXPECT_EQ(Ids(made), (std::vector<int>{0, 0, 0}));
    Container<Counted> nulls;
    nulls.AllocNull(4);
    EXPECT_EQ(Ids(nulls), (std::vector<int>{-1, -1, -1, -1}));
    nulls.AllocNew(2);  // a block already held is released first
    EXPECT_EQ(nulls.m_capacity, 2);
}

TEST_F(ContainerTest, MoveAndIncludeContainersPassOwnership)
{
    Container<Counted> a = MakeIds({0, 1}), b = MakeIds({2, 3}), d = MakeIds({4});
    MoveCont(a, b);
    EXPECT_EQ(Ids(a), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(b.m_count, 0);
    IncludeCont(a, d, 1);
    EXPECT_EQ(Ids(a), (std::vector<int>{0, 4, 1, 2, 3}));
    EXPECT_EQ(d.m_count, 0);
    // The pointers themselves changed hands: ids are unchanged and nothing was deleted. This has
    // to be checked ahead of ReplaceInCont, which deletes the element it replaces.
    EXPECT_TRUE(Counted::deleted.empty());
    ReplaceInCont(a.m_array, a.m_count, new Counted(8), 2);
    SetNullInCont(a.m_array, a.m_count, 0);
    EXPECT_EQ(Ids(a), (std::vector<int>{-1, 4, 8, 2, 3}));
    EXPECT_EQ(Counted::deleted, (std::multiset<int>{0, 1}));
    // The search compares values, must get past the null in slot 0 and starts at the index given
    // last. The temporaries record their own id 8 when they go, so the check of deleted ids comes
    // first.
    EXPECT_EQ(ArrayFind(a, Counted(8), 0), 2);
    EXPECT_EQ(ArrayFind(a, Counted(8), 3), -1);
}

// Copy policy fixtures: one type per rule of the element-type table.
struct OwnClone {
    static inline int clones = 0;
    int v = 0;
    explicit OwnClone(int x) : v(x) {}
    // Without a copy constructor this type can only be duplicated through Clone.
    OwnClone(const OwnClone&) = delete;
    OwnClone* Clone() const
    {
        ++clones;
        return new OwnClone(v);
    }
};
// A specialisation must be declared before the first use that would instantiate the general
// ContainerCopy for the type; this holds for the ones below too.
template <>
struct ContainerCopy<OwnClone> : ContainerCopyByClone<OwnClone> {
};

struct RawData {
    int v = 0;
};
template <>
struct ContainerCopy<RawData> : ContainerCopyNone<RawData> {
};

// A stand-in class family whose Clone yields null for unregistered classes, plugged in the way
// the cell layer plugs in cells: one partial specialisation for the whole family.
struct FakeCell {
    bool registered = true;
    int v = 0;
    virtual ~FakeCell() = default;
    virtual FakeCell* Clone() const { return registered ? new FakeCell(*this) : nullptr; }
};
struct FakeStringCell : FakeCell {
    // Returns a base pointer, so the copy policy has to cast it back to the slot type. Without
    // this override the clone would be a plain FakeCell and that cast would be wrong.
    FakeCell* Clone() const override { return registered ? new FakeStringCell(*this) : nullptr; }
};
// Matches FakeCell and the classes derived from it; for other types enable_if takes this candidate
// out.
template <typename T>
struct ContainerCopy<T, std::enable_if_t<std::is_base_of_v<FakeCell, T>>> : ContainerCopyByClone<T> {
};

TEST_F(ContainerTest, CopyPolicyPerElementType)
{
    Container<Counted> counted = MakeIds({1, -1, 2}, 8);
    Container<Counted> copy(counted);  // copy construction
    EXPECT_EQ(Ids(copy), (std::vector<int>{1001, -1, 1002}));
    // The copy gets room for its three slots, not the eight of the source.
    EXPECT_EQ(copy.m_capacity, 3);

    Container<OwnClone> own;
    own.Move(new OwnClone(4), 1);
    own.Move(nullptr, 1);
    Container<OwnClone> own_copy(own);
    // Clone ran for the object but not for the null slot.
    EXPECT_EQ(OwnClone::clones, 1);
    ASSERT_NE(own_copy.m_array[0], nullptr);
    EXPECT_EQ(own_copy.m_array[0]->v, 4);
    EXPECT_EQ(own_copy.m_array[1], nullptr);

    Container<RawData> raw;
    raw.Move(new RawData{1}, 1);
    raw.Move(new RawData{2}, 1);
    Container<RawData> raw_copy(raw);
    EXPECT_EQ(raw_copy.m_count, 2);
    EXPECT_EQ(raw_copy.m_array[0], nullptr);
    EXPECT_EQ(raw_copy.m_array[1], nullptr);

    Container<FakeStringCell> cells;
    cells.Move(new FakeStringCell(), 1);
    FakeStringCell* unregistered = new FakeStringCell();
    unregistered->registered = false;
    cells.Move(unregistered, 1);
    Container<FakeStringCell> cells_copy;
    cells_copy = cells;
    ASSERT_EQ(cells_copy.m_count, 2);
    EXPECT_NE(cells_copy.m_array[0], nullptr);
    // A clone that fails leaves a null slot instead of shortening the copy, so indices still match
    // the source.
    EXPECT_EQ(cells_copy.m_array[1], nullptr);
}

TEST_F(ContainerTest, CopiesOfItsOwnSlotsSurviveTheBlockMove)
{
    Container<Counted> c = MakeIds({1, 2, 3});
    // The source range lies inside the block that has to grow (3 + 2 > 3), so it must be read
    // before the old block is released. The caller has to store the returned pointer, since the
    // block may have moved.
    c.m_array = CopyContToCont(c.m_array, c.m_count, c.m_capacity, c.m_array + 1, 2);
    EXPECT_EQ(Ids(c), (std::vector<int>{1, 2, 3, 1002, 1003}));
    EXPECT_EQ(c.m_capacity, 5);
}

TEST_F(ContainerTest, AssignmentGrowsOnlyWhenSmaller)
{
    Container<Counted> src = MakeIds({1, 2});
    Container<Counted> big = MakeIds({7, 8, 9}, 5);
    Counted** block = big.m_array;
    big = src;
    EXPECT_EQ(big.m_array, block);
    EXPECT_EQ(big.m_capacity, 5);
    EXPECT_EQ(Ids(big), (std::vector<int>{1001, 1002}));
    Container<Counted> small = MakeIds({7});
    small = src;
    EXPECT_EQ(small.m_capacity, 2);
    Container<Counted>& alias = small;
    small = alias;
    // Self-assignment must change nothing: a real copy would show 2001 and 2002, and deleting the
    // old elements first would lose the source.
    EXPECT_EQ(Ids(small), (std::vector<int>{1001, 1002}));
    // The two containers hold different objects with equal ids, so it is the elements that are
    // compared, not the pointers.
    EXPECT_TRUE(IsEqualArrayFwd(big, small));
    small.m_array[1]->id = 5;
    EXPECT_FALSE(IsEqualArrayFwd(big, small));
}

// A curve-segment stand-in: Count, Clone and Reverse.
struct Seg {
    std::string pts;
    int Count() const { return static_cast<int>(pts.size()); }
    Seg* Clone() const { return new Seg(*this); }
    void Reverse() { pts.assign(pts.rbegin(), pts.rend()); }
};

TEST_F(ContainerTest, CopyRevRecurAndCountRecur)
{
    Container<Seg> src;
    for (const char* p : {"ab", "cd", "efg"}) src.Move(new Seg{p}, 1);
    EXPECT_EQ(src.CountRecur(), 7);
    Container<Seg> out;
    out.Move(new Seg{"x"}, 1);
    // Appends clones from the last segment to the first, each reversed, so the whole point
    // sequence runs backwards: ab, cd, efg becomes gfe, dc, ba behind the x already there.
    out.CopyRevRecur(src);
    EXPECT_EQ(out.m_capacity, 4);
    ASSERT_EQ(out.m_count, 4);
    EXPECT_EQ(out.m_array[1]->pts, "gfe");
    EXPECT_EQ(out.m_array[2]->pts, "dc");
    EXPECT_EQ(out.m_array[3]->pts, "ba");
    ReverseArrayRecursive(out.m_array, out.m_count);
    EXPECT_EQ(out.m_array[0]->pts, "ab");
    EXPECT_EQ(out.m_array[3]->pts, "x");

    Container<Container<Seg>> nested;
    nested.Move(new Container<Seg>(src), 1);
    // Empties the inner container but keeps it in its slot.
    nested.ResetItems();
    EXPECT_EQ(nested.m_count, 1);
    EXPECT_EQ(nested.m_array[0]->m_count, 0);
}

struct Dist {
    double dist;
};

TEST_F(ContainerTest, ArrayFindMinTakesTheFirstMinimum)
{
    Container<Dist> c;
    EXPECT_EQ(ArrayFindMin(c), -1);
    for (double d : {3.0, 1.0, 2.0, 1.0}) c.Move(new Dist{d}, 4);
    // Slots 1 and 3 both hold 1.0; the lower index wins.
    EXPECT_EQ(ArrayFindMin(c), 1);
}

TEST_F(ContainerTest, NestedContainersAndValueArrays)
{
    {
        Container<Container<Counted>> outer;
        outer.Move(new Container<Counted>(MakeIds({1, 2})), 1);
        outer.Move(nullptr, 1);
        outer.Move(new Container<Counted>(MakeIds({3})), 1);
        Container<Container<Counted>> copy(outer);
        EXPECT_EQ(copy.m_array[1], nullptr);
        EXPECT_EQ(copy.m_array[0]->m_array[1]->id, 1002);  // inner elements copied in turn
        outer.Delete(0);                                   // deletes the inner container with its elements
        EXPECT_EQ(Counted::deleted, (std::multiset<int>{1, 2}));
    }
    // Both outer containers are gone, and each has deleted its own inner elements.
    EXPECT_EQ(Counted::live, 0);

    Container<DynamicArray<int>> arrays;
    DynamicArray<int>* a = arrays.AddEmptyM(1);
    a->Add(5, 8);
    Container<DynamicArray<int>> copy(arrays);
    ASSERT_NE(copy.m_array[0], a);
    EXPECT_EQ(copy.m_array[0]->m_count, 1);
    EXPECT_EQ(copy.m_array[0]->m_capacity, 1);  // a new array with the same items
    EXPECT_EQ(copy.m_array[0]->m_array[0], 5);
}

TEST_F(ContainerTest, FindSLAndShrinkContEmpty)
{
    // Declared ahead of the containers so that it outlives them: the objects left at the end are
    // given its address and go with their containers.
    int destroyed = 0;
    Container<TestLateObj> objs;
    for (int i = 0; i < 3; ++i) objs.Move(new TestLateObj(&destroyed), 1);
    objs.Include(nullptr, 0, 1);  // null slots are never matched
    SSlave<TestLateObj> h;
    // Neither an unbound handle nor the null slot 0 refers to an object, yet the two must not
    // match.
    EXPECT_EQ(objs.FindSL(h), -1);  // unbound
    h = objs.m_array[2];            // a slave on the element's own block
    EXPECT_EQ(objs.FindSL(h), 2);
    EXPECT_EQ(ArrayFindSL(objs, h), 2);
    Container<TestLateObj> others;
    others.Move(new TestLateObj(&destroyed), 1);
    EXPECT_EQ(others.FindSL(h), -1);

    Container<SSlave<TestLateObj>> handles;
    for (int i : {1, 2, 3}) {
        SSlave<TestLateObj>* s = new SSlave<TestLateObj>();
        *s = objs.m_array[i];
        handles.Move(s, 4);
    }
    handles.Move(new SSlave<TestLateObj>(), 4);  // unbound
    handles.Move(nullptr, 4);
    objs.Delete(2);  // the object behind handle 1 goes: that handle reads null
    // Three of the five slots go: the handle whose object was deleted, the unbound one and the
    // null one. The rest keep their order.
    EXPECT_TRUE(ShrinkContEmpty(handles));
    ASSERT_EQ(handles.m_count, 2);
    EXPECT_EQ(handles.m_array[0]->Obj(), objs.m_array[1]);
    EXPECT_EQ(handles.m_array[1]->Obj(), objs.m_array[2]);
    EXPECT_FALSE(ShrinkContEmpty(handles));
    // Only Delete destroyed an object: handles do not keep one alive, and dropping a handle does
    // not destroy its object.
    EXPECT_EQ(destroyed, 1);
}
