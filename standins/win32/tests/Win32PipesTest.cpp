// The stand-in's named pipes: message and byte mode between two threads, a message longer than
// the buffer, one instance per name, the peers' process ids, a vanished peer; overlapped connects
// and reads with their events, the busy instance; events, waits and process handles.
#include "standins/win32/Win32Pipes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

// Widens the name unit by unit, so it must be plain ASCII.
std::u16string PipeName(const char* name)
{
    std::u16string out = u"\\\\.\\pipe\\kaldo-test-";
    for (const char* p = name; *p; ++p) out += char16_t(*p);
    // Pipe names are machine-wide: this process's id keeps them its own.
    for (const char c : std::to_string(getpid())) out += char16_t(c);
    return out;
}

// Borrows the storage of the string, so the string has to outlive the use of the pointer.
LPCWSTR W(const std::u16string& s) { return reinterpret_cast<LPCWSTR>(s.c_str()); }

}  // namespace

TEST(Win32PipesTest, MessageModeKeepsMessagesWhole)
{
    const std::u16string name = PipeName("msg");
    // One instance is allowed and both buffers are asked for at 64 bytes. The flag for the first
    // instance makes creation fail if the name is already served.
    HANDLE server = CreateNamedPipeW(W(name), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                     PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 64, 64, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    // A second instance of the name: refused with the first-instance flag, busy without it.
    EXPECT_EQ(CreateNamedPipeW(W(name), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE, PIPE_TYPE_MESSAGE, 1, 0, 0,
                               0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(CreateNamedPipeW(W(name), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE, 1, 0, 0, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PIPE_BUSY);

    HANDLE client = CreateFileW(W(name), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE);
    DWORD mode = PIPE_READMODE_MESSAGE;
    // A client end starts in byte mode even on a message pipe, so the reading mode is switched by
    // hand.
    EXPECT_TRUE(SetNamedPipeHandleState(client, &mode, nullptr, nullptr));
    // The client came before the connect call.
    EXPECT_FALSE(ConnectNamedPipe(server, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PIPE_CONNECTED);

    DWORD pid = 0;
    ASSERT_TRUE(GetNamedPipeClientProcessId(server, &pid));
    // Both ends live in this process, so the two queries give the same id.
    EXPECT_EQ(pid, DWORD(getpid()));
    ASSERT_TRUE(GetNamedPipeServerProcessId(client, &pid));
    EXPECT_EQ(pid, DWORD(getpid()));
    // The server's id is a question for the client end; asked on the server's own handle it fails.
    EXPECT_FALSE(GetNamedPipeServerProcessId(server, &pid));

    std::thread writer([&] {
        // A count of its own, since the main thread writes the outer n at the same time.
        DWORD n = 0;
        EXPECT_TRUE(WriteFile(client, "hello", 5, &n, nullptr));
        EXPECT_EQ(n, 5u);
        EXPECT_TRUE(WriteFile(client, "0123456789", 10, &n, nullptr));
    });
    char buf[16] = {};
    DWORD n = 0;
    ASSERT_TRUE(ReadFile(server, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "hello");  // one message, not the stream's bytes
    // Waits until the second message is in the pipe; without the join the peek below could count 0
    // bytes instead of 10.
    writer.join();
    DWORD avail = 0, left = 0;
    // With no buffer the peek just counts and removes nothing: the reads below still get the whole
    // message.
    ASSERT_TRUE(PeekNamedPipe(server, nullptr, 0, nullptr, &avail, &left));
    EXPECT_EQ(avail, 10u);
    // A message longer than the buffer is handed out in parts: FALSE with ERROR_MORE_DATA, yet n
    // and the four bytes are valid. The other six stay for the next read, so a reader must not
    // treat this error as a loss.
    EXPECT_FALSE(ReadFile(server, buf, 4, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
    EXPECT_EQ(std::string(buf, n), "0123");
    ASSERT_TRUE(ReadFile(server, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "456789");
    ASSERT_TRUE(PeekNamedPipe(server, nullptr, 0, nullptr, &avail, nullptr));
    EXPECT_EQ(avail, 0u);

    // The client goes away: reads fail, the server accepts the next client on the same handle.
    EXPECT_TRUE(CloseHandle(client));
    EXPECT_FALSE(ReadFile(server, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
    // The single instance still belongs to the client that left. The disconnect frees it, and the
    // open below relies on that.
    EXPECT_TRUE(DisconnectNamedPipe(server));
    HANDLE next = CreateFileW(W(name), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(next, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ConnectNamedPipe(server, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PIPE_CONNECTED);
    EXPECT_TRUE(WriteFile(server, "x", 1, &n, nullptr));
    ASSERT_TRUE(ReadFile(next, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 1u);
    EXPECT_TRUE(CloseHandle(next));
    // Closing the server's handle ends the pipe and its name, so the open that follows finds
    // nothing.
    EXPECT_TRUE(CloseHandle(server));
    // The name is free again, and a closed pipe is not found.
    EXPECT_EQ(CreateFileW(W(name), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Win32PipesTest, ByteModeIsAStream)
{
    const std::u16string name = PipeName("byte");
    HANDLE server = CreateNamedPipeW(W(name), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                     PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    HANDLE client = CreateFileW(W(name), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE);
    DWORD mode = PIPE_READMODE_MESSAGE;
    // Message reading needs a pipe that was created with the message type, so the switch is
    // refused here.
    EXPECT_FALSE(SetNamedPipeHandleState(client, &mode, nullptr, nullptr));
    EXPECT_FALSE(ConnectNamedPipe(server, nullptr));
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(server, "ab", 2, &n, nullptr));
    EXPECT_TRUE(WriteFile(server, "cd", 2, &n, nullptr));
    char buf[4];
    // A stream keeps no borders: the two writes may come as "abcd" in one read or in several. The
    // loop collects until it has four bytes or a read fails.
    std::string got;
    while (got.size() < 4 && ReadFile(client, buf, sizeof buf, &n, nullptr)) got.append(buf, n);
    EXPECT_EQ(got, "abcd");
    EXPECT_TRUE(CloseHandle(server));
    // The four bytes were taken before the server closed, so nothing is left to deliver and both
    // reading and writing fail.
    EXPECT_FALSE(ReadFile(client, buf, sizeof buf, &n, nullptr));
    EXPECT_FALSE(WriteFile(client, "x", 1, &n, nullptr));
    EXPECT_TRUE(CloseHandle(client));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    // Other paths are not pipes.
    EXPECT_EQ(CreateFileW(reinterpret_cast<LPCWSTR>(u"C:\\x"), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
}

TEST(Win32PipesTest, OverlappedOperationsSignalTheirEvents)
{
    const std::u16string name = PipeName("ov");
    HANDLE server = CreateNamedPipeW(W(name), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                     PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 64, 64, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    // Manual reset, not signalled at first: once an operation sets it, it stays set through waits
    // until something resets it.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED ov = {};
    ov.hEvent = event;
    // FALSE with ERROR_IO_PENDING means that the connect has started, not that it failed. From
    // here ov and its event must stay alive until it completes.
    EXPECT_FALSE(ConnectNamedPipe(server, &ov));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    // The short wait has to run out, as nobody has connected. The 1000 ms used further down are an
    // upper limit and end as soon as the event is set.
    EXPECT_EQ(WaitForSingleObject(event, 50), WAIT_TIMEOUT);
    DWORD n = 0;
    // With FALSE as the last argument the call does not wait, and reports ERROR_IO_INCOMPLETE
    // while the operation runs.
    EXPECT_FALSE(GetOverlappedResult(server, &ov, &n, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
    HANDLE client = CreateFileW(W(name), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WaitForSingleObject(event, 1000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetOverlappedResult(server, &ov, &n, FALSE));

    // The one instance is connected: a second client finds it busy, and waits in vain.
    EXPECT_EQ(CreateFileW(W(name), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PIPE_BUSY);
    // The name exists but its one instance is taken, so the wait runs its 60 ms and ends with a
    // timeout, not with "not found".
    EXPECT_FALSE(WaitNamedPipeW(W(name), 60));
    EXPECT_EQ(GetLastError(), ERROR_SEM_TIMEOUT);

    // A read that waits for its message, and one that finds it there.
    char buf[64];
    // The count pointer is null because the length comes later from GetOverlappedResult. The event
    // is still set from the connect, so starting the read must clear it, or the wait below would
    // return at once instead of timing out. The buffer is filled after this call returns and must
    // stay in place.
    EXPECT_FALSE(ReadFile(server, buf, sizeof buf, nullptr, &ov));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    HANDLE other = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE both[2] = {other, event};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 30), WAIT_TIMEOUT);
    EXPECT_TRUE(WriteFile(client, "hello", 5, &n, nullptr));
    // The answer names the position in the array: event is the second handle, hence WAIT_OBJECT_0
    // + 1.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 1000), WAIT_OBJECT_0 + 1);
    EXPECT_TRUE(GetOverlappedResult(server, &ov, &n, FALSE));
    EXPECT_EQ(std::string(buf, n), "hello");
    EXPECT_TRUE(WriteFile(client, "again", 5, &n, nullptr));
    // The message is already there, so the read finishes at once and returns TRUE; its length
    // still comes through GetOverlappedResult.
    EXPECT_TRUE(ReadFile(server, buf, sizeof buf, nullptr, &ov));
    EXPECT_TRUE(GetOverlappedResult(server, &ov, &n, FALSE));
    EXPECT_EQ(std::string(buf, n), "again");
    // An auto-reset event is taken by the wait that sees it.
    EXPECT_TRUE(SetEvent(other));
    EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_TIMEOUT);

    // The client goes: the instance listens again for the next one.
    EXPECT_TRUE(CloseHandle(client));
    EXPECT_TRUE(DisconnectNamedPipe(server));
    // Succeeds without a new ConnectNamedPipe: after the disconnect the instance is free for a
    // client again.
    EXPECT_TRUE(WaitNamedPipeW(W(name), 1000));
    client = CreateFileW(W(name), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(client, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(client));
    EXPECT_TRUE(CloseHandle(server));
    EXPECT_FALSE(WaitNamedPipeW(W(name), 0));
    // A name that nobody serves is reported as not found, even with a timeout of 0, so a caller
    // can tell "no server" from "server busy".
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(CloseHandle(event) && CloseHandle(other));
}

TEST(Win32PipesTest, ProcessHandlesWaitForTheirEnd)
{
    EXPECT_EQ(GetProcessId(GetCurrentProcess()), DWORD(getpid()));
    // A handle to this very process, which is certain to be running: the wait on it times out and
    // its exit code is STILL_ACTIVE.
    HANDLE self = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, DWORD(getpid()));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(GetProcessId(self), DWORD(getpid()));
    EXPECT_EQ(WaitForSingleObject(self, 10), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(self, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    WCHAR mine[1024], opened[1024];
    // Capacity in units on the way in, length without the terminator on the way out, which is why
    // the strings below can be built from a and b.
    DWORD a = 1024, b = 1024;
    EXPECT_TRUE(QueryFullProcessImageNameW(GetCurrentProcess(), 0, mine, &a));
    EXPECT_TRUE(QueryFullProcessImageNameW(self, 0, opened, &b));
    EXPECT_EQ(std::u16string(mine, a), std::u16string(opened, b));
    EXPECT_TRUE(CloseHandle(self));
    // Failure is a null handle here, not INVALID_HANDLE_VALUE as with files and pipes.
    EXPECT_EQ(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, 0), nullptr);
}
