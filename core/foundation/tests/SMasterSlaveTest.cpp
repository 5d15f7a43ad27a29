#include "core/foundation/SMasterSlave.h"

#include "testing/host/HandleFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using PlainM = SMaster<TestPlainObj>;
using PlainS = SSlave<TestPlainObj>;

constinit SSlave<TestPlainObj> g_unbound_slave;
constinit SMaster<TestPlainObj> g_unbound_master;

}  // namespace

TEST(SMasterSlave, DefaultHandlesAreUnbound)
{
    EXPECT_FALSE(g_unbound_slave.IsBound());
    EXPECT_FALSE(g_unbound_master.IsBound());
    EXPECT_EQ(g_unbound_slave.Obj(), nullptr);
    EXPECT_EQ(g_unbound_master.Count(), 0);
}

TEST(SMasterSlave, InterfaceAnswers)
{
    TestEarlyObj early;
    TestLateObj late;
    TestPlainObj plain;
    const SHandleObj* objects[] = {&early, &late};
    for (const SHandleObj* o : objects) {
        SHandleObj* m = const_cast<SHandleObj*>(o);
        EXPECT_TRUE(o->IsThisSM());
        ASSERT_NE(o->ThisSMC(), nullptr);
        EXPECT_EQ(o->ThisSMC(), o->ThisSLC());
        EXPECT_EQ(o->ThisSMC(), m->ThisSM());
        EXPECT_EQ(o->ThisSMC(), m->ThisSL());
        EXPECT_EQ(o->ThisSMC()->Object(), o);
    }
    EXPECT_EQ(early.ThisSMC()->Count(), 1);  // a fresh block of its own
    EXPECT_FALSE(plain.IsThisSM());
    EXPECT_EQ(plain.ThisSMC(), nullptr);
    EXPECT_EQ(plain.ThisSLC(), nullptr);
    EXPECT_EQ(plain.ThisSM(), nullptr);
    EXPECT_EQ(plain.ThisSL(), nullptr);
}

TEST(SMasterSlave, MasterDestroyedFirstDeletesOnce)
{
    int destroyed = 0;
    auto m = std::make_unique<PlainM>(new TestPlainObj(&destroyed));
    PlainS s1(*m);
    PlainS s2 = s1;
    EXPECT_EQ(m->Count(), 3);
    EXPECT_EQ(s2.Obj(), m->Obj());

    m.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(s1.IsEmpty());
    EXPECT_TRUE(s2.IsEmpty());
    EXPECT_EQ(s1.Count(), 2);
    // The last slave frees the block (checked by the leak checker); nothing more is deleted.
}

TEST(SMasterSlave, SlavesDestroyedFirst)
{
    int destroyed = 0;
    {
        PlainM m(new TestPlainObj(&destroyed, 4));
        {
            PlainS s1(m), s2(m);
        }
        EXPECT_EQ(m.Count(), 1);
        ASSERT_NE(m.Obj(), nullptr);
        EXPECT_EQ(m->value, 4);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(SMasterSlave, AnswersComeFromTheObjectsClass)
{
    int destroyed = 0;
    {
        SMaster<SHandleObj> m(new TestPlainObj(&destroyed));
    }
    EXPECT_EQ(destroyed, 1);

    TestEarlyObj early(&destroyed);
    {
        SMaster<SHandleObj> m(&early);  // an outside master never deletes it
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(early.ThisSLC()->Object(), &early);
}

TEST(SMasterSlave, EarlyClearingObject)
{
    int destroyed = 0, child_saw_null = 0, child_saw_object = 0;
    auto* obj = new TestEarlyObj(&destroyed);
    obj->AddWatchingChild(&child_saw_null, &child_saw_object);
    obj->AddWatchingChild(&child_saw_null, &child_saw_object);
    SSlave<TestEarlyObj> s1(*obj->ThisSL()), s2, s3;
    s2 = obj;
    s3 = s2;
    EXPECT_EQ(s1.Count(), 6);  // own master, three slaves, two children
    EXPECT_EQ(s3.Obj(), obj);

    delete obj;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(child_saw_null, 2);  // slaves read null while the children are torn down
    EXPECT_EQ(child_saw_object, 0);
    EXPECT_TRUE(s1.IsEmpty());
    EXPECT_TRUE(s2.IsEmpty());
    EXPECT_TRUE(s3.IsEmpty());
    EXPECT_EQ(s1.Count(), 3);
}

TEST(SMasterSlave, LateClearingObject)
{
    int destroyed = 0, member_saw_null = 0, member_saw_object = 0;
    auto* obj = new TestLateObj(&destroyed, &member_saw_null, &member_saw_object);
    SSlave<TestLateObj> s;
    s = obj;
    EXPECT_EQ(s.Count(), 3);  // own master, member watcher, s

    delete obj;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(member_saw_object, 1);  // the own master goes last
    EXPECT_EQ(member_saw_null, 0);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.Count(), 1);
}

TEST(SMasterSlave, OutsideMasterOfALiveObject)
{
    int destroyed = 0;
    auto* early = new TestEarlyObj(&destroyed);
    auto* late = new TestLateObj(&destroyed);
    SSlave<TestEarlyObj> own_slave;
    own_slave = early;
    SSlave<TestEarlyObj> outside_slave;
    SSlave<TestLateObj> late_slave;
    {
        SMaster<TestEarlyObj> outside(early);
        SMaster<TestLateObj> late_outside(late);
        EXPECT_FALSE(outside.SharesBlock(own_slave));
        EXPECT_EQ(outside.Count(), 1);
        outside_slave = outside;
        late_slave = late_outside;
        EXPECT_EQ(outside_slave.Obj(), early);
    }
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(outside_slave.IsEmpty());  // its block is cleared, the object lives on
    EXPECT_TRUE(late_slave.IsEmpty());
    EXPECT_EQ(own_slave.Obj(), early);
    EXPECT_EQ(own_slave.Count(), 2);
    delete early;
    delete late;
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(own_slave.IsEmpty());
}

#ifndef NDEBUG
TEST(SMasterSlaveDeathTest, OutsideMasterMustGoBeforeTheObject)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* early = new TestEarlyObj;
            SMaster<TestEarlyObj> outside(early);
            delete early;
        },
        "outlives");
}
#endif

TEST(SMasterSlave, CopyOfASelfMasteringObjectHasItsOwnBlock)
{
    TestEarlyObj a;
    SSlave<TestEarlyObj> s;
    s = &a;
    TestEarlyObj b(a);
    EXPECT_EQ(b.ThisSLC()->Object(), &b);
    EXPECT_EQ(b.ThisSLC()->Count(), 1);
    EXPECT_EQ(a.ThisSLC()->Count(), 2);
    EXPECT_EQ(s.Obj(), &a);
}

TEST(SMasterSlave, AssigningAnObjectToASlave)
{
    TestEarlyObj obj;
    SSlave<TestEarlyObj> s;
    s = &obj;
    EXPECT_EQ(s.Count(), 2);
    s = &obj;  // already on that block
    EXPECT_EQ(s.Count(), 2);

    s = nullptr;
    EXPECT_FALSE(s.IsBound());
    EXPECT_EQ(obj.ThisSLC()->Count(), 1);

    // The own master seen as a slave: nothing changes.
    SSlave<TestEarlyObj>& own = *obj.ThisSL();
    own = &obj;
    EXPECT_EQ(own.Count(), 1);
    EXPECT_EQ(own.Obj(), &obj);

    // An object without an own master has no block to join.
    TestPlainObj plain;
    SSlave<SHandleObj> g;
    g = &obj;
    EXPECT_EQ(g.Obj(), &obj);
    g = &plain;
    EXPECT_FALSE(g.IsBound());
    EXPECT_EQ(obj.ThisSLC()->Count(), 1);
}

TEST(SMasterSlave, CopyAssignmentAndClone)
{
    int destroyed = 0;
    PlainM a(new TestPlainObj(&destroyed, 1)), b(new TestPlainObj(&destroyed, 2));
    PlainS s(a);
    PlainS& self = s;
    s = self;
    EXPECT_EQ(a.Count(), 2);
    s = b;
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(s->value, 2);

    std::unique_ptr<PlainS> c(s.Clone());
    EXPECT_TRUE(c->SharesBlock(b));
    EXPECT_EQ(b.Count(), 3);
    PlainS unbound;
    std::unique_ptr<PlainS> u(unbound.Clone());
    EXPECT_FALSE(u->IsBound());

    SSlave<SHandleObj> wide(b);  // a slave of a base class shares the block
    EXPECT_EQ(wide.Obj(), b.Obj());
    EXPECT_EQ(b.Count(), 4);
    EXPECT_EQ(destroyed, 0);
}

TEST(SMasterSlave, CopiedMastersDeleteOnce)
{
    int destroyed = 0;
    auto m1 = std::make_unique<PlainM>(new TestPlainObj(&destroyed));
    PlainM m2(*m1);
    EXPECT_EQ(m2.Count(), 2);
    m1.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(m2.IsEmpty());
}

TEST(SMasterSlave, AssigningObjectsToAMaster)
{
    int destroyed = 0;
    PlainM m;
    m = new TestPlainObj(&destroyed, 1);  // an unbound master gets a block
    PlainS s(m);
    m = new TestPlainObj(&destroyed, 2);  // the slaves see the new object; the old one goes
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(s.SharesBlock(m));
    EXPECT_EQ(s->value, 2);
    m = m.Obj();  // the same object: nothing happens
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(s->value, 2);
    m = nullptr;
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(m.IsBound());
    EXPECT_TRUE(s.IsEmpty());
}

TEST(SMasterSlave, ReadPatternOfTheGatesLeaksNothing)
{
    // First a placeholder, then the object read, then a placeholder again when the read fails.
    int destroyed = 0;
    auto* read = new TestEarlyObj(&destroyed);
    {
        SMaster<SHandleObj> m;
        m = new TestPlainObj(&destroyed);
        m = read;  // a self-mastering object gets a block of its own
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(m.SharesBlock(*read->ThisSLC()));
        EXPECT_EQ(m.Obj(), read);
        m = new TestPlainObj(&destroyed);
        EXPECT_EQ(destroyed, 1);  // the self-mastering one is only detached
        EXPECT_EQ(read->ThisSLC()->Object(), read);
    }
    EXPECT_EQ(destroyed, 2);
    delete read;
    EXPECT_EQ(destroyed, 3);
}

TEST(SMasterSlave, Unify)
{
    int destroyed = 0;
    {
        // Both unbound: one new block without object, count 2.
        PlainS a, b;
        EXPECT_TRUE(PlainS::Unify(a, b));
        EXPECT_TRUE(a.IsBound());
        EXPECT_TRUE(a.SharesBlock(b));
        EXPECT_EQ(a.Count(), 2);
        EXPECT_EQ(a.Obj(), nullptr);
    }
    {
        // One holding, one unbound (either order).
        PlainM m(new TestPlainObj(&destroyed));
        PlainS a(m), b;
        EXPECT_TRUE(PlainS::Unify(a, b));
        EXPECT_TRUE(b.SharesBlock(m));
        EXPECT_EQ(m.Count(), 3);
        PlainS c;
        EXPECT_TRUE(PlainS::Unify(c, a));
        EXPECT_TRUE(c.SharesBlock(m));
        EXPECT_EQ(m.Count(), 4);
    }
    {
        // One holding, the other on an empty block: the empty one moves over.
        PlainM m(new TestPlainObj(&destroyed));
        PlainS a(m), e1, e2;
        PlainS::Unify(e1, e2);
        EXPECT_TRUE(PlainS::Unify(e1, a));
        EXPECT_TRUE(e1.SharesBlock(m));
        EXPECT_EQ(e2.Count(), 1);
    }
    {
        // Both holding: true only for the same object, nothing changes.
        PlainM m1(new TestPlainObj(&destroyed)), m2(new TestPlainObj(&destroyed));
        PlainS a(m1), b(m2), c(m1);
        EXPECT_FALSE(PlainS::Unify(a, b));
        EXPECT_TRUE(a.SharesBlock(m1));
        EXPECT_TRUE(b.SharesBlock(m2));
        EXPECT_EQ(m1.Count(), 3);
        EXPECT_TRUE(PlainS::Unify(a, c));
        EXPECT_EQ(m1.Count(), 3);

        // Holding the same object through different blocks (an outside master): true, unchanged.
        TestEarlyObj obj;
        SMaster<TestEarlyObj> outside(&obj);
        SSlave<TestEarlyObj> x(outside), y;
        y = &obj;
        EXPECT_TRUE(SSlave<TestEarlyObj>::Unify(x, y));
        EXPECT_FALSE(x.SharesBlock(y));
    }
    {
        // Both empty: one bound and one unbound, the same block, two different blocks.
        PlainS a, b, c, d;
        PlainS::Unify(a, b);
        EXPECT_TRUE(PlainS::Unify(c, a));
        EXPECT_TRUE(c.SharesBlock(a));
        EXPECT_EQ(a.Count(), 3);
        EXPECT_TRUE(PlainS::Unify(a, c));
        EXPECT_EQ(a.Count(), 3);

        PlainS e, f;
        PlainS::Unify(e, f);
        f = PlainS();  // e is now the only handle of its block
        EXPECT_EQ(e.Count(), 1);
        EXPECT_TRUE(PlainS::Unify(a, e));  // e's old block is freed, e joins a's
        EXPECT_TRUE(e.SharesBlock(a));
        EXPECT_EQ(a.Count(), 4);
        (void)d;
    }
    {
        // A handle joined to itself stays as it was (no block that outlives it).
        PlainS a;
        EXPECT_TRUE(PlainS::Unify(a, a));
        EXPECT_FALSE(a.IsBound());
        PlainS b, c;
        PlainS::Unify(b, c);
        EXPECT_TRUE(PlainS::Unify(b, b));
        EXPECT_EQ(b.Count(), 2);
    }
    EXPECT_EQ(destroyed, 4);
}

TEST(SMasterSlave, WSwap)
{
    int destroyed = 0;
    PlainM m1(new TestPlainObj(&destroyed, 1)), m2(new TestPlainObj(&destroyed, 2));
    PlainS a(m1), b(m2), b2(m2);
    WSwap(a, b);
    EXPECT_TRUE(a.SharesBlock(m2));
    EXPECT_TRUE(b.SharesBlock(m1));
    EXPECT_EQ(m1.Count(), 2);
    EXPECT_EQ(m2.Count(), 3);
    WSwap(a, b2);  // one block: nothing changes
    EXPECT_TRUE(a.SharesBlock(m2));
    EXPECT_TRUE(b2.SharesBlock(m2));
    EXPECT_EQ(m2.Count(), 3);

    WSwap(m1, m2);  // masters swap their objects and delete nothing
    EXPECT_EQ(m1->value, 2);
    EXPECT_EQ(m2->value, 1);
    EXPECT_EQ(destroyed, 0);

    int x = 1, y = 2;
    WSwap(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
}
