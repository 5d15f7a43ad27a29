// The main of a fuzz target in the test build: calls the target's set-up, then feeds it every file
// of the folders (recursively) and files named on the command line, in name order.
//
// The replay fails (non-zero exit) when an input no longer replays: the target crashes or aborts
// on it (the process dies; an abort names the input first), a sanitizer reports on it, or the
// target answers anything but 0 for it; and when there is nothing to replay: a named folder or
// file that does not exist, a folder that cannot be walked, or no input at all. So a lost or
// emptied corpus does not pass unnoticed.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The input being replayed, for the abort handler.
char g_current[4096];

void NameTheInputAndAbort(int)
{
    static const char kHead[] = "replay aborted on ";
    (void)!write(2, kHead, sizeof kHead - 1);
    (void)!write(2, g_current, std::strlen(g_current));
    (void)!write(2, "\n", 1);
    signal(SIGABRT, SIG_DFL);
    raise(SIGABRT);
}

}  // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg, error)) {
            auto it = std::filesystem::recursive_directory_iterator(arg, error);
            for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
                if (it->is_regular_file(error)) inputs.push_back(it->path());
            if (error) {
                std::fprintf(stderr, "cannot walk %s: %s\n", argv[i], error.message().c_str());
                return 1;
            }
        } else if (std::filesystem::is_regular_file(arg, error)) {
            inputs.push_back(arg);
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 1;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    signal(SIGABRT, &NameTheInputAndAbort);
    std::vector<std::uint8_t> bytes;
    for (const std::filesystem::path& path : inputs) {
        if (!ReadFile(path, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        std::snprintf(g_current, sizeof g_current, "%s", path.c_str());
        // An empty input has no data pointer of its own; libFuzzer passes a valid one too.
        static const std::uint8_t kNone = 0;
        const int answer = LLVMFuzzerTestOneInput(bytes.empty() ? &kNone : bytes.data(), bytes.size());
        if (answer != 0) {
            std::fprintf(stderr, "%s: the target answered %d\n", path.c_str(), answer);
            return 1;
        }
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
