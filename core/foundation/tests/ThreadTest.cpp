/*
 * Runs real threads to check three layers: a plain thread handle, the stoppable BThread body and
 * the mutex with its condition variable. Thread bodies are int functions taking a void pointer, or
 * an overridden Main, and they report back through their result, through atomics, or through
 * fields read after a join. Most checks compare small integer codes, so the meaning of each code
 * is part of what is tested.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "core/foundation/BThread.h"
#include "core/foundation/Mutex.h"
#include "core/foundation/ThreadWrapper.h"

namespace {

int AddOne(void* p)
{
    ++*static_cast<std::atomic<int>*>(p);
    return 42;
}

TEST(ThreadTest, JoinResults)
{
    Thread t;
    int code = -1;
    // With nothing to join the answer is 0 and code keeps its -1, so a caller has to look at the
    // return value before using the code.
    EXPECT_EQ(t.Join(&code), 0);
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(t == Thread());

    std::atomic<int> n{0};
    ASSERT_EQ(t.Create(&AddOne, &n), 1);
    EXPECT_FALSE(t == Thread());
    EXPECT_TRUE(t == t);
    EXPECT_EQ(t.Join(&code), 1);
    EXPECT_EQ(code, 42);  // the body's result is carried through
    EXPECT_EQ(n.load(), 1);
    EXPECT_EQ(t.Join(&code), 0);

    // Create joins the leftover thread of a previous run; the destructor joins the last one.
    ASSERT_EQ(t.Create(&AddOne, &n), 1);
    ASSERT_EQ(t.Create(&AddOne, &n), 1);
}

TEST(ThreadTest, SleepAndYield)
{
    unsigned r = 99;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(Thread::Sleep(0, &r), 1);
    EXPECT_EQ(r, 0u);
    r = 99;
    EXPECT_EQ(Thread::Sleep(50, &r), 1);
    EXPECT_EQ(r, 0u);
    // Only a lower bound is checked, since the scheduler may wake a sleeper late.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(50));
    EXPECT_EQ(Thread::_Yield(), 0);
}

// Polls the stop flag; the destructor stops and waits before its members go.
class Worker : public BThread {
public:
    // Once this destructor has ended, the object is only a BThread, and a body still running would
    // use atomics that no longer exist.
    ~Worker() override { StopAndWait(); }
    int Main() override
    {
        started.store(true);
        while (!IsStop() && !once) Thread::Sleep(1, nullptr);
        ++runs;
        return 7;
    }
    std::atomic<bool> started{false};
    std::atomic<int> runs{0};
    // Needs no atomic: the test writes it only while no body runs, and starting the thread makes
    // the write visible.
    bool once = false;
};

TEST(ThreadTest, BThreadLifecycle)
{
    Worker w;
    EXPECT_EQ(w.WaitForEnd(), 0);  // never started: no blocking
    EXPECT_FALSE(w.IsRunning());

    ASSERT_TRUE(w.Start());
    EXPECT_TRUE(w.IsRunning());
    EXPECT_FALSE(w.IsStop());
    while (!w.started) Thread::Sleep(1, nullptr);
    w.SetStop();
    EXPECT_EQ(w.WaitForEnd(), 7);
    EXPECT_FALSE(w.IsRunning());
    EXPECT_TRUE(w.IsStop());
    EXPECT_EQ(w.runs.load(), 1);
    EXPECT_EQ(w.WaitForEnd(), 0);

    // A finished body sets the stop flag itself; Start may run it again.
    w.once = true;
    ASSERT_TRUE(w.Start());
    while (w.IsRunning()) Thread::Sleep(1, nullptr);
    EXPECT_TRUE(w.IsStop());
    ASSERT_TRUE(w.Start());
    EXPECT_EQ(w.WaitForEnd(), 7);
    EXPECT_EQ(w.runs.load(), 3);

    // The count is checked straight after the call without a wait, so StartDebug must have run the
    // body to its end; once is still true, which lets the loop finish.
    EXPECT_TRUE(w.StartDebug());
    EXPECT_EQ(w.runs.load(), 4);
    EXPECT_FALSE(w.IsRunning());
}

TEST(ThreadTest, DestructorStopsRunningBody)
{
    auto* w = new Worker;
    ASSERT_TRUE(w->Start());
    while (!w->started) Thread::Sleep(1, nullptr);
    delete w;  // must not hang or touch freed memory
}

struct TryFromOther {
    Mutex* m;
    int result = 0;
};

int TryOther(void* p)
{
    auto* t = static_cast<TryFromOther*>(p);
    t->result = t->m->TryLock();
    if (t->result == 1) t->m->Unlock();
    return 0;
}

// Tries from a second thread because the mutex is recursive and would simply grant its holder
// another level. 1 means the lock was free, 3 that another thread holds it.
int TryOnce(Mutex& m)
{
    TryFromOther t{&m};
    Thread th;
    th.Create(&TryOther, &t);
    th.Join(nullptr);
    return t.result;
}

TEST(MutexTest, RecursiveTryLock)
{
    Mutex m;
    EXPECT_EQ(TryOnce(m), 1);
    EXPECT_EQ(m._Lock(), 1);
    EXPECT_EQ(TryOnce(m), 3);
    EXPECT_EQ(m.TryLock(), 1);  // the holder may lock again
    EXPECT_EQ(m.Unlock(), 1);
    EXPECT_EQ(TryOnce(m), 3);  // one level is still held
    EXPECT_EQ(m.Unlock(), 1);
    EXPECT_EQ(TryOnce(m), 1);
    {
        Lock l(m);
        EXPECT_EQ(TryOnce(m), 3);
    }
    EXPECT_EQ(TryOnce(m), 1);
}

struct Waiter {
    Mutex m;
    MutexCondition c;
    bool ready = false;
    bool seen = false;
};

// The flag is tested under the lock and in a loop: a wake-up may be spurious, and a thread
// arriving after the broadcast must not wait at all.
int WaitForReady(void* p)
{
    auto* w = static_cast<Waiter*>(p);
    Lock l(w->m);
    while (!w->ready) w->c.Wait(l);
    w->seen = true;
    return 0;
}

TEST(MutexTest, ConditionWaitSignalAndTimeout)
{
    Waiter w;
    EXPECT_EQ(w.c.Init(), 1);
    Thread a, b;
    ASSERT_EQ(a.Create(&WaitForReady, &w), 1);
    ASSERT_EQ(b.Create(&WaitForReady, &w), 1);
    Thread::Sleep(10, nullptr);
    {
        Lock l(w.m);
        w.ready = true;
    }
    // Two threads may be waiting, and a single Signal could leave one asleep and its Join blocked.
    EXPECT_EQ(w.c.Broadcast(), 1);
    EXPECT_EQ(a.Join(nullptr), 1);
    EXPECT_EQ(b.Join(nullptr), 1);
    EXPECT_TRUE(w.seen);
    EXPECT_EQ(w.c.Signal(), 1);  // nobody waiting: harmless

    Lock l(w.m);
    auto t0 = std::chrono::steady_clock::now();
    // Nobody signals here and the answer is still 1, so a 1 does not prove that a signal came.
    EXPECT_EQ(w.c.TimedWait(l, 10), 1);
    auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(waited, std::chrono::milliseconds(10));
    EXPECT_LT(waited, std::chrono::seconds(2));
}

}  // namespace
