// A message pipe served by its own thread: messages queued while connected go out in order, and
// received ones wait in a second queue. The platform's factory makes the working kind (a named
// pipe on Windows); elsewhere there is none.
#pragma once

#include <vector>

#include "core/foundation/BThread.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/Mutex.h"

// One message: its bytes; copying copies them.
class BSysPipeData {
public:
    BSysPipeData() = default;
    BSysPipeData(const void* data, int length) { Set(data, length); }
    void Set(const void* data, int length);
    const unsigned char* Data() const { return m_bytes.data(); }
    int Length() const { return int(m_bytes.size()); }
    // Takes the other message's bytes, leaving it empty.
    void MoveFrom(BSysPipeData& other)
    {
        m_bytes.swap(other.m_bytes);
        other.m_bytes.clear();
    }

private:
    std::vector<unsigned char> m_bytes;
};

// 0: the end that creates the pipe; 1: the end that opens it.
enum e_SysPipeType : int { SysPipe_Server = 0, SysPipe_Client = 1 };

class SysPipe : public BThread {
public:
    SysPipe(const wchar_t* name, e_SysPipeType type, int bufferSize);
    ~SysPipe() override = default;

    // Queues a copy to send; dropped while not connected.
    void Add(const BSysPipeData& message);
    // Queues the message, taking it; deleted while not connected.
    void Move(BSysPipeData* message);
    // Moves the oldest received message's bytes into `out`; false while not connected or when
    // nothing came.
    bool Exclude(BSysPipeData& out);

    bool IsConnected() const { return m_connected; }
    const DynamicString<wchar_t>& Name() const { return m_name; }
    e_SysPipeType Type() const { return m_type; }
    int BufferSize() const { return m_bufferSize; }

    // The platform's pipe, its thread started; null where there is none (POSIX). The caller
    // deletes it to stop it.
    static SysPipe* CreateNew(const wchar_t* name, e_SysPipeType type, int bufferSize);

protected:
    // Called after a message was queued to send (outside the lock): the platform's pipe wakes its
    // idle thread here.
    virtual void Queued() {}

    DynamicString<wchar_t> m_name;
    e_SysPipeType m_type;
    int m_bufferSize;
    std::atomic<bool> m_connected{false};
    Mutex m_mutex;
    Container<BSysPipeData> m_outgoing;  // oldest first
    Container<BSysPipeData> m_incoming;  // oldest first
};
