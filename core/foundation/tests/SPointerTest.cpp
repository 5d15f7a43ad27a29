#include "core/foundation/SPointer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Obj {
    static inline std::multiset<int> deleted;
    static inline int live = 0;
    int id;
    explicit Obj(int i) : id(i) { ++live; }
    ~Obj()
    {
        --live;
        deleted.insert(id);
    }
};

class SPointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Obj::deleted.clear();
        Obj::live = 0;
    }
    void TearDown() override { EXPECT_EQ(Obj::live, 0); }

    // Four pointers in slots 0..3, each the only sharer of object i.
    static void Fill(SContainer<Obj>& c, int n = 4)
    {
        for (int i = 0; i < n; ++i) {
            SPointer<Obj>* p = c.AddEmptyM(4);
            p->MoveObj(new Obj(i), &c, i);
        }
    }
    static int RecordIndex(const SPointer<Obj>* p)
    {
        EXPECT_EQ(p->m_holder->m_slots.m_count, 1);
        return p->m_holder->m_slots.m_array[0]->index;
    }
};

}  // namespace

TEST_F(SPointerTest, SingleOwner)
{
    {
        SPointer<Obj> p;
        EXPECT_FALSE(p.ReleaseObj());  // empty: nothing changes
        EXPECT_EQ(p.ExcludeObj(), nullptr);
        p.MoveObj(new Obj(1));
        EXPECT_EQ(p.Sharers(), 1);
        EXPECT_TRUE(p.IsListItem());
    }
    EXPECT_EQ(Obj::deleted, (std::multiset<int>{1}));

    SPointer<Obj> q;
    Obj* o = new Obj(2);
    q.MoveObj(o);
    EXPECT_EQ(q.ExcludeObj(), o);
    EXPECT_EQ(q.m_obj, nullptr);
    EXPECT_EQ(q.m_holder, nullptr);
    EXPECT_EQ(Obj::live, 1);
    delete o;

    SPointer<Obj> r;
    r.MoveObj(new Obj(3));
    r.ReplaceObj(new Obj(4));
    EXPECT_EQ(Obj::deleted, (std::multiset<int>{1, 2, 3}));
    EXPECT_EQ(r.m_obj->id, 4);
    EXPECT_TRUE(r.ReleaseObj());
    EXPECT_EQ(Obj::deleted, (std::multiset<int>{1, 2, 3, 4}));

    SPointer<Obj> n;
    n.MoveObj(nullptr);  // a held null still has a holder, released as the last sharer
    EXPECT_TRUE(n.ReleaseObj());
    n.MoveObj(new Obj(5));
    n.MoveObj(new Obj(6));  // lets the first object go
    EXPECT_EQ(Obj::deleted.count(5), 1u);
}

TEST_F(SPointerTest, SContainerDeleteFastMovesTheLastPointerAndItsRecord)
{
    SContainer<Obj> c;
    Fill(c);
    SPointer<Obj>* last = c.m_array[3];
    c.Delete(1, true);
    EXPECT_EQ(c.m_count, 3);
    EXPECT_EQ(Obj::deleted, (std::multiset<int>{1}));
    EXPECT_EQ(c.m_array[1], last);
    EXPECT_EQ(RecordIndex(last), 1);
    EXPECT_EQ(RecordIndex(c.m_array[2]), 2);
    c.Delete(2, true);  // the last slot: nothing moves
    EXPECT_EQ(c.m_count, 2);
    c.Delete(5, true);
    EXPECT_EQ(c.m_count, 2);
}

TEST_F(SPointerTest, SContainerDeleteSlowShiftsLaterPointersAndRecords)
{
    SContainer<Obj> c;
    Fill(c);
    c.Delete(1, false);
    EXPECT_EQ(c.m_count, 3);
    EXPECT_EQ(Obj::deleted, (std::multiset<int>{1}));
    EXPECT_EQ(c.m_array[1]->m_obj->id, 2);
    EXPECT_EQ(c.m_array[2]->m_obj->id, 3);
    EXPECT_EQ(RecordIndex(c.m_array[1]), 1);
    EXPECT_EQ(RecordIndex(c.m_array[2]), 2);
    c.Delete(0, false);
    EXPECT_EQ(RecordIndex(c.m_array[0]), 0);
    EXPECT_EQ(RecordIndex(c.m_array[1]), 1);
}

TEST_F(SPointerTest, SeveralSharers)
{
    SPointer<Obj> a, b;
    a.MoveObj(new Obj(1));
    b.JoinObj(a);
    EXPECT_EQ(a.Sharers(), 2);
    SContainer<Obj> c;
    c.AddEmpty(2);
    c.AddEmpty(2);
    c.m_array[1]->JoinObj(a, &c, 1);
    EXPECT_EQ(a.Sharers(), 3);

    b.ReplaceObj(new Obj(2));  // every sharer, in a slot or not, holds the new object
    EXPECT_EQ(Obj::deleted, (std::multiset<int>{1}));
    EXPECT_EQ(a.m_obj->id, 2);
    EXPECT_EQ(c.m_array[1]->m_obj->id, 2);

    EXPECT_FALSE(b.ReleaseObj());
    EXPECT_EQ(a.Sharers(), 2);
    c.Delete(0, true);  // an empty pointer: the sharer in slot 1 moves to 0
    EXPECT_EQ(c.m_count, 1);
    EXPECT_EQ(a.m_holder->m_slots.m_array[0]->index, 0);
    EXPECT_FALSE(c.m_array[0]->ReleaseObj());
    EXPECT_TRUE(a.ReleaseObj());
    EXPECT_EQ(Obj::deleted, (std::multiset<int>{1, 2}));
}

TEST_F(SPointerTest, ReleaseObjAllRemovesTheOtherSharers)
{
    SPointer<Obj> a, b, d;
    a.MoveObj(new Obj(1));
    b.JoinObj(a);
    d.JoinObj(a);
    SContainer<Obj> c;
    for (int i = 0; i < 3; ++i) c.AddEmpty(4);
    c.m_array[0]->JoinObj(a, &c, 0);
    c.m_array[2]->JoinObj(a, &c, 2);
    ASSERT_EQ(a.Sharers(), 5);

    b.ReleaseObjAll(true);
    // Slot sharers are deleted from their container. Free sharers go in list order: a leaves
    // (d moves to the front), then d, then b itself, the last, which deletes the object.
    EXPECT_EQ(c.m_count, 1);
    EXPECT_EQ(a.m_holder, nullptr);
    EXPECT_EQ(b.m_holder, nullptr);
    EXPECT_EQ(d.m_holder, nullptr);
    EXPECT_EQ(Obj::deleted, (std::multiset<int>{1}));

    // The walk ends as soon as the caller itself is released, even with free sharers left.
    a.MoveObj(new Obj(2));
    b.JoinObj(a);
    d.JoinObj(a);
    a.ReleaseObjAll(false);
    EXPECT_EQ(a.m_holder, nullptr);
    EXPECT_EQ(b.Sharers(), 2);
    EXPECT_FALSE(b.ReleaseObj());
    EXPECT_TRUE(d.ReleaseObj());
    EXPECT_EQ(Obj::deleted, (std::multiset<int>{1, 2}));

    // A slot sharer that releases all keeps its own slot.
    SContainer<Obj> e;
    Fill(e, 2);
    SPointer<Obj> f;
    f.JoinObj(*e.m_array[1]);
    e.m_array[1]->ReleaseObjAll(false);
    EXPECT_EQ(f.m_holder, nullptr);
    EXPECT_EQ(e.m_array[1]->Sharers(), 1);
    EXPECT_EQ(e.m_count, 2);
}
