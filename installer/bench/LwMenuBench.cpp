// EditMenuConfig removing the product's lines and groups from a menu file against the reference,
// a single pass that copies the same file line by line (read and written the same way), in the
// same run: 1,000 product lines and 100 "Kal5" groups in 205 KiB, and 10,000 and 1,000 in 2 MiB.
// The edit's result is checked against the step-by-step rule first. Asked: at most 20 times the
// copy, and ten times the lines at most 11 times the time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "installer/InstallerCells.h"
#include "installer/bench/InstallerBench.h"
#include "installer/tests/LwConfigReference.h"
#include "testing/setup/SetupFixture.h"

namespace {

const char kMenu[] = "C:\\bench\\LWM2018-64.CFG";
const char kCopy[] = "C:\\bench\\copy.CFG";

// scale 1: 100 blocks of 2 KiB, each a user group of 10 product lines among 40 user lines, a
// product group "Kal5" with a nested group, and a user group.
std::string MenuText(int scale)
{
    std::string t = "MenuEntry 65537 \"Main\"\r\n";
    char line[96];
    for (int b = 0; b < 100 * scale; ++b) {
        std::snprintf(line, sizeof line, "MenuEntry 1 \"User group %06d\" \r\n", b);
        t += line;
        for (int k = 0; k < 40; ++k) {
            std::snprintf(line, sizeof line, "MenuEntry 65536 UserCommand_%06d_%02d\r\n", b, k);
            t += line;
            if (k % 4 == 0) {
                std::snprintf(line, sizeof line, "MenuEntry 65536 MENU_KALDO5_CMD_%06d_%02d\r\n", b, k);
                t += line;
            }
        }
        t += "MenuEntry 0 . \r\n";
        std::snprintf(line, sizeof line, "MenuEntry 1 \"Kal5 Tools %06d\" \r\n", b);
        t += line;
        t += "MenuEntry 1 \"Sub\" \r\nMenuEntry 0 . \r\nMenuEntry 0 . \r\n";
        t += "MenuEntry 1 \"User tail\" \r\nMenuEntry 65536 Tail\r\nMenuEntry 0 . \r\n";
    }
    return t;
}

struct MenuBench {
    std::unique_ptr<Installer> installer;
    LwInstallBatch* batch = nullptr;
    std::string inputs[2];
};
MenuBench& Bench()
{
    static MenuBench b;
    return b;
}

bool EditOnce(const std::string& input)
{
    if (!WriteSetupFile(kMenu, input)) return false;
    InstallBatchProcessor processor(*Bench().installer);
    return Bench().batch->EditMenuConfig(processor, *Bench().batch->m_transfers[0]) &&
           processor.m_warnings.Count() == 0;
}

// The reference: read, copy line by line, write.
bool CopyOnce()
{
    DynamicString<char> in;
    if (SysIO::ReadTextUTF8FileToDACSTR(kMenu, in) != FileStatus_Ok) return false;
    const char* t = in.Text();
    std::string out;
    out.reserve(size_t(in.Length()));
    for (const char* line = t; *line;) {
        const char* end = line;
        while (*end && *end != '\n') ++end;
        if (*end) ++end;
        out.append(line, size_t(end - line));
        line = end;
    }
    return SysIO::WriteTextUTF8FileFromDACSTR(kCopy, DynamicString<char>(out.c_str())) == FileStatus_Ok;
}

void BM_EditMenuConfig(benchmark::State& state)
{
    const std::string& input = Bench().inputs[state.range(0) == 10];
    for (auto _ : state) {
        state.PauseTiming();
        WriteSetupFile(kMenu, input);
        state.ResumeTiming();
        InstallBatchProcessor processor(*Bench().installer);
        if (!Bench().batch->EditMenuConfig(processor, *Bench().batch->m_transfers[0])) state.SkipWithError("failed");
    }
}

void BM_CopyLines(benchmark::State& state)
{
    const std::string& input = Bench().inputs[state.range(0) == 10];
    WriteSetupFile(kMenu, input);
    for (auto _ : state)
        if (!CopyOnce()) state.SkipWithError("the copy failed");
}

BENCHMARK(BM_EditMenuConfig)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_CopyLines)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

void PrepareMenuBench()
{
    MenuBench& b = Bench();
    b.installer = std::make_unique<Installer>();
    auto* lw = new LwInstallBatch;
    lw->m_menuMode = InstallMode_Remove;
    lw->AddTransfer(3, "LightWave\\Menu branches", kMenu, false);
    b.installer->Batches().Move(lw, 1);
    b.batch = lw;
    for (int s : {1, 10}) {
        const std::string input = MenuText(s);
        b.inputs[s == 10] = input;
        std::string got;
        if (!EditOnce(input) || !ReadSetupFile(kMenu, got) || got != lw_reference::RemoveMenuProduct(input) ||
            got.find("Kal5") != std::string::npos || got.find("MENU_KALDO5_") != std::string::npos) {
            std::fprintf(stderr, "the edit of the %d KiB menu is not the rule's\n", int(input.size() / 1024));
            std::exit(1);
        }
        std::fprintf(stderr, "menu of %zu bytes: %zu after the edit, the rule's\n", input.size(), got.size());
    }
}

void SummarizeMenuBench(const std::map<std::string, double>& ms)
{
    auto at = [&](const char* name) {
        auto it = ms.find(name);
        return it == ms.end() ? 0.0 : it->second;
    };
    const double small = at("BM_EditMenuConfig/1"), big = at("BM_EditMenuConfig/10");
    const double copySmall = at("BM_CopyLines/1"), copyBig = at("BM_CopyLines/10");
    if (big > 0 && copyBig > 0)
        std::printf(
            "EditMenuConfig, 10,000 product lines and 1,000 groups in 2 MiB: %.2f ms, the line copy %.2f ms, "
            "ratio %.2f (at most 20)\n",
            big, copyBig, big / copyBig);
    if (small > 0 && big > 0)
        std::printf("EditMenuConfig, ten times the lines: %.2f times the time (at most 11); the copy %.2f times\n",
                    big / small, copySmall > 0 ? copyBig / copySmall : 0.0);
}
