// Thread: one std::thread behind status codes (create, join, sleep, yield).
#include "core/foundation/ThreadWrapper.h"

#include <sched.h>

#include <chrono>
#include <new>
#include <system_error>
#include <thread>

struct Thread::Impl {
    std::thread thread;
    int result = 0;  // written by the thread, read after join
};

Thread::Thread() = default;

// Blocks until the body returns; destroying a std::thread that is still joinable would call
// std::terminate.
Thread::~Thread() { Join(nullptr); }

int Thread::Create(int (*fn)(void*), void* arg)
{
    Join(nullptr);  // a previous run is never abandoned
    m_thread.reset();
    std::unique_ptr<Impl> impl(new (std::nothrow) Impl);
    if (!impl) return 0;
    // The lambda captures the Impl's heap address, which stays the same when ownership moves to
    // m_thread below, so the result lands where Join reads it.
    Impl* raw = impl.get();
    try {
        raw->thread = std::thread([raw, fn, arg] { raw->result = fn(arg); });
    } catch (const std::system_error&) {
        return 0;
    }
    m_thread = std::move(impl);
    return 1;
}

int Thread::Join(int* exitCode)
{
    if (!m_thread || !m_thread->thread.joinable()) return 0;
    m_thread->thread.join();
    // The join orders the body's write before this read, so no lock is needed; the reset must come
    // after, as it frees the result.
    if (exitCode) *exitCode = m_thread->result;
    m_thread.reset();
    return 1;
}

bool Thread::operator==(const Thread& other) const
{
    // Two empty objects are equal, an empty one never equals a started one.
    if (!m_thread || !other.m_thread) return !m_thread && !other.m_thread;
    return m_thread->thread.get_id() == other.m_thread->thread.get_id();
}

int Thread::Sleep(unsigned ms, unsigned* remaining)
{
    auto start = std::chrono::steady_clock::now();
    if (ms != 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    if (remaining) {
        auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
        double elapsed = double(ns) / 1000000.0;
        // Signed, since oversleeping can make it negative. Elapsed time is cut to whole
        // milliseconds: 10 asked, 9.7 slept leaves 1.
        long long left = (long long)ms - (long long)elapsed;
        *remaining = left > 0 ? unsigned(left) : 0u;
    }
    return 1;
}

int Thread::_Yield() { return sched_yield(); }
