// The installer's side of the elevated helper: the one connection of the run (process-wide, no
// lock: one thread at a time), the four requests, and the refusal handler of the file operations
// that hands a refused step to them.
#pragma once

#include <cstdint>

#include "installer/AdminPipe.h"
#include "platform/windows/WinSysIO.h"

// Makes sure the helper was started (once per run); true when its connection may be used. After
// a launch that failed (declined, no connection, a wrong greeting) no second one is tried and
// every request fails.
bool StartAdminService();
// One request each; true on the helper's success, false on failure or when no answer came.
bool AdminMakeDir(const char* path);
bool AdminDelDir(const char* path);
bool AdminCpyFile(const char* source, const char* destination);
bool AdminDelFile(const char* path);

// The refusal handler: steps 0 to 3 become requests 0 to 3.
bool AdminRefusal(WinRefusedStep step, const char* path, const char* second);

// How the helper is started: a connected, checked end (owned by the starter until the run
// ends), or null when the start failed. The default launches the elevated copy of the program
// (LaunchAdminHelper); tests set their own. Setting one forgets the run's connection.
using AdminStarter = AdminPipeEnd* (*)();
void SetAdminStarter(AdminStarter starter);

// The default start: a new pipe "\\.\pipe\<GUID>" open to Administrators only, the program
// started with "runas", its connection awaited together with its end (AdminConnectWaitMs), its
// greeting checked against the launched process. Null when any of it failed (a helper that
// still runs is terminated).
AdminPipeEnd* LaunchAdminHelper();
// The wait for the helper's connection and greeting: 15000 ms, shorter in tests.
void SetAdminConnectWait(int milliseconds);
// The run's pipe name (empty before the first launch) and whether a helper process is held.
const char* AdminPipeName();
bool AdminHelperHeld();
// The held helper's process id (0 without one).
std::uint32_t AdminHelperProcessId();
// Closes the run's pipe and helper handle, as the program's end does: a connected helper ends
// at its next read. The next start launches anew.
void EndAdminService();

// An installer's end over an overlapped pipe handle: each read and write waits on its own
// completion and on the helper's process, so a helper that died fails the step instead of
// blocking; `waitMs` bounds each wait (the greeting's), INFINITE by default.
class HelperPipeEnd : public AdminPipeEnd {
public:
    HelperPipeEnd(void* pipe, void* process, std::uint32_t waitMs);
    ~HelperPipeEnd() override;
    HelperPipeEnd(const HelperPipeEnd&) = delete;
    HelperPipeEnd& operator=(const HelperPipeEnd&) = delete;
    bool ReadAll(void* data, std::size_t n) override;
    bool WriteAll(const void* data, std::size_t n) override;
    void SetWait(std::uint32_t waitMs) { m_waitMs = waitMs; }

private:
    bool Transfer(void* data, std::size_t n, bool write);
    void* m_pipe;
    void* m_process;
    void* m_event;
    std::uint32_t m_waitMs;
};
