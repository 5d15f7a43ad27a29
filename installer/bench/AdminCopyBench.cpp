// File copies through the elevated helper (its session on a thread over the stand-in's pipe, the
// installer's requests through AdminCpyFile, the helper's 10 ms pause after each) against the
// reference, the same copies made directly into an open folder (SysIO::CpyFile), in the same run.
// Both copies are compared with their sources first. The summary prints the helper's cost per
// file above the direct copy (at most the 10 ms pause and 2 ms) and 1,000 copies / 100.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "core/foundation/SysIO.h"
#include "installer/AdminClient.h"
#include "installer/AdminService.h"
#include "installer/bench/InstallerBench.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinWide.h"
#include "standins/win32/Win32StandIn.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSource = "C:\\benchadmin\\payload";
constexpr const char* kProtected = "C:\\benchadmin\\prot";
constexpr const char* kOpen = "C:\\benchadmin\\open";

std::string Posix(const std::string& windowsPath)
{
    char out[4096];
    if (!win32_standin::MapPath(windowsPath.c_str(), out, sizeof out)) std::abort();
    return out;
}

std::string File(const char* folder, int i) { return std::string(folder) + "\\plugin" + std::to_string(i) + ".dlo"; }

// The helper of the run: its session on a thread, the installer's end over an overlapped pipe.
struct Helper {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    std::thread thread;
    AdminRoots roots;
    std::unique_ptr<AdminFileExecutor> files;
    std::unique_ptr<HelperPipeEnd> end;
    std::string name;
};
Helper g_helper;

AdminPipeEnd* StartThreadHelper()
{
    Helper& h = g_helper;
    char name[40];
    std::snprintf(name, sizeof name, "B3A5C1D2-0000-4000-8000-%012X", unsigned(GetCurrentProcessId()));
    h.name = name;
    WinWideText wide(("\\\\.\\pipe\\" + h.name).c_str());
    h.pipe = CreateNamedPipeW(wide.Units(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                              PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 0, 0,
                              nullptr);
    if (h.pipe == INVALID_HANDLE_VALUE) return nullptr;
    h.roots.roots = {kProtected};
    h.roots.payload = kSource;
    h.files = std::make_unique<AdminFileExecutor>(&h.roots);
    const std::uint32_t me = std::uint32_t(GetCurrentProcessId());
    h.thread = std::thread([me] { RunAdminSession(g_helper.name.c_str(), me, g_helper.roots, *g_helper.files, 10); });
    ConnectNamedPipe(h.pipe, nullptr);
    if (!CheckAdminGreeting(h.pipe, me)) return nullptr;
    h.end = std::make_unique<HelperPipeEnd>(h.pipe, nullptr, INFINITE);
    return h.end.get();
}

bool ThroughHelper(int files)
{
    for (int i = 0; i < files; ++i)
        if (!AdminCpyFile(File(kSource, i).c_str(), File(kProtected, i).c_str())) return false;
    return true;
}

bool Direct(int files)
{
    for (int i = 0; i < files; ++i)
        if (!SysIO::CpyFile(File(kSource, i).c_str(), File(kOpen, i).c_str(), FileOvr_Overwrite)) return false;
    return true;
}

bool SameFiles(const char* folder, int files)
{
    for (int i = 0; i < files; ++i) {
        std::ifstream a(Posix(File(kSource, i)), std::ios::binary), b(Posix(File(folder, i)), std::ios::binary);
        const std::string x(std::istreambuf_iterator<char>(a), {}), y(std::istreambuf_iterator<char>(b), {});
        if (x.empty() || x != y) return false;
    }
    return true;
}

void BM_HelperCopies(benchmark::State& state)
{
    for (auto _ : state)
        if (!ThroughHelper(int(state.range(0)))) state.SkipWithError("a copy through the helper failed");
}

void BM_DirectCopies(benchmark::State& state)
{
    for (auto _ : state)
        if (!Direct(int(state.range(0)))) state.SkipWithError("a direct copy failed");
}

BENCHMARK(BM_HelperCopies)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_DirectCopies)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(2);

}  // namespace

void PrepareAdminBench()
{
    fs::remove_all(Posix("C:\\benchadmin"));
    for (const char* folder : {kSource, kProtected, kOpen}) fs::create_directories(Posix(folder));
    unsigned state = 777u;
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.resize(2000 + (state >> 8) % 30000);
        for (char& c : bytes) {
            state = state * 1103515245u + 12345u;
            c = char(state >> 24);
        }
        std::ofstream(Posix(File(kSource, i)), std::ios::binary) << bytes;
    }
    SetAdminStarter(&StartThreadHelper);
    if (!ThroughHelper(1000) || !Direct(1000) || !SameFiles(kProtected, 1000) || !SameFiles(kOpen, 1000)) {
        std::fprintf(stderr, "the copies through the helper or the direct ones differ from their sources\n");
        std::exit(1);
    }
}

void SummarizeAdminBench(const std::map<std::string, double>& ms)
{
    const auto at = [&](const char* name) {
        const auto it = ms.find(name);
        return it == ms.end() ? 0.0 : it->second;
    };
    const double helper = at("BM_HelperCopies/100"), direct = at("BM_DirectCopies/100");
    const double helperBig = at("BM_HelperCopies/1000");
    if (helper > 0 && direct > 0)
        std::printf(
            "Copies through the helper, 100 files: %.1f ms, direct %.1f ms: %.2f ms a file above the direct "
            "copy (at most the 10 ms pause and 2)\n",
            helper, direct, (helper - direct) / 100.0);
    if (helper > 0 && helperBig > 0)
        std::printf("Copies through the helper, 1,000 files: %.1f ms, %.2f times 100 (at most 11)\n", helperBig,
                    helperBig / helper);
    // The installer's end closes: the helper ends at its next read.
    SetAdminStarter(nullptr);
    g_helper.end.reset();
    if (g_helper.pipe != INVALID_HANDLE_VALUE) CloseHandle(g_helper.pipe);
    if (g_helper.thread.joinable()) g_helper.thread.join();
    fs::remove_all(Posix("C:\\benchadmin"));
}
