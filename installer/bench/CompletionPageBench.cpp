// The completion page with its report shown (one text per line in a scroll view), built, laid
// out and drawn, against the reference: the same texts added to a plain vertical box, laid out
// and drawn, in the same run. Without a backend the drawing makes no meshes, as in the tests.
// The trees' texts are compared first. The summary prints the page / reference for 10,000 lines
// and the page for 100,000 lines / 10,000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/requests/MessageCell.h"
#include "core/gx/FontGx.h"
#include "core/gx/UiRoot.h"
#include "core/gx/UiText.h"
#include "installer/InstallerCells.h"
#include "installer/bench/InstallerBench.h"
#include "installer/tests/PageWnd.h"

namespace {

struct PageBench {
    PageWnd* window = nullptr;
    Installer* installer = nullptr;
    std::map<int, std::unique_ptr<InstallBatchProcessor>> done;
};
PageBench g_bench;

void Texts(const HCell& cell, std::vector<std::string>& out)
{
    if (const UiText* t = dynamic_cast<const UiText*>(&cell)) out.push_back(t->Text());
    for (int i = 0; i < cell.ChildCount(); ++i) Texts(*cell.ChildAt(i), out);
}

InstallBatchProcessor& Done(int lines)
{
    std::unique_ptr<InstallBatchProcessor>& p = g_bench.done[lines];
    if (!p) {
        p = std::make_unique<InstallBatchProcessor>(*g_bench.installer);
        for (int i = 0; i < lines; ++i)
            p->AddReport("Creating:", ("C:\\Program Files\\Kaldo\\file" + std::to_string(i)).c_str());
    }
    return *p;
}

UiRoot& Root() { return *g_bench.window->UiRootM(); }

// The completion page of lines, its report shown, built (two frames), laid out and drawn.
void BuildPage(int lines)
{
    Installer& installer = *g_bench.installer;
    installer.ShowComplete(&Done(lines));
    InstallPanel5_InstallationComplete_SwitchReport show;
    installer.Page()->Processing(show);
    GCell::s_gcelltable.FrameAll();
    Root().Refresh();
    Root().Draw();
}

// The reference: the same texts, one line each, in a plain vertical box under the root.
void BuildPlain(int lines)
{
    Root().Processing(UiBox_DeleteAllChildren_Msg());
    UiBox* box = new UiBox(UiBox::kVertical, e_UiBoxSize(e_UiBoxSize::Fill));
    Root().ConnectAdd(box);
    const InstallBatchProcessor& p = Done(lines);
    for (int i = 0; i < p.m_report.Count(); ++i)
        box->ConnectAdd(
            new UiText(p.m_report[i]->Text(), e_UiBoxSize(e_UiBoxSize::Row), FontAlign_Left, FontAlign_Middle, false));
    Root().Refresh();
    Root().Draw();
}

void BM_CompletionPage(benchmark::State& state)
{
    for (auto _ : state) BuildPage(int(state.range(0)));
}
void BM_PlainBox(benchmark::State& state)
{
    for (auto _ : state) BuildPlain(int(state.range(0)));
}
BENCHMARK(BM_CompletionPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_PlainBox)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

void PreparePageBench()
{
    Cell::StartCellTable();
    RegisterAllCells();
    if (GCell::s_gcelltable.Size() == 0) GCell::s_gcelltable.Start(64);
    g_bench.window = new PageWnd();
    g_bench.window->ConnectAdd(new UiRoot());
    g_bench.window->ProcessIni();
    g_bench.installer = new Installer(HddGateKey());
    // The trees first: the page's texts are the title, the report in order, then nothing else.
    for (int lines : {10000, 100000}) {
        std::vector<std::string> page, plain;
        BuildPage(lines);
        Texts(Root(), page);
        BuildPlain(lines);
        Texts(Root(), plain);
        plain.insert(plain.begin(), "Install complete!");
        if (page != plain) {
            std::fprintf(stderr, "the completion page's report differs from the plain box's texts (%d lines)\n", lines);
            std::exit(1);
        }
    }
}

void SummarizePageBench(const std::map<std::string, double>& ms)
{
    const auto at = [&](const char* name) {
        const auto it = ms.find(name);
        return it == ms.end() ? 0.0 : it->second;
    };
    const double page = at("BM_CompletionPage/10000"), plain = at("BM_PlainBox/10000");
    const double big = at("BM_CompletionPage/100000");
    if (page > 0 && plain > 0)
        std::printf("Completion page, 10,000 report lines: %.1f ms, plain box %.1f ms, ratio %.2f (at most 2)\n", page,
                    plain, page / plain);
    if (page > 0 && big > 0)
        std::printf("Completion page, 100,000 report lines: %.1f ms, %.2f times 10,000 (at most 11)\n", big,
                    big / page);
    g_bench.done.clear();
    GCell::s_gcelltable.Empty();
}
