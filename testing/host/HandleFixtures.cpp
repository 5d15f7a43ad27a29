// The handle test objects (counted destructions, watching slaves) and the holder g_test_counted_holder.
#include "testing/host/HandleFixtures.h"

// Backs fixtures that count destructions and show what a slave reads while its object is being
// destroyed. AddWatchingChild and TestLateObj's constructor plant TestWatcher objects holding a
// slave of their owner; on destruction each adds to one of the caller's two counters.
int TestCounted::constructed = 0;
int TestCounted::destroyed = 0;

constinit SObject<TestCounted> g_test_counted_holder;

TestPlainObj::~TestPlainObj()
{
    if (m_destroyed) ++*m_destroyed;
}

TestWatcher::~TestWatcher()
{
    int* count = m_watched.IsEmpty() ? m_saw_null : m_saw_object;
    if (count) ++*count;
}

TestEarlyObj::TestEarlyObj(int* destroyed) : m_master(this, kOwnMaster), m_destroyed(destroyed) {}

TestEarlyObj::TestEarlyObj(const TestEarlyObj& other)
    : SHandleObj(other), m_master(this, kOwnMaster), m_destroyed(other.m_destroyed)
{
}

TestEarlyObj::~TestEarlyObj()
{
    // The children are destroyed after this body, so their watchers look at the slave once the
    // master is already detached.
    m_master.DetachObj();  // before anything else is torn down
    if (m_destroyed) ++*m_destroyed;
}

void TestEarlyObj::AddWatchingChild(int* saw_null, int* saw_object)
{
    SSlave<SHandleObj> self(m_master);
    m_children.push_back(std::make_unique<TestWatcher>(self, saw_null, saw_object));
}

TestLateObj::TestLateObj(int* destroyed, int* member_saw_null, int* member_saw_object)
    : m_master(this, kOwnMaster), m_destroyed(destroyed)
{
    // Declared after m_master, so it is destroyed while that master still exists.
    m_member = std::make_unique<TestWatcher>(SSlave<SHandleObj>(m_master), member_saw_null, member_saw_object);
}

TestLateObj::~TestLateObj()
{
    if (m_destroyed) ++*m_destroyed;
}
