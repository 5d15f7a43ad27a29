// The system's locking primitives: a recursive mutex, a scoped lock on it, and a condition
// variable that waits on such a lock. Status codes: 1 success, 3 held by another thread.
#pragma once

#include <condition_variable>
#include <mutex>

class Mutex {
public:
    Mutex() = default;
    ~Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    int _Lock()
    {
        m_mutex.lock();
        return 1;
    }
    // 1 when locked now (also by the thread that holds it already), 3 when another thread holds it.
    int TryLock() { return m_mutex.try_lock() ? 1 : 3; }
    int Unlock()
    {
        m_mutex.unlock();
        return 1;
    }

private:
    friend class Lock;
    std::recursive_mutex m_mutex;
};

// Holds one Mutex locked from construction to destruction.
class Lock {
public:
    explicit Lock(Mutex& mutex) : m_lock(mutex.m_mutex) {}
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    friend class MutexCondition;
    std::unique_lock<std::recursive_mutex> m_lock;
};

class MutexCondition {
public:
    MutexCondition() = default;
    ~MutexCondition() = default;
    MutexCondition(const MutexCondition&) = delete;
    MutexCondition& operator=(const MutexCondition&) = delete;

    int Init() { return 1; }
    // notify_* take the variable's internal mutex briefly, so a waiter between checking its
    // condition and starting to wait cannot miss the wake-up.
    int Signal()
    {
        m_cond.notify_one();
        return 1;
    }
    int Broadcast()
    {
        m_cond.notify_all();
        return 1;
    }
    // Releases the lock's mutex (one level of it), waits, and takes it again.
    int Wait(Lock& lock)
    {
        m_cond.wait(lock.m_lock);
        return 1;
    }
    // As Wait, returning at the latest after ms milliseconds on the monotonic clock.
    int TimedWait(Lock& lock, unsigned ms)
    {
        m_cond.wait_for(lock.m_lock, std::chrono::milliseconds(ms));
        return 1;
    }

private:
    std::condition_variable_any m_cond;
};
