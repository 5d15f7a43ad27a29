/*
 * Carries Windows named pipes over abstract AF_UNIX sockets. A server handle moves between
 * listening and connected: taking a client closes the listening socket and binds a second "#busy"
 * name, and disconnecting reverses that, so other processes tell a free, a busy and an absent pipe
 * apart from the system's socket list alone. An overlapped connect or read that cannot finish at
 * once is only noted in the handle, and its event is told which socket to watch; the accept or
 * receive itself happens later, in GetOverlappedResult. Reads from both paths end in ReadNow,
 * which keeps the unread tail of a message in the handle.
 */
#include "standins/win32/Win32Pipes.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/foundation/TextEncoding.h"
#include "standins/win32/Win32StandIn.h"
#include "standins/win32/Win32Waitable.h"

namespace {

constexpr std::uint32_t kMagic = 0x50495045;  // "PIPE"

// The mark has to stay the first member: AsPipe reads it through a pointer that may lead to
// another kind of handle, and the process, folder and token handles keep their own mark at the
// same place.
struct PipeHandle {
    std::uint32_t magic = kMagic;
    bool server = false;
    bool message = false;
    int listener = -1;      // server: the listening socket, while no client is connected
    int busy = -1;          // server: the name's busy mark, while a client is connected
    sockaddr_un addr = {};  // server: the pipe's address
    socklen_t addrLen = 0;
    // -1 on a server until a client is accepted; a client's handle has it from the start.
    int peer = -1;                    // the connected socket
    std::vector<unsigned char> rest;  // the unread part of a message
    // The one pending overlapped operation: a connect or a read into `buffer`.
    enum Pending { None, Connect, Read } pending = None;
    // Identifies the pending operation: GetOverlappedResult compares this pointer and takes a
    // different one for an operation already completed.
    OVERLAPPED* overlapped = nullptr;
    // The caller's memory, not owned. It is filled only when the result is collected, so it has to
    // live until then or until CancelIo.
    void* buffer = nullptr;
    DWORD size = 0;
};

using win32_standin::detail::AsEvent;
using win32_standin::detail::EventHandle;

// Lets a wait on the event wake when the socket becomes readable, though nobody sets the event. A
// listening socket counts as readable once a client is queued on it.
void Watch(OVERLAPPED* ov, int fd)
{
    if (EventHandle* e = ov ? AsEvent(ov->hEvent) : nullptr) {
        e->watch = fd;
        e->watchEvents = POLLIN;
    }
}

// Finishes an operation on the spot: the byte count goes where GetOverlappedResult looks for it
// later, and the event is set by hand instead of through a watched socket.
void Signal(OVERLAPPED* ov, DWORD moved)
{
    if (!ov) return;
    ov->InternalHigh = moved;
    if (EventHandle* e = AsEvent(ov->hEvent)) e->watch = -1;
    SetEvent(ov->hEvent);
}

// With ms 0 this only looks, with -1 it waits without limit. A hang-up counts as ready too, since
// poll reports it unasked, so a read from a closed peer goes on to ReadNow and fails there instead
// of staying pending. A look at descriptor -1 gives false.
bool Ready(int fd, int ms)
{
    pollfd one{fd, POLLIN, 0};
    return poll(&one, 1, ms) == 1;
}

PipeHandle* AsPipe(HANDLE h)
{
    auto* p = static_cast<PipeHandle*>(h);
    // INVALID_HANDLE_VALUE is no address, so it is ruled out before the mark is read.
    if (!p || h == INVALID_HANDLE_VALUE || p->magic != kMagic) return nullptr;
    return p;
}

// "\\.\pipe\<name>" to the abstract socket address of this sandbox; false for another path.
bool PipeAddress(LPCWSTR name, sockaddr_un& addr, socklen_t& len)
{
    if (!name) return false;
    std::string text;
    std::size_t n = 0;
    while (name[n]) ++n;
    if (!Utf16UnitsToUtf8(name, n, [&](char c) { text += c; })) return false;
    const std::string prefix = "\\\\.\\pipe\\";
    // The prefix is compared exactly, case included, and a name has to follow it.
    if (text.compare(0, prefix.size(), prefix) != 0 || text.size() == prefix.size()) return false;
    const char* box = win32_standin::Sandbox();
    // The hash keeps sandboxes apart and the key short whatever the sandbox's path length. Both
    // ends of a pipe have to compute the same hash, so they need the same sandbox text.
    const std::string key =
        "kaldo-pipe-" + std::to_string(std::hash<std::string>()(box ? box : "")) + "-" + text.substr(prefix.size());
    // The leading zero byte of an abstract name takes one of the 108 bytes of sun_path, so a key
    // may have 107.
    if (key.size() + 1 > sizeof(addr.sun_path)) return false;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + 1, key.data(), key.size());
    // Abstract names are compared over their whole length, so only the bytes used may count: a key
    // of 40 bytes gives 2 + 1 + 40 = 43.
    len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + key.size());
    return true;
}

// Whether an abstract socket of that address listens (the system's list of sockets).
bool Listening(const sockaddr_un& addr, socklen_t len)
{
    // The list prints '@' for the leading zero byte, so the name is taken without it. Reading the
    // list leaves the server alone, whereas a trial connect would be queued there as a client.
    const std::string name(addr.sun_path + 1, std::size_t(len) - offsetof(sockaddr_un, sun_path) - 1);
    std::FILE* f = std::fopen("/proc/net/unix", "r");
    if (!f) return false;
    char line[512];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) {
        // "Num RefCount Protocol Flags ...": a listening socket's flags are 00010000 (accepted
        // ones carry its name too).
        char flags[16] = {};
        const char* at = std::strchr(line, '@');
        if (!at || std::sscanf(line, "%*s %*s %*s %15s", flags) != 1 || std::strcmp(flags, "00010000") != 0) continue;
        std::string text(at + 1);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        // The whole name has to match, otherwise a pipe's "#busy" mark would pass for the pipe
        // itself.
        found = text == name;
    }
    std::fclose(f);
    return found;
}

std::mutex g_transcriptMutex;
// The caller's string, null while nothing is recorded; read and changed under the mutex above.
std::string* g_transcript = nullptr;

// A server writing the bytes 04 and AF adds the line "S 04 AF": the high four bits pick the first
// digit, the low four the second. An empty write adds the letter alone.
void Record(const PipeHandle& p, const void* data, std::size_t n)
{
    std::lock_guard<std::mutex> lock(g_transcriptMutex);
    if (!g_transcript) return;
    static const char kHex[] = "0123456789ABCDEF";
    *g_transcript += p.server ? "S" : "C";
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        *g_transcript += ' ';
        *g_transcript += kHex[b[i] >> 4];
        *g_transcript += kHex[b[i] & 15];
    }
    *g_transcript += '\n';
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// The address that marks a pipe's one instance busy: the pipe's own with "#busy" after it.
bool BusyAddress(const sockaddr_un& addr, socklen_t len, sockaddr_un& busy, socklen_t& busyLen)
{
    // Counts the leading zero byte: for a key of 40 bytes this is 41, the mark is written at
    // offset 41, and the length grows from 43 to 48.
    const std::size_t name = std::size_t(len) - offsetof(sockaddr_un, sun_path);
    if (name + 5 > sizeof(busy.sun_path)) return false;
    busy = addr;
    std::memcpy(busy.sun_path + name, "#busy", 5);
    busyLen = socklen_t(len + 5);
    return true;
}

// The bind fails while another socket holds the name, which is what keeps a pipe to one instance.
// An abstract name goes away with its last descriptor, so nothing needs removing, and SOCK_CLOEXEC
// keeps started programs from holding it.
int Listen(const sockaddr_un& addr, socklen_t len, int type)
{
    const int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || listen(fd, 1) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A client is connected: the name stops listening (later clients find the pipe busy).
void Occupy(PipeHandle& p)
{
    // Closing the listener does not touch the accepted socket, but it cuts off clients still
    // queued behind it.
    if (p.listener >= 0) close(p.listener);
    p.listener = -1;
    sockaddr_un busy;
    socklen_t len = 0;
    // The mark is a stream socket whatever the pipe's mode, as only its entry in the socket list
    // matters.
    if (p.busy < 0 && BusyAddress(p.addr, p.addrLen, busy, len)) p.busy = Listen(busy, len, SOCK_STREAM);
}

// The client went: the name listens again for the next one.
void Release(PipeHandle& p)
{
    if (p.busy >= 0) close(p.busy);
    p.busy = -1;
    // A listener that is still there is kept, so disconnecting a pipe that has no client changes
    // nothing.
    if (p.listener < 0) p.listener = Listen(p.addr, p.addrLen, p.message ? SOCK_SEQPACKET : SOCK_STREAM);
}

bool Busy(const sockaddr_un& addr, socklen_t len)
{
    sockaddr_un busy;
    socklen_t busyLen = 0;
    return BusyAddress(addr, len, busy, busyLen) && Listening(busy, busyLen);
}

// The kernel supplies the id; the other end does not send it.
bool PeerPid(int fd, DWORD* pid)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (fd < 0 || !pid || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    *pid = DWORD(cred.pid);
    return true;
}

}  // namespace

HANDLE CreateNamedPipeW(LPCWSTR name, DWORD openMode, DWORD pipeMode, DWORD maxInstances, DWORD, DWORD, DWORD,
                        SECURITY_ATTRIBUTES* security)
{
    // Recorded before any check, so refused attempts show in the record too.
    win32_standin::detail::RecordPipeCreate(openMode, pipeMode, security);
    sockaddr_un addr;
    socklen_t len = 0;
    if (!PipeAddress(name, addr, len) || maxInstances == 0) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    const bool message = (pipeMode & PIPE_TYPE_MESSAGE) != 0;
    // One instance per name: an existing one refuses the first-instance flag and is busy otherwise.
    const int fd = Busy(addr, len) ? -1 : Listen(addr, len, message ? SOCK_SEQPACKET : SOCK_STREAM);
    if (fd < 0) {
        SetLastError((openMode & FILE_FLAG_FIRST_PIPE_INSTANCE) ? ERROR_ACCESS_DENIED : ERROR_PIPE_BUSY);
        return INVALID_HANDLE_VALUE;
    }
    auto* p = new PipeHandle;
    p->server = true;
    p->message = message;
    p->listener = fd;
    p->addr = addr;
    p->addrLen = len;
    return p;
}

// Three ways out: a client already queued is accepted and reported as FALSE with
// ERROR_PIPE_CONNECTED; an overlapped call without one is left pending; a blocking call waits in
// accept4 and gives TRUE. In the first case the event is not set, so the caller has to take the
// error itself for the completion.
BOOL ConnectNamedPipe(HANDLE pipe, OVERLAPPED* overlapped)
{
    PipeHandle* p = AsPipe(pipe);
    if (!p || !p->server || p->pending != PipeHandle::None) return Fail(ERROR_INVALID_PARAMETER);
    if (p->peer >= 0) return Fail(ERROR_PIPE_CONNECTED);
    if (overlapped) ResetEvent(overlapped->hEvent);  // as the system does when it starts one
    // A client that came before the call connects it at once, and says so.
    const bool early = Ready(p->listener, 0);
    if (overlapped && !early) {
        p->pending = PipeHandle::Connect;
        p->overlapped = overlapped;
        Watch(overlapped, p->listener);
        return Fail(ERROR_IO_PENDING);
    }
    const int fd = p->listener < 0 ? -1 : accept4(p->listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return Fail(ERROR_BROKEN_PIPE);
    p->peer = fd;
    Occupy(*p);
    return early ? Fail(ERROR_PIPE_CONNECTED) : TRUE;
}

BOOL DisconnectNamedPipe(HANDLE pipe)
{
    PipeHandle* p = AsPipe(pipe);
    if (!p || !p->server) return Fail(ERROR_INVALID_HANDLE);
    if (p->peer >= 0) close(p->peer);
    p->peer = -1;
    // Otherwise the next client's first read would start with the tail of this one's message.
    p->rest.clear();
    Release(*p);
    return TRUE;
}

BOOL WaitNamedPipeW(LPCWSTR name, DWORD timeoutMs)
{
    sockaddr_un addr;
    socklen_t len = 0;
    if (!PipeAddress(name, addr, len)) return Fail(ERROR_FILE_NOT_FOUND);
    // A busy instance is watched until it listens again.
    for (DWORD waited = 0;; waited += 20) {
        // Looked at before the time is checked, so a timeout of 0 still gets one look. With 50 the
        // looks come at 0, 20, 40 and 60 ms, and the last one gives up.
        if (Listening(addr, len)) return TRUE;
        if (!Busy(addr, len)) return Fail(ERROR_FILE_NOT_FOUND);
        if (timeoutMs != NMPWAIT_WAIT_FOREVER && waited >= timeoutMs) return Fail(ERROR_SEM_TIMEOUT);
        // Without descriptors poll is just a sleep of 20 ms.
        poll(nullptr, 0, 20);
    }
}

HANDLE CreateFileW(LPCWSTR name, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD flags, HANDLE)
{
    sockaddr_un addr;
    socklen_t len = 0;
    if (!PipeAddress(name, addr, len)) {
        if (flags & FILE_FLAG_BACKUP_SEMANTICS) return win32_standin::detail::OpenFolderHandle(name);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    win32_standin::detail::RecordPipeOpen(flags);
    // The type is the server's: try message mode first.
    for (const int type : {SOCK_SEQPACKET, SOCK_STREAM}) {
        // Connecting with the wrong socket type fails, so each type gets a fresh socket, and the
        // one that connects tells the pipe's mode. The connect succeeds as soon as the server's
        // queue takes it, before the server accepts.
        const int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
            auto* p = new PipeHandle;
            p->message = type == SOCK_SEQPACKET;
            p->peer = fd;
            return p;
        }
        close(fd);
    }
    SetLastError(Busy(addr, len) ? ERROR_PIPE_BUSY : ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
}

namespace {

// Waits when nothing has arrived, which is why overlapped callers check the socket first. In
// message mode, 10 bytes read with a size of 4 come as 4, 4 and 2: the first two calls fail with
// ERROR_MORE_DATA, the third succeeds.
BOOL ReadNow(PipeHandle* p, LPVOID buffer, DWORD size, DWORD* read)
{
    if (read) *read = 0;
    if (p->peer < 0) return Fail(ERROR_BROKEN_PIPE);
    auto* out = static_cast<unsigned char*>(buffer);
    if (!p->message) {
        const ssize_t n = recv(p->peer, out, size, 0);
        if (n <= 0) return Fail(ERROR_BROKEN_PIPE);
        if (read) *read = DWORD(n);
        return TRUE;
    }
    if (p->rest.empty()) {
        // Asks for the length of the next message without taking it.
        const ssize_t whole = recv(p->peer, nullptr, 0, MSG_PEEK | MSG_TRUNC);
        if (whole < 0) return Fail(ERROR_BROKEN_PIPE);
        if (whole == 0) {
            // An empty message, unless the peer is gone.
            pollfd one{p->peer, POLLIN | POLLRDHUP, 0};
            // The last recv takes the empty message off the queue; left there, it would be found
            // again by the next read.
            if (poll(&one, 1, 0) != 1 || (one.revents & (POLLHUP | POLLRDHUP)) || recv(p->peer, nullptr, 0, 0) != 0)
                return Fail(ERROR_BROKEN_PIPE);
            return TRUE;
        }
        // The message is received whole because a sequenced packet socket discards what does not
        // fit the buffer.
        p->rest.resize(std::size_t(whole));
        if (recv(p->peer, p->rest.data(), p->rest.size(), 0) != whole) {
            p->rest.clear();
            return Fail(ERROR_BROKEN_PIPE);
        }
    }
    const std::size_t n = p->rest.size() < size ? p->rest.size() : size;
    if (n) std::memcpy(out, p->rest.data(), n);
    p->rest.erase(p->rest.begin(), p->rest.begin() + std::ptrdiff_t(n));
    if (read) *read = DWORD(n);
    if (!p->rest.empty()) return Fail(ERROR_MORE_DATA);
    return TRUE;
}

}  // namespace

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, DWORD* read, OVERLAPPED* overlapped)
{
    PipeHandle* p = AsPipe(file);
    if (read) *read = 0;
    if (!p || (overlapped && p->pending != PipeHandle::None)) return Fail(ERROR_INVALID_PARAMETER);
    if (overlapped) ResetEvent(overlapped->hEvent);
    // A kept tail has to be served here, as the socket may have nothing more to wake a wait with.
    // A missing peer goes this way too and fails at once.
    if (!overlapped || p->peer < 0 || !p->rest.empty() || Ready(p->peer, 0)) {
        DWORD got = 0;
        const BOOL ok = ReadNow(p, buffer, size, &got);
        if (read) *read = got;
        // A partly read message counts as completed: its bytes are already in the buffer, so the
        // event is set as for a success.
        if (overlapped && (ok || GetLastError() == ERROR_MORE_DATA)) Signal(overlapped, got);
        return ok;
    }
    p->pending = PipeHandle::Read;
    p->overlapped = overlapped;
    p->buffer = buffer;
    p->size = size;
    Watch(overlapped, p->peer);
    return Fail(ERROR_IO_PENDING);
}

BOOL GetOverlappedResult(HANDLE file, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait)
{
    PipeHandle* p = AsPipe(file);
    if (transferred) *transferred = 0;
    if (!p || !overlapped) return Fail(ERROR_INVALID_PARAMETER);
    if (p->pending == PipeHandle::None || p->overlapped != overlapped) {
        // Completed when it was started.
        if (transferred) *transferred = DWORD(overlapped->InternalHigh);
        return TRUE;
    }
    const int fd = p->pending == PipeHandle::Connect ? p->listener : p->peer;
    // Waits on the socket, not on the event. When it is not ready the operation stays pending and
    // can be asked about again.
    if (!Ready(fd, wait ? -1 : 0)) return Fail(ERROR_IO_INCOMPLETE);
    const PipeHandle::Pending what = p->pending;
    // Cleared before the accept or read, so that a failure also leaves the handle free for the
    // next operation.
    p->pending = PipeHandle::None;
    p->overlapped = nullptr;
    if (EventHandle* e = AsEvent(overlapped->hEvent)) e->watch = -1;
    if (what == PipeHandle::Connect) {
        const int peer = accept4(p->listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) return Fail(ERROR_BROKEN_PIPE);
        p->peer = peer;
        Occupy(*p);
        return TRUE;
    }
    DWORD got = 0;
    const BOOL ok = ReadNow(p, p->buffer, p->size, &got);
    // Kept so that asking again about the same OVERLAPPED gives the same count.
    overlapped->InternalHigh = got;
    if (transferred) *transferred = got;
    return ok;
}

// Nothing has been received for a pending read, so dropping the note loses no data: the next read
// finds it in the socket.
BOOL CancelIo(HANDLE file)
{
    PipeHandle* p = AsPipe(file);
    if (!p) return Fail(ERROR_INVALID_HANDLE);
    if (p->overlapped)
        if (EventHandle* e = AsEvent(p->overlapped->hEvent)) e->watch = -1;
    p->pending = PipeHandle::None;
    p->overlapped = nullptr;
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* written, OVERLAPPED* overlapped)
{
    PipeHandle* p = AsPipe(file);
    if (written) *written = 0;
    if (!p) return Fail(ERROR_INVALID_PARAMETER);
    if (overlapped) ResetEvent(overlapped->hEvent);
    if (p->peer < 0) return Fail(ERROR_NO_DATA);
    // Recorded before it is sent: the peer can answer, and record its answer, only after it.
    Record(*p, buffer, std::size_t(size));
    // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE and end the
    // process.
    const ssize_t n = send(p->peer, buffer, size, MSG_NOSIGNAL);
    if (n < 0) return Fail(ERROR_NO_DATA);
    if (written) *written = DWORD(n);
    // Writes complete at once (the socket's buffer); an OVERLAPPED only hears of it.
    Signal(overlapped, DWORD(n));
    return TRUE;
}

BOOL PeekNamedPipe(HANDLE pipe, LPVOID, DWORD, DWORD* read, DWORD* available, DWORD* leftInMessage)
{
    PipeHandle* p = AsPipe(pipe);
    if (!p || p->peer < 0) return Fail(ERROR_BROKEN_PIPE);
    if (read) *read = 0;
    DWORD waiting = DWORD(p->rest.size());
    if (waiting == 0) {
        // Takes nothing and does not wait. EAGAIN means an open pipe with nothing in it, which is
        // answered with TRUE and zero bytes.
        const ssize_t n = recv(p->peer, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return Fail(ERROR_BROKEN_PIPE);
        waiting = n > 0 ? DWORD(n) : 0;
    }
    if (available) *available = waiting;
    if (leftInMessage) *leftInMessage = p->message ? waiting : 0;
    return TRUE;
}

// Only a check: whether reads keep message bounds is settled by the socket type, so no mode is
// stored.
BOOL SetNamedPipeHandleState(HANDLE pipe, DWORD* mode, DWORD*, DWORD*)
{
    PipeHandle* p = AsPipe(pipe);
    if (!p) return Fail(ERROR_INVALID_HANDLE);
    // Message read mode only on a message pipe.
    if (mode && (*mode & PIPE_READMODE_MESSAGE) && !p->message) return Fail(ERROR_INVALID_PARAMETER);
    return TRUE;
}

// Each of the two id calls works from the opposite end only: a server asks for its client here, a
// client for its server below.
BOOL GetNamedPipeClientProcessId(HANDLE pipe, DWORD* pid)
{
    PipeHandle* p = AsPipe(pipe);
    if (!p || !p->server || !PeerPid(p->peer, pid)) return Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

BOOL GetNamedPipeServerProcessId(HANDLE pipe, DWORD* pid)
{
    PipeHandle* p = AsPipe(pipe);
    if (!p || p->server || !PeerPid(p->peer, pid)) return Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    PipeHandle* p = AsPipe(handle);
    if (!p) return win32_standin::detail::CloseOtherHandle(handle) ? TRUE : Fail(ERROR_INVALID_HANDLE);
    // A pending operation's event is left alone (it may be gone already): its watched socket
    // closes here, which a wait takes for no signal.
    if (p->peer >= 0) close(p->peer);
    // Closing the listener or the busy mark frees the name for a new CreateNamedPipeW.
    if (p->listener >= 0) close(p->listener);
    if (p->busy >= 0) close(p->busy);
    p->magic = 0;
    delete p;
    return TRUE;
}

DWORD GetCurrentProcessId() { return DWORD(getpid()); }

// The string has to outlive the recording. Because the lock is taken, a line being written is
// finished before this returns, and the old string is not touched afterwards.
void win32_standin::SetPipeTranscript(std::string* lines)
{
    std::lock_guard<std::mutex> lock(g_transcriptMutex);
    g_transcript = lines;
}
