#include "installer/AdminPipe.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "core/foundation/TextEncoding.h"

namespace {

void PutLe(unsigned char* out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out[i] = (unsigned char)(value >> (8 * i));
}

std::uint64_t GetLe(const unsigned char* in, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= std::uint64_t(in[i]) << (8 * i);
    return value;
}

bool ReadLength(AdminPipeEnd& end, std::uint64_t& length)
{
    unsigned char raw[8];
    if (!end.ReadAll(raw, 8)) return false;
    length = GetLe(raw, 8);
    return true;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// The components after "X:\" without empty ones at the end.
std::vector<std::string> Components(const char* path)
{
    std::vector<std::string> out;
    std::string part;
    for (const char* p = path + 3; *p; ++p) {
        if (IsSeparator(*p)) {
            out.push_back(part);
            part.clear();
        } else {
            part += Lower(*p);
        }
    }
    if (!part.empty()) out.push_back(part);
    return out;
}

}  // namespace

bool WritePipeBlock(AdminPipeEnd& end, const void* payload, std::uint64_t size)
{
    unsigned char raw[8];
    PutLe(raw, size, 8);
    if (!end.WriteAll(raw, 8)) return false;
    return size == 0 || end.WriteAll(payload, std::size_t(size));
}

bool WritePipeString(AdminPipeEnd& end, const char* utf8)
{
    std::vector<unsigned char> bytes;
    const char* text = utf8 ? utf8 : "";
    const bool ok = Utf8ToUtf16Units<std::uint16_t>(reinterpret_cast<const unsigned char*>(text), std::strlen(text),
                                                    [&](std::uint16_t u) {
                                                        bytes.push_back((unsigned char)(u & 0xFF));
                                                        bytes.push_back((unsigned char)(u >> 8));
                                                    });
    if (!ok || bytes.size() + 2 > kAdminMaxStringBytes) return false;
    bytes.push_back(0);
    bytes.push_back(0);
    return WritePipeBlock(end, bytes.data(), bytes.size());
}

bool ReadPipeBlock(AdminPipeEnd& end, void* payload, std::size_t size)
{
    std::uint64_t length = 0;
    if (!ReadLength(end, length) || length != size) return false;
    return end.ReadAll(payload, size);
}

bool ReadPipeString(AdminPipeEnd& end, std::string& utf8)
{
    std::uint64_t length = 0;
    if (!ReadLength(end, length)) return false;
    if (length < 2 || length > kAdminMaxStringBytes || (length & 1) != 0) return false;
    std::vector<unsigned char> raw(static_cast<std::size_t>(length));
    if (!end.ReadAll(raw.data(), raw.size())) return false;
    const std::size_t units = raw.size() / 2 - 1;
    std::vector<std::uint16_t> text(units);
    for (std::size_t i = 0; i < units; ++i) {
        text[i] = std::uint16_t(raw[2 * i] | (raw[2 * i + 1] << 8));
        if (text[i] == 0) return false;
    }
    if (raw[2 * units] != 0 || raw[2 * units + 1] != 0) return false;
    utf8.clear();
    return Utf16UnitsToUtf8(text.data(), units, [&](char c) { utf8 += c; });
}

bool AdminPathIsPlain(const char* path)
{
    if (!path) return false;
    const char d = path[0];
    if (!((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z')) || path[1] != ':' || !IsSeparator(path[2])) return false;
    const char* p = path + 3;
    if (*p == '\0') return true;
    while (true) {
        const char* start = p;
        while (*p && !IsSeparator(*p)) {
            if (*p == ':') return false;
            ++p;
        }
        const std::size_t n = std::size_t(p - start);
        if (n == 0) return false;
        if ((n == 1 && start[0] == '.') || (n == 2 && start[0] == '.' && start[1] == '.')) return false;
        if (*p == '\0') return true;
        ++p;
        if (*p == '\0') return true;  // one trailing separator
    }
}

bool AdminPathInside(const char* path, const std::string& folder)
{
    if (!AdminPathIsPlain(path) || !AdminPathIsPlain(folder.c_str())) return false;
    if (Lower(path[0]) != Lower(folder[0])) return false;
    const std::vector<std::string> a = Components(path), b = Components(folder.c_str());
    if (a.size() < b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool AdminRequestAllowed(const AdminRoots& roots, e_AdminCommand command, const char* path, const char* second)
{
    if (!AdminPathIsPlain(path)) return false;
    if (command == AdminCommand_CopyFile) {
        if (!AdminPathInside(path, roots.payload)) return false;
        path = second;
        if (!AdminPathIsPlain(path)) return false;
    }
    for (const std::string& root : roots.roots) {
        if (AdminPathInside(path, root)) {
            if (command == AdminCommand_MakeDir || Components(path).size() > Components(root.c_str()).size())
                return true;
            // A root itself is no file, and is removed only when the installer removes it whole.
            if (command == AdminCommand_RemoveDir)
                for (const std::string& whole : roots.removable)
                    if (AdminPathInside(path, whole) && AdminPathInside(whole.c_str(), path)) return true;
            continue;
        }
        // The levels between the drive and the root, made on the way to it.
        if (command == AdminCommand_MakeDir && AdminPathInside(root.c_str(), path)) return true;
    }
    return false;
}

void ServeAdminSession(AdminPipeEnd& end, const AdminRoots& roots, AdminExecutor& executor, int pauseMs)
{
    while (true) {
        unsigned char raw[4];
        if (!ReadPipeBlock(end, raw, 4)) return;
        const auto code = std::int32_t(std::uint32_t(GetLe(raw, 4)));
        if (code == AdminCommand_EndSession) return;
        if (code < AdminCommand_MakeDir || code > AdminCommand_DeleteFile) continue;
        const auto command = e_AdminCommand(code);
        std::string path, second;
        if (!ReadPipeString(end, path)) return;
        if (command == AdminCommand_CopyFile && !ReadPipeString(end, second)) return;
        const char* other = command == AdminCommand_CopyFile ? second.c_str() : nullptr;
        unsigned char answer = 0;
        if (AdminRequestAllowed(roots, command, path.c_str(), other))
            answer = executor.Execute(command, path.c_str(), other) ? 1 : 0;
        if (!WritePipeBlock(end, &answer, 1)) return;
        if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
}

bool SendAdminRequest(AdminPipeEnd& end, e_AdminCommand command, const char* path, const char* second)
{
    unsigned char raw[4];
    PutLe(raw, std::uint32_t(command), 4);
    WritePipeBlock(end, raw, 4);
    WritePipeString(end, path);
    if (command == AdminCommand_CopyFile) WritePipeString(end, second);
    unsigned char answer = 0;
    if (!ReadPipeBlock(end, &answer, 1)) return false;
    return answer != 0;
}

bool WriteAdminGreeting(AdminPipeEnd& end, std::uint32_t pid)
{
    unsigned char raw[4];
    PutLe(raw, pid, 4);
    return WritePipeBlock(end, raw, 4);
}

bool ReadAdminGreeting(AdminPipeEnd& end, std::uint32_t& pid)
{
    unsigned char raw[4];
    if (!ReadPipeBlock(end, raw, 4)) return false;
    pid = std::uint32_t(GetLe(raw, 4));
    return true;
}

bool AdminPipeNameValid(const char* name)
{
    if (!name || std::strlen(name) != 36) return false;
    for (int i = 0; i < 36; ++i) {
        const char c = name[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}
