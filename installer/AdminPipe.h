// The installer's elevated helper: the wire between the installer and the helper (8-byte
// little-endian length, then the payload; strings UTF-16LE with one terminating zero unit), the
// helper's serving loop and its rule of which paths it may touch. The byte channel is abstract so
// the same code runs over a Windows pipe, a stand-in socket or a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Command codes of a request; any other code is skipped without an answer.
enum e_AdminCommand : std::int32_t {
    AdminCommand_MakeDir = 0,     // path
    AdminCommand_RemoveDir = 1,   // path
    AdminCommand_CopyFile = 2,    // source, then destination
    AdminCommand_DeleteFile = 3,  // path
    AdminCommand_EndSession = 4,  // nothing follows, no answer
};

// Largest string payload the helper accepts: 32767 units and the terminator.
inline constexpr std::uint64_t kAdminMaxStringBytes = 65536;

// One end of the connection: blocking, whole-buffer reads and writes.
class AdminPipeEnd {
public:
    virtual ~AdminPipeEnd() = default;
    // Reads exactly n bytes; false when the connection ended or failed first.
    virtual bool ReadAll(void* data, std::size_t n) = 0;
    // Writes all n bytes; false when they could not be written in full.
    virtual bool WriteAll(const void* data, std::size_t n) = 0;
};

// Writes one message: the length, then (when that was written in full) the payload.
bool WritePipeBlock(AdminPipeEnd& end, const void* payload, std::uint64_t size);
// Writes a UTF-8 text as a string message (null: the empty string, length 2); false for text that
// is not UTF-8 or when the message was not written in full.
bool WritePipeString(AdminPipeEnd& end, const char* utf8);
// Reads a message of exactly `size` payload bytes (greeting and command 4, answer 1); a length
// that differs ends the session (false), whatever follows.
bool ReadPipeBlock(AdminPipeEnd& end, void* payload, std::size_t size);
// Reads a string message into UTF-8: the length must be even, 2 to kAdminMaxStringBytes, the last
// unit zero and no other unit zero; the units must be UTF-16. Anything else is false.
bool ReadPipeString(AdminPipeEnd& end, std::string& utf8);

// What the helper may touch: the host folders it found itself and the payload beside its program.
struct AdminRoots {
    std::vector<std::string> roots;      // "X:\..." folders; requests go inside them
    std::string payload;                 // a copy's source must lie inside this folder
    std::vector<std::string> removable;  // roots the installer removes whole before copying
};

// A helper path: "X:\" then components, none empty, "." or "..", none holding ":" ("\" and "/"
// both separate); no "\\?\", "\\.\" or UNC form, no relative path.
bool AdminPathIsPlain(const char* path);
// `path` is `folder` or lies below it (ASCII letters without case, whole components).
bool AdminPathInside(const char* path, const std::string& folder);
// Whether the helper carries out the request: plain paths inside a root (make-folder also on the
// levels between a root's drive and the root); a copy's source inside the payload. A root itself
// is removed only when it is also removable.
bool AdminRequestAllowed(const AdminRoots& roots, e_AdminCommand command, const char* path, const char* second);

// Carries out an allowed request; the helper's body calls the file operations without handing
// a refusal on.
class AdminExecutor {
public:
    virtual ~AdminExecutor() = default;
    virtual bool Execute(e_AdminCommand command, const char* path, const char* second) = 0;
};

// The helper's session after its greeting: reads commands and their strings, answers each request
// of codes 0 to 3 with one byte (0 for a refused one), skips unknown codes, and returns at code 4,
// a failed read, a malformed message or an answer that could not be written. `pauseMs` is the
// sleep after each request.
void ServeAdminSession(AdminPipeEnd& end, const AdminRoots& roots, AdminExecutor& executor, int pauseMs = 10);

// The installer's side of one request over a connected end: the command, its strings, then the
// answer's byte; false when no answer came. A copy sends source, then destination.
bool SendAdminRequest(AdminPipeEnd& end, e_AdminCommand command, const char* path, const char* second);

// The greeting: the helper's process id as a 4-byte message.
bool WriteAdminGreeting(AdminPipeEnd& end, std::uint32_t pid);
bool ReadAdminGreeting(AdminPipeEnd& end, std::uint32_t& pid);

// A pipe name the helper accepts: the 36-character text of a GUID (8-4-4-4-12 hex digits).
bool AdminPipeNameValid(const char* name);
