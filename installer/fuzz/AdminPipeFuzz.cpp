// Byte streams to the helper's serving loop as the installer's side of the pipe: every request
// carried out lies inside the roots (the payload for a copy's source), every answer is one 9-byte
// message, and nothing is read past what the stream holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "installer/AdminPipe.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

class StreamEnd : public AdminPipeEnd {
public:
    StreamEnd(const std::uint8_t* d, std::size_t n) : data(d), size(n) {}
    bool ReadAll(void* out, std::size_t n) override
    {
        if (size - at < n) return false;
        std::memcpy(out, data + at, n);
        at += n;
        return true;
    }
    bool WriteAll(const void* p, std::size_t n) override
    {
        const auto* b = static_cast<const unsigned char*>(p);
        // An answer is its length (once 8 bytes) and then one byte 0 or 1.
        if (n == 8) {
            Check(std::memcmp(b, "\x01\0\0\0\0\0\0\0", 8) == 0);
            Check(!pendingByte);
            pendingByte = true;
        } else {
            Check(n == 1 && pendingByte && b[0] <= 1);
            pendingByte = false;
            ++answers;
        }
        return true;
    }
    const std::uint8_t* data;
    std::size_t size, at = 0;
    bool pendingByte = false;
    int answers = 0;
};

class CheckingExecutor : public AdminExecutor {
public:
    explicit CheckingExecutor(const AdminRoots& r) : roots(r) {}
    bool Execute(e_AdminCommand command, const char* path, const char* second) override
    {
        Check(command >= AdminCommand_MakeDir && command <= AdminCommand_DeleteFile);
        Check(AdminPathIsPlain(path));
        const char* target = path;
        if (command == AdminCommand_CopyFile) {
            Check(AdminPathInside(path, roots.payload));
            target = second;
        }
        bool inside = false;
        for (const std::string& root : roots.roots)
            inside = inside || AdminPathInside(target, root) ||
                     (command == AdminCommand_MakeDir && AdminPathInside(root.c_str(), target));
        Check(inside);
        ++calls;
        return (calls & 1) != 0;
    }
    const AdminRoots& roots;
    int calls = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AdminRoots roots;
    roots.roots = {"C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins", "D:\\LW"};
    roots.payload = "C:\\Setup\\payload";
    StreamEnd end(data, size);
    CheckingExecutor ex(roots);
    ServeAdminSession(end, roots, ex, 0);
    Check(!end.pendingByte);
    Check(end.at <= end.size);
    Check(ex.calls <= end.answers);
    return 0;
}
