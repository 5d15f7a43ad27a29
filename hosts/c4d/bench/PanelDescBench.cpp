// IniPanel of a panel of 400 and 4,000 recording rows against the same SetParameter calls made
// directly, the two descriptions compared first; PanelDescBudgets prints the ratios (budget: 3x
// the direct calls, 11x from 400 to 4,000 rows).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/bench/BenchBest.h"
#include "hosts/c4d/tests/C4dRecordingControl.h"
#include "standins/c4d/C4dDescription.h"

namespace {

// A template of n one-id rows, a group before every 20th.
class BenchPanel : public C4dNumPanel {
public:
    explicit BenchPanel(int n)
    {
        // A group precedes rows 0, 20, 40 and so on, so 400 rows come with 20 groups and 4,000
        // with 200.
        for (int i = 0; i < n; ++i) {
            if (i % 20 == 0) AddGroup(TagPath(), false, "g", true);
            AddToCurrentParent(new C4dRecordingControl(m_log, 1, "row"));
        }
        // Runs once, after the last row is added and before Describe or Direct uses the panel.
        PreprocessIDs();
        // Room for n + 16 entries, 416 for 400 rows; up to that size the log does not reallocate
        // during a timed run.
        m_log.reserve(std::size_t(n) + 16);
    }
    void Describe(Description& d)
    {
        // Emptying the log stops it from growing from run to run, while the vector keeps its
        // capacity.
        m_log.clear();
        Int32 flags = 0;
        IniPanel(nullptr, &d, flags);
    }
    // The rows' parameters as the panel makes them, made directly.
    void Direct(Description& d) const
    {
        // The base description is loaded first because the panel's result contains it too; without
        // it the parameter lists compared by Same would differ in length.
        d.LoadDescription(String("Obase"));
        for (int i = 0; i < ChildCount(); ++i) {
            // Walks the same children that IniPanel describes, in order, and takes ids, parents
            // and labels from them, so only the way the calls are made differs.
            if (const auto* group = dynamic_cast<const C4dGroupControl*>(ChildAt(i))) {
                BaseContainer settings = GetCustomDataTypeDefault(DTYPE_GROUP);
                settings.SetString(DESC_NAME, String(group->Label().Text()));
                settings.SetInt32(DESC_COLUMNS, 1);
                settings.SetBool(DESC_GUIOPEN, group->OpenState());
                settings.SetBool(DESC_SCALEH, true);
                settings.SetInt32(DESC_ANIMATE, DESC_ANIMATE_OFF);
                d.SetParameter(DescID(DescLevel{group->ItemId(), DTYPE_GROUP, 0}), settings, DescID(group->ParentId()));
                continue;
            }
            const auto* row = dynamic_cast<const C4dRecordingControl*>(ChildAt(i));
            // A child that is neither a group nor a recording row gets no parameter.
            if (!row) continue;
            BaseContainer settings = GetCustomDataTypeDefault(DTYPE_LONG);
            settings.SetString(DESC_NAME, String(row->Label().Text()));
            d.SetParameter(DescID(row->ItemId()), settings, DescID(row->ParentId()));
        }
    }

private:
    std::vector<std::string> m_log;
};

// Compares ids, parents and names, position by position, so order counts. Other settings, such as
// DESC_COLUMNS, are not compared; a change to them in Direct has to be matched by hand.
bool Same(const Description& a, const Description& b)
{
    // Equal sizes are needed before the loop, which indexes b by a's count.
    if (a.Parameters().size() != b.Parameters().size()) return false;
    for (std::size_t i = 0; i < a.Parameters().size(); ++i) {
        const Description::Parameter &p = a.Parameters()[i], &q = b.Parameters()[i];
        if (!(p.id == q.id) || !(p.parent == q.parent) ||
            p.settings.GetString(DESC_NAME).ToUtf8() != q.settings.GetString(DESC_NAME).ToUtf8())
            return false;
    }
    return true;
}

void BM_IniPanel(benchmark::State& state)
{
    BenchPanel panel(int(state.range(0)));
    for (auto _ : state) {
        // The panel is built once outside the loop, but the description is new in each pass, so
        // parameters do not accumulate.
        Description d;
        panel.Describe(d);
        benchmark::DoNotOptimize(&d.Parameters());
    }
}
void BM_DirectSetParameter(benchmark::State& state)
{
    BenchPanel panel(int(state.range(0)));
    for (auto _ : state) {
        Description d;
        panel.Direct(d);
        benchmark::DoNotOptimize(&d.Parameters());
    }
}
BENCHMARK(BM_IniPanel)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectSetParameter)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

bool PanelDescBudgets()
{
    BenchPanel small(400), large(4000);
    Description a, b;
    small.Describe(a);
    small.Direct(b);
    // 20 groups and 400 rows make 420 parameters, and 3 more come with the base description: 423
    // in all. The fixed count also catches the case where both sides lack the same rows.
    if (!Same(a, b) || a.Parameters().size() != 3 + 20 + 400) {
        std::printf("IniPanel of 400 rows: the description differs from the direct calls'\n");
        return false;
    }
    const double panel = Best(
        [&] {
            Description d;
            small.Describe(d);
        },
        30);
    const double direct = Best(
        [&] {
            Description d;
            small.Direct(d);
        },
        30);
    const double panel10 = Best(
        [&] {
            Description d;
            large.Describe(d);
        },
        10);
    // Groups grow with the rows, so by the same count 4,000 rows make 4,203 parameters against
    // 423, and a linear cost gives a growth just under 10.
    const double ratio = panel / direct, grow = panel10 / panel;
    std::printf("IniPanel of 400 rows / direct SetParameter: %.2fx (budget 3x); 4,000 / 400 rows: %.2fx (budget 11x)\n",
                ratio, grow);
    return ratio <= 3 && grow <= 11;
}
