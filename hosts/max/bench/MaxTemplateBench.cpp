// Building the 40 template panels with their parameter-block descriptions (what the load does)
// against laying out the same 40 row functions into plain ObjPanels, in the same run:
// BM_PlainPanels/1 and BM_MaxTemplates/1 build all 40; /10 builds the wall's rows ten times into
// one panel (and one description). Before timing, every template's description holds its rows'
// parameters (ten times over for the repeated wall), the eight service parameters and its class's
// unclaimed ids, as the loaded template's does. Counters: ms (best run), vs_plain = the best time over the plain build's at the same
// size, and on the /10 runs growth = the best time over the same benchmark's /1 wall panel.
// BM_PlainWallOnce gives the plain build's growth, the reference's own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/cell/args/ParameterMap.h"
#include "core/objects/panel/ObjectPanels.h"
#include "core/scene/Choice.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxMain.h"
#include "hosts/max/MaxNumPanel.h"
#include "hosts/max/MaxStructControls.h"
#include "hosts/max/MaxTemplatePanels.h"
#include "standins/max/MaxParamBlock.h"

namespace {

// A load of its own, whatever another bench of this binary loaded before: the templates are built
// as at the plug-in's start (a new scene), not amid the free lists of an earlier freed scene.
void EnsureLoaded()
{
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    MaxLoad();
    LibInitialize();
}

// A description's parameters that are not obsolete ids.
int Declared(const ParamBlockDesc2& desc)
{
    int n = 0;
    for (const auto& def : desc.Params())
        if (!(def.args[0] == PBArg::Text(L"OBSOLETE ITEM")) && !(def.args[0] == PBArg::Text(L"OBSOLETE TABLE"))) ++n;
    return n;
}

std::map<int, double>& Best(int which)
{
    static std::map<int, double> best[2];
    return best[which];
}

double Ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Keep(benchmark::State& st, int k, int n, double best)
{
    Best(k)[n] = best;
    st.counters["ms"] = best;
}

// Builds the panels of size n: all 40 (n 1), or the wall's rows n times into one panel.
template <class Make>
std::vector<std::unique_ptr<ObjPanel>> Build(int n, Make make)
{
    std::vector<std::unique_ptr<ObjPanel>> panels;
    if (n == 1) {
        for (int i = 0; i < kMaxTemplateCount; ++i) {
            unsigned long long key = 0;
            const char* name = nullptr;
            MaxRowsFn rows = MaxTemplateRowsAt(i, key, name);
            panels.push_back(make(
                key, [&](ObjPanel& p) { rows(p); }, name));
        }
    } else {
        panels.push_back(make(
            Crc64OfName("WallObj"),
            [&](ObjPanel& p) {
                for (int k = 0; k < n; ++k) AddWallObjRows(p);
            },
            "WallObj"));
    }
    return panels;
}

std::unique_ptr<ObjPanel> MakePlain(unsigned long long key, const std::function<void(ObjPanel&)>& rows, const char*)
{
    std::unique_ptr<ObjPanel> p(new ObjPanel(key));
    rows(*p);
    return p;
}

std::unique_ptr<ObjPanel> MakeMax(unsigned long long key, const std::function<void(ObjPanel&)>& rows, const char* name)
{
    std::unique_ptr<MaxNumPanel> p(new MaxNumPanel(key));
    rows(*p);
    p->BuildParamBlockDesc(WallObj_GetClassDesc());
    (void)name;
    return p;
}

// Every description holds what its template's does: the rows' parameters (n times over for the
// repeated wall), the eight service ones and the same obsolete ids.
bool DescriptionsHold(const std::vector<std::unique_ptr<ObjPanel>>& panels, int n)
{
    for (const auto& p : panels) {
        const MaxNumPanel* m = dynamic_cast<const MaxNumPanel*>(p.get());
        const MaxNumPanel* t = m ? MaxTemplatePanelOf(m->OwnerKey()) : nullptr;
        if (!m || !t || !m->DescP() || !t->DescP()) return false;
        const int rows = Declared(*t->DescP()) - 8;
        if (Declared(*m->DescP()) != n * rows + 8) return false;
        if (m->DescP()->Count() - Declared(*m->DescP()) != t->DescP()->Count() - Declared(*t->DescP())) return false;
    }
    return true;
}

void BM_PlainPanels(benchmark::State& st)
{
    EnsureLoaded();
    const int n = int(st.range(0));
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        auto panels = Build(n, &MakePlain);
        best = std::min(best, Ms(t0));
        benchmark::DoNotOptimize(panels.size());
    }
    Keep(st, 0, n, best);
}

void BM_MaxTemplates(benchmark::State& st)
{
    EnsureLoaded();
    const int n = int(st.range(0));
    if (!DescriptionsHold(Build(n, &MakeMax), n)) {
        st.SkipWithError("a description lacks its parameters");
        return;
    }
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        auto panels = Build(n, &MakeMax);
        best = std::min(best, Ms(t0));
        benchmark::DoNotOptimize(panels.size());
    }
    Keep(st, 1, n, best);
    if (Best(0).count(n)) st.counters["vs_plain"] = best / Best(0)[n];
}

// The wall's panel once, for the growth of the /10 runs.
void BM_MaxWallOnce(benchmark::State& st)
{
    EnsureLoaded();
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        auto panel = MakeMax(
            Crc64OfName("WallObj"), [](ObjPanel& p) { AddWallObjRows(p); }, "WallObj");
        best = std::min(best, Ms(t0));
        benchmark::DoNotOptimize(panel.get());
    }
    Best(1)[-1] = best;
    st.counters["ms"] = best;
    if (Best(1).count(10)) st.counters["growth_10x"] = Best(1)[10] / best;
}

// The same for the plain build: the growth of the reference, for comparison.
void BM_PlainWallOnce(benchmark::State& st)
{
    EnsureLoaded();
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        auto panel = MakePlain(
            Crc64OfName("WallObj"), [](ObjPanel& p) { AddWallObjRows(p); }, "WallObj");
        best = std::min(best, Ms(t0));
        benchmark::DoNotOptimize(panel.get());
    }
    st.counters["ms"] = best;
    if (Best(0).count(10)) st.counters["growth_10x"] = Best(0)[10] / best;
}

}  // namespace

BENCHMARK(BM_PlainPanels)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxTemplates)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxWallOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWallOnce)->Unit(benchmark::kMillisecond);
