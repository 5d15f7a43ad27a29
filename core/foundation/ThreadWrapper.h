// One operating-system thread behind a small status-code interface (no exceptions reach callers).
#pragma once

#include <memory>

class Thread {
public:
    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts fn(arg) on a new thread, joining a leftover one first. 1 on success, 0 when the
    // system could not start a thread.
    int Create(int (*fn)(void*), void* arg);
    // Waits for the thread and releases it. 1, or 0 when there is no joinable thread; the body's
    // result goes into exitCode when one is asked for.
    int Join(int* exitCode);
    bool operator==(const Thread& other) const;

    // Sleeps ms milliseconds on the monotonic clock; remaining gets what was left (0 after a
    // full sleep). Returns 1.
    static int Sleep(unsigned ms, unsigned* remaining);
    // Gives up the rest of the time slice; the system call's result (0).
    static int _Yield();

    bool Exists() const { return m_thread != nullptr; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_thread;
};
