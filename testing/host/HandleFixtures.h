// Small handle-interface classes for tests of holders and shared handles: an ordinary object, an
// early-clearing self-mastering object (its slaves read null from the first step of its destructor)
// and a late-clearing one (its slaves read null once its own master, its first member, goes).
// Destructions are counted through a caller's counter.
#pragma once

#include "core/foundation/SMasterSlave.h"

#include <memory>
#include <vector>

// An ordinary object: deleted by the master that owns it.
class TestPlainObj : public SHandleObj {
public:
    explicit TestPlainObj(int* destroyed = nullptr, int value = 0) : value(value), m_destroyed(destroyed) {}
    TestPlainObj(const TestPlainObj& other) = default;
    ~TestPlainObj() override;

    int value;

private:
    int* m_destroyed;
};

// Looks at a slave when it is destroyed and records whether the slave read null then.
class TestWatcher {
public:
    TestWatcher(const SSlave<SHandleObj>& watched, int* saw_null, int* saw_object)
        : m_watched(watched), m_saw_null(saw_null), m_saw_object(saw_object)
    {
    }
    ~TestWatcher();

private:
    SSlave<SHandleObj> m_watched;
    int* m_saw_null;
    int* m_saw_object;
};

// Self-mastering and early-clearing, as a hierarchical cell: children torn down after the clear.
class TestEarlyObj : public SHandleObj {
public:
    explicit TestEarlyObj(int* destroyed = nullptr);
    // A copy starts with an own block of its own; the source's slaves stay with the source.
    TestEarlyObj(const TestEarlyObj& other);
    TestEarlyObj& operator=(const TestEarlyObj&) = delete;
    ~TestEarlyObj() override;

    bool IsThisSM() const override { return true; }
    const SMaster<TestEarlyObj>* ThisSMC() const override { return &m_master; }
    const SSlave<TestEarlyObj>* ThisSLC() const override { return &m_master; }
    SMaster<TestEarlyObj>* ThisSM() override { return &m_master; }
    SSlave<TestEarlyObj>* ThisSL() override { return &m_master; }

    // A child that watches this object during the object's destruction.
    void AddWatchingChild(int* saw_null, int* saw_object);

private:
    SMaster<TestEarlyObj> m_master;  // first member
    std::vector<std::unique_ptr<TestWatcher>> m_children;
    int* m_destroyed;
};

// Self-mastering and late-clearing: its own master, declared first, is destroyed last.
class TestLateObj : public SHandleObj {
public:
    explicit TestLateObj(int* destroyed = nullptr, int* member_saw_null = nullptr, int* member_saw_object = nullptr);
    TestLateObj(const TestLateObj&) = delete;
    TestLateObj& operator=(const TestLateObj&) = delete;
    ~TestLateObj() override;

    bool IsThisSM() const override { return true; }
    const SMaster<TestLateObj>* ThisSMC() const override { return &m_master; }
    const SSlave<TestLateObj>* ThisSLC() const override { return &m_master; }
    SMaster<TestLateObj>* ThisSM() override { return &m_master; }
    SSlave<TestLateObj>* ThisSL() override { return &m_master; }

private:
    SMaster<TestLateObj> m_master;  // first member
    std::unique_ptr<TestWatcher> m_member;
    int* m_destroyed;
};

// Counts default constructions and destructions; copies keep the value.
struct TestCounted {
    static int constructed;
    static int destroyed;
    TestCounted() { ++constructed; }
    TestCounted(const TestCounted& other) : value(other.value) { ++constructed; }
    ~TestCounted() { ++destroyed; }
    int value = 7;
};

// A process-wide holder defined in another source file than the tests that use it first.
extern constinit SObject<TestCounted> g_test_counted_holder;
