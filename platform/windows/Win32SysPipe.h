// The Windows body of the core's message pipe: a thread owning one end of a named pipe in
// message mode, sending the queued messages and queueing the received ones. It waits on the
// events of its operations, never polling an idle connection, and checks its stop flag at every
// wait (which the destructor ends at once).
#pragma once

#include <vector>

#include "core/foundation/SysPipe.h"

class Win32SysPipe : public SysPipe {
public:
    // The server end creates the pipe here (the thread retries when that failed); the client end
    // opens it from the thread.
    Win32SysPipe(const wchar_t* name, e_SysPipeType type, int bufferSize);
    ~Win32SysPipe() override;
    int Main() override;

protected:
    void Queued() override;

private:
    bool Create();
    bool Connect();
    void Disconnect();
    // One pass: the message that came (if any), then the oldest queued one; false when the
    // connection broke.
    bool Pump();
    bool Read();
    bool Write();
    // Waits for the event, at most `ms` at a time, while the stop flag is clear: false when the
    // stop flag ended it or the wait failed.
    bool WaitEvent(void* event, unsigned ms);
    // Sleeps up to `ms`, ended early by the destructor.
    void Rest(unsigned ms);

    std::vector<char16_t> m_path;  // the name's UTF-16 units with their terminator
    void* m_pipe;
    void* m_event;       // manual reset: the connect and the read
    void* m_writeEvent;  // manual reset: the write
    void* m_stopEvent;   // set by the destructor
    void* m_queueEvent;  // auto reset: a message was queued to send
    struct Ops;
    Ops* m_ops;
    bool m_reading = false;  // a read is pending into m_buffer
    std::vector<unsigned char> m_buffer;
};
