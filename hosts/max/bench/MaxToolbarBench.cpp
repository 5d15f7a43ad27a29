// The toolbar's button refresh (run at every panel refresh) over a table of n entries (the
// plug-in's 49, and ten copies of them), in the same run:
//   BM_PlainTableWalk/n       each entry's toolbar flag, command kind, fly-off position and button id read
//   BM_RefreshButtons/n  KALDOToolbar::RefreshButtons of an opened toolbar over the same table;
//                        counters vs_walk and, for 490 entries, vs_49 (the time over the 49-entry time)
// The tables' UCS and grid commands stand alone, so their check buttons are refreshed. Before timing,
// the buttons are set wrong, refreshed, and each compared with its command.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

#include "core/cell/model/Cell.h"
#include "core/cell/requests/Cmd.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxToolbar.h"
#include "standins/max/MaxSim.h"

namespace {

// Another bench of this binary may have loaded the plug-in without the host's custom controls.
void EnsureLoaded()
{
    if (!MaxScene::Get()) {
        MaxLoad();
        LibInitialize();
    }
    InstallCustomControls();
    InstallCustToolbar();
    MaxPluginDescTable::Get().Init();
}

// copies of the plug-in's entries, the UCS and grid commands (6 to 8) on the toolbar alone.
struct Bar {
    explicit Bar(int copies) : toolbar(table)
    {
        const MaxPluginDescTable& from = MaxPluginDescTable::Get();
        for (int c = 0; c < copies; ++c)
            for (int i = 0; i < from.Count(); ++i)
                table.Add(from.ClassDescAt(i), from.CellSKey(i), from.Toolbar(i) || (i >= 6 && i <= 8), from.Icon(i),
                          from.Group(i), nullptr);
        toolbar.Open();
    }
    MaxPluginDescTable table;
    KALDOToolbar toolbar;
};

Bar& BarOf(int n)
{
    static std::map<int, std::unique_ptr<Bar>> bars;
    std::unique_ptr<Bar>& bar = bars[n];
    if (!bar) bar = std::make_unique<Bar>(n / 49);
    return *bar;
}

long PlainWalk(const MaxPluginDescTable& t)
{
    long sum = 0;
    for (int i = 0; i < t.Count(); ++i)
        if (t.Toolbar(i) && Cell::IsInherited(t.CellSKey(i), Cmd::kShortKey)) sum += t.FlyoffPos(i) + t.ButtonId(i);
    return sum;
}

// Every stand-alone command button shows its command after a refresh from wrong states.
bool ButtonsFollowTheCommands(Bar& bar)
{
    const MaxPluginDescTable& t = bar.table;
    for (int i = 0; i < t.Count(); ++i)
        if (t.ButtonId(i) == kToolbarFirstId + i && t.FlyoffPos(i) == -1)
            bar.toolbar.SetButtonState(t.ButtonId(i), false, true);
    bar.toolbar.RefreshButtons();
    ICustToolbar* custom = GetICustToolbar(bar.toolbar.m_cust_toolbar_window);
    if (!custom) return false;
    bool ok = true;
    int commands = 0;
    for (int i = 0; i < t.Count() && ok; ++i) {
        if (t.ButtonId(i) != kToolbarFirstId + i || t.FlyoffPos(i) != -1) continue;
        ICustButton* b = custom->GetICustButton(t.ButtonId(i));
        std::unique_ptr<Cell> made(Cell::CreateByKey(t.CellSKey(i)));
        const Cmd* cmd = Cell::IsInherited(t.CellSKey(i), Cmd::kShortKey) ? dynamic_cast<Cmd*>(made.get()) : nullptr;
        const bool enabled = cmd ? cmd->IsEnabled() : false, checked = cmd ? cmd->IsActive() : true;
        ok = b && (b->IsEnabled() != FALSE) == enabled && (b->IsChecked() != FALSE) == checked;
        commands += cmd ? 1 : 0;
        ReleaseICustButton(b);
    }
    ReleaseICustToolbar(custom);
    return ok && commands == 3 * (t.Count() / 49);
}

std::map<int, double>& Best(int which)
{
    static std::map<int, double> best[2];
    return best[which];
}

void Run(benchmark::State& st, bool refresh)
{
    EnsureLoaded();
    const int n = int(st.range(0));
    Bar& bar = BarOf(n);
    if (!ButtonsFollowTheCommands(bar)) {
        st.SkipWithError("a command button does not show its command");
        return;
    }
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        if (refresh) bar.toolbar.RefreshButtons();
        else benchmark::DoNotOptimize(PlainWalk(bar.table));
        best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    Best(refresh ? 1 : 0)[n] = best;
    st.counters["us"] = best;
    if (refresh && Best(0).count(n)) st.counters["vs_walk"] = best / Best(0)[n];
    if (refresh && n == 490 && Best(1).count(49)) st.counters["vs_49"] = best / Best(1)[49];
}

void BM_PlainTableWalk(benchmark::State& st) { Run(st, false); }
void BM_RefreshButtons(benchmark::State& st) { Run(st, true); }

}  // namespace

BENCHMARK(BM_PlainTableWalk)->Arg(49)->Arg(490);
BENCHMARK(BM_RefreshButtons)->Arg(49)->Arg(490);
