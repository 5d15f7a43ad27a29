// BThread: starting the virtual body on a thread, running it in place, and waiting for its end.
#include "core/foundation/BThread.h"

#include <cassert>

BThread::~BThread()
{
    // The subclass destructor has stopped the body already; a body still running here would be
    // using a half-destroyed object. A body that has returned by itself is joined here.
    assert(!m_running.load());
    m_thread.Join(nullptr);
}

bool BThread::Start()
{
    m_stop.store(false);
    m_running.store(true);
    if (m_thread.Create(&BThread::MainThreadFunc, this) == 1) return true;
    m_running.store(false);
    m_stop.store(true);
    return false;
}

bool BThread::StartDebug()
{
    m_stop.store(false);
    Main();
    return true;
}

int BThread::MainThreadFunc(void* self)
{
    BThread* t = static_cast<BThread*>(self);
    t->m_running.store(true);
    int result = t->Main();
    t->m_running.store(false);
    t->m_stop.store(true);
    return result;
}

int BThread::WaitForEnd()
{
    if (!m_running.load() && !m_thread.Exists()) return 0;
    int code = 0;
    m_thread.Join(&code);
    m_stop.store(true);
    m_running.store(false);
    return code;
}
