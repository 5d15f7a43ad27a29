/*
 * Hands messages between callers and the pipe's thread through two queues guarded by one mutex.
 * Senders append to one, readers take the front entry of the other, and both give up at once while
 * the connected flag is down.
 */
#include "core/foundation/SysPipe.h"

#include <cstring>

void BSysPipeData::Set(const void* data, int length)
{
    const auto* p = static_cast<const unsigned char*>(data);
    if (!p || length <= 0) {
        m_bytes.clear();
        return;
    }
    m_bytes.assign(p, p + length);
}

SysPipe::SysPipe(const wchar_t* name, e_SysPipeType type, int bufferSize)
    : m_name(name ? name : L""), m_type(type), m_bufferSize(bufferSize)
{
}

void SysPipe::Add(const BSysPipeData& message)
{
    if (!m_connected) return;
    {
        Lock lock(m_mutex);
        m_outgoing.Move(new BSysPipeData(message), 8);
    }
    // The lock's block has ended, so a thread woken here can take the mutex at once.
    Queued();
}

void SysPipe::Move(BSysPipeData* message)
{
    if (!message) return;
    if (!m_connected) {
        delete message;
        return;
    }
    {
        Lock lock(m_mutex);
        m_outgoing.Move(message, 8);
    }
    Queued();
}

bool SysPipe::Exclude(BSysPipeData& out)
{
    if (!m_connected) return false;
    Lock lock(m_mutex);
    if (m_incoming.Count() == 0) return false;
    out.MoveFrom(*m_incoming[0]);
    m_incoming.Delete(0);
    return true;
}
