#include "testing/host/HandleFixtures.h"

int TestCounted::constructed = 0;
int TestCounted::destroyed = 0;

constinit SObject<TestCounted> g_test_counted_holder;

TestPlainObj::~TestPlainObj()
{
    if (destroyed_) ++*destroyed_;
}

TestWatcher::~TestWatcher()
{
    int* count = watched_.IsEmpty() ? saw_null_ : saw_object_;
    if (count) ++*count;
}

TestEarlyObj::TestEarlyObj(int* destroyed) : master_(this, kOwnMaster), destroyed_(destroyed) {}

TestEarlyObj::TestEarlyObj(const TestEarlyObj& other)
    : SHandleObj(other), master_(this, kOwnMaster), destroyed_(other.destroyed_)
{
}

TestEarlyObj::~TestEarlyObj()
{
    master_.DetachObj();  // before anything else is torn down
    if (destroyed_) ++*destroyed_;
}

void TestEarlyObj::AddWatchingChild(int* saw_null, int* saw_object)
{
    SSlave<SHandleObj> self(master_);
    children_.push_back(std::make_unique<TestWatcher>(self, saw_null, saw_object));
}

TestLateObj::TestLateObj(int* destroyed, int* member_saw_null, int* member_saw_object)
    : master_(this, kOwnMaster), destroyed_(destroyed)
{
    member_ = std::make_unique<TestWatcher>(SSlave<SHandleObj>(master_), member_saw_null, member_saw_object);
}

TestLateObj::~TestLateObj()
{
    if (destroyed_) ++*destroyed_;
}
