/*
 * Runs one end of a message-mode named pipe on a thread of its own, with overlapped operations so
 * that each long wait can also be ended by the stop event. The thread connects, then alternates
 * between taking one received message and sending one queued message until the connection breaks,
 * and then connects again. The queues are shared with other threads under m_mutex, while the pipe
 * handle and the pending read belong to the running thread. The destructor has to end that thread
 * before it releases anything the thread uses.
 */
#include "platform/windows/Win32SysPipe.h"

#include <cstring>
#include <new>

#include "platform/windows/WinApi.h"

namespace {

constexpr unsigned kRetryMs = 1000;
// The length of one wait, not a limit: WaitEvent starts again after a timeout, so a connect or a
// write may take longer.
constexpr unsigned kWaitMs = 5000;
// How long an idle pass waits before it looks again; a message that comes or is queued ends it.
constexpr unsigned kIdleMs = 1000;

HANDLE const kNoPipe = INVALID_HANDLE_VALUE;

// The name's UTF-16 units (wchar_t is UTF-16 on Windows, UTF-32 elsewhere).
std::vector<char16_t> Units(const wchar_t* name)
{
    // Code points above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
    // gives 0xD83D and 0xDE00. A null name leaves only the terminator.
    std::vector<char16_t> out;
    for (const wchar_t* p = name; p && *p; ++p) {
        const auto c = static_cast<unsigned long>(*p);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    out.push_back(0);
    return out;
}

}  // namespace

// A read can stay pending while a write runs, so each has its own OVERLAPPED and event. The
// connect borrows the read's, since no read starts before the connection stands.
struct Win32SysPipe::Ops {
    OVERLAPPED read = {};
    OVERLAPPED write = {};
};

Win32SysPipe::Win32SysPipe(const wchar_t* name, e_SysPipeType type, int bufferSize)
    : SysPipe(name, type, bufferSize),
      m_path(Units(name)),
      m_pipe(kNoPipe),
      m_event(CreateEventW(nullptr, TRUE, TRUE, nullptr)),
      m_writeEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_stopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_queueEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_ops(new Ops),
      m_buffer(std::size_t(bufferSize > 0 ? bufferSize : 1))
{
    m_ops->read.hEvent = m_event;
    m_ops->write.hEvent = m_writeEvent;
    m_connected = false;
    if (m_type == SysPipe_Server) Create();
}

Win32SysPipe::~Win32SysPipe()
{
    // The flag comes before the event, so a thread woken by the event already finds the flag set.
    // The thread must have ended before the handles, m_ops and the buffer go, because Main uses
    // them all.
    SetStop();
    if (m_stopEvent) SetEvent(m_stopEvent);
    WaitForEnd();
    if (m_pipe != kNoPipe) {
        if (m_reading) {
            DWORD n = 0;
            CancelIo(m_pipe);
            GetOverlappedResult(m_pipe, &m_ops->read, &n, TRUE);
        }
        CloseHandle(m_pipe);
    }
    for (HANDLE e : {m_event, m_writeEvent, m_stopEvent, m_queueEvent})
        if (e) CloseHandle(e);
    delete m_ops;
}

int Win32SysPipe::Main()
{
    // Without all four events the waits could not work, so the thread ends at once.
    if (!m_event || !m_writeEvent || !m_stopEvent || !m_queueEvent) return 0;
    while (!IsStop()) {
        if (m_type == SysPipe_Server && m_pipe == kNoPipe) {
            if (!Create()) Rest(kRetryMs);
            continue;
        }
        if (Connect()) {
            while (!IsStop() && Pump()) {}
            Disconnect();
        } else if (!IsStop()) {
            Rest(kRetryMs);
        }
    }
    return 0;
}

bool Win32SysPipe::Create()
{
    if (m_type != SysPipe_Server) return true;
    // Message mode keeps the borders between messages, so one completed read is one whole message.
    // The pipe allows a single instance, and thus one client at a time.
    const DWORD size = DWORD(m_buffer.size());
    m_pipe = CreateNamedPipeW(reinterpret_cast<LPCWSTR>(m_path.data()), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                              PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, size, size, kWaitMs, nullptr);
    return m_pipe != kNoPipe;
}

bool Win32SysPipe::WaitEvent(void* event, unsigned ms)
{
    HANDLE both[2] = {event, m_stopEvent};
    while (!IsStop()) {
        const DWORD which = WaitForMultipleObjects(2, both, FALSE, ms);
        // A stop wins even when the event has been signalled, so callers must still settle their
        // operation after a false result.
        if (which == WAIT_OBJECT_0) return !IsStop();
        if (which != WAIT_TIMEOUT) return false;
    }
    return false;
}

void Win32SysPipe::Rest(unsigned ms)
{
    if (!IsStop()) WaitForSingleObject(m_stopEvent, ms);
}

bool Win32SysPipe::Connect()
{
    m_connected = false;
    const auto path = reinterpret_cast<LPCWSTR>(m_path.data());
    if (m_type == SysPipe_Server) {
        while (!IsStop()) {
            DWORD n = 0;
            bool connected = ConnectNamedPipe(m_pipe, &m_ops->read) != 0;
            if (!connected) {
                const DWORD error = GetLastError();
                // The client came between the pipe's creation and this call. That counts as
                // connected, but no operation is left to signal the event, so it is set by hand.
                if (error == ERROR_PIPE_CONNECTED) {
                    SetEvent(m_event);
                    connected = true;
                } else if (error == ERROR_IO_PENDING) {
                    if (!WaitEvent(m_event, kWaitMs)) {
                        // Cancelling only asks for the end; the blocking result call waits for it,
                        // so that the OVERLAPPED is no longer in use when it is used again.
                        CancelIo(m_pipe);
                        GetOverlappedResult(m_pipe, &m_ops->read, &n, TRUE);
                        return false;
                    }
                    connected = GetOverlappedResult(m_pipe, &m_ops->read, &n, FALSE) != 0;
                }
            }
            if (connected) {
                m_connected = true;
                return true;
            }
            Disconnect();
            Rest(kRetryMs);
        }
        return false;
    }
    while (!IsStop()) {
        m_pipe =
            CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
        if (m_pipe == kNoPipe) {
            if (GetLastError() == ERROR_PIPE_BUSY) {
                // Busy: wait for it to be free, a second at a time so that a stop is seen.
                while (!IsStop() && !WaitNamedPipeW(path, kRetryMs) && GetLastError() == ERROR_SEM_TIMEOUT) {}
            } else {
                Rest(kRetryMs);
            }
            continue;
        }
        // A client handle opens in byte mode, whatever the server chose, so message mode must be
        // set before the first read.
        DWORD mode = PIPE_READMODE_MESSAGE;
        if (SetNamedPipeHandleState(m_pipe, &mode, nullptr, nullptr)) {
            m_connected = true;
            return true;
        }
        Disconnect();
        Rest(kRetryMs);
    }
    return false;
}

void Win32SysPipe::Disconnect()
{
    m_connected = false;
    if (m_pipe == kNoPipe) return;
    if (m_reading) {
        DWORD n = 0;
        // The pending read still owns m_buffer and its OVERLAPPED. Both must be given back before
        // the next connection reads into them.
        CancelIo(m_pipe);
        GetOverlappedResult(m_pipe, &m_ops->read, &n, TRUE);
        m_reading = false;
    }
    if (m_type == SysPipe_Server) {
        // The server keeps its one pipe instance and listens on it again; the client opens a new
        // handle for each connection.
        DisconnectNamedPipe(m_pipe);
    } else {
        CloseHandle(m_pipe);
        m_pipe = kNoPipe;
    }
}

// A false result from Read skips the write, and Main then disconnects.
bool Win32SysPipe::Pump() { return Read() && Write(); }

void Win32SysPipe::Queued()
{
    if (m_queueEvent) SetEvent(m_queueEvent);
}

bool Win32SysPipe::Read()
{
    DWORD n = 0;
    if (!m_reading) {
        // A read stays pending until a message comes: its event wakes the idle pass.
        if (ReadFile(m_pipe, m_buffer.data(), DWORD(m_buffer.size()), nullptr, &m_ops->read)) {
            if (!GetOverlappedResult(m_pipe, &m_ops->read, &n, FALSE)) return false;
        } else if (GetLastError() == ERROR_IO_PENDING) {
            m_reading = true;
        } else {
            return false;  // a message longer than the buffer (ERROR_MORE_DATA) breaks the connection
        }
    }
    if (m_reading) {
        bool idle = false;
        {
            Lock lock(m_mutex);
            idle = m_outgoing.Count() == 0;
        }
        // A message queued after the count above has set the queue event: the wait ends at once.
        HANDLE three[3] = {m_event, m_stopEvent, m_queueEvent};
        // With something to send, the wait is 0 ms and only checks for a finished read. If several
        // events are set, the lowest index is reported, so a received message comes first.
        const DWORD which = WaitForMultipleObjects(3, three, FALSE, idle ? kIdleMs : 0);
        // True here means "go on": Write gets its turn with the read still pending, and Main's
        // loop sees a stop.
        if (which == WAIT_TIMEOUT || which == WAIT_OBJECT_0 + 1 || which == WAIT_OBJECT_0 + 2) return true;
        if (which != WAIT_OBJECT_0) return false;
        if (!GetOverlappedResult(m_pipe, &m_ops->read, &n, FALSE)) {
            // The read has not finished, so m_reading stays set and no second read is started into
            // the same buffer.
            if (GetLastError() == ERROR_IO_INCOMPLETE) return true;
            m_reading = false;
            return false;
        }
        m_reading = false;
    }
    auto* message = new (std::nothrow) BSysPipeData(m_buffer.data(), int(n));
    if (!message) return false;
    Lock lock(m_mutex);
    m_incoming.Move(message, 8);
    return true;
}

bool Win32SysPipe::Write()
{
    // The lock spans the whole send, so that the entry deleted at the end is the one that was
    // sent.
    Lock lock(m_mutex);
    if (m_outgoing.Count() == 0) return true;
    const BSysPipeData& message = *m_outgoing[0];
    DWORD n = 0;
    if (!WriteFile(m_pipe, message.Data(), DWORD(message.Length()), nullptr, &m_ops->write)) {
        if (GetLastError() != ERROR_IO_PENDING) return false;
        if (!WaitEvent(m_writeEvent, kWaitMs)) {
            CancelIo(m_pipe);
            GetOverlappedResult(m_pipe, &m_ops->write, &n, TRUE);
            return false;
        }
    }
    if (!GetOverlappedResult(m_pipe, &m_ops->write, &n, FALSE) || int(n) != message.Length()) return false;
    // Only a message written in full leaves the queue; after a failure it stays first and is sent
    // again on the next connection.
    m_outgoing.Delete(0);
    return true;
}

#if defined(_WIN32)
// The caller gets a pipe whose thread has started, or null. A server whose pipe could not be
// created yet is still returned, as Main goes on trying.
SysPipe* SysPipe::CreateNew(const wchar_t* name, e_SysPipeType type, int bufferSize)
{
    auto* pipe = new (std::nothrow) Win32SysPipe(name, type, bufferSize);
    if (pipe && !pipe->Start()) {
        delete pipe;
        return nullptr;
    }
    return pipe;
}
#endif
