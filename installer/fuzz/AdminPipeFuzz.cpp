// Byte streams to the helper's serving loop over a socket pair, the fuzzer as the installer's
// side: every request carried out lies inside the roots (the payload for a copy's source), every
// answer is one 9-byte message, and nothing is read past a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include "installer/AdminPipe.h"

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

// One end of a socket pair: blocking whole reads and writes.
class SocketEnd : public AdminPipeEnd {
public:
    explicit SocketEnd(int fd) : m_fd(fd) {}
    bool ReadAll(void* out, std::size_t n) override
    {
        auto* b = static_cast<unsigned char*>(out);
        while (n > 0) {
            const ssize_t got = recv(m_fd, b, n, 0);
            if (got <= 0) return false;
            b += got;
            n -= std::size_t(got);
        }
        return true;
    }
    bool WriteAll(const void* p, std::size_t n) override
    {
        const auto* b = static_cast<const unsigned char*>(p);
        while (n > 0) {
            const ssize_t put = send(m_fd, b, n, MSG_NOSIGNAL);
            if (put <= 0) return false;
            b += put;
            n -= std::size_t(put);
        }
        return true;
    }

private:
    int m_fd;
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
    // The installer's side writes the stream and reads what comes back, both while the helper
    // serves the other end.
    int pair[2];
    Check(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0);
    std::thread writer([&] {
        std::size_t at = 0;
        while (at < size) {
            const ssize_t put = send(pair[0], data + at, size - at, MSG_NOSIGNAL);
            if (put <= 0) break;
            at += std::size_t(put);
        }
        shutdown(pair[0], SHUT_WR);
    });
    std::vector<unsigned char> answers;
    std::thread reader([&] {
        unsigned char buf[4096];
        ssize_t got;
        while ((got = recv(pair[0], buf, sizeof buf, 0)) > 0) answers.insert(answers.end(), buf, buf + got);
    });
    SocketEnd end(pair[1]);
    CheckingExecutor ex(roots);
    ServeAdminSession(end, roots, ex, 0);
    shutdown(pair[1], SHUT_RDWR);
    writer.join();
    reader.join();
    close(pair[0]);
    close(pair[1]);
    // Every answer is one message: the length 1, then a byte 0 or 1.
    Check(answers.size() % 9 == 0);
    for (std::size_t i = 0; i < answers.size(); i += 9) {
        Check(std::memcmp(answers.data() + i, "\x01\0\0\0\0\0\0\0", 8) == 0);
        Check(answers[i + 8] <= 1);
    }
    Check(std::size_t(ex.calls) <= answers.size() / 9);
    return 0;
}
