// A thread object with a virtual body, a stop flag that bodies poll, and a wait for the end.
//
// A subclass must make its body finish in its own destructor (set the stop flag, then
// WaitForEnd), because the body must not run while the subclass part is torn down; the base
// destructor checks that this was done.
#pragma once

#include <atomic>

#include "core/foundation/ThreadWrapper.h"

class BThread {
public:
    BThread() = default;
    virtual ~BThread();
    BThread(const BThread&) = delete;
    BThread& operator=(const BThread&) = delete;

    // Starts Main on a new thread; false when no thread could be started.
    virtual bool Start();
    // Runs Main on the calling thread, for debugging.
    virtual bool StartDebug();
    virtual int Main() = 0;

    // Waits for the thread to end: Main's result, or 0 when nothing was started.
    int WaitForEnd();
    static int MainThreadFunc(void* self);

    void SetStop() { m_stop.store(true); }
    bool IsStop() const { return m_stop.load(); }
    bool IsRunning() const { return m_running.load(); }

protected:
    // For subclass destructors: ask the body to finish and wait for it.
    void StopAndWait()
    {
        SetStop();
        WaitForEnd();
    }

private:
    std::atomic<bool> m_stop{false};
    Thread m_thread;
    std::atomic<bool> m_running{false};
};
